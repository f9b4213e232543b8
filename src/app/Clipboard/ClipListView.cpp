/*
 * Lists clips in a scrolling table that has row views only for the rows in sight. show() takes the
 * clips into m_rows, computeTops() works out their places, and layoutRows() hands the pooled views
 * to visible rows, on each scroll too. A press installs a filter on the application and ends as a
 * click, a reordering with a lifted picture, or a drag out of the list. While a dropped picture is
 * landing, new contents wait in m_pendingShow. The "row" property ties a view to its row, and -1
 * marks it as free or due to be configured again.
 */
#include "app/Clipboard/ClipListView.h"

#include "app/Clipboard/ClipRowView.h"
#include "app/Clipboard/ClipTableRowView.h"
#include "app/Clipboard/ClipTableView.h"
#include "app/Clipboard/ClipboardController.h"
#include "app/Clipboard/ClipboardService.h"
#include "app/Kit/ShownMinuteTick.h"
#include "app/Look/Motion.h"
#include "app/Look/Theme.h"
#include "core/Text/Reordering.h"
#include "platform/Headless/Headless.h"
#include "platform/Headless/WindowChoice.h"

#include <QApplication>
#include <QDrag>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace brindlet {
namespace {

constexpr double pressSlop = 4;
constexpr double sideLeave = 2;
constexpr double endLeave = 40;
constexpr double autoscrollZone = 24;

} // namespace

ClipListView::ClipListView(QWidget* parent)
    : SlimScrollView(parent), m_table(new ClipTableView(this)), m_autoscrollTimer(new QTimer(this)) {
    setFrameShape(QFrame::NoFrame);
    // The table's size is set by hand in computeTops() and resizeEvent(), since its height comes
    // from the rows and not from a size hint.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(m_table);
    m_table->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        layoutRows();
        // Rows move below a pointer that stands still, which brings no mouse event, so each
        // visible row is told to check it.
        for (ClipTableRowView* view : std::as_const(m_pool))
            if (view->isVisible())
                view->row()->followPointer();
    });
    m_autoscrollTimer->setInterval(16);
    // Near an edge the scrolling must go on while the pointer rests, so the timer repeats follow()
    // about every 16 ms with the last known position.
    connect(m_autoscrollTimer, &QTimer::timeout, this, [this] {
        if (m_press && m_press->lifted)
            follow(false);
    });
}

ClipListView::~ClipListView() {
    qApp->removeEventFilter(this);
}

void ClipListView::setController(ClipboardController* controller) {
    m_controller = controller;
    // The old tick goes first, as it was made with the old controller's clock. A null controller
    // leaves none running.
    m_dates.reset();
    if (controller) {
        m_dates = std::make_unique<ShownMinuteTick>(*this, controller->service().clock(),
                                                    [this] { refreshDates(); });
    }
}

bool ClipListView::keepsDatesCurrent() const {
    return m_dates && m_dates->isActive();
}

void ClipListView::refreshDates() {
    if (!m_controller)
        return;
    const QDateTime now = m_controller->now();
    for (ClipTableRowView* view : std::as_const(m_pool)) {
        const int row = view->property("row").toInt();
        if (row >= 0 && row < m_rows.size())
            view->row()->refreshDate(m_rows.at(row), now);
    }
}

// A kept clip with a name gets 12 more for it. At a text scale of 1.25 the heights are 65 and 77.
double ClipListView::rowHeight(const Clip& clip) {
    return std::round(52 * Theme::textScale()) + (clip.isKept() && clip.name ? 12 : 0);
}

void ClipListView::show(const QList<Clip>& clips, const std::optional<QString>& currentID, bool hides,
                        bool reorders) {
    // Applying now would move the rows below a picture still on its way down. Only the newest
    // contents are kept, and finishLanding() applies them.
    if (m_landing) {
        m_pendingShow = PendingShow{clips, currentID, hides, reorders};
        return;
    }
    apply(clips, currentID, hides, reorders);
}

