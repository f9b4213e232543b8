/*
 * Checks how FolderAccess turns a FolderReference, holding an id, a label, a bookmark and a path,
 * into a folder path, and what lease it keeps for that id. Each test builds real folders in a
 * temporary directory, calls resolve and waits for the future through await. The references share
 * the id "tab-1", so successive resolves on one FolderAccess concern the same lease. A resolution
 * may also carry a renewed reference, which the table-driven test compares field by field.
 */
#include "TestRegistry.h"
#include "app/FileOps/FolderAccess.h"
#include "platform/Files/LocalFileSystem.h"
#include "platform/Files/NativePath.h"

#include <QDir>
#include <QFutureWatcher>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace brindlet;

namespace {

// The spy is connected before setFuture, so the finish cannot slip by unseen. Waiting on the spy
// runs the event loop, which lets work queued to this thread go on; a bare result() would block
// it. If ten seconds pass without the signal, result() blocks until the future finishes.
FolderAccess::Resolution await(QFuture<FolderAccess::Resolution> future) {
    QFutureWatcher<FolderAccess::Resolution> watcher;
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(future);
    if (!future.isFinished())
        finished.wait(10000);
    return future.result();
}

// Bookmark and path are given apart so that a test can make them disagree, as they do for a folder
// that has moved.
FolderReference reference(const QString& bookmarkPath, const QString& path) {
    return {QStringLiteral("tab-1"), QStringLiteral("Tab"), FolderAccess::bookmark(bookmarkPath), path};
}

} // namespace

class TestFolderAccess : public QObject {
    Q_OBJECT

private slots:
    void resolves_data() {
        QTest::addColumn<QString>("bookmark"); // relative to the fixture; "foreign" for another system's
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("resolved");
        QTest::addColumn<bool>("renewed");
        QTest::newRow("same path") << "a"
                                   << "a"
                                   << "a" << false;
        // Both folders exist, so the answer "b" can only have come from the bookmark. The path "a"
        // is then out of date, which is why a renewed reference is expected.
        QTest::newRow("moved") << "b"
                               << "a"
                               << "b" << true;
        // A bookmark that cannot be used makes the path decide, and the renewed reference gets a
        // bookmark made for that path.
        QTest::newRow("foreign bookmark") << "foreign"
                                          << "a"
                                          << "a" << true;
        // An empty "resolved" stands for a resolution without a path.
        QTest::newRow("gone") << "gone"
                              << "gone"
                              << "" << false;
        // The byte E9 with nothing after it is not valid UTF-8. decode gives a QString form of the
        // name that encode turns back into bytes for mkdir below.
        const QString latin1 = NativePath::decode("c-\xE9");
        QTest::newRow("a name that is not UTF-8") << latin1 << latin1 << latin1 << false;
        QTest::newRow("moved to a name that is not UTF-8") << latin1 << "a" << latin1 << true;
    }

    void resolves() {
        QFETCH(QString, bookmark);
        QFETCH(QString, path);
        QFETCH(QString, resolved);
        QFETCH(bool, renewed);
        QTemporaryDir dir;
        // QTemporaryDir cannot name what it holds.
        const QString latin1 = dir.filePath(NativePath::decode("c-\xE9"));
        // Declared after dir, the guard runs before dir's destructor, so the folder is already
        // gone when the directory is removed. It also runs when a failed check returns early.
        const auto cleanup = qScopeGuard([&] { LocalFileSystem().remove(latin1); });
        QVERIFY(QDir(dir.path()).mkdir("a") && QDir(dir.path()).mkdir("b"));
        QCOMPARE(::mkdir(NativePath::encode(latin1)->constData(), 0700), 0);
        FolderReference folder = reference(dir.filePath(bookmark), dir.filePath(path));
        // The length of 10 is given because the bytes include a zero, at which a plain C string
        // would end: four letters, FF, 00, four letters.
        if (bookmark == u"foreign")
            folder.bookmark = QByteArray("book\xFF\x00mark", 10);
        FolderAccess access;
        const auto resolution = await(access.resolve(folder));
        QCOMPARE(resolution.path.value_or(QString()),
                 resolved.isEmpty() ? QString() : dir.filePath(resolved));
        QCOMPARE(resolution.renewed.has_value(), renewed);
        // The id must stay the same while path and bookmark both move to the folder that was
        // found.
        if (renewed) {
            QCOMPARE(resolution.renewed->id, folder.id);
            QCOMPARE(resolution.renewed->path, dir.filePath(resolved));
            QCOMPARE(resolution.renewed->bookmark, FolderAccess::bookmark(dir.filePath(resolved)));
        }
    }

    // The second reference names "b" in both bookmark and path, yet "a" is the answer, because the
    // lease taken for "tab-1" by the first call still stands and its folder exists.
    void heldLeaseAnswersWithoutTheBookmark() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("a") && QDir(dir.path()).mkdir("b"));
        FolderAccess access;
        QCOMPARE(await(access.resolve(reference(dir.filePath("a"), dir.filePath("a")))).path,
                 dir.filePath("a"));
        QCOMPARE(await(access.resolve(reference(dir.filePath("b"), dir.filePath("b")))).path,
                 dir.filePath("a"));

        // With its folder gone the held lease no longer answers, so the same reference now leads
        // to "b" and the lease is replaced by one for "b".
        QVERIFY(QDir(dir.filePath("a")).removeRecursively());
        QCOMPARE(await(access.resolve(reference(dir.filePath("b"), dir.filePath("b")))).path,
                 dir.filePath("b"));
        QCOMPARE(access.leases().first()->path(), dir.filePath("b"));
    }

    // The folder exists, so only the stop between resolve and the wait can leave the result
    // without a path. The future must still finish, and no lease may stay behind.
    void stopDuringResolution() {
        QTemporaryDir dir;
        FolderAccess access;
        const auto future = access.resolve(reference(dir.path(), dir.path()));
        access.stop(QStringLiteral("tab-1"));
        QVERIFY(!await(future).path);
        QVERIFY(access.leases().isEmpty());
    }

    void leasesForPaths() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("a/b") && QDir(dir.path()).mkpath("a/bc"));
        FolderAccess access;
        QVERIFY(await(access.resolve(reference(dir.filePath("a/b"), dir.filePath("a/b")))).path);
        // A lease covers paths at any depth below its folder, and the file asked about need not
        // exist.
        QCOMPARE(access.leases({{dir.filePath("a/b/c/file.txt")}}).size(), 1);
        // "a/bc" begins with the text "a/b" but lies beside that folder, so matching has to
        // respect the separator.
        QVERIFY(access.leases({{dir.filePath("a/bc")}}).isEmpty());
        const auto kept = access.leases();
        // Naming the held id leaves the same leases in place; the empty list below drops them.
        access.keepOnly({QStringLiteral("tab-1")});
        QCOMPARE(access.leases(), kept);
        access.keepOnly({});
        QVERIFY(access.leases().isEmpty());
        QCOMPARE(kept.first()->path(), dir.filePath("a/b")); // a holder keeps its lease
    }
};

BRINDLET_TEST(TestFolderAccess)
#include "tst_FolderAccess.moc"
