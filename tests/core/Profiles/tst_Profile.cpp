/*
 * Checks how profiles, screen rules and shared values are read from JSON and written back, along
 * with the names and initials shown for a profile. The reading tests separate input that refuses
 * the whole object from input that is dropped or replaced by a default. Several of them read the
 * written JSON again and expect an equal value, so reader and writer have to change together.
 */
#include "TestRegistry.h"
#include "core/Profiles/Profile.h"
#include "core/Profiles/ProfileSharedValues.h"
#include "core/Profiles/Profiles.h"

#include <QRegularExpression>
#include <QTest>

using namespace brindlet;

Q_DECLARE_METATYPE(brindlet::JSONValue)
Q_DECLARE_METATYPE(brindlet::ScreenRule)

namespace {

// The result of decode is dereferenced without a check, so the text passed in must be valid JSON.
JSONValue parsed(const char* text) {
    return *JSONValue::decode(QByteArray(text));
}

JSONValue profileJson(const QString& id, const QString& name) {
    return JSONValue::Object{{"id", JSONValue(id)}, {"name", JSONValue(name)}};
}

// Builds an object with exactly count distinct keys, used to test the limit on the number of
// values.
JSONValue::Object values(int count) {
    JSONValue::Object object;
    for (int i = 0; i < count; ++i)
        object.insert(QStringLiteral("unknown.%1").arg(i), JSONValue(i));
    return object;
}

} // namespace

class TestProfile : public QObject {
    Q_OBJECT

private slots:
    void settingNames() {
        // The sizes fit together: 10 + 12 + 3 + 0 for the areas plus 7 arrangement settings make
        // the 32 ownable ones. Adding a setting to one of these lists means updating its count and
        // the total.
        QCOMPARE(settings(ProfileArea::files).size(), 10);
        QCOMPARE(settings(ProfileArea::notes).size(), 12);
        QCOMPARE(settings(ProfileArea::calendar).size(), 3);
        QVERIFY(settings(ProfileArea::pages).isEmpty());
        QCOMPARE(Profiles::arrangementSettings().size(), 7);
        QCOMPARE(Profiles::ownableSettings().size(), 32);
        QVERIFY(!Profiles::ownableSettings().contains(QStringLiteral("notes.folder")));
        // A new ID is "pr-" followed by exactly eight lower-case hex digits.
        QVERIFY(QRegularExpression(QStringLiteral("^pr-[0-9a-f]{8}$")).match(Profile::newID()).hasMatch());
    }

    void screenRule_data() {
        QTest::addColumn<JSONValue>("json");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<ScreenRule>("expected");
        QTest::newRow("any") << JSONValue("any") << true << ScreenRule::any();
        // 99 is too small and 20001 too large for a width. Both refuse the rule instead of being
        // moved into range.
        QTest::newRow("from 99") << parsed(R"({"from": 99})") << false << ScreenRule{};
        QTest::newRow("from 20001") << parsed(R"({"from": 20001})") << false << ScreenRule{};
        // A number written with a decimal point is fine as long as it is whole; 1512.5 in the next
        // row is refused, not rounded.
        QTest::newRow("from 1512.0") << parsed(R"({"from": 1512.0})") << true << ScreenRule::from(1512);
        QTest::newRow("from 1512.5") << parsed(R"({"from": 1512.5})") << false << ScreenRule{};
        // A bad "from" doesn't spoil the object: 50 is too small, so the reader goes on to "upTo".
        QTest::newRow("bad from, good upTo")
            << parsed(R"({"from": 50, "upTo": 1600})") << true << ScreenRule::upTo(1600);
        // A rule holds one bound, and a valid "from" takes precedence over "upTo".
        QTest::newRow("both good") << parsed(R"({"from": 1000, "upTo": 1600})") << true
                                   << ScreenRule::from(1000);
        QTest::newRow("Any") << JSONValue("Any") << false << ScreenRule{};
        QTest::newRow("number") << JSONValue(1000) << false << ScreenRule{};
    }

    void screenRule() {
        QFETCH(JSONValue, json);
        QFETCH(bool, reads);
        QFETCH(ScreenRule, expected);
        const auto rule = ScreenRule::fromJson(json);
        QCOMPARE(rule.has_value(), reads);
        // A refused rule has nothing to compare. The others must also survive being written and
        // read again.
        if (rule) {
            QCOMPARE(*rule, expected);
            QCOMPARE(ScreenRule::fromJson(rule->json()), rule);
        }
    }

