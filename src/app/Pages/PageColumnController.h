#pragma once

#include "app/Columns/ColumnContent.h"
#include "app/Pages/PageColumnView.h"
#include "core/Pages/PageColumn.h"

#include <QCoreApplication>
#include <QPointer>
#include <memory>

namespace brindlet {

class AppShell;
class PageManager;
class SettingsStore;

// The content of one page column: the web view of its selected page, its pages as tabs when it is a
// group, and Back, Reload and Open in Browser in its header. It keeps no page data: the column is
// read from "pages.columns" and the web view from the page manager at every call. Made with
// std::make_shared. Main thread only.
class PageColumnController : public ColumnContent, public std::enable_shared_from_this<PageColumnController> {
    Q_DECLARE_TR_FUNCTIONS(PageColumnController)

public:
    PageColumnController(PageManager& pages, SettingsStore& settings, AppShell& shell, QString pageColumnID);
    ~PageColumnController() override;
    PageColumnController(const PageColumnController&) = delete;
    PageColumnController& operator=(const PageColumnController&) = delete;

    const QString& pageColumnID() const { return m_columnID; }
    std::optional<PageColumn> column() const;
    // Shows the selected page's web view (made only while the column is in a window) and tells the
    // header.
    void refresh();
    PageColumnView* columnView() const { return m_view; }

    QWidget* view() override;
    QString title() const override;
    QList<HeaderTab> tabs() const override;
    std::optional<QString> selectedTab() const override;
    QList<HeaderButton> buttons() const override;
    void selectTab(const QString& id) override;
    std::unique_ptr<QMenu> menu(const QString& tabId) override;
    std::optional<int> firstMovableTab() const override;
    void moveTab(const QString& id, int index) override;
    std::optional<NewTabTitles> newTabTitles() const override;
    void newTab(QWidget* from) override;
    QWidget* preferredFocusWidget() const override;
    QList<QAction*> headerMenuItems(bool floating) override;

private:
    // Runs `work` with this controller while it lives.
    std::function<void()> whileAlive(std::function<void(PageColumnController&)> work) const;

    PageManager& m_pages;
    SettingsStore& m_settings;
    AppShell& m_shell;
    const QString m_columnID;
    QPointer<PageColumnView> m_view; // a card may have deleted it with itself
};

} // namespace brindlet
