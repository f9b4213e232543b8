#pragma once

#include "core/Look/AdaptiveColor.h"
#include "core/Look/ColourWash.h"

#include <optional>

namespace brindlet {

// The colour tables of the look. Entries that stand for a desktop colour (the accent, the window
// background) are left empty here; the application's theme fills them from the palette.
namespace ThemePalette {

AdaptiveColor cardBorder();
AdaptiveColor divider();
AdaptiveColor panelEdge();
AdaptiveColor sidebarSelection();
AdaptiveColor sidebarHover();
AdaptiveColor quietText();
AdaptiveColor secondaryIcon();
AdaptiveColor tertiaryIcon();
AdaptiveColor gripColor();
AdaptiveColor problemText();
AdaptiveColor refusedStrong();
// The same for every column and panel style.
AdaptiveColor columnBackground();

// The six colours of a wash; `pastel` and `strong` are opaque, `wash` is used at an opacity.
struct WashColours {
    ThemeColor washLight;
    ThemeColor washDark;
    ThemeColor pastelLight;
    ThemeColor pastelDark;
    // Nothing for `none`: the desktop's accent colour.
    std::optional<ThemeColor> strongLight;
    std::optional<ThemeColor> strongDark;
};
WashColours washColours(ColourWash wash);

inline constexpr double washAlphaLight = 0.42;
inline constexpr double washAlphaDark = 0.30;

// The panel's tint; under increased contrast the opaque contrast grounds, for every wash.
AdaptiveColor wash(ColourWash wash);
// The edge of washed areas.
AdaptiveColor washEdge(ColourWash wash);
// The opaque wash colours of the picker's swatches; nothing for `none` (the window background).
std::optional<AdaptiveColor> washSwatch(ColourWash wash);
// Quiet fills of selected and hovered rows.
AdaptiveColor chosenPastel(ColourWash wash);
// Accents that must stand out; nothing for `none` (the accent colour).
std::optional<AdaptiveColor> chosenStrong(ColourWash wash);

} // namespace ThemePalette

} // namespace brindlet
