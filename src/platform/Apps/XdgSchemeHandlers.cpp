#include "platform/Apps/XdgSchemeHandlers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace brindlet {

namespace {

bool isDesktopID(const QString& id) {
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._-]*\\.desktop$"));
    return safe.match(id).hasMatch();
}

// The first default for `key` in one list, from its [Default Applications] group.
std::optional<QString> defaultIn(const QString& path, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    bool inDefaults = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inDefaults = line == u"[Default Applications]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inDefaults || equals < 0 || line.left(equals).trimmed() != key)
            continue;
        for (const QString& id : line.mid(equals + 1).split(u';', Qt::SkipEmptyParts))
            if (isDesktopID(id.trimmed()))
                return id.trimmed();
    }
    return std::nullopt;
}

} // namespace

XdgSchemeHandlers::XdgSchemeHandlers(QStringList lists) : m_lists(std::move(lists)) {}

QStringList XdgSchemeHandlers::standardLists() {
    QStringList lists;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        lists.append(QDir(folder).filePath(QStringLiteral("mimeapps.list")));
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        lists.append(QDir(folder).filePath(QStringLiteral("applications/mimeapps.list")));
    return lists;
}

std::optional<QString> XdgSchemeHandlers::defaultApplication(const QString& scheme) const {
    const QString key = QStringLiteral("x-scheme-handler/") + scheme.toLower();
    for (const QString& list : m_lists)
        if (const auto id = defaultIn(list, key))
            return id;
    return std::nullopt;
}

} // namespace brindlet
