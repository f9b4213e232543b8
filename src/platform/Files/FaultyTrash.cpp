/*
 * Wraps another Trash and adds the registered faults to moveToTrash. Forgetting and holding go
 * straight through.
 */
#include "platform/Files/FaultyTrash.h"

namespace brindlet {

FaultyTrash::FaultyTrash(std::shared_ptr<Trash> trash) : m_trash(std::move(trash)) {}

void FaultyTrash::failOn(const QString& path, int error) {
    std::lock_guard guard(m_mutex);
    m_failures.insert(path, error);
}

void FaultyTrash::loseLocationOf(const QString& path) {
    std::lock_guard guard(m_mutex);
    m_lost.insert(path);
}

std::expected<QString, std::error_code> FaultyTrash::moveToTrash(const QString& path) {
    bool lost = false;
    {
        // The guard ends before the wrapped call, so a slow move does not block threads that
        // register faults.
        std::lock_guard guard(m_mutex);
        if (m_failures.contains(path))
            return std::unexpected(std::error_code(m_failures.value(path), std::system_category()));
        lost = m_lost.contains(path);
    }
    const auto inTrash = m_trash->moveToTrash(path);
    // The item has really been moved here, so the empty string means success with an unknown
    // location; a real error passes through unchanged.
    if (inTrash && lost)
        return QString();
    return inTrash;
}

void FaultyTrash::forget(const QString& inTrash) {
    m_trash->forget(inTrash);
}

bool FaultyTrash::holds(const QString& path) const {
    return m_trash->holds(path);
}

} // namespace brindlet
