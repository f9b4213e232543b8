#include "platform/Files/NativePath.h"

#include <QFile>
#include <cerrno>

namespace brindlet::NativePath {

std::expected<QByteArray, std::error_code> encode(const QString& path) {
    if (path.isEmpty())
        return std::unexpected(std::error_code(ENOENT, std::system_category()));
    if (path.contains(QChar::ReplacementCharacter))
        return std::unexpected(std::error_code(EILSEQ, std::system_category()));
    return QFile::encodeName(path);
}

QByteArray parentOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

} // namespace brindlet::NativePath
