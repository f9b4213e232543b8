// Copies a 1 GB tree with the file layer and with `cp -r`, side by side on one disk, then a 1 GiB
// sparse file (4 KB of data) copied on that disk and copied and moved to another volume beside
// `cp --sparse=auto`, and prints the times and the space each copy takes.
// Usage: bench_files_copy [folder on the disk to measure] [megabytes of the tree, 0 for none]
//                         [folder on another volume, /dev/shm by default]
#include "platform/Files/LocalFileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/stat.h>

using namespace brindlet;

namespace {

// Builds its inputs in temporary folders and times the same work done by the command-line tools
// and by LocalFileSystem. The sparse rounds come first and share one source image, which has to
// survive them, so a move works on a duplicate. The tree rounds follow, unless the size argument
// switches them off. In each round cp runs before the file layer, and both results are removed
// before the next round starts.
bool makeTree(const QString& root, int megabytes) {
    QByteArray block(1 << 20, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (int i = 0; i < megabytes; ++i) {
        // Sixteen 1 MiB files share a folder: files 0 to 15 go to d0, file 16 starts d1, and 1024
        // megabytes fill d0 to d63.
        const QString folder = root + QStringLiteral("/d%1").arg(i / 16);
        if (!QDir().mkpath(folder))
            return false;
        // The count is in 32-bit words, hence the division by 4. Refilling the block for each file
        // keeps the files different from each other, while the fixed seed gives the same tree on
        // each run.
        random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        QFile file(folder + QStringLiteral("/f%1.bin").arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(block) != block.size())
            return false;
    }
    // Small files as well: per-file costs count too.
    for (int i = 0; i < 2000; ++i) {
        // Opening a file does not create its folder, so the loop above must have made d0 to d15.
        // That takes at least 241 megabytes (240 / 16 = 15); with a smaller tree the open fails
        // and the result is false.
        QFile file(root + QStringLiteral("/d%1/s%2.txt").arg(i % 16).arg(i));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QByteArray(100 + i, 'x'));
    }
    return true;
}

double timeCp(const QString& from, const QString& to) {
    QElapsedTimer timer;
    timer.start();
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), from, to});
    // The flush is inside the timed span, as in timeOurs, so data still waiting in the page cache
    // counts towards the copy.
    QProcess::execute(QStringLiteral("sync"), {});
    return timer.nsecsElapsed() / 1e9;
}

double timeOurs(LocalFileSystem& files, const QString& from, const QString& to) {
    QElapsedTimer timer;
    timer.start();
    // A failed copy is only reported on stderr; its time is still returned and enters the totals.
    if (!files.copy(from, to))
        std::fprintf(stderr, "copy failed\n");
    QProcess::execute(QStringLiteral("sync"), {});
    return timer.nsecsElapsed() / 1e9;
}

// Seeking past the end of the empty file leaves a hole of 512 MiB before the 4096 bytes, and the
// final resize adds another one up to 1 GiB.
bool makeSparse(const QString& path) {
    QFile image(path);
    if (!image.open(QIODevice::WriteOnly) || !image.seek(512 << 20) ||
        image.write(QByteArray(4096, 'd')) != 4096)
        return false;
    return image.resize(qint64(1) << 30);
}

// Gives the space allocated, not the file's length: st_blocks counts units of 512 bytes, so 8
// blocks are 4096 bytes. A file that cannot be read gives -1.
qint64 diskBytes(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? qint64(status.st_blocks) * 512 : -1;
}

// Ours (a copy, or a move of a fresh file) beside cp --sparse=auto into the same folder.
void sparseRound(LocalFileSystem& files, const QString& source, const QString& folder, bool moving) {
    const QString byCp = folder + QStringLiteral("/by-cp.img");
    const QString ours = folder + QStringLiteral("/ours.img");
    QString from = source;
    // A move uses up its source, so it gets a duplicate, made before the timer starts and with its
    // holes kept.
    if (moving) {
        from = source + QStringLiteral(".moving");
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("--sparse=always"), source, from});
    }
    QElapsedTimer timer;
    timer.start();
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("--sparse=auto"), source, byCp});
    const double cp = timer.nsecsElapsed() / 1e6;
    timer.restart();
    const bool done = moving ? bool(files.move(from, ours)) : bool(files.copy(from, ours));
    const double our = timer.nsecsElapsed() / 1e6;
    std::printf("%s to %s: cp --sparse=auto %.1f ms, %lld bytes on disk; file layer %.1f ms, %lld bytes%s\n",
                moving ? "moved" : "copied", qPrintable(folder), cp, static_cast<long long>(diskBytes(byCp)),
                our, static_cast<long long>(diskBytes(ours)), done ? "" : " (failed)");
    (void)files.remove(byCp);
    (void)files.remove(ours);
    // After a successful move this path is already gone; the call clears what a failed one leaves
    // behind.
    if (moving)
        (void)files.remove(from);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString base = arguments.value(1, QDir::tempPath());
    const int megabytes = arguments.value(2, QStringLiteral("1024")).toInt();
    const QString otherBase = arguments.value(3, QStringLiteral("/dev/shm"));
    QTemporaryDir dir(base + QStringLiteral("/bench-copy-XXXXXX"));
    QTemporaryDir other(otherBase + QStringLiteral("/bench-copy-XXXXXX"));
    LocalFileSystem files;
    const QString sparse = dir.filePath(QStringLiteral("sparse.img"));
    if (!other.isValid() || !makeSparse(sparse)) {
        std::fprintf(stderr, "cannot make the sparse file under %s and %s\n", qPrintable(base),
                     qPrintable(otherBase));
        return 1;
    }
    for (int round = 0; round < 3; ++round) {
        sparseRound(files, sparse, dir.path(), false);
        sparseRound(files, sparse, other.path(), false);
        sparseRound(files, sparse, other.path(), true);
    }
    if (megabytes <= 0)
        return 0;
    const QString tree = dir.filePath(QStringLiteral("tree"));
    if (!dir.isValid() || !makeTree(tree, megabytes)) {
        std::fprintf(stderr, "cannot make the tree under %s\n", qPrintable(base));
        return 1;
    }
    // Writes the new tree out first, or the first timed sync would also pay for it.
    QProcess::execute(QStringLiteral("sync"), {});
    std::printf("copying %d MB in %s\n", megabytes, qPrintable(base));
    double cpTotal = 0;
    double oursTotal = 0;
    for (int round = 0; round < 3; ++round) {
        const QString cpCopy = dir.filePath(QStringLiteral("cp%1").arg(round));
        const QString ourCopy = dir.filePath(QStringLiteral("ours%1").arg(round));
        const double cp = timeCp(tree, cpCopy);
        const double ours = timeOurs(files, tree, ourCopy);
        // The ratio is ours over cp, so below 1 the file layer is faster: 2 s against 4 s prints
        // 0.50x.
        std::printf("round %d: cp -r %.3f s, file layer %.3f s (%.2fx)\n", round + 1, cp, ours, ours / cp);
        cpTotal += cp;
        oursTotal += ours;
        (void)files.remove(cpCopy);
        (void)files.remove(ourCopy);
    }
    std::printf("total: cp -r %.3f s, file layer %.3f s, ratio %.2f\n", cpTotal, oursTotal,
                oursTotal / cpTotal);
    return 0;
}
