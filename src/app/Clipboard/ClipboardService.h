#pragma once

#include "app/System/SaveError.h"

#include <QFuture>

namespace brindlet {

class ServiceTrace;
class Pasteboard;

// The clipboard history service: what the shell starts, pauses and saves on quit. This one keeps
// no history yet: it is never loaded, so the save on quit passes it by.
class ClipboardService {
public:
    ClipboardService(ServiceTrace& trace, Pasteboard& pasteboard);

    void start();
    // Whether the history has been read from disk at start.
    bool isLoaded() const { return m_loaded; }
    bool savingSuspended() const { return m_savingSuspended; }
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused);
    // Hands the history to the store and waits until it is written.
    QFuture<SaveResult> persist();
    // Empties the picture caches.
    void emptyCaches();
    // Discards the clips deleted in this run and schedules a save when there were any.
    void forgetDeleted();

private:
    ServiceTrace& m_trace;
    Pasteboard& m_pasteboard;
    bool m_loaded = false;
    bool m_savingSuspended = false;
    bool m_paused = false;
};

} // namespace brindlet
