#include "app/Settings/SettingsModule.h"

#include "app/Environment/AppShell.h"
#include "app/Profiles/ProfilesModule.h"
#include "app/Settings/ProfilesPane.h"
#include "app/Settings/ProfilesPaneModel.h"
#include "app/Settings/SettingsWindowController.h"
#include "app/Settings/ShortcutsPane.h"
#include "app/Settings/ShortcutsPaneModel.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

namespace brindlet {

SettingsModule::SettingsModule(const AppContext& context, ProfilesModule* profiles)
    : m_context(context), m_profiles(profiles) {}

SettingsModule::~SettingsModule() = default;

SettingsWindowController& SettingsModule::makeWindow() {
    if (!m_window) {
        m_window = std::make_unique<SettingsWindowController>(
            SettingsWindowController::Services{m_context.settings, m_context.trace, m_context.build,
                                               m_context.displays, m_context.options.testMode},
            SettingsPaneList::make(paneViews()));
        m_shortcuts->setWindow(m_window->window());
        m_window->onClose = [this] { m_shortcuts->stopRecording(); };
        emit windowMade(m_window.get());
    }
    return *m_window;
}

SettingsPaneList::Views SettingsModule::paneViews() {
    AppShell& shell = m_context.shell;
    m_shortcuts = std::make_unique<ShortcutsPaneModel>(
        m_context.settings, &m_context.hotKeys,
        [&shell](const QString& event, const UsageLog::Fields& fields) { shell.usage(event, fields); });
    SettingsPaneList::Views views;
    if (m_profiles) {
        m_profilesPane = std::make_unique<ProfilesPaneModel>(m_profiles->manager(), m_profiles->host());
        views.profiles = [model = m_profilesPane.get()](SettingsNavigation& navigation) {
            return new ProfilesPane(*model, &navigation);
        };
    }
    views.shortcuts = [model = m_shortcuts.get(),
                       &settings = m_context.settings](SettingsNavigation& navigation) {
        return new ShortcutsPane(*model, settings, &navigation);
    };
    return views;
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
