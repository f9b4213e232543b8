/*
 * Tests how calendar sets are read from JSON, written back, cleaned and edited. Reading is
 * forgiving in layers: a bad optional field is dropped, a bad member is left out of its set, and a
 * bad set is left out of the list. The later slots cover the operations on sets in memory, such as
 * matching remembered calendars to the current ones and reordering. Small builders supply sets and
 * members, and the two ids overloads reduce results to ID lists so that order and content are
 * compared together.
 */
#include "TestRegistry.h"
#include "core/Calendar/CalendarSet.h"
#include "core/Calendar/CalendarSets.h"

#include <QRegularExpression>
#include <QTest>

using namespace brindlet;

// Lets JSONValue pass through addColumn and QFETCH, which carry values by meta type. The macro has
// to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(brindlet::JSONValue)

namespace {

// The decoded value is dereferenced without a check, so the text must be valid JSON.
JSONValue parsed(const char* text) {
    return *JSONValue::decode(QByteArray(text));
}

JSONValue setJson(const QString& id, const QString& name) {
    return JSONValue::Object{{"id", JSONValue(id)}, {"name", JSONValue(name)}};
}

// Members made from an ID alone all share title "T" and account "A". Give both wherever matching
// by title and account matters.
CalendarSetMember makeMember(const char* id, const char* title = "T", const char* account = "A") {
    return {QString::fromUtf8(id), QString::fromUtf8(title), QString::fromUtf8(account)};
}

CalendarSet makeSet(const char* id, QList<CalendarSetMember> calendars = {}) {
    return {QString::fromUtf8(id), QStringLiteral("Set"), std::move(calendars), std::nullopt};
}

QStringList ids(const QList<CalendarSet>& sets) {
    QStringList result;
    for (const CalendarSet& s : sets)
        result.append(s.id);
    return result;
}

QStringList ids(const QList<CalendarSetMember>& members) {
    QStringList result;
    for (const CalendarSetMember& m : members)
        result.append(m.id);
    return result;
}

} // namespace

class TestCalendarSets : public QObject {
    Q_OBJECT

private slots:
    void roundTrip() {
        const CalendarSet without{
            QStringLiteral("cs-1"), QStringLiteral("Work"), {makeMember("a"), makeMember("b")}, std::nullopt};
        // An absent newEvents leaves its key out altogether, whereas an empty calendar list is
        // still written as an empty array, as checked further down.
        QVERIFY(!without.json()[QStringLiteral("newEvents")]);
        QCOMPARE(CalendarSet::fromJson(without.json()), without);
        // The leading spaces in the name must survive the round trip: reading does not trim, that
        // is left to cleanName.
        const CalendarSet with{QStringLiteral("cs-2"), QStringLiteral("  Home"), {}, makeMember("c")};
        QCOMPARE(with.json()[QStringLiteral("calendars")], JSONValue(JSONValue::Array{}));
        QCOMPARE(CalendarSet::fromJson(with.json()), with);
    }

    void member_data() {
        QTest::addColumn<JSONValue>("json");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QString>("title");
        QTest::newRow("full") << parsed(R"({"id": "a", "title": "Work", "account": "iCloud"})") << true
                              << "Work";
        QTest::newRow("only id") << parsed(R"({"id": "a"})") << true << "";
        QTest::newRow("empty id") << parsed(R"({"id": "", "title": "t", "account": "a"})") << false << "";
        QTest::newRow("number title") << parsed(R"({"id": "a", "title": 5})") << true << "";
        // An overlong title is cut, here from 300 to 255 characters, and the member still reads.
        // An overlong ID, as in the next row, makes the whole member unreadable.
        QTest::newRow("long title cut")
            << JSONValue(JSONValue::Object{{"id", JSONValue("a")}, {"title", JSONValue(QString(300, u't'))}})
            << true << QString(255, u't');
        QTest::newRow("id of 256") << JSONValue(JSONValue::Object{{"id", JSONValue(QString(256, u'i'))}})
                                   << false << "";
        QTest::newRow("not an object") << JSONValue("a") << false << "";
    }

    void member() {
        QFETCH(JSONValue, json);
        QFETCH(bool, reads);
        QFETCH(QString, title);
        const auto m = CalendarSetMember::fromJson(json);
        QCOMPARE(m.has_value(), reads);
        if (reads) {
            QCOMPARE(m->title, title);
            // The account key is written even for rows whose input had no account.
            QCOMPARE(m->json()[QStringLiteral("account")].has_value(), true);
        }
    }

