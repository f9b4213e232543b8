/*
 * Connects one page column to its view, its header and the page manager. The column is looked up
 * in the settings by its id whenever it is needed, so the controller holds no copy that could go
 * stale. Page changes, entry into a window and tab choices lead to refresh(), which hands the
 * selected page's web widget to the view and then announces a header change. Buttons and menu
 * items act later through closures that do nothing once the controller is gone.
 */
#include "app/Pages/PageColumnController.h"

#include "app/Environment/AppShell.h"
#include "app/Kit/ClosureMenuItem.h"
#include "app/Pages/PageColumnView.h"
#include "app/Pages/PageManager.h"
#include "app/Web/PageView.h"
#include "core/Pages/PageRules.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Text/Shortcuts.h"

#include <QMenu>
#include <algorithm>

namespace brindlet {

namespace {

// The action is handed a widget when run; the wrapper drops it so that callers can pass a plain
// closure.
HeaderButton button(const QString& id, const QString& symbol, const QString& title, const QString& tooltip,
                    std::function<void()> run) {
    HeaderButton button;
    button.id = id;
    button.symbol = symbol;
    button.title = title;
    button.tooltip = tooltip;
    button.kind = HeaderButton::Action{[run = std::move(run)](QWidget*) { run(); }};
    return button;
}

} // namespace

PageColumnController::PageColumnController(PageManager& pages, SettingsStore& settings, AppShell& shell,
                                           QString pageColumnID)
    : m_pages(pages), m_settings(settings), m_shell(shell), m_columnID(std::move(pageColumnID)),
      m_view(new PageColumnView) {
    // The view is the context: the listener goes with it, and the controller outlives it.
    QObject::connect(&m_pages, &PageManager::pageChanged, m_view, [this](const QString& id) {
        // The manager reports changes for pages of other columns too; only an id found in this
        // column leads to a refresh.
        const std::optional<PageColumn> shown = column();
        if (shown && std::any_of(shown->pages.begin(), shown->pages.end(),
                                 [&](const PageEntry& page) { return page.id == id; }))
            refresh();
    });
    // Outside a window refresh() uses only a page that is already live, so entering one needs
    // another pass to obtain the web view.
    QObject::connect(m_view, &PageColumnView::windowChanged, m_view, [this] {
        if (m_view->isInWindow())
            refresh();
    });
    refresh();
}

// The view may already be gone, which leaves a null pointer here, and deleting null does nothing.
PageColumnController::~PageColumnController() {
    delete m_view.data();
}

// Gives nothing when the settings no longer hold this id, so each caller has to cope with a column
// that was removed.
std::optional<PageColumn> PageColumnController::column() const {
    for (const PageColumn& column : m_settings.value(Setting::pageColumns()))
        if (column.id == m_columnID)
            return column;
    return std::nullopt;
}

std::function<void()>
PageColumnController::whileAlive(std::function<void(PageColumnController&)> work) const {
    // Header buttons and menus can outlive the controller, so they hold it weakly and lock it only
    // for the call. This needs a controller owned by a shared_ptr, and a closure made before the
    // constructor has finished would stay empty and never run its work. The cast lets const
    // methods such as buttons() make closures that change the controller.
    std::weak_ptr<const PageColumnController> weak = weak_from_this();
    return [weak, work = std::move(work)] {
        if (const auto controller = weak.lock())
            work(const_cast<PageColumnController&>(*controller));
    };
}

void PageColumnController::refresh() {
    const std::optional<PageColumn> shown = column();
    const std::optional<PageEntry> page = shown ? shown->selectedPage() : std::nullopt;
    if (!page || !m_view)
        return;
    // In a window the manager is asked for the page's view outright; elsewhere only a live one
    // will do, and without one the column view is left as it is.
    PageView* web = m_view->isInWindow() ? &m_pages.view(*page) : m_pages.liveView(page->id);
    if (web) {
        // Progress is passed as a fraction, so 45 becomes 0.45, and is left out altogether once
        // loading ends.
        const std::optional<double> progress =
            web->isLoading() ? std::optional(web->progress() / 100.0) : std::nullopt;
        m_view->show(web->widget(), progress, web->lastError);
    }
    // Runs even without a web view, because the title, tabs and buttons come from the settings as
    // well.
    headerChanged();
}

QWidget* PageColumnController::view() {
    return m_view;
}

QString PageColumnController::title() const {
    const std::optional<PageColumn> shown = column();
    const std::optional<PageEntry> page = shown ? shown->selectedPage() : std::nullopt;
    if (!page)
        return tr("Page");
    // A page that moved on to another site shows where it is.
    if (const PageView* web = m_pages.liveView(page->id)) {
        const QString now = web->url().host(QUrl::FullyEncoded);
        const std::optional<QUrl> home = PageRules::normalizedURL(page->address);
        const QString homeHost = home ? home->host(QUrl::FullyEncoded) : QString();
        if (!now.isEmpty() && !homeHost.isEmpty() &&
            PageRules::registrableDomain(now) != PageRules::registrableDomain(homeHost))
            return now;
    }
    return page->displayName();
}

QList<HeaderTab> PageColumnController::tabs() const {
    const std::optional<PageColumn> shown = column();
    // Only a group has tabs; a column with a single page gets an empty list.
    if (!shown || !shown->isGroup())
        return {};
    QList<HeaderTab> tabs;
    for (const PageEntry& page : shown->pages)
        tabs.append(HeaderTab{page.id, page.displayName(), QStringLiteral("globe"), page.address});
    return tabs;
}

std::optional<QString> PageColumnController::selectedTab() const {
    const std::optional<PageColumn> shown = column();
    if (!shown || !shown->isGroup())
        return std::nullopt;
    return shown->selected;
}

QList<HeaderButton> PageColumnController::buttons() const {
    const std::optional<PageColumn> shown = column();
    const std::optional<PageEntry> selected = shown ? shown->selectedPage() : std::nullopt;
    if (!selected)
        return {};
    // The closures below capture this copy, so they go on acting on the page that was selected
    // when the buttons were built, even if the selection changes.
    const PageEntry page = *selected;
    const PageView* web = m_pages.liveView(page.id);
    const bool loading = web && web->isLoading();

    const HeaderButton back = button(QStringLiteral("page.back"), QStringLiteral("chevron.left"), tr("Back"),
                                     tr("Back") + Shortcuts::hint(u"pages.back"),
                                     whileAlive([page](PageColumnController& controller) {
                                         // The live view is looked up at the click, since the one
                                         // seen while building may be gone; without one, nothing
                                         // happens.
                                         if (PageView* view = controller.m_pages.liveView(page.id))
                                             view->back();
                                     }));
    const HeaderButton reload = button(QStringLiteral("page.reload"),
                                       loading ? QStringLiteral("xmark") : QStringLiteral("arrow.clockwise"),
                                       loading ? tr("Stop") : tr("Reload"),
                                       loading ? tr("Stop") : tr("Reload") + Shortcuts::hint(u"pages.reload"),
                                       whileAlive([page](PageColumnController& controller) {
                                           // Loading is checked again at the click, because it may
                                           // have ended since the button was drawn. A button still
                                           // showing Stop then reloads, as does one whose page has
                                           // no live view.
                                           PageView* view = controller.m_pages.liveView(page.id);
                                           if (view && view->isLoading())
                                               view->stop();
                                           else
                                               controller.m_pages.reload(page.id);
                                       }));
    const HeaderButton browser =
        button(QStringLiteral("page.browser"), QStringLiteral("safari"), tr("Open in Browser"),
               tr("Open this page in your browser"), whileAlive([page](PageColumnController& controller) {
                   controller.m_pages.openInBrowser(page, true);
               }));
    return {back, reload, browser};
}

void PageColumnController::selectTab(const QString& id) {
    QList<PageColumn> all = m_settings.value(Setting::pageColumns());
    const auto found = std::find_if(all.begin(), all.end(),
                                    [&](const PageColumn& column) { return column.id == m_columnID; });
    // Choosing the tab already selected neither writes the settings nor counts as use.
    if (found == all.end() || found->selected == id)
        return;
    found->selected = id;
    m_settings.set(Setting::pageColumns(), all);
    // Goes on only if the store now holds the new list; after a write that did not take, the
    // header and the usage count stay as they were.
    if (!m_settings.holds(Setting::pageColumns(), all))
        return;
    refresh();
    m_shell.usage(QStringLiteral("pages.tab"));
}

std::unique_ptr<QMenu> PageColumnController::menu(const QString& tabId) {
    // The menu is for the tab asked about, which need not be the selected one. An unknown id gives
    // no menu.
    const std::optional<PageEntry> page = m_pages.page(tabId);
    if (!page)
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    const auto add = [&](const QString& title, std::function<void(PageColumnController&)> work) {
        // The menu is each item's parent, so the items are freed along with it.
        menu->addAction(new ClosureMenuItem(title, whileAlive(std::move(work)), menu.get()));
    };
    const QString id = page->id;
    add(tr("Move Left"), [id](PageColumnController& controller) { controller.m_pages.moveTab(id, -1); });
    add(tr("Move Right"), [id](PageColumnController& controller) { controller.m_pages.moveTab(id, 1); });
    add(tr("Move Out of Group"), [id](PageColumnController& controller) { controller.m_pages.detach(id); });
    menu->addSeparator();
    // Uses the address as it was when the menu was built; one that cannot be normalized opens
    // nothing.
    add(tr("Open in Browser"), [address = page->address](PageColumnController& controller) {
        if (const std::optional<QUrl> url = PageRules::normalizedURL(address))
            controller.m_pages.openElsewhere(*url);
    });
    add(tr("Edit…"), [entry = *page](PageColumnController& controller) {
        controller.m_pages.showEditForm(entry, controller.m_view);
    });
    menu->addSeparator();
    add(tr("Add a Page…"), [](PageColumnController& controller) {
        controller.m_pages.showAddForm(controller.m_view, controller.m_columnID);
    });
    return menu;
}

std::optional<int> PageColumnController::firstMovableTab() const {
    const std::optional<PageColumn> shown = column();
    // Zero means that a group's tabs can be moved from the very first on; outside a group there is
    // nothing to move.
    return shown && shown->isGroup() ? std::optional(0) : std::nullopt;
}

void PageColumnController::moveTab(const QString& id, int index) {
    const std::optional<PageColumn> shown = column();
    if (!shown)
        return;
    const auto found = std::find_if(shown->pages.begin(), shown->pages.end(),
                                    [&](const PageEntry& page) { return page.id == id; });
    if (found == shown->pages.end())
        return;
    // The manager takes a step relative to the tab's present place, not an index: a tab at 3 going
    // to 1 gives -2. The place comes from the settings read just above, so an id that has left the
    // column is dropped before this.
    m_pages.moveTab(id, index - (found - shown->pages.begin()));
    m_shell.usage(QStringLiteral("pages.tabMoved"));
}

std::optional<ColumnContent::NewTabTitles> PageColumnController::newTabTitles() const {
    const std::optional<PageColumn> shown = column();
    if (!shown || !shown->isGroup())
        return std::nullopt;
    return NewTabTitles{tr("Add a Page"), tr("Add a Page…")};
}

void PageColumnController::newTab(QWidget* from) {
    m_pages.showAddForm(from, m_columnID);
}

QWidget* PageColumnController::preferredFocusWidget() const {
    // Null when the view is gone.
    return m_view ? m_view->webView() : nullptr;
}

QList<QAction*> PageColumnController::headerMenuItems(bool floating) {
    const std::optional<PageColumn> shown = column();
    const std::optional<PageEntry> page = shown ? shown->selectedPage() : std::nullopt;
    // The setting concerns the page's own window, so the item appears only for a floating column
    // with a selected page.
    if (!floating || !page)
        return {};
    auto* item = new ClosureMenuItem(tr("Let Page Resize Its Window"),
                                     whileAlive([id = page->id](PageColumnController& controller) {
                                         // Flips the value stored at the click, not the one
                                         // captured when the item was made, so a change in between
                                         // is not undone by mistake. A page removed meanwhile is
                                         // left alone.
                                         if (const std::optional<PageEntry> now = controller.m_pages.page(id))
                                             controller.m_pages.setResizesWindow(id, !now->resizesWindow);
                                     }));
    item->setCheckable(true);
    item->setChecked(page->resizesWindow);
    item->setToolTip(tr("As a web app may in a browser. Only for this page's own site, and never while you "
                        "move or size the window."));
    return {item};
}

} // namespace brindlet
