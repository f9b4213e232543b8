/*
 * Holds compile-time opacities and colours for text and grounds that must stay readable, as plain
 * data for the palette code to wrap in theme colours.
 */
#pragma once

#include "core/Look/Contrast.h"

namespace brindlet {

// Fixed colours and opacities whose readability was settled with the contrast measures.
namespace ReadableColors {
using Contrast::RGB;

inline constexpr double detailAlpha = 0.7;
inline constexpr double detailAlphaHigher = 0.88;
inline constexpr double quietAlpha = 0.6;
inline constexpr double darkGroupAlpha = 0.06;

// SettingsLook writes the same warning and problem values in hex, so a change here must be
// repeated there to keep the two equal.
inline constexpr RGB warningLight = RGB::fromBytes(154, 74, 0);
inline constexpr RGB warningDark = RGB::fromBytes(255, 179, 64);
inline constexpr RGB problemLight = RGB::fromBytes(179, 38, 30);
inline constexpr RGB problemDark = RGB::fromBytes(255, 164, 155);
inline constexpr RGB contrastGroundLight = RGB::fromBytes(228, 228, 228);
inline constexpr RGB contrastGroundDark = RGB::fromBytes(10, 10, 10);
inline constexpr RGB warningLightStrong = RGB::fromBytes(110, 52, 0);
inline constexpr RGB warningDarkStrong = RGB::fromBytes(255, 207, 133);
inline constexpr RGB problemLightStrong = RGB::fromBytes(139, 20, 14);
inline constexpr RGB problemDarkStrong = RGB::fromBytes(255, 196, 190);
} // namespace ReadableColors

} // namespace brindlet
