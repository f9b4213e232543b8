/*
 * Adjusts a tint against white, the colour of the symbol drawn on it; the result is opaque,
 * whatever the tint's alpha.
 */
#include "app/Settings/SettingsTile.h"

#include "core/Look/Contrast.h"

namespace brindlet {

QColor settingsTileColor(const QColor& tint) {
    const QColor rgb = tint.toRgb();
    const Contrast::RGB readable = Contrast::readable({rgb.redF(), rgb.greenF(), rgb.blueF()}, {1, 1, 1}, 3);
    return QColor::fromRgbF(float(readable.red), float(readable.green), float(readable.blue));
}

} // namespace brindlet
