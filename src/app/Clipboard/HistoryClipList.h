#pragma once

#include "app/Clipboard/ClipRows.h"
#include "app/Look/MadeAnewAtTextSize.h"
#include "core/Clipboard/Clip.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class ClipRowView;
class Clock;
class ShownMinuteTick;
class ClipTableRowView;

// The history window's list of clips, in the clipboard column's rows. Only the rows in view have
// widgets, reused as the list scrolls. A row's height is estimated until the row comes into view,
// when it is measured once per width and content and then kept; the scroll range follows.
class HistoryClipList : public QAbstractScrollArea, public MadeAnewAtTextSize {
    Q_OBJECT

public:
    static constexpr int rowSpacing = 2;
    static constexpr int maximumLines = 5;

    explicit HistoryClipList(QWidget* parent = nullptr);
    ~HistoryClipList() override;

    // Called for a row each time it is given a clip to show.
    std::function<void(ClipRowView& row, const Clip& clip)> configureRow;
    // Dates the rows in view anew on `clock`'s minutes while the list is in sight, and as it
    // comes into sight.
    void keepDatesCurrent(Clock& clock);
    bool keepsDatesCurrent() const;

    void setClips(QList<Clip> clips);
    const QList<Clip>& clips() const { return m_rows.clips(); }
    // -1 for none.
    qsizetype selectedRow() const { return m_selected; }
    // A row inside the list becomes the selected one and is scrolled into view; any other
    // value clears the selection.
    void select(qsizetype row);
    // The position of the selected row's button that has the keyboard; none: the row itself.
    void setFocusedAction(std::optional<int> position);
    int scrollOffset() const;
    void setScrollOffset(int offset);
    int contentHeight() const;
    // The height of the list's view.
    int visibleHeight() const;
    int rowTop(qsizetype row) const;
    int rowHeight(qsizetype row) const;
    // The rows in view, top first.
    QList<ClipRowView*> shownRows() const;
    // Shows every row in view anew (after a change their clips do not tell of, such as a setting).
    void refreshRows();
    // The heights kept were measured at the old text size.
    void makeAnew() override;
    // How many heights were measured since the list was made.
    qsizetype measuredCount() const { return m_measured; }

signals:
    void selectionChanged();
    void rowClicked(const QString& clipID);
    void actionClicked(const QString& clipID, const QString& actionID);
    void starClicked(const QString& clipID);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Measure {
        QString contentHash;
        bool named = false;
        bool concealed = false;
        int width = 0;
        int height = 0;
    };
    int rowWidth() const;
    int measure(const Clip& clip, int width);
    std::optional<int> knownHeight(const Clip& clip, int width) const;
    // Measures the rows of [first, end) that were only estimated; answers whether a height changed.
    bool measureRows(qsizetype first, qsizetype end);
    void setTops(qsizetype from);
    void relayout();
    void placeRows();
    ClipTableRowView* makeRow();

    void refreshDates();

    ClipRows m_rows{rowSpacing};
    Clock* m_clock = nullptr;
    std::unique_ptr<ShownMinuteTick> m_dates;
    QList<bool> m_exact; // whether a row's height was measured, not estimated
    bool m_placing = false;
    QHash<QString, Measure> m_heights;
    QList<ClipTableRowView*> m_pool;
    // The row each pooled widget shows, -1 for none; in step with m_pool.
    QList<qsizetype> m_shown;
    qsizetype m_selected = -1;
    std::optional<int> m_focusedAction;
    qsizetype m_measured = 0;
};

} // namespace brindlet