    void fits() {
        // Both bounds include the width itself, while 1511.5 already falls short of 1512.
        QVERIFY(ScreenRule::from(1512).fits(1512));
        QVERIFY(ScreenRule::upTo(1512).fits(1512));
        QVERIFY(!ScreenRule::from(1512).fits(1511.5));
        // A rule for any screen looks at no width, so even NaN fits. Comparisons with NaN are
        // false, so a bounded rule can't match it.
        QVERIFY(ScreenRule::any().fits(std::numeric_limits<double>::quiet_NaN()));
        QVERIFY(!ScreenRule::from(1512).fits(std::numeric_limits<double>::quiet_NaN()));
    }

    void read_data() {
        QTest::addColumn<JSONValue>("json");
        QTest::addColumn<bool>("reads");
        QTest::newRow("minimal") << profileJson("pr-1", "Work") << true;
        QTest::newRow("name of 60") << profileJson("pr-1", QString(60, u'n')) << true;
        // The length is taken with the outer spaces: 1 + 59 + 1 = 61 is over the limit of 60,
        // though the trimmed name would fit.
        QTest::newRow("name of 61 with spaces")
            << profileJson("pr-1", u' ' + QString(59, u'n') + u' ') << false;
        // A name needs something other than spaces, even though its length is well within the
        // limit.
        QTest::newRow("name of spaces") << profileJson("pr-1", "   ") << false;
        QTest::newRow("id of 64") << profileJson(QString(64, u'i'), "n") << true;
        QTest::newRow("id of 65") << profileJson(QString(65, u'i'), "n") << false;
        QTest::newRow("empty id") << profileJson("", "n") << false;
        // Graphemes, not UTF-16 units: each "é" here is two units.
        const QString accented = QStringLiteral("e\u0301");
        // 64 repeats make 128 UTF-16 units and still pass, so a limit based on QString::size()
        // would break this row.
        QTest::newRow("id of 64 graphemes") << profileJson(accented.repeated(64), "n") << true;
        QTest::newRow("id of 65 graphemes") << profileJson(accented.repeated(65), "n") << false;
        QTest::newRow("name of 60 graphemes") << profileJson("pr-1", accented.repeated(60)) << true;
        JSONValue::Object sixty = profileJson("pr-1", "n").objectValue().value();
        sixty.insert(QStringLiteral("values"), values(60));
        QTest::newRow("60 values") << JSONValue(sixty) << true;
        // Inserting under the same key replaces the 60 values. One entry too many refuses the
        // whole profile, not just the extra entry.
        sixty.insert(QStringLiteral("values"), values(61));
        QTest::newRow("61 values") << JSONValue(sixty) << false;
        QTest::newRow("not an object") << JSONValue(JSONValue::Array{}) << false;
    }

    void read() {
        QFETCH(JSONValue, json);
        QFETCH(bool, reads);
        QCOMPARE(Profile::fromJson(json).has_value(), reads);
    }

    void readDefaultsAndFields() {
        // The leading space stays in the stored name; reading checks the name but doesn't trim it.
        const auto minimal = Profile::fromJson(profileJson("pr-1", " Work"));
        QCOMPARE(minimal->name, QStringLiteral(" Work"));
        QCOMPARE(minimal->screens, ScreenRule::any());
        QVERIFY(minimal->cycles);
        QVERIFY(minimal->values.isEmpty());
        QVERIFY(!minimal->scrollKey);
        QVERIFY(minimal->own.isEmpty());
        // Defaults are written out in full, but an unset scrollKey and an empty own set leave no
        // member behind.
        QCOMPARE(
            minimal->json(),
            parsed(R"({"id": "pr-1", "name": " Work", "screens": "any", "cycles": true, "values": {}})"));

        // Faulty parts fall back one by one here, without refusing the profile: the width 99
        // becomes any screen, and "hyper" becomes no scroll key.
        const auto full = Profile::fromJson(parsed(R"({
            "id": "pr-2", "name": "Desk", "screens": {"from": 99}, "cycles": false, "scrollKey": "hyper",
            "values": {"clipboard.historyLength": 5, "columns.visible": ["notes"], "files.shelf": null},
            "own": ["pages", "files", "nothing", 5]
        })"));
        QVERIFY(full);
        QCOMPARE(full->screens, ScreenRule::any());
        QVERIFY(!full->cycles);
        QVERIFY(!full->scrollKey);
        // The clipboard setting is dropped, while the null for files.shelf is kept as a value.
        QCOMPARE(full->values.keys(), (QStringList{"columns.visible", "files.shelf"}));
        // Entries of own that name no area, or aren't text, are skipped.
        QCOMPARE(full->own, (QSet<ProfileArea>{ProfileArea::files, ProfileArea::pages}));
        // The input listed pages first. A QSet has no fixed order, so the writer must impose one
        // to give the same JSON each time.
        QCOMPARE(full->json()[QStringLiteral("own")], parsed(R"(["files", "pages"])"));
        QCOMPARE(Profile::fromJson(full->json()), full);

        Profile keyed = *full;
        keyed.scrollKey = EdgeModifier::option;
        QCOMPARE(keyed.json()[QStringLiteral("scrollKey")], JSONValue("option"));
        QCOMPARE(Profile::fromJson(keyed.json()), keyed);
        // The profile owns files and pages, but pages has no settings, so only those of files come
        // out.
        QCOMPARE(keyed.ownSettings(), settings(ProfileArea::files));
    }

