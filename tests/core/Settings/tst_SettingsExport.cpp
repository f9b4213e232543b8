/*
 * Exercises the settings file from end to end: encoding to a property list, decoding with its
 * error cases, merging an import into the current settings, and resetting. Python's plistlib
 * stands on the other side of the file format, so that writer and reader are not checked against
 * each other alone. The import tests pass in the file's document, this computer's document and a
 * function that says which folder references can be used here. Small builders at the top make
 * folders, profiles and property lists, and the slots share no state.
 */
#include "TestFiles.h"
#include "TestRegistry.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsExport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <sys/stat.h>

using namespace brindlet;

Q_DECLARE_METATYPE(brindlet::SettingsExport::DecodeError)
using SettingValues = brindlet::SettingsDocument::Values;
// Values is the column type of a data table below, and Qt Test needs such a type to be known to
// the meta-object system. The macro belongs at global scope, hence the alias outside the
// namespace.
Q_DECLARE_METATYPE(SettingValues)

namespace {

using Values = SettingsDocument::Values;
using Error = SettingsExport::DecodeError;

// The id also supplies the name, the path and the bookmark, so two folders compare equal exactly
// when their ids do. folder("mine") has the path "/x/mine", and its bookmark is that same path in
// Base64.
JSONValue folder(const QString& id) {
    return JSONValue::Object{{"id", id},
                             {"name", id},
                             {"bookmark", QString::fromLatin1(QByteArray("/x/" + id.toUtf8()).toBase64())},
                             {"path", QStringLiteral("/x/") + id}};
}

// own names the areas in which the profile keeps values of its own; values holds those values
// under their full setting names, such as "files.iconSize".
JSONValue profile(const QString& id, const QStringList& own, JSONValue::Object values = {}) {
    JSONValue::Array areas;
    for (const QString& area : own)
        areas.append(area);
    return JSONValue::Object{{"id", id}, {"name", id}, {"own", areas}, {"values", values}};
}

// Writes the XML by hand instead of calling the encoder, so the decoder can be given files that
// the encoder would not produce.
QByteArray plist(const QByteArray& root) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + root + "\n</plist>\n";
}

// format and settings are passed with their XML tags, which lets a row change the type as well as
// the value, as with "<string>1</string>".
QByteArray ours(const QByteArray& format, const QByteArray& settings = "<dict/>") {
    return plist("<dict><key>app</key><string>Brindlet</string><key>format</key>" + format +
                 "<key>settings</key>" + settings + "</dict>");
}

// Decides by id alone. The list is captured by value because the returned function outlives the
// argument; accepting({}) refuses every folder.
SettingsExport::Resolves accepting(const QStringList& ids) {
    return [ids](const FolderReference& reference) { return ids.contains(reference.id); };
}

const QString shelf = QStringLiteral("files.shelf");
const QString notesFolder = QStringLiteral("notes.folder");

} // namespace

