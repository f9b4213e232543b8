#pragma once

#include "core/Pages/PageColumn.h"

#include <QList>
#include <QString>
#include <variant>

namespace brindlet {

// Pure operations that answer a rearranged list of page columns. An operation that cannot apply
// answers the list unchanged.
namespace PageColumns {

// The page becomes a column of its own at this index of the list.
struct ToColumn {
    qsizetype index = 0;
    friend bool operator==(const ToColumn&, const ToColumn&) = default;
};
// The page becomes a tab of that column at this tab index.
struct ToGroup {
    QString column;
    qsizetype tab = 0;
    friend bool operator==(const ToGroup&, const ToGroup&) = default;
};
using Destination = std::variant<ToColumn, ToGroup>;

// Appends the moving column's pages to the receiving column and removes the moving column.
QList<PageColumn> group(const QList<PageColumn>& columns, const QString& moving, const QString& onto);
// One column per page in place of the group; the first keeps the group's id.
QList<PageColumn> ungroup(const QList<PageColumn>& columns, const QString& id);
// Takes the page out of its group into a new column right after it.
QList<PageColumn> detach(const QList<PageColumn>& columns, const QString& page);
QList<PageColumn> moveTab(const QList<PageColumn>& columns, const QString& page, qsizetype by);
// The index counts positions in the list without the moved column.
QList<PageColumn> moveColumn(const QList<PageColumn>& columns, const QString& id, qsizetype to);
QList<PageColumn> place(const QList<PageColumn>& columns, const QString& page, const Destination& at);

} // namespace PageColumns

} // namespace brindlet
