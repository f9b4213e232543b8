#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <optional>

namespace brindlet {

// What the meeting rules need of one event occurrence.
struct MeetingCandidate {
    QString id; // the event's store identifier
    QString title;
    QDateTime start;
    QDateTime end;
    bool isAllDay = false;
    bool isDeclined = false;
    std::optional<QUrl> callLink;
    QString calendarID;

    friend bool operator==(const MeetingCandidate&, const MeetingCandidate&) = default;
};

} // namespace brindlet