class TestSettingsExport : public QObject {
    Q_OBJECT

private slots:
    void exportIsReadByPlistlib() {
        BRINDLET_NEEDS_PYTHON3();
        const Values values{
            {"look.style", "edgeToEdge"},
            {"panel.height", 3.0},
            {"test.half", 2.5}, // a system name: never exported
            {"other.half", 2.5},
            {"other.big", 1e15},
            {"other.negative", -7},
            {"other.list", JSONValue::Array{1, nullptr, 2}},
            {"other.object", JSONValue::Object{{"a", nullptr}, {"b", "https://x/y"}}},
            {"other.null", nullptr},
            {"general.welcomeShown", true},
            {"NSWindow", 1},
        };
        // A fixed time in UTC keeps the expected text the same in whatever time zone the test
        // runs.
        const QDateTime exported(QDate(2024, 5, 1), QTime(9, 30), Qt::UTC);
        const auto bytes = SettingsExport::encode(SettingsDocument(values), exported);
        QVERIFY(bytes.has_value());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("export.brindletsettings"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size());
        // Closing writes out what QFile still buffers, which has to happen before another process
        // opens the file.
        file.close();
        QByteArray printed;
        // The script also prints Python's type name for each value. QJsonObject gives numbers back
        // as doubles, so the difference between integer and real would be lost without it.
        QVERIFY(test::runPython(
            QStringLiteral("import plistlib,sys,json\n"
                           "d=plistlib.load(open(sys.argv[1],'rb'))\n"
                           "s=d['settings']\n"
                           "types={k:type(v).__name__ for k,v in s.items()}\n"
                           "print(json.dumps({'app':d['app'],'format':d['format'],"
                           "'formatType':type(d['format']).__name__,"
                           "'exported':d['exported'].isoformat(),'settings':s,'types':types}))"),
            path, &printed));
        const QJsonObject root = QJsonDocument::fromJson(printed).object();
        QCOMPARE(root.value(QStringLiteral("app")).toString(), QStringLiteral("Brindlet"));
        QCOMPARE(root.value(QStringLiteral("format")).toInt(), 1);
        QCOMPARE(root.value(QStringLiteral("formatType")).toString(), QStringLiteral("int"));
        QCOMPARE(root.value(QStringLiteral("exported")).toString(), QStringLiteral("2024-05-01T09:30:00"));
        const QJsonObject settings = root.value(QStringLiteral("settings")).toObject();
        // QJsonObject returns its keys sorted, so this list is alphabetical. Missing from it are
        // the null entry, the test.* and NS* names and general.welcomeShown.
        QCOMPARE(settings.keys(), QStringList({"look.style", "other.big", "other.half", "other.list",
                                               "other.negative", "other.object", "panel.height"}));
        const QJsonObject types = root.value(QStringLiteral("types")).toObject();
        // 3.0 has no fraction and is written as an integer, like -7. 2.5 must be a real, and so is
        // 1e15 although it is a whole number.
        QCOMPARE(types.value(QStringLiteral("panel.height")).toString(), QStringLiteral("int"));
        QCOMPARE(types.value(QStringLiteral("other.negative")).toString(), QStringLiteral("int"));
        QCOMPARE(types.value(QStringLiteral("other.half")).toString(), QStringLiteral("float"));
        QCOMPARE(types.value(QStringLiteral("other.big")).toString(), QStringLiteral("float"));
        // A property list has no null, so nulls inside containers are dropped and the rest closes
        // up: [1, null, 2] becomes [1, 2], and the object loses its key "a".
        QCOMPARE(settings.value(QStringLiteral("other.list")).toArray(), QJsonArray({1, 2}));
        QCOMPARE(settings.value(QStringLiteral("other.object")).toObject().keys(), QStringList{"b"});
        QCOMPARE(settings.value(QStringLiteral("other.object")).toObject().value("b").toString(),
                 QStringLiteral("https://x/y"));

        // And back: the null entry and the names that never leave are gone.
        const auto back = SettingsExport::decode(*bytes);
        QVERIFY(back.has_value());
        QVERIFY(!back->values.contains(QStringLiteral("other.null")));
        QVERIFY(!back->values.contains(QStringLiteral("general.welcomeShown")));
        QCOMPARE(back->values.value(QStringLiteral("other.list")), JSONValue(JSONValue::Array{1, 2}));
        QCOMPARE(back->values.value(QStringLiteral("panel.height")), JSONValue(3));
    }

