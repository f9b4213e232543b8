/*
 * Looks up one MIME type in one group of a mimeapps.list file, reading the file afresh on each
 * call and stopping at the first matching line.
 */
#include "platform/Apps/MimeAppsList.h"

#include <QFile>

namespace brindlet {

QStringList mimeAppsDefaults(const QString& path, const QString& mimeType) {
    return mimeAppsGroup(path, QStringLiteral("Default Applications"), mimeType);
}

QStringList mimeAppsGroup(const QString& path, const QString& group, const QString& mimeType) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool inDefaults = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // The line must be the group in brackets and nothing more: "Default Applications" has
            // 20 characters, so its header must have 22. Every other header ends the group.
            inDefaults =
                line.size() == group.size() + 2 && line.mid(1, group.size()) == group && line.endsWith(u']');
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inDefaults || equals <= 0 || line.left(equals).trimmed() != mimeType)
            continue;
        QStringList ids;
        for (QString id : line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            id = id.trimmed();
            if (id.endsWith(QLatin1String(".desktop")))
                id.chop(int(sizeof ".desktop") - 1);
            ids.append(id);
        }
        // The first line for the type decides, even if its value is empty; repeated lines are not
        // merged.
        return ids;
    }
    return {};
}

} // namespace brindlet
