#pragma once

#include <QObject>
#include <cmath>
#include <limits>

class QWidget;

namespace brindlet {

class Clock;

// Notes when the user last clicked (left or middle button) or typed in a widget or any of its
// children, so page code can tell what the user asked for from what a page does by itself.
// Right clicks, releases, scrolling and moves do not count. Events pass on untouched.
class InputRecorder : public QObject {
    Q_OBJECT
public:
    InputRecorder(QWidget* view, const Clock& clock);

    // Clock time of the last input; minus infinity before any.
    double lastInput() const { return m_lastInput; }
    // True when the last input lies less than `seconds` back.
    bool hadInput(double seconds) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);

    const Clock& m_clock;
    double m_lastInput = -std::numeric_limits<double>::infinity();
};

} // namespace brindlet
