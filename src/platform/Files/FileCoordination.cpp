/*
 * Makes changes to crossing paths take turns. A call to lock() waits until its paths are clear,
 * records them in m_held under the same mutex and hands back a Lock, whose end takes them out and
 * wakes the waiters.
 */
#include "platform/Files/FileCoordination.h"

#include <QDir>

namespace brindlet {

namespace {

// The character after the prefix must be a slash: "/a/b" crosses "/a/b/c" but not "/a/bc". The
// root already ends in one.
bool crosses(const QString& a, const QString& b) {
    if (a == b)
        return true;
    const auto inside = [](const QString& inner, const QString& outer) {
        return inner.startsWith(outer) &&
               (outer.endsWith(u'/') || (inner.size() > outer.size() && inner.at(outer.size()) == u'/'));
    };
    return inside(a, b) || inside(b, a);
}

} // namespace

FileCoordination::Lock::Lock(Lock&& other) noexcept
    : m_owner(std::exchange(other.m_owner, nullptr)), m_paths(std::move(other.m_paths)) {}

FileCoordination::Lock& FileCoordination::Lock::operator=(Lock&& other) noexcept {
    if (this != &other) {
        // Paths held so far must go first; once overwritten, nothing would ever take them out of
        // m_held.
        release();
        m_owner = std::exchange(other.m_owner, nullptr);
        m_paths = std::move(other.m_paths);
    }
    return *this;
}

FileCoordination::Lock::~Lock() {
    release();
}

void FileCoordination::Lock::release() {
    if (!m_owner)
        return;
    {
        std::lock_guard guard(m_owner->m_mutex);
        for (const QString& path : std::as_const(m_paths))
            m_owner->m_held.removeOne(path);
    }
    // Waiters wait for different paths, so each must test its own again.
    m_owner->m_released.notify_all();
    m_owner = nullptr;
}

FileCoordination& FileCoordination::shared() {
    static FileCoordination coordination;
    return coordination;
}

bool FileCoordination::crossesHeld(const QStringList& paths) const {
    for (const QString& path : paths) {
        for (const QString& held : m_held) {
            if (crosses(path, held))
                return true;
        }
    }
    return false;
}

FileCoordination::Lock FileCoordination::lock(QStringList paths) {
    // Crossing is judged on text, so "/a//b/" must become "/a/b" first.
    for (QString& path : paths)
        path = QDir::cleanPath(path);
    std::unique_lock guard(m_mutex);
    m_released.wait(guard, [&] { return !crossesHeld(paths); });
    m_held.append(paths);
    return Lock(this, std::move(paths));
}

} // namespace brindlet
