/*
 * Keeps clips, heights and tops in step by index, with one extra top for the end; after
 * setHeight() the tops stay as they were until layOut() runs.
 */
#include "app/Clipboard/ClipRows.h"

#include <algorithm>

namespace brindlet {

ClipRows::ClipRows(int spacing) : m_spacing(spacing) {}

void ClipRows::setClips(QList<Clip> clips) {
    m_clips = std::move(clips);
    m_heights.fill(0, m_clips.size());
    layOut();
}

qsizetype ClipRows::rowOf(const QString& id) const {
    for (qsizetype i = 0; i < m_clips.size(); ++i) {
        if (m_clips.at(i).id == id)
            return i;
    }
    return -1;
}

bool ClipRows::setHeight(qsizetype row, int height) {
    if (m_heights.at(row) == height)
        return false;
    m_heights[row] = height;
    return true;
}

void ClipRows::layOut(qsizetype from) {
    from = std::clamp<qsizetype>(from, 0, m_clips.size());
    m_tops.resize(m_clips.size() + 1);
    // With spacing 4 and heights 20 and 30, the tops become 0 and 24 and the end 58, spacing after
    // the last row included.
    int y = from == 0 ? 0 : m_tops.at(from - 1) + m_heights.at(from - 1) + m_spacing;
    for (qsizetype i = from; i < m_clips.size(); ++i) {
        m_tops[i] = y;
        y += m_heights.at(i) + m_spacing;
    }
    m_tops[m_clips.size()] = y;
}

qsizetype ClipRows::rowAt(double y) const {
    if (m_clips.isEmpty())
        return -1;
    // The end is left out of the search. The row before the first top greater than `y` is taken,
    // so spacing counts to the row above it.
    const auto it = std::upper_bound(m_tops.begin(), m_tops.end() - 1, y);
    return std::clamp<qsizetype>(it - m_tops.begin() - 1, 0, m_clips.size() - 1);
}

void ClipRows::move(qsizetype from, qsizetype to) {
    if (from == to || from < 0 || to < 0 || from >= m_clips.size() || to >= m_clips.size())
        return;
    m_clips.move(from, to);
    m_heights.move(from, to);
    layOut(std::min(from, to));
}

} // namespace brindlet
