/*
 * Puts the file worker through its operations on real files in a temporary tree, with failures
 * brought about at chosen paths. Most tests follow one path: lay out a tree, run one operation,
 * then compare the reported changes and errors, and often the files themselves. Files hold their
 * own original path as text, so reading one tells where it came from. Conflicts are answered by a
 * scripted resolver, or by a promise left open while the test does something else. The reported
 * changes are also the input of revert(), so their order and paths matter as much as the files.
 */
#include "FileFixture.h"
#include "Reach.h"
#include "TestRegistry.h"

#include <QPromise>
#include <QStandardPaths>
#include <QTest>
#include <QUuid>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace brindlet;
using namespace brindlet::test;

// Lets the enum be a column of a data table, whose cells are kept as QVariant.
Q_DECLARE_METATYPE(brindlet::TransferKind)

namespace {

// Answers from a script, in order, and remembers what it was asked.
struct ScriptedResolver {
    QList<ConflictAnswer> answers;
    QList<NameConflict> asked;

    // The function returned holds a pointer to this object, so the script must outlive the
    // transfer that asks it.
    FileWorker::Resolver resolver() {
        return [this](const NameConflict& conflict) {
            // The question is recorded before it is answered, so the first one has number 0 and
            // takes answers[0]. Questions beyond the end of the script are answered with skip, and
            // a test notices them in asked.
            asked.append(conflict);
            return QtFuture::makeReadyFuture(
                answers.value(asked.size() - 1, ConflictAnswer{ConflictChoice::skip}));
        };
    }
};

// Reads "replace all" as replace with the answer kept for later conflicts, and "stop" as stop for
// this one. Other text, the empty string included, means skip.
ConflictAnswer answer(const QString& text) {
    const bool all = text.endsWith(QLatin1String(" all"));
    const QString choice = text.section(u' ', 0, 0);
    return {choice == QLatin1String("replace") ? ConflictChoice::replace
            : choice == QLatin1String("stop")  ? ConflictChoice::stop
                                               : ConflictChoice::skip,
            all};
}

} // namespace

class TestFileWorker : public QObject {
    Q_OBJECT

private slots:
    void transfer_data() {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<TransferKind>("kind");
        QTest::addColumn<bool>("keepBoth");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("asked"); // name, then "+" when more may follow
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<bool>("stopped");

        const auto copy = TransferKind::copy;
        const auto move = TransferKind::move;
        // The original is in the way of its own copy, yet no question is asked: the copy gets a
        // new name. "Report copy.txt" is taken too, so the next is "Report copy 2.txt".
        QTest::newRow("copy into its own folder")
            << QStringList{"a/Report.txt", "a/Report copy.txt"} << QStringList{"a/Report.txt"} << "a" << copy
            << false << QStringList{} << QStringList{} << QStringList{"created a/Report copy 2.txt"}
            << QStringList{} << false;
        // With keepBoth a taken name is not asked about either. The number goes before the
        // extension and starts at 2.
        QTest::newRow("keep both numbers")
            << QStringList{"a/Report.txt", "b/Report.txt"} << QStringList{"a/Report.txt"} << "b" << copy
            << true << QStringList{} << QStringList{} << QStringList{"created b/Report 2.txt"}
            << QStringList{} << false;
        // One "replace all" settles x and y. For each, the old item goes to the Trash before the
        // new one takes its name, and the changes are listed in that order so that they can be
        // undone backwards.
        QTest::newRow("apply to all asks once")
            << QStringList{"a/x", "a/y", "b/x", "b/y"} << QStringList{"a/x", "a/y"} << "b" << move << false
            << QStringList{"replace all"} << QStringList{"x+"}
            << QStringList{"trashed b/x > trash/files/x", "moved a/x > b/x", "trashed b/y > trash/files/y",
                           "moved a/y > b/y"}
            << QStringList{} << false;
        // Item 1 is already moved when 2 meets b/2, and it stays moved. Item 3 is left alone
        // although its name is free.
        QTest::newRow("stop at 2 of 3")
            << QStringList{"a/1", "a/2", "a/3", "b/2"} << QStringList{"a/1", "a/2", "a/3"} << "b" << move
            << false << QStringList{"stop"} << QStringList{"2+"} << QStringList{"moved a/1 > b/1"}
            << QStringList{} << true;
        // The item replaced is a folder and the new one a file; the kinds need not match. The
        // question has no "+" since no item follows.
        QTest::newRow("replacing copy")
            << QStringList{"a/f", "b/f/"} << QStringList{"a/f"} << "b" << copy << false
            << QStringList{"replace"} << QStringList{"f"}
            << QStringList{"trashed b/f > trash/files/f", "created b/f"} << QStringList{} << false;
        // The item b/x/x would replace b/x, the folder it lies in. Putting that folder in the
        // Trash would take the item with it, so the answer "replace" ends in an error and nothing
        // is changed.
        QTest::newRow("it holds") << QStringList{"b/x/x"} << QStringList{"b/x/x"} << "b" << move << false
                                  << QStringList{"replace"} << QStringList{"x"} << QStringList{}
                                  << QStringList{"“x” could not be changed: it holds “x”"} << false;
        // The link points at nothing, and a test that follows links would call the name free. The
        // link itself holds the name, so the question must be asked.
        QTest::newRow("a dangling link is taken")
            << QStringList{"a/f", "b/f@gone"} << QStringList{"a/f"} << "b" << copy << false
            << QStringList{"skip"} << QStringList{"f"} << QStringList{} << QStringList{} << false;
        // Moving b/y into b would change nothing, and b can't go into itself. Both are passed over
        // without a question or an error, and a/x after them is still moved.
        QTest::newRow("refused items pass silently")
            << QStringList{"a/x", "b/y"} << QStringList{"b/y", "a/x", "b"} << "b" << move << false
            << QStringList{} << QStringList{} << QStringList{"moved a/x > b/x"} << QStringList{} << false;
        // The "+" means that items are left in the list, not that another conflict is certain: b/y
        // follows x here, but it already lies in b and raises no question.
        QTest::newRow("more may follow by position")
            << QStringList{"a/x", "b/x", "b/y"} << QStringList{"a/x", "b/y"} << "b" << move << false
            << QStringList{"skip"} << QStringList{"x+"} << QStringList{} << QStringList{} << false;
    }
    void transfer() {
        QFETCH(QStringList, tree);
        QFETCH(QStringList, items);
        QFETCH(QString, folder);
        QFETCH(TransferKind, kind);
        QFETCH(bool, keepBoth);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, changes);
        QFETCH(QStringList, errors);
        QFETCH(bool, stopped);

