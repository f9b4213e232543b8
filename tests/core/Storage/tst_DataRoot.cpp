/*
 * Checks how DataRoot finds or makes the app's data folder inside a base folder, and how it
 * empties it. resolve() tries numbered names in order, such as "Brindlet" and then "Brindlet 2",
 * takes the first that is free or carries a valid .brindlet-store marker, and leaves anything else
 * untouched. The tests build real files, links and special files in temporary folders, then
 * compare paths, permissions and listings taken before and after. Failures come back as either a
 * ResolveError or a system error code.
 */
#include "TestFiles.h"
#include "TestRegistry.h"
#include "core/JSONValue.h"
#include "core/Log.h"
#include "core/Storage/DataRoot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace brindlet;

namespace {

// Collects the storage logger's messages while it lives.
class StorageLogLines {
public:
    // A message handler is a plain function pointer, so the lambda can't capture this and the
    // lines live in static storage instead. Clearing them here keeps an earlier test's messages
    // out. While installed, the handler drops messages of other categories rather than passing
    // them on.
    StorageLogLines() {
        lines().clear();
        m_previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
                if (QByteArray(context.category) == Log::storage().categoryName())
                    lines().append(text);
            });
    }
    // Runs on early returns too, so a failed QCOMPARE doesn't leave the handler in place for later
    // tests.
    ~StorageLogLines() { qInstallMessageHandler(m_previous); }
    static QStringList& lines() {
        static QStringList collected;
        return collected;
    }

private:
    QtMessageHandler m_previous;
};

// A failed check marks the test as failed but returns from this helper only; the calling test
// carries on.
void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), data.size());
}

// A valid marker padded to exactly the given size.
QByteArray markerOfSize(qsizetype size) {
    // The size must be at least 40: the head has 38 bytes and the tail 2. For 4095 bytes the
    // padding is 4055 times "x".
    const QByteArray head = R"({"format":"app.brindlet.store","pad":")";
    const QByteArray tail = R"("})";
    return head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
}

// Returns the permission bits with setuid, setgid and sticky included, so comparing with 0700
// rules those out too. Gives -1 if stat fails. Links are followed, so a link reports its target's
// mode.
int mode(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// Every name under a folder, folders with a trailing "/" and their contents after them.
QStringList everything(const QString& folder) {
    QStringList names;
    // Hidden is needed to see the marker, whose name starts with a dot. On Unix, System adds
    // FIFOs, devices and dangling links, which would otherwise be missing from before-and-after
    // comparisons.
    const auto filters = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QFileInfo& info : QDir(folder).entryInfoList(filters, QDir::Name)) {
        // A link to a folder is listed like a file and not entered, so the walk can't leave the
        // folder or go round in a loop.
        if (!info.isDir() || info.isSymLink()) {
            names << info.fileName();
            continue;
        }
        names << info.fileName() + QLatin1Char('/');
        for (const QString& inner : everything(info.filePath()))
            names << info.fileName() + QLatin1Char('/') + inner;
    }
    return names;
}

} // namespace

class TestDataRoot : public QObject {
    Q_OBJECT

    QString makeOurs(const QString& base, const QString& name) {
        QDir(base).mkpath(name);
        writeFile(base + QStringLiteral("/") + name + QStringLiteral("/.brindlet-store"),
                  R"({"format":"app.brindlet.store","version":1})");
        return base + QStringLiteral("/") + name;
    }

private slots:
    void makesTheFolderInAnEmptyBase() {
        QTemporaryDir temporary;
        // Neither "share" nor "deeper" exists yet, so resolve() has to make the base as well, and
        // the base must be private to the owner like the folder inside it.
        const QString base = temporary.filePath(u"share/deeper"_qs);
        const auto root = DataRoot::resolve(base, BuildFlavor::release);
        QVERIFY(root.has_value());
        QCOMPARE(root->path(), base + QStringLiteral("/Brindlet"));
        QCOMPARE(mode(root->path()), 0700);
        QCOMPARE(mode(base), 0700);

        const auto marker =
            JSONValue::decode(test::readFile(root->path() + QStringLiteral("/.brindlet-store")));
        QVERIFY(marker.has_value());
        QCOMPARE((*marker)[u"format"_qs]->stringValue(), u"app.brindlet.store"_qs);
        QCOMPARE((*marker)[u"version"_qs]->intValue(), 1);
        QVERIFY(QDateTime::fromString(*(*marker)[u"created"_qs]->stringValue(), Qt::ISODate).isValid());
        QCOMPARE(QDir(root->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u".brindlet-store"_qs});

        // Found again, not remade.
        QCOMPARE(DataRoot::resolve(base, BuildFlavor::release), root);
        QCOMPARE(root->settingsFolder(), root->path() + QStringLiteral("/Settings"));
        QCOMPARE(root->usageLogFolder(), root->path() + QStringLiteral("/Usage Log"));
        QCOMPARE(root->debugFolder(), root->path() + QStringLiteral("/Debug"));
        QCOMPARE(root->filesFolder(), root->path() + QStringLiteral("/Files"));
    }

