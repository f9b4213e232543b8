// Lists and sorts a folder of 50,000 entries beside `ls -U` and `ls -l`, then times one new file in
// that folder from its inotify event to the sorted listing.
#include "core/Files/FileSorting.h"
#include "platform/Files/FileItemReader.h"
#include "platform/Files/FolderReader.h"
#include "platform/Files/InotifyFolderEvents.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace brindlet;

namespace {

// Fills a folder with empty files, times reading and sorting it against two ls commands, then
// sends new files one at a time through the folder watcher. The steps depend on their order: the
// listing supplies the items to sort, and the sorted list is the one the new files are inserted
// into. Listing, sorting and ls report their best run, which leaves out runs slowed by other work;
// the new files report mean and worst.
double millisecondsOf(const std::function<void()>& work, int runs = 5) {
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// The output goes to the null device, so no terminal slows ls down. The time measured around this
// call includes starting the shell. Passing -1 waits without a time limit.
void runQuietly(const QString& command) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    process.waitForFinished(-1);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int count = 50000;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("big"));
    QDir().mkpath(folder);
    const char* const extensions[] = {".txt", ".png", ".pdf", ".md", ""};
    for (int i = 0; i < count; ++i) {
        // The five endings take turns, 10,000 files each: "File 0.txt", "File 1.png", up to "File
        // 4" with none.
        const QByteArray name =
            QFile::encodeName(folder) + "/File " + QByteArray::number(i) + extensions[i % 5];
        ::close(::open(name.constData(), O_CREAT | O_WRONLY, 0644));
    }
    std::printf("%d entries in %s\n", count, qPrintable(folder));

    const FolderReader reader;
    QList<FileItem> items;
    const double listing = millisecondsOf([&] { items = *reader.read(folder); });
    QList<FileItem> sorted;
    const FileSortOrder order{FileSortKey::name, true, true};
    const double sorting = millisecondsOf([&] { sorted = FileSorting::sorted(items, order); });
    const QString quoted = QStringLiteral("'") + folder + QStringLiteral("'");
    const double lsU = millisecondsOf([&] { runQuietly(QStringLiteral("ls -U ") + quoted); });
    const double lsL = millisecondsOf([&] { runQuietly(QStringLiteral("ls -l ") + quoted); });
    std::printf("list %.1f ms + sort by name %.1f ms = %.1f ms; ls -U %.1f ms; ls -l %.1f ms\n", listing,
                sorting, listing + sorting, lsU, lsL);

    // One new file: from the watcher's notice to the item placed in the sorted listing.
    InotifyFolderEvents events;
    // Watching starts only now, so creating the 50,000 files above queues no events.
    events.watch(folder);
    double worst = 0;
    double total = 0;
    const int files = 20;
    for (int i = 0; i < files; ++i) {
        const QString name = QStringLiteral("New %1.txt").arg(i);
        // The temporary QFile is closed again at the end of this statement, so creating the file
        // stays outside the timing and its events are already waiting for readEvents.
        QFile(QDir(folder).filePath(name)).open(QIODevice::WriteOnly);
        QElapsedTimer timer;
        timer.start();
        QStringList seen;
        const auto connection = QObject::connect(&events, &FolderEvents::changed,
                                                 [&](int, const QStringList& names) { seen = names; });
        events.readEvents();
        for (const QString& changed : std::as_const(seen)) {
            if (auto item = FileItemReader::read(QDir(folder).filePath(changed))) {
                // A binary search, about 16 comparisons in 50,000 entries. It is valid only while
                // it uses the same order that sorted the list; an equal item goes after those
                // already there.
                const auto at =
                    std::upper_bound(sorted.begin(), sorted.end(), *item, [&](const auto& a, const auto& b) {
                        return FileSorting::goesBefore(a, b, order);
                    });
                sorted.insert(at, *item);
            }
        }
        // The lambda holds a reference to this pass's seen, so the connection must not outlive the
        // pass.
        QObject::disconnect(connection);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        worst = std::max(worst, elapsed);
        total += elapsed;
    }
    std::printf("new file, event to sorted listing: mean %.3f ms, worst %.3f ms (%d files)\n", total / files,
                worst, files);
    return 0;
}
