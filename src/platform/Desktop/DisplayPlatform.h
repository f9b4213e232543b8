#pragma once

#include <QString>
#include <optional>

namespace brindlet {

// Qt's platform for the session's display, chosen before the application object exists.
namespace DisplayPlatform {

// Sets the X server's platform (xcb) unless the user chose another: placing the panel and
// watching the top edge need it, also under XWayland. The reason when no display can be had.
std::optional<QString> prepare();

// Handles the input the display server has already sent (keys and clicks the user gave just
// before a quit, say), as the event loop would have: for work that must not end without it.
void takeInDeliveredInput();

} // namespace DisplayPlatform

} // namespace brindlet
