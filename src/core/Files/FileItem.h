#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class QDebug;

namespace brindlet {

// One entry of a listed folder: an immutable snapshot, never refreshed; a new listing makes new items.
struct FileItem {
    enum class CloudStatus { local, cloudOnly, downloading };

    QString path; // absolute; also the item's identity
    QString name;
    QString displayName;
    bool isDirectory = false;
    bool isPackage = false;
    bool isHidden = false;
    bool isAlias = false;
    bool isSymbolicLink = false;
    std::optional<qint64> size;
    std::optional<QDateTime> modified;
    std::optional<QDateTime> created;
    std::optional<QDateTime> added;
    QString kind;
    std::optional<QString> typeIdentifier;
    CloudStatus cloudStatus = CloudStatus::local;
    // The volume and inode the listing found (0 and 0 when it read none): what finds the item again
    // after another program renamed it.
    quint64 device = 0;
    quint64 inode = 0;

    // A directory that is not a package; packages count as files.
    bool isFolder() const { return isDirectory && !isPackage; }

    struct Values {
        QString path;
        QString name;
        std::optional<QString> displayName;
        bool isDirectory = false;
        bool isPackage = false;
        bool isHidden = false;
        bool isAlias = false;
        bool isSymbolicLink = false;
        std::optional<qint64> size;
        std::optional<QDateTime> modified;
        std::optional<QDateTime> created;
        std::optional<QDateTime> added;
        QString kind;
        std::optional<QString> typeIdentifier;
        CloudStatus cloudStatus = CloudStatus::local;
        quint64 device = 0;
        quint64 inode = 0;
    };
    // The display name falls back to the name; a folder drops its size.
    static FileItem make(Values values);

    // The localized description of a type (here a MIME type name); "" when absent or unknown.
    // Cached for the life of the process; callable from any thread.
    static QString kindOfType(const std::optional<QString>& typeIdentifier);

    friend bool operator==(const FileItem&, const FileItem&) = default;
};

QString rawValue(FileItem::CloudStatus status);
std::optional<FileItem::CloudStatus> cloudStatusFromRawValue(QStringView raw);

size_t qHash(const FileItem& item, size_t seed = 0);

QDebug operator<<(QDebug debug, const FileItem& item);

// Room in a list of items for a few more at either end, wherever they sort: items made one by one
// later go in place instead of the whole list being copied then.
inline constexpr qsizetype itemListRoom = 64;
inline void makeRoom(QList<FileItem>& items) {
    items.reserve(items.size() + itemListRoom);
    // Growing at the front shares the room out between the two ends.
    items.prepend(FileItem());
    items.removeFirst();
}

} // namespace brindlet

// Its members are all relocatable: lists of many items move them as bytes when one is inserted or
// removed.
Q_DECLARE_TYPEINFO(brindlet::FileItem, Q_RELOCATABLE_TYPE);
