/*
 * Checks how the settings document is encoded and decoded, and how its file is loaded, saved and
 * kept whole when it is damaged or when other programs write it too. Each test that touches the
 * disk has a temporary folder of its own, drives a SettingsFile there and then looks at the folder
 * directly, comparing bytes, names or modes with what the calls reported. Loads and saves return
 * futures; the tests block on them with result(), except where a save must be watched while it is
 * still pending. Tests that expect a name made from the time pass a fixed clock.
 */
#include "TestFiles.h"
#include "TestRegistry.h"
#include "core/Log.h"
#include "core/Settings/SettingsFile.h"
#include "core/Storage/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cmath>
#include <sys/stat.h>
#include <thread>

using namespace brindlet;

Q_DECLARE_METATYPE(brindlet::SettingsDocument::DecodeError)

namespace {

// Passed as the clock of a SettingsFile, so that the time in the names of files kept aside is
// known and can be written out in the expected paths.
const QDateTime fixedNow(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);

// A valid settings text padded with spaces to exactly the given size.
QByteArray paddedDocument(qsizetype size) {
    // This text is 51 bytes long, so 51 is the smallest size that can be met exactly; a smaller
    // one gives a negative count, no padding and the 51 bytes as they are.
    QByteArray text = R"({"format":"app.brindlet.settings","values":{"a":1}})";
    // JSON allows blanks after the root value, so the padding changes the size and nothing else.
    // For 4194304 bytes it adds 4194253 spaces.
    return text + QByteArray(size - text.size(), ' ');
}

// Lets a test write the expected values as a literal list; numbers, texts, booleans and objects
// convert to JSONValue on the way in.
SettingsDocument::Values values(std::initializer_list<std::pair<const char*, JSONValue>> list) {
    SettingsDocument::Values result;
    for (const auto& [name, value] : list)
        result.insert(QString::fromUtf8(name), value);
    return result;
}

// Whether the settings file said it waits for a write in place to finish.
struct WaitNotices {
    // Clears the flag before the handler goes in, so a notice from an earlier instance is not
    // taken for a new one. The handler is process-wide and does not pass messages on, so ordinary
    // log output is silent while an instance lives.
    WaitNotices() {
        seen() = false;
        m_previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
                // The category is wrapped in a QByteArray so that the text is compared, not the
                // pointers. The wording must match the notice that the settings code logs; if that
                // changes, the test waiting for it sees no notice.
                if (QByteArray(context.category) == Log::settings().categoryName() &&
                    text.contains(QStringLiteral("reading it again once written")))
                    seen() = true;
            });
    }
    ~WaitNotices() { qInstallMessageHandler(m_previous); }
    // Static because a Qt message handler is a plain function pointer: the lambda can capture
    // nothing, so it has no way to reach an instance. Atomic because a message handler runs on
    // whichever thread logs.
    static std::atomic<bool>& seen() {
        static std::atomic<bool> flag;
        return flag;
    }

private:
    // The handler that was in place before, put back by the destructor even when a failed check
    // leaves the test early.
    QtMessageHandler m_previous;
};

} // namespace

