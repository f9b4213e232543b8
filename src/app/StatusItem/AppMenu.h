#pragma once

#include "app/StatusItem/AppMenuHooks.h"
#include "core/BuildInfo.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QAction;
class QMenu;

namespace brindlet {

// The menu of the status item (and of the sidebar's settings button): the panel, settings,
// About, updates, feedback and quit, plus items rebuilt each time it opens for the page columns
// and the meeting shown. The menu owns its AppMenu, so whoever keeps the menu keeps the
// actions' target. Main thread only.
class AppMenu : public QObject {
    Q_OBJECT

public:
    // Identifiers (object names) of the items made each time the menu opens.
    static constexpr const char* pagesID = "pages";
    static constexpr const char* joinID = "join";
    static constexpr const char* hideMeetingID = "hideMeeting";
    static constexpr const char* joinSeparatorID = "joinSeparator";
    static constexpr const char* meetingTextID = "meetingText";

    // The "Check for Updates…" item is there only in the direct channel.
    static std::unique_ptr<QMenu> make(AppMenuHooks hooks, DistributionChannel channel);
    // The AppMenu inside a menu that make() built, else null.
    static AppMenu* of(const QMenu& menu);
    ~AppMenu() override;

    QMenu& menu() const;
    QAction* panelItem() const { return m_panelItem; }

    // The status item's meeting text, shown first in the menu since a tray icon has no room
    // for it; nothing for none.
    void setMeetingText(const std::optional<QString>& text) { m_meetingText = text; }

    // Called each time the menu is about to open: retitles the panel item and rebuilds the
    // page and meeting items.
    void menuNeedsUpdate();

signals:
    // Opens a closed or closing panel, closes an opening or open one (open reason "menu").
    void togglePanelRequested();
    // Closes the panel with the reason "menu" when it is not closed.
    void closePanelRequested();
    // The settings window, with the modifier keys held when the item was chosen.
    void settingsRequested(Qt::KeyboardModifiers modifiers);
    void aboutRequested();
    void updateCheckRequested();
    void feedbackRequested();
    // Asks the application to quit once the menu has closed.
    void quitRequested();

private:
    AppMenu(QMenu& menu, AppMenuHooks hooks, DistributionChannel channel);
    QAction* addItem(const QString& title, const char* id, void (AppMenu::*action)());
    void removeDynamicItems();
    void insertPagesItem();
    void insertMeetingItems();

    void togglePanel();
    void openSettings();
    void openAbout();
    void checkForUpdates();
    void sendFeedback();
    void quit();

    AppMenuHooks m_hooks;
    QAction* m_panelItem = nullptr;
    std::unique_ptr<QMenu> m_pagesMenu;
    std::optional<QString> m_meetingText;
};

} // namespace brindlet
