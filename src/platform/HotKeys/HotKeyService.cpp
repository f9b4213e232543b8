/*
 * Picks X11 grabs as the service behind the interface and keeps the set of shortcuts marked as
 * taken for good.
 */
#include "platform/HotKeys/HotKeyService.h"

#include "platform/HotKeys/X11HotKeyService.h"

namespace brindlet {

std::unique_ptr<HotKeyService> HotKeyService::make() {
    return std::make_unique<X11HotKeyService>();
}

void HotKeyService::setTakenForGood(const QString& shortcutID, bool taken) {
    // Setting the same state again emits nothing, so listeners hear real changes only.
    if (m_takenForGood.contains(shortcutID) == taken)
        return;
    if (taken)
        m_takenForGood.insert(shortcutID);
    else
        m_takenForGood.remove(shortcutID);
    emit takenForGoodChanged();
}

} // namespace brindlet
