/*
 * Checks how a typed setting key turns a stored JSON value into a usable one: convert it to the
 * key's type, test it against the range or the key's own test, and fall back to the standard value
 * when either step refuses. The same stored values are put to the type-erased key, which has to
 * accept exactly what the typed key reads. Further slots cover the size limits of texts and lists,
 * the way back to JSON and the summary texts. Slots ending in _data fill a table, and Qt Test runs
 * the slot of the same name once per row.
 */
#include "TestRegistry.h"

#include "core/Settings/PanelStyle.h"
#include "core/Settings/SettingKey.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace brindlet;
using namespace Qt::StringLiterals;

namespace {

// 2^53, the point above which a double no longer holds every whole number: 2^53 + 1 has no double
// of its own, while 2^53 + 2 does.
constexpr double twoTo53 = 9007199254740992.0;

// For literals known to be valid JSON; the result is dereferenced, so a text that does not decode
// breaks the precondition.
JSONValue json(const char* text) {
    const auto decoded = JSONValue::decode(QByteArray(text));
    Q_ASSERT(decoded.has_value());
    return *decoded;
}

// Builds the list 0, 1, … count - 1. No element is negative, so the list cannot be mistaken for
// the {-1} used below as the standard value.
JSONValue numbers(qsizetype count) {
    JSONValue::Array array;
    for (qsizetype i = 0; i < count; ++i)
        array.append(JSONValue(i));
    return array;
}

} // namespace

class TestSettingKey : public QObject {
    Q_OBJECT

private slots:
    // An Int key with the range 0…3000 and standard value 450.
    void intKeyReads_data() {
        QTest::addColumn<JSONValue>("stored");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("in range") << JSONValue(1200) << qint64(1200);
        QTest::newRow("lower bound") << JSONValue(0) << qint64(0);
        QTest::newRow("upper bound") << JSONValue(3000) << qint64(3000);
        // A fraction is refused outright and not rounded: 1200.5 gives the standard 450, neither
        // 1200 nor 1201.
        QTest::newRow("fraction") << JSONValue(1200.5) << qint64(450);
        QTest::newRow("above range") << JSONValue(3001) << qint64(450);
        QTest::newRow("below range") << JSONValue(-1) << qint64(450);
        QTest::newRow("text") << JSONValue("1200") << qint64(450);
        QTest::newRow("bool") << JSONValue(true) << qint64(450);
        QTest::newRow("null") << JSONValue() << qint64(450);
        QTest::newRow("NaN") << JSONValue(std::nan("")) << qint64(450);
    }
    void intKeyReads() {
        QFETCH(JSONValue, stored);
        QFETCH(qint64, expected);
        const SettingKey<qint64> key(u"test.delay"_s, 450, SettingRange<qint64>{0, 3000});
        QCOMPARE(key.value(stored), expected);
        // A result of 450 normally means that the stored value was refused, unless 450 itself was
        // stored. For 1200 the first half is true, so reads() must be true; for 3001 both halves
        // are false, so it must be false.
        QCOMPARE(key.reads(stored), expected != 450 || stored == JSONValue(450));
        QCOMPARE(key.erased().accepts(stored), key.reads(stored));
    }

    void nothingStoredReadsTheStandardValue() {
        const SettingKey<qint64> key(u"test.delay"_s, 450, SettingRange<qint64>{0, 3000});
        QCOMPARE(key.value(std::nullopt), qint64(450));
    }

    // The conversion refuses integers beyond 2^53 before any range is asked.
    void integersBeyondTwoTo53() {
        // The range reaches up to the largest qint64, so a refusal below cannot come from the
        // range and must come from the conversion.
        const SettingKey<qint64> ranged(u"test.big"_s, 7,
                                        SettingRange<qint64>{0, std::numeric_limits<qint64>::max()});
        const SettingKey<qint64> open(u"test.open"_s, 7);
        QCOMPARE(ranged.value(JSONValue(twoTo53)), qint64(twoTo53));
        // Adds 2 because adding 1 to 2^53 in double arithmetic rounds back to 2^53, which would
        // repeat the line above.
        QCOMPARE(ranged.value(JSONValue(twoTo53 + 2)), qint64(7));
        QCOMPARE(open.value(JSONValue(-twoTo53)), qint64(-twoTo53));
        // A valid value whose JSON form does not read back.
        const qint64 beyond = qint64(twoTo53) + 2;
        // isValid() looks at the typed value alone and says nothing about its JSON form, so it can
        // be true where reads() is false for the same number.
        QVERIFY(open.isValid(beyond));
        QVERIFY(!open.reads(open.json(beyond)));
        QVERIFY(!open.erased().accepts(open.json(beyond)));
    }

