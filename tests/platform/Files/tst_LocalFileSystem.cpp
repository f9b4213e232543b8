/*
 * Exercises LocalFileSystem, StagingLocks, SystemTrash, NativePath and TemporaryFolder on real
 * files, and on a second volume where a row asks for one. System calls build what Qt cannot
 * express, such as names that are not UTF-8, sockets and exact times, and statusOf() reads much of
 * the result back. For sparse and special files the system's cp makes a reference copy of the same
 * source to compare with. Tests that move items to the Trash work below the user's data folder
 * instead of the default temporary one.
 */
#include "TestFiles.h"
#include "TestRegistry.h"
#include "platform/Files/LocalFileSystem.h"
#include "platform/Files/NativePath.h"
#include "platform/Files/StagingLocks.h"
#include "platform/Files/SystemTrash.h"
#include "platform/Files/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace brindlet;
using namespace brindlet::test;

namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// A file under exactly these bytes, which QFile cannot name when they are not UTF-8.
bool writeRaw(const QByteArray& path, const QByteArray& bytes) {
    // O_EXCL makes this fail on a name already taken, so a helper call cannot overwrite what a
    // test placed earlier. A write that stores fewer bytes than given counts as failed.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    const bool written = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    if (fd >= 0)
        ::close(fd);
    return written;
}

// Opens by the bytes of the name and hands the descriptor to QFile, which closes it at the end. A
// file that cannot be opened gives an empty array, just as an empty file does, so callers should
// look for content they know.
QByteArray readRaw(const QByteArray& path) {
    QFile file;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {};
    return file.readAll();
}

// A copy as a whole: one that left something out counts as failed here.
FileSystem::Outcome outcomeOf(const FileSystem::Copied& copied) {
    if (!copied)
        return std::unexpected(copied.error());
    // A copy can succeed and still list items it left out; the error of the first one stands for
    // them all.
    if (!copied->isEmpty())
        return std::unexpected(copied->first().error);
    return {};
}

// Describes a link itself and not its target. For a path with nothing behind it the struct stays
// zeroed, so st_nlink is 0, and a test below uses this to see that a file is gone.
struct stat statusOf(const QByteArray& path) {
    struct stat status {};
    ::lstat(path.constData(), &status);
    return status;
}

// A unix socket bound at the path, as a running program leaves one; closed when it goes.
struct BoundSocket {
    // Binding creates the file at the path, and closing the descriptor later does not remove it.
    // The path must fit into sun_path with its ending null. If a step fails, bound stays false, so
    // a test has to check it before relying on the file.
    explicit BoundSocket(const QByteArray& path) : fd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~BoundSocket() {
        if (fd >= 0)
            ::close(fd);
    }
    int fd;
    bool bound = false;
};

} // namespace

