#include "app/Notes/NoteListEntry.h"

#include "core/Notes/NoteText.h"

#include <QTextBoundaryFinder>

namespace brindlet {

namespace {

// Grapheme clusters from `from` to `to`.
qsizetype characters(const QString& text, qsizetype to) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    for (qsizetype at = finder.toNextBoundary(); at != -1 && at <= to; at = finder.toNextBoundary())
        ++count;
    return count;
}

// The UTF-16 index `count` clusters before `from`.
qsizetype clustersBefore(const QString& text, qsizetype from, qsizetype count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(from);
    qsizetype at = from;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype previous = finder.toPreviousBoundary();
        if (previous == -1)
            break;
        at = previous;
    }
    return at;
}

} // namespace

NoteListEntry NoteListEntry::make(const NoteSummary& summary, bool favorite, const SearchQuery& query,
                                  const QDateTime& now) {
    NoteListEntry entry;
    entry.name = summary.fileName();
    entry.date = NoteText::friendlyDate(summary.modified, now, QTimeZone::systemTimeZone(), QLocale());
    entry.detail = summary.preview;
    if (!query.isEmpty() && !query.matches(summary.title + QLatin1Char(' ') + summary.preview)) {
        if (const std::optional<QString> found = snippet(summary.text, query))
            entry.detail = *found;
    }
    entry.title = summary.title;
    entry.titleMarks = query.ranges(entry.title);
    entry.detailMarks = query.ranges(entry.detail);
    entry.isFavorite = favorite;
    return entry;
}

std::optional<QString> NoteListEntry::snippet(const QString& text, const SearchQuery& query) {
    // Line by line, so that a long note is folded only up to its first match.
    qsizetype lineStart = 0;
    QString line;
    while (lineStart <= text.size()) {
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        const QString candidate = text.mid(lineStart, lineEnd - lineStart);
        if (!query.ranges(candidate).isEmpty()) {
            line = candidate;
            break;
        }
        if (lineEnd >= text.size())
            return std::nullopt;
        lineStart = lineEnd + 1;
    }
    while (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    const QString plain = NoteText::plainText(line);
    const QList<SearchQuery::Range> inPlain = query.ranges(plain);
    if (!inPlain.isEmpty()) {
        const qsizetype start = inPlain.first().start;
        if (characters(plain, start) > 30)
            return QStringLiteral("…") + plain.mid(clustersBefore(plain, start, 20));
    }
    return plain;
}

QList<NoteListEntry> NoteListEntry::search(const QList<NoteSummary>& notes, const SearchQuery& query,
                                           const QSet<QString>& favorites, const QDateTime& now,
                                           const std::atomic<bool>* cancelled) {
    QList<NoteListEntry> byTitle;
    QList<NoteListEntry> byText;
    for (const NoteSummary& summary : notes) {
        if (cancelled && cancelled->load(std::memory_order_relaxed))
            return {};
        if (!query.matchesFolded(summary.searchText))
            continue;
        const QString name = summary.fileName();
        NoteListEntry entry = make(summary, favorites.contains(name), query, now);
        (query.matches(summary.title) ? byTitle : byText).append(std::move(entry));
    }
    return byTitle + byText;
}

} // namespace brindlet
