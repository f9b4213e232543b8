#pragma once

#include "app/Columns/PlaceholderContent.h"
#include "core/Columns/ColumnID.h"

namespace brindlet {

class ServiceTrace;

// The base of the column contents whose tools are still to come: the column's placeholder, and
// the trace that records what it was asked to do.
class StandInContent : public PlaceholderContent {
public:
    StandInContent(ServiceTrace& trace, const ColumnID& column, const QString& title);
    // With a view of the tool's own in place of the placeholder.
    StandInContent(ServiceTrace& trace, const QString& title, QWidget* view);

protected:
    ServiceTrace& trace() const { return m_trace; }

private:
    ServiceTrace& m_trace;
};

} // namespace brindlet
