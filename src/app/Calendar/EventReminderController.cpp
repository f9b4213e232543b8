/*
 * Keeps one reminder card at a time in a single panel, made on the first show and reused after
 * that. Showing stores the event and moment, swaps in a fresh view, places the panel and has the
 * window manager make it sticky. The view's clicks come back here, where the card is hidden before
 * the signal goes out. The stored event marks a card as current: hiding clears it, and a click
 * without it does nothing.
 */
#include "app/Calendar/EventReminderController.h"

#include "app/Calendar/EventReminderView.h"
#include "platform/A11y/A11y.h"
#include "platform/Desktop/WindowManager.h"
#include "platform/Displays/Displays.h"

#include <QVBoxLayout>

namespace brindlet {

EventReminderController::EventReminderController(Displays& displays,
                                                 std::shared_ptr<WindowManager> windowManager,
                                                 bool useVirtualDisplay,
                                                 std::function<void(const QString&)> recordUsage)
    : m_displays(displays), m_windowManager(std::move(windowManager)), m_useVirtualDisplay(useVirtualDisplay),
      m_recordUsage(std::move(recordUsage)) {}

EventReminderController::~EventReminderController() = default;

void EventReminderController::makePanel() {
    // The panel has no parent widget, so the unique_ptr alone owns it.
    m_panel =
        std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                               Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
    m_panel->setObjectName(QStringLiteral("joinReminder"));
    //: Accessibility: the window that reminds of a meeting about to start
    m_panel->setAccessibleName(tr("Join reminder"));
    m_panel->setAttribute(Qt::WA_ShowWithoutActivating);
    // Settled once, when the panel is made; without a window manager it is opaque.
    // EventReminderView reads this attribute to choose between round and square corners.
    m_panel->setAttribute(Qt::WA_TranslucentBackground,
                          m_windowManager && m_windowManager->blendsTranslucency());
    m_panel->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(m_panel.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_panel->setFixedSize(EventReminderView::width, EventReminderView::height);
}

QRectF EventReminderController::area() const {
    // The virtual display is used only if it was asked for, is active and has at least one entry.
    // Otherwise the pointer decides.
    if (m_useVirtualDisplay && m_displays.isVirtual() && !m_displays.all().isEmpty())
        return m_displays.all().first().frame;
    return m_displays.displayUnderPointer().windowArea();
}

void EventReminderController::show(const CalendarEvent& event, MeetingStatus::ReminderMoment moment,
                                   const QColor& tint) {
    // Repeating a visible reminder changes nothing and is neither announced nor counted again. A
    // new moment for the same event does get through, so the card can go from soon to now.
    if (m_event == event && m_moment == moment && m_panel && m_panel->isVisible())
        return;
    m_event = event;
    m_moment = moment;
    if (!m_panel)
        makePanel();

    QLayout* layout = m_panel->layout();
    // takeAt() hands over the layout item but doesn't delete its widget, so both are deleted here.
    // Otherwise the old card would stay in the panel.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* view = new EventReminderView(event, moment, tint);
    connect(view, &EventReminderView::joinClicked, this, [this] {
        if (!m_event)
            return;
        // A copy, because hide() clears m_event before the signal needs it.
        const CalendarEvent shown = *m_event;
        hide();
        emit joinRequested(shown);
    });
    connect(view, &EventReminderView::dismissClicked, this, [this] {
        if (!m_event)
            return;
        const CalendarEvent shown = *m_event;
        // Also copied, so the argument stays the same if a receiver shows another reminder during
        // the signal.
        const auto shownMoment = m_moment;
        hide();
        emit dismissed(shown, shownMoment);
    });
    layout->addWidget(view);

    const QRectF place = area();
    // Here y grows upwards, so the top margin is subtracted from the upper edge. On an area of
    // 1920 by 1080 at the origin, the card's right edge is at 1904 and its upper edge at 1068.
    // toQt() converts this for the panel.
    m_frame = QRectF(place.x() + place.width() - EventReminderView::width - rightMargin,
                     place.y() + place.height() - EventReminderView::height - topMargin,
                     EventReminderView::width, EventReminderView::height);
    m_panel->setGeometry(m_displays.coordinates().toQt(m_frame).toRect());
    // Stickiness takes two steps around show(): prepared on the window before it appears,
    // requested once it is there.
    if (m_windowManager)
        m_windowManager->prepareSticky(m_panel->winId());
    m_panel->show();
    m_panel->raise();
    if (m_windowManager)
        m_windowManager->requestSticky(m_panel->winId());
    // The panel never gets the focus, so the text is announced explicitly.
    A11y::announce(view->accessibleName());
    if (m_recordUsage)
        m_recordUsage(QStringLiteral("calendar.reminderShown"));
}

// The panel, moment and frame are kept; only the event is forgotten.
void EventReminderController::hide() {
    if (m_panel)
        m_panel->hide();
    m_event.reset();
}

} // namespace brindlet
