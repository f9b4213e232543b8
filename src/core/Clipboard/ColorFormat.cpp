/*
 * Names each colour format for display, translating only the one that is not a notation, and lists
 * the notations.
 */
#include "core/Clipboard/ColorFormat.h"

#include <QCoreApplication>

namespace brindlet {

QString name(ColorFormat format) {
    switch (format) {
    case ColorFormat::asCopied:
        //: Clipboard: a color pastes the way it was copied
        return QCoreApplication::translate("ColorFormat", "As Copied");
    case ColorFormat::hex:
        return QStringLiteral("HEX");
    case ColorFormat::rgb:
        return QStringLiteral("RGB");
    case ColorFormat::hsl:
        return QStringLiteral("HSL");
    }
    // Reached only by a value outside the enum, which gets a null string.
    return {};
}

QList<ColorFormat> writtenColorFormats() {
    return {ColorFormat::hex, ColorFormat::rgb, ColorFormat::hsl};
}

} // namespace brindlet
