#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace brindlet {

// Why the panel opens. The raw text goes into the usage event "panel.open".
enum class PanelOpenReason { scroll, shortcut, drop, menu, remote };

QString rawValue(PanelOpenReason reason);
// Exact, case-sensitive match of the raw text; nothing for any other text.
std::optional<PanelOpenReason> panelOpenReason(QStringView raw);

} // namespace brindlet
