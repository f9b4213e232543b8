#include "app/Clipboard/HistoryClipList.h"

#include "app/Clipboard/ClipRowView.h"
#include "app/Clipboard/ClipTableRowView.h"
#include "core/Timers/Clock.h"
#include "core/Timers/MinuteTick.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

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
    const int height = int(std::ceil(ClipRowView::heightFor(clip, width, maximumLines)));
    m_heights.insert(clip.id, Measure{clip.contentHash, named, clip.isConcealed, width, height});
    return height;
}

void HistoryClipList::setClips(QList<Clip> clips) {
    m_clips = std::move(clips);
    if (m_selected >= m_clips.size())
        m_selected = -1;
    // The rows are given their clips again: a clip at the same place may have changed.
    m_shown.fill(-1);
    relayout();
}

// Rows keep the width they have beside the scroll bar whether or not it shows, so that a search
// whose results need no scrolling does not measure every clip anew.
int HistoryClipList::rowWidth() const {
    return std::max(width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width(), 0);
}

// The height the viewport has once laid out. The scroll area lays its viewport out only when it
// gets its resize event, which a list that was never shown has not had yet: read before the
// window's first showing, the viewport's own height is a default that has nothing to do with it.
int HistoryClipList::visibleHeight() const {
    return std::max(contentsRect().height(), 0);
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
    verticalScrollBar()->setRange(0, std::max(y - visibleHeight(), 0));
    verticalScrollBar()->setPageStep(visibleHeight());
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
        else if (bottom > offset + visibleHeight())
            verticalScrollBar()->setValue(bottom - visibleHeight());
    }
    placeRows();
    if (changed)
        emit selectionChanged();
}

void HistoryClipList::setFocusedAction(std::optional<int> position) {
    m_focusedAction = position;
    placeRows();
}

QList<ClipRowView*> HistoryClipList::shownRows() const {
    QList<std::pair<qsizetype, ClipRowView*>> shown;
    for (qsizetype i = 0; i < m_pool.size(); ++i) {
        if (m_shown.at(i) >= 0)
            shown.append({m_shown.at(i), m_pool.at(i)->row()});
    }
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<ClipRowView*> rows;
    for (const auto& [row, view] : shown)
        rows.append(view);
    return rows;
}

void HistoryClipList::refreshRows() {
    m_shown.fill(-1);
    placeRows();
}

HistoryClipList::~HistoryClipList() = default;

void HistoryClipList::keepDatesCurrent(Clock& clock) {
    m_clock = &clock;
    m_dates = std::make_unique<MinuteTick>(clock, [this] { refreshDates(); });
    m_dates->setActive(isVisible());
}

bool HistoryClipList::keepsDatesCurrent() const {
    return m_dates && m_dates->isActive();
}

void HistoryClipList::refreshDates() {
    const QDateTime now = m_clock->wallTime();
    for (qsizetype i = 0; i < m_pool.size(); ++i) {
        const qsizetype row = m_shown.at(i);
        if (row >= 0 && row < m_clips.size())
            m_pool.at(i)->row()->refreshDate(m_clips.at(row), now);
    }
}

void HistoryClipList::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    if (m_dates)
        m_dates->setActive(true);
}

void HistoryClipList::hideEvent(QHideEvent* event) {
    QAbstractScrollArea::hideEvent(event);
    if (m_dates)
        m_dates->setActive(false);
}

void HistoryClipList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void HistoryClipList::scrollContentsBy(int, int) {
    placeRows();
    // The list moved under a pointer that may not have: the hover goes with the pointer.
    for (qsizetype i = 0; i < m_pool.size(); ++i) {
        if (m_shown.at(i) >= 0)
            m_pool.at(i)->row()->followPointer();
    }
}

ClipTableRowView* HistoryClipList::makeRow() {
    auto* view = new ClipTableRowView(ClipTableRowView::Ground::window, viewport());
    ClipRowView* row = view->row();
    row->setMaximumLines(maximumLines);
    connect(row, &ClipRowView::clicked, this, &HistoryClipList::rowClicked);
    connect(row, &ClipRowView::actionClicked, this, &HistoryClipList::actionClicked);
    connect(row, &ClipRowView::starClicked, this, &HistoryClipList::starClicked);
    return view;
}

void HistoryClipList::placeRows() {
    const int offset = scrollOffset();
    const int visible = visibleHeight();
    // The first row whose bottom lies below the top of the view, and the end of those in view.
    const qsizetype first = std::max<qsizetype>(
        std::upper_bound(m_tops.begin(), m_tops.end() - 1, offset) - m_tops.begin() - 1, 0);
    qsizetype end = first;
    while (end < m_clips.size() && m_tops.at(end) < offset + visible)
        ++end;
    // Widgets keep their row where they can, so a scroll or a new selection shows only the rows
    // that came into view anew.
    QList<qsizetype> free;
    QHash<qsizetype, qsizetype> placed;
    for (qsizetype i = 0; i < m_pool.size(); ++i) {
        const qsizetype row = m_shown.at(i);
        if (row >= first && row < end && !placed.contains(row))
            placed.insert(row, i);
        else
            free.append(i);
    }
    while (m_pool.size() < end - first) {
        free.append(m_pool.size());
        m_pool.append(makeRow());
        m_shown.append(-1);
    }
    for (qsizetype row = first; row < end; ++row) {
        qsizetype index = placed.value(row, -1);
        ClipTableRowView* view = nullptr;
        if (index < 0) {
            index = free.takeFirst();
            view = m_pool.at(index);
            m_shown[index] = row;
            if (configureRow)
                configureRow(*view->row(), m_clips.at(row));
        } else {
            view = m_pool.at(index);
        }
        view->setGeometry(0, m_tops.at(row) - offset, rowWidth(), rowHeight(row));
        const bool selected = row == m_selected;
        view->setSelected(selected);
        view->row()->setShowsActions(selected);
        view->row()->setFocusedAction(selected ? m_focusedAction : std::nullopt);
        view->show();
    }
    for (qsizetype index : std::as_const(free)) {
        m_shown[index] = -1;
        m_pool.at(index)->hide();
    }
}

} // namespace brindlet
