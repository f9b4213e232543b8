/*
 * Real files in a temporary folder are read into a FileItem and handed to a ThumbnailCache, which
 * answers in two steps: an image returned at once, and a callback later if a picture is made. The
 * tests wait for that second step through the pictureMade signal. Where no picture may come, two
 * of them drain the global thread pool and the posted events instead, with a callback that fails
 * the test. The cache's own folder lies inside the temporary one, so runs do not see each other's
 * stored thumbnails. One test also sends special files through QuickPreview.
 */
#include "Reach.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "app/Files/QuickPreview.h"
#include "app/Files/ThumbnailCache.h"
#include "platform/Files/FileItemReader.h"
#include "platform/Files/LocalFileSystem.h"
#include "platform/Files/NativePath.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QUrl>
#include <cstdio>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace brindlet;

namespace {

// The picture is 64 by 32, so a thumbnail's size shows whether the 2:1 shape was kept, and one
// flat colour lets a single pixel tell which file it came from. A given mtime is written as the
// PNG text in which freedesktop thumbnails record their source's modification time. Returns false
// if the file could not be saved.
bool writePicture(const QString& path, QColor color, const QString& mtime = {}) {
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(color);
    if (!mtime.isEmpty())
        image.setText(QStringLiteral("Thumb::MTime"), mtime);
    return image.save(path, "png");
}

// A one-page PDF, with the cross-reference offsets it needs.
QByteArray onePagePdf() {
    // An object's number is its place in this list plus one, and the references rely on it: 1
    // names 2 as its pages, 2 names 3 as its kid. Reordering the list breaks them. The page has no
    // contents, so it draws nothing.
    const QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>",
                                    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>"};
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it points at the object's first byte. The first
        // offset is 9, the length of the header line.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // startxref has to name the byte where the word xref begins, so this is read before the table
    // is added.
    const qsizetype xref = pdf.size();
    // Four entries: the three objects and entry 0, the head of the free list. This count and the
    // trailer's Size have to follow the list above.
    pdf += "xref\n0 4\n0000000000 65535 f \n";
    // An entry must be exactly 20 bytes, since readers find entries by multiplying. Offset 9
    // becomes 0000000009, ten digits, and the rest with its space and newline adds ten more.
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace

// QTest runs the private slots as tests. A slot ending in _data fills a table for the slot of the
// same name, which then runs once for each row and takes its values with QFETCH.
class TestThumbnailCache : public QObject {
    Q_OBJECT

private slots:
    // Requests for the same item and size share one piece of work: the signal comes once, yet both
    // callbacks get the picture.
    void twoRequestsMakeOnePicture() {
        QTemporaryDir dir;
        QVERIFY(writePicture(dir.filePath("blue.png"), Qt::blue));
        const FileItem item = *FileItemReader::read(dir.filePath("blue.png"));
        ThumbnailCache cache(dir.filePath("thumbnails"));
        QSignalSpy made(&cache, &ThumbnailCache::pictureMade);
        QList<QImage> first;
        QList<QImage> second;
        const QImage icon = cache.image(item, 64, 2, [&](const QImage& image) { first.append(image); });
        QVERIFY(!icon.isNull());
        // 64.7 has to count as the same size as 64, or a second picture would be made. No events
        // are processed between the two requests.
        cache.image(item, 64.7, 2, [&](const QImage& image) { second.append(image); });
        QTRY_COMPARE(made.size(), 1);
        QCOMPARE(first.size(), 1);
        QCOMPARE(second, first);
        // Size 64 at scale 2 allows 128 pixels on the long side, so the 64 by 32 file is enlarged
        // to 128 by 64.
        QCOMPARE(first.first().size(), QSize(128, 64));
        QCOMPARE(first.first().pixelColor(5, 5), QColor(Qt::blue));

        // Asked at scale 1 this time, the cache still hands back the 128 by 64 picture it holds,
        // directly and without using the callback.
        const QImage cached = cache.image(item, 64, 1, [](const QImage&) { QFAIL("asked again"); });
        QCOMPARE(cached, first.first());
        QVERIFY(ThumbnailCache::key(item, 64) != ThumbnailCache::key(item, 65));
    }

    // A FIFO a program waits to write into and a device, under a picture's and a PDF's name, drawn
    // and looked at by Quick Look: the kind is seen without opening either. Opening the FIFO would let the
    // writer through, to die of SIGPIPE at the close; opening a serial port resets it, a tape rewinds.
    void specialFilesAreNeverOpened_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("device");
        QTest::addColumn<bool>("quickLook");
        QTest::newRow("FIFO as a picture") << "pipe.png" << false << false;
        QTest::newRow("FIFO as a PDF") << "pipe.pdf" << false << false;
        QTest::newRow("device as a picture") << "zero.png" << true << false;
        QTest::newRow("FIFO in Quick Look") << "pipe.png" << false << true;
        QTest::newRow("device in Quick Look") << "zero.pdf" << true << true;
    }
    // An inotify watch on the node reports an open made while the item is read and shown. For a
    // FIFO the blocked writer is a second witness, because a reader would let it run on.
    void specialFilesAreNeverOpened() {
        QFETCH(QString, name);
        QFETCH(bool, device);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const QByteArray native = QFile::encodeName(path);
        QProcess writer;
        // Also runs when a check fails and returns early, so a writer still blocked on the FIFO is
        // not left behind.
        const auto endWriter = qScopeGuard([&writer] {
            writer.kill();
            writer.waitForFinished();
        });
        if (device) {
            // Character device 1, 5 is the zero device on Linux. Making such a node takes a
            // privilege ordinary users lack, hence the message.
            BRINDLET_REQUIRE(::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 5)) == 0,
                             "This user may not make device nodes.");
        } else {
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
            // The path reaches the shell as $0 instead of being pasted into the script, so its
            // characters need no escaping.
            writer.start(QStringLiteral("sh"),
                         {QStringLiteral("-c"), QStringLiteral("echo hi > \"$0\""), path});
            QVERIFY(writer.waitForStarted());
            // Waiting in its open of the FIFO for a reader.
            const QString syscall = QStringLiteral("/proc/%1/syscall").arg(writer.processId());
            // The proc file starts with the number of the system call the process is blocked in.
            // Having started is not enough: the shell may not have reached the FIFO yet. The space
            // after the number keeps a longer one from matching.
            QTRY_VERIFY(test::readFile(syscall).startsWith(QByteArray::number(SYS_openat) + ' '));
        }
        // Non-blocking, so that the read at the end returns at once when no event is queued.
        const int events = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(events >= 0);
        const auto closeEvents = qScopeGuard([events] { ::close(events); });
        // Set before the item is read, so an open by FileItemReader is caught as well.
        QVERIFY(::inotify_add_watch(events, native.constData(), IN_OPEN) >= 0);

