/*
 * Filters the events of a widget tree, stamping the clock time of each counted input, and extends
 * itself to child widgets as they are added.
 */
#include "platform/Web/InputRecorder.h"

#include "core/Timers/Clock.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QWidget>

namespace brindlet {

InputRecorder::InputRecorder(QWidget* view, const Clock& clock) : QObject(view), m_clock(clock) {
    watch(view);
}

bool InputRecorder::hadInput(double seconds) const {
    // Exactly `seconds` ago is already too old: input at 8 asked about at 10 with 2 gives false.
    // Before any input the difference is infinite.
    return m_clock.now() - m_lastInput < seconds;
}

void InputRecorder::watch(QObject* object) {
    // Installing the same filter twice does not double it, so a widget may be reached again
    // safely.
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        if (child->isWidgetType())
            watch(child);
    }
}

bool InputRecorder::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded: {
        // The web engine draws and takes input in a child widget made after the view.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            watch(child);
        break;
    }
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
            m_lastInput = m_clock.now();
        break;
    case QEvent::KeyPress:
        m_lastInput = m_clock.now();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace brindlet