void ClipListView::apply(const QList<Clip>& clips, const std::optional<QString>& currentID, bool hides,
                         bool reorders) {
    // Taken before the early return, so a change of only this flag still counts for the next drag.
    m_reorders = reorders;
    if (clips == m_rows.clips() && currentID == m_currentID && hides == m_hides)
        return;
    // Shared, not copied: what each row showed until now.
    const QList<Clip> before = m_rows.clips();
    const bool hidBefore = m_hides;
    m_rows.setClips(clips);
    m_currentID = currentID;
    m_hides = hides;
    ++m_reloads;
    // The selection is a row number, not a clip: it stays on its row whichever clip is there now,
    // and goes only when that row is gone.
    if (m_selected && *m_selected >= m_rows.size())
        m_selected.reset();
    computeTops();
    // Ended before the rows are placed, because layoutRows() would otherwise only give a sliding
    // view a new destination instead of its final place.
    stopSlides();
    // A view keeps its row only when that row shows the same clip as before, so a search that
    // drops clips far below what is in sight draws none of the rows again; the others are
    // configured again for whatever clip they now show.
    for (ClipTableRowView* view : std::as_const(m_pool)) {
        const int row = view->property("row").toInt();
        if (row < 0 || hides != hidBefore || row >= before.size() || row >= m_rows.size() ||
            !(before.at(row) == m_rows.at(row)))
            view->setProperty("row", -1);
    }
    layoutRows();
}

void ClipListView::makeAnew() {
    // After the rows' fonts have been scaled: each row is placed and laid out again.
    QTimer::singleShot(0, this, [this] {
        computeTops();
        for (ClipTableRowView* view : std::as_const(m_pool))
            view->setProperty("row", -1);
        layoutRows();
    });
}

void ClipListView::computeTops() {
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows.setHeight(i, int(rowHeight(m_rows.at(i))));
    m_rows.layOut();
    m_table->resize(viewport()->width(), m_rows.contentHeight());
}

int ClipListView::rowAt(double y) const {
    return int(m_rows.rowAt(y));
}

QRectF ClipListView::visibleRect() const {
    return QRectF(0, verticalScrollBar()->value(), viewport()->width(), viewport()->height());
}

void ClipListView::resizeEvent(QResizeEvent* event) {
    SlimScrollView::resizeEvent(event);
    m_table->resize(viewport()->width(), m_rows.contentHeight());
    layoutRows();
}

