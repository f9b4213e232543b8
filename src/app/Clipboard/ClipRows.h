#pragma once

#include "core/Clipboard/Clip.h"

#include <QList>

namespace brindlet {

// The rows of a list of clips, for the clipboard column and the history window alike: the clips
// in the order shown and where each row lies, its top following from the heights of the rows
// above it and the spacing between rows. The clips share their texts with the history.
class ClipRows {
public:
    explicit ClipRows(int spacing = 0);

    // The new rows are 0 high until given heights.
    void setClips(QList<Clip> clips);
    const QList<Clip>& clips() const { return m_clips; }
    qsizetype size() const { return m_clips.size(); }
    bool isEmpty() const { return m_clips.isEmpty(); }
    const Clip& at(qsizetype row) const { return m_clips.at(row); }
    // -1 when no row shows the clip.
    qsizetype rowOf(const QString& id) const;

    int height(qsizetype row) const { return m_heights.value(row); }
    // Answers whether the height changed; the rows below move at the next layOut().
    bool setHeight(qsizetype row, int height);
    // Places the rows from `from` on after their heights changed.
    void layOut(qsizetype from = 0);
    // 0 outside the list; the row after the last one starts at the end.
    int top(qsizetype row) const { return m_tops.value(row); }
    // Every row and the spacing after each.
    int contentHeight() const { return m_tops.constLast(); }
    // The row that holds `y`, the first or last row beyond the ends; -1 when there are none.
    qsizetype rowAt(double y) const;
    // Moves a row, height and all, and places the rows again; nothing when either row is outside.
    void move(qsizetype from, qsizetype to);

private:
    int m_spacing;
    QList<Clip> m_clips;
    QList<int> m_heights;
    QList<int> m_tops{0}; // each row's top and the end
};

} // namespace brindlet
