#include "core/RelaunchArguments.h"

namespace brindlet::RelaunchArguments {
namespace {

// Removes the first `option` with the argument after it; an option standing last stays.
void removeWithValue(QStringList& arguments, const QString& option) {
    const qsizetype at = arguments.indexOf(option);
    if (at >= 0 && at + 1 < arguments.size())
        arguments.remove(at, 2);
}

} // namespace

QStringList forNewCopy(const QStringList& arguments, bool forLanguage, qint64 ownProcessId) {
    QStringList result = arguments.mid(1);
    result.removeAll(QStringLiteral("--reset-data"));
    result.removeAll(QStringLiteral("--new-user"));
    removeWithValue(result, QStringLiteral("--wait-for-pid"));
    if (forLanguage)
        removeWithValue(result, QStringLiteral("-AppleLanguages"));
    result << QStringLiteral("--wait-for-pid") << QString::number(ownProcessId);
    return result;
}

} // namespace brindlet::RelaunchArguments
