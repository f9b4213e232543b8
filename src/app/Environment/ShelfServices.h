#pragma once

namespace brindlet {

class AppController;

// What other applications hand to the shelf and the notes (the desktop's "Services"): here the
// desktop-entry actions and command-line options that reach the running copy.
class ShelfServices {
public:
    explicit ShelfServices(AppController& app);

private:
    AppController& m_app;
};

} // namespace brindlet
