#include "app/Clipboard/ClipboardService.h"

#include "app/Environment/ServiceTrace.h"
#include "app/System/Await.h"

namespace brindlet {

ClipboardService::ClipboardService(ServiceTrace& trace, Pasteboard& pasteboard)
    : m_trace(trace), m_pasteboard(pasteboard) {
    m_trace.note(QStringLiteral("clipboard.make"));
}

void ClipboardService::start() {
    m_trace.note(QStringLiteral("clipboard.start"));
}

void ClipboardService::setPaused(bool paused) {
    m_paused = paused;
    m_trace.note(paused ? QStringLiteral("clipboard.pause") : QStringLiteral("clipboard.resume"));
}

QFuture<SaveResult> ClipboardService::persist() {
    m_trace.note(QStringLiteral("clipboard.persist"));
    return readyFuture<SaveResult>({});
}

void ClipboardService::emptyCaches() {
    m_trace.note(QStringLiteral("clipboard.emptyCaches"));
}

void ClipboardService::forgetDeleted() {
    m_trace.note(QStringLiteral("clipboard.forgetDeleted"));
}

} // namespace brindlet
