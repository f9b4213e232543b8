/*
 * Stacks rows that each hold a caller's view and turns a drag or a Ctrl+arrow key into one
 * moveRequested signal. A grip arms on a press, calls beginDrag once the pointer has moved, and
 * passes that same move on to the ReorderDrag, whose outcome returns through a callback into
 * finishDrag. build fills m_rows and m_ids together, so one index serves both. While a drag runs,
 * setItems parks new items in m_waiting, and finishDrag builds them before it reports the move.
 */
#include "app/Kit/Settings/ReorderableRows.h"

#include "app/Kit/ReorderDrag.h"
#include "app/Kit/Settings/GroupDivider.h"
#include "app/Look/Theme.h"
#include "core/Look/SettingsLook.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace brindlet {

namespace {

constexpr int gripWidth = 18;

// The handle a row is dragged by; Ctrl+Up and Ctrl+Down move its row from the keyboard.
class Grip final : public QWidget {
public:
    Grip(ReorderableRows& list, int height, QWidget* parent) : QWidget(parent), m_list(list) {
        setFixedSize(gripWidth, height);
        setCursor(Qt::OpenHandCursor);
        setFocusPolicy(Qt::TabFocus);
        //: Settings: the tooltip of the grip that reorders a row
        setToolTip(ReorderableRows::tr("Drag to change the order"));
        //: Settings: the accessible name of a row's reorder grip
        setAccessibleName(ReorderableRows::tr("Reorder"));
        setObjectName(QStringLiteral("reorderableRows.grip"));
    }

    // Looked up on each call, by finding the grip's parent row in the list. A row that is not
    // found gives -1, which beginDrag, moveUp and moveDown all refuse.
    int index() const { return int(m_list.rows().indexOf(parentWidget())); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QIcon symbol = Theme::symbol(QStringLiteral("line.3.horizontal"), 12, QFont::Medium, {},
                                           Theme::color(SettingsLook::detail(), this));
        QSize size = Theme::symbolSize(symbol);
        if (!size.isValid())
            size = QSize(14, 14);
        symbol.paint(&painter,
                     QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        m_press = event->position();
        m_armed = true;
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // A drag starts after 2 px, in the list's coordinates.
        if (!m_armed || (event->position() - m_press).manhattanLength() < 2)
            return;
        // Disarmed before the drag starts, so later moves of the same press do not call beginDrag
        // again.
        m_armed = false;
        setCursor(Qt::ClosedHandCursor);
        // The drag starts at the press point and gets the current position as its first move, so
        // the distance spent on passing the threshold is not lost.
        m_list.beginDrag(index(), mapTo(&m_list, m_press.toPoint()));
        if (ReorderDrag* drag = m_list.drag())
            drag->pointerMoved(mapTo(&m_list, event->position().toPoint()), event->modifiers());
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        m_armed = false;
        setCursor(Qt::OpenHandCursor);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_Up)
            m_list.moveUp(index());
        else if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_Down)
            m_list.moveDown(index());
        else
            QWidget::keyPressEvent(event);
    }

private:
    ReorderableRows& m_list;
    QPointF m_press;
    bool m_armed = false;
};

// One row: the grip column, the item's view, a hairline under it; lifted while dragged.
class Row final : public QWidget {
public:
    explicit Row(QWidget* parent) : QWidget(parent) {}

    bool lifted = false;
    bool last = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (lifted) {
            // The card stops 3 px above the row's bottom to leave room for its shadow: in a row 40
            // high it ends at 37 and the shadow, 2 px lower, at 39.
            const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -3);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 40));
            painter.drawRoundedRect(card.translated(0, 2), 8, 8);
            painter.setBrush(palette().color(QPalette::Window));
            painter.drawRoundedRect(card, 8, 8);
            return;
        }
        if (!last) {
            QColor line = Theme::washEdge(Theme::chosenWash(), this);
            line.setAlphaF(line.alphaF() * 0.7f);
            painter.fillRect(QRectF(0, height() - 1, width(), 1), line);
        }
    }
};

} // namespace

ReorderableRows::ReorderableRows(int pinned, int gripHeight, QWidget* parent)
    : QWidget(parent), m_pinned(pinned), m_gripHeight(gripHeight) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
}

ReorderableRows::~ReorderableRows() = default;

QList<QString> ReorderableRows::ids() const {
    return m_ids;
}

