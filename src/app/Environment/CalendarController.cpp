/*
 * Stands in for the calendar column's content, keeping a reference to the calendar service and
 * recording its making and reloads in the trace.
 */
#include "app/Environment/CalendarController.h"

#include "app/AppController.h"

namespace brindlet {

CalendarController::CalendarController(AppController& app, CalendarService& service)
    : StandInContent(app, ColumnID::calendar), m_service(service) {
    app.trace().note(QStringLiteral("calendarColumn.make"));
}

void CalendarController::reload() {
    app().trace().note(QStringLiteral("calendarColumn.reload"));
}

} // namespace brindlet
