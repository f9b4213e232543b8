/*
 * Checks the table of settings keys: its size and order, lookup by name, the defaults, the
 * summaries, and which stored JSON values a key takes. Small builders at the top turn ids,
 * folders, profiles and columns into JSON, so a row can sit exactly at a limit and differ from its
 * neighbour in one respect. Qt Test calls a slot ending in _data first to fill a table, then runs
 * the slot of the same name once per row, fetching the columns by name. Most tests go through the
 * untyped key found by name; the later ones also read through the typed accessors, which turn JSON
 * into C++ values.
 */
#include "TestRegistry.h"

#include "core/Settings/Setting.h"

#include <QSet>
#include <QtTest>

using namespace brindlet;
using namespace Qt::StringLiterals;

namespace {

// The text must be well-formed JSON: the assertion is the only check before the result is
// dereferenced, and Q_ASSERT does nothing in builds that define QT_NO_DEBUG.
JSONValue json(const char* text) {
    const auto decoded = JSONValue::decode(QByteArray(text));
    Q_ASSERT(decoded.has_value());
    return *decoded;
}

// The number at the end keeps the texts distinct, so a list key that refuses repeats can refuse
// the result only for its length. A count of 65 gives id0 to id64.
JSONValue texts(qsizetype count, const QString& prefix = u"id"_s) {
    JSONValue::Array array;
    for (qsizetype i = 0; i < count; ++i)
        array.append(JSONValue(prefix + QString::number(i)));
    return array;
}

// Works for any record type with a const json() method. The result is built afresh, so changing
// the source list later leaves rows already added as they were.
template <typename T> JSONValue jsonList(const QList<T>& values) {
    JSONValue::Array array;
    for (const T& value : values)
        array.append(value.json());
    return array;
}

// The one path fills two fields, once as UTF-8 bytes and once as text, so tests vary just the id
// and the path.
FolderReference folder(const QString& id, const QString& path) {
    return FolderReference{id, u"Folder"_s, path.toUtf8(), path};
}

// Starts from a copy of the standard profile, so the fields not set here hold values the key
// already takes. This needs the default list to be non-empty; standardProfileAndSensitiveApps
// checks that it has one entry.
Profile profile(const QString& id) {
    Profile result = Setting::profiles().defaultValue().first();
    result.id = id;
    result.name = u"Work"_s;
    return result;
}

// The page id reuses the last eight characters of the column id: c-00000001 gives the page
// p-00000001. Columns with different numbers therefore also hold different page ids.
PageColumn pageColumn(const QString& id) {
    PageEntry page;
    page.id = u"p-"_s + id.right(8);
    page.address = u"https://example.com"_s;
    return PageColumn(id, {page});
}

CalendarSet calendarSet(const QString& id) {
    CalendarSet set;
    set.id = id;
    set.name = u"Work"_s;
    return set;
}

// Ids are padded with zeros to eight digits, so 7 becomes pr-00000007, and no two are equal, since
// the key refuses a repeated id.
JSONValue profiles(qsizetype count) {
    QList<Profile> list;
    for (qsizetype i = 0; i < count; ++i)
        list.append(profile(u"pr-%1"_s.arg(i, 8, 10, QChar(u'0'))));
    return jsonList(list);
}

// For names that must exist. Lookups meant to find nothing call Setting::find directly, because
// here they would stop at the assertion.
const AnySettingKey& key(const QString& name) {
    const AnySettingKey* found = Setting::find(name);
    Q_ASSERT(found);
    return *found;
}

} // namespace

