#include "app/Clipboard/HistoryClipList.h"

#include "app/Clipboard/HistoryClipRow.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

namespace brindlet {

HistoryClipList::HistoryClipList(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("historyWindow.list"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    //: Accessibility: the list of clips
    setAccessibleName(tr("Clips"));
    m_tops = {0};
}

int HistoryClipList::measure(const Clip& clip, int width) {
    // The content hash changes with the text, so the text itself need not be read.
    const bool named = clip.name.has_value();
    auto found = m_heights.find(clip.id);
    if (found != m_heights.end() && found->width == width && found->named == named &&
        found->concealed == clip.isConcealed && found->contentHash == clip.contentHash)
        return found->height;
    ++m_measured;
    const int height = HistoryClipRow::height(clip, width);
    m_heights.insert(clip.id, Measure{clip.contentHash, named, clip.isConcealed, width, height});
    return height;
}

void HistoryClipList::setClips(QList<Clip> clips) {
    m_clips = std::move(clips);
    if (m_selected >= m_clips.size())
        m_selected = -1;
    relayout();
}

// Rows keep the width they have beside the scroll bar whether or not it shows, so that a search
// whose results need no scrolling does not measure every clip anew.
int HistoryClipList::rowWidth() const {
    return std::max(width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width(), 0);
}

void HistoryClipList::relayout() {
    const int width = rowWidth();
    m_tops.resize(m_clips.size() + 1);
    int y = 0;
    for (qsizetype i = 0; i < m_clips.size(); ++i) {
        m_tops[i] = y;
        y += measure(m_clips.at(i), width) + rowSpacing;
    }
    m_tops[m_clips.size()] = y;
    // Heights of clips long gone; far more than a history holds.
    if (m_heights.size() > 100'000)
        m_heights.clear();
    verticalScrollBar()->setRange(0, std::max(y - viewport()->height(), 0));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    placeRows();
}

int HistoryClipList::contentHeight() const {
    return m_tops.last();
}

int HistoryClipList::rowTop(qsizetype row) const {
    return m_tops.value(row);
}

int HistoryClipList::rowHeight(qsizetype row) const {
    if (row < 0 || row >= m_clips.size())
        return 0;
    return m_tops.at(row + 1) - m_tops.at(row) - rowSpacing;
}

int HistoryClipList::scrollOffset() const {
    return verticalScrollBar()->value();
}

void HistoryClipList::setScrollOffset(int offset) {
    verticalScrollBar()->setValue(offset);
    placeRows();
}

void HistoryClipList::select(qsizetype row) {
    const qsizetype chosen = row >= 0 && row < m_clips.size() ? row : -1;
    const bool changed = chosen != m_selected;
    m_selected = chosen;
    if (chosen >= 0) {
        const int top = rowTop(chosen);
        const int bottom = top + rowHeight(chosen);
        const int offset = scrollOffset();
        if (top < offset)
            verticalScrollBar()->setValue(top);
        else if (bottom > offset + viewport()->height())
            verticalScrollBar()->setValue(bottom - viewport()->height());
    }
    placeRows();
    if (changed)
        emit selectionChanged();
}

QList<HistoryClipRow*> HistoryClipList::shownRows() const {
    QList<HistoryClipRow*> rows;
    for (HistoryClipRow* row : m_pool) {
        if (row->isVisible())
            rows << row;
    }
    std::sort(rows.begin(), rows.end(),
              [](const HistoryClipRow* a, const HistoryClipRow* b) { return a->y() < b->y(); });
    return rows;
}

void HistoryClipList::refreshRows() {
    placeRows();
}

void HistoryClipList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void HistoryClipList::scrollContentsBy(int, int) {
    placeRows();
}

void HistoryClipList::placeRows() {
    const int offset = scrollOffset();
    const int visible = viewport()->height();
    // The first row whose bottom lies below the top of the view.
    const auto first = std::upper_bound(m_tops.begin(), m_tops.end() - 1, offset) - m_tops.begin() - 1;
    qsizetype used = 0;
    for (qsizetype row = std::max<qsizetype>(first, 0);
         row < m_clips.size() && m_tops.at(row) < offset + visible; ++row, ++used) {
        if (used == m_pool.size()) {
            auto* made = new HistoryClipRow(viewport());
            m_pool << made;
        }
        HistoryClipRow* widget = m_pool.at(used);
        widget->setGeometry(0, m_tops.at(row) - offset, rowWidth(), rowHeight(row));
        widget->setSelected(row == m_selected);
        if (configureRow)
            configureRow(*widget, m_clips.at(row), row);
        widget->show();
    }
    for (qsizetype i = used; i < m_pool.size(); ++i)
        m_pool.at(i)->hide();
}

} // namespace brindlet
