/*
 * Builds the menu for a sidebar column and asks before a sign-out that reaches beyond one page.
 * The menu works on a copy of the column taken when it is built: handlers carry ids or copied
 * values and reach the manager through a QPointer, so they do nothing once it is gone. Sign Out
 * passes through signOutAsked, which ends in signOut unless the user declines.
 */
#include "app/Environment/AppShell.h"
#include "app/Kit/ClosureMenuItem.h"
#include "app/Pages/PageManager.h"
#include "core/Pages/PageRules.h"
#include "core/Panel/PanelHoldTracker.h"
#include "platform/Dialogs/Alert.h"
#include "platform/Dialogs/Dialogs.h"

#include <QMenu>
#include <QPointer>
#include <algorithm>

namespace brindlet {

// Returns null when no column has this id or the column has no selected page, so a caller must
// check before showing the menu.
std::unique_ptr<QMenu> PageManager::sidebarMenu(const QString& columnID) {
    const QList<PageColumn> all = columns();
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const PageColumn& column) { return column.id == columnID; });
    if (found == all.end())
        return nullptr;
    const PageColumn column = *found;
    const std::optional<PageEntry> selected = column.selectedPage();
    if (!selected)
        return nullptr;
    const PageEntry page = *selected;
    const std::optional<QUrl> url = PageRules::normalizedURL(page.address);
    const QString host = url ? url->host(QUrl::FullyEncoded) : QString();
    // An address that yields no host falls back to the page's display name, so the sign-out title
    // still names something.
    const QString site = host.isEmpty() ? page.displayName() : PageRules::registrableDomain(host);

    auto menu = std::make_unique<QMenu>();
    QPointer<PageManager> manager(this);
    // `add` captures by reference and is used only within this function. The closure it stores
    // owns its handler and a copy of the QPointer, since it runs after this function has returned.
    const auto add = [&](QMenu& into, const QString& title, std::function<void(PageManager&)> handler) {
        auto* item = new ClosureMenuItem(
            title,
            [manager, handler = std::move(handler)] {
                if (manager)
                    handler(*manager);
            },
            &into);
        into.addAction(item);
        return item;
    };

    add(*menu, tr("Open in Browser"), [url](PageManager& pages) {
        if (url)
            pages.openElsewhere(*url);
    });
    // Covers each page of the column, not just the selected one.
    add(*menu, tr("Reload Icon"), [pages = column.pages](PageManager& manager) {
        for (const PageEntry& each : pages)
            manager.reloadIcon(each);
    });
    // The button is looked up when the item is chosen, because the form needs it as its anchor;
    // without a button no form opens.
    add(*menu, tr("Edit…"), [page, id = column.columnID()](PageManager& manager) {
        QWidget* button = manager.m_columns.sidebarButton ? manager.m_columns.sidebarButton(id) : nullptr;
        if (button)
            manager.showEditForm(page, button);
    });
    //: %1 is the name of a page, or a site like example.com
    add(*menu,
        page.ownSignIn ? tr("Sign Out of %1").arg(page.displayName()) : tr("Sign Out of %1…").arg(site),
        [page, site](PageManager& manager) { manager.signOutAsked(page, site); });

    // These pointers lead into `all`, which ends with this call, so the handlers below copy the
    // ids instead.
    QList<const PageColumn*> others;
    for (const PageColumn& other : all)
        if (other.id != column.id)
            others.append(&other);
    if (!others.isEmpty()) {
        auto* groupWith = menu->addMenu(tr("Group With"));
        // With 12 pages here, a column of 8 makes 20 and can be chosen; one of 9 makes 21 and is
        // listed but disabled.
        for (const PageColumn* other : std::as_const(others)) {
            QAction* item =
                add(*groupWith, other->title(), [moving = column.id, onto = other->id](PageManager& pages) {
                    pages.group(moving, onto);
                });
            // A group holds 20 pages at most: the store would refuse more.
            item->setEnabled(column.pages.size() + other->pages.size() <= PageColumn::maximumPages);
        }
    }
    if (column.isGroup())
        add(*menu, tr("Ungroup"), [id = column.id](PageManager& pages) { pages.ungroup(id); });
    menu->addSeparator();
    add(*menu, column.isGroup() ? tr("Remove Group") : tr("Remove Page"),
        [id = column.id](PageManager& pages) { pages.removeColumn(id); });
    return menu;
}

void PageManager::signOutAsked(const PageEntry& page, const QString& site) {
    // A page with its own sign-in shares its data with no other page, so it is signed out without
    // a question. Otherwise any answer but the first button leaves everything as it was.
    if (!page.ownSignIn) {
        Alert alert;
        //: %1 is a site like example.com
        alert.message = tr("Sign out of %1?").arg(site);
        alert.informativeText =
            tr("Every page of %1 without its own sign-in is signed out, with its cookies and website data.")
                .arg(site);
        alert.buttons = {tr("Sign Out"), tr("Cancel")};
        if (askHeld(alert) != Dialogs::firstButton)
            return;
    }
    signOut(page);
}

} // namespace brindlet
