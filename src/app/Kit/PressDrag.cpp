/*
 * Hands a left press to the handler and turns its later answer into a click when no drag took
 * place.
 */
#include "app/Kit/PressDrag.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPointer>

namespace brindlet {

bool PressDrag::press(QAbstractButton& button, QMouseEvent& event) {
    if (!handler || event.button() != Qt::LeftButton)
        return false;
    event.accept();
    m_following = true;
    // A newer press raises the number, so a late answer to an older press is dropped; a repeated
    // answer finds m_following already cleared.
    const unsigned generation = ++m_generation;
    QPointer<QAbstractButton> guard(&button);
    SidebarPress press{event.globalPosition(),
                       button.parentWidget() ? button.mapToParent(event.position()) : event.position(),
                       event.modifiers()};
    // Copied: the handler may be replaced while it runs.
    const SidebarDragHandler run = handler;
    run(press, [this, guard, generation](bool dragged) {
        if (!guard || generation != m_generation || !m_following)
            return;
        m_following = false;
        if (!dragged)
            guard->click();
    });
    return true;
}

} // namespace brindlet
