/*
 * Lays out a month grid, a day's events, a search view, an access prompt and a message line in one
 * widget, and runs two floating windows over them: a popover with the day's list and an event
 * form. show() takes in the controller's state, place() turns size, access and search into
 * geometry and visibility, and updateDayPopover() decides from that visibility, so it has to run
 * after place(). The popover and the form share one application-wide event filter, installed only
 * while one of them is up. Requests go out through the controller pointer, which may be null, and
 * the answer comes back through another show().
 */
#include "app/Calendar/CalendarColumnView.h"

#include "app/Calendar/CalendarAccessView.h"
#include "app/Calendar/CalendarColumnActions.h"
#include "app/Calendar/CalendarSearchView.h"
#include "app/Calendar/DayCellView.h"
#include "app/Calendar/DayEventsView.h"
#include "app/Calendar/DayPopover.h"
#include "app/Calendar/EventFormView.h"
#include "app/Calendar/MonthView.h"
#include "core/DateFormatters.h"
#include "core/Log.h"
#include "core/Text/Shortcuts.h"
#include "core/Timers/Clock.h"
#include "platform/Desktop/DesktopEvents.h"
#include "platform/Keys/KeyEvents.h"

#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <climits>

namespace brindlet {

CalendarColumnView::CalendarColumnView(Clock& clock, QWidget* parent)
    : QWidget(parent), m_clock(clock), m_accessView(new CalendarAccessView(this)),
      m_monthView(new MonthView(this)), m_divider(new QFrame(this)),
      m_dayView(new DayEventsView(false, this)), m_dayPopoverList(new DayEventsView(true, this)),
      m_searchView(new CalendarSearchView(this)), m_messageLabel(new QLabel(this)),
      m_formWindow(new QWidget(this, Qt::Tool | Qt::FramelessWindowHint)) {
    m_formView = new EventFormView(m_formWindow);
    m_formWindow->setObjectName(QStringLiteral("calendar.formWindow"));
    m_formWindow->hide();
    connect(m_formView, &EventFormView::cancelled, this, &CalendarColumnView::closeForm);
    connect(m_formView, &EventFormView::fittingHeightChanged, this, &CalendarColumnView::formSizeChanged);
    // A function rather than a number, because the limit changes with the selected cell, the
    // column's width and the screen.
    m_formView->maxHeight = [this] { return formMaxHeight(); };
    setObjectName(QStringLiteral("calendar"));
    m_divider->setFrameShape(QFrame::NoFrame);
    // Without a frame the divider is only its background, so it needs the fill and a Window colour
    // of its own to be seen.
    m_divider->setAutoFillBackground(true);
    QPalette line = m_divider->palette();
    line.setColor(QPalette::Window, palette().color(QPalette::Mid));
    m_divider->setPalette(line);
    m_dayPopoverList->hide();
    m_searchView->hide();
    m_messageLabel->setObjectName(QStringLiteral("calendar.message"));
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setAutoFillBackground(true);
    m_messageLabel->hide();
    connect(m_monthView, &MonthView::dayClicked, this, &CalendarColumnView::dayClicked);
    // The popover hangs below the selected cell and would cover the days a drag may be aimed at.
    connect(m_monthView, &MonthView::dragBegan, this, &CalendarColumnView::closeDayPopover);
    // The access view gets no controller of its own, so its request passes through here.
    connect(m_accessView, &CalendarAccessView::allowRequested, this, [this] {
        if (m_controller)
            m_controller->allowAccess();
    });
    // The last one raised lies on top: the message over the search, the search over the access
    // prompt. The prompt and the search both span the whole column, so this order decides which is
    // seen.
    m_accessView->raise();
    m_searchView->raise();
    m_messageLabel->raise();
}

// Both are closed while the object is still whole: closing an open form emits formShownChanged and
// moves the focus, and closing the popover takes its list back as a child of the column.
CalendarColumnView::~CalendarColumnView() {
    closeForm();
    closeDayPopover();
}

// The month, both day lists and the search share this pointer. The column does not own it, so the
// controller has to stay until the column is gone.
void CalendarColumnView::setController(CalendarColumnActions* controller) {
    m_controller = controller;
    m_monthView->setController(controller);
    m_dayView->setController(controller);
    m_dayPopoverList->setController(controller);
    m_searchView->setController(controller);
}

void CalendarColumnView::watchDesktop(DesktopEvents* events) {
    if (!events)
        return;
    connect(events, &DesktopEvents::outsideMouseDown, this, [this] {
        if (showsForm())
            qCDebug(Log::calendar()) << "a click outside closes the event form";
        closeDayPopover();
        closeForm();
    });
    connect(events, &DesktopEvents::applicationActivated, this, [this](std::optional<qint64> pid) {
        // The form's window belongs to this process, so bringing it to the front must not close
        // it. An empty pid never equals ours and therefore closes both.
        if (pid == QCoreApplication::applicationPid())
            return;
        if (showsForm())
            qCDebug(Log::calendar()) << "another application in front closes the event form";
        closeDayPopover();
        closeForm();
    });
}

// Without full access only the access view is given anything new: the month, the lists and the
// remembered day keep their last contents for when access returns.
void CalendarColumnView::show(CalendarAccess access, const MonthGrid& grid, const QDateTime& selected,
                              const QList<CalendarEvent>& events, const QList<CalendarInfo>& calendars) {
    m_access = access;
    const bool full = access == CalendarAccess::fullAccess;
    // An open form outlasts a loss of access, which here is the calendar service restarting or
    // gone: what was typed stays, and a save either waits for the service or says it failed.
    m_accessView->configure(access);
    m_accessView->setHidden(full);
    m_monthView->setHidden(!full || m_showsSearch);
    if (full) {
        m_monthView->show(grid, selected, events, calendars);
        // The day's list is asked of the controller rather than picked out of the month's events
        // here; with no controller it is empty.
        const QList<CalendarEvent> day =
            m_controller ? m_controller->events(selected) : QList<CalendarEvent>();
        m_dayView->show(selected, day, calendars);
        // The day and the calendars are remembered so that dayClicked() can fill the popover
        // without waiting for another show().
        m_shownDay = selected;
        m_calendars = calendars;
        // The popover's list is filled only while it is wanted.
        if (m_wantsDayPopover)
            m_dayPopoverList->show(selected, day, calendars);
    }
    // place() sets whether the day list is inline, and updateDayPopover() reads it; the other way
    // round the popover would follow the old layout.
    place();
    updateDayPopover();
}

void CalendarColumnView::setShowsSearch(bool shows) {
    m_showsSearch = shows;
    m_searchView->setVisible(shows);
    m_monthView->setHidden(shows || m_access != CalendarAccess::fullAccess);
    if (shows)
        closeDayPopover();
    // Run after the flag is set: it hides the list and divider during a search and works them out
    // again from the size afterwards.
    place();
}

// Both lists are told, since a resize can swap the inline list for the popover.
void CalendarColumnView::selectRow(const QString& id) {
    m_dayView->select(id);
    m_dayPopoverList->select(id);
}

// For screen readers: the month and year become the month view's accessible description, and the
// change is reported without moving the focus.
void CalendarColumnView::announceMonth(const QDateTime& day) {
    const QString month = DateFormatters::fromTemplate(QStringLiteral("MMMMyyyy"))->format(day);
    m_monthView->setAccessibleDescription(month);
    QAccessibleEvent changed(m_monthView, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void CalendarColumnView::showMessage(const QString& text) {
    m_messageLabel->setText(text);
    // Shown before place(), which gives the label its geometry only while it is visible.
    m_messageLabel->show();
    place();
    // One timer, started again by every message, so each stays its whole time.
    QPointer<CalendarColumnView> self(this);
    m_messageTimer = m_clock.schedule(messageSeconds, false, 0, [self] {
        if (self)
            self->m_messageLabel->hide();
    });
}

void CalendarColumnView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
    // The new width may cross wideFrom or leave too little room below the month, so the popover
    // either follows its cell or closes because the list is inline.
    updateDayPopover();
}

void CalendarColumnView::place() {
    const int width = this->width();
    const int height = this->height();
    const bool full = m_access == CalendarAccess::fullAccess;
    m_accessView->setGeometry(0, 0, width, height);
    const int preferred = m_monthView->preferredHeight();
    bool listShows = full;
    if (width >= wideFrom) {
        // At 560 wide the month gets 252 and the list starts at 253 with 307 left. From 756 on the
        // cap of 340 holds, and further width goes to the list.
        const int month = std::min(int(width * 0.45), 340);
        m_monthView->setGeometry(0, 0, month, std::min(preferred, height));
        m_divider->setGeometry(month, 8, 1, std::max(height - 16, 0));
        m_dayView->setGeometry(month + 1, 0, std::max(width - month - 1, 0), height);
    } else {
        m_monthView->setGeometry(0, 0, width, std::min(preferred, height));
        // bottom() is the last row inside the month, hence the + 1. With a height of 400 and a
        // month of 330, rest is 69 and the list shows from 331. With a height of 360, rest is 29,
        // under the 40 needed, so the list hides and a click on a day opens the popover instead.
        const int bottom = m_monthView->geometry().bottom() + 1;
        const int rest = height - bottom - 1;
        listShows = full && rest >= 40;
        m_divider->setGeometry(10, std::min(std::max(height - 1, 0), bottom), std::max(width - 20, 0), 1);
        m_dayView->setGeometry(0, std::min(height, bottom + 1), width, std::max(rest, 0));
    }
    if (m_showsSearch) {
        m_searchView->setGeometry(0, 0, width, height);
        // The search covers the column, so the list goes whatever room there is. The month is
        // hidden by setShowsSearch() and show(), not here.
        listShows = false;
    }
    m_divider->setVisible(listShows);
    m_dayView->setVisible(listShows);
    if (m_messageLabel->isVisible())
        m_messageLabel->setGeometry(12, height - 40, std::max(width - 24, 0), 32);
}

bool CalendarColumnView::usesInlineList() const {
    // isHidden() rather than isVisible(): it tells what place() decided, even while the column
    // itself is out of sight.
    return m_access == CalendarAccess::fullAccess && !m_dayView->isHidden();
}

// Null when no cell in use is selected; cells that are hidden are passed over.
DayCellView* CalendarColumnView::anchorCell() const {
    for (DayCellView* cell : m_monthView->dayViews())
        if (!cell->isHidden() && cell->isSelected())
            return cell;
    return nullptr;
}

void CalendarColumnView::dayClicked(const QDateTime& day) {
    if (m_access != CalendarAccess::fullAccess)
        return;
    // Laid out again first, so that usesInlineList() answers for the present size.
    place();
    if (usesInlineList())
        return;
    // Works whichever comes first, the click or show() for the new day. If the day is already
    // shown, the popover is filled and opened below; if not, the flag makes the coming show() fill
    // and open it.
    m_wantsDayPopover = true;
    if (m_shownDay && m_controller && m_controller->calendar().isSameDay(*m_shownDay, day)) {
        m_dayPopoverList->show(*m_shownDay, m_controller->events(*m_shownDay), m_calendars);
        updateDayPopover();
    }
}

void CalendarColumnView::updateDayPopover() {
    if (!m_wantsDayPopover)
        return;
    DayCellView* anchor = anchorCell();
    const bool mayShow = !usesInlineList() && isVisible() && anchor && !m_showsSearch && !showsForm();
    if (!mayShow) {
        // Closing also drops the wish for a popover. In the other cases, such as a hidden column
        // or a cell not there yet, the wish is kept and a later call may still open it.
        if (usesInlineList() || m_showsSearch || (!anchor && m_dayPopover))
            closeDayPopover();
        return;
    }
    // The popover is as wide as the column within 240 to 320: a column of 300 gives 300, one of
    // 500 gives 320. The height is worked out for that width and kept within 80 to 400.
    const int width = std::min(std::max(this->width(), 240), 320);
    const int height = std::min(std::max(m_dayPopoverList->fittingHeight(width), 80), 400);
    if (!m_dayPopover) {
        m_dayPopover = new DayPopover(m_dayPopoverList);
        // Only after m_dayPopover is set, since the filter depends on it.
        updateFiltering();
    }
    m_dayPopover->setContentSize(QSize(width, height));
    QPoint below = anchor->mapToGlobal(QPoint(anchor->width() / 2 - width / 2, anchor->height()));
    // Kept over the column where it fits, so it never hangs off the panel's side.
    const int left = mapToGlobal(QPoint(0, 0)).x();
    // A column 400 wide at x 100 lets a popover of 320 start anywhere from 100 to 180. In a column
    // narrower than the popover the outer max wins, and it starts at the column's left edge.
    below.setX(std::max(left, std::min(below.x(), left + this->width() - width)));
    m_dayPopover->move(below);
    m_dayPopover->show();
    m_dayPopover->raise();
}

void CalendarColumnView::closeDayPopover() {
    m_wantsDayPopover = false;
    if (!m_dayPopover)
        return;
    DayPopover* popover = m_dayPopover;
    // Cleared before updateFiltering(), which reads it and would otherwise keep the filter.
    m_dayPopover.clear();
    updateFiltering();
    m_dayPopoverList->hide();
    // The list is used again by the next popover, so it has to leave this one before Qt deletes
    // the window with its children.
    m_dayPopoverList->setParent(this);
    popover->hide();
    // Deleted later, because this can run from the event filter while an event for that window is
    // still being delivered.
    popover->deleteLater();
}

// Both windows share one filter, so it is removed only when neither is left. m_filtering remembers
// the state, and a call that changes nothing does nothing.
void CalendarColumnView::updateFiltering() {
    const bool wanted = m_dayPopover || showsForm();
    if (wanted == m_filtering)
        return;
    if (wanted)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    m_filtering = wanted;
}

bool CalendarColumnView::showsForm() const {
    return m_formWindow && m_formWindow->isVisible();
}

void CalendarColumnView::showForm(const EventDraft& draft, const std::optional<CalendarEvent>& editing,
                                  const QList<CalendarInfo>& calendars) {
    if (!m_controller)
        return;
    ++m_formSession;
    closeDayPopover();
    // A form already open is closed first, so formShownChanged(false) comes before the new form's
    // true. The contents are set before presentForm(), which measures them.
    closeForm();
    m_formView->configure(draft, editing, calendars, m_controller->calendar());
    presentForm();
}

void CalendarColumnView::showForm(const ReminderDraft& draft,
                                  const std::optional<CalendarReminder>& editing) {
    ++m_formSession;
    closeDayPopover();
    closeForm();
    // Unlike the event form, this one opens without a controller too, on the current calendar.
    m_formView->configure(draft, editing, m_controller ? m_controller->calendar() : CalendarMath::current());
    presentForm();
}

QWidget* CalendarColumnView::formAnchor() const {
    if (QWidget* cell = anchorCell())
        return cell;
    return width() >= wideFrom ? static_cast<QWidget*>(m_dayView) : static_cast<QWidget*>(m_monthView);
}

int CalendarColumnView::formMaxHeight(const QRect& available, const QRect& anchor, bool wide) {
    // On a screen 1040 high with a day from 300 to 339, the narrow layout has 700 below and 300
    // above, so the limit is 670; the wide layout gives 1010.
    const int room = wide ? available.height()
                          : std::max(available.bottom() - anchor.bottom(), anchor.top() - available.top());
    return std::max(room - 30, 220);
}

std::optional<int> CalendarColumnView::formMaxHeight() const {
    const QWidget* anchor = formAnchor();
    const QScreen* screen = anchor->screen();
    if (!anchor->window() || !screen)
        return std::nullopt;
    return formMaxHeight(screen->availableGeometry(),
                         QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()), width() >= wideFrom);
}

QPoint CalendarColumnView::formPosition(const QRect& room, const QRect& cell, const QSize& form, bool wide) {
    // right() and bottom() are the last pixel inside, hence each + 1. With a form 360 wide and a
    // cell from 800 to 839, the wide layout puts it at 440. For a cell from 200 to 239 that would
    // be -160, so on a screen starting at 0 it goes to the right side at 240.
    QPoint at = wide ? QPoint(cell.left() - form.width(), cell.center().y() - form.height() / 2)
                     : QPoint(cell.center().x() - form.width() / 2, cell.bottom() + 1);
    if (room.isEmpty())
        return at;
    // No room on the preferred side: the other side, so that the form never covers its day.
    if (wide && at.x() < room.left() && cell.right() + 1 + form.width() <= room.right() + 1)
        at.setX(cell.right() + 1);
    if (!wide && at.y() + form.height() > room.bottom() + 1 && cell.top() - form.height() >= room.top())
        at.setY(cell.top() - form.height());
    // The upper bound is never let below the lower one, as std::clamp requires. A form larger than
    // the room keeps its left and top edges in view.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - form.width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - form.height())));
    return at;
}

void CalendarColumnView::presentForm() {
    const auto limit = formMaxHeight();
    // With no limit known, INT_MAX leaves the fitting height as it is.
    const int height = std::min(m_formView->fittingHeight(), limit.value_or(INT_MAX));
    m_formWindow->resize(EventFormView::formWidth, height);
    m_formView->setGeometry(0, 0, EventFormView::formWidth, height);
    // Beside the selected day in a wide column, under it in a narrow one; without a selected
    // cell beside the day list or under the month.
    const bool wide = width() >= wideFrom;
    QWidget* anchor = formAnchor();
    const QRect cell(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QScreen* screen = anchor->screen();
    m_formWindow->move(formPosition(screen ? screen->availableGeometry() : QRect(), cell,
                                    QSize(EventFormView::formWidth, height), wide));
    m_formWindow->show();
    m_formWindow->raise();
    m_formWindow->activateWindow();
    m_formView->titleField()->setFocus(Qt::OtherFocusReason);
    // Run after show(), because the filter is wanted only once the window is visible.
    updateFiltering();
    qCDebug(Log::calendar()) << "event form shown at" << m_formWindow->geometry();
    emit formShownChanged(true);
}

void CalendarColumnView::formSizeChanged() {
    if (!showsForm())
        return;
    const auto limit = formMaxHeight();
    const int height = std::min(m_formView->fittingHeight(), limit.value_or(INT_MAX));
    if (height == m_formWindow->height())
        return;
    // The top edge stays; the window stays on the screen.
    QPoint at = m_formWindow->pos();
    if (const QScreen* screen = m_formWindow->screen()) {
        const QRect room = screen->availableGeometry();
        // On a screen ending at 1040, a form at 700 that grows to 400 moves up to 640.
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - height)));
    }
    m_formWindow->setGeometry(QRect(at, QSize(EventFormView::formWidth, height)));
    m_formView->setGeometry(0, 0, EventFormView::formWidth, height);
}

