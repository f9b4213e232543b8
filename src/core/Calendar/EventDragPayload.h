#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace brindlet {

// What a dragged event row carries besides its plain-text details: the occurrence id and the day
// it was dragged from, and how a drop onto a day is decided.
namespace EventDragPayload {

inline constexpr char eventType[] = "app.brindlet.calendar.event";
inline constexpr char dayType[] = "app.brindlet.calendar.event.day";

// Seconds since 1970 as the shortest decimal that reads back as the same double, in fixed
// notation: "1700000000.0", "1700000000.25".
QString dayText(const QDateTime& day);

struct Dragged {
    QString id;
    QDateTime from;
    friend bool operator==(const Dragged&, const Dragged&) = default;
};
// Reads the two types through `text`, which answers the string stored under a type, if any.
std::optional<Dragged> read(const std::function<std::optional<QString>(const QString& type)>& text);

// A press becomes a drag once the pointer is more than 4 points away.
bool movedFarEnough(double dx, double dy);

enum class Operation { none, move, copy };
struct DropCase {
    bool fromOwnRow = false;
    bool readable = false;
    bool overDay = false;
    bool copyHeld = false; // the copy key narrows the drag to a copy
};
// The drop's operation; a refused move never becomes a copy.
Operation decide(const DropCase& drop, const std::function<bool()>& canMove,
                 const std::function<bool()>& canCopy);

} // namespace EventDragPayload

} // namespace brindlet
