#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <expected>
#include <system_error>

namespace brindlet {

// The file changes of the file worker. None of them ever replaces an item: an item standing at
// the destination makes the change fail with EEXIST. Each holds the shared coordination while it acts.
class FileSystem {
public:
    using Outcome = std::expected<void, std::error_code>;
    // An entry inside a copied folder that the destination could not be given: a device node this
    // user may not make, a FIFO or socket on a volume without them. `path` is the entry's own.
    struct LeftOut {
        QString path;
        std::error_code error;
    };
    // A copy made, with what it had to leave out of it.
    using Copied = std::expected<QList<LeftOut>, std::error_code>;

    virtual ~FileSystem() = default;

    // Something stands at the path; a symbolic link counts even when its target is gone.
    virtual bool exists(const QString& path) const = 0;
    // The path is a folder itself (a link to a folder is not).
    virtual bool isDirectory(const QString& path) const = 0;

    virtual Outcome move(const QString& from, const QString& to) = 0;
    // Folders with their contents; modes, times and symbolic links kept, sockets, pipes and devices
    // made anew as nodes of their kind. Nothing stands under the final name until the whole copy is there.
    // As cp -R does, a node inside a folder that cannot be made is left out and the rest copied; a
    // move leaves nothing out, so its original stays whole.
    virtual Copied copy(const QString& from, const QString& to) = 0;
    virtual Outcome makeFolder(const QString& path) = 0;
    virtual Outcome makeLink(const QString& path, const QString& target) = 0;
    // A new file with the bytes, complete or not at all.
    virtual Outcome writeNew(const QString& path, const QByteArray& bytes) = 0;
    // Removes the item, folders with their contents.
    virtual Outcome remove(const QString& path) = 0;
    // Removes the hidden items that copies into the folder left when they were cut short (a kill, a
    // power cut): this user's, under our own staging name, recorded by a lock file that no running
    // copy holds. A like name without such a record is the user's own and stays.
    virtual void removeLeftovers(const QString& folder) = 0;
    // The same wherever such an item was recorded.
    virtual void removeRecordedLeftovers() = 0;
};

} // namespace brindlet
