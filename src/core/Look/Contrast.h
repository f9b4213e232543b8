#pragma once

#include <QStringView>
#include <optional>

class QDebug;

namespace brindlet {

// Colour arithmetic of the look: sRGB values, blending, and the WCAG 2.x luminance and contrast
// ratio, with a search for the nearest colour that reaches a wanted contrast.
namespace Contrast {

// An opaque sRGB colour, each component gamma-encoded in 0...1.
struct RGB {
    double red = 0;
    double green = 0;
    double blue = 0;

    // "#1E90FF" or "1e90ff": exactly six hexadecimal digits after an optional "#".
    static std::optional<RGB> fromHex(QStringView text);
    static constexpr RGB fromBytes(int red, int green, int blue) {
        return RGB{red / 255.0, green / 255.0, blue / 255.0};
    }

    // This colour painted at `alpha` over the ground.
    RGB over(const RGB& ground, double alpha) const;
    // Relative luminance, 0 (black) to 1 (white).
    double luminance() const;

    friend bool operator==(const RGB&, const RGB&) = default;
};

// 1 to 21, the same in either order.
double ratio(const RGB& a, const RGB& b);

// The colour itself when it already reaches `wanted` against the ground; otherwise the first of
// 40 steps from it toward black (light grounds) or white (dark grounds) that does, or the pure
// target when none does.
RGB readable(const RGB& colour, const RGB& ground, double wanted);

QDebug operator<<(QDebug debug, const RGB& rgb);

} // namespace Contrast

} // namespace brindlet