    void standardConversions_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<JSONValue>("stored");
        QTest::addColumn<bool>("converts");
        QTest::newRow("bool true") << u"bool"_s << JSONValue(true) << true;
        QTest::newRow("bool from 1") << u"bool"_s << JSONValue(1) << false;
        QTest::newRow("bool from 0") << u"bool"_s << JSONValue(0) << false;
        QTest::newRow("bool from text") << u"bool"_s << JSONValue("true") << false;
        QTest::newRow("double") << u"double"_s << JSONValue(0.25) << true;
        QTest::newRow("double NaN") << u"double"_s << JSONValue(std::nan("")) << false;
        QTest::newRow("double infinity")
            << u"double"_s << JSONValue(std::numeric_limits<double>::infinity()) << false;
        QTest::newRow("double from text") << u"double"_s << JSONValue("0.25") << false;
        // The limit is 65536 bytes, inclusive. An 'a' takes one byte, so characters and bytes
        // agree here; the rows with '€' tell the two apart.
        QTest::newRow("text 65536 bytes") << u"text"_s << JSONValue(QString(65536, u'a')) << true;
        QTest::newRow("text 65537 bytes") << u"text"_s << JSONValue(QString(65537, u'a')) << false;
        // 21845 characters of three bytes each: 65535 bytes, then one more byte and one more.
        QTest::newRow("three-byte text 65535 bytes") << u"text"_s << JSONValue(QString(21845, u'€')) << true;
        QTest::newRow("three-byte text plus one byte")
            << u"text"_s << JSONValue(QString(21845, u'€') + u'a') << true;
        QTest::newRow("three-byte text plus two bytes")
            << u"text"_s << JSONValue(QString(21845, u'€') + u"ab"_s) << false;
        // 30000 characters would pass a limit counted in characters, but they take 90000 bytes.
        QTest::newRow("30000 three-byte characters") << u"text"_s << JSONValue(QString(30000, u'€')) << false;
        QTest::newRow("text from number") << u"text"_s << JSONValue(1) << false;
        QTest::newRow("list of 10000") << u"list"_s << numbers(10000) << true;
        QTest::newRow("list of 10001") << u"list"_s << numbers(10001) << false;
        QTest::newRow("empty list") << u"list"_s << JSONValue(JSONValue::Array{}) << true;
        // One element of the wrong type refuses the whole list; it is not skipped to leave a list
        // of four.
        QTest::newRow("list with one bad element") << u"list"_s << json("[1, 2, \"3\", 4, 5]") << false;
        QTest::newRow("list from object") << u"list"_s << json("{}") << false;
    }
    void standardConversions() {
        QFETCH(QString, type);
        QFETCH(JSONValue, stored);
        QFETCH(bool, converts);
        if (type == u"bool") {
            QCOMPARE(SettingValue<bool>::fromJson(stored).has_value(), converts);
        } else if (type == u"double") {
            QCOMPARE(SettingValue<double>::fromJson(stored).has_value(), converts);
        } else if (type == u"text") {
            // The standard text serves as the sign of a refusal, which works because no row stores
            // the word "standard".
            const SettingKey<QString> key(u"test.text"_s, u"standard"_s);
            QCOMPARE(key.value(stored) != u"standard", converts);
        } else {
            // The standard value is {-1} and not an empty list, so that a stored empty list, which
            // is valid, can be told from a refused one.
            const SettingKey<QList<qint64>> key(u"test.list"_s, {-1});
            const QList<qint64> read = key.value(stored);
            QCOMPARE(read != QList<qint64>{-1}, converts);
            if (converts)
                QCOMPARE(read.size(), stored.arrayValue()->size());
        }
    }

    void conversionsWriteBack() {
        QCOMPARE(settingJSON(true), JSONValue(true));
        // JSONValue(-12.0) compares equal to the value made from the integer, so whole numbers
        // have one JSON form whichever C++ type they came from.
        QCOMPARE(settingJSON(qint64(-12)), JSONValue(-12.0));
        QCOMPARE(settingJSON(u"a/b"_s), JSONValue("a/b"));
        QCOMPARE(settingJSON(QList<qint64>{3, 1}), json("[3, 1]"));
        QCOMPARE(settingJSON(PanelStyle::edgeToEdge), JSONValue("edgeToEdge"));
    }

    void enumKeyReadsExactRawValues_data() {
        QTest::addColumn<JSONValue>("stored");
        QTest::addColumn<bool>("edgeToEdge");
        QTest::newRow("raw value") << JSONValue("edgeToEdge") << true;
        QTest::newRow("capital first letter") << JSONValue("EdgeToEdge") << false;
        QTest::newRow("words apart") << JSONValue("edge to edge") << false;
        QTest::newRow("padded") << JSONValue(" edgeToEdge") << false;
        QTest::newRow("empty") << JSONValue("") << false;
        QTest::newRow("number") << JSONValue(1) << false;
    }
    void enumKeyReadsExactRawValues() {
        QFETCH(JSONValue, stored);
        QFETCH(bool, edgeToEdge);
        const SettingKey<PanelStyle> key(u"look.style"_s, PanelStyle::cards);
        // The standard value is cards, so edgeToEdge can come out only if the stored text was
        // really read.
        QCOMPARE(key.value(stored), edgeToEdge ? PanelStyle::edgeToEdge : PanelStyle::cards);
        QCOMPARE(key.reads(stored), edgeToEdge);
    }

    // A range gives "integer" or "number" with both ends, an enum lists its raw values, and other
    // types give a type name. A description passed to the constructor, as in the last line, is
    // used as it stands.
    void summaries() {
        QCOMPARE(SettingKey<qint64>(u"a"_s, 450, SettingRange<qint64>{0, 3000}).summary(),
                 u"integer 0…3000"_s);
        QCOMPARE(SettingKey<qint64>(u"a"_s, 0, SettingRange<qint64>{-5, 5}).summary(), u"integer -5…5"_s);
        QCOMPARE(SettingKey<double>(u"a"_s, 1, SettingRange<double>{0.5, 2}).summary(), u"number 0.5…2"_s);
        QCOMPARE(SettingKey<PanelStyle>(u"a"_s, PanelStyle::cards).summary(), u"one of cards, edgeToEdge"_s);
        QCOMPARE(SettingKey<bool>(u"a"_s, false).summary(), u"Bool"_s);
        QCOMPARE(SettingKey<QString>(u"a"_s, {}).summary(), u"String"_s);
        QCOMPARE(SettingKey<QStringList>(u"a"_s, {}, u"list of ids"_s).summary(), u"list of ids"_s);
    }

    void doubleRangeNeverTakesNaN() {
        const SettingKey<double> key(u"a"_s, 1, SettingRange<double>{0, 2});
        // The upper end belongs to the range. NaN compares false with everything, so a range check
        // written as "refuse if below or above" would let it through.
        QVERIFY(key.isValid(2));
        QVERIFY(!key.isValid(2.000001));
        QVERIFY(!key.isValid(std::nan("")));
        QCOMPARE(key.value(JSONValue(1.5)), 1.5);
    }

    void erasedKeyCarriesNameDefaultAndTest() {
        // The third argument leaves the range out, so the function that follows is the sole test:
        // at most three characters.
        const SettingKey<QString> key(u"test.name"_s, u"shelf"_s, std::nullopt,
                                      [](const QString& text) { return text.size() <= 3; });
        const AnySettingKey erased = key.erased();
        QCOMPARE(erased.name(), u"test.name"_s);
        // The standard value "shelf" has five characters and fails the key's own test, yet the key
        // is built and hands it out unchanged.
        QCOMPARE(erased.defaultJSON(), JSONValue("shelf"));
        QCOMPARE(erased.summary(), u"String"_s);
        QVERIFY(erased.accepts(JSONValue("abc")));
        QVERIFY(!erased.accepts(JSONValue("abcd")));
        // A number is refused at the conversion to text, before the length test has anything to
        // look at.
        QVERIFY(!erased.accepts(JSONValue(3)));
        // An invalid stored value reads as the standard value even when that fails the test itself.
        QCOMPARE(key.value(JSONValue("abcd")), u"shelf"_s);
    }
};

BRINDLET_TEST(TestSettingKey)
#include "tst_SettingKey.moc"