        FileFixture fixture;
        QVERIFY(fixture.make(tree));
        ScriptedResolver resolver;
        for (const QString& text : answers)
            resolver.answers.append(answer(text));
        const auto result = FileFixture::await(fixture.worker.transfer(
            fixture.paths(items), fixture.path(folder), kind, keepBoth, resolver.resolver()));
        QStringList questions;
        for (const NameConflict& conflict : resolver.asked) {
            // The question names the destination folder, so whoever answers can tell where the
            // name is taken.
            QCOMPARE(conflict.destinationFolder, fixture.path(folder));
            questions.append(conflict.name + (conflict.moreMayFollow ? QStringLiteral("+") : QString()));
        }
        QCOMPARE(questions, asked);
        QCOMPARE(fixture.describe(result.changes), changes);
        QCOMPARE(result.errors, errors);
        QCOMPARE(result.stopped, stopped);
        // No staging item is left in the destination.
        for (const QString& name : fixture.entries(folder))
            QVERIFY2(!name.startsWith(QLatin1String(".brindlet-")), qPrintable(name));
    }

    void replacedContentsAreTheNewOnes() {
        FileFixture fixture;
        QVERIFY(fixture.make({"a/f", "b/f/", "b/f/old"}));
        ScriptedResolver resolver{{answer("replace")}, {}};
        const auto result = FileFixture::await(fixture.worker.transfer(
            {fixture.path("a/f")}, fixture.path("b"), TransferKind::move, false, resolver.resolver()));
        QCOMPARE(result.errors, QStringList());
        // The text "a/f" in b/f shows that the moved file is the one in place. The old folder must
        // be in the Trash with its contents, not merged or deleted.
        QCOMPARE(readFile(fixture.path("b/f")), QByteArray("a/f"));
        QCOMPARE(fixture.entries("trash/files/f"), QStringList{"old"});
        QVERIFY(!QFileInfo::exists(fixture.path("a/f")));
    }

    // A copy cut short by a kill left its hidden copy in the folder, and its lock file recording it;
    // the next transfer into the folder removes it, and leaves a user's files under like names, even
    // one named exactly like a copy of ours, that no lock file records.
    void aTransferClearsTheFoldersLeftovers() {
        FileFixture fixture;
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const QString leftover = QStringLiteral(".brindlet-copying-") + id;
        // Has exactly the form of a leftover's name but an ID with no lock file. The name alone
        // must not be enough for the worker to remove something.
        const QString users = QStringLiteral(".brindlet-copying-") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        QVERIFY(fixture.make(
            {"a/new.txt", "b/" + leftover + "/part", "b/" + users, "b/.brindlet-copying-mine.txt"}));
        // What the killed copy left in the lock folder every copy of the program shares.
        const QString locks = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                              QStringLiteral("/Brindlet/Staging");
        QVERIFY(QDir().mkpath(locks));
        // The lock file's name is the ID and its content the full path of the hidden copy. It is
        // this record that ties the leftover to the program.
        QVERIFY(writeFile(locks + u'/' + id, QFile::encodeName(fixture.path("b/" + leftover))));
        const auto result = FileFixture::await(fixture.worker.transfer(
            {fixture.path("a/new.txt")}, fixture.path("b"), TransferKind::copy, false, {}));
        QCOMPARE(result.errors, QStringList());
        QStringList kept{".brindlet-copying-mine.txt", users, "new.txt"};
        // One name holds a random ID, so the expected list is sorted here to match the sorted
        // listing.
        kept.sort();
        QCOMPARE(fixture.entries("b"), kept);
        QCOMPARE(readFile(fixture.path("b/" + users)), ("b/" + users).toUtf8());
    }

    void nameTakenBetweenTestAndActIsLeftIntact_data() {
        QTest::addColumn<TransferKind>("kind");
        QTest::newRow("copy") << TransferKind::copy;
        QTest::newRow("move") << TransferKind::move;
    }
    void nameTakenBetweenTestAndActIsLeftIntact() {
        QFETCH(TransferKind, kind);
        FileFixture fixture;
        QVERIFY(fixture.make({"a/new.txt", "b/"}));
        const QString destination = fixture.path("b/new.txt");
        // Takes the name at the moment the worker is about to act on it, when looking for
        // conflicts is already over. Only an act that refuses an existing name can then keep the
        // other file whole.
        fixture.files->setBeforeAct([&](const QString& path) {
            if (path == destination)
                writeFile(destination, "theirs");
        });
        const auto result = FileFixture::await(
            fixture.worker.transfer({fixture.path("a/new.txt")}, fixture.path("b"), kind, false, {}));
        QCOMPARE(result.changes, QList<FileChange>());
        // The error comes from the act itself and not from a question, as no resolver was given.
        // Both files must keep their text: a move must not give up its original before the new
        // name is secured.
        QCOMPARE(result.errors, QStringList{"“new.txt” could not be changed: File exists"});
        QCOMPARE(readFile(destination), QByteArray("theirs"));
        QCOMPARE(readFile(fixture.path("a/new.txt")), QByteArray("a/new.txt"));
    }

    // The column "after" is what b holds once the copy has failed: nothing for a plain copy, the
    // old item for a replacing one.
    void copyFailingMidFileLeavesNothing_data() {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("plain copy") << QStringList{"a/big/f", "b/"} << QStringList{} << QStringList{};
        QTest::newRow("replacing copy")
            << QStringList{"a/big/f", "b/big"} << QStringList{"replace"} << QStringList{"big"};
    }
    void copyFailingMidFileLeavesNothing() {
        QFETCH(QStringList, tree);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, after);
        FileFixture fixture;
        QVERIFY(fixture.make(tree));
        fixture.files->breakCopiesAfter(2);
        ScriptedResolver resolver;
        for (const QString& text : answers)
            resolver.answers.append(answer(text));
        const auto result = FileFixture::await(fixture.worker.transfer(
            {fixture.path("a/big")}, fixture.path("b"), TransferKind::copy, false, resolver.resolver()));
        QCOMPARE(result.changes, QList<FileChange>());
        QCOMPARE(result.errors, QStringList{"“big” could not be changed: Input/output error"});
        QCOMPARE(fixture.entries("b"), after);
        // Even when replacing, the old item must not have gone to the Trash. So the copy has to be
        // complete before the item it replaces is touched.
        QCOMPARE(fixture.entries("trash/files"), QStringList());
        if (!after.isEmpty())
            QCOMPARE(readFile(fixture.path("b/big")), QByteArray("b/big"));
    }

    // A folder holding a device node, a FIFO and a socket, pasted where this user may make no device
    // node: the rest is copied and the node named, as cp -R does. A move leaves its original whole.
    void nodesThatCannotBeMadeAreLeftOutOfACopy_data() {
        QTest::addColumn<TransferKind>("kind");
        QTest::addColumn<bool>("otherVolume");
        QTest::addColumn<bool>("replacing");
        QTest::newRow("copy to another volume") << TransferKind::copy << true << false;
        QTest::newRow("copy on one volume") << TransferKind::copy << false << false;
        QTest::newRow("replacing copy") << TransferKind::copy << false << true;
        QTest::newRow("move to another volume") << TransferKind::move << true << false;
    }
    void nodesThatCannotBeMadeAreLeftOutOfACopy() {
        QFETCH(TransferKind, kind);
        QFETCH(bool, otherVolume);
        QFETCH(bool, replacing);
        FileFixture fixture;
        QVERIFY(fixture.make({"a/project/notes.txt", "a/project/run/", "b/"}));
        std::optional<TemporaryVolume> volume;
        if (otherVolume) {
            // Made after the fixture and so destroyed before it, which takes the volume away from
            // b before the temporary tree is removed.
            volume.emplace(fixture.path("b"));
            BRINDLET_NEEDS_VOLUME(*volume);
        }
        if (replacing)
            QVERIFY(fixture.make({"b/project/old.txt"}));
        const QByteArray tree = QFile::encodeName(fixture.path("a/project"));
        // A FIFO and a socket can be made by an ordinary user, so these must succeed. Just the
        // device node below needs a special right, and the test can't go on without it.
        QCOMPARE(::mkfifo(tree + "/run/queue", 0600), 0);
        QCOMPARE(::mknod(tree + "/run/daemon.sock", S_IFSOCK | 0600, 0), 0);
        BRINDLET_REQUIRE(::mknod(tree + "/null", S_IFCHR | 0666, makedev(1, 3)) == 0,
                         "This user may not make the device node to copy.");
        // Whoever could make the original node could also copy it. The refusal is therefore
        // brought about in the worker's file system, after the tree is complete.
        fixture.files->refuseDeviceNodes();
        ScriptedResolver resolver;
        // Used just by the replacing row; in the others nothing is in the way, so no question is
        // asked.
        resolver.answers.append(answer(QStringLiteral("replace")));
        const auto result = FileFixture::await(fixture.worker.transfer(
            {fixture.path("a/project")}, fixture.path("b"), kind, false, resolver.resolver()));
        // A move that left the node out and then removed the original would lose it. So the whole
        // item fails, the error names "project" and not the node, and b stays empty.
        if (kind == TransferKind::move) {
            QCOMPARE(result.changes, QList<FileChange>());
            QCOMPARE(result.errors, QStringList{"“project” could not be changed: Operation not permitted"});
            QCOMPARE(fixture.entries("b"), QStringList());
            QCOMPARE(fixture.entries("a/project"), (QStringList{"notes.txt", "null", "run"}));
            return;
        }
        const QStringList changes =
            replacing ? QStringList{"trashed b/project > trash/files/project", "created b/project"}
                      : QStringList{"created b/project"};
        QCOMPARE(fixture.describe(result.changes), changes);
        // A copy can be both made and incomplete: it is reported as a change, and beside it an
        // error gives the node's path from the copied item on.
        QCOMPARE(result.errors, QStringList{"“project/null” could not be changed: Operation not permitted"});
        QCOMPARE(fixture.entries("b"), QStringList{"project"});
        QCOMPARE(fixture.entries("b/project"), (QStringList{"notes.txt", "run"}));
        QCOMPARE(readFile(fixture.path("b/project/notes.txt")), QByteArray("a/project/notes.txt"));
        QCOMPARE(fixture.entries("b/project/run"), (QStringList{"daemon.sock", "queue"}));
        // lstat() looks at the entry without opening it, since opening a FIFO to read could wait
        // forever. The types matter here: both must be copied as what they are, not as regular
        // files.
        struct stat status {};
        QVERIFY(::lstat(QFile::encodeName(fixture.path("b/project/run/queue")).constData(), &status) == 0 &&
                S_ISFIFO(status.st_mode));
        QVERIFY(::lstat(QFile::encodeName(fixture.path("b/project/run/daemon.sock")).constData(), &status) ==
                    0 &&
                S_ISSOCK(status.st_mode));
        QCOMPARE(fixture.entries("a/project"), (QStringList{"notes.txt", "null", "run"}));
    }

    void failingItemInTheMiddle() {
        FileFixture fixture;
        QVERIFY(fixture.make({"a/1", "a/2", "a/3", "b/"}));
        // The number given is the system's error code, and its text, "Permission denied", ends up
        // in the message. Item 3 must still be copied after the failure.
        fixture.files->failOn(fixture.path("a/2"), EACCES);
        const auto result = FileFixture::await(fixture.worker.transfer(
            fixture.paths({"a/1", "a/2", "a/3"}), fixture.path("b"), TransferKind::copy, false, {}));
        QCOMPARE(fixture.describe(result.changes), (QStringList{"created b/1", "created b/3"}));
        QCOMPARE(result.errors, QStringList{"“2” could not be changed: Permission denied"});
    }

    void stopDuringAResolution() {
        FileFixture fixture;
        QVERIFY(fixture.make({"a/1", "a/2", "a/3", "b/2"}));
        // The answer is held back in a promise, so the transfer stays suspended at item 2 for as
        // long as the test likes.
        QPromise<ConflictAnswer> pending;
        int asked = 0;
        const auto transfer = fixture.worker.transfer(fixture.paths({"a/1", "a/2", "a/3"}), fixture.path("b"),
                                                      TransferKind::move, false, [&](const NameConflict&) {
                                                          ++asked;
                                                          pending.start();
                                                          return pending.future();
                                                      });
        // Once the question is asked, item 1 has been moved and item 2 hasn't been touched.
        QTRY_COMPARE(asked, 1);
        // The worker is free while the question is out.
        const auto made =
            FileFixture::await(fixture.worker.newFolder(fixture.path("b"), QStringLiteral("meanwhile")));
        QCOMPARE(made.path, std::optional(fixture.path("b/meanwhile")));
        // The new folder was made while the transfer was still open, so it didn't have to wait for
        // the transfer's end.
        QVERIFY(!transfer.isFinished());
        pending.addResult(ConflictAnswer{ConflictChoice::stop, false});
        pending.finish();
        const auto result = FileFixture::await(transfer);
        QCOMPARE(fixture.describe(result.changes), QStringList{"moved a/1 > b/1"});
        QVERIFY(result.stopped);
        // Stopping leaves 2, which was asked about, and 3, which was never reached. The move of 1
        // is kept and reported, so it can be undone.
        QCOMPARE(fixture.entries("a"), (QStringList{"2", "3"}));
        QCOMPARE(readFile(fixture.path("b/2")), QByteArray("b/2"));
    }

    void workerGoneDuringAResolution() {
        // Held by pointer so that the test can destroy the worker while its question is still
        // open.
        auto fixture = std::make_unique<FileFixture>();
        QVERIFY(fixture->make({"a/1", "b/1"}));
        QPromise<ConflictAnswer> pending;
        pending.start();
        int asked = 0;
        const auto transfer = fixture->worker.transfer({fixture->path("a/1")}, fixture->path("b"),
                                                       TransferKind::move, false, [&](const NameConflict&) {
                                                           ++asked;
                                                           return pending.future();
                                                       });
        QTRY_COMPARE(asked, 1);
        fixture.reset();
        // The caller's future outlives the worker. It must end without a result, because a future
        // that never finished would leave its caller waiting for good.
        QVERIFY(transfer.isFinished());
        QCOMPARE(transfer.resultCount(), 0);
        // The answer comes after the worker is gone. Whatever was attached to it must not reach
        // for the destroyed worker.
        pending.finish();
    }

    // In each row "changes" is the history to undo and "undone" what the worker reports for it.
    // The tree is laid out as though that history had just taken place.
    void revert_data() {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("undone");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QStringList>("afterwards"); // entries that must exist
        // The last change is undone first, since a later one may rest on an earlier one. A created
        // item is not deleted but put in the Trash, so undoing can itself be undone.
        QTest::newRow("last first") << QStringList{"a/", "b/c", "b/x"}
                                    << QStringList{"created b/c", "moved a/x > b/x"}
                                    << QStringList{"moved b/x > a/x", "trashed b/c > trash/files/c"}
                                    << QStringList{} << QStringList{"a/x", "trash/files/c"};
        // The original place has been filled again. The undo must leave both files where they are
        // and say why.
        QTest::newRow("in the way") << QStringList{"a/x", "b/x"} << QStringList{"moved a/x > b/x"}
                                    << QStringList{} << QStringList{"Can’t undo: “x” is in the way."}
                                    << QStringList{"a/x", "b/x"};
        // The info file beside the trashed item has to go when the item leaves, or the Trash would
        // list something it no longer holds.
        QTest::newRow("out of the Trash")
            << QStringList{"trash/files/o", "trash/info/o.trashinfo", "a/"}
            << QStringList{"trashed a/o > trash/files/o"} << QStringList{"moved trash/files/o > a/o"}
            << QStringList{} << QStringList{"a/o"};
        // A move out of the Trash is undone as a new trashing and not as a plain move, so the info
        // file is written again.
        QTest::newRow("back into the Trash") << QStringList{"a/p"} << QStringList{"moved trash/files/p > a/p"}
                                             << QStringList{"trashed a/p > trash/files/p"} << QStringList{}
                                             << QStringList{"trash/files/p", "trash/info/p.trashinfo"};
        // The created item is already gone, which is what undoing was to achieve, so this is no
        // error. A moved item that is missing, as in the next row, is one, because it can't be put
        // back.
        QTest::newRow("created and gone") << QStringList{"b/"} << QStringList{"created b/c"} << QStringList{}
                                          << QStringList{} << QStringList{};
        QTest::newRow("missing item") << QStringList{"b/"} << QStringList{"moved a/x > b/x"} << QStringList{}
                                      << QStringList{"No such file or directory"} << QStringList{};
    }
    void revert() {
        QFETCH(QStringList, tree);
        QFETCH(QStringList, changes);
        QFETCH(QStringList, undone);
        QFETCH(QStringList, errors);
        QFETCH(QStringList, afterwards);
        FileFixture fixture;
        QVERIFY(fixture.make(tree));
        const auto result = FileFixture::await(fixture.worker.revert(fixture.changes(changes)));
        QCOMPARE(fixture.describe(result.changes), undone);
        QCOMPARE(result.errors, errors);
        for (const QString& entry : afterwards)
            QVERIFY2(QFileInfo::exists(fixture.path(entry)), qPrintable(entry));
        // Checked for each row, but it tells something for "out of the Trash", the row that starts
        // with this info file.
        QVERIFY(!QFileInfo::exists(fixture.path("trash/info/o.trashinfo")));
    }

    void undoThenRedoOfACopy() {
        FileFixture fixture;
        QVERIFY(fixture.make({"a/f", "b/"}));
        const auto copied = FileFixture::await(
            fixture.worker.transfer({fixture.path("a/f")}, fixture.path("b"), TransferKind::copy, false, {}));
        // The changes of each step are the input of the next. The copy is created, then trashed,
        // then moved out of the Trash, then trashed again, so each reported change must be
        // complete enough to revert.
        const auto undone = FileFixture::await(fixture.worker.revert(copied.changes));
        QCOMPARE(fixture.describe(undone.changes), QStringList{"trashed b/f > trash/files/f"});
        const auto redone = FileFixture::await(fixture.worker.revert(undone.changes));
        QCOMPARE(fixture.describe(redone.changes), QStringList{"moved trash/files/f > b/f"});
        // The redo brings back the trashed copy and doesn't copy a/f again; the text "a/f" shows
        // that its contents came through.
        QCOMPARE(readFile(fixture.path("b/f")), QByteArray("a/f"));
        const auto undoneAgain = FileFixture::await(fixture.worker.revert(redone.changes));
        QCOMPARE(fixture.describe(undoneAgain.changes), QStringList{"trashed b/f > trash/files/f"});
        QVERIFY(QFileInfo::exists(fixture.path("trash/info/f.trashinfo")));
    }

    void rename_data() {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("errors");
        // Giving an item the name it has is neither a change nor an error, so there is nothing to
        // undo afterwards.
        QTest::newRow("own name") << QStringList{"a/x"} << "a/x"
                                  << "x" << QStringList{} << QStringList{};
        QTest::newRow("new name") << QStringList{"a/x"} << "a/x"
                                  << "y" << QStringList{"moved a/x > a/y"} << QStringList{};
        // A new name that differs just in letter case is a real change and must not be dropped as
        // the same name.
        QTest::newRow("letter case") << QStringList{"a/x"} << "a/x"
                                     << "X" << QStringList{"moved a/x > a/X"} << QStringList{};
        // The name is refused before anything is done, with a message that asks for another. In
        // the row below, where the names differ just in letter case, the error is the system's
        // own.
        QTest::newRow("taken") << QStringList{"a/x", "a/y"} << "a/x"
                               << "y" << QStringList{}
                               << QStringList{
                                      "The name “y” is already taken. Please choose a different name."};
        // Another item whose name differs only in letter case is never replaced.
        QTest::newRow("letter case onto another item")
            << QStringList{"a/x", "a/X"} << "a/x"
            << "X" << QStringList{} << QStringList{"“x” could not be changed: File exists"};
        // The folder a/b exists, so an unchecked "b/x" would work, and would move the item into it
        // instead of renaming it.
        QTest::newRow("a slash") << QStringList{"a/x", "a/b/"} << "a/x"
                                 << "b/x" << QStringList{} << QStringList{"A name can’t contain “/”."};
    }
    void rename() {
        QFETCH(QStringList, tree);
        QFETCH(QString, item);
        QFETCH(QString, name);
        QFETCH(QStringList, changes);
        QFETCH(QStringList, errors);
        FileFixture fixture;
        QVERIFY(fixture.make(tree));
        const auto result = FileFixture::await(fixture.worker.rename(fixture.path(item), name));
        QCOMPARE(fixture.describe(result.changes), changes);
        QCOMPARE(result.errors, errors);
        // When no change is reported, each file must still hold its own text, so neither the item
        // nor the one in its way was overwritten.
        for (const QString& entry : tree)
            if (changes.isEmpty())
                QCOMPARE(readFile(fixture.path(entry)), entry.endsWith(u'/') ? QByteArray() : entry.toUtf8());
    }

    void newFolderTakesTheNextFreeName() {
        FileFixture fixture;
        // The plain name and number 2 are taken, so the new folder must get number 3; numbering
        // starts at 2.
        QVERIFY(fixture.make({"a/untitled folder/", "a/untitled folder 2/"}));
        const auto made = FileFixture::await(
            fixture.worker.newFolder(fixture.path("a"), QStringLiteral("untitled folder")));
        QCOMPARE(made.path, std::optional(fixture.path("a/untitled folder 3")));
        QCOMPARE(fixture.describe(made.result.changes), QStringList{"created a/untitled folder 3"});
        QVERIFY(QFileInfo(fixture.path("a/untitled folder 3")).isDir());
    }

    void moveToTrashGoesOnPastFailures() {
        FileFixture fixture;
        QVERIFY(fixture.make({"a/1", "a/2", "a/3", "a/4"}));
        // Fails two items in different ways. One gives an error code, whose text is reported. The
        // other has no known place in the Trash, and since a trashed change needs that place to be
        // undone, it is reported as an error and not as a change.
        fixture.trash->failOn(fixture.path("a/2"), EACCES);
        fixture.trash->loseLocationOf(fixture.path("a/4"));
        const auto result =
            FileFixture::await(fixture.worker.moveToTrash(fixture.paths({"a/1", "a/2", "a/3", "a/4"})));
        QCOMPARE(fixture.describe(result.changes),
                 (QStringList{"trashed a/1 > trash/files/1", "trashed a/3 > trash/files/3"}));
        QCOMPARE(result.errors,
                 (QStringList{"“2” could not be changed: Permission denied",
                              "“4” could not be changed: it could not be moved to the Trash"}));
    }

    // Places the file tmp/in into b under a suggested name. An empty "answer" means that no
    // question is expected.
    void place_data() {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QByteArray>("placed"); // what b/<name> holds afterwards
        // A suggested name must not lead out of the folder or keep characters that cause trouble:
        // "../In:put.txt" becomes the single name "In-put.txt" inside b.
        QTest::newRow("free") << QStringList{"b/"} << "../In:put.txt"
                              << "" << QStringList{"created b/In-put.txt"} << false << QByteArray("tmp/in");
        // Nothing usable is left of "...", so the name falls back to "Download". The empty names
        // in the rows below end up there too, and meet the file that already has that name.
        QTest::newRow("cleaned to nothing")
            << QStringList{"b/"} << "..."
            << "" << QStringList{"created b/Download"} << false << QByteArray("tmp/in");
        QTest::newRow("stop") << QStringList{"b/Download"} << ""
                              << "stop" << QStringList{} << true << QByteArray("b/Download");
        QTest::newRow("replace") << QStringList{"b/Download"} << ""
                                 << "replace"
                                 << QStringList{"trashed b/Download > trash/files/Download",
                                                "created b/Download"}
                                 << false << QByteArray("tmp/in");
    }
    void place() {
        QFETCH(QStringList, tree);
        QFETCH(QString, name);
        QFETCH(QString, answer);
        QFETCH(QStringList, changes);
        QFETCH(bool, stopped);
        QFETCH(QByteArray, placed);
        FileFixture fixture;
        QVERIFY(fixture.make(tree + QStringList{"tmp/in"}));
        // The local variable fetched above hides the function of the same name, so the call needs
        // the leading "::".
        ScriptedResolver resolver{{::answer(answer)}, {}};
        const auto result = FileFixture::await(
            fixture.worker.place(fixture.path("tmp/in"), name, fixture.path("b"), resolver.resolver()));
        QCOMPARE(fixture.describe(result.changes), changes);
        QCOMPARE(result.errors, QStringList());
        QCOMPARE(result.stopped, stopped);
        QCOMPARE(resolver.asked.size(), answer.isEmpty() ? 0 : 1);
        if (!resolver.asked.isEmpty())
            QVERIFY(!resolver.asked.first().moreMayFollow);
        // Without a change there is no path to read, so the file that was in the way is read
        // instead. This fits the "stop" row, where that file is b/Download.
        const QString placedName = fixture.relative(result.changes.isEmpty() ? fixture.path("b/Download")
                                                                             : result.changes.last().path);
        QCOMPARE(readFile(fixture.path(placedName)), placed);
        // This holds after "stop" as well: the worker takes charge of the temporary file, and a
        // refused placement must not leave it behind.
        QVERIFY(!QFileInfo::exists(fixture.path("tmp/in"))); // consumed or removed
    }

    void aliasesAreLinks() {
        FileFixture fixture;
        // "x alias" is taken, so the new link becomes "x alias 2". Its target is the full path of
        // a/x.
        QVERIFY(fixture.make({"a/x", "b/x alias"}));
        const auto result =
            FileFixture::await(fixture.worker.makeAliases({fixture.path("a/x")}, fixture.path("b")));
        QCOMPARE(fixture.describe(result.changes), QStringList{"created b/x alias 2"});
        QCOMPARE(QFileInfo(fixture.path("b/x alias 2")).symLinkTarget(), fixture.path("a/x"));
    }

    void compress_data() {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("changes");
        // The ending is added to the whole name, so r.txt gives r.txt.zip and not r.zip.
        QTest::newRow("one file keeps its extension")
            << QStringList{"a/r.txt"} << QStringList{"a/r.txt"} << QStringList{"created a/r.txt.zip"};
        // The number goes before ".zip": Photos.zip is taken, so the archive is "Photos 2.zip".
        QTest::newRow("one folder, name taken")
            << QStringList{"a/Photos/p", "a/Photos.zip"} << QStringList{"a/Photos"}
            << QStringList{"created a/Photos 2.zip"};
        // Several items have no one name to take over, so the archive is called Archive.zip. With
        // no items at all, as in the next row, nothing is made and nothing is reported.
        QTest::newRow("several") << QStringList{"a/x", "a/y"} << QStringList{"a/x", "a/y"}
                                 << QStringList{"created a/Archive.zip"};
        QTest::newRow("none") << QStringList{"a/"} << QStringList{} << QStringList{};
    }
    void compress() {
        QFETCH(QStringList, tree);
        QFETCH(QStringList, items);
        QFETCH(QStringList, changes);
        FileFixture fixture;
        QVERIFY(fixture.make(tree));
        const auto made =
            FileFixture::await(fixture.worker.compress(fixture.paths(items), fixture.path("a")));
        QCOMPARE(fixture.describe(made.result.changes), changes);
        QCOMPARE(made.result.errors, QStringList());
        // Without a change there is no path to read. The four bytes are those a ZIP file's first
        // entry begins with, so this shows that an archive was written and not just an empty file.
        if (!changes.isEmpty())
            QCOMPARE(readFile(*made.path).left(4), QByteArray("PK\x03\x04"));
        QCOMPARE(fixture.entries("tmp"), QStringList()); // the archive was moved away
    }

    void compressFailureLeavesNoArchive() {
        FileFixture fixture;
        QVERIFY(fixture.make({"a/"}));
        const auto made =
            FileFixture::await(fixture.worker.compress({fixture.path("a/missing")}, fixture.path("a")));
        QCOMPARE(made.path, std::nullopt);
        // The error names the archive that was to be made, "missing.zip", and not the item. The
        // reason after the colon is left open, so just the beginning is compared.
        QCOMPARE(made.result.errors.size(), 1);
        QVERIFY2(
            made.result.errors.first().startsWith(QStringLiteral("“missing.zip” could not be changed: ")),
            qPrintable(made.result.errors.first()));
        QCOMPARE(fixture.entries("a"), QStringList());
        // A half-written archive must not be left in the temporary folder either.
        QCOMPARE(fixture.entries("tmp"), QStringList());
    }

    void temporaryItemsAreOurs() {
        FileFixture fixture;
        const auto file = FileFixture::await(fixture.worker.temporaryFile("bytes"));
        QVERIFY(file.has_value());
        QVERIFY(QFileInfo(*file).fileName().startsWith(QLatin1String("save-")));
        QCOMPARE(readFile(*file), QByteArray("bytes"));
        const auto folder = FileFixture::await(fixture.worker.temporaryFolder());
        QVERIFY(folder.has_value());
        QVERIFY(QFileInfo(*folder).isDir());
        // In Qt's permission flags the last two hexadecimal digits are those of the group and of
        // others. With this mask the test makes sure that neither has a right to the folder,
        // whatever the owner may do.
        QCOMPARE(QFileInfo(fixture.path("tmp")).permissions() & 0x0077, QFileDevice::Permissions());
    }
};

BRINDLET_TEST(TestFileWorker)
#include "tst_FileWorker.moc"
