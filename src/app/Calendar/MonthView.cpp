/*
 * Shows a month as a grid of day cells and turns keys, wheel, clicks and drops into calls on the
 * controller, which holds the selection. New data comes in through show, which may picture the old
 * month, then fill loads the widgets and layoutAll decides what fits; slideIfPending afterwards
 * plays the slide that show prepared. Finger scrolling runs through scrolled, follow and letGo,
 * and its strip stays up until show brings the landing month or a timer ends it. While a strip is
 * up m_hidesDays keeps the real cells hidden, and endSlide is the one place that resets this
 * state.
 */
#include "app/Calendar/MonthView.h"

#include "app/Calendar/CalendarColors.h"
#include "app/Calendar/CalendarColumnActions.h"
#include "app/Calendar/DayCellView.h"
#include "app/Calendar/EventRowView.h"
#include "app/Calendar/MonthPickerView.h"
#include "app/Calendar/MonthSlideView.h"
#include "app/Calendar/MonthTitleButton.h"
#include "app/Look/Motion.h"
#include "app/Look/TextTint.h"
#include "app/Look/Theme.h"
#include "core/Calendar/EventDragPayload.h"
#include "core/Calendar/MonthLayout.h"
#include "core/DateFormatters.h"
#include "core/Look/ThemePalette.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <utility>

