#pragma once

#include "core/Panel/ClosingPreferences.h"
#include "core/Panel/PanelCloseReason.h"
#include "core/Panel/PanelHolds.h"

namespace brindlet {

// Whether a close may happen now.
namespace PanelPolicy {
// Text editing never stops a scroll-up or an app switch, stops a pointer-leave or outside-click
// close only while the pointer is over the panel, and always stops Escape. Closes the user asks
// for directly and closes forced by the system ignore holds and preferences.
bool allowsClose(PanelCloseReason reason, const ClosingPreferences& preferences, PanelHolds holds,
                 bool pointerInside);
} // namespace PanelPolicy

} // namespace brindlet
