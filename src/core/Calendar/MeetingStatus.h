#pragma once

#include "core/Calendar/CalendarMath.h"
#include "core/Calendar/MeetingCandidate.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace brindlet {

// Which meeting the status item names and which one the join reminder shows, from the events and
// the time.
namespace MeetingStatus {

// While a meeting runs, the next one takes over this many minutes before it starts.
constexpr int takeoverMinutes = 5;
constexpr double reminderLead = 60.0;
constexpr double reminderLinger = 300.0;

struct Preferences {
    static constexpr int allDay = 0; // leadMinutes: any meeting later today

    int leadMinutes = 30;
    bool onlyWithCallLink = false;
    std::optional<QSet<QString>> calendars; // absent: every calendar

    friend bool operator==(const Preferences&, const Preferences&) = default;
};

struct Shown {
    enum class Kind { upcoming, running };
    Kind kind = Kind::upcoming;
    MeetingCandidate meeting;
    int minutes = 0; // until the start, or left when running

    friend bool operator==(const Shown&, const Shown&) = default;
};

enum class ReminderMoment { soon, now };
QString rawValue(ReminderMoment moment);
std::optional<ReminderMoment> momentFromRaw(const QString& raw);

bool counts(const MeetingCandidate& candidate, const Preferences& preferences);
std::optional<Shown> current(const QList<MeetingCandidate>& candidates, const QDateTime& now,
                             const Preferences& preferences, const CalendarMath& calendar);
QString text(const Shown& shown, int maxTitle);
ReminderMoment moment(const MeetingCandidate& candidate, const QDateTime& now);
std::optional<MeetingCandidate> reminder(const QList<MeetingCandidate>& candidates, const QDateTime& now,
                                         const Preferences& preferences, const QSet<QString>& dismissed);
// The occurrence key: id, "@" and the start in whole seconds since 1970.
QString reminderKey(const MeetingCandidate& candidate);
// The occurrence key, "#" and the moment.
QString reminderKey(const MeetingCandidate& candidate, ReminderMoment moment);

} // namespace MeetingStatus

} // namespace brindlet
