/*
 * Runs one drag at a time and turns application-wide input into calls on it. Both ways to start
 * first give up a running drag and then create the new one; the pointer, release, modifier and
 * Escape steps are forwarded to the drag that exists and end in settle(). There a finished drag is
 * destroyed, the event filter is put on or taken off, and a sidebar drag's callback gets its
 * answer. The steps may therefore be called freely with no drag running: they find nothing to
 * forward to.
 */
#include "app/Columns/Drag/ColumnDragger.h"

#include "app/Columns/Drag/ColumnDrag.h"
#include "app/Columns/Drag/DragLabelWindow.h"
#include "app/Columns/Drag/LiftedCard.h"
#include "app/Columns/Drag/SidebarDrag.h"
#include "core/MainThread.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace brindlet {

ColumnDragger::ColumnDragger(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

ColumnDragger::~ColumnDragger() {
    // Ends a running drag while the members still exist. A sidebar drag's callback is still
    // answered from here, with true, because SidebarDrag::cancel() finishes that way.
    endRunning();
    if (m_filtering)
        QCoreApplication::instance()->removeEventFilter(this);
}

void ColumnDragger::drag(const ColumnID& id, ColumnCardView* card, const QPointF& pressGlobal,
                         FloatingColumnWindow* window) {
    Q_ASSERT(isMainThread());
    endRunning();
    m_column = std::make_unique<ColumnDrag>(m_services, id, card, pressGlobal, window);
    // The drag itself calls onOver, so settle() is queued: run directly, it would destroy the
    // ColumnDrag while its own code is still on the stack. With this object as the receiver, Qt
    // drops a call still pending when the dragger is destroyed.
    m_column->onOver = [this] {
        QMetaObject::invokeMethod(this, &ColumnDragger::settle, Qt::QueuedConnection);
    };
    settle();
}

void ColumnDragger::dragFromSidebar(const ColumnID& id, const QPointF& pressGlobal,
                                    std::function<void(bool)> done) {
    Q_ASSERT(isMainThread());
    endRunning();
    m_sidebar = std::make_unique<SidebarDrag>(m_services, id, pressGlobal);
    // Stored only after endRunning(), which may still be answering the previous callback and
    // empties m_done as it does so.
    m_done = std::move(done);
    settle();
}

bool ColumnDragger::isDragging() const {
    return m_column || m_sidebar;
}

LiftedCard* ColumnDragger::liftedCard() const {
    return m_column ? m_column->liftedCard() : nullptr;
}

DragLabelWindow* ColumnDragger::label() const {
    return m_sidebar ? m_sidebar->label() : nullptr;
}

void ColumnDragger::pointerMoved(const QPointF& global, Qt::KeyboardModifiers modifiers) {
    if (m_column)
        m_column->move(global, modifiers);
    if (m_sidebar)
        m_sidebar->move(global);
    settle();
}

void ColumnDragger::pointerReleased(const QPointF& global, Qt::KeyboardModifiers modifiers) {
    if (m_column)
        m_column->release(global, modifiers);
    if (m_sidebar)
        m_sidebar->release(global);
    settle();
}

// Only a column drag reacts to modifiers; a sidebar drag takes none, in its moves and release too.
void ColumnDragger::modifiersChanged(Qt::KeyboardModifiers modifiers) {
    if (m_column)
        m_column->modifiersChanged(modifiers);
    settle();
}

void ColumnDragger::escapePressed() {
    if (m_column)
        m_column->cancel();
    if (m_sidebar)
        m_sidebar->cancel();
    settle();
}

// A drag started before the last one ended gives the last one up first (as Escape would).
void ColumnDragger::endRunning() {
    // A drag that is already over may just be waiting for its queued settle(). It is not cancelled
    // again; the settle() below drops it, and the queued call then finds nothing to do for it.
    if (m_column && !m_column->isOver())
        m_column->cancel();
    if (m_sidebar && !m_sidebar->isOver())
        m_sidebar->cancel();
    settle();
}

// Lets go of a drag that is over, answers a sidebar drag, and keeps the filter only while a
// drag runs.
void ColumnDragger::settle() {
    if (m_column && m_column->isOver())
        m_column.reset();
    // The callback is moved to a local and called last, when m_sidebar and m_done are empty and
    // the filter is up to date. A drag started from inside it is therefore not undone by the rest
    // of this method.
    std::function<void(bool)> done;
    bool answer = false;
    if (m_sidebar && m_sidebar->isOver()) {
        answer = m_sidebar->answer();
        m_sidebar.reset();
        done = std::exchange(m_done, {});
    }
    const bool running = isDragging();
    // The two differ only when a drag has just begun or ended, so the settle() after each pointer
    // move leaves the filter alone.
    if (running != m_filtering) {
        m_filtering = running;
        if (running)
            QCoreApplication::instance()->installEventFilter(this);
        else
            QCoreApplication::instance()->removeEventFilter(this);
    }
    if (done)
        done(answer);
}

bool ColumnDragger::eventFilter(QObject* watched, QEvent* event) {
    // Input reaches a window first and then its widgets: take each event once, at the window.
    if (!watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() & Qt::LeftButton)
            pointerMoved(mouse->globalPosition(), mouse->modifiers());
        // Moves and releases are only observed: false lets them go on to the window and the
        // pressed widget.
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            pointerReleased(mouse->globalPosition(), mouse->modifiers());
        return false;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            if (event->type() == QEvent::KeyPress)
                escapePressed();
            return true; // the panel must not see it
        }
        if (key->key() == Qt::Key_Alt) {
            Qt::KeyboardModifiers modifiers = key->modifiers();
            // Qt warns that modifiers() can't be relied on at all times, so Alt's own state comes
            // from the event type: set on a press, cleared on a release. The other modifiers stay
            // as reported.
            modifiers.setFlag(Qt::AltModifier, event->type() == QEvent::KeyPress);
            modifiersChanged(modifiers);
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace brindlet