void ReorderableRows::setItems(const QList<Item>& items) {
    if (m_drag && m_drag->isRunning()) {
        // The views of a list that waited and is now replaced never got a row as their parent, so
        // they are deleted here.
        if (m_waiting) {
            for (const Item& item : *m_waiting)
                delete item.view;
        }
        m_waiting = items;
        return;
    }
    build(items);
}

void ReorderableRows::build(const QList<Item>& items) {
    auto* stack = static_cast<QVBoxLayout*>(layout());
    // Deleting a row deletes its grip and view at once, so the new items must not hold a view from
    // the old rows.
    qDeleteAll(m_rows);
    m_rows.clear();
    m_ids.clear();
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto* row = new Row(this);
        row->last = i == items.size() - 1;
        auto* line = new QHBoxLayout(row);
        // Wide enough that a lifted row's card reaches past its contents.
        line->setContentsMargins(0, 8, 0, 8);
        line->setSpacing(8);
        if (i < m_pinned) {
            line->addSpacing(gripWidth);
        } else {
            line->addWidget(new Grip(*this, m_gripHeight, row), 0, Qt::AlignTop);
        }
        // From here the row owns the view and takes it along when it is deleted.
        items[i].view->setParent(row);
        line->addWidget(items[i].view, 1, Qt::AlignTop);
        stack->addWidget(row);
        // At once rather than on the next turn: a height easing to the rows' counts them all.
        if (isVisible())
            row->show();
        m_rows.append(row);
        m_ids.append(items[i].id);
    }
}

void ReorderableRows::beginDrag(int index, const QPointF& press) {
    if (index < m_pinned || index >= m_rows.size() || (m_drag && m_drag->isRunning()))
        return;
    auto* drag = new ReorderDrag(m_rows, ReorderDrag::Axis::vertical, this);
    drag->pinned = m_pinned;
    // Passed as a function, so the reduced-motion setting is read when the drag asks and not fixed
    // at its start.
    drag->mayAnimate = [] { return !Theme::reduceMotion(); };
    m_drag = drag;
    // The id is kept because the index may mean another row once waiting items are built.
    m_draggedID = m_ids.value(index);
    static_cast<Row*>(m_rows[index])->lifted = true;
    m_rows[index]->raise();
    m_rows[index]->update();
    drag->start(index, press, [this, drag](const ReorderDrag::Outcome& outcome) {
        // Deleted later, as the callback may still be running inside the drag; m_drag turns null
        // by itself when the object goes.
        drag->deleteLater();
        // A row dropped where it began, such as from 2 to 2, ends like a cancelled drag.
        if (outcome.kind == ReorderDrag::Outcome::Kind::moved && outcome.from != outcome.to)
            finishDrag(std::make_pair(outcome.from, outcome.to));
        else
            finishDrag(std::nullopt);
    });
}

void ReorderableRows::finishDrag(std::optional<std::pair<int, int>> move) {
    for (QWidget* row : m_rows) {
        static_cast<Row*>(row)->lifted = false;
        row->update();
    }
    const QString dragged = std::exchange(m_draggedID, QString());
    if (m_waiting) {
        // The rows changed under the drag: follow the dragged row to its new place, if any.
        const QList<Item> items = *std::exchange(m_waiting, std::nullopt);
        build(items);
        // With one pinned row and B dragged from 1 to 3 in A B C D, new items A C B give from 2
        // and to 2, clamped from 3, so nothing is emitted. The check on m_pinned also keeps the
        // lower bound of the clamp from passing its upper one.
        const int from = int(m_ids.indexOf(dragged));
        if (!move || from < 0 || m_pinned >= m_ids.size())
            return;
        const int to = std::clamp(move->second, m_pinned, int(m_ids.size()) - 1);
        if (from != to)
            emit moveRequested(from, to);
        return;
    }
    // Without invalidate the layout would take its geometry as still valid and activate would
    // leave the rows where the drag put them. They return to their old order here; only the
    // owner's new items change it.
    layout()->invalidate();
    layout()->activate();
    if (move)
        emit moveRequested(move->first, move->second);
}

// With one pinned row, row 2 may go to 1 but row 1 stays, as it is the first movable one.
void ReorderableRows::moveUp(int index) {
    if (index > m_pinned && index < m_ids.size())
        emit moveRequested(index, index - 1);
}

void ReorderableRows::moveDown(int index) {
    if (index >= m_pinned && index + 1 < m_ids.size())
        emit moveRequested(index, index + 1);
}

} // namespace brindlet
