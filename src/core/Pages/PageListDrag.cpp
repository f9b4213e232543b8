/*
 * Follows a drag through the page list and keeps a proposed arrangement for it. start() records
 * the columns and the dragged item's position; each move() then works out the proposal again from
 * those recorded columns, never from the previous proposal. Without the command key a page becomes
 * a column of its own, and with it the page joins a group. The slot, tab and joined group carry
 * over between moves, so the order of calls matters.
 */
#include "core/Pages/PageListDrag.h"

#include "core/Pages/PageColumns.h"
#include "core/Pages/PageList.h"
#include "core/Text/Reordering.h"

#include <algorithm>

namespace brindlet {

namespace {

double rowHeight(const PageListRow& row, const PageListDrag::Heights& height) {
    return height(row.id()).value_or(PageListDrag::unmeasured);
}

} // namespace

std::optional<PageListDrag> PageListDrag::start(const Item& item, const QList<PageColumn>& columns) {
    PageListDrag drag;
    drag.m_item = item;
    drag.m_columns = columns;
    drag.m_proposal = columns;
    // Remembered for the whole drag, so a group of two keeps its heading while one of its pages is
    // away.
    for (const PageColumn& column : columns)
        if (column.pages.size() > 1)
            drag.m_keptGroups.insert(column.id);
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const PageColumn& column = columns[c];
        if (item.kind == Item::Kind::group) {
            if (column.id != item.id)
                continue;
            drag.m_slot = c;
            return drag;
        }
        for (qsizetype t = 0; t < column.pages.size(); ++t) {
            if (column.pages[t].id != item.id)
                continue;
            if (column.pages.size() == 1) {
                // The slot counts the columns without the dragged page. A lone page's column
                // disappears from that count, so its old index is the gap it leaves.
                drag.m_slot = c;
            } else {
                // The group itself stays behind, so the slot is the one right after it. The home
                // remembers group and tab for a return before the first placement.
                drag.m_slot = c + 1;
                drag.m_home = std::pair(column.id, t);
            }
            return drag;
        }
    }
    return std::nullopt;
}

QList<PageColumn> PageListDrag::removing(const QString& page, const QList<PageColumn>& columns) {
    QList<PageColumn> result;
    // Taken by value, so pages can be removed without touching the caller's columns. A column left
    // empty is dropped, which keeps the slots in step with the visible blocks.
    for (PageColumn column : columns) {
        column.pages.removeIf([&](const PageEntry& entry) { return entry.id == page; });
        if (!column.pages.isEmpty())
            result.append(column);
    }
    return result;
}

QList<PageListRow> PageListDrag::rows() const {
    return PageList::rows(m_proposal, m_keptGroups);
}

double PageListDrag::blockHeight(const PageColumn& column, const Heights& height) const {
    double sum = 0;
    // Includes the heading of a group, also one that is down to a single page but was kept.
    for (const PageListRow& row : PageList::rows({column}, m_keptGroups))
        sum += rowHeight(row, height);
    return sum;
}

void PageListDrag::move(double top, double draggedHeight, bool command, const Heights& height) {
    if (m_item.kind == Item::Kind::group) {
        QList<PageColumn> others = m_columns;
        others.removeIf([&](const PageColumn& column) { return column.id == m_item.id; });
        QList<double> lengths;
        for (const PageColumn& column : others)
            lengths.append(blockHeight(column, height));
        // The dragged block is put among the other lengths at its current slot, and the index
        // worked out from there becomes the slot for the next move.
        const qsizetype clamped = std::clamp<qsizetype>(m_slot, 0, others.size());
        lengths.insert(clamped, draggedHeight);
        m_slot = Reordering::index(clamped, lengths, top, 0, 0);
        m_proposal = PageColumns::moveColumn(m_columns, m_item.id, m_slot);
        m_moved = true;
        return;
    }

    const QList<PageColumn> others = removing(m_item.id, m_columns);
    if (!command) {
        // Forgetting the group means that pressing the command key again picks a row afresh.
        m_group.reset();
        placeAsColumn(others, top, draggedHeight, height);
        return;
    }
    // Once joined, a group is held for as long as the command key stays down; further moves change
    // just the tab within it.
    if (m_group) {
        placeInGroup(*m_group, m_tab, top, draggedHeight, height);
        return;
    }
    if (const auto row = rowUnderCentre(others, top + draggedHeight / 2, draggedHeight, height)) {
        // A full group cannot take one more page: the store would refuse the list.
        if (row->column.pages.size() < PageColumn::maximumPages) {
            // The dragged page is already out of `others`, so its own group of 20 counts 19 here
            // and can take it back.
            const PageColumns::ToGroup destination = PageList::combining(m_item.id, *row);
            m_group = destination.column;
            placeInGroup(destination.column, destination.tab, top, draggedHeight, height);
            return;
        }
    } else if (!m_moved && m_home) {
        // A page dragged from a group with the command key held from the start begins at its old
        // tab, as its centre lies over no other row. A full group under the centre does not come
        // here but falls through to the column placement.
        m_group = m_home->first;
        placeInGroup(m_home->first, m_home->second, top, draggedHeight, height);
        return;
    }
    placeAsColumn(others, top, draggedHeight, height);
}