    void skipsAForeignFolder() {
        QTemporaryDir base;
        QDir(base.path()).mkpath(u"Brindlet/theirs"_qs);
        const QString second = makeOurs(base.path(), u"Brindlet 2"_qs);
        // Taken after the setup and compared after resolve(), to show that passing over a foreign
        // folder changes nothing in it, nor in the folder that is chosen.
        const QStringList before = everything(base.path());

        StorageLogLines log;
        QCOMPARE(DataRoot::resolve(base.path(), BuildFlavor::release)->path(), second);
        QCOMPARE(log.lines(), QStringList{u"Skipping Brindlet: exists without our marker"_qs});
        QCOMPARE(everything(base.path()), before);

        // Once the foreign folder is gone, the first name is taken at once.
        QVERIFY(QDir(base.filePath(u"Brindlet"_qs)).removeRecursively());
        // The names are tried from the start on each call, so the free first name wins even though
        // "Brindlet 2" is already ours. That folder is neither moved nor changed.
        const auto fresh = DataRoot::resolve(base.path(), BuildFlavor::release);
        QCOMPARE(fresh->path(), base.filePath(u"Brindlet"_qs));
        QVERIFY(QFile::exists(fresh->path() + QStringLiteral("/.brindlet-store")));
        QCOMPARE(everything(second), QStringList{u".brindlet-store"_qs});
    }

    void skipsAFileAndADanglingLink() {
        QTemporaryDir base;
        writeFile(base.filePath(u"Brindlet"_qs), "not a folder");
        // The link's target doesn't exist, so a check that followed the link would find nothing
        // and take the name as free. The link itself must count as taken.
        QVERIFY(QFile::link(base.filePath(u"nowhere"_qs), base.filePath(u"Brindlet 2"_qs)));
        QCOMPARE(DataRoot::resolve(base.path(), BuildFlavor::release)->path(),
                 base.filePath(u"Brindlet 3"_qs));
        QCOMPARE(test::readFile(base.filePath(u"Brindlet"_qs)), QByteArray("not a folder"));
    }

