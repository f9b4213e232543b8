/*
 * Turns note summaries into list rows and marks in them what a query matches. A row shows the
 * note's preview unless the query needs the full text, in which case snippet supplies the matching
 * line. Searching filters the notes in parallel slices, builds a row for each match through make,
 * and joins the slices in order, title matches ahead of the rest.
 */
#include "app/Notes/NoteListEntry.h"

#include "core/Notes/NoteText.h"

#include <QTextBoundaryFinder>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>

namespace brindlet {

namespace {

// Grapheme clusters from `from` to `to`.
qsizetype characters(const QString& text, qsizetype to) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // Counts the boundaries reached up to `to`, so a cluster that straddles it is left out.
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
        // With fewer than `count` clusters before it, the index ends at the start of the text.
        if (previous == -1)
            break;
        at = previous;
    }
    return at;
}

} // namespace

NoteListEntry NoteListEntry::make(const NoteSummary& summary, bool favorite, const SearchQuery& query,
                                  const QDateTime& now) {
    return make(summary, favorite, query,
                NoteText::friendlyDate(summary.modified, now, QTimeZone::systemTimeZone(), QLocale()));
}

NoteListEntry NoteListEntry::make(const NoteSummary& summary, bool favorite, const SearchQuery& query,
                                  const QString& date) {
    NoteListEntry entry;
    entry.name = summary.fileName();
    entry.date = date;
    entry.detail = summary.preview;
    // Title and preview are tested as one text, so a query whose words are split between them
    // keeps the preview.
    if (!query.isEmpty() && !query.matches(summary.title + QLatin1Char(' ') + summary.preview)) {
        if (const std::optional<QString> found = snippet(summary.text, query))
            entry.detail = *found;
    }
    entry.title = summary.title;
    // Marks are taken from the final strings, since ranges in the preview would not fit a snippet
    // that replaced it.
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
        // The last line, even an empty one after a final line break, ends the search here, so the
        // loop is left by this return or the break above.
        if (lineEnd >= text.size())
            return std::nullopt;
        lineStart = lineEnd + 1;
    }
    // Lines are split at \n alone, so one from a CRLF text still ends in \r.
    while (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    const QString plain = NoteText::plainText(line);
    // Searched again because plainText can shift or remove the match; if it is gone, the whole
    // plain line is returned.
    const QList<SearchQuery::Range> inPlain = query.ranges(plain);
    if (!inPlain.isEmpty()) {
        const qsizetype start = inPlain.first().start;
        // A match after 50 single-unit characters is past 30, so the text is cut at index 30 and
        // shows "…" and 20 characters before the match. One after exactly 30 leaves the line
        // whole.
        if (characters(plain, start) > 30)
            return QStringLiteral("…") + plain.mid(clustersBefore(plain, start, 20));
    }
    return plain;
}

QList<NoteListEntry> NoteListEntry::search(const QList<NoteSummary>& notes, const SearchQuery& query,
                                           const QSet<QString>& favorites, const QDateTime& now,
                                           const std::atomic<bool>* cancelled, const KnownDates& knownDates) {
    const auto isCancelled = [cancelled] { return cancelled && cancelled->load(std::memory_order_relaxed); };
    // Slices of the notes are searched on the pool's threads at once; joined in order, they keep
    // the order given.
    struct Slice {
        qsizetype from = 0;
        qsizetype to = 0;
        QList<NoteListEntry> byTitle;
        QList<NoteListEntry> byText;
    };
    constexpr qsizetype sliceSize = 250;
    QList<Slice> slices;
    // 600 notes give the slices 0 to 250, 250 to 500 and 500 to 600; `to` is exclusive.
    for (qsizetype from = 0; from < notes.size(); from += sliceSize)
        slices.append({from, std::min(notes.size(), from + sliceSize), {}, {}});
    QtConcurrent::blockingMap(slices, [&](Slice& slice) {
        // Looked up once a slice: the system's zone is read from the disk each time it is asked for.
        const QTimeZone zone = QTimeZone::systemTimeZone();
        const QLocale locale;
        const QDate today = now.toTimeZone(zone).date();
        for (qsizetype i = slice.from; i < slice.to; ++i) {
            if (isCancelled())
                return;
            const NoteSummary& summary = notes.at(i);
            const auto mayContain = [&](const QString& word) { return summary.bigrams.mayContain(word); };
            // The bigram test goes first, so that a note it rules out is spared the search through
            // its whole text.
            if (!std::ranges::all_of(query.words(), mayContain) || !query.matchesFolded(summary.searchText))
                continue;
            const QString name = summary.fileName();
            const auto known = knownDates.constFind(name);
            // The day must agree too, because friendlyDate words the date relative to now and
            // yesterday's text may no longer hold.
            const QString date =
                known != knownDates.cend() && known->modified == summary.modified && known->day == today
                    ? known->text
                    : NoteText::friendlyDate(summary.modified, now, zone, locale);
            NoteListEntry entry = make(summary, favorites.contains(name), query, date);
            (query.matches(summary.title) ? slice.byTitle : slice.byText).append(std::move(entry));
        }
    });
    // Cancelled slices stop halfway, so their rows are thrown away here. The flag has to stay set
    // until this check, or a partial list would pass for a full one.
    if (isCancelled())
        return {};
    QList<NoteListEntry> byTitle;
    QList<NoteListEntry> byText;
    for (Slice& slice : slices) {
        byTitle.append(std::move(slice.byTitle));
        byText.append(std::move(slice.byText));
    }
    return byTitle + byText;
}

} // namespace brindlet