// Gives each row in sight one view from the pool and hides the rest. The pool grows to the largest
// number of rows seen at once and does not shrink, so scrolling mostly reuses views. It may be
// called at any time after computeTops(), as it works only from the scroll position, the rows and
// the views' "row" properties.
void ClipListView::layoutRows() {
    const QRectF visible = visibleRect();
    int first = 0;
    int last = -1;
    if (!m_rows.isEmpty()) {
        first = rowAt(visible.top());
        last = rowAt(visible.bottom());
    }
    const int needed = std::max(0, last - first + 1);
    while (m_pool.size() < needed) {
        auto* view = new ClipTableRowView(ClipTableRowView::Ground::column, m_table);
        view->setProperty("row", -1);
        ClipRowView* row = view->row();
        row->setTakesPresses(true);
        // The position is turned into table coordinates, which the whole drag uses; they differ
        // from the viewport's by the scroll offset.
        connect(row, &ClipRowView::pressed, this,
                [this](const QString& id, const QPointF& global, Qt::KeyboardModifiers modifiers) {
                    press(id, m_table->mapFromGlobal(global), modifiers);
                });
        connect(row, &ClipRowView::actionClicked, this, [this](const QString& id, const QString& action) {
            if (m_controller)
                m_controller->use(id, action);
        });
        connect(row, &ClipRowView::starClicked, this, [this](const QString& id) {
            if (m_controller)
                m_controller->toggleFavorite(id);
        });
        connect(row, &ClipRowView::menuRequested, this, [this](const QString& id, const QPoint& global) {
            if (!m_controller)
                return;
            const std::unique_ptr<QMenu> menu = m_controller->clipMenu(id);
            if (menu && !menu->isEmpty())
                Headless::popUpUnlessHeadless(*menu, global);
        });
        m_pool.append(view);
    }
    // Views keep their row where they can, so a scroll reconfigures only the rows that came in.
    QList<ClipTableRowView*> free;
    QHash<int, ClipTableRowView*> placed;
    for (ClipTableRowView* view : std::as_const(m_pool)) {
        const int row = view->property("row").toInt();
        // A second view for the same row counts as free, so no row is drawn twice.
        if (row >= first && row <= last && !placed.contains(row))
            placed.insert(row, view);
        else
            free.append(view);
    }
    for (int row = first; row <= last; ++row) {
        ClipTableRowView* view = placed.value(row);
        if (!view) {
            // There is a free view here: the pool holds at least as many views as rows are needed,
            // and each placed view serves a different one of them.
            view = free.takeFirst();
            view->setProperty("row", row);
            configure(view, row);
        }
        const QRect frame(0, m_rows.top(row), m_table->width(), m_rows.height(row));
        // A view on its way gets a new destination and size but is not moved, or it would jump to
        // the end of its slide.
        if (QPropertyAnimation* sliding = m_slides.value(view)) {
            sliding->setEndValue(frame.topLeft());
            view->resize(frame.size());
        } else {
            view->setGeometry(frame);
        }
        // Set for every row placed, even one that kept its view, because the current clip and the
        // last row can change without the clip itself changing.
        view->setFlags(m_currentID && *m_currentID == m_rows.at(row).id, row == m_rows.size() - 1, false);
        // The dragged clip keeps its space in the list but its view is hidden; the lifted picture
        // stands for it.
        const bool dragged = m_draggedID && *m_draggedID == m_rows.at(row).id;
        view->setVisible(!dragged);
    }
    for (ClipTableRowView* view : std::as_const(free)) {
        view->setProperty("row", -1);
        view->hide();
    }
}

void ClipListView::configure(ClipTableRowView* view, int row) {
    ClipRowView* rowView = view->row();
    const Clip& clip = m_rows.at(row);
    if (m_controller) {
        rowView->configure(clip, m_hides, m_controller->service(), m_controller->now());
        rowView->setHoverActions(m_controller->copyActions(clip));
    } else {
        rowView->setHoverActions({});
    }
}

QList<ClipTableRowView*> ClipListView::visibleRows() const {
    QList<ClipTableRowView*> rows;
    for (ClipTableRowView* view : m_pool)
        if (view->property("row").toInt() >= 0)
            rows.append(view);
    // Views are reused in no particular order, so the pool's order says nothing about the order on
    // screen.
    std::sort(rows.begin(), rows.end(), [](ClipTableRowView* a, ClipTableRowView* b) {
        return a->property("row").toInt() < b->property("row").toInt();
    });
    return rows;
}

// Gives null for a row that is out of sight, which callers have to expect.
ClipTableRowView* ClipListView::rowView(int row) const {
    for (ClipTableRowView* view : m_pool)
        if (view->property("row").toInt() == row)
            return view;
    return nullptr;
}

double ClipListView::scrollOffset() const {
    return verticalScrollBar()->value();
}

void ClipListView::setScrollOffset(double offset) {
    // With 1000 of content and a viewport of 400 the furthest offset is 600; content shorter than
    // the viewport gives 0.
    const double most = std::max(0.0, double(m_rows.contentHeight() - viewport()->height()));
    verticalScrollBar()->setValue(int(std::clamp(offset, 0.0, most)));
    // The scroll bar signals only a changed value, so the rows are laid out here for the case
    // where it stayed the same.
    layoutRows();
}

