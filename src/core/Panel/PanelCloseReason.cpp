/*
 * Keeps one table that ties each close reason to its raw text and to whether the keyboard goes
 * back, and answers three lookups from it by linear search. The two lookups that start from a
 * reason go through find(); the one that starts from a text scans the table itself.
 */
#include "core/Panel/PanelCloseReason.h"

#include <array>

namespace brindlet {

namespace {
struct Entry {
    PanelCloseReason reason;
    const char* text;
    bool givesFrontBack;
};

// A new enum value needs a row here. Without one rawValue() gives a null string, its text cannot
// be read back and givesFrontBack() answers false.
constexpr std::array entries{
    Entry{PanelCloseReason::scrollUp, "scrollUp", true},
    Entry{PanelCloseReason::pointerLeft, "pointerLeft", true},
    Entry{PanelCloseReason::clickOutside, "clickOutside", false},
    Entry{PanelCloseReason::appSwitch, "appSwitch", false},
    Entry{PanelCloseReason::escape, "escape", true},
    Entry{PanelCloseReason::menu, "menu", true},
    Entry{PanelCloseReason::shortcut, "shortcut", true},
    Entry{PanelCloseReason::remote, "remote", true},
    Entry{PanelCloseReason::settings, "settings", false},
    Entry{PanelCloseReason::screenChange, "screenChange", true},
    Entry{PanelCloseReason::stepAside, "stepAside", false},
};

const Entry* find(PanelCloseReason reason) {
    for (const Entry& entry : entries) {
        if (entry.reason == reason)
            return &entry;
    }
    return nullptr;
}
} // namespace

QString rawValue(PanelCloseReason reason) {
    const Entry* entry = find(reason);
    return entry ? QString::fromLatin1(entry->text) : QString();
}

std::optional<PanelCloseReason> panelCloseReason(QStringView raw) {
    for (const Entry& entry : entries) {
        if (raw == QLatin1StringView(entry.text))
            return entry.reason;
    }
    return std::nullopt;
}

bool givesFrontBack(PanelCloseReason reason) {
    const Entry* entry = find(reason);
    return entry && entry->givesFrontBack;
}

} // namespace brindlet