    // A marker must be under 4096 bytes and be a JSON object whose format is exactly our string.
    // Extra members are fine, and the version isn't compared: 7 is accepted, and the padded marker
    // has none.
    void markers_data() {
        QTest::addColumn<QByteArray>("marker");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("4095 bytes") << markerOfSize(4095) << true;
        QTest::newRow("4096 bytes") << markerOfSize(4096) << false;
        QTest::newRow("a megabyte") << markerOfSize(1 << 20) << false;
        QTest::newRow("version 7") << QByteArray(R"({"format":"app.brindlet.store","version":7})") << true;
        QTest::newRow("format is a number") << QByteArray(R"({"format":1,"version":1})") << false;
        QTest::newRow("other format") << QByteArray(R"({"format":"app.other.store"})") << false;
        QTest::newRow("no format") << QByteArray(R"({"version":1})") << false;
        QTest::newRow("array") << QByteArray(R"(["app.brindlet.store"])") << false;
        QTest::newRow("not JSON") << QByteArray("format=app.brindlet.store") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void markers() {
        QFETCH(QByteArray, marker);
        QFETCH(bool, accepted);
        QTemporaryDir base;
        QDir(base.path()).mkpath(u"Brindlet"_qs);
        writeFile(base.filePath(u"Brindlet/.brindlet-store"_qs), marker);
        const auto root = DataRoot::resolve(base.path(), BuildFlavor::release);
        QCOMPARE(root->path(), base.filePath(accepted ? u"Brindlet"_qs : u"Brindlet 2"_qs));
        // The marker must keep its bytes whether it was accepted or refused; resolve() doesn't
        // rewrite an existing one.
        QCOMPARE(test::readFile(base.filePath(u"Brindlet/.brindlet-store"_qs)), marker);
    }

    // A marker that is no regular file is never read: a FIFO would block, a device never end.
    void markerThatIsNoRegularFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << u"fifo"_qs;
        QTest::newRow("device") << u"device"_qs;
        QTest::newRow("folder") << u"folder"_qs;
    }
    void markerThatIsNoRegularFile() {
        QFETCH(QString, kind);
        QTemporaryDir base;
        QDir(base.path()).mkpath(u"Brindlet"_qs);
        const QString marker = base.filePath(u"Brindlet/.brindlet-store"_qs);
        // The device case uses a link to /dev/zero because creating a device node normally needs
        // root rights.
        if (kind == u"fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(marker), 0600), 0);
        else if (kind == u"device")
            QVERIFY(QFile::link(u"/dev/zero"_qs, marker));
        else
            QVERIFY(QDir().mkpath(marker));
        QCOMPARE(DataRoot::resolve(base.path(), BuildFlavor::release)->path(),
                 base.filePath(u"Brindlet 2"_qs));
    }

    void allNamesTaken() {
        QTemporaryDir base;
        // Takes the names "Brindlet" and "Brindlet 2" to "Brindlet 20", odd numbers as files and
        // even ones as folders without a marker. After the twentieth, resolve() gives up with
        // noUsableFolder, having logged one line for each name.
        for (int n = 1; n <= 20; ++n) {
            const QString name = n == 1 ? u"Brindlet"_qs : u"Brindlet %1"_qs.arg(n);
            if (n % 2)
                writeFile(base.filePath(name), "file");
            else
                QVERIFY(QDir(base.path()).mkpath(name));
        }
        const QStringList before = everything(base.path());

        StorageLogLines log;
        const auto root = DataRoot::resolve(base.path(), BuildFlavor::release);
        QVERIFY(!root.has_value());
        QVERIFY(std::holds_alternative<DataRoot::ResolveError>(root.error()));
        QCOMPARE(logSummary(root.error()), u"DataRoot::ResolveError::noUsableFolder"_qs);
        QCOMPARE(log.lines().size(), 20);
        QCOMPARE(log.lines().last(), u"Skipping Brindlet 20: exists without our marker"_qs);
        QCOMPARE(everything(base.path()), before);
    }

    void eachFlavourHasItsOwnFolder_data() {
        QTest::addColumn<BuildFlavor>("flavor");
        QTest::addColumn<QString>("name");
        QTest::newRow("release") << BuildFlavor::release << u"Brindlet"_qs;
        QTest::newRow("dev") << BuildFlavor::dev << u"Brindlet Dev"_qs;
        QTest::newRow("new") << BuildFlavor::new_ << u"Brindlet New"_qs;
        QTest::newRow("test") << BuildFlavor::test << u"Brindlet Test"_qs;
    }
    void eachFlavourHasItsOwnFolder() {
        QFETCH(BuildFlavor, flavor);
        QFETCH(QString, name);
        QTemporaryDir base;
        const QString release = makeOurs(base.path(), u"Brindlet"_qs);
        writeFile(release + QStringLiteral("/keep"), "the user's");
        QCOMPARE(DataRoot::preferredNameFor(flavor), name);

        const auto root = DataRoot::resolve(base.path(), flavor);
        QCOMPARE(root->path(), base.filePath(name));
        // Release is left out because its root is the folder that holds "keep", which
        // removeContents() would delete. For the other flavours, the release folder next door must
        // survive.
        if (flavor != BuildFlavor::release) {
            QVERIFY(root->removeContents().has_value());
            QCOMPARE(test::readFile(release + QStringLiteral("/keep")), QByteArray("the user's"));

            // Numbered names carry the flavour's name too.
            QVERIFY(QFile::remove(root->path() + QStringLiteral("/.brindlet-store")));
            // Without its marker the folder made above counts as foreign, so a dev build moves on
            // to "Brindlet Dev 2".
            QCOMPARE(DataRoot::resolve(base.path(), flavor)->path(),
                     base.filePath(name + QStringLiteral(" 2")));
        }
    }

    void fileSystemErrors() {
        QTemporaryDir temporary;
        writeFile(temporary.filePath(u"file"_qs), "");
        // The base would lie below a plain file, so its folders can't be made. This comes back as
        // a std::error_code, not a ResolveError, with the same file_exists that
        // makePrivateFolder() gives for a plain file.
        const auto root = DataRoot::resolve(temporary.filePath(u"file/base"_qs), BuildFlavor::release);
        QVERIFY(!root.has_value());
        QVERIFY(std::get<std::error_code>(root.error()) == std::errc::file_exists);
        QCOMPARE(logSummary(root.error()),
                 u"EEXIST: "_qs + QString::fromStdString(std::get<std::error_code>(root.error()).message()));
    }

    void removeContents() {
        QTemporaryDir temporary;
        const QString elsewhere = temporary.filePath(u"elsewhere"_qs);
        QVERIFY(QDir().mkpath(elsewhere));
        writeFile(elsewhere + QStringLiteral("/precious"), "keep me");
        const int elsewhereMode = mode(elsewhere);

        const auto root = DataRoot::resolve(temporary.filePath(u"base"_qs), BuildFlavor::release);
        const QString folder = root->path();
        writeFile(folder + QStringLiteral("/.hidden"), "hidden");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/locked/inner")));
        writeFile(folder + QStringLiteral("/locked/inner/file"), "x");
        writeFile(folder + QStringLiteral("/locked/file"), "x");
        // Makes both folders read-only for their owner (0500). An ordinary user can't delete
        // entries from such a folder, so removeContents() has to give itself write permission
        // before it can empty them.
        QVERIFY(QFile::setPermissions(folder + QStringLiteral("/locked/inner"),
                                      QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY(
            QFile::setPermissions(folder + QStringLiteral("/locked"), QFile::ReadOwner | QFile::ExeOwner));
        // The link must be removed without touching what it points to. The target's contents and
        // its mode are checked later, since changing permissions through the link would alter the
        // target's.
        QVERIFY(QFile::link(elsewhere, folder + QStringLiteral("/link")));
        const QByteArray marker = test::readFile(folder + QStringLiteral("/.brindlet-store"));

        QVERIFY(root->removeContents().has_value());
        QCOMPARE(everything(folder), QStringList{u".brindlet-store"_qs});
        QCOMPARE(test::readFile(folder + QStringLiteral("/.brindlet-store")), marker);
        QCOMPARE(everything(elsewhere), QStringList{u"precious"_qs});
        QCOMPARE(mode(elsewhere), elsewhereMode);
        // The marker that removeContents() spared is what lets the emptied folder be recognised as
        // ours again.
        QCOMPARE(DataRoot::resolve(temporary.filePath(u"base"_qs), BuildFlavor::release), root);

        // Emptying a folder that doesn't exist is reported as an error, not treated as already
        // done.
        QVERIFY(!DataRoot(temporary.filePath(u"missing"_qs)).removeContents().has_value());
    }

    void privateFolders() {
        QTemporaryDir temporary;
        const QString path = temporary.filePath(u"a/b/c"_qs);
        // Missing parents are made as well, with "a" as private as the last folder. A second call
        // on the same path succeeds, but a plain file in the folder's place is refused with
        // file_exists.
        QVERIFY(DataRoot::makePrivateFolder(path).has_value());
        QCOMPARE(mode(temporary.filePath(u"a"_qs)), 0700);
        QCOMPARE(mode(path), 0700);
        QVERIFY(DataRoot::makePrivateFolder(path).has_value());
        writeFile(temporary.filePath(u"plain"_qs), "");
        QVERIFY(DataRoot::makePrivateFolder(temporary.filePath(u"plain"_qs)).error() ==
                std::errc::file_exists);
    }
};

BRINDLET_TEST(TestDataRoot)
#include "tst_DataRoot.moc"