void ClipListView::flash(const QString& id) {
    const qsizetype row = m_rows.rowOf(id);
    if (row < 0)
        return;
    if (ClipTableRowView* view = rowView(int(row)))
        view->row()->flash();
}

void ClipListView::selectRow(std::optional<int> row) {
    if (row && (*row < 0 || *row >= m_rows.size()))
        row.reset();
    m_selected = row;
    if (row)
        ensureVisible(0, int(m_rows.top(*row) + m_rows.height(*row) / 2.0), 0,
                      int(m_rows.height(*row) / 2.0));
}

void ClipListView::click(const QString& id, Qt::KeyboardModifiers modifiers) {
    if (!m_controller)
        return;
    const qsizetype row = m_rows.rowOf(id);
    // Alt asks for plain text only where there is formatting to drop; for other kinds it is a
    // normal click.
    const bool plain = (modifiers & Qt::AltModifier) && row >= 0 && m_rows.at(row).kind == ClipKind::richText;
    m_controller->use(id, plain ? std::optional<QString>(QStringLiteral("plain")) : std::nullopt);
}

bool ClipListView::animates() const {
    if (Theme::reduceMotion())
        return false;
    if (mayAnimate)
        return mayAnimate();
    return Motion::runs() && isVisible();
}

// Starts following the pointer without deciding yet between click and drag. The row's top is noted
// as it stands now, so follow() can later add the pointer's way to it. A clip that is no longer in
// the list is clicked at once, as there is no row to lift.
void ClipListView::press(const QString& id, const QPointF& position, Qt::KeyboardModifiers modifiers) {
    const qsizetype found = m_rows.rowOf(id);
    if (found < 0) {
        click(id, modifiers);
        return;
    }
    Press press;
    press.id = id;
    press.startRow = press.currentRow = int(found);
    press.start = press.current = position;
    press.startTop = m_rows.top(press.startRow);
    press.modifiers = modifiers;
    m_press = press;
    // On the application, so that moves and the release arrive even when the pointer is over other
    // widgets. endPress() takes it off again.
    qApp->installEventFilter(this);
}

bool ClipListView::eventFilter(QObject* watched, QEvent* event) {
    // Qt hands a mouse event to the native window before the widget; skipping what is not a widget
    // keeps one move or release from being handled twice.
    if (!m_press || !watched->isWidgetType())
        return SlimScrollView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        pointerMoved(m_table->mapFromGlobal(mouse->globalPosition()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        pointerReleased(m_table->mapFromGlobal(mouse->globalPosition()));
        return true;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            escapePressed();
            return true;
        }
        return false;
    default:
        return SlimScrollView::eventFilter(watched, event);
    }
}

void ClipListView::endPress() {
    m_press.reset();
    m_autoscrollTimer->stop();
    qApp->removeEventFilter(this);
}

void ClipListView::pointerMoved(const QPointF& position) {
    if (!m_press)
        return;
    m_press->current = position;
    if (!m_press->lifted) {
        // Small shakes of the hand still count as a click: a way of 3 and 2 is about 3.6 long and
        // stays one, while 3 and 4 makes 5 and starts a drag.
        if (QLineF(m_press->start, position).length() <= pressSlop)
            return;
        // A list that cannot be reordered has nothing to lift for, so the clip goes straight into
        // a drag. The row is read before endPress(), which clears the press, and the filter is
        // gone before the drag starts.
        if (!m_reorders || m_rows.size() < 2) {
            const int row = m_press->startRow;
            endPress();
            dragOut(row);
            return;
        }
        lift();
    }
    follow(true);
}

