/*
 * Turns a floating column into a JSON object and back. Both rectangles pass through the pair
 * rectJson and rect, and the limits are checked on reading, not on writing.
 */
#include "core/Columns/FloatingColumn.h"
#include "core/Text/UserCharacters.h"

#include <QDebug>
#include <QHashFunctions>
#include <cmath>

namespace brindlet {

// A negative width or height is turned round first, since rect refuses sizes that are not above 0:
// x 10 with width -4 is written as x 6 with width 4.
JSONValue FloatingColumn::rectJson(const QRectF& rect) {
    const QRectF r = rect.normalized();
    return JSONValue::Array{JSONValue(r.x()), JSONValue(r.y()), JSONValue(r.width()), JSONValue(r.height())};
}

std::optional<QRectF> FloatingColumn::rect(const std::optional<JSONValue>& value) {
    if (!value)
        return std::nullopt;
    const auto array = value->arrayValue();
    if (!array)
        return std::nullopt;
    QList<double> numbers;
    for (const JSONValue& element : *array) {
        if (const auto number = element.doubleValue())
            numbers.append(*number);
    }
    if (numbers.size() != 4)
        return std::nullopt;
    for (double number : numbers) {
        if (!std::isfinite(number) || std::abs(number) >= coordinateLimit)
            return std::nullopt;
    }
    if (!(numbers[2] > 0) || !(numbers[3] > 0))
        return std::nullopt;
    return QRectF(numbers[0], numbers[1], numbers[2], numbers[3]);
}

JSONValue FloatingColumn::json() const {
    JSONValue::Object object{{QStringLiteral("column"), JSONValue(column.rawValue)},
                             {QStringLiteral("frame"), rectJson(frame)}};
    if (screen)
        object.insert(QStringLiteral("screen"), rectJson(*screen));
    return object;
}

std::optional<FloatingColumn> FloatingColumn::fromJson(const JSONValue& value) {
    const auto object = value.objectValue();
    if (!object || object->isEmpty())
        return std::nullopt;
    const auto column = value[QStringLiteral("column")].value_or(JSONValue()).stringValue();
    if (!column || column->isEmpty() || !UserCharacters::fits(*column, maximumColumnLength))
        return std::nullopt;
    const auto frame = rect(value[QStringLiteral("frame")]);
    if (!frame)
        return std::nullopt;
    // A screen that is absent or refused by rect only leaves the field empty, whereas a bad column
    // or frame above rejects the whole value.
    return FloatingColumn{ColumnID(*column), *frame, rect(value[QStringLiteral("screen")])};
}

// Equal values have equal columns, so this agrees with operator==. The same column with two
// different frames collides but still compares unequal.
size_t qHash(const FloatingColumn& column, size_t seed) {
    return qHash(column.column, seed);
}

QDebug operator<<(QDebug debug, const FloatingColumn& column) {
    return debugJSON(debug, "FloatingColumn", column.json());
}

} // namespace brindlet