// Returning early for a hidden form makes repeated calls harmless and sends
// formShownChanged(false) only for a form that was open.
void CalendarColumnView::closeForm() {
    if (!m_formWindow || m_formWindow->isHidden())
        return;
    m_formWindow->hide();
    qCDebug(Log::calendar()) << "event form closed";
    updateFiltering();
    m_monthView->setFocus(Qt::OtherFocusReason);
    emit formShownChanged(false);
}

bool CalendarColumnView::eventFilter(QObject* watched, QEvent* event) {
    // The application filter also sees presses on their way to a QWindow, which is no widget;
    // those are passed over. The click that closes the form is not swallowed.
    if (showsForm() && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        // Menus and the calendar of a day button are popups of the form, and questions asked
        // over it (the span of a repeating event) are modal: clicks there keep it.
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        if (window != m_formWindow && window->windowType() != Qt::Popup && window != m_dayPopover &&
            !window->isModal()) {
            qCDebug(Log::calendar()) << "a click in" << window->objectName() << "closes the event form";
            closeForm();
        }
    }
    if (!m_dayPopover)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        closeDayPopover();
        // Swallowed, so that this Escape closes the popover and nothing else.
        return true;
    }
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() == m_dayPopover)
        return false;
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() == Qt::LeftButton && widget->window() == window()) {
        // Looked up in the month's own coordinates, since the press may have landed on any child
        // of this window.
        const QPoint inMonth = m_monthView->mapFromGlobal(press->globalPosition().toPoint());
        // A click on another day moves the popover to it.
        if (m_monthView->isVisible() && m_monthView->dayCell(inMonth))
            return false;
    }
    closeDayPopover();
    // The press goes on, so the click that closes the popover still does its work where it landed.
    return false;
}

