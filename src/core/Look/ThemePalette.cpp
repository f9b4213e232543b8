/*
 * Supplies the panel's colours for the light and dark looks, built from constants on each call.
 * Fixed entries stand alone, while those that depend on the chosen wash start from the one table
 * in washColours(). The functions after it pick their fields from a row of that table. The row for
 * no wash has clear washes and no strong accents, which become a clear tint or an empty result.
 */
#include "core/Look/ThemePalette.h"

#include "core/Look/ReadableColors.h"

namespace brindlet::ThemePalette {
namespace {

constexpr auto black = ThemeColor::black;
constexpr auto white = ThemeColor::white;
// Leaves out the alpha, so colours made this way are opaque until withAlpha() changes them.
constexpr auto rgb = [](int red, int green, int blue) { return ThemeColor::bytes(red, green, blue); };

constexpr AdaptiveColor contrasting(ThemeColor light, ThemeColor dark, ThemeColor lightContrast,
                                    ThemeColor darkContrast) {
    return {light, dark, lightContrast, darkContrast};
}

} // namespace

AdaptiveColor cardBorder() {
    return contrasting(black(0.08), white(0.10), black(0.45), white(0.50));
}
AdaptiveColor divider() {
    return contrasting(black(0.10), black(0.50), black(0.50), white(0.50));
}
AdaptiveColor panelEdge() {
    return contrasting(black(0.12), white(0.12), black(0.60), white(0.60));
}
AdaptiveColor sidebarSelection() {
    return contrasting(black(0.09), white(0.14), black(0.22), white(0.30));
}
AdaptiveColor sidebarHover() {
    return contrasting(black(0.05), white(0.07), black(0.12), white(0.16));
}
AdaptiveColor quietText() {
    return contrasting(black(0.60), white(0.60), black(0.88), white(0.88));
}
AdaptiveColor secondaryIcon() {
    return contrasting(black(0.65), white(0.70), black(0.85), white(0.88));
}
AdaptiveColor tertiaryIcon() {
    return contrasting(black(0.26), white(0.25), black(0.65), white(0.70));
}
AdaptiveColor gripColor() {
    return contrasting(black(0.28), white(0.32), black(0.70), white(0.75));
}
AdaptiveColor problemText() {
    using namespace ReadableColors;
    return contrasting(ThemeColor::opaque(problemLight), ThemeColor::opaque(problemDark),
                       ThemeColor::opaque(problemLightStrong), ThemeColor::opaque(problemDarkStrong));
}
// The same red in both looks and at either contrast, as the contrast variants are empty.
AdaptiveColor refusedStrong() {
    return {rgb(0xB3, 0x26, 0x1E), rgb(0xB3, 0x26, 0x1E), {}, {}};
}
AdaptiveColor columnBackground() {
    return {rgb(0xFF, 0xFF, 0xFF), rgb(0x2B, 0x2B, 0x2E), {}, {}};
}

// The order in each row is wash, pastel, strong, each light before dark. Having no default branch
// lets compilers warn when a new wash lacks a row.
WashColours washColours(ColourWash wash) {
    switch (wash) {
    case ColourWash::blue:
        return {rgb(0xCF, 0xE0, 0xFF), rgb(0x2E, 0x4A, 0x80), rgb(0xD6, 0xE4, 0xFF),
                rgb(0x34, 0x50, 0x7F), rgb(0x2F, 0x55, 0x97), rgb(0x41, 0x69, 0xB5)};
    case ColourWash::lilac:
        return {rgb(0xE2, 0xD6, 0xFF), rgb(0x4A, 0x3A, 0x80), rgb(0xE6, 0xDC, 0xFF),
                rgb(0x4C, 0x3E, 0x7E), rgb(0x5B, 0x47, 0x9C), rgb(0x6E, 0x58, 0xB8)};
    case ColourWash::mint:
        return {rgb(0xCF, 0xF2, 0xE3), rgb(0x24, 0x5C, 0x4A), rgb(0xD3, 0xF2, 0xE4),
                rgb(0x2A, 0x5A, 0x4A), rgb(0x23, 0x66, 0x4F), rgb(0x2F, 0x7D, 0x62)};
    case ColourWash::peach:
        return {rgb(0xFF, 0xE0, 0xCC), rgb(0x7A, 0x46, 0x30), rgb(0xFF, 0xE3, 0xD1),
                rgb(0x6E, 0x44, 0x31), rgb(0x8A, 0x4B, 0x2E), rgb(0xA0, 0x5A, 0x38)};
    case ColourWash::butter:
        return {rgb(0xFF, 0xF1, 0xBF), rgb(0x6E, 0x5E, 0x24), rgb(0xFF, 0xF1, 0xC2),
                rgb(0x5E, 0x52, 0x26), rgb(0x6B, 0x5A, 0x1E), rgb(0x7E, 0x6B, 0x26)};
    case ColourWash::rose:
        return {rgb(0xFF, 0xD6, 0xE3), rgb(0x7A, 0x35, 0x50), rgb(0xFF, 0xDC, 0xE6),
                rgb(0x6B, 0x33, 0x49), rgb(0x8A, 0x35, 0x58), rgb(0xA1, 0x42, 0x6A)};
    case ColourWash::none:
        break;
    }
    // The clear washes have alpha 0, which wash() tests for, and the pastels are faint black and
    // white instead of opaque colours.
    return {ThemeColor::clear(), ThemeColor::clear(), black(0.08), white(0.12), std::nullopt, std::nullopt};
}

AdaptiveColor wash(ColourWash wash) {
    const WashColours colours = washColours(wash);
    // The table's washes are opaque, so their alpha is replaced by 0.42 or 0.30. An alpha of 0
    // marks no tint and must stay, or the black beneath the clear colour would show.
    return contrasting(colours.washLight.withAlpha(colours.washLight.alpha == 0 ? 0 : washAlphaLight),
                       colours.washDark.withAlpha(colours.washDark.alpha == 0 ? 0 : washAlphaDark),
                       ThemeColor::opaque(ReadableColors::contrastGroundLight),
                       ThemeColor::opaque(ReadableColors::contrastGroundDark));
}

AdaptiveColor washEdge(ColourWash wash) {
    // Six percent black over the wash darkens it slightly: the blue wash's red of 207 becomes 207
    // * 0.94, about 195. No wash needs a value of its own, since its clear colour is black
    // underneath and would give a solid black edge.
    const ThemeColor light =
        wash == ColourWash::none
            ? black(0.10)
            : ThemeColor::opaque(Contrast::RGB{0, 0, 0}.over(washColours(wash).washLight.rgb, 0.06));
    return contrasting(light, white(0.08), black(0.45), white(0.50));
}

std::optional<AdaptiveColor> washSwatch(ColourWash wash) {
    if (wash == ColourWash::none)
        return std::nullopt;
    const WashColours colours = washColours(wash);
    return AdaptiveColor{colours.washLight, colours.washDark, {}, {}};
}

AdaptiveColor chosenPastel(ColourWash wash) {
    const WashColours colours = washColours(wash);
    return {colours.pastelLight, colours.pastelDark, {}, {}};
}

std::optional<AdaptiveColor> chosenStrong(ColourWash wash) {
    const WashColours colours = washColours(wash);
    // The row for no wash holds no strong colours, so the optionals are tested before they are
    // dereferenced.
    if (!colours.strongLight || !colours.strongDark)
        return std::nullopt;
    return AdaptiveColor{*colours.strongLight, *colours.strongDark, {}, {}};
}

} // namespace brindlet::ThemePalette
