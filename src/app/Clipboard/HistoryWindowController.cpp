#include "app/Clipboard/HistoryWindowController.h"

#include "app/Environment/ServiceTrace.h"

namespace brindlet {

HistoryWindowController::HistoryWindowController(ServiceTrace& trace, ClipboardService& service)
    : m_trace(trace), m_service(service) {
    m_trace.note(QStringLiteral("historyWindow.make"));
    registerHotKey();
}

void HistoryWindowController::registerHotKey() {
    m_trace.note(QStringLiteral("historyWindow.registerHotKey"));
}

void HistoryWindowController::show(bool favorites) {
    m_trace.note(favorites ? QStringLiteral("historyWindow.show favorites")
                           : QStringLiteral("historyWindow.show"));
}

} // namespace brindlet
