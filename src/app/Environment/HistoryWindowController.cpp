/*
 * Traces the history window's making, hot key registration and showing. Construction already
 * registers the hot key, so that note directly follows the one for making; showing favorites gets
 * a note of its own.
 */
#include "app/Environment/HistoryWindowController.h"

#include "app/AppController.h"

namespace brindlet {

HistoryWindowController::HistoryWindowController(AppController& app, ClipboardService& service)
    : m_app(app), m_service(service) {
    m_app.trace().note(QStringLiteral("historyWindow.make"));
    registerHotKey();
}

void HistoryWindowController::registerHotKey() {
    m_app.trace().note(QStringLiteral("historyWindow.registerHotKey"));
}

void HistoryWindowController::show(bool favorites) {
    m_app.trace().note(favorites ? QStringLiteral("historyWindow.show favorites")
                                 : QStringLiteral("historyWindow.show"));
}

} // namespace brindlet
