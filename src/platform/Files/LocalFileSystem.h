#pragma once

#include "platform/Files/FileCoordination.h"
#include "platform/Files/FileSystem.h"
#include "platform/Files/StagingLocks.h"

#include <sys/types.h>

namespace brindlet {

// The file system through the kernel: exclusive renames (renameat2 RENAME_NOREPLACE, else
// link and unlink), O_EXCL creation, and copies under a hidden staging name beside the
// destination, held by a staging lock and renamed into place once complete. Folder trees are walked by their
// names' bytes, so names that are not UTF-8 are copied, moved and removed as they are.
class LocalFileSystem : public FileSystem {
public:
    explicit LocalFileSystem(FileCoordination& coordination = FileCoordination::shared(),
                             StagingLocks& staging = StagingLocks::shared());

    bool exists(const QString& path) const override;
    bool isDirectory(const QString& path) const override;
    Outcome move(const QString& from, const QString& to) override;
    Copied copy(const QString& from, const QString& to) override;
    Outcome makeFolder(const QString& path) override;
    Outcome makeLink(const QString& path, const QString& target) override;
    Outcome writeNew(const QString& path, const QByteArray& bytes) override;
    Outcome remove(const QString& path) override;
    void removeLeftovers(const QString& folder) override;
    void removeRecordedLeftovers() override;

protected:
    // Copies an open file's bytes into a new one: a shared extent (FICLONE), else its data extents
    // (SEEK_DATA, SEEK_HOLE) by copy_file_range or reads and writes, holes kept and length the same.
    virtual std::error_code copyContents(int from, int to);
    // A socket, FIFO or device node of the mode (kind and permissions) and device number.
    virtual std::error_code makeNode(const QByteArray& path, mode_t mode, dev_t device);

private:
    // Nodes inside folders that cannot be made go to `leftOut` when it is given; else they fail the copy.
    std::error_code copyEntry(const QByteArray& from, const QByteArray& to, QList<LeftOut>* leftOut);
    std::error_code stagedCopy(const QByteArray& from, const QByteArray& to, QList<LeftOut>* leftOut);
    // Removes the staging item when it is this user's, its lock file records it and no running copy
    // holds that.
    void removeUnheld(const QByteArray& path, const QByteArray& id);

    FileCoordination& m_coordination;
    StagingLocks& m_staging;
};

} // namespace brindlet
