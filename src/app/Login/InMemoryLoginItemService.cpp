#include "app/Login/InMemoryLoginItemService.h"

#include "platform/Dialogs/Dialogs.h"

namespace brindlet {

void InMemoryLoginItemService::openSystemSettingsLoginItems() {
    m_dialogs.record(QString::fromLatin1(settingsRecord));
}

} // namespace brindlet