std::optional<PageListRow> PageListDrag::rowUnderCentre(const QList<PageColumn>& others, double centre,
                                                        double draggedHeight, const Heights& height) const {
    double y = 0;
    for (qsizetype c = 0; c < others.size(); ++c) {
        // The gap for the dragged page pushes the later rows down. With two rows of 40, slot 1 and
        // a dragged height of 30, the second row starts at 70, and a centre at 50 hits none.
        if (c == m_slot)
            y += draggedHeight;
        for (const PageListRow& row : PageList::rows({others[c]}, m_keptGroups)) {
            const double h = rowHeight(row, height);
            if (y <= centre && centre < y + h)
                return row;
            y += h;
        }
    }
    return std::nullopt;
}

void PageListDrag::placeAsColumn(const QList<PageColumn>& others, double top, double draggedHeight,
                                 const Heights& height) {
    QList<double> lengths;
    for (const PageColumn& column : others)
        lengths.append(blockHeight(column, height));
    const qsizetype clamped = std::clamp<qsizetype>(m_slot, 0, others.size());
    lengths.insert(clamped, draggedHeight);
    m_slot = Reordering::index(clamped, lengths, top, 0, 0);
    // Starts from the recorded columns, where the page still is; place() takes it out itself, so
    // the slot fits the list without it.
    m_proposal = PageColumns::place(m_columns, m_item.id, PageColumns::ToColumn{m_slot});
    m_moved = true;
}

void PageListDrag::placeInGroup(const QString& group, qsizetype tab, double top, double draggedHeight,
                                const Heights& height) {
    // A trial placement at the given tab shows where the group's rows would lie; the final tab is
    // worked out from those positions.
    const QList<PageColumn> candidate =
        PageColumns::place(m_columns, m_item.id, PageColumns::ToGroup{group, tab});
    const QList<PageListRow> rows = PageList::rows(candidate, m_keptGroups);
    const auto first = std::find_if(rows.begin(), rows.end(), [&](const PageListRow& row) {
        return row.kind == PageListRow::Kind::page && row.column.id == group;
    });
    m_tab = tab;
    m_moved = true;
    // No page row belongs to the group, so there is nothing to measure and the trial stands.
    if (first == rows.end()) {
        m_proposal = candidate;
        return;
    }
    // Adds up the rows above the group's first page, its own heading included, so the tabs are
    // measured from where the pages begin.
    double start = 0;
    for (auto it = rows.begin(); it != first; ++it)
        start += rowHeight(*it, height);
    QList<double> lengths;
    for (auto it = first; it != rows.end(); ++it) {
        if (it->kind != PageListRow::Kind::page || it->column.id != group)
            continue;
        // The dragged row uses the height passed in, and the others their measured height or the
        // fallback. The list has one length per page of the group, the dragged one included.
        lengths.append(it->page && it->page->id == m_item.id ? draggedHeight : rowHeight(*it, height));
    }
    m_tab = Reordering::index(tab, lengths, top, start, 0);
    m_proposal = PageColumns::place(m_columns, m_item.id, PageColumns::ToGroup{group, m_tab});
}

} // namespace brindlet
