/*
 * Builds the main menu, the application menu and the status item, and joins them to the
 * controller. Actions travel from the menus as signals, while the state a menu shows is fetched
 * through hooks. makeAppMenu() and makeStatusItem() use the same hooks and connections, so both
 * application menus act alike. The meeting text and the icon's visibility may change before the
 * status item exists; makeStatusItem() applies the current values.
 */
#include "app/AppMenus.h"

#include "app/AppController.h"
#include "app/Calendar/CalendarModule.h"
#include "app/Feedback/FeedbackModule.h"
#include "app/Feedback/Updates.h"
#include "app/Kit/SidebarButton.h"
#include "app/Look/AppLook.h"
#include "app/Menu/MainMenu.h"
#include "app/Panel/PanelController.h"
#include "app/PanelShell.h"
#include "app/Sidebar/SidebarView.h"
#include "app/StatusItem/AppMenu.h"
#include "app/StatusItem/StatusItemController.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Displays/Displays.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPointer>

namespace brindlet {

AppMenus::AppMenus(AppController& app)
    : m_app(app), m_mainMenu(std::make_unique<MainMenu>(MainMenuHooks{}, app.buildInfo().channel)) {
    MainMenu* menu = m_mainMenu.get();
    connect(menu, &MainMenu::aboutRequested, &app, &AppController::showAbout);
    connect(menu, &MainMenu::updateCheckRequested, &app, &AppController::checkForUpdates);
    connect(menu, &MainMenu::feedbackRequested, &app, &AppController::sendFeedback);
    // The modifiers are read from the keyboard when the request arrives; the application menu's
    // signal brings its own.
    connect(menu, &MainMenu::settingsRequested, &app,
            [&app] { app.showSettings(std::nullopt, QGuiApplication::queryKeyboardModifiers()); });
    connect(menu, &MainMenu::quitRequested, &app, &AppController::quit);
}

AppMenus::~AppMenus() = default;

std::unique_ptr<QMenu> AppMenus::makeAppMenu() {
    std::unique_ptr<QMenu> menu = AppMenu::make(appMenuHooks(), m_app.buildInfo().channel);
    // The caller owns the returned menu, so it is connected here, before it is handed out.
    connectAppMenu(*AppMenu::of(*menu));
    return menu;
}

// The menus may outlive the controller at quit: their hooks hold it weakly.
AppMenuHooks AppMenus::appMenuHooks() {
    QPointer<AppController> app(&m_app);
    AppMenuHooks hooks;
    hooks.panelShowsOpen = [app] {
        // Asks for the panel only if it was made, because panel() would create one just to fill in
        // a menu. A panel that is opening already counts as open; one that is closing does not.
        const PanelController* panel = app ? app->shell().panelIfMade() : nullptr;
        if (!panel)
            return false;
        const PanelController::State state = panel->state();
        return state == PanelController::State::opening || state == PanelController::State::open;
    };
    hooks.meeting = [app]() -> std::optional<MeetingMenuItems> {
        // Nothing when the controller is gone or start() has not made the calendar module yet.
        return app && app->calendar() ? app->calendar()->meetingMenuItems() : std::nullopt;
    };
    hooks.pagesMenu = [app]() -> std::unique_ptr<QMenu> {
        SidebarView* sidebar = app ? app->shell().sidebar() : nullptr;
        // The pages are offered here only when they are collapsed and their own button is hidden.
        // isHidden() is used because isVisible() would also be false whenever the window around
        // the button is not shown.
        if (!sidebar || !sidebar->pagesCollapsed() || !sidebar->pagesButton()->isHidden())
            return nullptr;
        return sidebar->pagesMenu(sidebar->settingsButton());
    };
    return hooks;
}

// The controller is the receiver or context of each connection, so Qt drops them when it is
// destroyed and the plain references in the lambdas are not used after that.
void AppMenus::connectAppMenu(AppMenu& menu) {
    AppController& app = m_app;
    connect(&menu, &AppMenu::togglePanelRequested, &app,
            [&app] { app.panel().toggle(PanelOpenReason::menu); });
    connect(&menu, &AppMenu::closePanelRequested, &app, [&app] { app.closePanel(PanelCloseReason::menu); });
    connect(&menu, &AppMenu::settingsRequested, &app,
            [&app](Qt::KeyboardModifiers modifiers) { app.showSettings(std::nullopt, modifiers); });
    connect(&menu, &AppMenu::aboutRequested, &app, &AppController::showAbout);
    // Goes straight to the feedback module, while the main menu's request passes through
    // AppController::checkForUpdates(). Without the module nothing happens.
    connect(&menu, &AppMenu::updateCheckRequested, &app, [&app] {
        if (app.feedback())
            app.feedback()->updates().check();
    });
    connect(&menu, &AppMenu::feedbackRequested, &app, &AppController::sendFeedback);
    connect(&menu, &AppMenu::quitRequested, &app, &AppController::quit);
}

void AppMenus::makeStatusItem() {
    m_statusItem = std::make_shared<StatusItemController>(appMenuHooks(), m_app.buildInfo().channel,
                                                          m_app.look() ? &m_app.look()->desktop() : nullptr);
    // The status item's menu lives as long as the status item.
    connectAppMenu(m_statusItem->appMenu());
    // Both calls skip a missing status item, so they must come after it is made; this one reads
    // the setting afresh.
    applyStatusItemVisibility();
    setMeetingText(m_meetingText);
}

void AppMenus::applyStatusItemVisibility() {
    if (m_statusItem)
        m_statusItem->setVisible(m_app.settings().value(Setting::showMenuBarIcon()));
}

void AppMenus::setMeetingText(const std::optional<QString>& text) {
    // Kept even without a status item, so a text that arrives early is shown once the item is
    // made.
    m_meetingText = text;
    if (m_statusItem)
        m_statusItem->setMeeting(m_meetingText);
}

// The point is converted to Qt's coordinates before the comparison. Without a status item the
// answer is false.
bool AppMenus::statusItemContains(const QPointF& point) const {
    return m_statusItem && m_statusItem->contains(m_app.displays().coordinates().toQt(point));
}

} // namespace brindlet
