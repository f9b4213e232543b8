#pragma once

namespace brindlet {

class ServiceTrace;
class ClipboardService;

// The clipboard history window and its global shortcut.
class HistoryWindowController {
public:
    HistoryWindowController(ServiceTrace& trace, ClipboardService& service);
    // Replaces the window's global hot key with the current key of its shortcut.
    void registerHotKey();
    void show(bool favorites);

private:
    ServiceTrace& m_trace;
    ClipboardService& m_service;
};

} // namespace brindlet
