/*
 * Checks that FolderWatcher calls its action with the names changed directly in one folder, and
 * that it keeps to the path when folders, links or mounts on the way change. Most tests make real
 * changes on disk and hear of them through InotifyFolderEvents; the last one feeds events by hand
 * through InMemoryFolderEvents. Calls turns the action into a signal, so a QSignalSpy can wait for
 * it and keep the lists of names. The watcher is started before the change under test, and is
 * declared after the events and Calls it uses so that it is destroyed first.
 */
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
#include <optional>

using namespace brindlet;

namespace {

// Records each call of a watcher's action.
class Calls : public QObject {
    Q_OBJECT

public:
    // The returned action captures this, so the Calls object must outlive the watcher that holds
    // the action.
    FolderWatcher::Action action() {
        return [this](const QStringList& names) { emit called(names); };
    }

signals:
    void called(const QStringList& names);
};

// Writes into the existing file instead of replacing it. QFile buffers the four bytes and writes
// them out when its destructor closes it, so the change reaches the disk as the function returns.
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
        // An empty list means that the folder changed without any names to give, here because the
        // folder itself was renamed.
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
            // Neither of these two changes is directly in the watched folder, so they must bring
            // no call. The marker is made last and its call has to be the first one, which proves
            // the silence without waiting for a timeout.
            QVERIFY(appendTo(folder + "/sub/deeper/deep.txt"));
            QVERIFY(test::writeFile(folder + "/sub/deeper/other", ""));
            QVERIFY(test::writeFile(folder + "/marker", ""));
        }
        QVERIFY(spy.wait());
        // Only the first call is compared; one change may bring further calls.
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
        // This command leaves nothing at the path. The test body makes the folder again once the
        // watcher has noticed the loss.
        QTest::newRow("deleted, made again later") << "rm -rf out";
        QTest::newRow("its parent deleted and made again") << "rm -rf up && mkdir -p up/out";
    }

    void followsThePath() {
        QFETCH(QString, command);
        QTemporaryDir dir;
        // Only the last row contains "up". It needs the folder one level down, so that the parent
        // can be deleted with it.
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
        // Checks the state in between: with nothing at the path the watcher must report that it
        // sees no folder, and must still find the one made next.
        if (command == u"rm -rf out") {
            QVERIFY(!watcher.seesFolder());
            QVERIFY(QDir(dir.path()).mkdir("out"));
        }
        // The file may be written only once the new folder is seen, since a change made earlier
        // could pass without a call naming it.
        QTRY_VERIFY(watcher.seesFolder());
        QVERIFY(test::writeFile(folder + "/x.js", "b"));
        // Calls caused by the command itself come before this one in unknown number, so the test
        // looks for x.js among the calls instead of at a fixed place.
        QTRY_VERIFY(std::ranges::any_of(spy, [](const QList<QVariant>& call) {
            return call.first().toStringList() == QStringList{"x.js"};
        }));
    }

    // A tab's path through symbolic links, made before or after their targets, in chains, and
    // re-pointed by another program: the folder the path names now is the one watched.
    void followsLinksOnTheWay_data() {
        QTest::addColumn<QString>("setup"); // before the watch starts
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("command");
        // The link dangles when the watch starts. Making rel6 changes nothing about wt itself, so
        // the watcher has to notice the target appearing.
        QTest::newRow("a link made before its target") << "ln -s rel6 wt"
                                                       << "wt"
                                                       << "mkdir rel6";
        // wt leads to mid and mid to relA, so two links have to be followed before the missing
        // folder is known.
        QTest::newRow("a link to a link, both before the target") << "ln -s mid wt && ln -s relA mid"
                                                                  << "wt"
                                                                  << "mkdir relA";
        // The target's parents are missing too, so a, a/b and a/b/c appear one after another, and
        // the watch must end at the deepest.
        QTest::newRow("a link to a folder two levels down, made before it") << "ln -s a/b/c wt"
                                                                            << "wt"
                                                                            << "mkdir -p a/b/c";
        // The watch begins on relA through a working link. The command swaps in a link that
        // dangles until rel6 is made, so both the change of link and the new target matter.
        QTest::newRow("a link replaced by one to a folder made after it")
            << "mkdir relA && ln -s relA wt"
            << "wt"
            << "rm wt && ln -s rel6 wt && mkdir rel6";
        // mid2/sub means relA/sub at first and relB/sub afterwards, though neither mid2 nor the
        // sub folders change. The n option makes ln replace mid itself; without it the new link
        // would be put inside the folder mid points to.
        QTest::newRow("a link reached through another link, re-pointed")
            << "mkdir -p relA/sub relB/sub && ln -s relA mid && ln -s mid mid2"
            << "mid2/sub"
            << "ln -sfn relB mid";
        // The shell expands PWD to the temporary directory, its working directory, so mid holds an
        // absolute target while mid2 stays relative.
        QTest::newRow("a link by an absolute path, re-pointed")
            << "mkdir -p relA/sub relB/sub && ln -s \"$PWD/relA\" mid && ln -s mid mid2"
            << "mid2/sub"
            << "ln -sfn \"$PWD/relB\" mid";
    }
    void followsLinksOnTheWay() {
        QFETCH(QString, setup);
        QFETCH(QString, path);
        QFETCH(QString, command);
        QTemporaryDir dir;
        // The exit code means something only after a normal exit, so a crash or a timeout is ruled
        // out first.
        const auto run = [&](const QString& line) {
            QProcess shell;
            shell.setWorkingDirectory(dir.path());
            shell.start("sh", {"-c", line});
            return shell.waitForFinished() && shell.exitStatus() == QProcess::NormalExit &&
                   shell.exitCode() == 0;
        };
        QVERIFY(run(setup));
        const QString folder = dir.filePath(path);
        InotifyFolderEvents events;
        Calls calls;
        QSignalSpy spy(&calls, &Calls::called);
        FolderWatcher watcher(events, folder, calls.action());
        watcher.start();

        QVERIFY(run(command));
        // The command alone must bring a call, before any file is written into the folder.
        QVERIFY(spy.wait());
        QTRY_VERIFY(watcher.seesFolder());
        QVERIFY(test::writeFile(folder + "/x.js", "b"));
        QTRY_VERIFY(std::ranges::any_of(spy, [](const QList<QVariant>& call) {
            return call.first().toStringList() == QStringList{"x.js"};
        }));
    }

    // A volume taken away and mounted again above the watched folder, the folder then made anew
    // on it: the watch waits on the new volume, however deep the folder.
    void followsAVolumeMountedAgain_data() {
        QTest::addColumn<QString>("below"); // the watched folder's path on the volume
        QTest::newRow("one level below") << "d";
        QTest::newRow("two levels below") << "d/e";
    }
    void followsAVolumeMountedAgain() {
        QFETCH(QString, below);
        QTemporaryDir dir;
        const QString mountPoint = dir.filePath("vol2");
        QVERIFY(QDir().mkpath(mountPoint));
        // The optional lets the test end the volume's life with reset and mount a new one at the
        // same place with emplace.
        std::optional<test::TemporaryVolume> volume(std::in_place, mountPoint);
        BRINDLET_NEEDS_VOLUME(*volume);
        const QString folder = mountPoint + u'/' + below;
        QVERIFY(QDir().mkpath(folder));
        InotifyFolderEvents events;
        Calls calls;
        QSignalSpy spy(&calls, &Calls::called);
        FolderWatcher watcher(events, folder, calls.action());
        watcher.start();
        // Connected after the watcher: each notice has reached it once this spy has it.
        QSignalSpy mounts(&events, &FolderEvents::mountsChanged);

        volume.reset();
        // Waits for both effects of the unmount, so that the remount starts from a watcher that
        // has lost its folder.
        QTRY_VERIFY(mounts.size() >= 1 && !watcher.seesFolder());
        // One unmount may bring several notices, so the remount is recognized by the count rising
        // above this value, not by a fixed number.
        const qsizetype before = mounts.size();
        volume.emplace(mountPoint);
        QVERIFY(volume->isMounted());
        // The folder is made only after the mount notice has arrived. The watcher therefore meets
        // the new volume without the folder and has to notice it being made, over two levels in
        // the "d/e" row.
        QTRY_VERIFY(mounts.size() > before);
        QVERIFY(QDir().mkpath(folder));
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
        // A second start must not double the calls: the single change below still counts as one.
        watchA.start();
        watchB.start();
        events.change("/x/a", {"one"});
        QCOMPARE(spyA.size(), 1);
        QCOMPARE(spyB.size(), 0);

        // An overflow means that events were lost, so no names can be given. Both started watchers
        // are called with an empty list, taking spyA from 1 to 2 and spyB from 0 to 1.
        events.overflow();
        QCOMPARE(spyA.size(), 2);
        QCOMPARE(spyB.size(), 1);
        QCOMPARE(spyB.last().first().toStringList(), QStringList());

        watchA.stop();
        // Stopping twice is allowed. Afterwards the path is no longer watched and the next
        // overflow leaves spyA at 2.
        watchA.stop();
        QVERIFY(!events.isWatched("/x/a"));
        events.overflow();
        QCOMPARE(spyA.size(), 2);
        // A stopped watcher can be started again, and the next change brings spyA to 3. The counts
        // are compared without waiting because the in-memory events reach the action within the
        // call.
        watchA.start();
        events.change("/x/a", {"two"});
        QCOMPARE(spyA.size(), 3);
    }
};

BRINDLET_TEST(TestFolderWatcher)
#include "tst_FolderWatcher.moc"
