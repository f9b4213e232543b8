/*
 * Rearranges page columns by value: each operation finds its column or page by id, changes a copy
 * of the list and returns it. A failed lookup returns the list as it came. Taking a page out goes
 * through one helper that also repairs the selection, and an index is clamped to the list it
 * applies to, after any removal.
 */
#include "core/Pages/PageColumns.h"

#include <algorithm>

namespace brindlet::PageColumns {

namespace {

qsizetype columnIndex(const QList<PageColumn>& columns, const QString& id) {
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].id == id)
            return i;
    return -1;
}

// The position of a page in the list; -1 in both fields means it was not found.
struct Found {
    qsizetype column = -1;
    qsizetype tab = -1;
};

Found findPage(const QList<PageColumn>& columns, const QString& page) {
    for (qsizetype c = 0; c < columns.size(); ++c)
        for (qsizetype t = 0; t < columns[c].pages.size(); ++t)
            if (columns[c].pages[t].id == page)
                return {c, t};
    return {};
}

// Removes every page with the id; a selected page passes the selection to the first remaining.
void removePage(PageColumn& column, const QString& page) {
    column.pages.removeIf([&](const PageEntry& entry) { return entry.id == page; });
    // The selection is repaired after the removal, so it cannot land on the page that just left.
    if (column.selected == page)
        column.selected = column.pages.isEmpty() ? QString() : column.pages.first().id;
}

qsizetype clamped(qsizetype index, qsizetype upper) {
    return std::clamp<qsizetype>(index, 0, upper);
}

} // namespace

QList<PageColumn> group(const QList<PageColumn>& columns, const QString& moving, const QString& onto) {
    if (moving == onto)
        return columns;
    const qsizetype from = columnIndex(columns, moving);
    const qsizetype to = columnIndex(columns, onto);
    if (from < 0 || to < 0)
        return columns;
    QList<PageColumn> result = columns;
    // The append comes before the removal, because removing `from` shifts `to` when it lies
    // further right. The receiving column keeps its own selection.
    result[to].pages.append(columns[from].pages);
    result.removeAt(from);
    return result;
}

QList<PageColumn> ungroup(const QList<PageColumn>& columns, const QString& id) {
    const qsizetype index = columnIndex(columns, id);
    if (index < 0 || columns[index].pages.size() < 2)
        return columns;
    const PageColumn groupColumn = columns[index];
    QList<PageColumn> result = columns;
    result.removeAt(index);
    for (qsizetype i = 0; i < groupColumn.pages.size(); ++i) {
        const PageEntry& page = groupColumn.pages[i];
        // A group g of pages a, b and c at index 2 becomes g with a at 2, and new columns with b
        // at 3 and c at 4. Each selects its single page.
        result.insert(index + i, PageColumn(i == 0 ? groupColumn.id : PageColumn::newID(), {page}, page.id));
    }
    return result;
}

QList<PageColumn> detach(const QList<PageColumn>& columns, const QString& page) {
    const Found found = findPage(columns, page);
    // A page that is alone in its column is already detached.
    if (found.column < 0 || columns[found.column].pages.size() <= 1)
        return columns;
    const PageEntry entry = columns[found.column].pages[found.tab];
    QList<PageColumn> result = columns;
    removePage(result[found.column], page);
    result.insert(found.column + 1, PageColumn(PageColumn::newID(), {entry}, entry.id));
    return result;
}

QList<PageColumn> moveTab(const QList<PageColumn>& columns, const QString& page, qsizetype by) {
    const Found found = findPage(columns, page);
    if (found.column < 0)
        return columns;
    QList<PageColumn> result = columns;
    QList<PageEntry>& pages = result[found.column].pages;
    // Clamping stops the tab at either end: in a group of three, tab 1 moved by 5 lands on 2, and
    // moved by -5 on 0.
    const qsizetype target = clamped(found.tab + by, pages.size() - 1);
    pages.move(found.tab, target);
    return result;
}

QList<PageColumn> moveColumn(const QList<PageColumn>& columns, const QString& id, qsizetype to) {
    const qsizetype index = columnIndex(columns, id);
    if (index < 0)
        return columns;
    QList<PageColumn> result = columns;
    const PageColumn column = result.takeAt(index);
    // The size is read after the column was taken out, so the upper bound means the end. Moving A
    // to 1 in A, B, C gives B, A, C.
    result.insert(clamped(to, result.size()), column);
    return result;
}

QList<PageColumn> place(const QList<PageColumn>& columns, const QString& page, const Destination& at) {
    const Found found = findPage(columns, page);
    if (found.column < 0)
        return columns;
    // Copied from the untouched input, since the page is about to leave `result`.
    const PageEntry entry = columns[found.column].pages[found.tab];
    QList<PageColumn> result = columns;
    removePage(result[found.column], page);
    // A source column that still has pages stays where it is, so the page needs a new column id.
    // Otherwise the column goes, and its id is reused below.
    if (!result[found.column].pages.isEmpty()) {
        if (const auto* toColumn = std::get_if<ToColumn>(&at)) {
            result.insert(clamped(toColumn->index, result.size()),
                          PageColumn(PageColumn::newID(), {entry}, entry.id));
            return result;
        }
    } else {
        // The emptied column leaves before the destination is applied, so the index counts the
        // list without it. Reusing its id lets a lone page move and remain the same column.
        const QString emptiedID = result.takeAt(found.column).id;
        if (const auto* toColumn = std::get_if<ToColumn>(&at)) {
            result.insert(clamped(toColumn->index, result.size()), PageColumn(emptiedID, {entry}, entry.id));
            return result;
        }
    }
    // ToColumn has returned in both branches above, so the variant holds a ToGroup here.
    const ToGroup& toGroup = std::get<ToGroup>(at);
    // Looked up after the removal, which may have shifted the columns. A lone page aimed at its
    // own column finds no target, and the list stays unchanged.
    const qsizetype target = columnIndex(result, toGroup.column);
    if (target < 0)
        return columns;
    QList<PageEntry>& pages = result[target].pages;
    // The tab index counts the pages without the moved one, which matters when it returns to its
    // own group.
    pages.insert(clamped(toGroup.tab, pages.size()), entry);
    return result;
}

} // namespace brindlet::PageColumns
