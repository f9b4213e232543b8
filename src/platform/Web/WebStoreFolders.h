#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace brindlet {

// Where the web profiles of the pages keep what sites store: their storage inside the data
// folder, their caches in the user's cache folder under the data folder's name. One place, so
// that the pages and a new-user start agree on it.
struct WebStoreFolders {
    static constexpr const char* folderName = "Web";

    static QString storage(const QString& dataFolder);
    // `cacheBase` is $XDG_CACHE_HOME.
    static QString cache(const QString& dataFolder, const QString& cacheBase);
    static QStringList all(const QString& dataFolder, const QString& cacheBase);
    // The stores that have a folder under `storage`, named by their ids.
    static QList<QUuid> storeIDs(const QString& dataFolder);
};

} // namespace brindlet
