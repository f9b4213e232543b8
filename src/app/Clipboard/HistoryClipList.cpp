#include "app/Clipboard/HistoryClipList.h"

#include "app/Clipboard/ClipRowView.h"
#include "app/Clipboard/ClipTableRowView.h"
#include "app/Kit/ShownMinuteTick.h"
#include "core/Timers/Clock.h"

#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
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
}

std::optional<int> HistoryClipList::knownHeight(const Clip& clip, int width) const {
    // The content hash changes with the text, so the text itself need not be read.
    const auto found = m_heights.constFind(clip.id);
    if (found != m_heights.cend() && found->width == width && found->named == clip.name.has_value() &&
        found->concealed == clip.isConcealed && found->contentHash == clip.contentHash)
        return found->height;
    return std::nullopt;
}

int HistoryClipList::measure(const Clip& clip, int width) {
    if (const auto known = knownHeight(clip, width))
        return *known;
    ++m_measured;
    const int height = int(std::ceil(ClipRowView::heightFor(clip, width, maximumLines)));
    m_heights.insert(clip.id,
                     Measure{clip.contentHash, clip.name.has_value(), clip.isConcealed, width, height});
    return height;
}

bool HistoryClipList::measureRows(qsizetype first, qsizetype end) {
    const int width = rowWidth();
    bool changed = false;
    qsizetype from = end;
    for (qsizetype row = std::max<qsizetype>(first, 0); row < std::min(end, m_rows.size()); ++row) {
        if (m_exact.at(row))
            continue;
        m_exact[row] = true;
        if (m_rows.setHeight(row, measure(m_rows.at(row), width))) {
            from = std::min(from, row);
            changed = true;
        }
    }
    if (changed)
        setTops(from);
    return changed;
}

void HistoryClipList::setTops(qsizetype from) {
    m_rows.layOut(from);
    verticalScrollBar()->setRange(0, std::max(m_rows.contentHeight() - visibleHeight(), 0));
}

void HistoryClipList::setClips(QList<Clip> clips) {
    m_rows.setClips(std::move(clips));
    if (m_selected >= m_rows.size())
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
    const ClipRowView::HeightEstimate estimate(width, maximumLines);
    // Every row is estimated; the heights measured before serve the rows as they come into view.
    // Looking each clip up among them would read every clip's identifier at each showing and
    // search, far from the rest of its record in memory.
    m_exact.fill(false, m_rows.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows.setHeight(i, int(std::ceil(estimate(m_rows.at(i)))));
    // Heights of clips long gone; far more than a history holds.
    if (m_heights.size() > 100'000)
        m_heights.clear();
    setTops(0);
    verticalScrollBar()->setPageStep(visibleHeight());
    verticalScrollBar()->setSingleStep(20);
    placeRows();
}

int HistoryClipList::contentHeight() const {
    return m_rows.contentHeight();
}

int HistoryClipList::rowTop(qsizetype row) const {
    return m_rows.top(row);
}

int HistoryClipList::rowHeight(qsizetype row) const {
    return m_rows.height(row);
}

int HistoryClipList::scrollOffset() const {
    return verticalScrollBar()->value();
}

void HistoryClipList::setScrollOffset(int offset) {
    verticalScrollBar()->setValue(offset);
    placeRows();
}

void HistoryClipList::select(qsizetype row) {
    const qsizetype chosen = row >= 0 && row < m_rows.size() ? row : -1;
    const bool changed = chosen != m_selected;
    m_selected = chosen;
    if (chosen >= 0) {
        measureRows(chosen, chosen + 1);
        const int offset = scrollOffset();
        if (rowTop(chosen) < offset) {
            verticalScrollBar()->setValue(rowTop(chosen));
        } else if (rowTop(chosen) + rowHeight(chosen) > offset + visibleHeight()) {
            // Shown at the bottom: the rows above it that come into view are measured first, so that
            // their heights do not push it out of view again.
            qsizetype first = chosen;
            while (first > 0 && rowTop(chosen) + rowHeight(chosen) - rowTop(first) < visibleHeight()) {
                --first;
                measureRows(first, chosen);
            }
            verticalScrollBar()->setValue(rowTop(chosen) + rowHeight(chosen) - visibleHeight());
        }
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

void HistoryClipList::makeAnew() {
    m_heights.clear();
    // After the rows' fonts have been scaled: each row lays its lines out again.
    QTimer::singleShot(0, this, [this] {
        m_shown.fill(-1);
        relayout();
    });
}

HistoryClipList::~HistoryClipList() = default;

void HistoryClipList::keepDatesCurrent(Clock& clock) {
    m_clock = &clock;
    m_dates = std::make_unique<ShownMinuteTick>(*this, clock, [this] { refreshDates(); });
}

bool HistoryClipList::keepsDatesCurrent() const {
    return m_dates && m_dates->isActive();
}

void HistoryClipList::refreshDates() {
    const QDateTime now = m_clock->wallTime();
    for (qsizetype i = 0; i < m_pool.size(); ++i) {
        const qsizetype row = m_shown.at(i);
        if (row >= 0 && row < m_rows.size())
            m_pool.at(i)->row()->refreshDate(m_rows.at(row), now);
    }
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
    // A scroll range that shrinks as rows are measured moves the scroll bar, which places rows.
    if (m_placing)
        return;
    const QScopedValueRollback placing(m_placing, true);
    const int visible = visibleHeight();
    int offset = 0;
    qsizetype first = 0;
    qsizetype end = 0;
    // The rows coming into view are measured; their heights may bring more rows into view.
    do {
        offset = scrollOffset();
        // The first row whose bottom lies below the top of the view, and the end of those in view.
        first = std::max<qsizetype>(m_rows.rowAt(offset), 0);
        end = first;
        while (end < m_rows.size() && m_rows.top(end) < offset + visible)
            ++end;
    } while (measureRows(first, end));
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
                configureRow(*view->row(), m_rows.at(row));
        } else {
            view = m_pool.at(index);
        }
        view->setGeometry(0, m_rows.top(row) - offset, rowWidth(), rowHeight(row));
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
