/*
 * Keeps hot keys in a map by id and runs their handlers when press is called, with no display
 * involved. Registration fails when the service is switched off, when the combination is in the
 * refused set, or when an entry already holds it; press therefore has at most one entry to find.
 */
#include "platform/HotKeys/InMemoryHotKeyService.h"

#include <QDebug>

namespace brindlet {

std::expected<quint32, HotKeyError> InMemoryHotKeyService::registerKey(quint32 keySym, quint32 modifiers,
                                                                       Handler handler) {
    // Taken before the checks, so a failed call uses up an id too: if the first call is refused,
    // the next one gets 2.
    const quint32 id = m_nextId++;
    if (!m_available)
        return std::unexpected(HotKeyError::unavailable);
    if (m_refused.contains({keySym, modifiers}))
        return std::unexpected(HotKeyError::taken);
    for (const Entry& entry : std::as_const(m_entries)) {
        if (entry.registration.keySym == keySym && entry.registration.modifiers == modifiers)
            return std::unexpected(HotKeyError::taken);
    }
    m_entries.insert(id, Entry{Registration{id, keySym, modifiers}, std::move(handler)});
    return id;
}

void InMemoryHotKeyService::unregisterKey(quint32 id) {
    m_entries.remove(id);
}

void InMemoryHotKeyService::refuse(quint32 keySym, quint32 modifiers) {
    // Affects later registrations only; an entry that already holds the combination stays and can
    // still be pressed.
    m_refused.insert({keySym, modifiers});
}

void InMemoryHotKeyService::release(quint32 keySym, quint32 modifiers) {
    m_refused.remove({keySym, modifiers});
}

QList<InMemoryHotKeyService::Registration> InMemoryHotKeyService::registrations() const {
    QList<Registration> list;
    for (const Entry& entry : m_entries)
        list.append(entry.registration);
    return list;
}

bool InMemoryHotKeyService::press(quint32 keySym, quint32 modifiers) {
    for (const Entry& entry : std::as_const(m_entries)) {
        if (entry.registration.keySym == keySym && entry.registration.modifiers == modifiers) {
            // A copy: the handler may remove its own registration.
            const Handler handler = entry.handler;
            if (handler)
                handler();
            // Leaves the loop at once, since the handler may have changed m_entries and the
            // iterator can no longer be relied on.
            return true;
        }
    }
    return false;
}

QDebug operator<<(QDebug debug, const InMemoryHotKeyService::Registration& registration) {
    // Restores the caller's stream settings on return, so hex and showbase do not leak into later
    // output.
    const QDebugStateSaver saver(debug);
    debug.nospace() << "Registration(" << registration.id << ", keysym " << Qt::hex << Qt::showbase
                    << registration.keySym << ", modifiers " << registration.modifiers << ')';
    return debug;
}

} // namespace brindlet
