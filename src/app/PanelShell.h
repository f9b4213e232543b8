#pragma once

#include "app/Environment/AppContext.h"
#include "app/Panel/PanelWindow.h"
#include "core/Columns/ColumnID.h"
#include "core/Storage/UsageLog.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QKeyEvent;
class QMenu;
class QWidget;

namespace brindlet {

class ColumnContent;
class ColumnDragger;
class ColumnsController;
class EdgeSensor;
class FloatingController;
class LoginBarBinding;
class LoginItemController;
class MainMenu;
class PageManager;
class PanelBodyView;
class PanelController;
class ProfileManager;
class SidebarView;
struct AppPlatform;
struct KeyPress;

// The panel and all it holds: the panel controller and its window, the columns and their
// container, the sidebar, column drags, floating columns, the login bar and the panel's own keys.
// Each part is made on first use and kept. Main thread only.
class PanelShell : public QObject, private PanelWindow::KeyHandler {
    Q_OBJECT

public:
    // What the panel asks of the rest of the application.
    struct Hooks {
        std::function<std::shared_ptr<ColumnContent>(const ColumnID&)> content;
        std::function<bool()> reduceMotion;
        std::function<bool(const QPointF& point)> statusItemContains;
        // The main menu's key equivalents in a floating window.
        std::function<bool(const QKeyEvent&, QWidget*)> menuKey;
        // A new application menu for the sidebar's button.
        std::function<std::unique_ptr<QMenu>()> appMenu;
        // Nothing until the profiles are there.
        std::function<ProfileManager*()> profiles;
        // Nothing until the pages are there.
        std::function<PageManager*()> pages;
    };

    PanelShell(const AppContext& context, AppPlatform& platform, Hooks hooks, QObject* parent = nullptr);
    ~PanelShell() override;

    PanelController& panel();
    // Nothing until made.
    PanelController* panelIfMade() const { return m_panel.get(); }
    // A drag of items out of the panel (files, notes) began or ended.
    void dragOutBegan();
    void dragOutEnded();
    ColumnsController& columns();
    ColumnDragger& dragger();
    // Makes the floating columns' controller; from then on the columns follow the panel's size.
    void makeFloating();
    // Nothing until made.
    FloatingController* floating() const { return m_floating.get(); }
    bool columnsReady() const { return m_columnsReady; }
    // The column views wait for buildColumnViews() or the panel's first showing: a start that may
    // never open the panel makes none.
    void holdColumnViews();
    void buildColumnViews();
    SidebarView* sidebar() const;
    // Watches the top edge for scrolls and drags that open the panel.
    void startEdgeSensor();
    // Nothing until started.
    EdgeSensor* sensor() const { return m_sensor.get(); }

    // Gives the panel window its keys and the main menu.
    void installKeys(MainMenu* menu);
    void setUpLoginBar(LoginItemController& loginItem);
    void updateSidebarPages();
    // The page manager shows, hides and finds page columns through the columns and the sidebar.
    void attachPages(PageManager& manager);
    void updateSidebarProfiles();
    // The panel body takes the look anew.
    void applyLook();
    // Focuses the first shown column unless something in the panel has the focus.
    void focusPanelContent();

    // Nothing before the pages module is made.
    PageManager* pages() const { return m_hooks.pages ? m_hooks.pages() : nullptr; }

signals:
    void settingsRequested(Qt::KeyboardModifiers modifiers);
    void feedbackRequested();

private:
    SidebarView* makeSidebar();
    template <typename Cards> void connectCards(Cards* cards);
    void focusColumn(int step);
    bool panelKey(const KeyPress& event);
    // PanelWindow::KeyHandler
    bool keyDown(QKeyEvent& event) override;
    void modifiersChanged(Qt::KeyboardModifiers modifiers);
    void usage(const QString& event, const UsageLog::Fields& fields);
    ProfileManager* profiles() const { return m_hooks.profiles ? m_hooks.profiles() : nullptr; }

    const AppContext m_context;
    AppPlatform& m_platform;
    const Hooks m_hooks;
    std::unique_ptr<PanelController> m_panel;
    std::unique_ptr<ColumnsController> m_columns;
    QPointer<PanelBodyView> m_body;
    std::shared_ptr<PanelBodyView> m_ownedBody; // only while there is no panel window to hold it
    std::shared_ptr<LoginBarBinding> m_loginBar;
    std::unique_ptr<FloatingController> m_floating;
    std::unique_ptr<ColumnDragger> m_dragger;
    std::shared_ptr<EdgeSensor> m_sensor;
    bool m_columnsReady = false;
    bool m_showsProfileNumbers = false;
};

} // namespace brindlet
