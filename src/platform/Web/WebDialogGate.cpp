#include "platform/Web/WebDialogGate.h"

#include "core/Timers/Clock.h"

#include <QObject>
#include <QWidget>

namespace brindlet {

WebDialogGate::WebDialogGate(const Clock& clock) : m_clock(clock) {}

WebDialogGate::~WebDialogGate() = default;

bool WebDialogGate::mayAsk(QWidget* view, bool onScreen) {
    if (!view || !onScreen)
        return false;
    // In a window: its top-level widget has a window of the window system.
    if (!view->window() || !view->window()->windowHandle())
        return false;
    const double now = m_clock.now();
    QList<double> kept;
    for (double time : m_recent.value(view)) {
        if (now - time < window)
            kept.append(time);
    }
    if (kept.size() >= limit)
        return false;
    kept.append(now);
    if (!m_recent.contains(view)) {
        // A later view at the same address must not inherit this one's count.
        QObject::connect(view, &QObject::destroyed, &m_context, [this, view] { m_recent.remove(view); });
    }
    m_recent.insert(view, kept);
    return true;
}

} // namespace brindlet
