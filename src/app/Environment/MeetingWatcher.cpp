/*
 * Holds the meeting on show and its joinable call, and reports the title through a callback
 * whenever it is updated.
 */
#include "app/Environment/MeetingWatcher.h"

#include "app/AppController.h"

namespace brindlet {

MeetingWatcher::MeetingWatcher(AppController& app, CalendarService& service)
    : m_app(app), m_service(service) {
    m_app.trace().note(QStringLiteral("meetings.make"));
}

void MeetingWatcher::start() {
    m_app.trace().note(QStringLiteral("meetings.start"));
}

void MeetingWatcher::update() {
    m_app.trace().note(QStringLiteral("meetings.update"));
    // An untitled meeting sends an empty string, which differs from nullopt for no meeting.
    if (onStatusChange)
        onStatusChange(m_shown ? std::optional<QString>(m_shown->title) : std::nullopt);
}

void MeetingWatcher::hideShown() {
    if (!m_shown)
        return;
    // Both are cleared before update(), so the callback receives nullopt.
    m_shown.reset();
    m_joinable.reset();
    m_app.usage(QStringLiteral("calendar.meetingHidden"));
    update();
}

} // namespace brindlet
