#include "app/Settings/SettingsModule.h"

#include "app/Environment/AppShell.h"
#include "app/Settings/SettingsPaneList.h"
#include "app/Settings/SettingsWindowController.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

namespace brindlet {

SettingsModule::SettingsModule(const AppContext& context) : m_context(context) {}

SettingsModule::~SettingsModule() = default;

SettingsWindowController& SettingsModule::makeWindow() {
    if (!m_window) {
        m_window = std::make_unique<SettingsWindowController>(
            SettingsWindowController::Services{m_context.settings, m_context.trace, m_context.build,
                                               m_context.displays, m_context.options.testMode},
            SettingsPaneList::make({}));
        emit windowMade(m_window.get());
    }
    return *m_window;
}

void SettingsModule::show(const std::optional<QString>& pane, Qt::KeyboardModifiers modifiers) {
    m_context.shell.closePanel(PanelCloseReason::settings);
    SettingsWindowController& window = makeWindow();
    // "option" and "command" are Alt and Ctrl here.
    const bool revealKeys = modifiers.testFlag(Qt::AltModifier) && modifiers.testFlag(Qt::ControlModifier);
    if (revealKeys || m_context.settings.value(Setting::updatesTestChannel()))
        window.setRevealsTestVersions(true);
    if (pane)
        window.select(*pane);
    // The test mode's windows never take the focus from the tester's.
    window.show(!m_context.options.testMode);
    m_context.shell.usage(QStringLiteral("settings.opened"));
}

void SettingsModule::prewarm() {
    makeWindow().layoutIfNeeded();
}

} // namespace brindlet
