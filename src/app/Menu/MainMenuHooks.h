#pragma once

#include <functional>

namespace brindlet {

// What the main menu asks of the application; each may be left empty. The items that the
// application carries out are MainMenu's signals.
struct MainMenuHooks {
    // By default every normal window of the application is minimized.
    std::function<void()> hide;
    // Whether one of the application's windows is active; by default the application's state.
    std::function<bool()> isActive;
};

} // namespace brindlet