class TestSettingsTable : public QObject {
    Q_OBJECT

private slots:
    // Pins the size of the table and a few positions. Adding, removing or moving a key means
    // updating both counts of 93, and possibly index 10 here and index 34 in findByName.
    void tableHas93UniqueKeysInOrder() {
        const QList<AnySettingKey>& all = Setting::all();
        QCOMPARE(all.size(), 93);
        QCOMPARE(all.first().name(), u"general.welcomeShown"_s);
        QCOMPARE(all[10].name(), u"closing.pointerLeaves.delayMs"_s);
        QCOMPARE(all.last().name(), u"shortcuts.panelWhenOff"_s);
        // A set drops repeats, so its size equals that of the table only when no name occurs
        // twice.
        QSet<QString> names;
        for (const AnySettingKey& key : all)
            names.insert(key.name());
        QCOMPARE(names.size(), 93);
        // The areas come in table order.
        const QStringList areas{u"general"_s,  u"opening"_s, u"closing"_s,  u"look"_s,
                                u"panel"_s,    u"columns"_s, u"layout"_s,   u"floating"_s,
                                u"updates"_s,  u"files"_s,   u"notes"_s,    u"clipboard"_s,
                                u"calendar"_s, u"pages"_s,   u"profiles"_s, u"shortcuts"_s};
        // The position only moves forward. If a general key came after an opening key, the search
        // would start at opening, run past the last area and fail with the name of that key.
        qsizetype area = 0;
        for (const AnySettingKey& key : all) {
            // Takes the part before the first dot: closing.pointerLeaves.delayMs gives closing.
            const QString prefix = key.name().section(u'.', 0, 0);
            while (area < areas.size() && areas[area] != prefix)
                ++area;
            QVERIFY2(area < areas.size(), qPrintable(key.name()));
        }
    }

    void findByName() {
        QCOMPARE(Setting::find(u"files.sort.key"_s)->summary(),
                 u"one of name, kind, dateModified, dateAdded, size"_s);
        // Compares addresses, so find has to return the entry inside the table and not an equal
        // copy.
        QCOMPARE(Setting::find(u"files.sort.key"), &Setting::all()[34]);
        // A leading part of a real name, here of files.sort.key, must not match: find takes whole
        // names only.
        QVERIFY(!Setting::find(u"files.sort"));
        QVERIFY(!Setting::find(u""));
    }

