#include "app/Calendar/CalendarController.h"

#include "app/Columns/ColumnInfo.h"
#include "app/Environment/ServiceTrace.h"

namespace brindlet {

CalendarController::CalendarController(ServiceTrace& trace, CalendarService& service)
    : StandInContent(trace, ColumnID::calendar, ColumnInfo::of(ColumnID::calendar).title),
      m_service(service) {
    trace.note(QStringLiteral("calendarColumn.make"));
}

void CalendarController::reload() {
    trace().note(QStringLiteral("calendarColumn.reload"));
}

} // namespace brindlet