// A press that was not lifted becomes a click. Otherwise the last position is followed once more,
// which can itself end the press by leaving the list.
void ClipListView::pointerReleased(const QPointF& position) {
    if (!m_press)
        return;
    m_press->current = position;
    if (!m_press->lifted) {
        const Press press = *m_press;
        endPress();
        click(press.id, press.modifiers);
        return;
    }
    follow(true);
    if (!m_press)
        return;
    const Press press = *m_press;
    endPress();
    // Put back for a moment because land() takes the picture from m_press, while the timer and
    // filter are already stopped. Only a changed row is saved.
    m_press = press;
    land(press.currentRow, press.currentRow != press.startRow);
    m_press.reset();
}

// A lifted row goes back to where it began and lands without saving. A press not yet lifted is
// simply forgotten, so the release that follows makes no click.
void ClipListView::escapePressed() {
    if (!m_press)
        return;
    const Press press = *m_press;
    if (press.lifted) {
        if (press.currentRow != press.startRow)
            moveRow(press.currentRow, press.startRow);
        m_press->currentRow = press.startRow;
        land(press.startRow, false);
    }
    endPress();
}

void ClipListView::lift() {
    // An earlier landing has to end first: its clean-up resets m_draggedID, which would bring this
    // row's view back if it ran after the lines below.
    finishLanding();
    ClipTableRowView* view = rowView(m_press->startRow);
    m_press->lifted = true;
    m_draggedID = m_press->id;
    if (view) {
        // The flag is set only for the grab, so the picture gets the lifted look while the view,
        // soon to be reused, does not keep it.
        view->setFlags(view->isCurrent(), view->isLast(), true);
        const QPixmap image = view->grab();
        view->setFlags(view->isCurrent(), view->isLast(), false);
        auto* picture = new QLabel(m_table);
        picture->setPixmap(image);
        picture->setGeometry(view->geometry());
        auto* shadow = new QGraphicsDropShadowEffect(picture);
        shadow->setColor(QColor(0, 0, 0, int(0.28 * 255)));
        shadow->setBlurRadius(12);
        shadow->setOffset(0, 2);
        picture->setGraphicsEffect(shadow);
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture->show();
        picture->raise();
        m_press->picture = picture;
        view->hide();
    }
    m_autoscrollTimer->start();
}

// Moves the picture with the pointer, scrolls near the edges and shifts the row when the picture
// has passed its neighbours. fromEvent is false for the timer, which then cannot start a drag out.
// m_press must be set and lifted.
void ClipListView::follow(bool fromEvent) {
    Press& press = *m_press;
    const QRectF visible = visibleRect();
    const QPointF point = press.current;
    // Leaving is quick at the sides, after 2 pixels, but takes 40 above and below, where the
    // pointer often strays while scrolling to a distant row.
    if (fromEvent && (point.x() < visible.left() - sideLeave || point.x() > visible.right() + sideLeave ||
                      point.y() < visible.top() - endLeave || point.y() > visible.bottom() + endLeave)) {
        const int start = press.startRow;
        if (press.currentRow != start)
            moveRow(press.currentRow, start);
        // Passes the picture on as if it were landing, so that finishLanding() deletes it and
        // shows the row again before the drag out begins. The raised generation makes the timer of
        // an earlier landing do nothing.
        m_landingPicture = press.picture;
        m_landing = true;
        ++m_landingGeneration;
        endPress();
        finishLanding();
        dragOut(start);
        return;
    }
    const double before = verticalScrollBar()->value();
    if (autoscroll(point))
        press.current.ry() += verticalScrollBar()->value() - before;
    QList<double> heights;
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        heights.append(m_rows.height(i));
    const double total = m_rows.contentHeight();
    const double half = heights.value(press.currentRow) / 2;
    // The picture may pass either end by half a row: with rows of 52 and 520 in all, its top stays
    // between -26 and 494.
    const double top = std::clamp(press.current.y() - press.start.y() + press.startTop, -half, total - half);
    if (press.picture)
        press.picture->move(press.picture->x(), int(top));
    const int position = int(Reordering::index(press.currentRow, heights, top, 0, 0));
    if (position != press.currentRow) {
        moveRow(press.currentRow, position);
        press.currentRow = position;
    }
}

