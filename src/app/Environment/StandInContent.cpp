/*
 * Builds a placeholder content around a view made from the column's symbol and title, or around
 * the caller's own view. The trace is held by reference and must outlive the content.
 */
#include "app/Environment/StandInContent.h"

#include "app/Columns/ColumnInfo.h"
#include "app/Columns/PlaceholderView.h"

namespace brindlet {

StandInContent::StandInContent(ServiceTrace& trace, const ColumnID& column, const QString& title)
    : PlaceholderContent(title, new PlaceholderView(ColumnInfo::of(column).symbol, title, QString())),
      m_trace(trace) {}

StandInContent::StandInContent(ServiceTrace& trace, const QString& title, QWidget* view)
    : PlaceholderContent(title, view), m_trace(trace) {}

} // namespace brindlet