    void displayNameAndInitials_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("initials");
        QTest::newRow("standard") << "default"
                                  << "Default"
                                  << "Default"
                                  << "D";
        QTest::newRow("standard renamed") << "default"
                                          << "home office"
                                          << "home office"
                                          << "HO";
        QTest::newRow("other named Default") << "pr-1"
                                             << "Default"
                                             << "Default"
                                             << "D";
        // A dash splits words just as a space does, giving three words here. Only the first two
        // supply initials.
        QTest::newRow("dash") << "pr-1"
                              << "big-screen setup"
                              << "big-screen setup"
                              << "BS";
        QTest::newRow("underscore") << "pr-1"
                                    << "a_b"
                                    << "a_b"
                                    << "AB";
        // Separators alone leave no word to take a letter from, so a question mark stands in.
        QTest::newRow("only dashes") << "pr-1"
                                     << "---"
                                     << "---"
                                     << "?";
        // An em dash is not a separator; it counts as a word and becomes the initial itself.
        QTest::newRow("em dash") << "pr-1" << QStringLiteral("\u2014") << QStringLiteral("\u2014")
                                 << QStringLiteral("\u2014");
        QTest::newRow("a-b") << "pr-1"
                             << "a-b"
                             << "a-b"
                             << "AB";
        QTest::newRow("x_y z") << "pr-1"
                               << "x_y z"
                               << "x_y z"
                               << "XY";
        // Upper-casing this one letter gives two, so the initials can be longer than the number of
        // words.
        QTest::newRow("sharp s") << "pr-1" << QString::fromUtf8("\xC3\x9F") << QString::fromUtf8("\xC3\x9F")
                                 << "SS";
    }

    void displayNameAndInitials() {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, display);
        QFETCH(QString, initials);
        Profile profile;
        profile.id = id;
        profile.name = name;
        QCOMPARE(profile.displayName(), display);
        QCOMPARE(profile.initials(), initials);
    }

    void standardDefault() {
        const Profile standard = Profiles::standardDefault();
        QCOMPARE(standard.id, QStringLiteral("default"));
        QCOMPARE(Profile::fromJson(standard.json()), standard);
    }

    void listReadElementByElement() {
        const JSONValue list = JSONValue::Array{profileJson("default", "Default"),
                                                profileJson("pr-bad", "   "), profileJson("pr-3", "Three")};
        // The expected warning must be announced before the call that logs it. Qt Test also fails
        // the slot if the message never comes, so this checks the reported index too.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("unreadable profile at index 1")));
        const auto profiles = Profile::listFromJson(list);
        QVERIFY(profiles);
        // The bad element is skipped and the later one moves up, so pr-3 ends at index 1 of two.
        // Only a value that isn't an array fails as a whole.
        QCOMPARE(profiles->size(), 2);
        QCOMPARE(profiles->at(1).id, QStringLiteral("pr-3"));
        QVERIFY(!Profile::listFromJson(JSONValue::Object{}));
    }

    void sharedValues() {
        const auto shared =
            ProfileSharedValues::fromJson(parsed(R"({"files.viewMode": "list", "look.theme": "dark"})"));
        QVERIFY(shared);
        // The look.theme member is dropped without refusing the rest.
        QCOMPARE(shared->values.keys(), QStringList{"files.viewMode"});
        QCOMPARE(ProfileSharedValues::fromJson(shared->json()), shared);
        // The limit matches that for a profile's values: 60 entries are read, 61 refuse the
        // object.
        QVERIFY(ProfileSharedValues::fromJson(values(60)));
        QVERIFY(!ProfileSharedValues::fromJson(values(61)));
        QVERIFY(!ProfileSharedValues::fromJson(JSONValue("x")));
    }
};

BRINDLET_TEST(TestProfile)
#include "tst_Profile.moc"
