#include "TestFiles.h"
#include "TestRegistry.h"
#include "app/FileOps/FolderWatcher.h"
#include "platform/Files/InMemoryFolderEvents.h"
#include "platform/Files/InotifyFolderEvents.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;

namespace {

// Records each call of a watcher's action.
class Calls : public QObject {
    Q_OBJECT

public:
    FolderWatcher::Action action() {
        return [this](const QStringList& names) { emit called(names); };
    }

signals:
    void called(const QStringList& names);
};

bool appendTo(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::Append) && file.write("more") == 4;
}

} // namespace

class TestFolderWatcher : public QObject {
    Q_OBJECT

private slots:
    void inotify_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("create") << "create" << QStringList{"new.txt"};
        QTest::newRow("append in place") << "append" << QStringList{"old.txt"};
        QTest::newRow("folder renamed") << "rename" << QStringList{};
        QTest::newRow("two levels down, then a marker") << "deep" << QStringList{"marker"};
    }

    void inotify() {
        QFETCH(QString, change);
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        const QString folder = dir.filePath("watched");
        QVERIFY(QDir().mkpath(folder + "/sub/deeper"));
        QVERIFY(test::writeFile(folder + "/old.txt", "old"));
        QVERIFY(test::writeFile(folder + "/sub/deeper/deep.txt", "deep"));
        InotifyFolderEvents events;
        Calls calls;
        QSignalSpy spy(&calls, &Calls::called);
        FolderWatcher watcher(events, folder, calls.action());
        watcher.start();
        QVERIFY(watcher.isWatching());

        if (change == u"create") {
            QVERIFY(test::writeFile(folder + "/new.txt", "new"));
        } else if (change == u"append") {
            QVERIFY(appendTo(folder + "/old.txt"));
        } else if (change == u"rename") {
            QVERIFY(QDir().rename(folder, dir.filePath("renamed")));
        } else {
            QVERIFY(appendTo(folder + "/sub/deeper/deep.txt"));
            QVERIFY(test::writeFile(folder + "/sub/deeper/other", ""));
            QVERIFY(test::writeFile(folder + "/marker", ""));
        }
        QVERIFY(spy.wait());
        QCOMPARE(spy.first().first().toStringList(), names);
    }

    // Another program deletes, makes again or renames folders at the watched path: the watch
    // follows the path, so what happens in the folder now there is seen.
    void followsThePath_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("deleted and made again") << "rm -rf out && mkdir out";
        QTest::newRow("replaced by a rename") << "mkdir out.new && rm -rf out && mv out.new out";
        QTest::newRow("moved away, another renamed in")
            << "mkdir out.new && mv out out.old && mv out.new out";
        QTest::newRow("deleted, made again later") << "rm -rf out";
        QTest::newRow("its parent deleted and made again") << "rm -rf up && mkdir -p up/out";
    }

    void followsThePath() {
        QFETCH(QString, command);
        QTemporaryDir dir;
        const bool nested = command.contains(u"up");
        const QString folder = dir.filePath(nested ? "up/out" : "out");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(test::writeFile(folder + "/old.js", "a"));
        InotifyFolderEvents events;
        Calls calls;
        QSignalSpy spy(&calls, &Calls::called);
        FolderWatcher watcher(events, folder, calls.action());
        watcher.start();

        QProcess shell;
        shell.setWorkingDirectory(dir.path());
        shell.start("sh", {"-c", command});
        QVERIFY(shell.waitForFinished());
        QCOMPARE(shell.exitCode(), 0);
        QVERIFY(spy.wait());
        if (command == u"rm -rf out") {
            QVERIFY(!watcher.seesFolder());
            QVERIFY(QDir(dir.path()).mkdir("out"));
        }
        QTRY_VERIFY(watcher.seesFolder());
        QVERIFY(test::writeFile(folder + "/x.js", "b"));
        QTRY_VERIFY(std::ranges::any_of(spy, [](const QList<QVariant>& call) {
            return call.first().toStringList() == QStringList{"x.js"};
        }));
    }

    void callsOnlyItsOwnWatcher() {
        InMemoryFolderEvents events;
        Calls a;
        Calls b;
        QSignalSpy spyA(&a, &Calls::called);
        QSignalSpy spyB(&b, &Calls::called);
        FolderWatcher watchA(events, "/x/a", a.action());
        FolderWatcher watchB(events, "/x/b", b.action());
        watchA.start();
        watchA.start();
        watchB.start();
        events.change("/x/a", {"one"});
        QCOMPARE(spyA.size(), 1);
        QCOMPARE(spyB.size(), 0);

        events.overflow();
        QCOMPARE(spyA.size(), 2);
        QCOMPARE(spyB.size(), 1);
        QCOMPARE(spyB.last().first().toStringList(), QStringList());

        watchA.stop();
        watchA.stop();
        QVERIFY(!events.isWatched("/x/a"));
        events.overflow();
        QCOMPARE(spyA.size(), 2);
        watchA.start();
        events.change("/x/a", {"two"});
        QCOMPARE(spyA.size(), 3);
    }
};

BRINDLET_TEST(TestFolderWatcher)
#include "tst_FolderWatcher.moc"
