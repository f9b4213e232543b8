/*
 * Changes the stored list of page columns and brings the panel, views, icons and website data in
 * line with it. An edit takes a fresh copy from columns(), alters that copy and hands it to
 * store(); what follows, such as showing a column or forgetting data, waits for store() to answer
 * true. The order matters because removed data cannot be brought back if the list is then refused.
 * What was visible is read before the write wherever the outcome depends on it, and reaches the
 * panel through the m_columns callbacks, which do nothing while unset.
 */
#include "app/Environment/AppShell.h"
#include "app/Pages/PageIcons.h"
#include "app/Pages/PageManager.h"
#include "app/Web/PageView.h"
#include "core/Pages/PageColumns.h"
#include "core/Pages/PageRules.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Text/Reordering.h"
#include "core/Text/UserCharacters.h"

#include <QSet>
#include <algorithm>

namespace brindlet {

namespace {

// Blanks go from both ends, but a line feed, a carriage return or U+2028 stops the trimming: " \n
// a " becomes "\n a". A name of blanks alone ends up empty, since start reaches end and the second
// loop never runs.
QString trimmedName(const QString& name) {
    qsizetype start = 0;
    qsizetype end = name.size();
    const auto blank = [](QChar c) { return c.isSpace() && c != u'\n' && c != u'\r' && c != u'\u2028'; };
    while (start < end && blank(name.at(start)))
        ++start;
    while (end > start && blank(name.at(end - 1)))
        --end;
    // A longer name would be cut when read back; cut it here so that the list is stored whole.
    return UserCharacters::prefix(name.mid(start, end - start), PageEntry::maximumNameLength);
}

// The address is kept as typed apart from outer whitespace, not in its normalized form, so callers
// check it with PageRules::normalizedURL first.
PageEntry newPage(const QString& address, const QString& name, bool ownSignIn) {
    return PageEntry{PageEntry::newID(), address.trimmed(), trimmedName(name), ownSignIn, true};
}

// The answer points into the caller's list: it must not be used on a temporary, nor after the list
// has been changed.
const PageColumn* findColumn(const QList<PageColumn>& columns, const QString& id) {
    const auto found = std::find_if(columns.begin(), columns.end(),
                                    [&](const PageColumn& column) { return column.id == id; });
    return found == columns.end() ? nullptr : &*found;
}

} // namespace

QList<PageColumn> PageManager::columns() const {
    return m_services.settings.value(Setting::pageColumns());
}

// False means either that the list failed the round trip and was never written, or that the
// settings do not hold it after the write. Callers treat both alike and stop.
bool PageManager::store(const QList<PageColumn>& columns) {
    const auto& key = Setting::pageColumns();
    // A list whose stored form would read back without one of its pages (an address too long,
    // say) would lose that page: it is refused here.
    if (!std::all_of(columns.begin(), columns.end(),
                     [](const PageColumn& column) { return PageColumn::fromJson(column.json()) == column; }))
        return false;
    m_services.settings.set(key, columns);
    return m_services.settings.holds(key, columns);
}

QList<ColumnID> PageManager::visibleColumns() const {
    return m_columns.visible ? m_columns.visible() : QList<ColumnID>();
}

void PageManager::setVisible(const QList<ColumnID>& ids) {
    if (m_columns.setVisible)
        m_columns.setVisible(ids);
}

// Duplicates are not filtered here, so callers pass columns that are not visible yet. An empty
// list sets the visible columns again as they are.
void PageManager::showAlso(const QList<ColumnID>& ids) {
    setVisible(visibleColumns() + ids);
}

void PageManager::refreshColumns() {
    if (m_columns.refresh)
        m_columns.refresh();
}

std::optional<PageColumn> PageManager::addPage(const QString& address, const QString& name, bool ownSignIn) {
    if (!PageRules::normalizedURL(address))
        return std::nullopt;
    const PageColumn column(PageColumn::newID(), {newPage(address, name, ownSignIn)});
    QList<PageColumn> all = columns();
    // Columns are looked up by id, so a second one with the same id could not be told apart; the
    // add is given up instead.
    if (findColumn(all, column.id))
        return std::nullopt;
    all.append(column);
    if (!store(all))
        return std::nullopt;
    showAlso({column.columnID()});
    m_services.shell.usage(QStringLiteral("pages.added"));
    return column;
}

std::optional<PageColumn> PageManager::addPage(const QString& address, const QString& name, bool ownSignIn,
                                               const QString& group) {
    if (!PageRules::normalizedURL(address))
        return std::nullopt;
    QList<PageColumn> all = columns();
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const PageColumn& column) { return column.id == group; });
    if (found == all.end())
        return std::nullopt;
    const PageEntry page = newPage(address, name, ownSignIn);
    found->pages.append(page);
    // The new tab becomes the selected one. All this happens in the local copy, so a refused write
    // leaves the group as it was.
    found->selected = page.id;
    if (!store(all))
        return std::nullopt;
    refreshColumns();
    m_services.shell.usage(QStringLiteral("pages.addedToGroup"));
    return *found;
}

