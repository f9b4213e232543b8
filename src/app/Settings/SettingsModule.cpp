#include "app/Settings/SettingsModule.h"

#include "app/Environment/AppShell.h"
#include "app/Settings/SettingsWindowController.h"

namespace brindlet {

SettingsModule::SettingsModule(const AppContext& context) : m_context(context) {}

SettingsModule::~SettingsModule() = default;

SettingsWindowController& SettingsModule::makeWindow() {
    if (!m_window) {
        m_window = std::make_unique<SettingsWindowController>(m_context.settings, m_context.trace,
                                                              m_context.shell.aboutCredits());
        emit windowMade(m_window.get());
    }
    return *m_window;
}

} // namespace brindlet