    // Rows carry the index of a key and are tagged with its name, so a new key is covered without
    // a change here and a failure names the key.
    void everyDefaultPassesItsOwnTest_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < Setting::all().size(); ++i)
            QTest::newRow(qPrintable(Setting::all()[i].name())) << i;
    }
    void everyDefaultPassesItsOwnTest() {
        QFETCH(int, index);
        const AnySettingKey& key = Setting::all()[index];
        // Sends the default through its JSON form and back into the key's own check. A limit
        // tightened without adapting the default fails here.
        QVERIFY(key.accepts(key.defaultJSON()));
        QVERIFY(!key.summary().isEmpty());
    }

    // Pins the exact JSON of defaults, one or more for different kinds of value: enumerations as
    // text, numbers, booleans, lists and objects.
    void defaultJSON_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<JSONValue>("expected");
        QTest::newRow("look.style") << u"look.style"_s << JSONValue("cards");
        QTest::newRow("look.wash") << u"look.wash"_s << JSONValue("blue");
        QTest::newRow("look.theme") << u"look.theme"_s << JSONValue("auto");
        QTest::newRow("layout.mode") << u"layout.mode"_s << JSONValue("free");
        QTest::newRow("clipboard.colorFormat") << u"clipboard.colorFormat"_s << JSONValue("asCopied");
        // A folder setting left at its default is the plain text standard, not a folder object.
        QTest::newRow("files.shelf") << u"files.shelf"_s << JSONValue("standard");
        QTest::newRow("notes.folder") << u"notes.folder"_s << JSONValue("standard");
        QTest::newRow("clipboard.historyLength") << u"clipboard.historyLength"_s << JSONValue(200);
        QTest::newRow("general.menuBarIcon.show") << u"general.menuBarIcon.show"_s << JSONValue(true);
        QTest::newRow("calendar.openWith") << u"calendar.openWith"_s << JSONValue(QString());
        QTest::newRow("columns.visible")
            << u"columns.visible"_s << json(R"(["files", "notes", "clipboard", "calendar"])");
        QTest::newRow("layout.arrangements") << u"layout.arrangements"_s << json("{}");
        // Both members are written even when they are empty, unlike the maps around it, whose
        // default is a bare empty object.
        QTest::newRow("floating.memory") << u"floating.memory"_s << json(R"({"frames": {}, "left": {}})");
        QTest::newRow("files.tabViews") << u"files.tabViews"_s << json("{}");
        QTest::newRow("profiles.shared") << u"profiles.shared"_s << json("{}");
        QTest::newRow("shortcuts.keys") << u"shortcuts.keys"_s << json("{}");
        QTest::newRow("notes.webApps") << u"notes.webApps"_s << json("[]");
    }
    void defaultJSON() {
        QFETCH(QString, name);
        QFETCH(JSONValue, expected);
        QCOMPARE(key(name).defaultJSON(), expected);
    }

    void standardProfileAndSensitiveApps() {
        const QList<Profile> standard = Setting::profiles().defaultValue();
        QCOMPARE(standard.size(), 1);
        QCOMPARE(standard[0].id, u"default"_s);
        QCOMPARE(standard[0].name, u"Default"_s);
        QCOMPARE(standard[0].screens, ScreenRule::any());
        QVERIFY(standard[0].cycles);
        QVERIFY(standard[0].values.isEmpty() && standard[0].own.isEmpty() && !standard[0].scrollKey);
        // The default active profile must be the id of a profile in the default list, so the two
        // defaults have to change together.
        QCOMPARE(Setting::activeProfile().defaultValue(), standard[0].id);
        const QStringList apps = Setting::clipboardSensitiveApps().defaultValue();
        QCOMPARE(apps.size(), 10);
        QCOMPARE(apps.first(), u"com.1password.1password"_s);
        QCOMPARE(apps.last(), u"com.enpass.Enpass-Desktop"_s);
    }

    // One row for each of several kinds of key. The comparison is exact, so the single ellipsis
    // character and the arrow count as part of the wording.
    void summaries_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("summary");
        QTest::newRow("range") << u"closing.pointerLeaves.delayMs"_s << u"integer 0…3000"_s;
        QTest::newRow("enumeration") << u"look.style"_s << u"one of cards, edgeToEdge"_s;
        QTest::newRow("bool") << u"look.highContrast"_s << u"Bool"_s;
        QTest::newRow("text") << u"files.selectedTab"_s << u"String"_s;
        QTest::newRow("folder location") << u"files.shelf"_s << u"\"standard\" or a folder"_s;
        QTest::newRow("overrides") << u"shortcuts.keys"_s << u"shortcut id → key"_s;
        QTest::newRow("app links") << u"pages.allowedAppLinks"_s << u"list of {site, scheme}"_s;
    }
    void summaries() {
        QFETCH(QString, name);
        QFETCH(QString, summary);
        QCOMPARE(key(name).summary(), summary);
    }

    // Each row: a stored value and whether the key takes it (else it reads as its default).
    void readingRulesAtTheirBounds_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<JSONValue>("stored");
        QTest::addColumn<bool>("accepted");
        // Stream operators on a test row need the exact type of the column. The typed parameters
        // convert the arguments first, so the rows below can pass them in short form.
        const auto row = [](const char* tag, const QString& name, const JSONValue& stored, bool accepted) {
            QTest::newRow(tag) << name << stored << accepted;
        };
        const QString delay = u"closing.pointerLeaves.delayMs"_s;
        // Both ends belong to the range 0 to 3000, and the first value beyond either end is
        // refused.
        row("delay 3000", delay, JSONValue(3000), true);
        row("delay 0", delay, JSONValue(0), true);
        row("delay 3001", delay, JSONValue(3001), false);
        row("delay -1", delay, JSONValue(-1), false);
        row("preview lines 3", u"notes.previewLines"_s, JSONValue(3), true);
        row("preview lines 4", u"notes.previewLines"_s, JSONValue(4), false);
        row("max text 0", u"clipboard.maxTextKB"_s, JSONValue(0), false);
        row("max text 1", u"clipboard.maxTextKB"_s, JSONValue(1), true);
        row("min width 119", u"columns.minimumWidth"_s, JSONValue(119), false);
        row("min width 240", u"columns.minimumWidth"_s, JSONValue(240), true);

        // Texts count user-perceived characters, not bytes or UTF-16 units.
        const QString tab = u"files.selectedTab"_s;
        // The same 64 characters in different sizes: the euro signs take 192 bytes in UTF-8, the
        // decomposed letters 128 UTF-16 units, and the flags 256 units, four for each. A limit on
        // bytes or units would refuse at least one of these rows.
        row("64 three-byte characters", tab, JSONValue(QString(64, u'€')), true);
        row("64 decomposed characters", tab, JSONValue(QString(u"e\u0301"_s).repeated(64)), true);
        row("64 emoji flags", tab, JSONValue(QString(u"🇫🇷"_s).repeated(64)), true);
        row("64 ASCII characters", tab, JSONValue(QString(64, u'a')), true);
        row("65 ASCII characters", tab, JSONValue(QString(65, u'a')), false);
        row("65 decomposed characters", tab, JSONValue(QString(u"e\u0301"_s).repeated(65)), false);
        row("open with 255", u"calendar.openWith"_s, JSONValue(QString(255, u'x')), true);
        row("open with 256", u"calendar.openWith"_s, JSONValue(QString(256, u'x')), false);
        // 2048 characters that each hold many combining marks fit the count but not the 65536 bytes.
        const QString heavy = QString(u"a"_s + QString(16, QChar(0x0301))).repeated(2048);
        // One character here is a letter of one byte and 16 marks of two bytes, 33 bytes together;
        // 2048 of them make 67584, above 65536. The euro signs in the next row come to only 6144
        // bytes.
        row("2048 heavy characters", u"notes.customWebApp"_s, JSONValue(heavy), false);
        row("2048 characters", u"notes.customWebApp"_s, JSONValue(QString(2048, u'€')), true);

        const QString visible = u"columns.visible"_s;
        row("four columns", visible, json(R"(["files", "notes", "clipboard", "calendar"])"), true);
        row("a column twice", visible, json(R"(["files", "notes", "files"])"), false);
        // Texts such as id0 are taken too, so the list is not limited to the four built-in column
        // names. Its rules are distinct entries and at most 64 of them.
        row("64 columns", visible, texts(64), true);
        row("65 columns", visible, texts(65), false);
        row("no columns", visible, json("[]"), true);

        const QString webApps = u"notes.webApps"_s;
        row("web apps", webApps, json(R"(["googleKeep", "custom"])"), true);
        // Repeats are allowed in this list, which is why the length rows below can fill it with a
        // single name. Names must match in case, and one unknown name refuses the whole list.
        row("web app twice", webApps, json(R"(["notion", "notion"])"), true);
        row("web app misspelt", webApps, json(R"(["googleKeep", "GoogleKeep"])"), false);
        row("16 web apps", webApps, JSONValue(JSONValue::Array(16, JSONValue("todoist"))), true);
        row("17 web apps", webApps, JSONValue(JSONValue::Array(17, JSONValue("todoist"))), false);

        const QString sensitive = u"clipboard.sensitiveApps"_s;
        // An empty list is a valid choice and does not bring the default apps back, whereas an
        // empty text inside the list refuses all of it.
        row("no sensitive apps", sensitive, json("[]"), true);
        row("empty app id", sensitive, json(R"(["com.example", ""])"), false);
        row("app id of 255", sensitive, JSONValue(JSONValue::Array{JSONValue(QString(255, u'a'))}), true);
        row("app id of 256", sensitive, JSONValue(JSONValue::Array{JSONValue(QString(256, u'a'))}), false);
        row("500 apps", sensitive, texts(500), true);
        row("501 apps", sensitive, texts(501), false);
        row("500 hidden calendars", u"calendar.hidden"_s, texts(500), true);
        row("501 hidden calendars", u"calendar.hidden"_s, texts(501), false);
        // A list of plain texts is taken whole or not at all: the number refuses the valid text
        // beside it. Lists of records behave differently, see recordListsReadElementByElement.
        row("hidden calendars all or nothing", u"calendar.hidden"_s, json(R"(["a", 1])"), false);

        const QString tabs = u"files.tabs"_s;
        // Tabs are told apart by id alone: a repeated id refuses the list, a repeated path does
        // not.
        row("tabs with one id twice", tabs,
            jsonList(QList{folder(u"a"_s, u"/home/a"_s), folder(u"a"_s, u"/home/b"_s)}), false);
        row("tabs with one path twice", tabs,
            jsonList(QList{folder(u"a"_s, u"/home/a"_s), folder(u"b"_s, u"/home/a"_s)}), true);
        // The folders share one path and differ in id, so only their number can be refused. The
        // list starts one over the limit and then loses its last entry, which leaves length as the
        // sole difference between the two rows.
        QList<FolderReference> manyFolders;
        for (int i = 0; i < 33; ++i)
            manyFolders.append(folder(QString::number(i), u"/home/a"_s));
        row("33 notes tabs", u"notes.tabs"_s, jsonList(manyFolders), false);
        manyFolders.removeLast();
        row("32 notes tabs", u"notes.tabs"_s, jsonList(manyFolders), true);

        const QString links = u"pages.allowedAppLinks"_s;
        const AllowedAppLink zoom(u"https://example.com"_s, u"zoommtg"_s);
        const AllowedAppLink slack(u"https://example.com"_s, u"slack"_s);
        // Uniqueness applies to site and scheme together, so one site may appear with several
        // schemes, but the same pair may not come twice.
        row("one site, two schemes", links, jsonList(QList{zoom, slack}), true);
        row("one link twice", links, jsonList(QList{zoom, slack, zoom}), false);

        row("30 profiles", u"profiles.list"_s, profiles(30), true);
        row("31 profiles", u"profiles.list"_s, profiles(31), false);
        row("no profiles", u"profiles.list"_s, json("[]"), true);
        row("one profile id twice", u"profiles.list"_s,
            jsonList(QList{profile(u"pr-00000001"_s), profile(u"pr-00000001"_s)}), false);

        QList<CalendarSet> sets;
        for (int i = 0; i < 21; ++i)
            sets.append(calendarSet(u"s%1"_s.arg(i)));
        row("21 calendar sets", u"calendar.sets"_s, jsonList(sets), false);
        sets.removeLast();
        row("20 calendar sets", u"calendar.sets"_s, jsonList(sets), true);

        QList<PageColumn> columns;
        for (int i = 0; i < 65; ++i)
            columns.append(pageColumn(u"c-%1"_s.arg(i, 8, 10, QChar(u'0'))));
        row("65 page columns", u"pages.columns"_s, jsonList(columns), false);
        columns.removeLast();
        row("64 page columns", u"pages.columns"_s, jsonList(columns), true);
        row("one page column id twice", u"pages.columns"_s,
            jsonList(QList{pageColumn(u"c-00000001"_s), pageColumn(u"c-00000001"_s)}), false);

        // Each entry has the same column id and only its x position differs. Unlike page columns,
        // repeats are fine here, so the limit of 32 is the one rule these rows reach.
        QList<FloatingColumn> floating;
        for (int i = 0; i < 33; ++i)
            floating.append(FloatingColumn{ColumnID::files, QRectF(i, 0, 300, 400), std::nullopt});
        row("33 floating columns", u"floating.columns"_s, jsonList(floating), false);
        floating.removeLast();
        row("32 floating columns, repeats allowed", u"floating.columns"_s, jsonList(floating), true);

        JSONValue::Object overrides;
        for (int i = 0; i < 500; ++i)
            overrides.insert(u"panel.item%1"_s.arg(i), JSONValue("command+k"));
        row("500 overrides", u"shortcuts.keys"_s, JSONValue(overrides), true);
        // The name differs from panel.item0 to panel.item499, so the insertion adds an entry
        // instead of replacing one and the count reaches 501.
        overrides.insert(u"panel.one-more"_s, JSONValue(""));
        row("501 overrides", u"shortcuts.keys"_s, JSONValue(overrides), false);

        // The key takes either the text standard or a folder object; any other text is refused.
        row("folder location", u"notes.folder"_s, folder(u"n"_s, u"/home/notes"_s).json(), true);
        row("folder location of another kind", u"notes.folder"_s, JSONValue("custom"), false);
        row("style by raw value", u"look.style"_s, JSONValue("edgeToEdge"), true);
        row("style capitalised", u"look.style"_s, JSONValue("EdgeToEdge"), false);
        row("text size", u"look.textSize"_s, JSONValue("larger"), true);
    }
    void readingRulesAtTheirBounds() {
        QFETCH(QString, name);
        QFETCH(JSONValue, stored);
        QFETCH(bool, accepted);
        QCOMPARE(key(name).accepts(stored), accepted);
    }

    // Reads through the typed keys, where a refused value comes back as the default of that key,
    // without an error and without keeping the valid part. The last check is the opposite case, a
    // valid text that becomes its enumerator.
    void typedKeysReadTheirDefaultWhenRefused() {
        QCOMPARE(Setting::visibleColumns().value(texts(65)), Setting::visibleColumns().defaultValue());
        QCOMPARE(Setting::notesWebApps().value(json(R"(["googleKeep", "Custom"])")), QStringList());
        QCOMPARE(Setting::clipboardSensitiveApps().value(json(R"([""])")), Setting::defaultSensitiveApps());
        QCOMPARE(Setting::selectedFolderTab().value(JSONValue(QString(65, u'a'))), u"shelf"_s);
        QCOMPARE(
            Setting::folderTabs().value(jsonList(QList{folder(u"a"_s, u"/a"_s), folder(u"a"_s, u"/b"_s)})),
            QList<FolderReference>());
        QCOMPARE(Setting::textSize().value(JSONValue("larger")), TextSize::larger);
    }

    // The user's own records: one unreadable element is skipped, the others kept.
    void recordListsReadElementByElement_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<JSONValue>("stored");
        const JSONValue bad = json(R"({"id": 7})");
        // Builds five elements with the readable ones at 0 and 4. Between them stand three kinds
        // of unreadable element: an object whose id is a number, a text and a default-built value.
        // The reading test relies on these positions.
        const auto around = [&bad](const JSONValue& first, const JSONValue& second) {
            return JSONValue(JSONValue::Array{first, bad, JSONValue("text"), JSONValue(), second});
        };
        QTest::newRow("profiles.list")
            << u"profiles.list"_s
            << around(profile(u"pr-00000001"_s).json(), profile(u"pr-00000002"_s).json());
        QTest::newRow("pages.columns")
            << u"pages.columns"_s
            << around(pageColumn(u"c-00000001"_s).json(), pageColumn(u"c-00000002"_s).json());
        QTest::newRow("calendar.sets")
            << u"calendar.sets"_s << around(calendarSet(u"s1"_s).json(), calendarSet(u"s2"_s).json());
        QTest::newRow("pages.allowedAppLinks")
            << u"pages.allowedAppLinks"_s
            << around(AllowedAppLink(u"https://a.example"_s, u"zoommtg"_s).json(),
                      AllowedAppLink(u"https://b.example"_s, u"zoommtg"_s).json());
        QTest::newRow("files.tabs") << u"files.tabs"_s
                                    << around(folder(u"a"_s, u"/a"_s).json(), folder(u"b"_s, u"/b"_s).json());
        QTest::newRow("notes.tabs") << u"notes.tabs"_s
                                    << around(folder(u"a"_s, u"/a"_s).json(), folder(u"b"_s, u"/b"_s).json());
    }
    void recordListsReadElementByElement() {
        QFETCH(QString, name);
        QFETCH(JSONValue, stored);
        // Each unreadable element is logged, once for the test and once for the read.
        for (int pass = 0; pass < 2; ++pass) {
            // Must come before the calls that log. Qt Test fails the test when an announced
            // message never arrives, so both accepts and the typed read have to report indexes 1,
            // 2 and 3.
            for (int index = 1; index <= 3; ++index)
                QTest::ignoreMessage(
                    QtWarningMsg, QRegularExpression(u"Skipped an unreadable .* at index %1$"_s.arg(index)));
        }
        QVERIFY(key(name).accepts(stored));
        const JSONValue::Array array = *stored.arrayValue();
        // The typed accessors return different list types, so each branch reads through its own
        // and keeps just the size. The final branch serves notes.tabs; a row for another key needs
        // a branch of its own, or it would be read as notes tabs.
        qsizetype count = -1;
        if (name == u"profiles.list") {
            const auto read = Setting::profiles().value(stored);
            // Beyond the count, the survivors must be elements 0 and 4 in their stored order. The
            // extra parentheses stop the macro from splitting the braced list at its comma.
            QCOMPARE(read, (QList{*Profile::fromJson(array[0]), *Profile::fromJson(array[4])}));
            count = read.size();
        } else if (name == u"pages.columns") {
            count = Setting::pageColumns().value(stored).size();
        } else if (name == u"calendar.sets") {
            count = Setting::calendarSets().value(stored).size();
        } else if (name == u"pages.allowedAppLinks") {
            count = Setting::pagesAllowedAppLinks().value(stored).size();
        } else if (name == u"files.tabs") {
            count = Setting::folderTabs().value(stored).size();
        } else {
            count = Setting::notesFolderTabs().value(stored).size();
        }
        QCOMPARE(count, 2);
    }

    // The writers keep these values within what the store takes back.
    void arrangementsAndFloatingMemoryStayReadable() {
        // The loop includes its upper bound, so it stores maximumEntries + 6 arrangements. Each
        // pass uses a page id of its own, which makes every column set different, and the result
        // must still be readable after this overfilling.
        LayoutArrangements arrangements;
        for (int i = 0; i <= LayoutArrangements::maximumEntries + 5; ++i) {
            const QList<ColumnID> columns{ColumnID::files, ColumnID(u"page:c-%1"_s.arg(i))};
            arrangements.setTree(columns, LayoutTree::row(columns));
        }
        QVERIFY(Setting::layoutArrangements().reads(settingJSON(arrangements)));

        // The same overfilling for remembered frames: maximumEntries + 6 different columns, each
        // with a 300 by 400 frame inside a 1440 by 900 area.
        FloatingMemory memory;
        for (int i = 0; i <= FloatingMemory::maximumEntries + 5; ++i)
            memory.setFrame(ColumnID(u"page:c-%1"_s.arg(i)), QRectF(0, 0, 300, 400), QRectF(0, 0, 1440, 900));
        QVERIFY(Setting::floatingMemory().reads(settingJSON(memory)));
    }
};

// The moc include after this line has to stay: the class with Q_OBJECT is defined in a source
// file, so its generated code must be compiled in here, after the definition.
BRINDLET_TEST(TestSettingsTable)
#include "tst_SettingsTable.moc"
