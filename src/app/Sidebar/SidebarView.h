#pragma once

#include "app/Kit/PressDrag.h"
#include "app/Kit/ReorderDrag.h"
#include "core/Columns/ColumnID.h"
#include "core/Settings/PanelStyle.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace brindlet {

class FillView;
class ProfileButton;
class SettingsStore;
class SidebarButton;
struct PageColumn;
struct Profile;

// The strip of icons at the left of the panel: the profiles, one toggle per built-in tool, the
// page columns, and Settings with Send Feedback at the bottom. A short panel folds the profiles,
// then the pages, into one button each that opens a menu. Object name "sidebar". Main thread only.
class SidebarView : public QWidget {
    Q_OBJECT

public:
    // What the sidebar asks of the rest of the application; every one may be empty.
    struct Services {
        // The columns controller.
        std::function<QList<ColumnID>()> visibleColumns;
        std::function<QString(const ColumnID&)> columnTitle;
        // Continues a pressed icon as a column drag; `done` tells whether a drag took place.
        std::function<void(const ColumnID&, const QPointF& pressGlobal, std::function<void(bool)> done)>
            dragFromSidebar;
        // Starts a reorder drag; empty: drag.start(index, press, finished).
        std::function<void(ReorderDrag& drag, int index, const QPointF& press,
                           std::function<void(const ReorderDrag::Outcome&)> finished)>
            startReorder;
        // The page manager.
        std::function<QIcon(const PageColumn&)> pageIcon;
        std::function<std::unique_ptr<QMenu>(const QString& pageColumnID)> pageMenu;
        // The profile manager.
        std::function<QList<Profile>()> shownProfiles;
        std::function<QString()> activeProfileID;
        std::function<std::unique_ptr<QMenu>(const QString& id)> profileMenu;
        // False when the list of profiles is full.
        std::function<bool()> canAddProfile;
        // The application.
        std::function<std::unique_ptr<QMenu>()> appMenu;
        // Only a beta (major version 0) offers the feedback button.
        qint64 majorVersion = 1;
    };

    SidebarView(SettingsStore& settings, Services services, QWidget* parent = nullptr);
    ~SidebarView() override;

    // The columns controller's on and waiting tools, after every refresh.
    void updateColumns(const QSet<ColumnID>& visible, const QSet<ColumnID>& waiting);
    void setStyle(PanelStyle style);
    PanelStyle style() const { return m_style; }
    void applyStyle();

    // From "pages.columns", with the page manager's site icons.
    void updatePages();
    // The profiles shown at the screen width, the active one marked.
    void updateProfiles();
    // Set by the application controller from the modifier keys, followed by updateProfiles().
    bool showsProfileNumbers = false;

    std::unique_ptr<QMenu> pagesMenu(QWidget* anchor);
    static QString pageTip(const QString& title);
    static QIcon withWaitingDot(const QIcon& icon);
    void showPageMenu(const QString& pageColumnID, const QPoint& globalPosition);

    // Where a note about a tool stands: its icon while shown; for a folded page column the
    // Pages button; else nothing.
    QWidget* noteAnchor(const ColumnID& id) const;

    // Places every button; runs on every size change and soon after any update.
    void layoutButtons();

    bool pagesCollapsed() const { return m_pagesCollapsed; }
    bool profilesCollapsed() const { return m_profilesCollapsed; }
    const QMap<ColumnID, SidebarButton*>& columnButtons() const { return m_columnButtons; }
    const QList<ColumnID>& pageOrder() const { return m_pageOrder; }
    const QSet<ColumnID>& waitingColumns() const { return m_waitingColumns; }
    const QList<ProfileButton*>& profileButtons() const { return m_profileButtons; }
    SidebarButton* addPageButton() const { return m_addPageButton; }
    SidebarButton* pagesButton() const { return m_pagesButton; }
    SidebarButton* addProfileButton() const { return m_addProfileButton; }
    SidebarButton* profilesButton() const { return m_profilesButton; }
    SidebarButton* settingsButton() const { return m_settingsButton; }
    SidebarButton* feedbackButton() const { return m_feedbackButton; }
    FillView* background() const { return m_background; }
    FillView* divider() const { return m_divider; }

    // The drag handlers of the page and profile icons (public for tests).
    void dragPage(const ColumnID& id, const SidebarPress& press, std::function<void(bool)> done);
    void dragProfile(ProfileButton* button, const SidebarPress& press, std::function<void(bool)> done);

signals:
    // For the columns controller: a tool's icon or menu item was clicked.
    void columnToggleRequested(const ColumnID& id);
    // For the page manager: the add-page button or item, a page dragged to a new place, a page
    // dropped onto another.
    void addPageFormRequested(QWidget* anchor);
    void pageColumnMoved(int from, int to);
    void pagesGrouped(const QString& pageColumnID, const QString& onto);
    // For the profile manager: a profile chosen by hand, the add-profile button or item, the
    // shown profiles in their new order.
    void profileSwitchRequested(const QString& id);
    void addProfileFormRequested(QWidget* anchor);
    void profilesReordered(const QStringList& shownIDs);
    // For the application: Settings (with the modifier keys held) and Send Feedback.
    void settingsRequested(Qt::KeyboardModifiers modifiers);
    void feedbackRequested();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SidebarButton* makeButton(const QString& symbol, const QString& label, const QString& id,
                              const QString& tooltip, void (SidebarView::*action)());
    SidebarButton* makePageButton(const PageColumn& column);
    void scheduleLayout();
    void buttonsWillChange();
    void startReorder(QList<QWidget*> views, int index, const SidebarPress& press,
                      const std::function<void(ReorderDrag&)>& configure,
                      std::function<void(const ReorderDrag::Outcome&)> finished);
    void setDropTarget(SidebarButton* button);
    void popUp(QMenu& menu, QWidget* button);

    void columnButtonClicked();
    void settingsClicked();
    void feedbackClicked();
    void pagesClicked();
    void addPageClicked();
    void profileClicked();
    void addProfileClicked();
    void profilesClicked();

    SettingsStore& m_settings;
    Services m_services;
    QMap<ColumnID, SidebarButton*> m_columnButtons;
    QList<ColumnID> m_pageOrder;
    QSet<ColumnID> m_waitingColumns;
    SidebarButton* m_addPageButton;
    QList<ProfileButton*> m_profileButtons;
    SidebarButton* m_addProfileButton;
    SidebarButton* m_profilesButton;
    bool m_profilesCollapsed = false;
    SidebarButton* m_pagesButton;
    bool m_pagesCollapsed = false;
    SidebarButton* m_settingsButton;
    SidebarButton* m_feedbackButton;
    FillView* m_background;
    FillView* m_divider;
    QSet<QWidget*> m_reordering;
    PanelStyle m_style = PanelStyle::cards;
    QPointer<SidebarButton> m_dropTarget;
    QPointer<ReorderDrag> m_reorder;
    // Counts rebuilds of the buttons: a reorder that outlives one ends without a move.
    int m_buttonsGeneration = 0;
    bool m_layoutPending = false;
};

} // namespace brindlet
