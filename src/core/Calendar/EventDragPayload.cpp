/*
 * Writes and reads the data a dragged event row carries, and decides what a drop does. `dayText`
 * turns the day into decimal seconds and `read` turns such text back into a moment, giving nothing
 * unless both the id and a well-formed day are present. `decide` then weighs the state of the drop
 * before it asks its callbacks.
 */
#include "core/Calendar/EventDragPayload.h"

#include <array>
#include <charconv>
#include <cmath>

namespace brindlet::EventDragPayload {

QString dayText(const QDateTime& day) {
    const double seconds = double(day.toMSecsSinceEpoch()) / 1000.0;
    std::array<char, 64> buffer{};
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds, std::chars_format::fixed);
    // `to_chars` writes no closing zero, so the length comes from the pointer it returns.
    QString text = QString::fromLatin1(buffer.data(), int(written.ptr - buffer.data()));
    // A whole number of seconds comes out without a point: 1700000000 becomes "1700000000.0".
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

std::optional<Dragged> read(const std::function<std::optional<QString>(const QString& type)>& text) {
    const auto id = text(QString::fromLatin1(eventType));
    const auto day = text(QString::fromLatin1(dayType));
    if (!id || !day)
        return std::nullopt;
    const QByteArray digits = day->trimmed().toLatin1();
    double seconds = 0;
    const auto parsed = std::from_chars(digits.constData(), digits.constData() + digits.size(), seconds);
    // The number must fill the whole text, so "12x" is refused. `from_chars` also accepts "inf"
    // and "nan", which the last test turns away.
    if (parsed.ec != std::errc() || parsed.ptr != digits.constData() + digits.size() ||
        !std::isfinite(seconds))
        return std::nullopt;
    // Rounding, not truncation, brings back the millisecond when the product falls just below it.
    const QDateTime from = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC);
    if (!from.isValid())
        return std::nullopt;
    return Dragged{*id, from};
}

bool movedFarEnough(double dx, double dy) {
    // Exactly 4.0 is still a press; (3, 3) is about 4.24 and starts a drag.
    return std::hypot(dx, dy) > 4.0;
}

Operation decide(const DropCase& drop, const std::function<bool()>& canMove,
                 const std::function<bool()>& canCopy) {
    if (!drop.fromOwnRow || !drop.readable || !drop.overDay)
        return Operation::none;
    // Just one callback is asked, the one for the operation the copy key selects.
    if (!drop.copyHeld)
        return canMove() ? Operation::move : Operation::none;
    return canCopy() ? Operation::copy : Operation::none;
}

} // namespace brindlet::EventDragPayload
