// Zip throughput of ZipWriter beside Info-ZIP `zip -r` at the same deflate level (6), on one tree of
// text-like files and a few larger ones.
#include "core/Files/ZipWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

using namespace brindlet;

namespace {

// Writes a tree of generated text, packs it with ZipWriter and then with the zip command, and
// compares time and archive size. The text comes from seeded random words, so each run packs the
// same content. The bytes counted while writing the tree are the basis of both throughput figures.
QByteArray textLike(int bytes, quint32 seed) {
    static const QList<QByteArray> words{"folder ", "note ",     "archive ", "the ",
                                         "of ",     "Brindlet ", "42 ",      "\n"};
    QRandomGenerator random(seed);
    QByteArray data;
    data.reserve(bytes);
    while (data.size() < bytes)
        data += words[random.bounded(int(words.size()))];
    // The last word can overshoot by up to 8 bytes; cutting it gives exactly the size asked for.
    data.truncate(bytes);
    return data;
}

} // namespace

int main() {
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("tree"));
    qint64 bytes = 0;
    for (int folder = 0; folder < 20; ++folder) {
        const QString path = QStringLiteral("%1/sub%2").arg(tree).arg(folder);
        QDir().mkpath(path);
        for (int file = 0; file < 100; ++file) {
            QFile out(QStringLiteral("%1/file%2.txt").arg(path).arg(file));
            out.open(QIODevice::WriteOnly);
            bytes += out.write(textLike(20000, quint32(folder * 1000 + file)));
        }
    }
    for (int big = 0; big < 4; ++big) {
        QFile out(QStringLiteral("%1/big%2.log").arg(tree).arg(big));
        out.open(QIODevice::WriteOnly);
        bytes += out.write(textLike(32 << 20, quint32(big)));
    }
    // 2000 files of 20,000 bytes and 4 of 33,554,432 make 174.2 MB. The 2004 is written out, so it
    // must change with the loops.
    std::printf("tree: %.1f MB in 2004 files\n", bytes / 1e6);

    const QString ours = dir.filePath(QStringLiteral("ours.zip"));
    QElapsedTimer timer;
    timer.start();
    if (!ZipWriter::compress({tree}, ours)) {
        std::printf("ZipWriter failed\n");
        return 1;
    }
    const double oursSeconds = timer.nsecsElapsed() / 1e9;

    const QString theirs = dir.filePath(QStringLiteral("theirs.zip"));
    QProcess zip;
    // Running inside the temporary folder lets zip take the relative name "tree" and store entries
    // under it.
    zip.setWorkingDirectory(dir.path());
    timer.restart();
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-6"), QStringLiteral("-r"),
                                      theirs, QStringLiteral("tree")});
    zip.waitForFinished(-1);
    const double theirsSeconds = timer.nsecsElapsed() / 1e9;
    // Throughput is input size over time. The speed is zip's time over ours, so 4 s against 2 s
    // prints 2.00x in ZipWriter's favour.
    std::printf("ZipWriter %.2f s (%.0f MB/s, %.1f MB); zip -r -6 %.2f s (%.0f MB/s, %.1f MB); speed %.2fx\n",
                oursSeconds, bytes / 1e6 / oursSeconds, QFileInfo(ours).size() / 1e6, theirsSeconds,
                bytes / 1e6 / theirsSeconds, QFileInfo(theirs).size() / 1e6, theirsSeconds / oursSeconds);
    return 0;
}
