#pragma once

#include "app/Clipboard/ClipRows.h"
#include "app/Kit/SlimScrollView.h"
#include "app/Look/MadeAnewAtTextSize.h"
#include "core/Clipboard/Clip.h"

#include <QHash>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPropertyAnimation;
class QTimer;

namespace brindlet {

class ClipTableRowView;
class ClipTableView;
class ClipboardController;
class ShownMinuteTick;

// The scrolling list of clips in the clipboard column. It keeps row widgets only for the rows in
// sight (fixed heights, no text measuring) and reuses them as the list scrolls. A press on a row
// is followed by press, move and release handlers: a short press is a click, a move lifts the row
// for reordering where the list may be reordered, and a move out of the list (or any move where it
// may not) drags the clip out to the column's tabs.
class ClipListView : public SlimScrollView, public MadeAnewAtTextSize {
    Q_OBJECT

public:
    // The drag type of a clip: its id as text. Only the clipboard column's tabs take it.
    static constexpr auto clipType = "app.brindlet.clip";

    explicit ClipListView(QWidget* parent = nullptr);
    ~ClipListView() override;

    // Rows are round(52 × s) high: the places of the rows change with the text size.
    void makeAnew() override;

    void setController(ClipboardController* controller);
    ClipboardController* controller() const { return m_controller; }
    ClipTableView* tableView() const { return m_table; }

    void show(const QList<Clip>& clips, const std::optional<QString>& currentID, bool hides, bool reorders);
    const QList<Clip>& clips() const { return m_rows.clips(); }
    bool hides() const { return m_hides; }
    bool reorders() const { return m_reorders; }
    // How often the rows were rebuilt for new contents (a show that changed nothing leaves them).
    int reloads() const { return m_reloads; }
    // Dates the rows in sight anew; runs when the list comes into sight and at each minute while
    // it stays there.
    void refreshDates();
    bool keepsDatesCurrent() const;

    double scrollOffset() const;
    void setScrollOffset(double offset);
    void flash(const QString& id);

    static double rowHeight(const Clip& clip);
    // The rows now made, top first.
    QList<ClipTableRowView*> visibleRows() const;
    ClipTableRowView* rowView(int row) const;
    double rowTop(int row) const { return m_rows.top(row); }
    std::optional<int> selectedRow() const { return m_selected; }
    void selectRow(std::optional<int> row);

    // The press steps; `position` is in table coordinates.
    void press(const QString& id, const QPointF& position, Qt::KeyboardModifiers modifiers);
    void pointerMoved(const QPointF& position);
    void pointerReleased(const QPointF& position);
    void escapePressed();
    bool isPressing() const { return m_press.has_value(); }
    std::optional<QString> draggedID() const { return m_draggedID; }
    // Scrolls when `position` is near the visible top or bottom; true when it scrolled.
    bool autoscroll(const QPointF& position);
    // Whether lifted rows land and rows move with an animation; unset: unless headless. Never
    // under Reduce Motion.
    std::function<bool()> mayAnimate;
    // Rows make way for a lifted row in this time (milliseconds).
    static constexpr int slideMSecs = 180;
    // Whether the row view is sliding to its new place.
    bool isSliding(const ClipTableRowView* view) const;

    void keyOnTable(QKeyEvent* event);

signals:
    // A clip was dragged out of the list (headless: the drag itself is not started).
    void draggedOut(const QString& id);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Press {
        QString id;
        int startRow = 0;
        int currentRow = 0;
        QPointF start;
        QPointF current;
        double startTop = 0;
        Qt::KeyboardModifiers modifiers;
        QPointer<QLabel> picture;
        bool lifted = false;
    };
    struct PendingShow {
        QList<Clip> clips;
        std::optional<QString> currentID;
        bool hides;
        bool reorders;
    };

    void apply(const QList<Clip>& clips, const std::optional<QString>& currentID, bool hides, bool reorders);
    void computeTops();
    void layoutRows();
    void configure(ClipTableRowView* view, int row);
    void click(const QString& id, Qt::KeyboardModifiers modifiers);
    void lift();
    void follow(bool fromEvent);
    void moveRow(int from, int to);
    void slide(ClipTableRowView* view, int fromY);
    void stopSlides();
    void land(int row, bool saving);
    void finishLanding();
    void dragOut(int row);
    void endPress();
    bool animates() const;
    QRectF visibleRect() const;
    int rowAt(double y) const;

    QPointer<ClipboardController> m_controller;
    ClipTableView* m_table;
    ClipRows m_rows;
    std::optional<QString> m_currentID;
    bool m_hides = true;
    bool m_reorders = false;
    int m_reloads = 0;
    std::unique_ptr<ShownMinuteTick> m_dates;
    std::optional<int> m_selected;
    QList<ClipTableRowView*> m_pool;
    std::optional<Press> m_press;
    std::optional<QString> m_draggedID;
    QPointer<QLabel> m_landingPicture;
    bool m_landing = false;
    int m_landingGeneration = 0;
    std::optional<PendingShow> m_pendingShow;
    QTimer* m_autoscrollTimer;
    QHash<ClipTableRowView*, QPointer<QPropertyAnimation>> m_slides;
};

} // namespace brindlet
