#pragma once

#include "app/Environment/ServerSignIns.h"

#include <functional>

namespace brindlet {

class AppController;

// The host of the web page columns. No web engine starts until a page is shown.
class PageManager {
public:
    explicit PageManager(AppController& app);

    void start();
    std::function<void()> onIconChange;
    // Pauses page media when the panel hides (when the setting asks) and resumes it when it shows.
    void panelVisibilityChanged(bool visible);
    ServerSignIns& signIns() { return m_signIns; }
    // Puts the pages' own windows back on a screen.
    void screensChanged();

private:
    AppController& m_app;
    ServerSignIns m_signIns;
};

} // namespace brindlet
