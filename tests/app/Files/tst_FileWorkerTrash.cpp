/*
 * Moves real files and folders to the Trash through a FileWorker, then checks the outcome twice:
 * by reading the Trash folders directly and by running trash-cli's commands on them. The worker
 * and the child processes find the home Trash through XDG_DATA_HOME, so initTestCase points that
 * variable at a temporary folder before any test runs. The data rows name a volume, which
 * volumePath turns into the place for the test item and trashPath into the Trash expected to
 * receive it. Two tests set the variable again for their own duration, to work in a home Trash
 * that no other row has touched.
 */
#include "FileFixture.h"
#include "TestRegistry.h"
#include "platform/Files/LocalFileSystem.h"
#include "platform/Files/SystemTrash.h"
#include "platform/Files/TemporaryFolder.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// Runs a command (trash-cli reads the test's data home), answering its question when it asks one.
QByteArray run(const QString& command, const QStringList& arguments, const QByteArray& input = {}) {
    // Closing the write channel gives the command an end of input, so one that asks a question
    // without an answer here can't wait for more. A timeout after 30 seconds or a non-zero exit
    // code yields an empty result, which makes a caller's check on the output fail.
    QProcess process;
    process.start(command, arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        qWarning() << command << process.readAllStandardError();
        return {};
    }
    return process.readAllStandardOutput();
}

QString user() {
    return QString::number(::getuid());
}

// Sets XDG_DATA_HOME for as long as it lives.
struct DataHome {
    // The old value is read in the initializer, before the body overwrites it. Child processes
    // inherit the environment, so trash-cli sees the same folder as the worker. Instances nest:
    // one inside a test puts back the suite's path, also when a failed check returns early.
    explicit DataHome(const QString& path) : saved(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(path));
    }
    ~DataHome() { qputenv("XDG_DATA_HOME", saved); }
    QByteArray saved;
};

} // namespace

// The worker on the real Trash: what it trashes, other Trash programs list and restore.
class TestFileWorkerTrash : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    // Held by pointer because the change has to start in initTestCase and end in cleanupTestCase.
    std::unique_ptr<DataHome> m_home;
    TemporaryVolume m_plain{{}, TemporaryVolume::largeVolume};  // with a link named ".Trash" to a sticky
                                                                // folder, which must not be used
    TemporaryVolume m_shared{{}, TemporaryVolume::largeVolume}; // with a sticky ".Trash"
    QTemporaryDir m_temporary;

    QString volumePath(const QString& volume) const {
        return volume == QLatin1String("home")     ? m_data.path()
               : volume == QLatin1String("volume") ? m_plain.path()
                                                   : m_shared.path();
    }
    // The three layouts differ in where the user's number goes. For user 1000 they are Trash in
    // the data home, .Trash-1000 at the volume's top, and 1000 inside the shared .Trash.
    QString trashPath(const QString& volume) const {
        return volume == QLatin1String("home")     ? m_data.filePath(QStringLiteral("Trash"))
               : volume == QLatin1String("volume") ? m_plain.filePath(QStringLiteral(".Trash-") + user())
                                                   : m_shared.filePath(QStringLiteral(".Trash/") + user());
    }
    std::unique_ptr<FileWorker> makeWorker() const {
        return std::make_unique<FileWorker>(std::make_shared<LocalFileSystem>(),
                                            std::make_shared<SystemTrash>(),
                                            std::make_shared<TemporaryFolder>(m_temporary.path()));
    }

