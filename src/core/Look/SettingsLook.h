#pragma once

#include "core/Look/AdaptiveColor.h"

namespace brindlet {

// The colours of the settings window; the views resolve them through the Theme.
namespace SettingsLook {

AdaptiveColor sidebarBackground();
AdaptiveColor cardBackground();
// The same colour as the sidebar's.
AdaptiveColor advancedBackground();
AdaptiveColor switchTrackOff();
AdaptiveColor groupBackground();
// Every secondary text: details, footers, sidebar headings, a pane's summary.
AdaptiveColor detail();
AdaptiveColor warning();
AdaptiveColor problem();

} // namespace SettingsLook

} // namespace brindlet