bool PageManager::editPage(const QString& id, const QString& address, const QString& name,
                           std::optional<bool> ownSignIn) {
    if (!PageRules::normalizedURL(address))
        return false;
    QList<PageColumn> all = columns();
    // Points into `all`, which must not gain or lose columns or pages while the entry is in use.
    // The first page with the id wins.
    PageEntry* entry = nullptr;
    for (PageColumn& column : all)
        for (PageEntry& page : column.pages)
            if (!entry && page.id == id)
                entry = &page;
    if (!entry)
        return false;
    const bool addressChanged = entry->address != address;
    const bool wasOwn = entry->ownSignIn;
    entry->address = address.trimmed();
    entry->name = trimmedName(name);
    if (ownSignIn)
        entry->ownSignIn = *ownSignIn;
    const bool nowOwn = entry->ownSignIn;
    // Nothing of the page's view or data goes unless the change was stored.
    if (!store(all))
        return false;
    // A change of name alone ends here, so the running view and its place in the page survive.
    if (!addressChanged && wasOwn == nowOwn)
        return true;
    // The view goes first because removeOwnStore() needs it gone. The remembered place is dropped
    // too, or the next view could return to where the page was before the edit.
    release(id, false);
    m_remembered.remove(id);
    notify(id);
    // Only leaving the own sign-in removes a store; going from the shared store to an own one
    // deletes nothing.
    if (wasOwn && !nowOwn)
        removeOwnStore(id);
    if (addressChanged)
        if (const std::optional<PageEntry> changed = page(id))
            reloadIcon(*changed);
    return true;
}

// Passes the live view if there is one, without making one for the icon's sake. The signal goes
// out whatever the fetch comes to.
void PageManager::reloadIcon(const PageEntry& page) {
    m_icons->forget(page.id);
    m_icons->fetchIfNeeded(page, liveView(page.id), true);
    emit m_icons->changed(page.id);
}

void PageManager::removeColumn(const QString& id) {
    const ColumnID panelID(PageColumn::columnPrefix + id);
    QList<ColumnID> shown = visibleColumns();
    shown.removeAll(panelID);
    QList<PageColumn> all = columns();
    const PageColumn* column = findColumn(all, id);
    // A copy, because `column` points into `all` and is no longer valid after the removal below.
    const QList<PageEntry> removed = column ? column->pages : QList<PageEntry>();
    all.removeIf([&](const PageColumn& candidate) { return candidate.id == id; });
    if (!store(all))
        return;
    // When the removed column was the only one shown, the first built-in column takes its place so
    // that the panel is not left empty.
    setVisible(shown.isEmpty() ? QList<ColumnID>{ColumnID::builtIn.first()} : shown);
    forgetData(removed);
    m_services.shell.usage(QStringLiteral("pages.removed"));
}

void PageManager::removePage(const QString& id) {
    const QList<PageColumn> all = columns();
    const auto found = std::find_if(all.begin(), all.end(), [&](const PageColumn& column) {
        return std::any_of(column.pages.begin(), column.pages.end(),
                           [&](const PageEntry& page) { return page.id == id; });
    });
    if (found == all.end())
        return;
    // A column that is not a group goes as a whole, so no column without pages stays behind.
    if (!found->isGroup())
        return removeColumn(found->id);
    QList<PageEntry> removed;
    QList<PageColumn> changed = all;
    for (PageColumn& column : changed) {
        if (column.id != found->id)
            continue;
        for (const PageEntry& page : std::as_const(column.pages))
            if (page.id == id)
                removed.append(page);
        column.pages.removeIf([&](const PageEntry& page) { return page.id == id; });
        // A selection must name a page that still exists. With tabs a, b, c and b selected,
        // removing b selects a.
        if (column.selected == id)
            column.selected = column.pages.isEmpty() ? QString() : column.pages.first().id;
    }
    arrange(changed);
    // arrange() does not say whether its write was accepted, so the list is read back; the page's
    // data goes only if the list now stands as changed.
    if (columns() == changed)
        forgetData(removed);
}

