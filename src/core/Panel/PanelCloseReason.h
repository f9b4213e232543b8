#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace brindlet {

// Why the panel closes. The raw text goes into the usage event "panel.close".
enum class PanelCloseReason {
    scrollUp,
    pointerLeft,
    clickOutside,
    appSwitch,
    escape,
    menu,
    shortcut,
    remote,
    settings,
    screenChange,
    stepAside,
};

QString rawValue(PanelCloseReason reason);
// Exact, case-sensitive match of the raw text; nothing for any other text.
std::optional<PanelCloseReason> panelCloseReason(QStringView raw);
// Whether closing for this reason hands the keyboard back to the window that had it before.
bool givesFrontBack(PanelCloseReason reason);

} // namespace brindlet
