/*
 * Flattens page columns into list rows and translates a drop on such a row back into a tab
 * position. Each row carries its column, which is what the second step relies on.
 */
#include "core/Pages/PageList.h"

namespace brindlet::PageList {

QList<PageListRow> rows(const QList<PageColumn>& columns, const QSet<QString>& keepingGroups) {
    QList<PageListRow> result;
    for (const PageColumn& column : columns) {
        if (column.pages.isEmpty())
            continue;
        const bool asGroup = column.pages.size() > 1 || keepingGroups.contains(column.id);
        if (asGroup)
            result.append({PageListRow::Kind::heading, column, std::nullopt, true});
        for (const PageEntry& page : column.pages)
            result.append({PageListRow::Kind::page, column, page, asGroup});
    }
    return result;
}

PageColumns::ToGroup combining(const QString& page, const PageListRow& row) {
    QList<PageEntry> remaining = row.column.pages;
    // The dragged page is left out first, as PageColumns::place counts tabs without it. In a, b,
    // c, dropping a on b gives tab 1, between b and c.
    remaining.removeIf([&](const PageEntry& entry) { return entry.id == page; });
    if (row.kind == PageListRow::Kind::page && row.page) {
        for (qsizetype i = 0; i < remaining.size(); ++i)
            if (remaining[i].id == row.page->id)
                return {row.column.id, i + 1};
    }
    // Also reached when the page is dropped on its own row.
    return {row.column.id, remaining.size()};
}

} // namespace brindlet::PageList
