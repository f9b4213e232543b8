/*
 * Parses hex colours, blends them and measures their contrast by WCAG luminance. The search for a
 * readable colour builds on the other two: it blends toward black or white and measures the ratio
 * after each blend until it is high enough.
 */
#include "core/Look/Contrast.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

namespace brindlet::Contrast {
namespace {

// The luminance weights hold only for linear light, so the sRGB gamma is undone first.
double linear(double component) {
    return component <= 0.04045 ? component / 12.92 : std::pow((component + 0.055) / 1.055, 2.4);
}

RGB mix(const RGB& from, const RGB& to, double fraction) {
    return RGB{from.red * (1 - fraction) + to.red * fraction,
               from.green * (1 - fraction) + to.green * fraction,
               from.blue * (1 - fraction) + to.blue * fraction};
}

int hexDigit(QChar c) {
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

} // namespace

std::optional<RGB> RGB::fromHex(QStringView text) {
    if (text.startsWith(u'#'))
        text = text.mid(1);
    if (text.size() != 6)
        return std::nullopt;
    quint32 value = 0;
    for (const QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        // Each digit shifts the value by four bits, so six digits fill 24: "1E90FF" gives the
        // bytes 30, 144 and 255.
        value = value * 16 + quint32(digit);
    }
    return fromBytes(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}

RGB RGB::over(const RGB& ground, double alpha) const {
    return mix(ground, *this, alpha);
}

double RGB::luminance() const {
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

// The 0.05 keeps the division finite for black; white on black gives 1.05 / 0.05 = 21.
double ratio(const RGB& a, const RGB& b) {
    const double la = a.luminance();
    const double lb = b.luminance();
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

RGB readable(const RGB& colour, const RGB& ground, double wanted) {
    const RGB target = ground.luminance() > 0.4 ? RGB{0, 0, 0} : RGB{1, 1, 1};
    RGB candidate = colour;
    // Each step blends from the original colour, not from the last candidate, so the steps are
    // even; step 40 is the target itself.
    for (int step = 1; ratio(candidate, ground) < wanted && step <= 40; ++step)
        candidate = mix(colour, target, step / 40.0);
    return candidate;
}

QDebug operator<<(QDebug debug, const RGB& rgb) {
    const QDebugStateSaver saver(debug);
    debug.nospace() << "RGB(" << rgb.red << ", " << rgb.green << ", " << rgb.blue << ')';
    return debug;
}

} // namespace brindlet::Contrast
