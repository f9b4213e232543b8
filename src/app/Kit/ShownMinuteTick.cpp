/*
 * Ties a minute tick to a widget's visibility by watching the widget's show and hide events.
 */
#include "app/Kit/ShownMinuteTick.h"

#include <QEvent>
#include <QWidget>

namespace brindlet {

ShownMinuteTick::ShownMinuteTick(QWidget& view, Clock& clock, std::function<void()> tick)
    : m_tick(clock, std::move(tick)) {
    view.installEventFilter(this);
    m_tick.setActive(view.isVisible());
}

bool ShownMinuteTick::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show)
        m_tick.setActive(true);
    else if (event->type() == QEvent::Hide)
        m_tick.setActive(false);
    // The event is only observed; the base class returns false, so the view still gets it.
    return QObject::eventFilter(watched, event);
}

} // namespace brindlet
