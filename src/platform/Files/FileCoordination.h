#pragma once

#include <QStringList>
#include <condition_variable>
#include <mutex>

namespace brindlet {

// Keeps file changes of this process from crossing: while one change holds a path, another that
// touches the same path, one inside it or one above it waits. Every worker uses the shared one.
class FileCoordination {
public:
    class Lock {
    public:
        Lock() = default;
        Lock(Lock&& other) noexcept;
        Lock& operator=(Lock&& other) noexcept;
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        ~Lock();

    private:
        friend class FileCoordination;
        Lock(FileCoordination* owner, QStringList paths) : m_owner(owner), m_paths(std::move(paths)) {}
        void release();
        FileCoordination* m_owner = nullptr;
        QStringList m_paths;
    };

    static FileCoordination& shared();

    // Waits until none of the paths crosses a held one, then holds them all at once (so two
    // changes never wait on each other). Not re-entrant.
    Lock lock(QStringList paths);

private:
    bool crossesHeld(const QStringList& paths) const;

    std::mutex m_mutex;
    std::condition_variable m_released;
    QStringList m_held;
};

} // namespace brindlet
