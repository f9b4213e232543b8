#pragma once

#include "core/Look/Contrast.h"

class QDebug;

namespace brindlet {

// One colour of the look: sRGB with an opacity. The views turn it into a QColor.
struct ThemeColor {
    Contrast::RGB rgb;
    double alpha = 1;

    static constexpr ThemeColor black(double alpha) { return {{0, 0, 0}, alpha}; }
    static constexpr ThemeColor white(double alpha) { return {{1, 1, 1}, alpha}; }
    static constexpr ThemeColor clear() { return {{0, 0, 0}, 0}; }
    static constexpr ThemeColor opaque(const Contrast::RGB& rgb) { return {rgb, 1}; }
    static constexpr ThemeColor bytes(int red, int green, int blue, double alpha = 1) {
        return {Contrast::RGB::fromBytes(red, green, blue), alpha};
    }

    constexpr ThemeColor withAlpha(double newAlpha) const { return {rgb, newAlpha}; }

    friend bool operator==(const ThemeColor&, const ThemeColor&) = default;
};

QDebug operator<<(QDebug debug, const ThemeColor& color);

} // namespace brindlet
