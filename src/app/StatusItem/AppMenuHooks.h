#pragma once

#include "app/StatusItem/MeetingMenuItems.h"

#include <Qt>
#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace brindlet {

// What the status menu needs of the application. The application controller fills these; an
// empty hook does nothing (or answers no).
struct AppMenuHooks {
    // The panel is opening or open.
    std::function<bool()> panelShowsOpen;
    // Opens a closed or closing panel, closes an opening or open one (open reason "menu").
    std::function<void()> togglePanel;
    // Closes the panel with the reason "menu" when it is not closed.
    std::function<void()> closePanel;
    // The settings window, with the modifier keys held when the item was chosen.
    std::function<void(Qt::KeyboardModifiers)> openSettings;
    std::function<void()> openAbout;
    std::function<void()> checkForUpdates;
    std::function<void()> sendFeedback;
    // Asks the application to quit once the menu has closed.
    std::function<void()> quit;
    // The sidebar's menu of page columns when the sidebar shows them collapsed and has no room
    // for their button; else nothing.
    std::function<std::unique_ptr<QMenu>()> pagesMenu;
    // The meeting shown on the status item, or nothing.
    std::function<std::optional<MeetingMenuItems>()> meeting;
};

} // namespace brindlet
