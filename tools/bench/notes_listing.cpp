// Lists a folder of 5,000 generated notes (200 B to 20 KB, some of 300 KB; UTF-8, UTF-16 and
// Windows-1252, LF and CR LF) with a new indexer, then lists it again unchanged. The files are read
// once beforehand so that they sit in the page cache.
#include "app/Notes/NoteIndexer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <cstdio>

using namespace brindlet;

namespace {

QByteArray noteBytes(int index, QRandomGenerator& random) {
    const qsizetype size = index % 100 == 0 ? 300'000 : random.bounded(200, 20'000);
    const char* const lineBreak = index % 3 == 0 ? "\r\n" : "\n";
    QString text = QStringLiteral("# Note %1%2").arg(index).arg(QString::fromLatin1(lineBreak));
    while (text.size() < size)
        text += QStringLiteral("- [ ] Café and **crème** brûlée, `code` and [a link](https://example.org)%1")
                    .arg(QString::fromLatin1(lineBreak));
    switch (index % 4) {
    case 1: {
        QStringEncoder encoder(QStringConverter::Utf16LE);
        return QByteArray("\xFF\xFE") + QByteArray(encoder(text));
    }
    case 2:
        return text.toLatin1(); // é and û are the same bytes in Windows-1252
    default:
        return text.toUtf8();
    }
}

template <typename Work> double milliseconds(Work work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int count = 5000;
    QTemporaryDir dir;
    QRandomGenerator random(19);
    qint64 bytes = 0;
    for (int i = 0; i < count; ++i) {
        QFile file(dir.filePath(QStringLiteral("Note %1.md").arg(i)));
        const QByteArray contents = noteBytes(i, random);
        bytes += contents.size();
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            return 1;
    }
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            file.readAll();
    }
    std::printf("%d notes, %.1f MB, in %s\n", count, bytes / 1e6, qPrintable(dir.path()));

    for (int run = 0; run < 3; ++run) {
        NoteIndexer indexer;
        qsizetype listed = 0;
        const double first = milliseconds([&] { listed = indexer.list(dir.path()).result()->notes.size(); });
        const double again = milliseconds([&] { listed = indexer.list(dir.path()).result()->notes.size(); });
        std::printf("run %d: first listing %.1f ms, relisting unchanged %.1f ms (%lld notes)\n", run + 1,
                    first, again, static_cast<long long>(listed));
    }
    return 0;
}