private slots:
    void initTestCase() {
        m_home = std::make_unique<DataHome>(m_data.path());
        // An unmounted volume is passed over rather than failed, so the home rows can still run.
        if (m_plain.isMounted()) {
            QVERIFY(QDir().mkpath(m_plain.filePath(QStringLiteral("sticky"))));
            // The mode is set separately because the one mkpath gives is subject to the umask.
            // 01777 is the sticky bit plus full access for everyone.
            QCOMPARE(::chmod(QFile::encodeName(m_plain.filePath(QStringLiteral("sticky"))), 01777), 0);
            // Followed, the link leads to a folder with the right mode, so only a check of the
            // link itself can reject it. The rows for this volume therefore expect .Trash- with
            // the user's number.
            QVERIFY(QFile::link(QStringLiteral("sticky"), m_plain.filePath(QStringLiteral(".Trash"))));
        }
        if (m_shared.isMounted()) {
            QVERIFY(QDir().mkpath(m_shared.filePath(QStringLiteral(".Trash"))));
            QCOMPARE(::chmod(QFile::encodeName(m_shared.filePath(QStringLiteral(".Trash"))), 01777), 0);
        }
    }
    void cleanupTestCase() { m_home.reset(); }

    void otherProgramsListAndRestoreWhatIsTrashed_data() {
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        // Both long names are 255 bytes in UTF-8, the usual limit for one file name: 251 + 4 for
        // the first, 85 × 3 for the second. That leaves no room for a suffix such as .trashinfo,
        // which adds 10 bytes.
        const QList<std::pair<const char*, QString>> names = {
            {"space and %41", QStringLiteral("with space%41.txt")},
            {"line break", QStringLiteral("two\nlines.txt")},
            {"non-ASCII", QStringLiteral("Grüße 日本.txt")},
            {"255 bytes", QString(251, u'a') + QStringLiteral(".txt")},
            {"255 bytes of three-byte characters", QString(85, QChar(0x65E5))},
            {"folder", QStringLiteral("Photos (2024)")},
        };
        // Three volumes with six names give 18 rows. The folder flag comes from the row label, so
        // renaming the "folder" label would turn that row into a plain file.
        for (const char* volume : {"home", "volume", "shared volume"})
            for (const auto& [row, name] : names)
                QTest::addRow("%s, %s", volume, row)
                    << QString::fromLatin1(volume) << name << (QLatin1String(row) == QLatin1String("folder"));
    }
    void otherProgramsListAndRestoreWhatIsTrashed() {
        QFETCH(QString, volume);
        QFETCH(QString, name);
        QFETCH(bool, folder);
        BRINDLET_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("trash-list")).isEmpty(),
                         "trash-cli is not installed");
        if (volume != QLatin1String("home"))
            BRINDLET_NEEDS_VOLUME(volume == QLatin1String("volume") ? m_plain : m_shared);
        // The item is made on the volume under test, since its location decides which Trash should
        // take it.
        QTemporaryDir place(volumePath(volume) + QStringLiteral("/items-XXXXXX"));
        const QString item = place.filePath(name);
        if (folder) {
            QVERIFY(QDir().mkpath(item + QStringLiteral("/inner")));
            // The content lies one level down, so a size that counts only the top folder would not
            // match du's.
            QVERIFY(writeFile(item + QStringLiteral("/inner/page.txt"), QByteArray(20000, 'p')));
        } else {
            QVERIFY(writeFile(item, name.toUtf8()));
        }
        const auto worker = makeWorker();

        const FileWorker::Result trashed = FileFixture::await(worker->moveToTrash({item}));
        QCOMPARE(trashed.errors, QStringList());
        QCOMPARE(trashed.changes.size(), 1);
        const QString inTrash = trashed.changes.first().other;
        QVERIFY2(inTrash.startsWith(trashPath(volume) + QStringLiteral("/files/")), qPrintable(inTrash));
        QVERIFY(SystemTrash().holds(inTrash));
        QVERIFY(!QFileInfo::exists(item));
        // On a volume's own Trash the record's path is relative to the volume's top.
        QCOMPARE(readFile(SystemTrash::infoPath(inTrash)).contains("\nPath=/"),
                 volume == QLatin1String("home"));
        // The space before and the line end after tie the match to the whole path, not to a part
        // of a longer one.
        QVERIFY(run(QStringLiteral("trash-list"), {}).contains(' ' + item.toUtf8() + '\n'));
        const QString sizes = trashPath(volume) + QStringLiteral("/directorysizes");
        // A line in directorysizes ends with the percent-encoded name, and the characters passed
        // here stay as they are: "Photos (2024)" becomes "Photos%20(2024)".
        const QByteArray entry = ' ' + QFileInfo(inTrash).fileName().toUtf8().toPercentEncoding("/!*'()");
        if (folder) {
            // du prints the space taken on disk in bytes, a tab, then the path. The part before
            // the tab must open the sizes file, and the added space keeps 20480 from matching
            // 204800.
            const QByteArray du =
                run(QStringLiteral("du"), {QStringLiteral("-s"), QStringLiteral("-B1"), inTrash});
            QVERIFY(readFile(sizes).startsWith(du.left(du.indexOf('\t')) + ' '));
            QVERIFY(readFile(sizes).endsWith(entry + '\n'));
        }

        // Undo takes it out with its record and its size.
        const FileWorker::Result undone = FileFixture::await(worker->revert(trashed.changes));
        QCOMPARE(undone.errors, QStringList());
        QVERIFY(QFileInfo::exists(item));
        QVERIFY(!QFileInfo::exists(SystemTrash::infoPath(inTrash)));
        QVERIFY(!readFile(sizes).contains(entry + '\n'));

        // The item goes to the Trash a second time so that trash-restore, not the worker, brings
        // it back. The undo above removed the first record, so answer 0 picks the only candidate
        // for this path.
        const FileWorker::Result again = FileFixture::await(worker->moveToTrash({item}));
        QCOMPARE(again.errors, QStringList());
        QVERIFY(!QFileInfo::exists(item));
        QVERIFY(run(QStringLiteral("trash-restore"), {item}, "0\n").contains(item.toUtf8()));
        QVERIFY(QFileInfo::exists(item));
        // Nothing but the item may remain beside it, such as a leftover from a move.
        QCOMPARE(QDir(place.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{name});
        if (!folder)
            QCOMPARE(readFile(item), name.toUtf8());
    }

    // A Trash holding the name and its numbers up to 200 takes one more under the next number, and
    // other Trash programs go on listing and adding to it.
    void aTrashFullOfOneNameTakesOneMore() {
        BRINDLET_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("trash-put")).isEmpty(),
                         "trash-cli is not installed");
        QTemporaryDir data;
        // A Trash of its own keeps the counts below exact. Declared after data, it restores the
        // variable before that folder is deleted.
        const DataHome dataHome(data.path());
        QTemporaryDir place(data.path() + QStringLiteral("/items-XXXXXX"));
        const QString item = place.filePath(QStringLiteral("many.txt"));
        const QString trash = data.filePath(QStringLiteral("Trash"));
        QVERIFY(QDir().mkpath(trash + QStringLiteral("/files")));
        QVERIFY(QDir().mkpath(trash + QStringLiteral("/info")));
        // What earlier moves of files named many.txt left: many.txt, many 2.txt … many 200.txt.
        for (int n = 1; n <= 200; ++n) {
            const QString name = n == 1 ? QStringLiteral("many.txt") : QStringLiteral("many %1.txt").arg(n);
            QVERIFY(writeFile(trash + QStringLiteral("/files/") + name, "earlier"));
            // Each record names the same original path, so trash-list prints 200 equal paths
            // before anything is added.
            QVERIFY(
                writeFile(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"),
                          "[Trash Info]\nPath=" + item.toUtf8() + "\nDeletionDate=2024-05-01T10:00:00\n"));
        }
        QVERIFY(writeFile(item, "by trash-put"));
        // The output is not checked, as an empty result would not tell success from failure. The
        // item being gone does.
        run(QStringLiteral("trash-put"), {item});
        QVERIFY(!QFileInfo::exists(item));
        QVERIFY(writeFile(item, "ours"));
        const auto worker = makeWorker();

        const FileWorker::Result trashed = FileFixture::await(worker->moveToTrash({item}));
        QCOMPARE(trashed.errors, QStringList());
        QCOMPARE(trashed.changes.size(), 1);
        // The number follows from the names in use, not from the count of items: the Trash already
        // holds 201, yet "many 201.txt" is still free.
        QCOMPARE(trashed.changes.first().other, trash + QStringLiteral("/files/many 201.txt"));
        QCOMPARE(readFile(trashed.changes.first().other), QByteArray("ours"));
        QVERIFY(!QFileInfo::exists(item));
        // 200 prepared records, one from trash-put and one from the worker.
        QCOMPARE(run(QStringLiteral("trash-list"), {}).count(' ' + item.toUtf8() + '\n'), 202);

        QVERIFY(writeFile(item, "by trash-put again"));
        run(QStringLiteral("trash-put"), {item});
        QVERIFY(!QFileInfo::exists(item));
        QCOMPARE(run(QStringLiteral("trash-list"), {}).count(' ' + item.toUtf8() + '\n'), 203);
    }

    void aTrashThatCannotBeMadeLeavesTheItem_data() {
        QTest::addColumn<bool>("home");
        QTest::newRow("home") << true;
        QTest::newRow("volume") << false;
    }
    void aTrashThatCannotBeMadeLeavesTheItem() {
        QFETCH(bool, home);
        QTemporaryDir data;
        TemporaryVolume volume({}, TemporaryVolume::largeVolume);
        if (!home)
            BRINDLET_NEEDS_VOLUME(volume);
        // A file stands where the Trash would be made.
        const QString blocked = home ? data.filePath(QStringLiteral("Trash"))
                                     : volume.filePath(QStringLiteral(".Trash-") + user());
        QVERIFY(writeFile(blocked, "not a folder"));
        // In the volume row the home Trash could still be made, so an empty list of changes also
        // shows that the worker does not fall back to it.
        const DataHome dataHome(data.path());
        QTemporaryDir place((home ? data.path() : volume.path()) + QStringLiteral("/items-XXXXXX"));
        const QString item = place.filePath(QStringLiteral("kept.txt"));
        QVERIFY(writeFile(item, "kept"));
        const auto worker = makeWorker();
        const FileWorker::Result result = FileFixture::await(worker->moveToTrash({item}));
        QCOMPARE(result.changes.size(), 0);
        // The reason is the system's text for ENOTDIR, which arises when a file stands where a
        // path needs a folder.
        QCOMPARE(result.errors,
                 QStringList{QStringLiteral("“kept.txt” could not be changed: Not a directory")});
        // A failed move must leave the item, the blocking file and the surrounding folder as they
        // were.
        QCOMPARE(readFile(item), QByteArray("kept"));
        QCOMPARE(readFile(blocked), QByteArray("not a folder"));
        QCOMPARE(QDir(place.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"kept.txt"});
    }
};

BRINDLET_TEST(TestFileWorkerTrash)
#include "tst_FileWorkerTrash.moc"
