#pragma once

#include "core/Values/SettingEnum.h"

namespace brindlet {

// The style of the panel: cards, or edge to edge.
enum class PanelStyle { cards, edgeToEdge };

template <> struct SettingEnumCases<PanelStyle> {
    static constexpr const char* typeName = "PanelStyle";
    static constexpr std::array cases{
        std::pair{PanelStyle::cards, "cards"},
        std::pair{PanelStyle::edgeToEdge, "edgeToEdge"},
    };
};

} // namespace brindlet
