#include "app/Settings/SettingsModule.h"

#include "app/Environment/AppShell.h"
#include "app/Feedback/Updates.h"
#include "app/Pages/PageManager.h"
#include "app/Profiles/ProfilesModule.h"
#include "app/Settings/GeneralPane.h"
#include "app/Settings/GeneralPaneModel.h"
#include "app/Settings/ProfilesPane.h"
#include "app/Settings/ProfilesPaneModel.h"
#include "app/Settings/SettingsPaneList.h"
#include "app/Settings/SettingsWindowController.h"
#include "app/Settings/ShortcutsPane.h"
#include "app/Settings/ShortcutsPaneModel.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Language/AppLanguage.h"

#include <QDir>

namespace brindlet {

SettingsModule::SettingsModule(const AppContext& context, Reach reach, ProfilesModule* profiles)
    : m_context(context), m_reach(std::move(reach)), m_profiles(profiles) {}

SettingsModule::~SettingsModule() = default;

SettingsWindowController& SettingsModule::makeWindow() {
    if (!m_window) {
        makeGeneralModel();
        SettingsPaneList::Views views = paneViews();
        // The Shortcuts pane's model gives the General pane the panel shortcut's switch and keys.
        views.general = [this](SettingsNavigation& navigation) {
            return new GeneralPane(navigation, *m_general, m_shortcuts.get());
        };
        m_window = std::make_unique<SettingsWindowController>(
            SettingsWindowController::Services{m_context.settings, m_context.trace, m_context.build,
                                               m_context.displays, m_context.options.testMode},
            SettingsPaneList::make(views));
        m_shortcuts->setWindow(m_window->window());
        m_window->onClose = [this] { m_shortcuts->stopRecording(); };
        connect(m_window.get(), &SettingsWindowController::revealsTestVersionsChanged, m_general.get(),
                [this] { m_general->setRevealsTestVersions(m_window->revealsTestVersions()); });
        emit windowMade(m_window.get());
    }
    return *m_window;
}

void SettingsModule::makeGeneralModel() {
    const AppContext& context = m_context;
    const Reach& reach = m_reach;
    GeneralPaneModel::Services services(context.settings, context.dialogs, context.build);
    services.settingsProblem = reach.settingsProblem;
    services.testMode = context.options.testMode;
    services.loginItem = reach.loginItem ? reach.loginItem() : nullptr;
    services.language =
        std::make_shared<AppLanguage>(AppLanguage::preferencesFolder(context.build.bundleIdentifier));
    services.usage = [&shell = context.shell](const QString& event, const UsageLog::Fields& fields) {
        shell.usage(event, fields);
    };
    services.relaunch = reach.relaunch;
    services.updateKind = [updates = reach.updates] {
        Updates* made = updates ? updates() : nullptr;
        return made ? made->kind() : Updates::Kind{Updates::Kind::Way::none};
    };
    services.updateDriver = [updates = reach.updates]() -> UpdateDriver* {
        Updates* made = updates ? updates() : nullptr;
        return made ? made->driver() : nullptr;
    };
    services.checkUpdates = [updates = reach.updates] {
        if (Updates* made = updates ? updates() : nullptr)
            made->check();
    };
    services.panelShown = [&shell = context.shell] { return shell.panelShown(); };
    services.closePanel = [&shell = context.shell] { shell.closePanel(PanelCloseReason::menu); };
    services.openPanel = reach.openPanel;
    services.allPages = [pages = reach.pages] {
        PageManager* manager = pages ? pages() : nullptr;
        return manager ? manager->allPages() : QList<PageEntry>();
    };
    services.forgetSignIns = [pages = reach.pages](const QString& profile, const QList<PageEntry>& entries) {
        if (PageManager* manager = pages ? pages() : nullptr)
            manager->forgetSignIns(profile, entries);
    };
    services.forgetAllPages = [pages = reach.pages](const QList<PageEntry>& entries,
                                                    const QStringList& profiles) {
        if (PageManager* manager = pages ? pages() : nullptr)
            manager->forgetAllPages(entries, profiles);
    };
    services.window = [this]() -> QWidget* { return m_window ? m_window->window() : nullptr; };
    services.home = QDir::homePath();
    m_general = std::make_unique<GeneralPaneModel>(std::move(services));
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