void PageManager::group(const QString& moving, const QString& onto) {
    // Asked before the write, while the moving column still exists under its own id. If it was on
    // show, the receiving column is shown below, so its pages do not drop out of sight.
    const bool movingShown = visibleColumns().contains(ColumnID(PageColumn::columnPrefix + moving));
    const QList<PageColumn> grouped = PageColumns::group(columns(), moving, onto);
    if (!store(grouped))
        return;
    const ColumnID receiving(PageColumn::columnPrefix + onto);
    if (movingShown && !visibleColumns().contains(receiving))
        showAlso({receiving});
    refreshColumns();
    m_services.shell.usage(QStringLiteral("pages.grouped"));
}

// Finds new columns by comparing ids before and after: with A before and A, B after, B is shown as
// well. This holds even if the column its pages came from was hidden.
void PageManager::changeColumns(const std::function<QList<PageColumn>(const QList<PageColumn>&)>& change) {
    const QList<PageColumn> before = columns();
    QSet<QString> known;
    for (const PageColumn& column : before)
        known.insert(column.id);
    const QList<PageColumn> after = change(before);
    if (!store(after))
        return;
    QList<ColumnID> made;
    for (const PageColumn& column : after)
        if (!known.contains(column.id))
            made.append(column.columnID());
    showAlso(made);
}

void PageManager::ungroup(const QString& id) {
    // The change runs before changeColumns() returns, so capturing the id by reference is sound.
    changeColumns([&](const QList<PageColumn>& all) { return PageColumns::ungroup(all, id); });
}

void PageManager::detach(const QString& pageID) {
    changeColumns([&](const QList<PageColumn>& all) { return PageColumns::detach(all, pageID); });
}

// Visibility follows the pages, not the column ids. If a shown column with pages 1 and 2 is split
// in two, both halves are shown; a hidden column that receives page 1 is shown too.
void PageManager::arrange(const QList<PageColumn>& newColumns) {
    const QList<ColumnID> shown = visibleColumns();
    QSet<QString> shownPages;
    for (const PageColumn& column : columns())
        if (shown.contains(column.columnID()))
            for (const PageEntry& page : column.pages)
                shownPages.insert(page.id);
    if (!store(newColumns))
        return;
    QList<ColumnID> visible;
    // Built-in columns keep their order and come first, then page columns in the order of the new
    // list. Page column X shown before built-in B thus ends up after it.
    for (const ColumnID& id : shown)
        if (id.isBuiltIn())
            visible.append(id);
    for (const PageColumn& column : newColumns)
        if (std::any_of(column.pages.begin(), column.pages.end(),
                        [&](const PageEntry& page) { return shownPages.contains(page.id); }))
            visible.append(column.columnID());
    setVisible(visible);
    refreshColumns();
    m_services.shell.usage(QStringLiteral("pages.arranged"));
}

void PageManager::moveColumn(qsizetype from, qsizetype to) {
    if (from == to)
        return;
    if (!store(moving(columns(), from, to)))
        return;
    m_services.shell.usage(QStringLiteral("pages.reordered"));
}

void PageManager::moveTab(const QString& pageID, qsizetype by) {
    // Nothing else depends on the write, so a refusal simply leaves the tabs as they were.
    store(PageColumns::moveTab(columns(), pageID, by));
}

void PageManager::setResizesWindow(const QString& pageID, bool on) {
    QList<PageColumn> all = columns();
    for (PageColumn& column : all)
        for (PageEntry& page : column.pages)
            if (page.id == pageID) {
                page.resizesWindow = on;
                // The whole list is written from inside the loops, which end with the first match.
                // An unknown id writes nothing, and usage is counted only for a stored change.
                if (store(all))
                    m_services.shell.usage(
                        QStringLiteral("pages.resizesWindow"),
                        {{QStringLiteral("on"), on ? QStringLiteral("yes") : QStringLiteral("no")}});
                return;
            }
}

void PageManager::openInBrowser(const PageEntry& page, bool current) {
    std::optional<QUrl> url;
    // A view that has no address yet counts as none, and the stored address is used instead. If
    // that cannot be normalized, nothing opens.
    if (const PageView* view = current ? liveView(page.id) : nullptr; view && !view->url().isEmpty())
        url = view->url();
    else
        url = PageRules::normalizedURL(page.address);
    if (url)
        openElsewhere(*url);
}

} // namespace brindlet
