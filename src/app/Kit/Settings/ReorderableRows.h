#pragma once

#include "app/Kit/ReorderDrag.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

namespace brindlet {

// A settings list whose rows the user orders by dragging the grip at their left. The list never
// changes its items: it reports one move (from, to: the index the row takes in the new order) and
// its owner sets the new items. Leading pinned rows have no grip, never move, and nothing goes
// above them. Items that change during a drag wait for its end; the drag follows its row by id and
// ends without a move when that row or the first movable slot is gone.
class ReorderableRows : public QWidget {
    Q_OBJECT

public:
    struct Item {
        QString id;
        QWidget* view = nullptr; // taken over
    };

    ReorderableRows(int pinned, int gripHeight, QWidget* parent = nullptr);
    ~ReorderableRows() override;

    void setItems(const QList<Item>& items);
    QList<QString> ids() const;
    // The row widgets, in order (grip and view).
    QList<QWidget*> rows() const { return m_rows; }
    // The drag under way, if any: tests drive it directly.
    ReorderDrag* drag() const { return m_drag; }

    // Starts dragging the row at `index`, pressed at `press` in this widget's coordinates.
    void beginDrag(int index, const QPointF& press);
    // The keyboard's moves of a grip: one row up or down within the movable range.
    void moveUp(int index);
    void moveDown(int index);

signals:
    // The row at `from` is to go to `to`; the owner reorders and sets the items anew.
    void moveRequested(int from, int to);

private:
    void build(const QList<Item>& items);
    void finishDrag(std::optional<std::pair<int, int>> move);

    const int m_pinned;
    const int m_gripHeight;
    QList<QString> m_ids;
    QList<QWidget*> m_rows;
    QPointer<ReorderDrag> m_drag;
    QString m_draggedID;
    std::optional<QList<Item>> m_waiting;
};

} // namespace brindlet
