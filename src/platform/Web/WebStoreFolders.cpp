/*
 * Works out where page storage and caches lie as plain path strings, and reads the store ids back
 * from the folder names on disk.
 */
#include "platform/Web/WebStoreFolders.h"

#include <QDir>
#include <QFileInfo>

namespace brindlet {

QString WebStoreFolders::storage(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QString::fromLatin1(folderName));
}

QString WebStoreFolders::cache(const QString& dataFolder, const QString& cacheBase) {
    // The last part of the data folder's path keeps the caches apart: "/d/app" with "/c" gives
    // "/c/app/Web".
    const QString name = QFileInfo(dataFolder).fileName();
    return QDir(cacheBase).filePath(name + QLatin1Char('/') + QString::fromLatin1(folderName));
}

QStringList WebStoreFolders::all(const QString& dataFolder, const QString& cacheBase) {
    QStringList folders{storage(dataFolder)};
    if (!cacheBase.isEmpty())
        folders.append(cache(dataFolder, cacheBase));
    return folders;
}

QList<QUuid> WebStoreFolders::storeIDs(const QString& dataFolder) {
    QList<QUuid> ids;
    for (const QString& name : QDir(storage(dataFolder)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A name that is no UUID parses to the null id and is skipped. The same id can be written
        // with or without braces, hence the check for duplicates. A missing folder lists as empty.
        const QUuid id(name);
        if (!id.isNull() && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

} // namespace brindlet
