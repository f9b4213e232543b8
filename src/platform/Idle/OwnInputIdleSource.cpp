/*
 * Measures idle time as the clock's distance from the last noted input, which starts at
 * construction. Input is noted by an event filter on the application object, or by direct calls to
 * noteInput.
 */
#include "platform/Idle/OwnInputIdleSource.h"

#include "core/Timers/Clock.h"

#include <QCoreApplication>
#include <QEvent>

namespace brindlet {

OwnInputIdleSource::OwnInputIdleSource(Clock& clock, bool watchApplication)
    : m_clock(clock), m_lastInput(clock.now()) {
    if (watchApplication && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

double OwnInputIdleSource::secondsSinceLastInput() const {
    // Never negative: with input noted at 100 and a clock now reading 98, the answer is 0.
    return std::max(0.0, m_clock.now() - m_lastInput);
}

void OwnInputIdleSource::noteInput() {
    m_lastInput = m_clock.now();
}

bool OwnInputIdleSource::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
        noteInput();
        break;
    default:
        break;
    }
    // The base class answers false, so watched events still reach their receivers.
    return QObject::eventFilter(watched, event);
}

} // namespace brindlet
