/*
 * Turns the showing and hiding of the application's top-level widgets into begin and end calls on
 * the hold tracker. An event filter on the application object sorts each window as it appears, and
 * m_shown keeps the hold begun for it, so that the same hold is ended when the window hides or is
 * destroyed. Modal dialogs and text editing are not counted this way: the tracker asks for them
 * through the probe set in the constructor.
 */
#include "app/Panel/PanelHoldWatcher.h"

#include "core/Panel/PanelHoldTracker.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace brindlet {

PanelHoldWatcher::PanelHoldWatcher(PanelHoldTracker& tracker, QWidget* panelWindow)
    : m_tracker(tracker), m_panelWindow(panelWindow) {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->installEventFilter(this);
    m_tracker.setProbe([this] { return liveHolds(); });
}

PanelHoldWatcher::~PanelHoldWatcher() {
    // The probe captures this, so the tracker must drop it before the watcher is gone.
    m_tracker.setProbe({});
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it)
        disconnect(it.key(), nullptr, this, nullptr);
}

PanelHolds PanelHoldWatcher::holdOf(const QWidget& window) {
    // The order of the tests matters: a QMenu is also a Qt::Popup window, so testing for popovers
    // first would count menus as popovers.
    if (!window.isWindow())
        return {};
    // Pop-up buttons and combo boxes track menus too.
    if (qobject_cast<const QMenu*>(&window) || window.inherits("QComboBoxPrivateContainer"))
        return PanelHolds::menu;
    // A column's note is a tool tip to the window system, but it belongs to the panel like a popover.
    if (window.windowType() == Qt::Popup || window.inherits("brindlet::NoteView") ||
        window.inherits("brindlet::DayPopover"))
        return PanelHolds::popover;
    if (window.windowType() == Qt::Sheet || window.windowModality() == Qt::WindowModal)
        return PanelHolds::sheet;
    return {};
}

// A read-only field answers false at once, without a look at its parents. Null fails every cast,
// skips the loop and gives false.
bool PanelHoldWatcher::editsText(const QWidget* focused) {
    if (auto* line = qobject_cast<const QLineEdit*>(focused))
        return !line->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(focused))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(focused))
        return !plain->isReadOnly();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(focused))
        return !spin->isReadOnly();
    // The web engine focuses a child of its view: look up the chain for the note editor.
    for (const QWidget* widget = focused; widget; widget = widget->parentWidget()) {
        if (widget->inherits("brindlet::MarkdownWebView"))
            return true;
        // A window can have a parent in another window, so the climb ends here; a dialog opened
        // over the note editor does not count as editing.
        if (widget->isWindow())
            break;
    }
    return false;
}

PanelHolds PanelHoldWatcher::liveHolds() const {
    PanelHolds holds;
    if (QApplication::activeModalWidget())
        holds.insert(PanelHolds::modal);
    // focusWidget() is the widget that has or would get the focus within that window, so editing
    // still counts while another window is active.
    if (m_panelWindow && editsText(m_panelWindow->focusWidget()))
        holds.insert(PanelHolds::textEditing);
    return holds;
}

bool PanelHoldWatcher::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow()) {
            if (type == QEvent::Show)
                shown(widget);
            else
                hidden(widget);
        }
    }
    // Events are only observed here; the base class returns false, so they go on to their widgets.
    return QObject::eventFilter(watched, event);
}

void PanelHoldWatcher::shown(QWidget* window) {
    // A repeated Show must not begin a second hold, because hidden() ends just one per entry.
    if (m_shown.contains(window))
        return;
    const PanelHolds hold = holdOf(*window);
    if (hold.isEmpty())
        return;
    m_shown.insert(window, hold);
    m_tracker.begin(hold);
    // Covers a window deleted while its entry is still there. By then the object is no longer a
    // whole QWidget, so hidden() uses the pointer only as a key.
    connect(window, &QObject::destroyed, this, &PanelHoldWatcher::hidden);
}

void PanelHoldWatcher::hidden(QObject* window) {
    const auto it = m_shown.find(window);
    if (it == m_shown.end())
        return;
    const PanelHolds hold = it.value();
    m_shown.erase(it);
    disconnect(window, &QObject::destroyed, this, &PanelHoldWatcher::hidden);
    m_tracker.end(hold);
}

} // namespace brindlet
