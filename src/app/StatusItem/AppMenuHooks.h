#pragma once

#include "app/StatusItem/MeetingMenuItems.h"

#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace brindlet {

// What the status menu asks of the application. The application controller fills these; an
// empty hook answers no. What the items ask the application to do are AppMenu's signals.
struct AppMenuHooks {
    // The panel is opening or open.
    std::function<bool()> panelShowsOpen;
    // The sidebar's menu of page columns when the sidebar shows them collapsed and has no room
    // for their button; else nothing.
    std::function<std::unique_ptr<QMenu>()> pagesMenu;
    // The meeting shown on the status item, or nothing.
    std::function<std::optional<MeetingMenuItems>()> meeting;
};

} // namespace brindlet
