// Searches 5,000 indexed notes (200 B to 20 KB, some of 300 KB) as the notes column's search worker
// does for each keystroke of "brûlée harbour", rows included (with and without the dates of the
// list shown before), beside `grep -ril` over the same folder. Then shows the plain list twice through the
// list view: the second, unchanged, rebuild must reload nothing.
#include "app/Notes/NoteIndexer.h"
#include "app/Notes/NoteListEntry.h"
#include "app/Notes/NotesListView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace brindlet;

namespace {

QByteArray noteBytes(int index, QRandomGenerator& random) {
    // Every hundredth note is large and draws no random number; the others draw a size from 200 to
    // 19,999. Sizes count UTF-16 units, so the files come out somewhat bigger, as é, è and û take
    // two bytes each in UTF-8.
    const qsizetype size = index % 100 == 0 ? 300'000 : random.bounded(200, 20'000);
    QString text = QStringLiteral("# Note %1\n").arg(index);
    // 100 of the 5,000 notes get this line, while the loop below puts "brûlée" into all of them.
    // The second typed word therefore narrows the results from every note to these.
    if (index % 50 == 0)
        text += QStringLiteral("A walk by the harbour\n");
    while (text.size() < size)
        text += QStringLiteral("- [ ] Café and **crème** brûlée, `code` and [a link](https://example.org)\n");
    return text.toUtf8();
}

// Wall time of one call. What work() returns is dropped, so callers pass results out through
// captured variables.
template <typename Work> double milliseconds(Work work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    // Must be set before the QApplication is made, which picks the platform plugin. The benchmark
    // then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int count = 5000;
    QTemporaryDir dir;
    // The fixed seed gives the same note sizes on every start, so figures can be compared between
    // runs.
    QRandomGenerator random(21);
    for (int i = 0; i < count; ++i) {
        QFile file(dir.filePath(QStringLiteral("Note %1.md").arg(i)));
        const QByteArray contents = noteBytes(i, random);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            return 1;
    }
    NoteIndexer indexer;
    // result() blocks until the indexer has finished.
    const QList<NoteSummary> notes = indexer.list(dir.path()).result()->notes;
    std::printf("%lld notes indexed in %s\n", static_cast<long long>(notes.size()), qPrintable(dir.path()));

    const QString typed = QStringLiteral("brûlée harbour");
    const QDateTime now = QDateTime::currentDateTime();
    // The plain list is shown before the search: the worker gets the dates of its rows.
    QList<NoteListEntry> entries;
    NoteListEntry::KnownDates known;
    for (const NoteSummary& summary : notes) {
        entries.append(NoteListEntry::make(summary, false, SearchQuery(), now));
        // Keeps the date text of the row just made, under the note's name, together with the
        // modification time and the day it was made for. The same now is used for the rows and for
        // the searches, so the day agrees.
        known.insert(entries.last().name, {summary.modified, now.date(), entries.last().date});
    }
    const auto typeAll = [&](const NoteListEntry::KnownDates& dates, bool print) {
        double worst = 0;
        double total = 0;
        int keystrokes = 0;
        // Replays the typing one character at a time: "b", "br", "brû" and so on up to the full 14
        // characters. A prefix that gives an empty query is skipped and does not count towards the
        // average.
        for (qsizetype length = 1; length <= typed.size(); ++length) {
            const SearchQuery query(typed.left(length));
            if (query.isEmpty())
                continue;
            qsizetype rows = 0;
            // The query is built before and the line is printed after, so the time covers just the
            // search and the making of its rows.
            const double ms = milliseconds(
                [&] { rows = NoteListEntry::search(notes, query, {}, now, nullptr, dates).size(); });
            worst = std::max(worst, ms);
            total += ms;
            ++keystrokes;
            if (print)
                std::printf("  \"%s\": %lld rows, %.2f ms\n", qPrintable(typed.left(length)),
                            static_cast<long long>(rows), ms);
        }
        return std::pair{total / keystrokes, worst};
    };
    // An empty map stands for a list that was not shown before.
    const auto [cold, coldWorst] = typeAll({}, false);
    std::printf(
        "search worker with rows, no dates known: %.2f ms per keystroke on average, %.2f ms at worst\n", cold,
        coldWorst);
    const auto [average, worst] = typeAll(known, true);
    std::printf("search worker with rows: %.2f ms per keystroke on average, %.2f ms at worst\n", average,
                worst);
    // The words are searched one by one because grep matches within a line, and the notes have
    // "harbour" and "brûlée" on different lines: the two words as one phrase would find nothing.
    for (const QString& word : {QStringLiteral("brûlée"), QStringLiteral("harbour")}) {
        QProcess grep;
        const double ms = milliseconds([&] {
            grep.start(QStringLiteral("grep"), {QStringLiteral("-ril"), word, dir.path()});
            grep.waitForFinished(-1);
        });
        // The time includes starting the process. With -l grep prints one line per matching file,
        // so the line breaks give the number of files.
        std::printf("grep -ril %s: %.2f ms (%lld files)\n", qPrintable(word), ms,
                    static_cast<long long>(grep.readAllStandardOutput().count('\n')));
    }

    NotesListView list;
    // This first show fills the table and accounts for the one expected reload. The timed second
    // call passes the same entries and must not add another.
    list.show(entries, std::nullopt, 2);
    const double again = milliseconds([&] { list.show(entries, std::nullopt, 2); });
    std::printf("unchanged rebuild: %.2f ms, table reloads %d (1 expected)\n", again, list.reloads());
    return 0;
}
