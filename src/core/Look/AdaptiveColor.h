#pragma once

#include "core/Look/ThemeColor.h"

#include <optional>

class QDebug;

namespace brindlet {

// What a view is drawn in: light or dark, and whether the desktop itself asks for more contrast.
struct Appearance {
    bool dark = false;
    bool increasedContrast = false; // the desktop's own setting

    friend bool operator==(const Appearance&, const Appearance&) = default;
};

// A colour with a light, a dark and two optional increased-contrast variants, chosen anew each
// time it is drawn.
struct AdaptiveColor {
    ThemeColor light;
    ThemeColor dark;
    std::optional<ThemeColor> lightContrast;
    std::optional<ThemeColor> darkContrast;

    // Increased contrast applies when the user chose it ("look.highContrast") or the desktop asks
    // for it; a missing contrast variant falls back to the plain one.
    constexpr ThemeColor resolve(const Appearance& appearance, bool chosenContrast) const {
        const bool contrast = chosenContrast || appearance.increasedContrast;
        if (appearance.dark)
            return contrast && darkContrast ? *darkContrast : dark;
        return contrast && lightContrast ? *lightContrast : light;
    }

    friend bool operator==(const AdaptiveColor&, const AdaptiveColor&) = default;
};

QDebug operator<<(QDebug debug, const AdaptiveColor& color);

} // namespace brindlet
