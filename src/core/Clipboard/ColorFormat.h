#pragma once

#include "core/Values/SettingEnum.h"

#include <QList>
#include <QString>

namespace brindlet {

// The notation in which a copied colour is put back.
enum class ColorFormat { asCopied, hex, rgb, hsl };

template <> struct SettingEnumCases<ColorFormat> {
    static constexpr const char* typeName = "ColorFormat";
    static constexpr std::array cases{
        std::pair{ColorFormat::asCopied, "asCopied"},
        std::pair{ColorFormat::hex, "hex"},
        std::pair{ColorFormat::rgb, "rgb"},
        std::pair{ColorFormat::hsl, "hsl"},
    };
};

// What menus and the settings picker show.
QString name(ColorFormat format);
// The formats that rewrite a colour: every case but `asCopied`, in case order.
QList<ColorFormat> writtenColorFormats();

} // namespace brindlet
