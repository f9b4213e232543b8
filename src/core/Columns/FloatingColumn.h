#pragma once

#include "core/Columns/ColumnID.h"
#include "core/JSONValue.h"

#include <QRectF>
#include <optional>

class QDebug;

namespace brindlet {

// A column floating in a window of its own. Rectangles are in screen coordinates: origin at the
// bottom left of the main screen, y upwards.
struct FloatingColumn {
    static constexpr int maximumColumnLength = 128;    // user-perceived characters
    static constexpr double coordinateLimit = 1000000; // |value| must stay below it

    ColumnID column;
    QRectF frame;
    std::optional<QRectF> screen; // the window area of the screen frame was on

    JSONValue json() const;
    static std::optional<FloatingColumn> fromJson(const JSONValue& value);

    // [x, y, width, height] of the normalized rectangle.
    static JSONValue rectJson(const QRectF& rect);
    // An array of exactly four numbers once other elements are skipped; each finite and below the
    // coordinate limit in magnitude; width and height above 0.
    static std::optional<QRectF> rect(const std::optional<JSONValue>& value);

    friend bool operator==(const FloatingColumn&, const FloatingColumn&) = default;
};

// By column alone.
size_t qHash(const FloatingColumn& column, size_t seed = 0);

QDebug operator<<(QDebug debug, const FloatingColumn& column);

} // namespace brindlet
