#pragma once

#include <QWebEngineView>

namespace brindlet {

class Clock;
class InputRecorder;

// The web view of page columns and of the notes column's web apps. It notes the user's clicks
// and key presses so navigation and new-window decisions can ask whether they followed input
// closely. Main thread only.
class InputAwareWebView : public QWebEngineView {
    Q_OBJECT
public:
    explicit InputAwareWebView(QWidget* parent = nullptr);
    InputAwareWebView(const Clock& clock, QWidget* parent);

    // Clock time of the last click or key press in this view; minus infinity before any.
    double lastInput() const;
    // True when the last input lies less than `seconds` back.
    bool hadInput(double seconds) const;

private:
    InputRecorder* m_recorder;
};

} // namespace brindlet
