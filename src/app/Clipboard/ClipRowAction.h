#pragma once

#include <QString>
#include <optional>

namespace brindlet {

// One hover button of a clip row: putting the clip back another way.
struct ClipRowAction {
    // Handed back when the button is clicked; holds no ".".
    QString id;
    QString title;
    // Tooltip and accessibility label.
    QString help;
    // A key hint shown after the title ("Alt+Return").
    std::optional<QString> keys;
    friend bool operator==(const ClipRowAction&, const ClipRowAction&) = default;
};

} // namespace brindlet