// Scrolls one step when the position is within 24 of the top or bottom edge and tells whether the
// offset changed. The step grows with depth: just over 4 on entering the zone, 24 / 3 + 4 = 12 at
// the edge, and at most 24 beyond it.
bool ClipListView::autoscroll(const QPointF& position) {
    const QRectF visible = visibleRect();
    const double y = position.y();
    double step = 0;
    if (y > visible.bottom() - autoscrollZone)
        step = std::min(autoscrollZone, (y - visible.bottom() + autoscrollZone) / 3 + 4);
    else if (y < visible.top() + autoscrollZone)
        step = -std::min(autoscrollZone, (visible.top() + autoscrollZone - y) / 3 + 4);
    if (step == 0)
        return false;
    const double most = std::max(0.0, m_rows.contentHeight() - visible.height());
    const int top = int(std::round(std::clamp(visible.top() + step, 0.0, most)));
    if (top == verticalScrollBar()->value())
        return false;
    verticalScrollBar()->setValue(top);
    return true;
}

// Moves a clip within the list shown, without telling the controller; land() does that once, at
// the end of a drag.
void ClipListView::moveRow(int from, int to) {
    m_rows.move(from, to);
    if (m_selected == from)
        m_selected = to;
    const int offset = verticalScrollBar()->value();
    // Row views follow their clips to their new rows: a move shows no clip anew, and each view
    // slides from where it stood.
    QHash<ClipTableRowView*, int> before;
    for (ClipTableRowView* view : std::as_const(m_pool)) {
        int row = view->property("row").toInt();
        if (row < 0)
            continue;
        before.insert(view, view->y());
        // Moving row 1 to 3 makes the views of rows 2 and 3 those of 1 and 2, and that of row 1
        // the view of 3. Moving up shifts the rows between the other way.
        if (row == from)
            row = to;
        else if (from < to && row > from && row <= to)
            --row;
        else if (from > to && row >= to && row < from)
            ++row;
        view->setProperty("row", row);
    }
    computeTops();
    // Measuring the rows again resizes the table; the offset is set back so the list does not jump
    // during the drag.
    verticalScrollBar()->setValue(offset);
    layoutRows();
    if (!animates())
        return;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        ClipTableRowView* view = it.key();
        if (view->property("row").toInt() >= 0 && view->y() != it.value())
            slide(view, it.value());
    }
}