    void set_data() {
        QTest::addColumn<JSONValue>("json");
        QTest::addColumn<bool>("reads");
        QTest::newRow("plain") << setJson("cs-1", "Work") << true;
        QTest::newRow("id default") << setJson("default", "Work") << false;
        QTest::newRow("empty id") << setJson("", "Work") << false;
        // The limits are inclusive: an ID may have 64 characters and a name 60, and one more makes
        // the set unreadable.
        QTest::newRow("id of 64") << setJson(QString(64, u'i'), "Work") << true;
        QTest::newRow("id of 65") << setJson(QString(65, u'i'), "Work") << false;
        QTest::newRow("name of 60") << setJson("cs", QString(60, u'n')) << true;
        QTest::newRow("name of 61") << setJson("cs", QString(61, u'n')) << false;
        QTest::newRow("name of spaces") << setJson("cs", "   ") << false;
        QTest::newRow("name with leading spaces") << setJson("cs", "  Work") << true;
        // A name of spaces is refused but a lone line break reads, so the blank test here is
        // narrower than the trimming in cleanName, which removes both.
        QTest::newRow("name of a line break") << setJson("cs", "\n") << true;
        QTest::newRow("no name") << parsed(R"({"id": "cs"})") << false;
        // An unreadable newEvents costs only that field. The check in set() that newEvents is
        // empty is what proves the drop.
        QTest::newRow("bad newEvents dropped")
            << parsed(R"({"id": "cs", "name": "n", "newEvents": {"id": ""}})") << true;
    }

    void set() {
        QFETCH(JSONValue, json);
        QFETCH(bool, reads);
        const auto s = CalendarSet::fromJson(json);
        QCOMPARE(s.has_value(), reads);
        if (reads)
            QVERIFY(!s->newEvents);
    }

    void membersCappedAt500() {
        JSONValue::Array members;
        // Element 9 is a number and so unreadable; the other 599 are valid members with their
        // index as ID.
        for (int i = 0; i < 600; ++i)
            members.append(i == 9 ? JSONValue(5)
                                  : JSONValue(JSONValue::Object{{"id", JSONValue(QString::number(i))}}));
        const auto s = CalendarSet::fromJson(JSONValue::Object{
            {"id", JSONValue("cs")}, {"name", JSONValue("n")}, {"calendars", JSONValue(members)}});
        // The cap counts raw elements, before unreadable ones are dropped: indexes 0 to 499 are
        // looked at, and one of them fails, which leaves 499. Counting only readable members would
        // give 500 and end at ID "500".
        QCOMPARE(s->calendars.size(), 499);
        QCOMPARE(s->calendars.at(9).id, QStringLiteral("10"));
        QCOMPARE(s->calendars.last().id, QStringLiteral("499"));
    }

    void listReadElementByElement() {
        // One unreadable set (here one with the reserved id) no longer hides the others.
        const JSONValue list =
            JSONValue::Array{setJson("cs-1", "One"), setJson("default", "Bad"), setJson("cs-3", "Three")};
        // Must come before the call that logs. Qt Test also fails the slot if the message never
        // appears, so this checks the warning and that its index counts positions in the raw list.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("unreadable calendar set at index 1")));
        const auto sets = CalendarSet::listFromJson(list);
        QVERIFY(sets);
        QCOMPARE(ids(*sets), (QStringList{"cs-1", "cs-3"}));
        // A value that is not an array gives no list at all, which callers can tell apart from an
        // empty list.
        QVERIFY(!CalendarSet::listFromJson(JSONValue::Object{}));
    }

    void sanitized() {
        // The reserved ID goes, and of two sets with the same ID the first stays. The second x is
        // renamed so that the check on the name can tell which one survived.
        QList<CalendarSet> sets{makeSet("x"), makeSet("default"), makeSet("x"), makeSet("y")};
        sets[2].name = QStringLiteral("second x");
        const auto kept = CalendarSets::sanitized(sets);
        QCOMPARE(ids(kept), (QStringList{"x", "y"}));
        QCOMPARE(kept.first().name, QStringLiteral("Set"));
        QList<CalendarSet> many;
        for (int i = 0; i < 25; ++i)
            many.append({QString::number(i), QStringLiteral("n"), {}, std::nullopt});
        // Only the first 20 of the 25 sets are kept, so the last ID is "19".
        QCOMPARE(CalendarSets::sanitized(many).size(), 20);
        QCOMPARE(CalendarSets::sanitized(many).last().id, QStringLiteral("19"));
    }

