/*
 * Turns text with any mix of LF, CR LF and CR into text with LF only plus a record of the breaks
 * it had, and later puts those breaks back. normalizing() is the reading side and applied() the
 * writing side. A mixed record holds one entry per break in text order, so it fits only the text
 * it was made for. After an edit, carried() therefore has to build a new record before applied()
 * is called on the new text.
 */
#include "core/Notes/LineBreaks.h"

#include <QHash>

namespace brindlet {

namespace {

const QString lineFeed = QStringLiteral("\n");

// A list of equal entries shrinks to one, so CR LF, CR LF becomes uniform CR LF; a single
// differing entry makes the style mixed. Text without breaks has an empty list and takes the
// fallback.
LineBreaks collapsed(const QStringList& breaks, const QString& fallback) {
    if (breaks.isEmpty())
        return LineBreaks::uniform(fallback);
    for (const QString& each : breaks)
        if (each != breaks.first())
            return LineBreaks::mixed(breaks);
    return LineBreaks::uniform(breaks.first());
}

} // namespace

LineBreaks::Normalized LineBreaks::normalizing(const QString& text) {
    if (!text.contains(QLatin1Char('\r')))
        return {text, lf()};
    QStringList breaks;
    QString normalized;
    normalized.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n')) {
            breaks.append(lineFeed);
        } else if (c == QLatin1Char('\r')) {
            // CR LF counts as one break: "a\r\nb\rc" becomes "a\nb\nc" with the entries CR LF and
            // CR. Skipping the LF keeps it from being recorded a second time.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
                breaks.append(QStringLiteral("\r\n"));
                ++i;
            } else {
                breaks.append(QStringLiteral("\r"));
            }
            normalized.append(QLatin1Char('\n'));
            continue;
        }
        normalized.append(c);
    }
    return {normalized, collapsed(breaks, lineFeed)};
}

QString LineBreaks::main() const {
    if (m_kind == Kind::uniform)
        return m_breaks.value(0, lineFeed);
    QHash<QString, int> counts;
    for (const QString& each : m_breaks)
        ++counts[each];
    QString best = lineFeed;
    // Starting at 0 lets the first counted break win, so an empty mixed list gives LF. QHash has
    // no fixed order, and the tie rule below keeps the result the same from run to run.
    int bestCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // Ties go to the break that sorts first by code point.
        if (it.value() > bestCount || (it.value() == bestCount && it.key() < best)) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return best;
}

QString LineBreaks::applied(const QString& text) const {
    if (m_kind == Kind::uniform) {
        const QString lineBreak = main();
        if (lineBreak == lineFeed)
            return text;
        QString copy = text;
        return copy.replace(QLatin1Char('\n'), lineBreak);
    }
    const QString fallback = main();
    const QStringList pieces = text.split(QLatin1Char('\n'));
    QString joined;
    joined.reserve(text.size() + pieces.size());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // The break in front of piece i is entry i - 1. When the text has more breaks than the
        // record, the rest get the most frequent one.
        if (i > 0)
            joined.append(i - 1 < m_breaks.size() ? m_breaks.at(i - 1) : fallback);
        joined.append(pieces.at(i));
    }
    return joined;
}

// Keeps the breaks of the unchanged lines at both ends and gives the lines between them the main
// break. Old lines a, b, c with CR LF, LF and new lines a, x, b, c give head 1 and tail 2: j = 0
// keeps CR LF, j = 1 takes the fallback, and j = 2 reads old entry 2 + 3 - 4 = 1, LF.
LineBreaks LineBreaks::carried(const QString& oldText, const QString& newText) const {
    if (m_kind == Kind::uniform)
        return *this;
    const QStringList oldLines = oldText.split(QLatin1Char('\n'));
    const QStringList newLines = newText.split(QLatin1Char('\n'));
    const qsizetype o = oldLines.size();
    const qsizetype n = newLines.size();
    qsizetype head = 0;
    while (head < std::min(o, n) && oldLines.at(head) == newLines.at(head))
        ++head;
    qsizetype tail = 0;
    if (head != o) {
        // The bounds stop the tail where the head ends, so that no line is counted in both when
        // lines repeat.
        while (tail < o - head && tail < n - head && oldLines.at(o - 1 - tail) == newLines.at(n - 1 - tail))
            ++tail;
    }
    const QString fallback = main();
    const auto at = [&](qsizetype index) {
        return index >= 0 && index < m_breaks.size() ? m_breaks.at(index) : fallback;
    };
    QStringList built;
    for (qsizetype j = 0; j + 1 < n; ++j) {
        // With an equal number of lines each break stays at its index, even where the text of the
        // lines changed.
        if (o == n || j < head)
            built.append(at(j));
        else if (j < n - tail)
            built.append(fallback);
        else
            built.append(at(j + o - n));
    }
    // An edit that removes the last differing break turns the style uniform again.
    return collapsed(built, fallback);
}

} // namespace brindlet
