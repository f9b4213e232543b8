/*
 * Answers questions about recent user input by passing them to one InputRecorder created along
 * with the view, which itself stores no input times.
 */
#include "web/Web/InputAwareWebView.h"

#include "core/Timers/MainClock.h"
#include "platform/Web/InputRecorder.h"

namespace brindlet {

// Delegates, so that the recorder is created in one place whichever clock is used.
InputAwareWebView::InputAwareWebView(QWidget* parent) : InputAwareWebView(MainClock::shared(), parent) {}

InputAwareWebView::InputAwareWebView(const Clock& clock, QWidget* parent)
    : QWebEngineView(parent), m_recorder(new InputRecorder(this, clock)) {}

double InputAwareWebView::lastInput() const {
    return m_recorder->lastInput();
}

bool InputAwareWebView::hadInput(double seconds) const {
    return m_recorder->hadInput(seconds);
}

} // namespace brindlet
