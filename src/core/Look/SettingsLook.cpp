/*
 * Builds the settings window's colours from constants on each call, with no shared state. The four
 * fields are light, dark and their contrast variants; where the last two are empty, increased
 * contrast changes nothing.
 */
#include "core/Look/SettingsLook.h"

namespace brindlet::SettingsLook {

namespace {
constexpr ThemeColor grey(double level, double alpha = 1) {
    return {{level, level, level}, alpha};
}
} // namespace

AdaptiveColor sidebarBackground() {
    return {ThemeColor::white(0.42), ThemeColor::black(0.22), {}, {}};
}

AdaptiveColor cardBackground() {
    return {ThemeColor::white(0.78), ThemeColor::white(0.07), {}, {}};
}

// Calls the sidebar's function, so a change there carries over here.
AdaptiveColor advancedBackground() {
    return sidebarBackground();
}

AdaptiveColor switchTrackOff() {
    return {grey(0.9), grey(0.32), {}, {}};
}

AdaptiveColor groupBackground() {
    return {ThemeColor::white(1), ThemeColor::white(0.06), {}, {}};
}

AdaptiveColor detail() {
    return {ThemeColor::black(0.7), ThemeColor::white(0.7), ThemeColor::black(0.88), ThemeColor::white(0.88)};
}

// The contrast variants are darker for the light look and paler for the dark one.
AdaptiveColor warning() {
    return {ThemeColor::bytes(0x9A, 0x4A, 0x00), ThemeColor::bytes(0xFF, 0xB3, 0x40),
            ThemeColor::bytes(0x6E, 0x34, 0x00), ThemeColor::bytes(0xFF, 0xCF, 0x85)};
}

AdaptiveColor problem() {
    return {ThemeColor::bytes(0xB3, 0x26, 0x1E), ThemeColor::bytes(0xFF, 0xA4, 0x9B),
            ThemeColor::bytes(0x8B, 0x14, 0x0E), ThemeColor::bytes(0xFF, 0xC4, 0xBE)};
}

} // namespace brindlet::SettingsLook
