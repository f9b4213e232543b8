#pragma once

namespace brindlet {

class AppController;

// The floating column windows.
class FloatingController {
public:
    explicit FloatingController(AppController& app);
    // Applies "floating.fade" and its opacity to every floating window.
    void fadeChanged();
    // Puts the floating windows back on a screen.
    void screensChanged();

private:
    AppController& m_app;
};

} // namespace brindlet