namespace brindlet {

MonthView::MonthView(QWidget* parent)
    : QWidget(parent), m_title(new MonthTitleButton(this)), m_previous(new QToolButton(this)),
      m_next(new QToolButton(this)), m_today(new QPushButton(this)) {
    setObjectName(QStringLiteral("calendar.month"));
    //: Calendar: accessibility name of the month view
    setAccessibleName(tr("Month"));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    m_previous->setObjectName(QStringLiteral("calendar.previous"));
    m_next->setObjectName(QStringLiteral("calendar.next"));
    //: Calendar: button that shows the month before / after
    m_previous->setIcon(
        Theme::symbol(QStringLiteral("chevron.left"), 11, QFont::Normal, tr("Previous month")));
    m_next->setIcon(Theme::symbol(QStringLiteral("chevron.right"), 11, QFont::Normal, tr("Next month")));
    m_previous->setAccessibleName(tr("Previous month"));
    m_next->setAccessibleName(tr("Next month"));
    // Without focus of their own, the buttons leave the keyboard with the month when they are
    // clicked.
    for (QToolButton* button : {m_previous, m_next}) {
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    //: Calendar: button that goes to today
    m_today->setText(tr("Today"));
    //: Calendar: Today's tooltip; T is the key that does it, keep it
    m_today->setToolTip(tr("Go to today (T)"));
    m_today->setFont(Theme::font(13));
    m_today->setFocusPolicy(Qt::NoFocus);
    connect(m_previous, &QToolButton::clicked, this, [this] { moveMonths(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { moveMonths(1); });
    connect(m_today, &QPushButton::clicked, this, [this] {
        if (m_controller)
            m_controller->select(m_controller->now());
    });
    connect(m_title, &MonthTitleButton::clicked, this, [this] {
        if (m_picker)
            closeMonthPicker();
        else
            showMonthPicker();
    });
    const QLocale locale;
    const Qt::DayOfWeek first = locale.firstDayOfWeek();
    for (int index = 0; index < 7; ++index) {
        // Qt counts weekdays from Monday = 1 to Sunday = 7. With Sunday first, index 0 gives 6 % 7
        // + 1 = 7 and index 1 gives 7 % 7 + 1 = 1. fill sets the names again from the calendar's
        // own first weekday.
        const int weekday = (int(first) - 1 + index) % 7 + 1;
        auto* label = new QLabel(locale.standaloneDayName(weekday, QLocale::NarrowFormat), this);
        label->setFont(Theme::font(10, QFont::Medium));
        label->setAlignment(Qt::AlignCenter);
        TextTint::apply(label, ThemePalette::quietText());
        m_weekdayLabels.append(label);
    }
}

int MonthView::preferredHeight() const {
    // Before the first grid arrives, six weeks are assumed.
    return MonthLayout::preferredHeight(m_grid ? int(m_grid->weeks.size()) : 6, Theme::textScale());
}

void MonthView::show(const MonthGrid& grid, const QDateTime& selected, const QList<CalendarEvent>& events,
                     const QList<CalendarInfo>& calendars) {
    // A change of month slides: the picture of the old month is taken before the refill.
    const bool changed = m_shown && m_shown->grid.month != grid.month;
    // True when this is the month the fingers let go towards: its slide has already been seen, so
    // the strip is taken away and no second slide is prepared.
    const bool landed = m_landingMonth && *m_landingMonth == grid.month;
    // Another month arriving while a strip is up ends that strip as well, since its pictures no
    // longer fit.
    if (landed || (changed && m_slideView))
        endSlide();
    m_pendingSlide.reset();
    // way is 1 for a later month, which will come in from the right, and -1 for an earlier one.
    // Only the old picture is kept here; the new one can be taken only after fill.
    if (changed && !landed && canSlide())
        if (auto old = picture())
            m_pendingSlide = PendingSlide{*old, grid.month > m_shown->grid.month ? 1 : -1};
    m_shown = Shown{grid, selected, events, calendars};
    fill(grid, selected, events, calendars);
}

// Loads the widgets without touching m_shown, so beginFollowing can fill in the neighbouring
// months for their pictures and then put the shown month back.
void MonthView::fill(const MonthGrid& grid, const QDateTime& selected, const QList<CalendarEvent>& events,
                     const QList<CalendarInfo>& calendars) {
    m_grid = grid;
    m_title->setTitle(DateFormatters::fromTemplate(QStringLiteral("MMMMyyyy"))->format(grid.month));
    const CalendarMath calendar = m_controller ? m_controller->calendar() : CalendarMath::current();
    const QDateTime now = m_controller ? m_controller->now() : QDateTime::currentDateTimeUtc();
    const QList<QDateTime> days = grid.days();
    const QLocale locale;
    for (int index = 0; index < m_weekdayLabels.size(); ++index) {
        const int weekday = (int(calendar.firstWeekday()) - 1 + index) % 7 + 1;
        m_weekdayLabels[index]->setText(locale.standaloneDayName(weekday, QLocale::NarrowFormat));
    }
    // Labels and cells are kept for reuse: the lists grow to the largest grid seen, and what a
    // shorter month does not need is hidden.
    while (m_weekLabels.size() < grid.weeks.size()) {
        auto* label = new QLabel(this);
        label->setFont(Theme::font(9));
        label->setAlignment(Qt::AlignCenter);
        TextTint::apply(label, ThemePalette::quietText());
        m_weekLabels.append(label);
    }
    while (m_days.size() < days.size()) {
        auto* cell = new DayCellView(this);
        connect(cell, &DayCellView::clicked, this, [this](const QDateTime& day, int clicks) {
            setFocus(Qt::MouseFocusReason);
            if (!m_controller)
                return;
            // A count of two or more opens a new event on the day instead of selecting it, and
            // dayClicked is not emitted.
            if (clicks >= 2) {
                m_controller->newEvent(day);
                return;
            }
            m_controller->select(day);
            emit dayClicked(day);
        });
        // The cells are children of the month.
        cell->menuProvider = [this](const QDateTime& day) -> std::unique_ptr<QMenu> {
            if (m_controller)
                m_controller->select(day);
            return nullptr;
        };
        m_days.append(cell);
    }
    for (qsizetype index = 0; index < m_weekLabels.size(); ++index) {
        const bool shown = index < grid.weeks.size();
        m_weekLabels[index]->setVisible(shown);
        if (shown)
            m_weekLabels[index]->setText(QString::number(grid.weeks[index].number));
    }
    // layoutAll uses this row to choose which weeks stay visible when the height is short. A
    // selected day outside the grid leaves it at the first row.
    m_selectedRow = 0;
    for (qsizetype index = 0; index < days.size(); ++index)
        if (calendar.isSameDay(days[index], selected)) {
            m_selectedRow = int(index / 7);
            break;
        }
    // Equal data pointers and sizes mean the same shared list, which saves comparing the events
    // one by one. m_indexedEvents holds on to that list, so its memory cannot be reused for other
    // events meanwhile. An equal list in other memory only costs a rebuild.
    if (events.constData() != m_indexedEvents.constData() || events.size() != m_indexedEvents.size() ||
        days != m_indexedDays) {
        m_dayIndex = DayIndex(days, events, calendar);
        m_indexedEvents = events;
        m_indexedDays = days;
    }
    const QDate month = calendar.day(grid.month);
    for (qsizetype index = 0; index < m_days.size(); ++index) {
        DayCellView* cell = m_days[index];
        if (index >= days.size()) {
            cell->hide();
            continue;
        }
        // Shows the cell for now; layoutAll at the end hides it again if its row does not fit or a
        // strip is up.
        cell->show();
        const QDateTime& day = days[index];
        QList<QColor> dots;
        for (const QString& id : m_dayIndex.dots(index))
            dots.append(CalendarColors::color(calendars, id));
        const QDate date = calendar.day(day);
        cell->configure(day, date.month() == month.month() && date.year() == month.year(),
                        calendar.isSameDay(day, now), calendar.isSameDay(day, selected), dots);
    }
    layoutAll();
}

// Hidden cells are skipped because they keep a geometry that may overlap the header or other
// widgets. The header, the week numbers and the space outside the cells give null.
DayCellView* MonthView::dayCell(const QPoint& point) const {
    for (DayCellView* cell : m_days)
        if (cell->isVisible() && cell->geometry().contains(point))
            return cell;
    return nullptr;
}

void MonthView::resizeEvent(QResizeEvent*) {
    layoutAll();
}

void MonthView::layoutAll() {
    using MonthLayout::rnd;
    const double s = Theme::textScale();
    const int width = this->width();
    const int height = this->height();
    const int header = MonthLayout::headerHeight(s);
    const int inset = width < 120 ? 0 : 6;
    const int todayWidth = m_today->sizeHint().width();
    // Measured from the text and not from the title's label, whose width depends on the room being
    // shared out here.
    const int titleWidth =
        m_title->title().isEmpty()
            ? 0
            : QFontMetrics(Theme::font(13, QFont::DemiBold)).horizontalAdvance(m_title->title()) + 4;
    // The 60 is the margin of 8, two arrows of 22 and the gaps of 2 between the parts; the 9 and
    // 12 are the chevron and padding that MonthTitleButton adds to its text. Today gives way
    // before the title has to be cut.
    const bool todayShows = width >= 230 && width - 60 - todayWidth - inset >= titleWidth + rnd(9 * s) + 12;
    const bool arrowsShow = width >= 150;
    m_previous->setVisible(arrowsShow);
    m_next->setVisible(arrowsShow);
    m_today->setVisible(todayShows);
    // x is the right edge of the space still free, and the parts are placed from right to left.
    // With a width of 300 and a Today of 60, the next arrow is at 270, Today at 208, the previous
    // arrow at 184, and the title gets 174 from x 6.
    int x = width - 8;
    if (arrowsShow) {
        m_next->setGeometry(x - 22, 6, 22, 22);
        x = x - 22 - 2;
    }
    if (todayShows) {
        const int h = std::min(header - 6, m_today->sizeHint().height());
        m_today->setGeometry(x - todayWidth, rnd((header - h) * 0.5), todayWidth, h);
        x = x - todayWidth - 2;
    }
    if (arrowsShow) {
        m_previous->setGeometry(x - 22, 6, 22, 22);
        x = x - 22 - 2;
    }
    m_title->setGeometry(inset, 0, std::max(x - 2 - inset, 1), header);

    const auto columns = MonthLayout::columns(width, s);
    int widest = 0;
    for (QLabel* label : m_weekdayLabels)
        widest = std::max(widest, label->sizeHint().width());
    // Columns narrower than the widest weekday letter, or than 16, show neither names nor days.
    const double minimumLabel = std::max(widest + 1, 16);
    // As high as their row: their font grows with the text size.
    const int weekdayHeight = MonthLayout::weekdayRowHeight(s);
    const bool weekdaysShow = height >= header + weekdayHeight && columns.cellWidth >= minimumLabel;
    for (int index = 0; index < m_weekdayLabels.size(); ++index) {
        m_weekdayLabels[index]->setGeometry(
            QRectF(columns.firstDayX() + index * columns.cellWidth, header, columns.cellWidth, weekdayHeight)
                .toRect());
        m_weekdayLabels[index]->setVisible(weekdaysShow);
    }
    const int weeks = m_grid ? int(m_grid->weeks.size()) : 6;
    const int gridTop = header + MonthLayout::weekdayRowHeight(s);
    // When not all weeks fit, only a band of rows is shown. Rows are placed relative to its first
    // one: with first 2 and count 3, rows 2 to 4 show and row 2 sits at gridTop.
    const auto rows = MonthLayout::visibleRows(weeks, m_selectedRow, height, s);
    const bool rowsShow = rows.height >= 14 && columns.cellWidth >= minimumLabel;
    const auto inBand = [&rows](int row) { return row >= rows.first && row < rows.first + rows.count; };
    for (int index = 0; index < weeks && index < m_weekLabels.size(); ++index) {
        QLabel* label = m_weekLabels[index];
        label->setVisible(rowsShow && inBand(index) && width >= 200 && !m_hidesDays);
        const int small = rnd(12 * s);
        label->setGeometry(
            6, int(gridTop + (index - rows.first) * rows.height + rnd((rows.height - small) * 0.5)),
            int(columns.weekColumn), small);
    }
    // Keeps the strip over the days when the view is resized during a slide.
    if (m_slideView)
        m_slideView->setGeometry(dayGridRect());
    if (!m_grid)
        return;
    const qsizetype dayCount = m_grid->weeks.size() * 7;
    // Cells past the grid's last week are not touched here; fill has hidden them.
    for (qsizetype index = 0; index < dayCount && index < m_days.size(); ++index) {
        const int row = int(index / 7);
        DayCellView* cell = m_days[index];
        cell->setVisible(rowsShow && inBand(row) && !m_hidesDays);
        cell->setGeometry(QRectF(columns.firstDayX() + (index % 7) * columns.cellWidth,
                                 gridTop + (row - rows.first) * rows.height, columns.cellWidth, rows.height)
                              .toRect());
    }
}

void MonthView::moveDays(int days) {
    if (!m_controller)
        return;
    // Counts from the controller's selected day, not from anything kept in this view. A target the
    // calendar cannot express leaves the selection alone.
    const QDateTime target = m_controller->calendar().addDays(m_controller->selectedDay(), days);
    if (target.isValid())
        m_controller->selectAnnouncingMonth(target);
}

void MonthView::moveMonths(int months) {
    if (!m_controller)
        return;
    const QDateTime target = m_controller->calendar().addMonths(m_controller->selectedDay(), months);
    if (target.isValid())
        m_controller->selectAnnouncingMonth(target);
}

void MonthView::keyPressEvent(QKeyEvent* event) {
    if (!m_controller) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Shift is not among these, so unlike in the month picker a key pressed with Shift still
    // works.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        moveDays(-1);
        return;
    case Qt::Key_Right:
        moveDays(1);
        return;
    case Qt::Key_Up:
        moveDays(-7);
        return;
    case Qt::Key_Down:
        moveDays(7);
        return;
    case Qt::Key_PageUp:
        moveMonths(-1);
        return;
    case Qt::Key_PageDown:
        moveMonths(1);
        return;
    case Qt::Key_T:
        m_controller->select(m_controller->now());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_controller->newEvent(m_controller->selectedDay());
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void MonthView::wheelEvent(QWheelEvent* event) {
    // One adapter for touchpads and wheels: pixels where the device gives them, else the wheel's
    // eighths of a degree; "natural" scrolling is turned back into the finger's direction.
    QPointF delta =
        event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 8.0 : QPointF(event->pixelDelta());
    if (event->inverted())
        delta = -delta;
    SidewaysDrag::Phase phase = SidewaysDrag::Phase::none;
    if (event->phase() == Qt::ScrollBegin)
        phase = SidewaysDrag::Phase::began;
    else if (event->phase() == Qt::ScrollUpdate)
        phase = SidewaysDrag::Phase::changed;
    else if (event->phase() == Qt::ScrollEnd)
        phase = SidewaysDrag::Phase::ended;
    // Accepted first and taken back by ignore() below when the movement is not used, so that a
    // parent can scroll with it.
    event->accept();
    const double seconds = double(event->timestamp()) / 1000.0;
    // Where no strip can be shown, a sideways swipe steps whole months through m_swipe; otherwise
    // m_drag lets the strip follow the fingers.
    if (!canSlide()) {
        using SwipePhase = SidewaysSwipe::Phase;
        const SwipePhase swipe = phase == SidewaysDrag::Phase::began     ? SwipePhase::began
                                 : phase == SidewaysDrag::Phase::changed ? SwipePhase::changed
                                 : phase == SidewaysDrag::Phase::ended   ? SwipePhase::ended
                                                                         : SwipePhase::none;
        const auto result =
            m_swipe.handle(delta.x(), delta.y(), swipe, event->phase() == Qt::ScrollMomentum, seconds);
        if (result.kind == SidewaysSwipe::Result::Kind::step)
            moveMonths(result.step);
        else if (result.kind == SidewaysSwipe::Result::Kind::ignored)
            event->ignore();
        return;
    }
    if (!scrolled(delta.x(), delta.y(), phase, event->phase() == Qt::ScrollMomentum, seconds))
        event->ignore();
}

// Acts on what the drag tracker makes of the movement. Returns false only when the movement is not
// the month's, which lets wheelEvent pass it on.
bool MonthView::scrolled(double dx, double dy, SidewaysDrag::Phase phase, bool momentum, double seconds) {
    using Kind = SidewaysDrag::Result::Kind;
    const auto result = m_drag.handle(dx, dy, phase, momentum, seconds);
    switch (result.kind) {
    case Kind::follow:
        follow(result.travel);
        return true;
    case Kind::letGo:
        letGo(result.travel, result.velocity);
        return true;
    case Kind::step:
        moveMonths(result.step);
        return true;
    case Kind::snapBack:
        // Only a strip that is following the fingers goes back; one already on its way to another
        // month is left to land.
        if (m_followsFingers && m_slideView && !m_landingMonth) {
            QPointer<MonthView> self(this);
            QPointer<MonthSlideView> slide(m_slideView);
            m_slideView->slide(0, 0.14, [self, slide] {
                // A late callback must not end a newer strip, so it acts only while its own strip
                // is the current one.
                if (self && self->m_slideView == slide)
                    self->endSlide();
            });
        }
        return true;
    case Kind::consumed:
        return true;
    case Kind::ignored:
        return false;
    }
    return false;
}

// The area below the weekday names in full width, so the week numbers are in the pictures and
// slide along with the days. Pictures and strip use the same rectangle and so line up.
QRect MonthView::dayGridRect() const {
    const double s = Theme::textScale();
    const int top = MonthLayout::headerHeight(s) + MonthLayout::weekdayRowHeight(s);
    return QRect(0, top, width(), std::max(height() - top, 0));
}

bool MonthView::canSlide() const {
    if (!m_slidesInChecks) {
        // Nothing to watch: reduced motion, headless runs and the offscreen platform.
        if (Theme::reduceMotion() || !Motion::runs() ||
            QGuiApplication::platformName() == QStringLiteral("offscreen"))
            return false;
        if (!window() || !window()->isVisible())
            return false;
    }
    // The checks' flag lifts the conditions on motion, window and visibility, but the width and
    // the cells below are still required.
    if (!isVisible() && !m_slidesInChecks)
        return false;
    if (width() < 40 || m_days.isEmpty())
        return false;
    // A month too small to show any day has nothing to slide. During a slide the cells are hidden
    // on purpose, so m_hidesDays counts as having them.
    return m_hidesDays || std::any_of(m_days.cbegin(), m_days.cend(),
                                      [](const DayCellView* cell) { return !cell->isHidden(); });
}

// Pictures the day grid as it would look without a strip: the strip is hidden and the cells are
// shown for the grab, then both go back as they were. Otherwise a picture taken during a slide
// would show the strip. Returns nothing when the grid has no area or the grab fails.
std::optional<QPixmap> MonthView::picture() {
    layoutAll();
    const QRect rect = dayGridRect();
    if (rect.width() < 1 || rect.height() < 1)
        return std::nullopt;
    const bool hidden = m_slideView && !m_slideView->isHidden();
    if (hidden)
        m_slideView->hide();
    const bool hides = m_hidesDays;
    if (hides) {
        m_hidesDays = false;
        layoutAll();
    }
    QPixmap made = grab(rect);
    if (hides) {
        m_hidesDays = true;
        layoutAll();
    }
    if (hidden)
        m_slideView->show();
    if (made.isNull())
        return std::nullopt;
    return made;
}

bool MonthView::beginFollowing() {
    if (!m_shown || !m_controller || !canSlide())
        return false;
    // An older strip is ended first, since the pictures are to be of the real cells.
    if (m_slideView)
        endSlide();
    emit dragBegan();
    QMap<int, QPixmap> pictures;
    const auto here = picture();
    if (!here)
        return false;
    pictures.insert(0, *here);
    const Shown shown = *m_shown;
    for (int way : {-1, 1}) {
        const CalendarColumnActions::Neighbor neighbor = m_controller->neighbor(way);
        // The real cells are filled with the neighbouring month just to be pictured. If that
        // picture fails, its side of the strip stays empty.
        fill(neighbor.grid, neighbor.selected, neighbor.events, shown.calendars);
        if (const auto made = picture())
            pictures.insert(way, *made);
    }
    // Must come before the strip goes up: if the fingers return to the start, endSlide uncovers
    // these cells as they are.
    fill(shown.grid, shown.selected, shown.events, shown.calendars);
    startSlide(new MonthSlideView(dayGridRect(), pictures, this));
    m_followsFingers = true;
    return true;
}

void MonthView::follow(double travel) {
    if (!m_followsFingers) {
        // The first movement puts up the strip; while a month is landing, further movement is
        // ignored.
        if (m_landingMonth || !beginFollowing())
            return;
    }
    if (!m_slideView || m_slideView->isSliding())
        return;
    // The strip has one month on each side, so it never goes further than one width.
    m_slideView->setOffset(std::clamp(travel, -double(width()), double(width())));
}

void MonthView::letGo(double travel, double velocity) {
    if (!m_followsFingers || !m_slideView || m_landingMonth || !m_shown)
        return;
    const MonthLetGo decision = MonthLetGo::decide(travel, velocity, width(), m_slideView->offset());
    const CalendarMath calendar = m_controller ? m_controller->calendar() : CalendarMath::current();
    if (decision.way != 0) {
        const QDateTime month = calendar.addMonths(m_shown->grid.month, decision.way);
        // Set before the slide starts, so that follow, snapBack and a second letGo keep out of it.
        // The month is taken from a MonthGrid, the same form as grid.month, because show compares
        // the two for equality.
        if (month.isValid())
            m_landingMonth = MonthGrid(month, calendar).month;
    }
    QPointer<MonthView> self(this);
    QPointer<MonthSlideView> slide(m_slideView);
    const int way = decision.way;
    m_slideView->slide(decision.target, decision.duration, [self, slide, way] {
        if (!self || self->m_slideView != slide)
            return;
        if (way == 0) {
            self->endSlide();
            return;
        }
        if (self->m_controller) {
            // Moves the selected day, not the first of the month. The strip is left up here: it
            // covers the old days until show is called with the landing month.
            const QDateTime day =
                self->m_controller->calendar().addMonths(self->m_controller->selectedDay(), way);
            if (day.isValid())
                self->m_controller->selectAnnouncingMonth(day);
        }
        // When the landing month's show does not come, the picture goes anyway.
        QTimer::singleShot(1000, self, [self, slide] {
            if (self && self->m_slideView == slide)
                self->endSlide();
        });
    });
}

// Replaces any strip already up. The cells are hidden beneath the new one, so they do not show
// through where a picture is lacking.
void MonthView::startSlide(MonthSlideView* view) {
    if (m_slideView)
        m_slideView->deleteLater();
    m_slideView = view;
    view->raise();
    view->show();
    m_hidesDays = true;
    layoutAll();
}

// Can be called with no strip up. The pointer is cleared first, so callbacks waiting for this
// strip no longer match it. deleteLater is needed because the call may come from the strip's own
// animation.
void MonthView::endSlide() {
    m_landingMonth.reset();
    m_followsFingers = false;
    if (m_slideView) {
        MonthSlideView* view = m_slideView;
        m_slideView = nullptr;
        view->hide();
        view->deleteLater();
    }
    m_hidesDays = false;
    layoutAll();
}

// To be called after show, once the new month is in the cells. The pending slide is taken out in
// any case, so one that cannot run now does not turn up later.
void MonthView::slideIfPending() {
    const auto pending = std::exchange(m_pendingSlide, std::nullopt);
    if (!pending || !canSlide())
        return;
    const auto now = picture();
    if (!now)
        return;
    auto* view = new MonthSlideView(dayGridRect(), {{0, pending->picture}, {pending->way, *now}}, this);
    startSlide(view);
    QPointer<MonthView> self(this);
    QPointer<MonthSlideView> slide(view);
    // With way 1 and a width of 300 the new picture lies at 300, and moving the strip to -300
    // brings it to 0. The cells beneath already hold the same month when the strip goes.
    view->slide(-pending->way * width(), 0.3, [self, slide] {
        if (self && self->m_slideView == slide)
            self->endSlide();
    });
}

namespace {

std::optional<EventDragPayload::Dragged> dragged(const QMimeData* data) {
    if (!data)
        return std::nullopt;
    return EventDragPayload::read([data](const QString& type) -> std::optional<QString> {
        if (!data->hasFormat(type))
            return std::nullopt;
        return QString::fromUtf8(data->data(type));
    });
}

} // namespace

// Decides what a drop at this point would do and marks the day it would land on. Ctrl asks for a
// copy.
Qt::DropAction MonthView::dropAction(const QDropEvent& event) {
    using EventDragPayload::Operation;
    const auto item = dragged(event.mimeData());
    DayCellView* cell = dayCell(event.position().toPoint());
    EventDragPayload::DropCase drop;
    drop.fromOwnRow = qobject_cast<EventRowView*>(event.source()) != nullptr;
    drop.readable = item.has_value();
    drop.overDay = cell != nullptr && m_controller != nullptr;
    drop.copyHeld = event.modifiers().testFlag(Qt::ControlModifier);
    // The two checks use item, cell and m_controller without testing them, so they may run only
    // when readable and overDay are both true.
    const Operation operation = EventDragPayload::decide(
        drop, [&] { return m_controller->canMove(item->id, item->from, cell->day()); },
        [&] { return m_controller->canCopy(item->id, cell->day()); });
    setDropCell(operation == Operation::none ? nullptr : cell);
    if (operation == Operation::none)
        return Qt::IgnoreAction;
    return operation == Operation::copy ? Qt::CopyAction : Qt::MoveAction;
}

// Keeps at most one cell marked: the old one is cleared before the new one is set.
void MonthView::setDropCell(DayCellView* cell) {
    if (m_dropCell == cell)
        return;
    if (m_dropCell)
        m_dropCell->setDropTarget(false);
    m_dropCell = cell;
    if (cell)
        cell->setDropTarget(true);
}

void MonthView::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
    // Entering is accepted for the type alone, so that moves over the gaps between days follow.
    if (event->mimeData()->hasFormat(QString::fromLatin1(EventDragPayload::eventType)) &&
        qobject_cast<EventRowView*>(event->source()))
        event->accept();
}

void MonthView::dragMoveEvent(QDragMoveEvent* event) {
    const Qt::DropAction action = dropAction(*event);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    // The answer holds for the whole cell, so Qt need not ask again for each movement inside it.
    event->accept(m_dropCell ? m_dropCell->geometry() : QRect());
}

void MonthView::dragLeaveEvent(QDragLeaveEvent*) {
    setDropCell(nullptr);
}

void MonthView::dropEvent(QDropEvent* event) {
    const auto item = dragged(event->mimeData());
    // Read before setDropCell clears it. It is the day the last move accepted, so a drop where the
    // last move was refused finds null and is ignored.
    DayCellView* cell = m_dropCell;
    const bool copies = event->modifiers().testFlag(Qt::ControlModifier);
    setDropCell(nullptr);
    if (!item || !cell || !qobject_cast<EventRowView*>(event->source())) {
        event->ignore();
        return;
    }
    event->setDropAction(copies ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
    if (!m_controller)
        return;
    if (copies)
        m_controller->copy(item->id, item->from, cell->day());
    else
        m_controller->move(item->id, item->from, cell->day());
}

void MonthView::showMonthPicker() {
    if (!m_grid || m_picker)
        return;
    const CalendarMath calendar = m_controller ? m_controller->calendar() : CalendarMath::current();
    auto* picker = new MonthPickerView(m_grid->month, calendar, this);
    m_picker = picker;
    connect(picker, &MonthPickerView::picked, this, [this](const QDateTime& month) {
        // month refers to an entry in the picker's own list. It stays valid after closing because
        // the picker is deleted only later, from the event loop.
        closeMonthPicker();
        if (m_controller)
            m_controller->goToMonth(month);
    });
    connect(picker, &MonthPickerView::closed, this, &MonthView::closeMonthPicker);
    m_title->setOpen(true);
    const QRect hover = m_title->hoverRect();
    // bottom() is the last row inside the hover area, so + 1 puts the popup directly below it.
    picker->move(m_title->mapToGlobal(QPoint(hover.left(), hover.bottom() + 1)));
    picker->show();
    picker->setFocus(Qt::PopupFocusReason);
}

void MonthView::closeMonthPicker() {
    if (!m_picker)
        return;
    MonthPickerView* picker = m_picker;
    // Cleared before hide(), because hiding emits closed, which leads back here; the second call
    // then finds no picker and returns.
    m_picker.clear();
    m_title->setOpen(false);
    // Asked before hiding, which takes the focus away. The month takes the keyboard back only if
    // the picker had it, so a focus moved elsewhere is left alone.
    const bool hadFocus = picker->hasFocus();
    picker->hide();
    picker->deleteLater();
    if (hadFocus)
        setFocus(Qt::PopupFocusReason);
}

} // namespace brindlet
