// Copies a 1 GB tree with the file layer and with `cp -r`, side by side on one disk, and prints
// both times. Usage: bench_files_copy [folder on the disk to measure] [megabytes]
#include "platform/Files/LocalFileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

using namespace brindlet;

namespace {

bool makeTree(const QString& root, int megabytes) {
    QByteArray block(1 << 20, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (int i = 0; i < megabytes; ++i) {
        const QString folder = root + QStringLiteral("/d%1").arg(i / 16);
        if (!QDir().mkpath(folder))
            return false;
        random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        QFile file(folder + QStringLiteral("/f%1.bin").arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(block) != block.size())
            return false;
    }
    // Small files as well: per-file costs count too.
    for (int i = 0; i < 2000; ++i) {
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
    QProcess::execute(QStringLiteral("sync"), {});
    return timer.nsecsElapsed() / 1e9;
}

double timeOurs(LocalFileSystem& files, const QString& from, const QString& to) {
    QElapsedTimer timer;
    timer.start();
    if (!files.copy(from, to))
        std::fprintf(stderr, "copy failed\n");
    QProcess::execute(QStringLiteral("sync"), {});
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString base = arguments.value(1, QDir::tempPath());
    const int megabytes = arguments.value(2, QStringLiteral("1024")).toInt();
    QTemporaryDir dir(base + QStringLiteral("/bench-copy-XXXXXX"));
    const QString tree = dir.filePath(QStringLiteral("tree"));
    if (!dir.isValid() || !makeTree(tree, megabytes)) {
        std::fprintf(stderr, "cannot make the tree under %s\n", qPrintable(base));
        return 1;
    }
    QProcess::execute(QStringLiteral("sync"), {});
    LocalFileSystem files;
    std::printf("copying %d MB in %s\n", megabytes, qPrintable(base));
    double cpTotal = 0;
    double oursTotal = 0;
    for (int round = 0; round < 3; ++round) {
        const QString cpCopy = dir.filePath(QStringLiteral("cp%1").arg(round));
        const QString ourCopy = dir.filePath(QStringLiteral("ours%1").arg(round));
        const double cp = timeCp(tree, cpCopy);
        const double ours = timeOurs(files, tree, ourCopy);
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