    void plistlibFilesImport_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("xml") << QStringLiteral("FMT_XML");
        QTest::newRow("binary") << QStringLiteral("FMT_BINARY");
    }
    void plistlibFilesImport() {
        BRINDLET_NEEDS_PYTHON3();
        QFETCH(QString, format);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("import.brindletsettings"));
        // The %1 at the end of the script takes the name of the plistlib format, so the same data
        // is written once as XML and once as binary and must decode alike.
        QVERIFY(test::runPython(
            QStringLiteral("import plistlib,sys,datetime\n"
                           "s={'look.style':'cards','panel.height':120,'x.real':0.5,"
                           "'x.inf':float('inf'),'x.nan':float('nan'),'x.data':b'\\x01',"
                           "'x.when':datetime.datetime(2024,5,1,9,30),"
                           "'x.list':[1,b'\\x02',float('-inf'),'a'],"
                           "'general.welcomeShown':True,'debug.flag':True,'NSThing':1}\n"
                           "d={'app':'Brindlet','format':1,'exported':datetime.datetime(2024,1,1),"
                           "'settings':s}\n"
                           "plistlib.dump(d,open(sys.argv[1],'wb'),fmt=plistlib.%1)")
                .arg(format),
            path));
        const auto document = SettingsExport::decodeFile(path);
        QVERIFY(document.has_value());
        // Infinity, NaN and raw data have no JSON form and are dropped, alone or inside a list:
        // four elements shrink to [1, "a"]. A date becomes ISO text ending in Z. The
        // general.welcomeShown, debug.* and NS* names are ignored even though the file contains
        // them.
        QCOMPARE(document->values, Values({{"look.style", "cards"},
                                           {"panel.height", 120},
                                           {"x.real", 0.5},
                                           {"x.when", "2024-05-01T09:30:00Z"},
                                           {"x.list", JSONValue::Array{1, "a"}}}));
    }

    void decodeCases_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("error"); // -1: decodes
        QTest::newRow("format 1") << ours("<integer>1</integer>") << -1;
        QTest::newRow("format 0") << ours("<integer>0</integer>") << -1;
        QTest::newRow("format -5") << ours("<integer>-5</integer>") << -1;
        // What counts is whether the number lies below 2: 1.9 is still readable, while 2.0 is a
        // newer format.
        QTest::newRow("format 1.9") << ours("<real>1.9</real>") << -1;
        // This number and its positive twin below fit no integer type, so they have to be judged
        // as reals: the negative one counts as old, the positive one as newer.
        QTest::newRow("format -1e300") << ours("<real>-1e300</real>") << -1;
        QTest::newRow("format 2") << ours("<integer>2</integer>") << int(Error::NewerFormat);
        QTest::newRow("format 2.0") << ours("<real>2.0</real>") << int(Error::NewerFormat);
        QTest::newRow("format 1e300") << ours("<real>1e300</real>") << int(Error::NewerFormat);
        QTest::newRow("format max int")
            << ours("<integer>9223372036854775807</integer>") << int(Error::NewerFormat);
        // 2^64 - 1 does not fit a signed 64-bit integer. Wrapped around it would become -1 and
        // pass as an old format, so the row insists on the "newer" answer.
        QTest::newRow("format past int64")
            << ours("<integer>18446744073709551615</integer>") << int(Error::NewerFormat);
        // NaN and infinity are no format number at all, which is why they give NotOurs and not
        // NewerFormat, unlike the large but finite 1e300.
        QTest::newRow("format nan") << ours("<real>nan</real>") << int(Error::NotOurs);
        QTest::newRow("format infinity") << ours("<real>+infinity</real>") << int(Error::NotOurs);
        QTest::newRow("format string") << ours("<string>1</string>") << int(Error::NotOurs);
        // A boolean must not be taken as the number 1, although many conversions would do so.
        QTest::newRow("format boolean") << ours("<true/>") << int(Error::NotOurs);
        QTest::newRow("no format") << plist("<dict><key>app</key><string>Brindlet</string></dict>")
                                   << int(Error::NotOurs);
        QTest::newRow("other app") << plist("<dict><key>app</key><string>Other</string><key>format</key>"
                                            "<integer>1</integer></dict>")
                                   << int(Error::NotOurs);
        // A dictionary without the expected entries is a readable property list of someone else; a
        // root that is not a dictionary, as in the next row, gets the same error as a file that is
        // no property list.
        QTest::newRow("empty root") << plist("<dict/>") << int(Error::NotOurs);
        QTest::newRow("array root") << plist("<array/>") << int(Error::NotAPropertyList);
        QTest::newRow("json") << QByteArray("{\"app\":\"Brindlet\"}") << int(Error::NotAPropertyList);
        // A wrong type under "settings" does not fail the file; it decodes to a document without
        // values.
        QTest::newRow("settings not a dict") << ours("<integer>1</integer>", "<array/>") << -1;
        const QByteArray base = ours("<integer>1</integer>");
        // Spaces after the closing tag are allowed in XML, so the padding changes the size and
        // nothing else. The row after next adds one more space and passes the limit.
        const QByteArray exact = base + QByteArray(SettingsExport::maximumSize - base.size(), ' ');
        QTest::newRow("exactly 4 MiB") << exact << -1;
        QTest::newRow("one byte more") << exact + ' ' << int(Error::TooLarge);
    }
    void decodeCases() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, error);
        const auto document = SettingsExport::decode(bytes);
        if (error < 0) {
            QVERIFY(document.has_value());
            // Holds for all the rows that decode, since their settings are either an empty
            // dictionary or not a dictionary.
            QVERIFY(document->values.isEmpty());
        } else {
            QVERIFY(!document.has_value());
            QCOMPARE(int(document.error()), error);
        }
    }

    void importReadsRegularFilesOnly() {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("fifo.brindletsettings"));
        // Opening a FIFO for reading normally waits until a writer appears, and none ever does
        // here. A reader that did not guard against this would hang the test instead of failing
        // it.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QCOMPARE(SettingsExport::decodeFile(fifo).error(), Error::NotAPropertyList);
        // This device never reports an end, so reading until the end of the file would not finish.
        QCOMPARE(SettingsExport::decodeFile(QStringLiteral("/dev/zero")).error(), Error::NotAPropertyList);
        QCOMPARE(SettingsExport::decodeFile(dir.path()).error(), Error::NotAPropertyList);
        QCOMPARE(SettingsExport::decodeFile(dir.filePath(QStringLiteral("missing"))).error(),
                 Error::NotAPropertyList);

        // Too large by its size: refused without being read (a sparse file of 1 GiB).
        QFile large(dir.filePath(QStringLiteral("large.brindletsettings")));
        QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(qint64(1) << 30));
        large.close();
        QCOMPARE(SettingsExport::decodeFile(large.fileName()).error(), Error::TooLarge);
    }

    void standardValuesOfProfilesComeBack() {
        // One value the profile has set itself, to show that filling in the others leaves it at
        // 48.
        const JSONValue::Object ownerValues{{"files.iconSize", 48}};
        Values values{
            {"profiles.list",
             JSONValue::Array{profile("default", {}), profile("work", {"files"}, ownerValues),
                              JSONValue("not a profile")}},
            {"profiles.active", "work"},
        };
        // Changes the values in place: settings that an area covers but that have no entry get an
        // explicit null, meaning the standard value.
        SettingsExport::restoreStandardValues(values);
        const JSONValue::Array list = *values.value("profiles.list").arrayValue();
        // A profile without areas of its own gains nothing, and the entry that is no profile keeps
        // its place in the list.
        QCOMPARE(list.at(0), profile("default", {}));
        QCOMPARE(list.at(2), JSONValue("not a profile"));
        const JSONValue::Object work = *(*list.at(1)[QStringLiteral("values")]).objectValue();
        QCOMPARE(work.value("files.iconSize"), JSONValue(48));
        QCOMPARE(work.value("files.shelf"), JSONValue());
        // value() gives a null for a missing key too, so the comparison above would pass without
        // any entry; contains() proves that the null is really there.
        QVERIFY(work.contains("files.shelf") && work.contains("files.tabs"));
        const JSONValue::Object shared = *values.value("profiles.shared").objectValue();
        // profiles.shared was not in the input at all, so the object is created along with its
        // null entries.
        QVERIFY(shared.contains("files.viewMode"));
        QCOMPARE(shared.value("files.viewMode"), JSONValue());
    }

    void importKeepsWhatNeverComesFromAFile() {
        // look.style is here to be lost: an import replaces the ordinary settings, so a name that
        // the file leaves out goes back to its standard value.
        const Values current{
            {"general.welcomeShown", true},
            {"debug.trace", true},
            {"look.style", "cards"},
            {"pages.allowedAppLinks",
             JSONValue::Array{JSONValue::Object{{"site", "a.com"}, {"scheme", "zoom"}}}},
            {"clipboard.sensitiveApps", JSONValue::Array{"A"}},
        };
        // Apart from look.wash, none of these is taken as it stands. The update channel and the
        // "false" for hiding are ignored, and the empty list of app links does not clear the local
        // one.
        const Values imported{
            {"look.wash", "green"},
            {"updates.testChannel", true},
            {"pages.allowedAppLinks", JSONValue::Array{}},
            {"clipboard.sensitiveApps", JSONValue::Array{"B", "A", "C"}},
            {"clipboard.hideClips", false},
        };
        const Values result =
            SettingsExport::importing(SettingsDocument(imported), SettingsDocument(current), accepting({}))
                .values;
        // The two app lists are joined, local entries first and without repeats: ["A"] with ["B",
        // "A", "C"] gives A, B, C.
        QCOMPARE(result, Values({
                             {"general.welcomeShown", true},
                             {"debug.trace", true},
                             {"look.wash", "green"},
                             {"pages.allowedAppLinks", current.value("pages.allowedAppLinks")},
                             {"clipboard.sensitiveApps", JSONValue::Array{"A", "B", "C"}},
                         }));
    }

    void importHidingAndSensitiveApps_data() {
        QTest::addColumn<Values>("current");
        QTest::addColumn<Values>("imported");
        QTest::addColumn<Values>("expected");
        // An empty expected set means that the result has no entry for the name, so the standard
        // value applies; it does not mean a stored false.
        QTest::newRow("hiding stays on") << Values() << Values{{"clipboard.hideClips", false}} << Values();
        QTest::newRow("hiding turns on")
            << Values{{"clipboard.hideClips", false}} << Values{{"clipboard.hideClips", true}}
            << Values{{"clipboard.hideClips", true}};
        QTest::newRow("hiding off stays off")
            << Values{{"clipboard.hideClips", false}} << Values() << Values();
        QTest::newRow("no lists") << Values() << Values() << Values();
        // Joining the standard list with itself adds nothing, and a list equal to the standard one
        // is left out of the result instead of being stored.
        JSONValue::Array defaults;
        for (const QString& app : Setting::defaultSensitiveApps())
            defaults.append(app);
        QTest::newRow("file repeats the default")
            << Values() << Values{{"clipboard.sensitiveApps", defaults}} << Values();
        // 500 names from the file and "mine" would make 501 entries. The joined list is not cut to
        // fit: the file's part is dropped as a whole and the local list stays as it was.
        JSONValue::Array tooMany;
        for (int i = 0; i < 500; ++i)
            tooMany.append(QStringLiteral("app%1").arg(i));
        QTest::newRow("merge too long") << Values{{"clipboard.sensitiveApps", JSONValue::Array{"mine"}}}
                                        << Values{{"clipboard.sensitiveApps", tooMany}}
                                        << Values{{"clipboard.sensitiveApps", JSONValue::Array{"mine"}}};
    }
    void importHidingAndSensitiveApps() {
        QFETCH(Values, current);
        QFETCH(Values, imported);
        QFETCH(Values, expected);
        QCOMPARE(
            SettingsExport::importing(SettingsDocument(imported), SettingsDocument(current), accepting({}))
                .values,
            expected);
    }

    void importFolderLocations() {
        // The file's shelf cannot be used here: this computer's custom shelf stays.
        Values current{{shelf, folder("mine")}};
        Values imported{{shelf, folder("theirs")}};
        Values result = SettingsExport::importing(SettingsDocument(imported), SettingsDocument(current),
                                                  accepting({"mine"}))
                            .values;
        QCOMPARE(result.value(shelf), folder("mine"));
        // ... unless it resolves.
        result = SettingsExport::importing(SettingsDocument(imported), SettingsDocument(current),
                                           accepting({"theirs"}))
                     .values;
        QCOMPARE(result.value(shelf), folder("theirs"));
        // A standard shelf here: the refused entry disappears.
        result =
            SettingsExport::importing(SettingsDocument(imported), SettingsDocument(), accepting({})).values;
        // With no custom folder here to fall back on, dropping the entry is what brings back the
        // standard shelf.
        QVERIFY(!result.contains(shelf));
        // The file says "standard" while this computer uses a custom shelf: the custom one stays.
        result = SettingsExport::importing(SettingsDocument({{shelf, "standard"}}), SettingsDocument(current),
                                           accepting({}))
                     .values;
        // The resolver refuses every id in this call, "mine" included, so a folder already in use
        // here is kept without having to resolve again.
        QCOMPARE(result.value(shelf), folder("mine"));

        // Shared values: "standard" with a standard folder here becomes null.
        const Values sharedFile{{"profiles.shared", JSONValue::Object{{notesFolder, "standard"}}}};
        result =
            SettingsExport::importing(SettingsDocument(sharedFile), SettingsDocument(), accepting({})).values;
        // The key stays, with null as its value, where a top-level entry would have been removed.
        QCOMPARE(result.value("profiles.shared"), JSONValue(JSONValue::Object{{notesFolder, nullptr}}));

        // A profile's own "standard" shelf is removed; a null one stays.
        const Values profilesFile{
            {"profiles.list",
             JSONValue::Array{profile("a", {"files"}, {{shelf, "standard"}, {"files.iconSize", 40}}),
                              profile("b", {"files"}, {{shelf, nullptr}})}}};
        result = SettingsExport::importing(SettingsDocument(profilesFile), SettingsDocument(), accepting({}))
                     .values;
        const JSONValue::Array list = *result.value("profiles.list").arrayValue();
        // Only the shelf entry goes; the icon size next to it and the profile's list of areas are
        // untouched.
        QCOMPARE(list.at(0), profile("a", {"files"}, {{"files.iconSize", 40}}));
        QCOMPARE(list.at(1), profile("b", {"files"}, {{shelf, nullptr}}));
    }

    void chosenLocationsListsEveryCustomFolder() {
        // Folders sit in three places: at the top level, in the shared values and in the values of
        // each profile. The "standard" entries and the 3 in the profile list must be passed over.
        const Values values{
            {shelf, folder("top")},
            {notesFolder, "standard"},
            {"profiles.shared", JSONValue::Object{{shelf, folder("shared")}}},
            {"profiles.list", JSONValue::Array{profile("a", {"files"}, {{shelf, folder("own")}}),
                                               profile("b", {"files"}, {{shelf, "standard"}}), JSONValue(3)}},
        };
        QStringList ids;
        for (const FolderReference& reference : SettingsExport::chosenLocations(SettingsDocument(values)))
            ids << reference.id;
        // The order is part of the result: top level first, then shared values, then profiles.
        QCOMPARE(ids, QStringList({"top", "shared", "own"}));
    }

    void resetKeepsLocalAndChosenFolders() {
        // The tab lists are built to collide: "t1" exists both at the top level and in the profile
        // with a different "n", "t2" only in the profile, and two more elements have no usable id.
        const Values current{
            {"general.welcomeShown", true},
            {"NSFoo", 1},
            {"look.style", "edgeToEdge"},
            {notesFolder, folder("notes")},
            {shelf, "standard"},
            {"pages.columns", JSONValue::Array{JSONValue::Object{{"id", "c-1"}}}},
            {"files.tabs", JSONValue::Array{JSONValue::Object{{"id", "t1"}, {"n", "top"}}}},
            {"profiles.list",
             JSONValue::Array{
                 profile("a", {"files"},
                         {{"files.tabs", JSONValue::Array{JSONValue::Object{{"id", "t1"}, {"n", "own"}},
                                                          JSONValue::Object{{"id", "t2"}}, JSONValue(5),
                                                          JSONValue::Object{{"n", "no id"}}}}})}},
        };
        const Values everything = SettingsExport::reset(SettingsDocument(current), false).values;
        // Even a full reset keeps the names that belong to this computer and the chosen notes
        // folder. The shelf entry goes because "standard" is not a chosen folder.
        QCOMPARE(everything,
                 Values({{"general.welcomeShown", true}, {"NSFoo", 1}, {notesFolder, folder("notes")}}));

        // With true the reset also keeps the columns and tabs; the settings around them are still
        // cleared.
        const Values keeping = SettingsExport::reset(SettingsDocument(current), true).values;
        QCOMPARE(keeping.value("pages.columns"), current.value("pages.columns"));
        // The profile list disappears in a reset, so its tabs are added to the top-level list,
        // joined by id. The top-level "t1" wins over the profile's, "t2" is appended, and the 5
        // and the object without an id are left out.
        QCOMPARE(keeping.value("files.tabs"),
                 JSONValue(JSONValue::Array{JSONValue::Object{{"id", "t1"}, {"n", "top"}},
                                            JSONValue::Object{{"id", "t2"}}}));
        // There were no notes tabs before, and the reset does not leave an empty list in their
        // place.
        QVERIFY(!keeping.contains("notes.tabs"));
        QVERIFY(!keeping.contains("profiles.list") && !keeping.contains("look.style"));
    }
};

BRINDLET_TEST(TestSettingsExport)
#include "tst_SettingsExport.moc"