// Qt Test runs the private slots as tests, but a slot ending in _data only fills the table for the
// slot of the same name. A failed QVERIFY or QCOMPARE returns from the slot at once, so the
// temporary folder, the umask and the message handler are restored by destructors.
class TestSettingsFile : public QObject {
    Q_OBJECT

private slots:
    void decode_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Held as an int rather than as the enum, so that one column can carry both an expected
        // error and the mark for success.
        QTest::addColumn<int>("error"); // -1: decodes
        using E = SettingsDocument::DecodeError;
        // Valid JSON whose root is not an object is reported as a foreign format, not as broken
        // JSON.
        QTest::newRow("array") << QByteArray("[]") << int(E::NotOurFormat);
        QTest::newRow("no format") << QByteArray(R"({"values":{}})") << int(E::NotOurFormat);
        QTest::newRow("other format")
            << QByteArray(R"({"format":"other","values":{}})") << int(E::NotOurFormat);
        QTest::newRow("format as number")
            << QByteArray(R"({"format":1,"values":{}})") << int(E::NotOurFormat);
        QTest::newRow("not json") << QByteArray("{format") << int(E::NotJSON);
        // Once the format name matches, the file counts as ours, so values of the wrong type or
        // none at all are damage rather than a foreign format.
        QTest::newRow("values array")
            << QByteArray(R"({"format":"app.brindlet.settings","values":[]})") << int(E::DamagedValues);
        QTest::newRow("no values") << QByteArray(R"({"format":"app.brindlet.settings"})")
                                   << int(E::DamagedValues);
        // A version number other than the one written today is no reason to refuse a document.
        QTest::newRow("version 7") << QByteArray(
                                          R"({"format":"app.brindlet.settings","version":7,"values":{}})")
                                   << -1;
        // The limit is inclusive: 4 * 1024 * 1024 = 4194304 bytes still decode, and one blank more
        // is refused although the JSON is just as valid.
        QTest::newRow("exactly 4 MiB") << paddedDocument(4194304) << -1;
        QTest::newRow("4 MiB and one byte") << paddedDocument(4194305) << int(E::TooLarge);
    }
    void decode() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, error);
        const auto document = SettingsDocument::decode(bytes);
        if (error < 0)
            QVERIFY(document.has_value());
        else
            QCOMPARE(int(document.error()), error);
    }

    void encodedTextIsSortedPrettyAndUnescaped() {
        const SettingsDocument document(values(
            {{"pages.url", "https://example.com/a"}, {"b.unknown", JSONValue::Object{{"z", 1}, {"a", 2}}}}));
        const QByteArray text = document.encoded();
        // Slashes must stay plain; an encoder that writes them as \/ would fail here.
        QVERIFY(text.contains("https://example.com/a"));
        QVERIFY(text.contains('\n'));
        // Compares byte offsets to prove the order of names: format, values, version at the top,
        // and b.unknown before pages.url inside, although the list above gives those two the other
        // way round.
        QVERIFY(text.indexOf("\"format\"") < text.indexOf("\"values\""));
        QVERIFY(text.indexOf("\"values\"") < text.indexOf("\"version\""));
        QVERIFY(text.indexOf("\"b.unknown\"") < text.indexOf("\"pages.url\""));
        QCOMPARE(SettingsDocument::decode(text).value(), document);

        // Extra top-level names are written along with the document's own, but cannot replace
        // them: "note" comes through, while "format" keeps our name instead of "theirs".
        const JSONValue::Object extra{{"format", "theirs"}, {"note", "kept"}};
        const auto withExtra = JSONValue::decode(document.encoded(extra));
        QCOMPARE((*withExtra)[QStringLiteral("format")],
                 std::optional<JSONValue>(JSONValue("app.brindlet.settings")));
        QCOMPARE((*withExtra)[QStringLiteral("note")], std::optional<JSONValue>(JSONValue("kept")));

        // JSON has no way to write NaN, so the whole document encodes to empty text instead of
        // leaving out or altering the one value.
        QVERIFY(SettingsDocument(values({{"x", std::nan("")}})).encoded().isEmpty());
    }

    void firstStartMakesFolderAndFile() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Data/Settings"));
        SettingsFile file(folder);
        // Private even under a umask that lets everyone in.
        struct OpenUmask {
            // With a umask of 0 the modes seen below are exactly those asked for at creation; a
            // usual umask such as 022 would hide group and world write bits. The umask belongs to
            // the whole process, so the destructor must put it back.
            mode_t before = ::umask(0);
            ~OpenUmask() { ::umask(before); }
        } openUmask;
        // Gives the permission bits with the file type masked off, or -1 when the path cannot be
        // examined, so a missing file fails the comparison instead of passing as mode 0.
        const auto mode = [](const QString& path) {
            struct stat status {};
            return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777)
                                                                             : -1;
        };
        // Loading makes the folder, including the missing parent "Data", but not the file. A
        // missing file is an ordinary first start: default document, no problem reported, nothing
        // set aside. The file appears with the first save.
        const SettingsFile::LoadResult loaded = file.load().result();
        QCOMPARE(mode(dir.filePath(QStringLiteral("Data"))), 0700);
        QCOMPARE(mode(folder), 0700);
        QCOMPARE(loaded.document, SettingsDocument());
        QVERIFY(!loaded.problem && !loaded.setAsideAt);
        QVERIFY(!QFile::exists(file.path()));
        QVERIFY(file.save(SettingsDocument(values({{"a", true}}))).result().has_value());
        QCOMPARE(mode(file.path()), 0600);
        QCOMPARE(SettingsDocument::decode(test::readFile(file.path())).value().values, values({{"a", true}}));
    }

    // A save ended between writing its copy and renaming it leaves ".settings.jsonXXXXXX" (an earlier
    // version "settings.json.XXXXXX"); the next start removes it and reads the file it never replaced.
    // Other names are not ours to remove.
    void unfinishedSavesAreRemoved() {
        QTemporaryDir dir;
        SettingsFile file(dir.path());
        QVERIFY(file.save(SettingsDocument(values({{"a", 1}}))).result().has_value());
        // The leftovers hold a valid document with another value, so if one of them were read or
        // renamed into place, the load below would show 2 instead of 1.
        const QByteArray newer = SettingsDocument(values({{"a", 2}})).encoded();
        // What marks a leftover is the settings file's name followed by exactly six characters.
        // The other list misses by one in each direction, with five or seven characters, or has a
        // different base name.
        const QStringList ours{QStringLiteral(".settings.jsonAb12Cd"), QStringLiteral("settings.json.Ab12Cd"),
                               QStringLiteral("settings.json.zzzzzz")};
        const QStringList others{QStringLiteral("settings.json.bak"), QStringLiteral("settings.json.Ab12C"),
                                 QStringLiteral("settings.json.Ab12Cd7"), QStringLiteral("notes.json.Ab12Cd"),
                                 QStringLiteral(".settings.jsonAb12C")};
        for (const QString& name : ours + others)
            QVERIFY(test::writeFile(dir.filePath(name), newer));

        // A second object on the same folder stands for the next start; the clearing up is checked
        // after its load().
        SettingsFile restarted(dir.path());
        const SettingsFile::LoadResult loaded = restarted.load().result();
        QCOMPARE(loaded.document.values, values({{"a", 1}}));
        for (const QString& name : ours)
            QVERIFY2(!QFile::exists(dir.filePath(name)), qPrintable(name));
        for (const QString& name : others)
            QVERIFY2(QFile::exists(dir.filePath(name)), qPrintable(name));
    }

    void unknownNamesSurvive() {
        QTemporaryDir dir;
        // Holds an unknown name in two places: inside "values", where it must survive a load and
        // save, nested null included, and at the top level, where "extra" is dropped because only
        // the loaded document is written back.
        const QByteArray text =
            R"({"format":"app.brindlet.settings","version":1,"extra":1,"values":{"future.thing":[1,{"x":null}],"a":"b"}})";
        QVERIFY(test::writeFile(dir.filePath(QStringLiteral("settings.json")), text));
        SettingsFile file(dir.path());
        const SettingsFile::LoadResult loaded = file.load().result();
        QVERIFY(!loaded.problem);
        QVERIFY(file.save(loaded.document).result().has_value());
        const auto written = SettingsDocument::decode(test::readFile(file.path()));
        QCOMPARE(written.value(), loaded.document);
        QVERIFY(!test::readFile(file.path()).contains("extra"));
    }

    void damagedFileIsSetAside_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        // An empty problem means the file must load normally; the test then stops before the
        // checks on the file set aside.
        QTest::newRow("exactly 4 MiB") << paddedDocument(4194304) << QString();
        QTest::newRow("one byte more")
            << paddedDocument(4194305) << QStringLiteral("too large (4194305 bytes)");
        QTest::newRow("not json") << QByteArray("{\"format\":")
                                  << QStringLiteral("not a settings file (notJSON)");
        QTest::newRow("array") << QByteArray("[]") << QStringLiteral("not a settings file (notOurFormat)");
        QTest::newRow("values array") << QByteArray(R"({"format":"app.brindlet.settings","values":[1]})")
                                      << QStringLiteral("not a settings file (damagedValues)");
    }
    void damagedFileIsSetAside() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.json"));
        QVERIFY(test::writeFile(path, bytes));
        SettingsFile file(dir.path(), [] { return fixedNow; });
        const SettingsFile::LoadResult loaded = file.load().result();
        QCOMPARE(loaded.problem.value_or(QString()), problem);
        if (problem.isEmpty()) {
            QCOMPARE(loaded.document.values, values({{"a", 1}}));
            return;
        }
        const QString aside = dir.filePath(QStringLiteral("settings.damaged-20260304-050607.json"));
        QCOMPARE(loaded.setAsideAt, std::optional<QString>(aside));
        // The damaged file is moved, not copied or rewritten: its bytes are unchanged under the
        // new name and the old path is free. That is why saving may go on afterwards.
        QCOMPARE(test::readFile(aside), bytes);
        QVERIFY(!QFile::exists(path));
        QVERIFY(loaded.document.values.isEmpty());
        QVERIFY(file.isWritable().result());
        QVERIFY(file.save(SettingsDocument(values({{"b", 2}}))).result().has_value());
        QCOMPARE(SettingsDocument::decode(test::readFile(path)).value().values, values({{"b", 2}}));
    }

    void nameCollisionStopsWriting() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.json"));
        const QString aside = dir.filePath(QStringLiteral("settings.damaged-20260304-050607.json"));
        QVERIFY(test::writeFile(path, "damaged"));
        // Takes the very name that the fixed clock will produce, so the damaged file has nowhere
        // to go. Neither file may then be overwritten, as each could be the only copy of
        // something.
        QVERIFY(test::writeFile(aside, "earlier"));
        SettingsFile file(dir.path(), [] { return fixedNow; });
        const SettingsFile::LoadResult loaded = file.load().result();
        QCOMPARE(loaded.problem.value_or(QString()),
                 QStringLiteral(
                     "not a settings file (notJSON); could not be set aside, so settings are not saved"));
        QVERIFY(!loaded.setAsideAt);
        QVERIFY(!file.isWritable().result());
        // With writing stopped, save() and writeRaw() still report success and leave the disk
        // alone. A caller that needs to know whether anything is stored must ask isWritable().
        QVERIFY(file.save(SettingsDocument(values({{"b", 2}}))).result().has_value());
        QVERIFY(file.writeRaw("{}").result().has_value());
        QCOMPARE(test::readFile(path), QByteArray("damaged"));
        QCOMPARE(test::readFile(aside), QByteArray("earlier"));
    }

    void specialFilesDoNotHang() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.json"));
        // Opening a FIFO for reading normally blocks until someone opens it for writing, and
        // nobody does here, so a plain open would hang the load. It can still be renamed without
        // being opened, hence the set-aside path.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        SettingsFile file(dir.path(), [] { return fixedNow; });
        const SettingsFile::LoadResult loaded = file.load().result();
        QVERIFY(loaded.problem.value_or(QString()).startsWith(QStringLiteral("unreadable: ")));
        QVERIFY(loaded.setAsideAt.has_value());
        QVERIFY(!QFile::exists(path));
    }

    void unusableFolderStopsWriting() {
        QTemporaryDir dir;
        // A regular file where a parent folder is needed makes creating "plain/Settings" fail
        // whatever the permissions are, so the test also holds when run as root.
        QVERIFY(test::writeFile(dir.filePath(QStringLiteral("plain")), "x"));
        SettingsFile file(dir.filePath(QStringLiteral("plain/Settings")));
        const SettingsFile::LoadResult loaded = file.load().result();
        QVERIFY(
            loaded.problem.value_or(QString()).startsWith(QStringLiteral("Settings folder unavailable: ")));
        QVERIFY(!file.isWritable().result());
        QVERIFY(file.save(SettingsDocument(values({{"a", 1}}))).result().has_value());
        QCOMPARE(test::readFile(dir.filePath(QStringLiteral("plain"))), QByteArray("x"));
    }

    void unencodableDocumentKeepsOldFile() {
        QTemporaryDir dir;
        SettingsFile file(dir.path());
        QVERIFY(file.save(SettingsDocument(values({{"a", 1}}))).result().has_value());
        const QByteArray before = test::readFile(file.path());
        // Infinity cannot be written as JSON either. The save must fail before it touches the
        // file, so the bytes stored earlier are still there.
        const SettingsFile::Result result = file.save(SettingsDocument(values({{"a", INFINITY}}))).result();
        QVERIFY(!result.has_value());
        QCOMPARE(result.error().kind, SettingsFile::Error::Kind::Encoding);
        QCOMPARE(test::readFile(file.path()), before);
    }

    void refusedValuesAreKeptAsideFirst() {
        QTemporaryDir dir;
        SettingsFile file(dir.path(), [] { return fixedNow; });
        const auto refused = values({{"closing.pointerLeaves.delayMs", 99999}});
        QVERIFY(file.save(SettingsDocument(values({{"x", 1}})), refused).result().has_value());
        // The clock stands still, so the second save wants the same name as the first and moves on
        // to the suffix -2 instead of overwriting it.
        QVERIFY(file.save(SettingsDocument(values({{"x", 2}})), refused).result().has_value());
        const QString first = dir.filePath(QStringLiteral("settings.refused-20260304-050607.json"));
        const QString second = dir.filePath(QStringLiteral("settings.refused-20260304-050607-2.json"));
        QCOMPARE(SettingsDocument::decode(test::readFile(first)).value().values, refused);
        QCOMPARE(SettingsDocument::decode(test::readFile(second)).value().values, refused);

        // Every name taken: nothing is kept aside, so the settings file is not replaced either.
        for (int number = 3; number <= 100; ++number)
            QVERIFY(test::writeFile(
                dir.filePath(QStringLiteral("settings.refused-20260304-050607-%1.json").arg(number)), ""));
        // By now 100 names are in use: the plain one and the suffixes -2 to -100. Refused values
        // must be stored before the settings file is replaced, otherwise a failure here would lose
        // them.
        const QByteArray before = test::readFile(file.path());
        const SettingsFile::Result result = file.save(SettingsDocument(values({{"x", 3}})), refused).result();
        QVERIFY(!result.has_value());
        QCOMPARE(result.error().kind, SettingsFile::Error::Kind::KeepAside);
        QCOMPARE(test::readFile(file.path()), before);
    }
    // Another program rewrites the file in place (truncate, write half, pause, write the rest)
    // while a change is saved: the save waits for the write to end and keeps both, and nothing
    // complete is set aside as damaged.
    void aWriteInPlaceIsWaitedFor() {
        QTemporaryDir dir;
        SettingsFile file(dir.path(), [] { return fixedNow; });
        QVERIFY(file.save(SettingsDocument(values({{"x", 1}}))).result().has_value());
        const QByteArray outside = SettingsDocument(values({{"x", 1}, {"other", 7}})).encoded();
        QFile writer(file.path());
        QVERIFY(writer.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Leaves the file cut off in the middle of its JSON, which on its own looks just like a
        // damaged file. Without the flush the half could stay in QFile's buffer and the file would
        // be empty.
        QCOMPARE(writer.write(outside.first(outside.size() / 2)), outside.size() / 2);
        QVERIFY(writer.flush());

        // Must be in place before the save starts, or the notice could be logged before anyone
        // listens.
        const WaitNotices notices;
        // The second argument is what the caller's change was based on. Going from x = 1 to x = 2
        // makes x the only change to carry over to whatever the file holds by then.
        QFuture<SettingsFile::Saved> saved =
            file.saveChanges(SettingsDocument(values({{"x", 2}})), values({{"x", 1}}));
        // Also ends when the save finishes, so a save that does not wait fails on the next line
        // with a clear message instead of running into the timeout.
        QTRY_VERIFY(WaitNotices::seen() || saved.isFinished());
        QVERIFY2(!saved.isFinished(), "the half-written file was judged before its writer was done");
        // The second half takes the remainder, so an odd size is covered too: 101 bytes would go
        // out as 50 and 51.
        QCOMPARE(writer.write(outside.sliced(outside.size() / 2)), outside.size() - outside.size() / 2);
        writer.close();

        QVERIFY(saved.result().result.has_value());
        // x comes from the save, and "other" from the program that wrote in place.
        QCOMPARE(SettingsDocument::decode(test::readFile(file.path())).value().values,
                 values({{"x", 2}, {"other", 7}}));
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("settings.damaged-*")}, QDir::Files),
                 QStringList());
    }

    // What another program wrote in a version a save displaced goes into the save's next attempt,
    // over what it reads then, where nothing has changed it since.
    void aDisplacedVersionsChangesGoInWhereUntouched_data() {
        // "over" is the version the other program built on, "theirs" what it made of it, and
        // "read" what the file holds now. Where theirs differs from over and read still equals
        // over, theirs wins; otherwise read stays. In the first row x is 0 in both theirs and
        // over, so read's 1 stays, while k is new and goes in.
        QTest::addColumn<JSONValue>("read");
        QTest::addColumn<JSONValue>("theirs");
        QTest::addColumn<JSONValue>("over");
        QTest::addColumn<JSONValue>("merged");
        QTest::newRow("their new name")
            << JSONValue(values({{"x", 1}})) << JSONValue(values({{"x", 0}, {"k", 1}}))
            << JSONValue(values({{"x", 0}})) << JSONValue(values({{"x", 1}, {"k", 1}}));
        QTest::newRow("their change") << JSONValue(values({{"a", 1}})) << JSONValue(values({{"a", 2}}))
                                      << JSONValue(values({{"a", 1}})) << JSONValue(values({{"a", 2}}));
        QTest::newRow("their removal")
            << JSONValue(values({{"a", 1}, {"b", 1}})) << JSONValue(values({{"a", 1}}))
            << JSONValue(values({{"a", 1}, {"b", 1}})) << JSONValue(values({{"a", 1}}));
        // Read has 3 where the other program started from 1, so someone changed it later and the
        // displaced 2 must not come back. The next row is the same for a removal: the name stays
        // away.
        QTest::newRow("changed again since")
            << JSONValue(values({{"a", 3}})) << JSONValue(values({{"a", 2}})) << JSONValue(values({{"a", 1}}))
            << JSONValue(values({{"a", 3}}));
        QTest::newRow("removed since") << JSONValue(values({})) << JSONValue(values({{"a", 2}}))
                                       << JSONValue(values({{"a", 1}})) << JSONValue(values({}));
    }

    void aDisplacedVersionsChangesGoInWhereUntouched() {
        QFETCH(JSONValue, read);
        QFETCH(JSONValue, theirs);
        QFETCH(JSONValue, over);
        QFETCH(JSONValue, merged);
        QCOMPARE(JSONValue(SettingsDocument::overlaidWhereUnchanged(
                     read.objectValue().value(), theirs.objectValue().value(), over.objectValue().value())),
                 merged);
    }

    // Another program adds a key by read-add-write every few milliseconds while changes are saved: a
    // write of its that lands between a save's read and its replacing is merged in, not lost, nor one it
    // built on the save's file in the moment that was in place.
    void writesDuringASaveStay() {
        QTemporaryDir dir;
        SettingsFile file(dir.path(), [] { return fixedNow; });
        QVERIFY(file.save(SettingsDocument(values({{"x", 0}}))).result().has_value());
        std::atomic<bool> stop = false;
        std::atomic<int> added = 0;
        std::thread other([&] {
            for (int key = 0; !stop; ++key) {
                // Read, add and write are separate steps with no lock between them, so a save can
                // land in between, just as this write can land inside a save.
                const auto read = SettingsDocument::decode(test::readFile(file.path()));
                if (!read)
                    return;
                SettingsDocument::Values next = read->values;
                next.insert(QStringLiteral("other.%1").arg(key), key);
                if (!WholeFile::write(file.path(), SettingsDocument(next).encoded()))
                    return;
                // Set only after the write succeeded, so the check at the end asks for no key that
                // was not stored: after key 0 it is 1.
                added = key + 1;
                // A program that writes often, not one that does nothing else.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        // Each change names the one before as its base, for example x = 5 over x = 4, and waits
        // for its result, so the saves follow one another and only the other thread competes with
        // them.
        for (int change = 1; change <= 300; ++change)
            QVERIFY(file.saveChanges(SettingsDocument(values({{"x", change}})), values({{"x", change - 1}}))
                        .result()
                        .result.has_value());
        // The thread must be joined before the file is read, or a late write could change the file
        // and the count during the check.
        stop = true;
        other.join();
        // Guards against an empty pass: had the other thread written nothing, no key could be
        // missing.
        QVERIFY(added > 0);
        const SettingsDocument::Values stored =
            SettingsDocument::decode(test::readFile(file.path())).value().values;
        QStringList lost;
        for (int key = 0; key < added; ++key) {
            if (!stored.contains(QStringLiteral("other.%1").arg(key)))
                lost.append(QString::number(key));
        }
        // Lists the missing keys in the message, since the numbers show whether single writes or a
        // whole run of them went missing. The listing after it includes hidden files because a
        // save's unfinished copy has a name starting with a dot.
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("lost: ") + lost.join(u' ')));
        // Nothing of the saves' own is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{file.path().section(u'/', -1)});
    }
};

// The include after this line brings in the code moc generates, which a Q_OBJECT class defined in
// a source file needs in that same file.
BRINDLET_TEST(TestSettingsFile)
#include "tst_SettingsFile.moc"
