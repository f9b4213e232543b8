#pragma once

#include <QList>
#include <QString>

namespace brindlet {

// Where the text of one version went in the next: the changed stretches of a line-by-line
// difference (Myers), so that a position can be carried from the old text into the new one and
// stay beside the same characters. UTF-16 positions.
class TextDiff {
public:
    // One changed stretch: old [from, from + removed) became new [to, to + inserted).
    struct Hunk {
        qsizetype from = 0;
        qsizetype removed = 0;
        qsizetype to = 0;
        qsizetype inserted = 0;
        // The new stretch ends with a line break, which a position inside it stays before.
        bool endsWithBreak = false;
    };

    TextDiff(const QString& before, const QString& after);

    const QList<Hunk>& hunks() const { return m_hunks; }
    // The position in the new text of what stood at `position` in the old one. A position inside a
    // changed stretch keeps its distance from the stretch's start, as far as the new stretch's last
    // line goes.
    qsizetype map(qsizetype position) const;

private:
    QList<Hunk> m_hunks;
    qsizetype m_newLength = 0;
};

} // namespace brindlet
