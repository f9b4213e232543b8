#pragma once

#include "platform/Idle/IdleSource.h"

#include <QObject>

namespace brindlet {

// Idle time from the input this application receives: where the session's idle time is not
// available, and in the test mode. Counts from its making until the first input.
class OwnInputIdleSource final : public QObject, public IdleSource {
public:
    // Watches the application's events when `watchApplication` is set.
    explicit OwnInputIdleSource(Clock& clock, bool watchApplication = true);

    double secondsSinceLastInput() const override;
    void noteInput();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Clock& m_clock;
    double m_lastInput;
};

} // namespace brindlet