        const FileItem item = *FileItemReader::read(path);
        ThumbnailCache cache(dir.filePath("thumbnails"));
        QFETCH(bool, quickLook);
        if (quickLook) {
            QuickPreview::toggle({path}, {});
            QVERIFY(QuickPreview::isShowing());
            QCOMPARE(QuickPreview::shared().kind(), QStringLiteral("icon"));
            QuickPreview::close();
        } else {
            cache.image(item, 64, 1, [](const QImage&) { QFAIL("a picture of a special file"); });
            // Work put on the pool ends first, then its posted results are delivered. A picture
            // made by mistake thus fails the test here, while the watch is still in place.
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::sendPostedEvents();
        }
        char buffer[4096];
        // -1 means that no open was recorded; an event would give a positive length. This has to
        // come before the test opens the pipe itself.
        QCOMPARE(::read(events, buffer, sizeof buffer), ssize_t(-1));
        if (!device) {
            QCOMPARE(writer.state(), QProcess::Running);
            // Read at last, the writer is done without a signal.
            QFile pipe(path);
            QVERIFY(pipe.open(QIODevice::ReadOnly));
            QCOMPARE(pipe.readAll(), QByteArray("hi\n"));
            QVERIFY(writer.waitForFinished());
            QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
            QCOMPARE(writer.exitCode(), 0);
        }
    }

    // An item found to have no picture is not read again each time it is drawn: a view repaints
    // its items on every change in the folder.
    void anItemWithoutAPictureIsReadOnce() {
        QTemporaryDir dir;
        const QString path = dir.filePath("empty.png");
        // The name promises a picture and the file holds no bytes, so the request ends with
        // nothing to show.
        QVERIFY(test::writeFile(path, {}));
        const FileItem item = *FileItemReader::read(path);
        ThumbnailCache cache(dir.filePath("thumbnails"));
        QSignalSpy made(&cache, &ThumbnailCache::pictureMade);
        // The order matters: results are posted by work on the pool, so the pool is emptied before
        // the events are delivered. Checking the signal count earlier could miss a late picture.
        const auto settled = [] {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        };
        const QImage icon =
            cache.image(item, 64, 1, [](const QImage&) { QFAIL("no picture in an empty file"); });
        settled();
        QCOMPARE(made.size(), 0);
        // Had it read the file again for the same item, it would find a picture now.
        QVERIFY(writePicture(path, Qt::blue));
        // The item is not read anew, so this is the same request as before, though the file now
        // holds a blue picture. Getting the icon again shows that the earlier outcome was
        // remembered.
        QCOMPARE(cache.image(item, 64, 1, [](const QImage&) { QFAIL("read again"); }), icon);
        settled();
        QCOMPARE(made.size(), 0);
    }

    void freedesktopCache_data() {
        // The stored thumbnail is red and the file itself blue, so the colour shown tells which of
        // the two was used.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("current");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("as new as the file") << QByteArray("blue.png") << true << QColor(Qt::red);
        QTest::newRow("stale") << QByteArray("blue.png") << false << QColor(Qt::blue);
        // Found under the URI other programs give it: the name's bytes escaped one by one.
        QTest::newRow("a name that is not UTF-8") << QByteArray("blue-\xE9.png") << true << QColor(Qt::red);
    }

    // Plants a thumbnail where the freedesktop standard puts it, in the folder normal under the
    // MD5 of the file's URI, and checks whether the cache takes it or draws the file.
    void freedesktopCache() {
        QFETCH(QByteArray, name);
        QFETCH(bool, current);
        QFETCH(QColor, shown);
        QTemporaryDir dir;
        const QString path = dir.filePath(NativePath::decode(name));
        // QTemporaryDir cannot name what it holds.
        const auto cleanup = qScopeGuard([&] { LocalFileSystem().remove(path); });
        // Made under a name Qt can write, then given its own by its bytes.
        QVERIFY(writePicture(dir.filePath("made.png"), Qt::blue));
        QCOMPARE(::rename(QFile::encodeName(dir.filePath("made.png")).constData(),
                          NativePath::encode(path)->constData()),
                 0);
        const FileItem item = *FileItemReader::read(path);
        // The name is escaped from its raw bytes, so \xE9 becomes %E9. The hash is taken over this
        // exact text, and a different escaping would lead to another file name.
        const QByteArray uri = QUrl::fromLocalFile(dir.path()).toEncoded() + '/' + name.toPercentEncoding();
        const QString md5 =
            QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex());
        QVERIFY(QDir().mkpath(dir.filePath("thumbnails/normal")));
        // The recorded time is in whole seconds. In the stale row it lies 60 s before the file's,
        // say 940 against 1000, and the thumbnail must be passed over.
        const qint64 mtime = item.modified->toSecsSinceEpoch() + (current ? 0 : -60);
        QVERIFY(
            writePicture(dir.filePath("thumbnails/normal/" + md5 + ".png"), Qt::red, QString::number(mtime)));

        ThumbnailCache cache(dir.filePath("thumbnails"));
        QSignalSpy made(&cache, &ThumbnailCache::pictureMade);
        QImage shownPicture;
        cache.image(item, 64, 1, [&](const QImage& image) { shownPicture = image; });
        // The signal comes for a thumbnail found on disk as well as for a picture drawn from the
        // file, so one wait serves all rows.
        QTRY_COMPARE(made.size(), 1);
        QCOMPARE(shownPicture.pixelColor(5, 5), shown);
    }

    void pdfFirstPage() {
        QTemporaryDir dir;
        QVERIFY(test::writeFile(dir.filePath("page.pdf"), onePagePdf()));
        const FileItem item = *FileItemReader::read(dir.filePath("page.pdf"));
        // Checked first, so that a type not recognised fails here and not as a timeout below.
        QCOMPARE(item.typeIdentifier, QStringLiteral("application/pdf"));
        ThumbnailCache cache(dir.filePath("thumbnails"));
        QSignalSpy made(&cache, &ThumbnailCache::pictureMade);
        QImage picture;
        cache.image(item, 100, 1, [&](const QImage& image) { picture = image; });
        QTRY_COMPARE(made.size(), 1);
        // The page is 200 by 100 points; fitted into 100 at scale 1 it becomes 100 by 50.
        QCOMPARE(picture.size(), QSize(100, 50));
        // On white paper, whatever the look behind it: a page leaves its ground out.
        QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(picture.pixelColor(99, 49), QColor(Qt::white));
    }

    void foldersShowTheirIcon() {
        QTemporaryDir dir;
        const FileItem folder = *FileItemReader::read(dir.path());
        ThumbnailCache cache(dir.filePath("thumbnails"));
        const QImage icon =
            cache.image(folder, 32, 1, [](const QImage&) { QFAIL("no picture for folders"); });
        // For a folder the image returned at once is the final answer: the generic icon, 32 pixels
        // square at scale 1.
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(icon, ThumbnailCache::genericIcon(folder, 32));
    }
};

BRINDLET_TEST(TestThumbnailCache)
#include "tst_ThumbnailCache.moc"