    void cleanName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected"); // null: none
        QTest::newRow("trimmed") << "  Work \n"
                                 << "Work";
        // The text has 61 characters. Cutting to 60 leaves a trailing space, so trimming has to
        // follow the cut to arrive at 59.
        QTest::newRow("cut then trimmed") << QString(59, u'a') + u' ' + u'b' << QString(59, u'a');
        QTest::newRow("spaces only") << "   " << QString();
        QTest::newRow("empty") << "" << QString();
    }

    void cleanName() {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        const auto name = CalendarSets::cleanName(typed);
        // A null expected text stands for no name. isNull is used because an empty string that is
        // not null would count as an expected name.
        QCOMPARE(name.has_value(), !expected.isNull());
        if (name)
            QCOMPARE(*name, expected);
    }

    void shownAndNewEvents() {
        const QList<CalendarSetMember> current{makeMember("new-id", "Work", "iCloud"),
                                               makeMember("b", "Home", "Google"),
                                               makeMember("c", "Twin", "X"), makeMember("d", "Twin", "X")};
        CalendarSet s = makeSet(
            "cs", {makeMember("old-id", "Work", "iCloud"), makeMember("gone", "Twin", "X"), makeMember("b")});
        // "b" matches by ID although its title and account differ. "old-id" is no longer present,
        // so it falls back to title and account and finds "new-id". "gone" fits both Twin
        // calendars, and an ambiguous match shows neither.
        QCOMPARE(CalendarSets::shownIDs(s, current), (QSet<QString>{"new-id", "b"}));
        QCOMPARE(CalendarSets::newEventCalendar(s, current), std::nullopt);
        s.newEvents = makeMember("old-id", "Work", "iCloud");
        QCOMPARE(CalendarSets::newEventCalendar(s, current), QStringLiteral("new-id"));
        // Canonically equivalent titles count as equal.
        s.newEvents = makeMember("x", "Caf\xC3\xA9", "A");
        // The remembered ID "x" is not in this list, so the match rests on title and account
        // alone.
        const QList<CalendarSetMember> decomposed{
            {QStringLiteral("cafe"), QStringLiteral("Cafe\u0301"), QStringLiteral("A")}};
        QCOMPARE(CalendarSets::newEventCalendar(s, decomposed), QStringLiteral("cafe"));
        QCOMPARE(CalendarSets::shownIDs(makeSet("empty"), current), QSet<QString>{});
    }

    void setting() {
        const CalendarSetMember a = makeMember("A", "a", "x");
        const CalendarSetMember b = makeMember("B", "b", "x");
        const CalendarSetMember c = makeMember("C", "c", "x");
        const CalendarSetMember d = makeMember("D", "d", "x");
        CalendarSet s = makeSet("cs", {a, b, c});
        s.newEvents = a;
        const CalendarSet result = CalendarSets::setting(s, {"C", "D"}, {d, a, c});
        // Ticked calendars come first in the order of the current list, D then C. B is missing
        // from that list, so it is remembered at the end. A is present but unticked, so it leaves
        // the set, yet it stays the calendar for new events.
        QCOMPARE(ids(result.calendars), (QStringList{"D", "C", "B"}));
        QCOMPARE(result.newEvents, a);
        QCOMPARE(result.name, s.name);

        QList<CalendarSetMember> many;
        QSet<QString> ticked;
        for (int i = 0; i < 600; ++i) {
            many.append(makeMember(QByteArray::number(i).constData()));
            ticked.insert(QString::number(i));
        }
        QList<CalendarSetMember> remembered{makeMember("old", "gone", "gone")};
        const CalendarSet big = CalendarSets::setting(makeSet("cs", remembered), ticked, many);
        // Ticked calendars fill the cap of 500 before remembered ones are added, so "old" falls
        // away and the last entry is "499".
        QCOMPARE(big.calendars.size(), 500);
        QCOMPARE(big.calendars.last().id, QStringLiteral("499"));
    }

    void moving_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("to the front") << "s2" << 0 << QStringList{"s2", "s1", "s3"};
        // An index outside the list is clamped, 99 to the end and -1 to the front. An unknown ID
        // leaves the order as it was.
        QTest::newRow("far beyond the end") << "s2" << 99 << QStringList{"s1", "s3", "s2"};
        QTest::newRow("negative") << "s2" << -1 << QStringList{"s2", "s1", "s3"};
        QTest::newRow("unknown id") << "s9" << 0 << QStringList{"s1", "s2", "s3"};
    }

    void moving() {
        QFETCH(QString, id);
        QFETCH(int, index);
        QFETCH(QStringList, expected);
        QCOMPARE(ids(CalendarSets::moving(id, index, {makeSet("s1"), makeSet("s2"), makeSet("s3")})),
                 expected);
    }
};

BRINDLET_TEST(TestCalendarSets)
#include "tst_CalendarSets.moc"
