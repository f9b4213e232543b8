#pragma once

namespace brindlet {

class AppController;
class ClipboardService;

// The clipboard history window and its global shortcut.
class HistoryWindowController {
public:
    HistoryWindowController(AppController& app, ClipboardService& service);
    // Replaces the window's global hot key with the current key of its shortcut.
    void registerHotKey();
    void show(bool favorites);

private:
    AppController& m_app;
    ClipboardService& m_service;
};

} // namespace brindlet
