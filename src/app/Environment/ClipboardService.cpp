/*
 * Records each clipboard service call in the application's trace, so the order of start, pause,
 * save and cleanup can be read back from there. Pausing also keeps its flag.
 */
#include "app/Environment/ClipboardService.h"

#include "app/AppController.h"
#include "app/System/Await.h"

namespace brindlet {

ClipboardService::ClipboardService(AppController& app, Pasteboard& pasteboard)
    : m_app(app), m_pasteboard(pasteboard) {
    m_app.trace().note(QStringLiteral("clipboard.make"));
}

void ClipboardService::start() {
    m_app.trace().note(QStringLiteral("clipboard.start"));
}

void ClipboardService::setPaused(bool paused) {
    m_paused = paused;
    m_app.trace().note(paused ? QStringLiteral("clipboard.pause") : QStringLiteral("clipboard.resume"));
}

QFuture<SaveResult> ClipboardService::persist() {
    m_app.trace().note(QStringLiteral("clipboard.persist"));
    // The future is already finished and holds a default SaveResult, so a caller waiting for it is
    // not held up.
    return readyFuture<SaveResult>({});
}

void ClipboardService::emptyCaches() {
    m_app.trace().note(QStringLiteral("clipboard.emptyCaches"));
}

void ClipboardService::forgetDeleted() {
    m_app.trace().note(QStringLiteral("clipboard.forgetDeleted"));
}

} // namespace brindlet
