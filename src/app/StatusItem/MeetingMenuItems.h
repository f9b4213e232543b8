#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace brindlet {

// The meeting that the status item shows, as the status menu offers it.
struct MeetingMenuItems {
    // The shown meeting's title; may be empty.
    QString title;
    // The title of the meeting's event when it has a call link to join; else nothing.
    std::optional<QString> joinTitle;
    // Takes the meeting's text off the status item.
    std::function<void()> hide;
    // Joins the call, when the event still has its link.
    std::function<void()> join;
};

} // namespace brindlet
