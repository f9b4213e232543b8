/*
 * Shortens a path for display by replacing a leading home folder with a tilde.
 */
#include "core/Files/HomePath.h"

namespace brindlet {

QString abbreviatedHomePath(const QString& path, const QString& home) {
    QString folder = home;
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    // A root or empty home would otherwise match every absolute path.
    if (folder.isEmpty() || folder == u"/")
        return path;
    if (path == folder)
        return QStringLiteral("~");
    // The added slash keeps "/home/user2" from matching "/home/user".
    if (path.startsWith(folder + u'/'))
        return u'~' + path.mid(folder.size());
    return path;
}

} // namespace brindlet
