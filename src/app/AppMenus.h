#pragma once

#include <QObject>
#include <QPointF>
#include <memory>
#include <optional>

class QMenu;

namespace brindlet {

class AppController;
class AppMenu;
class MainMenu;
class StatusItemController;
struct AppMenuHooks;

// The application's menus: the main menu of its windows, the application menu of the status
// item and the sidebar, and the status item with its meeting text. Their items reach the
// application controller's actions. Main thread only.
class AppMenus : public QObject {
    Q_OBJECT

public:
    explicit AppMenus(AppController& app);
    ~AppMenus() override;

    MainMenu& mainMenu() const { return *m_mainMenu; }
    // A new application menu, for the sidebar's button.
    std::unique_ptr<QMenu> makeAppMenu();
    // Puts the status item in the tray.
    void makeStatusItem();
    // Nothing until made.
    StatusItemController* statusItem() const { return m_statusItem.get(); }
    // Follows "general.showMenuBarIcon".
    void applyStatusItemVisibility();
    // The status item's meeting text, or nothing when no meeting is shown.
    void setMeetingText(const std::optional<QString>& text);
    const std::optional<QString>& meetingText() const { return m_meetingText; }
    // Whether the status item covers the point, in the application's screen coordinates.
    bool statusItemContains(const QPointF& point) const;

private:
    AppMenuHooks appMenuHooks();
    void connectAppMenu(AppMenu& menu);

    AppController& m_app;
    std::unique_ptr<MainMenu> m_mainMenu;
    std::shared_ptr<StatusItemController> m_statusItem;
    std::optional<QString> m_meetingText;
};

} // namespace brindlet
