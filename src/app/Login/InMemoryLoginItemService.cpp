/*
 * Turns a request to show the settings into one fixed dialog record.
 */
#include "app/Login/InMemoryLoginItemService.h"

#include "platform/Dialogs/Dialogs.h"

namespace brindlet {

void InMemoryLoginItemService::showAutostartEntries() {
    m_dialogs.record(QString::fromLatin1(settingsRecord));
}

} // namespace brindlet
