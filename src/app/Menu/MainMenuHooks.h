#pragma once

#include <functional>

namespace brindlet {

// What the main menu's application items do; the application controller fills them. An empty
// hook does nothing, except where a default is given.
struct MainMenuHooks {
    std::function<void()> showAbout;
    std::function<void()> checkForUpdates;
    std::function<void()> sendFeedback;
    std::function<void()> showSettings;
    // Through the save on quit.
    std::function<void()> quit;
    // By default every normal window of the application is minimized.
    std::function<void()> hide;
    // Whether one of the application's windows is active; by default the application's state.
    std::function<bool()> isActive;
};

} // namespace brindlet
