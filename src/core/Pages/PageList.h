#pragma once

#include "core/Pages/PageColumns.h"
#include "core/Pages/PageListRow.h"

#include <QList>
#include <QSet>
#include <QString>

namespace brindlet {

// The pages of every page column as one list: a single page is one row, a group is a heading
// followed by its pages.
namespace PageList {

// Columns named in `keepingGroups` show as a group even with one page; an empty column shows nothing.
QList<PageListRow> rows(const QList<PageColumn>& columns, const QSet<QString>& keepingGroups);

// Where a page dropped onto `row` goes in the row's column: right after the row's page, or at the
// end for a heading.
PageColumns::ToGroup combining(const QString& page, const PageListRow& row);

} // namespace PageList

} // namespace brindlet