class TestLocalFileSystem : public QObject {
    Q_OBJECT

private slots:
    void copyKeepsModesTimesLinksAndRawNames() {
        QTemporaryDir dir;
        const QByteArray tree = native(dir.filePath(QStringLiteral("tree")));
        // In UTF-8 the byte E9 opens a sequence of three, which the "s" after it cannot continue.
        const QByteArray latin1Name = "r\xE9sum\xE9.txt"; // not UTF-8
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("tree/sub"))));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("tree/sub/run.sh")), "#!/bin/sh\n"));
        QCOMPARE(::chmod(tree + "/sub/run.sh", 0751), 0);
        QVERIFY(writeRaw(tree + '/' + latin1Name, "latin"));
        QCOMPARE(::symlink("sub/run.sh", tree + "/link"), 0);
        // The access time comes first, then the modification time, which is the one checked in the
        // copy.
        const timespec times[2] = {{1000000000, 0}, {1200000000, 500}};
        QCOMPARE(::utimensat(AT_FDCWD, tree + "/sub/run.sh", times, 0), 0);
        // Set after the last entry was made in the folder, since a new entry renews the folder's
        // modification time.
        QCOMPARE(::utimensat(AT_FDCWD, tree + "/sub", times, 0), 0);
        // Without write permission on the folder, an ordinary user cannot add entries. A copy
        // therefore has to fill its own "sub" before giving it this mode, and set the time after
        // filling it.
        QCOMPARE(::chmod(tree + "/sub", 0555), 0);

        LocalFileSystem files;
        const QString copy = dir.filePath(QStringLiteral("copy"));
        QVERIFY(files.copy(dir.filePath(QStringLiteral("tree")), copy));
        const QByteArray copied = native(copy);
        // The mask drops the file type and keeps the permission bits: 0100751 becomes 0751.
        QCOMPARE(statusOf(copied + "/sub/run.sh").st_mode & 07777, mode_t(0751));
        QCOMPARE(statusOf(copied + "/sub/run.sh").st_mtim.tv_sec, time_t(1200000000));
        QCOMPARE(statusOf(copied + "/sub").st_mode & 07777, mode_t(0555));
        QCOMPARE(statusOf(copied + "/sub").st_mtim.tv_sec, time_t(1200000000));
        QVERIFY(S_ISLNK(statusOf(copied + "/link").st_mode));
        // The link's text is relative, so the copied link leads to the script in the copy and not
        // back into the source tree.
        QCOMPARE(QFile::symLinkTarget(copy + QStringLiteral("/link")), copy + QStringLiteral("/sub/run.sh"));
        struct stat raw = statusOf(copied + '/' + latin1Name);
        QCOMPARE(raw.st_size, off_t(5));
        // Both folders get their write permission back, or an ordinary user could not remove the
        // script inside them.
        QCOMPARE(::chmod(copied + "/sub", 0755), 0);
        QCOMPARE(::chmod(tree + "/sub", 0755), 0);
        QVERIFY(files.remove(copy));
        QVERIFY(files.remove(dir.filePath(QStringLiteral("tree"))));
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("tree"))));
    }

    // These rows also serve the test of special files below. Moving is tried just towards another
    // volume, where a plain rename cannot do the work.
    void sparseFilesKeepTheirHoles_data() {
        QTest::addColumn<bool>("otherVolume");
        QTest::addColumn<bool>("moving");
        QTest::newRow("copied on one volume") << false << false;
        QTest::newRow("copied to another volume") << true << false;
        QTest::newRow("moved to another volume") << true << true;
    }
    void sparseFilesKeepTheirHoles() {
        QFETCH(bool, otherVolume);
        QFETCH(bool, moving);
        QTemporaryDir dir;
        TemporaryVolume volume({}, TemporaryVolume::largeVolume);
        if (otherVolume)
            BRINDLET_NEEDS_VOLUME(volume);
        const QString target = otherVolume ? volume.path() : dir.path();
        // Holes at both ends and between the two runs of data.
        const QString source = dir.filePath(QStringLiteral("disk.img"));
        {
            // The file closes at the end of this block, so its data has reached the file before it
            // is read and copied.
            QFile image(source);
            QVERIFY(image.open(QIODevice::WriteOnly));
            // Data lies at 8 MiB and at 20 MiB, 64 KiB each, and the rest up to 32 MiB is never
            // written. So 128 KiB of data stand in a file of 33,554,432 bytes.
            QVERIFY(image.seek(8 << 20));
            QCOMPARE(image.write(QByteArray(64 << 10, 'a')), qint64(64 << 10));
            QVERIFY(image.seek(20 << 20));
            QCOMPARE(image.write(QByteArray(64 << 10, 'b')), qint64(64 << 10));
            QVERIFY(image.resize(32 << 20));
        }
        // Read now, and copied by cp now, because a move takes the source away.
        const QByteArray bytes = readFile(source);
        const QString byCp = target + QStringLiteral("/by-cp.img");
        QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("--sparse=auto"), source, byCp}), 0);

        LocalFileSystem files;
        const QString copy = target + QStringLiteral("/ours.img");
        // copy() also returns the items it left out, so outcomeOf() brings it to the type that
        // move() returns.
        QVERIFY(moving ? files.move(source, copy) : outcomeOf(files.copy(source, copy)));
        QCOMPARE(QFileInfo::exists(source), !moving);
        QCOMPARE(QFileInfo(copy).size(), qint64(32 << 20));
        QVERIFY(readFile(copy) == bytes);
        // Blocks are counted in units of 512 bytes. A copy with its holes written out would take
        // 65,536 of them, while the data alone needs 256. Taking fewer than cp is accepted.
        const blkcnt_t ours = statusOf(native(copy)).st_blocks;
        const blkcnt_t cp = statusOf(native(byCp)).st_blocks;
        QVERIFY2(ours <= cp, qPrintable(QStringLiteral("%1 blocks against %2 by cp").arg(ours).arg(cp)));
    }

    void specialFilesAreCopiedAsCpCopiesThem_data() { sparseFilesKeepTheirHoles_data(); }
    void specialFilesAreCopiedAsCpCopiesThem() {
        QFETCH(bool, otherVolume);
        QFETCH(bool, moving);
        QTemporaryDir dir;
        TemporaryVolume volume({}, TemporaryVolume::largeVolume);
        if (otherVolume)
            BRINDLET_NEEDS_VOLUME(volume);
        const QString target = otherVolume ? volume.path() : dir.path();
        const QString source = dir.filePath(QStringLiteral("project"));
        QVERIFY(QDir().mkpath(source + QStringLiteral("/run")));
        QVERIFY(writeFile(source + QStringLiteral("/notes.txt"), "kept"));
        const QByteArray tree = native(source);
        // Stays open until the test ends, so the socket file is copied while a program still holds
        // it.
        const BoundSocket socket(tree + "/run/daemon.sock");
        QVERIFY(socket.bound);
        // The usual umask of 022 takes nothing from 0640, so the same value can be expected of the
        // copy.
        QCOMPARE(::mkfifo(tree + "/run/queue", 0640), 0);
        // Making a device needs privileges. Without them the call fails, and the device is left
        // out of the comparison instead of failing the test.
        const bool devices = ::mknod(tree + "/null", S_IFCHR | 0666, makedev(1, 3)) == 0;
        const QString byCp = target + QStringLiteral("/by-cp");
        // With -r, cp makes a new socket or queue and does not read from it. Opening the queue to
        // read would wait for a writer that never comes.
        QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), source, byCp}), 0);

        LocalFileSystem files;
        const QString copy = target + QStringLiteral("/ours");
        const auto done = moving ? files.move(source, copy) : outcomeOf(files.copy(source, copy));
        // The text of the error is shown because the cause depends on the volume and on the kind
        // of file.
        QVERIFY2(done, done ? "" : done.error().message().c_str());
        QCOMPARE(QFileInfo::exists(source), !moving);
        QCOMPARE(readFile(copy + QStringLiteral("/notes.txt")), QByteArray("kept"));
        QStringList names{"notes.txt", "run/daemon.sock", "run/queue"};
        if (devices)
            names.append(QStringLiteral("null"));
        for (const QString& name : names) {
            const struct stat ours = statusOf(native(copy + u'/' + name));
            const struct stat cp = statusOf(native(byCp + u'/' + name));
            QCOMPARE(ours.st_mode & S_IFMT, cp.st_mode & S_IFMT);
            QCOMPARE(ours.st_rdev, cp.st_rdev);
        }
        QVERIFY(S_ISSOCK(statusOf(native(copy + QStringLiteral("/run/daemon.sock"))).st_mode));
        QCOMPARE(statusOf(native(copy + QStringLiteral("/run/queue"))).st_mode & 07777, mode_t(0640));
        // The hidden entries are listed to show that no half-made copy stays behind. On one volume
        // the source lies in the same folder and these rows only copy it, so "project" is expected
        // there too.
        QCOMPARE(QDir(target).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot),
                 (otherVolume ? QStringList{"by-cp", "ours"} : QStringList{"by-cp", "ours", "project"}));
    }

    // The hidden copies that copies cut short left go, at a start wherever their lock files record
    // them, at a copy into their folder; what a running copy holds, in this process or another,
    // another user's item, an item of our name that no lock file records (the user's own, or one
    // whose lock folder went) and names that only look like ours stay.
    void leftoversOfCopiesCutShortGo() {
        QTemporaryDir dir;
        const QString lockFolder = dir.filePath(QStringLiteral("locks"));
        // A lock folder of the test's own, so that removeRecordedLeftovers() finds the records
        // made here.
        StagingLocks locks(lockFolder);
        LocalFileSystem files(FileCoordination::shared(), locks);
        const QString folder = dir.filePath(QStringLiteral("folder"));
        QVERIFY(QDir().mkpath(folder));
        // Makes a folder with a file two levels down, so that removing it takes more than one call
        // on an empty folder. Returns an empty path on failure; the id taken from a real one names
        // its lock file.
        const auto staging = [&](const char* name) {
            const QByteArray path = StagingLocks::stagingPath(native(folder + u'/' + QLatin1String(name)));
            return QDir().mkpath(QFile::decodeName(path) + QStringLiteral("/inner")) &&
                           writeFile(QFile::decodeName(path) + QStringLiteral("/inner/part"), "part")
                       ? path
                       : QByteArray();
        };
        const auto idOf = [](const QByteArray& path) {
            return StagingLocks::idOf(path.mid(path.lastIndexOf('/') + 1));
        };
        // What a killed copy leaves: its lock file, recording the item, locked by no one.
        const auto leaveLock = [&](const QByteArray& id, const QByteArray& recorded) {
            // The file's name is the id of the item and its content the full path. Nothing locks
            // it, as after a process that was killed.
            return QDir().mkpath(lockFolder) && writeFile(lockFolder + u'/' + QLatin1String(id), recorded);
        };

        const QByteArray running = staging("running");
        // Kept in scope to the end of the test, so this item counts as in use in all the checks
        // below.
        const StagingLocks::Lock held = locks.hold(running);
        const QByteArray elsewhere = staging("elsewhere");
        QVERIFY(leaveLock(idOf(elsewhere), elsewhere));
        QProcess other; // another running copy
        // With --no-fork, flock turns into the command it runs, and exec turns the shell into
        // sleep. One process thus holds the lock, and killing it releases the lock. A child left
        // over would keep holding it.
        other.start(QStringLiteral("flock"),
                    {QStringLiteral("--no-fork"), lockFolder + u'/' + QLatin1String(idOf(elsewhere)),
                     QStringLiteral("-c"), QStringLiteral("echo held; exec sleep 600")});
        // The word "held" is printed once the lock is taken, so waiting for it rules out a start
        // of the removal before that.
        QVERIFY(other.waitForReadyRead(10000));
        // A failed check returns early from the test; the guard then ends the sleep of ten
        // minutes.
        const auto stopOther = qScopeGuard([&] {
            other.kill();
            other.waitForFinished();
        });
        const QByteArray killed = staging("killed");
        QVERIFY(leaveLock(idOf(killed), killed));
        const QByteArray unrecorded = staging("unrecorded"); // no lock file names it
        // Only root can give an item to another user.
        const QByteArray otherUser = ::geteuid() == 0 ? staging("other user") : QByteArray();
        if (!otherUser.isEmpty())
            QCOMPARE(::chown(otherUser, 4321, 4321), 0);
        const QStringList ofOthers = otherUser.isEmpty() ? QStringList() : QStringList{"other user"};
        QVERIFY(writeFile(folder + QStringLiteral("/report.txt"), "the user's"));
        // The id belongs to one item while the record names the user's report. A removal that
        // followed the record without comparing the two would delete report.txt.
        const QByteArray misleading = StagingLocks::stagingPath(native(folder + QStringLiteral("/x")));
        QVERIFY(leaveLock(idOf(misleading), native(folder + QStringLiteral("/report.txt"))));
        const QStringList lookalikes{
            ".brindlet-copying-notes.txt",
            ".brindlet-copying-" + QUuid::createUuid().toString(QUuid::WithoutBraces),
            ".brindlet-replacing-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()};
        for (const QString& name : lookalikes)
            QVERIFY(writeFile(folder + u'/' + name, "look-alike"));
        // Lists the items that still exist, in a fixed order, so that it can be compared with a
        // plain list. The empty path used without root rights does not exist and drops out.
        const auto present = [&] {
            QStringList names;
            for (const auto& [name, path] :
                 std::initializer_list<std::pair<const char*, QByteArray>>{{"running", running},
                                                                           {"elsewhere", elsewhere},
                                                                           {"killed", killed},
                                                                           {"unrecorded", unrecorded},
                                                                           {"other user", otherUser}})
                if (QFileInfo::exists(QFile::decodeName(path)))
                    names.append(QLatin1String(name));
            return names;
        };

        // Just the item whose lock file records it and is held by no one goes, and its lock file
        // goes with it.
        files.removeRecordedLeftovers();
        QCOMPARE(present(), (QStringList{"running", "elsewhere", "unrecorded"} + ofOthers));
        QVERIFY(!QFileInfo::exists(lockFolder + u'/' + QLatin1String(idOf(killed))));
        QCOMPARE(readFile(folder + QStringLiteral("/report.txt")), QByteArray("the user's"));
        // A pass over the folder itself finds nothing more: the unrecorded item stays with its
        // content, although its name is one of ours.
        files.removeLeftovers(folder);
        QCOMPARE(present(), (QStringList{"running", "elsewhere", "unrecorded"} + ofOthers));
        QCOMPARE(readFile(QFile::decodeName(unrecorded) + QStringLiteral("/inner/part")), QByteArray("part"));
        for (const QString& name : lookalikes)
            QCOMPARE(readFile(folder + u'/' + name), QByteArray("look-alike"));

        // Once the other copy has ended, its item goes too.
        other.kill();
        // The lock ends with the process, so the removal has to wait until the process is really
        // gone.
        QVERIFY(other.waitForFinished());
        files.removeLeftovers(folder);
        QCOMPARE(present(), (QStringList{"running", "unrecorded"} + ofOthers));
    }

    void nothingIsReplaced_data() {
        QTest::addColumn<bool>("copying");
        QTest::addColumn<bool>("folder");
        QTest::newRow("move a file") << false << false;
        QTest::newRow("move a folder") << false << true;
        QTest::newRow("copy a file") << true << false;
        QTest::newRow("copy a folder") << true << true;
    }
    void nothingIsReplaced() {
        QFETCH(bool, copying);
        QFETCH(bool, folder);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source"));
        const QString taken = dir.filePath(QStringLiteral("taken"));
        QVERIFY(folder ? QDir().mkpath(source) : writeFile(source, "new"));
        QVERIFY(writeFile(taken, "kept"));
        LocalFileSystem files;
        // The target is a file in all four rows, so a folder meets a taken name of another kind.
        // The source must survive a refused move as well.
        const auto done = copying ? outcomeOf(files.copy(source, taken)) : files.move(source, taken);
        QVERIFY(!done);
        QCOMPARE(done.error().value(), EEXIST);
        QCOMPARE(readFile(taken), QByteArray("kept"));
        QVERIFY(QFileInfo::exists(source));
        // Two names, hidden ones included: a refused copy leaves no half-made item behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"source", "taken"}));
        QVERIFY(!files.makeFolder(taken));
        QVERIFY(!files.writeNew(taken, "other"));
        QCOMPARE(readFile(taken), QByteArray("kept"));
    }

    // A Latin-1 name and the valid name that it reads like, with U+FFFD where the byte was: two
    // files, each reached by its own text and left alone by what is done to the other.
    void aNameHoldingU_FFFDAndTheNameItReadsLikeAreTwoFiles() {
        // By the freedesktop standard the home Trash lies in this data folder too, so as a rule
        // the move to the Trash stays on one volume.
        QTemporaryDir dir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QStringLiteral("/trash-test-XXXXXX"));
        const QByteArray folder = native(dir.path());
        QVERIFY(writeRaw(folder + "/caf\xE9", "latin"));
        // EF BF BD is U+FFFD written in UTF-8, so this name is valid while the one before it is
        // not.
        QVERIFY(writeRaw(folder + "/caf\xEF\xBF\xBD", "other"));
        const QString latin = NativePath::decode(folder + "/caf\xE9");
        const QString replacement = NativePath::decode(folder + "/caf\xEF\xBF\xBD");
        QCOMPARE(replacement, dir.path() + QStringLiteral("/caf\uFFFD"));
        // The two decoded texts have to differ although they read alike, or an action on one file
        // could reach the other.
        QVERIFY(latin != replacement);
        QCOMPARE(NativePath::readable(latin), replacement);
        QCOMPARE(NativePath::encode(replacement).value_or(QByteArray()), folder + "/caf\xEF\xBF\xBD");
        QCOMPARE(NativePath::fromUrl(NativePath::url(replacement)), replacement);
        LocalFileSystem files;
        const QString copied = dir.filePath(QStringLiteral("copied"));
        QVERIFY(files.copy(replacement, copied));
        QCOMPARE(readFile(copied), QByteArray("other"));
        const QString moved = dir.filePath(QStringLiteral("moved \uFFFD"));
        QVERIFY(files.move(replacement, moved));
        QCOMPARE(readRaw(folder + "/moved \xEF\xBF\xBD"), QByteArray("other"));
        SystemTrash trash;
        QVERIFY(trash.moveToTrash(moved).has_value());
        // Still the five bytes of "latin", after its namesake was copied, moved and put in the
        // Trash.
        QCOMPARE(statusOf(folder + "/caf\xE9").st_size, off_t(5));
        QVERIFY(files.remove(dir.path())); // QTemporaryDir cannot name the raw file
    }

    void namesAreActedOnByTheirBytes_data() {
        QTest::addColumn<QByteArray>("name");
        // The bytes FF and FE occur in no UTF-8 text. The third name is valid and holds U+FFFD
        // itself, so the character alone does not show that a name is broken.
        QTest::newRow("Latin-1") << QByteArray("bad-\xE9-latin1.txt");
        QTest::newRow("stray bytes") << QByteArray("bad-\xFF\xFE-utf8.txt");
        QTest::newRow("U+FFFD") << QByteArray("valid-\xEF\xBF\xBD-name.txt");
    }
    void namesAreActedOnByTheirBytes() {
        QFETCH(QByteArray, name);
        QTemporaryDir dir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QStringLiteral("/trash-test-XXXXXX"));
        const QByteArray folder = native(dir.path());
        LocalFileSystem files;
        const auto cleanup = qScopeGuard([&] { files.remove(dir.path()); }); // QTemporaryDir cannot
        QVERIFY(writeRaw(folder + '/' + name, "raw"));
        const QString path = dir.path() + u'/' + NativePath::decode(name);
        QCOMPARE(NativePath::encode(path).value_or(QByteArray()), folder + '/' + name);
        QVERIFY(NativePath::readable(path).contains(QChar::ReplacementCharacter));
        QCOMPARE(NativePath::fromUrl(NativePath::url(path)), path);
        // The URL carries the bytes of the name, so the first row ends in "bad-%E9-latin1.txt".
        QVERIFY(NativePath::url(path).toEncoded().endsWith(name.toPercentEncoding()));

        // An edit of the shown name keeps the bytes of what it left alone.
        const QString shown = NativePath::readable(NativePath::decode(name));
        // The first row is shown with U+FFFD in place of E9. Cutting ".txt" and adding ".md" edits
        // that shown text, and restored() has to put E9 back: "bad-", E9, "-latin1.md".
        const QString renamed =
            dir.path() + u'/' +
            NativePath::restored(NativePath::decode(name), shown.chopped(4) + QStringLiteral(".md"));
        QCOMPARE(NativePath::encode(renamed).value_or(QByteArray()), folder + '/' + name.chopped(4) + ".md");
        QVERIFY(files.move(path, renamed));
        QCOMPARE(statusOf(folder + '/' + name.chopped(4) + ".md").st_size, off_t(3));

        SystemTrash trash;
        const auto inTrash = trash.moveToTrash(renamed);
        QVERIFY(inTrash.has_value());
        QVERIFY(!QFileInfo::exists(renamed));
        const QByteArray info = NativePath::encode(SystemTrash::infoPath(*inTrash)).value();
        // The record must name the place the item came from by its bytes, percent-encoded with the
        // slashes left as they are.
        QVERIFY(readRaw(info).contains("Path=" +
                                       (folder + '/' + name.chopped(4) + ".md").toPercentEncoding("/")));
        QVERIFY(files.move(*inTrash, renamed));
        // Called once the item is back at its place, and given the path that it had in the Trash,
        // from which the record is found.
        trash.forget(*inTrash);
        // No links means that lstat found nothing there: the record is gone.
        QCOMPARE(statusOf(info).st_nlink, nlink_t(0));
        QCOMPARE(statusOf(folder + '/' + name.chopped(4) + ".md").st_size, off_t(3));
    }

    void systemTrashForgetsWhatComesBack() {
        QTemporaryDir dir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QStringLiteral("/trash-test-XXXXXX"));
        const QString item = dir.filePath(QStringLiteral("gone.txt"));
        QVERIFY(writeFile(item, "x"));
        SystemTrash trash;
        const auto inTrash = trash.moveToTrash(item);
        QVERIFY(inTrash.has_value());
        QVERIFY(!inTrash->isEmpty());
        const QString info = SystemTrash::infoPath(*inTrash);
        QVERIFY2(QFileInfo::exists(info), qPrintable(info));
        QVERIFY(trash.holds(*inTrash));
        // The item's former path does not count as held, even while the item lies in the Trash.
        QVERIFY(!trash.holds(item));
        LocalFileSystem files;
        QVERIFY(files.move(*inTrash, item));
        trash.forget(*inTrash);
        QVERIFY(!QFileInfo::exists(info));
        QCOMPARE(readFile(item), QByteArray("x"));
        // Moving a missing item reports the system's error and does not pass for done.
        QCOMPARE(trash.moveToTrash(dir.filePath(QStringLiteral("missing"))).error().value(), ENOENT);
    }

    void systemTrashHoldsOnlyTrashEntries_data() {
        QTest::addColumn<QString>("folders");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("holds");
        const QString user = QString::number(::getuid());
        QTest::newRow("volume Trash") << ".Trash-" + user << ".Trash-" + user + "/files/x" << true;
        QTest::newRow("shared volume Trash") << ".Trash/" + user << ".Trash/" + user + "/files/x" << true;
        // For user 1000 this is ".Trash-01000", the same number but another name, so the names
        // must match as text.
        QTest::newRow("another user's") << ".Trash-0" + user << ".Trash-0" + user + "/files/x" << false;
        QTest::newRow("a folder named files") << "Project"
                                              << "Project/files/x" << false;
        QTest::newRow("the Trash's own record") << ".Trash-" + user << ".Trash-" + user + "/info/x" << false;
    }
    void systemTrashHoldsOnlyTrashEntries() {
        QFETCH(QString, folders);
        QFETCH(QString, path);
        QFETCH(bool, holds);
        QTemporaryDir dir;
        // Both subfolders are made in all rows, even in "Project", so having "files" and "info" is
        // not enough. The item x itself is never made.
        QVERIFY(QDir().mkpath(dir.filePath(folders + "/files")));
        QVERIFY(QDir().mkpath(dir.filePath(folders + "/info")));
        QCOMPARE(SystemTrash().holds(dir.filePath(path)), holds);
    }

    void temporaryFolderIsPrivateAndSweptOfOldLeftovers() {
        QTemporaryDir dir;
        // The folder "cache" does not exist yet, so prepare() has to make the parents too.
        const TemporaryFolder temporary(dir.filePath(QStringLiteral("cache/Temporary Items")));
        QVERIFY(temporary.prepare());
        QCOMPARE(statusOf(native(temporary.path())).st_mode & 07777, mode_t(0700));
        QVERIFY(writeFile(temporary.path() + QStringLiteral("/old"), "o"));
        QVERIFY(QDir().mkpath(temporary.path() + QStringLiteral("/received-old/inner")));
        QVERIFY(writeFile(temporary.path() + QStringLiteral("/new"), "n"));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // UTIME_OMIT leaves the access time alone, and the modification time goes back 25 hours,
        // or 90,000 seconds. It is set after "inner" was made, which would have renewed the time
        // of its parent.
        const timespec old[2] = {{0, UTIME_OMIT}, {now.addSecs(-25 * 3600).toSecsSinceEpoch(), 0}};
        QCOMPARE(::utimensat(AT_FDCWD, native(temporary.path() + QStringLiteral("/old")), old, 0), 0);
        QCOMPARE(::utimensat(AT_FDCWD, native(temporary.path() + QStringLiteral("/received-old")), old, 0),
                 0);
        // The folder received-old goes whole although what it holds is new, so the time of the top
        // entry decides.
        temporary.removeLeftovers(now);
        QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"new"});
    }
};

BRINDLET_TEST(TestLocalFileSystem)
#include "tst_LocalFileSystem.moc"