// Expects the view to stand at its new place already: that becomes the end, and the view is put
// back to fromY to start from there.
void ClipListView::slide(ClipTableRowView* view, int fromY) {
    const QPoint end = view->pos();
    if (QPropertyAnimation* running = m_slides.value(view))
        running->stop();
    auto* animation = new QPropertyAnimation(view, "pos", view);
    animation->setDuration(slideMSecs);
    animation->setStartValue(QPoint(end.x(), fromY));
    animation->setEndValue(end);
    m_slides.insert(view, animation);
    view->move(end.x(), fromY);
    // The animation deletes itself when it stops, so m_slides holds guarded pointers that turn
    // null instead of dangling.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Ends every slide where it was headed.
void ClipListView::stopSlides() {
    for (const QPointer<QPropertyAnimation>& sliding : std::as_const(m_slides)) {
        if (sliding) {
            QWidget* view = qobject_cast<QWidget*>(sliding->targetObject());
            const QPoint end = sliding->endValue().toPoint();
            sliding->stop();
            if (view)
                view->move(end);
        }
    }
    m_slides.clear();
}

bool ClipListView::isSliding(const ClipTableRowView* view) const {
    const QPointer<QPropertyAnimation> sliding = m_slides.value(const_cast<ClipTableRowView*>(view));
    return sliding && sliding->state() == QAbstractAnimation::Running;
}

// Lets the picture glide to its row, or ends at once when nothing may move or no picture was made.
// The landing is marked before the clip is moved through the controller, so contents that come
// back during the glide wait for its end.
void ClipListView::land(int row, bool saving) {
    const std::optional<QString> id = m_draggedID;
    QLabel* picture = m_press ? m_press->picture.data() : nullptr;
    m_landingPicture = picture;
    m_landing = true;
    const int generation = ++m_landingGeneration;
    if (picture && animates()) {
        auto* animation = new QPropertyAnimation(picture, "pos", picture);
        animation->setDuration(140);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        animation->setEndValue(QPoint(picture->x(), m_rows.top(row)));
        animation->start(QAbstractAnimation::DeleteWhenStopped);
        QTimer::singleShot(140, this, [this, generation] {
            // A later lift or landing may have ended this one already; the number tells whether
            // the timer still belongs to the landing under way.
            if (generation == m_landingGeneration)
                finishLanding();
        });
    } else {
        finishLanding();
    }
    if (saving && id && m_controller)
        m_controller->moveClip(*id, row);
}

// Safe to call when nothing is landing. The dragged id goes before the layout, as layoutRows()
// would otherwise keep the row hidden.
void ClipListView::finishLanding() {
    if (!m_landing)
        return;
    m_landing = false;
    delete m_landingPicture.data();
    m_draggedID.reset();
    layoutRows();
    if (m_pendingShow) {
        // Emptied before it is applied, so the same contents are not applied a second time.
        const PendingShow pending = *std::exchange(m_pendingShow, std::nullopt);
        apply(pending.clips, pending.currentID, pending.hides, pending.reorders);
    }
}

void ClipListView::dragOut(int row) {
    if (row < 0 || row >= m_rows.size())
        return;
    const QString id = m_rows.at(row).id;
    // Sent even where no system drag follows, either because such drags are off or because the row
    // is out of sight.
    emit draggedOut(id);
    ClipTableRowView* view = rowView(row);
    if (!WindowChoice::systemDrags() || !view)
        return;
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(clipType), id.toUtf8());
    auto* drag = new QDrag(m_table);
    drag->setMimeData(mime);
    drag->setPixmap(view->grab());
    drag->setHotSpot(view->mapFromGlobal(QCursor::pos()));
    // Runs its own event loop and returns only when the drag is over.
    drag->exec(Qt::MoveAction);
}

void ClipListView::keyOnTable(QKeyEvent* event) {
    // The keypad flag is left out, so Enter and the arrows on the keypad count as unmodified.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    // Undo and redo come first because they need no selected row.
    if (key == Qt::Key_Z && m_controller) {
        if (modifiers == Qt::ControlModifier) {
            m_controller->undo();
            return;
        }
        if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
            m_controller->redo();
            return;
        }
    }
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        if (m_rows.isEmpty() || modifiers != Qt::NoModifier) {
            event->ignore();
            return;
        }
        const int row =
            m_selected ? std::clamp(*m_selected + (key == Qt::Key_Down ? 1 : -1), 0, int(m_rows.size()) - 1)
                       : 0;
        selectRow(row);
        return;
    }
    if (!m_selected || !m_controller) {
        // Ignored keys go on to the parent widget, which may have its own use for them.
        event->ignore();
        return;
    }
    const Clip& clip = m_rows.at(*m_selected);
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && modifiers == Qt::NoModifier) {
        m_controller->use(clip.id, std::nullopt);
        return;
    }
    if (enter && modifiers == Qt::AltModifier) {
        m_controller->use(clip.id, clip.kind == ClipKind::richText
                                       ? std::optional<QString>(QStringLiteral("plain"))
                                       : std::nullopt);
        return;
    }
    // Backspace is the key labelled Delete on some keyboards; Delete deletes forward.
    if ((key == Qt::Key_Backspace && (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier)) ||
        (key == Qt::Key_Delete && modifiers == Qt::NoModifier)) {
        m_controller->deleteClip(clip.id);
        return;
    }
    event->ignore();
}

} // namespace brindlet
