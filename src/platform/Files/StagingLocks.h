#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace brindlet {

// Tells the hidden items that copies build beside their destination (".brindlet-copying-" + UUID)
// from those that copies cut short left behind. Each item has a lock file named by its UUID in a
// folder that every running copy of the program shares, locked before the item is made and let go
// once it is renamed into place or removed; the file records the item's path. The kernel lets go of
// a process's locks when it ends, so an item whose lock nobody holds is a leftover.
class StagingLocks {
public:
    // The lock file, held while the object lives; removed when it goes.
    class Lock {
    public:
        Lock() = default;
        Lock(Lock&& other) noexcept;
        Lock& operator=(Lock&& other) noexcept;
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        ~Lock();

        // The staging item's path the lock file records; empty when it records none.
        QByteArray recorded() const { return m_recorded; }

    private:
        friend class StagingLocks;
        Lock(int fd, QByteArray path, QByteArray recorded)
            : m_fd(fd), m_path(std::move(path)), m_recorded(std::move(recorded)) {}
        void release();
        int m_fd = -1;
        QByteArray m_path;
        QByteArray m_recorded;
    };

    explicit StagingLocks(QString folder);
    // "Brindlet/Staging" in the user's cache folder, which every flavour shares.
    static StagingLocks& shared();

    // A new staging name in the destination's folder.
    static QByteArray stagingPath(const QByteArray& destination);
    // The UUID of a staging name; empty for any other name.
    static QByteArray idOf(const QByteArray& name);

    // Holds the staging item's lock while it is built. Without a usable lock folder the copy goes
    // on unheld (an empty lock).
    Lock hold(const QByteArray& staging);
    // The lock of a staging item that no running copy holds (empty when it has no lock file);
    // nothing while one holds it or its state cannot be told.
    std::optional<Lock> claim(const QByteArray& id);
    // The UUIDs that have a lock file.
    QList<QByteArray> recordedIds() const;
    // Claims every lock that no running copy holds and hands `remove` the item its record names,
    // when that is one of ours under the lock's own id, before the lock file goes.
    void removeUnheld(const std::function<void(const QByteArray& path)>& remove);

private:
    QByteArray lockPath(const QByteArray& id) const;

    QString m_folder;
};

} // namespace brindlet
