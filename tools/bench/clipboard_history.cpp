// Loads a generated 10,000-clip history.json through the clip store and searches it as a user
// types, printing the times. Targets: the load within 50 ms, each keystroke's search within 16 ms.
#include "core/Clipboard/ClipHistory.h"
#include "core/Clipboard/ClipStore.h"
#include "core/Clipboard/HistoryDocument.h"
#include "core/Text/SearchQuery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimeZone>
#include <algorithm>
#include <ctime>
#include <vector>

using namespace brindlet;

namespace {

// "Straße" and "café" bring non-ASCII letters into the texts, so the searches below also meet
// texts that are not plain ASCII.
const QStringList words{
    QStringLiteral("clipboard"),
    QStringLiteral("panel"),
    QStringLiteral("note"),
    QStringLiteral("Straße"),
    QStringLiteral("function"),
    QStringLiteral("return"),
    QStringLiteral("meeting"),
    QStringLiteral("café"),
    QStringLiteral("invoice"),
    QStringLiteral("address"),
    QStringLiteral("https://example.org/path"),
    QStringLiteral("quick"),
    QStringLiteral("brown"),
    QStringLiteral("fox"),
    QStringLiteral("lazy"),
};

// Texts of 20 to 2,000 characters, about 1 kB on average; a few longer ones.
QString text(QRandomGenerator& random, int index) {
    const int length = index % 100 == 0 ? 50'000 : 20 + int(random.bounded(2000));
    QString result;
    // The length is checked before each word, so the last word may carry the text a little past
    // it.
    while (result.size() < length)
        result += words[random.bounded(int(words.size()))] + QLatin1Char(random.bounded(8) ? ' ' : '\n');
    return result;
}

// Counts only the processor time of the thread that calls it. Both readings of a measurement must
// come from the same thread, and work handed to other threads does not show up in the difference.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Sorts its own copy and needs at least one value. For the seven loads it gives the fourth
// smallest; for an even count, the upper of the two middle ones.
double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir folder;
    QRandomGenerator random(16);
    QList<Clip> clips;
    // A fixed date and a fixed seed, so each run generates the same clips.
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    for (int i = 0; i < 10'000; ++i) {
        Clip clip;
        clip.id = QStringLiteral("C%1").arg(i, 8, 10, QLatin1Char('0'));
        clip.created = clip.used = start.addSecs(i);
        clip.text = text(random, i);
        clip.contentHash = clip.id;
        clip.byteCount = ClipHistory::utf8Length(clip.text);
        // Every fiftieth clip is a favorite, 200 of the 10,000.
        if (i % 50 == 0)
            clip.favorited = clip.used;
        clips.append(clip);
    }
    const ClipHistory history(clips, 10'000, false);
    {
        ClipStore store(folder.path());
        // Both calls return futures. Waiting for the save means the file is complete before its
        // size is read and before the timed loads open it.
        store.load(10'000, false).waitForFinished();
        store.save(history, {}, {}).waitForFinished();
    }
    out << "history.json: " << QFileInfo(folder.filePath(QStringLiteral("history.json"))).size() / 1024
        << " KiB, 10,000 clips\n";

    std::vector<double> loads;
    for (int run = 0; run < 7; ++run) {
        // A new store for each run, so that no load can draw on what an earlier store object kept
        // in memory. result() blocks, so the time runs from the call until the history is there.
        ClipStore store(folder.path());
        QElapsedTimer timer;
        timer.start();
        const ClipHistory loaded = store.load(10'000, false).result();
        loads.push_back(timer.nsecsElapsed() / 1e6);
        // A load that loses clips would look faster than it is, so the bench gives up rather than
        // print its time.
        if (loaded.clips().size() != 10'000)
            return 1;
    }
    {
        // The file is read before the timer starts, so the two parts below leave out the disk.
        const QByteArray bytes = [&] {
            QFile file(folder.filePath(QStringLiteral("history.json")));
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }();
        QElapsedTimer timer;
        timer.start();
        HistoryDocument::Contents contents = HistoryDocument::read(bytes);
        // The timer runs on past this reading, and the second part is the total less this one: 30
        // ms here and 42 ms at the end print as 30 and 12. The contents are moved into the
        // history, so no copy of the clips is counted.
        const double decoded = timer.nsecsElapsed() / 1e6;
        const ClipHistory read(std::move(contents.clips), 10'000, false, std::move(contents.lists));
        out << "  of which reading the clips " << decoded << " ms, making the history "
            << timer.nsecsElapsed() / 1e6 - decoded << " ms\n";
    }
    out << "load: median " << median(loads) << " ms (target 50 ms)\n";

    const QString typed = QStringLiteral("quick brown straße");
    std::vector<double> searches;
    std::vector<double> processor;
    // One search for each prefix, from "q" up to the whole 18 characters, so 18 samples.
    for (qsizetype n = 1; n <= typed.size(); ++n) {
        QElapsedTimer timer;
        // Read before the wall timer starts and again after it was read, so the wall time encloses
        // little but the search. The result lives to the end of the round, which keeps its
        // destruction out of both figures.
        const double cpuStart = threadSeconds();
        timer.start();
        const QList<Clip> found = history.search(SearchQuery(typed.left(n)), std::nullopt);
        searches.push_back(timer.nsecsElapsed() / 1e6);
        processor.push_back((threadSeconds() - cpuStart) * 1e3);
        Q_UNUSED(found);
    }
    out << "search per keystroke: median " << median(searches) << " ms, slowest "
        << *std::ranges::max_element(searches) << " ms (target 16 ms)\n";
    // On a loaded machine the wall time includes waiting for a processor.
    out << "  processor time per keystroke: median " << median(processor) << " ms, most "
        << *std::ranges::max_element(processor) << " ms\n";
    // A word no clip holds: every text is searched to its end, and folded where it is not ASCII.
    std::vector<double> misses;
    // The order matters: the output below takes the first time for the plain ASCII word and the
    // second for the query with "é".
    for (const QString& word : {QStringLiteral("quixotic"), QStringLiteral("quixotic caf\u00e9s")}) {
        QElapsedTimer timer;
        timer.start();
        const QList<Clip> found = history.search(SearchQuery(word), std::nullopt);
        misses.push_back(timer.nsecsElapsed() / 1e6);
        Q_UNUSED(found);
    }
    out << "search for words no clip holds: " << misses[0] << " ms, with a non-ASCII word " << misses[1]
        << " ms\n";
    return 0;
}
