#include "app/Calendar/MeetingWatcher.h"

#include "app/Environment/AppShell.h"
#include "app/Environment/ServiceTrace.h"

namespace brindlet {

MeetingWatcher::MeetingWatcher(AppShell& shell, ServiceTrace& trace, CalendarService& service)
    : m_shell(shell), m_trace(trace), m_service(service) {
    m_trace.note(QStringLiteral("meetings.make"));
}

void MeetingWatcher::start() {
    m_trace.note(QStringLiteral("meetings.start"));
}

void MeetingWatcher::update() {
    m_trace.note(QStringLiteral("meetings.update"));
    emit statusChanged(m_shown ? std::optional<QString>(m_shown->title) : std::nullopt);
}

void MeetingWatcher::hideShown() {
    if (!m_shown)
        return;
    m_shown.reset();
    m_joinable.reset();
    m_shell.usage(QStringLiteral("calendar.meetingHidden"));
    update();
}

} // namespace brindlet
