/*
 * Tests a screen width against a rule and converts rules to and from JSON. Widths out of range
 * meet two treatments: clampedWidth() pulls a number into the storable range, while fromJson()
 * ignores a member that lies outside it.
 */
#include "core/Profiles/ScreenRule.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

namespace brindlet {

namespace {

std::optional<int> widthMember(const JSONValue& value, const QString& name) {
    const auto member = value[name];
    const auto width = member ? member->intValue() : std::nullopt;
    if (!width || *width < ScreenRule::minimumWidth || *width > ScreenRule::maximumWidth)
        return std::nullopt;
    return int(*width);
}

} // namespace

int ScreenRule::clampedWidth(double screenWidth) {
    // Only NaN differs from itself. It has to leave here, since converting it to int is undefined.
    if (!(screenWidth == screenWidth))
        return minimumWidth;
    // Clamping comes before the conversion so that huge values fit an int: 1512.9 gives 1512,
    // infinity gives 20000.
    return int(std::clamp(std::trunc(screenWidth), double(minimumWidth), double(maximumWidth)));
}

bool ScreenRule::fits(double screenWidth) const {
    switch (kind) {
    case Kind::from:
        return screenWidth >= double(width);
    case Kind::upTo:
        return screenWidth <= double(width);
    case Kind::any:
        return true;
    }
    return true;
}

JSONValue ScreenRule::json() const {
    switch (kind) {
    case Kind::from:
        return JSONValue::Object{{QStringLiteral("from"), JSONValue(width)}};
    case Kind::upTo:
        return JSONValue::Object{{QStringLiteral("upTo"), JSONValue(width)}};
    case Kind::any:
        break;
    }
    return JSONValue(QStringLiteral("any"));
}

std::optional<ScreenRule> ScreenRule::fromJson(const JSONValue& value) {
    if (value.objectValue()) {
        // A valid "from" wins when both members are there; one out of range, such as 50, lets
        // "upTo" be tried.
        if (const auto width = widthMember(value, QStringLiteral("from")))
            return from(*width);
        if (const auto width = widthMember(value, QStringLiteral("upTo")))
            return upTo(*width);
        return std::nullopt;
    }
    if (value.stringValue() == u"any")
        return any();
    return std::nullopt;
}

QDebug operator<<(QDebug debug, const ScreenRule& rule) {
    return debugJSON(debug, "ScreenRule", rule.json());
}

} // namespace brindlet
