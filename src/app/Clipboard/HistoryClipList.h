#pragma once

#include "core/Clipboard/Clip.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <functional>

namespace brindlet {

class HistoryClipRow;

// The history window's list of clips. Only the rows in view have widgets, reused as the list
// scrolls; each clip's height is measured once per width and content and then kept.
class HistoryClipList : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int rowSpacing = 2;

    explicit HistoryClipList(QWidget* parent = nullptr);

    // Called for a row widget each time it is given a clip.
    std::function<void(HistoryClipRow& row, const Clip& clip, qsizetype position)> configureRow;

    void setClips(QList<Clip> clips);
    const QList<Clip>& clips() const { return m_clips; }
    // -1 for none.
    qsizetype selectedRow() const { return m_selected; }
    // A row inside the list becomes the selected one and is scrolled into view; any other
    // value clears the selection.
    void select(qsizetype row);
    int scrollOffset() const;
    void setScrollOffset(int offset);
    int contentHeight() const;
    int rowTop(qsizetype row) const;
    int rowHeight(qsizetype row) const;
    // The row widgets in use, in list order.
    QList<HistoryClipRow*> shownRows() const;
    // Configures the rows in view again (their selection, actions and focus).
    void refreshRows();
    // How many heights were measured since the list was made.
    qsizetype measuredCount() const { return m_measured; }

signals:
    void selectionChanged();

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
    void relayout();
    void placeRows();

    QList<Clip> m_clips;
    QList<int> m_tops; // m_clips.size() + 1 entries: each row's top and the end
    QHash<QString, Measure> m_heights;
    QList<HistoryClipRow*> m_pool;
    qsizetype m_selected = -1;
    qsizetype m_measured = 0;
};

} // namespace brindlet
