#pragma once

#include "app/Menu/MainMenuHooks.h"
#include "core/BuildInfo.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QAction;
class QKeyEvent;
class QMenu;
class QWidget;

namespace brindlet {

// The application's menu: the application menu ("Brindlet"), Edit and Window. Linux has no
// global menu bar, so its actions live on our own windows: addTo() gives a window their keys.
// Editing commands go to the focused widget (Responders).
// Made once at start. Main thread only.
class MainMenu : public QObject {
    Q_OBJECT

public:
    // The key characters that performForPanel() passes on.
    static const QStringList& panelKeys();
    // The slot that our widgets with a find bar provide for Edit › Find….
    static constexpr const char* findSlot = "showFind";

    // "Check for Updates…" only in the direct channel.
    MainMenu(MainMenuHooks hooks, DistributionChannel channel, QObject* parent = nullptr);
    ~MainMenu() override;

    // Application, Edit and Window, in this order.
    const QList<QMenu*>& menus() const { return m_menus; }
    // Every item of every menu, separators left out.
    QList<QAction*> actions() const;
    // The item with this object name ("copy", "showSettings"...), or null.
    QAction* action(const QString& name) const;

    // Enables each Edit item as the focused widget of the target window validates its command
    // (Responders::validate); done each time the Edit menu opens.
    void validate();

    // Gives a window the menu's keys.
    void addTo(QWidget* window) const;
    // Appends a submenu to a menu as an item titled like the submenu.
    static void add(QMenu* submenu, QMenu* menu);

    // For windows that take the keyboard while the application is not active (floating columns,
    // windows that pages open): offers them the Edit keys and Settings. Only a key press with
    // Ctrl as the one command modifier (Shift may be held) whose key is one of panelKeys()
    // qualifies, and only while the application is not active. Answers whether an item took it.
    bool performForPanel(const QKeyEvent& event, QWidget* window);

signals:
    // The application menu's items.
    void aboutRequested();
    void updateCheckRequested();
    void feedbackRequested();
    void settingsRequested();
    // Through the save on quit.
    void quitRequested();

private:
    static constexpr const char* commandProperty = "command";

    QAction* addItem(QMenu* menu, const QString& title, const QString& name, const QList<QKeySequence>& keys,
                     std::function<void()> work);
    void sendToFocus(const char* slot);
    QWidget* targetWindow() const;
    bool isActive() const;

    MainMenuHooks m_hooks;
    QList<QMenu*> m_menus;
    // The window performForPanel() acts for while it runs.
    QPointer<QWidget> m_target;
};

} // namespace brindlet