// True means the key is claimed. Refresh and search are claimed even with no controller to act on
// them, a digit only if selectTab() accepts it.
bool CalendarColumnView::handleShortcut(QKeyEvent* event) {
    const KeyPress press = KeyEvents::press(*event);
    if (Shortcuts::matches(u"calendar.refresh", press)) {
        if (m_controller)
            m_controller->refreshCalendars();
        return true;
    }
    if (Shortcuts::matches(u"calendar.search", press)) {
        if (m_controller && m_controller->isSearching())
            m_searchView->focusField();
        else if (m_controller)
            m_controller->beginSearch();
        return true;
    }
    // The keypad flag is left out, so Ctrl with a keypad digit counts as well. Ctrl+3 asks for tab
    // 3, while Ctrl+Shift+3 does not match.
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    if (held == Qt::ControlModifier && key >= Qt::Key_1 && key <= Qt::Key_9 && m_controller)
        return m_controller->selectTab(key - Qt::Key_0);
    return false;
}

bool CalendarColumnView::event(QEvent* event) {
    // The column's keys come before the focused widget's own use of them.
    if (event->type() == QEvent::ShortcutOverride && handleShortcut(static_cast<QKeyEvent*>(event))) {
        // Qt sends this event ahead of the key press; accepting it keeps a QShortcut from taking
        // the same key.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void CalendarColumnView::keyPressEvent(QKeyEvent* event) {
    // Shortcuts have already run in event(); handling them here too would run them twice.
    QWidget::keyPressEvent(event);
}

} // namespace brindlet
