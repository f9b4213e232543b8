#pragma once

#include "core/JSONValue.h"

#include <optional>

class QDebug;

namespace brindlet {

// The screens a profile is for.
struct ScreenRule {
    enum class Kind { from, upTo, any };

    static constexpr int minimumWidth = 100;
    static constexpr int maximumWidth = 20000;

    Kind kind = Kind::any;
    int width = 0; // from and upTo only

    static ScreenRule from(int width) { return {Kind::from, width}; }
    static ScreenRule upTo(int width) { return {Kind::upTo, width}; }
    static ScreenRule any() { return {}; }

    // A screen width in whole points (the fraction dropped) within the widths a rule can store.
    static int clampedWidth(double screenWidth);

    // Both bounds inclusive; a width that is not a number fits only any.
    bool fits(double screenWidth) const;

    // {"from": n}, {"upTo": n} or "any".
    JSONValue json() const;
    static std::optional<ScreenRule> fromJson(const JSONValue& value);

    friend bool operator==(const ScreenRule& a, const ScreenRule& b) {
        return a.kind == b.kind && (a.kind == Kind::any || a.width == b.width);
    }
};

QDebug operator<<(QDebug debug, const ScreenRule& rule);

} // namespace brindlet
