/*
 * Maps open reasons to raw texts and back by scanning one table in both directions, so a pair is
 * changed in one place only.
 */
#include "core/Panel/PanelOpenReason.h"

#include <array>
#include <utility>

namespace brindlet {

namespace {
constexpr std::array texts{
    std::pair{PanelOpenReason::scroll, "scroll"}, std::pair{PanelOpenReason::shortcut, "shortcut"},
    std::pair{PanelOpenReason::drop, "drop"},     std::pair{PanelOpenReason::menu, "menu"},
    std::pair{PanelOpenReason::remote, "remote"},
};
} // namespace

QString rawValue(PanelOpenReason reason) {
    for (const auto& [value, text] : texts) {
        if (value == reason)
            return QString::fromLatin1(text);
    }
    // Reached only for a value without a row in the table; the result is a null string.
    return {};
}

std::optional<PanelOpenReason> panelOpenReason(QStringView raw) {
    for (const auto& [value, text] : texts) {
        if (raw == QLatin1StringView(text))
            return value;
    }
    return std::nullopt;
}

} // namespace brindlet
