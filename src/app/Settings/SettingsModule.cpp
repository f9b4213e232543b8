/*
 * Builds the settings window on first need and keeps it together with the models behind its panes.
 * Both show and prewarm go through makeWindow, which makes the General model, then the Shortcuts
 * model and the pane views, then the window, and last connects the window's signals to the models.
 * The views are closures over those models, so the models must outlive the window. The General and
 * Shortcuts views are made here, and the other panes come from the tools.
 */
#include "app/Settings/SettingsModule.h"

#include "app/Environment/AppPlatform.h"
#include "app/Environment/AppShell.h"
#include "app/Feedback/Updates.h"
#include "app/Settings/GeneralPane.h"
#include "app/Settings/GeneralPaneModel.h"
#include "app/Settings/SettingsPaneList.h"
#include "app/Settings/SettingsWindowController.h"
#include "app/Settings/ShortcutsPane.h"
#include "app/Settings/ShortcutsPaneModel.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/HandOff/FrontHandOff.h"
#include "platform/Language/AppLanguage.h"

#include <QDir>
#include <QWidget>

namespace brindlet {

// Looks up the window and the column content at each call instead of storing them, because
// paneViews hands this host to the tools while the window is still null.
class SettingsModule::PaneHost final : public SettingsPaneHost {
public:
    explicit PaneHost(SettingsModule& module) : m_module(module) {}

    QWidget* window() const override { return m_module.m_window ? m_module.m_window->window() : nullptr; }
    std::shared_ptr<ColumnContent> columnContent(const ColumnID& id) override {
        const auto& content = m_module.m_reach.columnContent;
        return content ? content(id) : nullptr;
    }

private:
    SettingsModule& m_module;
};

SettingsModule::SettingsModule(const AppContext& context, Reach reach)
    : m_context(context), m_reach(std::move(reach)), m_paneHost(std::make_unique<PaneHost>(*this)) {}

// Members go in reverse order of declaration: the window first, then the models its panes refer
// to, then the pane host. Moving m_window above the models in the class would break that.
SettingsModule::~SettingsModule() = default;

SettingsWindowController& SettingsModule::makeWindow() {
    if (!m_window) {
        // This and paneViews must come before the window, since the view below dereferences
        // m_general and the connections use m_shortcuts.
        makeGeneralModel();
        SettingsPaneList::Views views = paneViews();
        // The Shortcuts pane's model gives the General pane the panel shortcut's switch and keys.
        views.general = [this](SettingsNavigation& navigation) {
            return new GeneralPane(navigation, *m_general, m_shortcuts.get());
        };
        m_window = std::make_unique<SettingsWindowController>(
            SettingsWindowController::Services{m_context.settings, m_context.trace, m_context.build,
                                               m_context.displays, m_reach.windowManager},
            SettingsPaneList::make(views));
        m_shortcuts->setWindow(m_window->window());
        // Closing hides nothing from the model by itself, so a key recording still running is
        // ended here.
        connect(m_window.get(), &SettingsWindowController::closing, this,
                [this] { m_shortcuts->stopRecording(); });
        connect(m_window.get(), &SettingsWindowController::revealsTestVersionsChanged, m_general.get(),
                [this] { m_general->setRevealsTestVersions(m_window->revealsTestVersions()); });
        // Sent once, after the connections, so a listener already finds the window and both models
        // through the accessors. Prewarming sends it too.
        emit windowMade(m_window.get());
    }
    return *m_window;
}

void SettingsModule::makeGeneralModel() {
    const AppContext& context = m_context;
    const Reach& reach = m_reach;
    GeneralPaneModel::Services services(context.settings, context.dialogs, context.build);
    services.settingsProblem = reach.settingsProblem;
    services.launchesAtLogin = context.platform.choices->launchesAtLogin;
    // Asked once, here, and kept by the model; the updates functions below instead ask again at
    // each use.
    services.loginItem = reach.loginItem ? reach.loginItem() : nullptr;
    services.language = reach.language;
    services.usage = [&shell = context.shell](const QString& event, const UsageLog::Fields& fields) {
        shell.usage(event, fields);
    };
    services.relaunch = reach.relaunch;
    // Copies the function, not its result, so the updates object is first asked for when a pane
    // needs it. With no function or a null result the kind is Way::none, and the driver and check
    // calls below give null or do nothing.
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
    services.wheelStepsRefused = reach.wheelStepsRefused;
    services.allPages = reach.allPages;
    services.forgetSignIns = reach.forgetSignIns;
    services.forgetAllPages = reach.forgetAllPages;
    // Reads the member when called, because the window is made only after this model.
    services.window = [this]() -> QWidget* { return m_window ? m_window->window() : nullptr; };
    services.home = QDir::homePath();
    m_general = std::make_unique<GeneralPaneModel>(std::move(services));
}

SettingsPaneList::Views SettingsModule::paneViews() {
    AppShell& shell = m_context.shell;
    // The views below keep a raw pointer to this model, so running paneViews again while a window
    // lives would leave its panes with a dangling one.
    m_shortcuts = std::make_unique<ShortcutsPaneModel>(
        m_context.settings, &m_context.hotKeys,
        [&shell](const QString& event, const UsageLog::Fields& fields) { shell.usage(event, fields); });
    SettingsPaneList::Views views;
    SettingsStore& settings = m_context.settings;
    views.shortcuts = [model = m_shortcuts.get(), &settings](SettingsNavigation& navigation) {
        return new ShortcutsPane(*model, settings, &navigation);
    };
    // Pairs each pane id with the member of views it fills, so the loop below can assign through
    // the pointer.
    const std::pair<QString, std::function<QWidget*(SettingsNavigation&)>*> toolPanes[] = {
        {QStringLiteral("profiles"), &views.profiles}, {QStringLiteral("files"), &views.files},
        {QStringLiteral("notes"), &views.notes},       {QStringLiteral("clipboard"), &views.clipboard},
        {QStringLiteral("calendar"), &views.calendar}, {QStringLiteral("pages"), &views.pages},
    };
    // A pane without a make function or with an id not in the table is passed over, and its member
    // stays empty. If two tools return the same id, the later one in the list wins.
    for (AppModule* tool : m_reach.tools) {
        SettingsPaneView pane = tool->settingsPane(*m_paneHost);
        for (const auto& [id, view] : toolPanes)
            if (pane.make && pane.id == id)
                *view = std::move(pane.make);
    }
    return views;
}

void SettingsModule::show(const std::optional<QString>& pane, Qt::KeyboardModifiers modifiers) {
    m_context.shell.closePanel(PanelCloseReason::settings);
    SettingsWindowController& window = makeWindow();
    // "option" and "command" are Alt and Ctrl here.
    const bool revealKeys = modifiers.testFlag(Qt::AltModifier) && modifiers.testFlag(Qt::ControlModifier);
    // This only ever turns the reveal on: opening the window without the keys leaves an earlier
    // reveal as it was.
    if (revealKeys || m_context.settings.value(Setting::updatesTestChannel()))
        window.setRevealsTestVersions(true);
    // Selecting before showing lets the window appear at the right pane; with no pane given the
    // current selection stays.
    if (pane)
        window.select(*pane);
    window.show(m_context.platform.choices->windowsTakeFocus);
    m_context.shell.usage(QStringLiteral("settings.opened"));
}

// Leaves the panel open and records no usage, unlike show, which later reuses the window made
// here.
void SettingsModule::prewarm() {
    makeWindow().layoutIfNeeded();
}

} // namespace brindlet
