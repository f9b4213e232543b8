/*
 * Checks the JSON value type: its readers, equality and hashing, and the writer and parser for its
 * text form. Most tests are tables of rows, each run through one short function. The writer's rows
 * are also decoded again, so one row covers both directions. Numbers are all held as doubles,
 * which is why the limits of a double, signed zero, NaN and the infinities come up throughout.
 * Failures are told apart by error codes, for writing and for reading.
 */
#include "TestRegistry.h"
#include "core/JSONValue.h"

#include <QSet>
#include <QTest>
#include <cmath>
#include <limits>
#include <optional>

using namespace brindlet;

namespace {
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
} // namespace

class TestJSONValue : public QObject {
    Q_OBJECT

private slots:
    void intValue_data() {
        QTest::addColumn<double>("number");
        QTest::addColumn<bool>("integral");
        QTest::addColumn<qint64>("expected");
        // Up to 2^53 a double holds every whole number; beyond it there are gaps, so a whole
        // number there may be a rounded one.
        QTest::newRow("2^53") << 9007199254740992.0 << true << qint64(9007199254740992);
        QTest::newRow("-2^53") << -9007199254740992.0 << true << qint64(-9007199254740992);
        // This value is whole and a double holds it exactly, yet it is refused because it lies
        // outside the limit of 2^53.
        QTest::newRow("2^53+2") << 9007199254740994.0 << false << qint64(0);
        QTest::newRow("1e300") << 1e300 << false << qint64(0);
        QTest::newRow("2.5") << 2.5 << false << qint64(0);
        // A fraction is refused and not cut off, so -0.5 does not become 0.
        QTest::newRow("-0.5") << -0.5 << false << qint64(0);
        // Negative zero counts as whole and reads as plain 0.
        QTest::newRow("-0.0") << -0.0 << true << qint64(0);
        QTest::newRow("3.0") << 3.0 << true << qint64(3);
        QTest::newRow("NaN") << notANumber << false << qint64(0);
        QTest::newRow("inf") << inf << false << qint64(0);
        QTest::newRow("-inf") << -inf << false << qint64(0);
    }
    void intValue() {
        QFETCH(double, number);
        QFETCH(bool, integral);
        QFETCH(qint64, expected);
        const auto value = JSONValue(number).intValue();
        QCOMPARE(value.has_value(), integral);
        // In rows that expect no integer the expected 0 is just a filler and is not compared.
        if (integral)
            QCOMPARE(*value, expected);
    }

    void readersDoNotConvertBetweenCases() {
        QVERIFY(!JSONValue(1).boolValue());
        QVERIFY(!JSONValue("3").intValue());
        QVERIFY(!JSONValue(3).stringValue());
        QVERIFY(!JSONValue(true).doubleValue());
        // NaN can be held and read back; it is the writer that refuses it.
        QVERIFY(std::isnan(*JSONValue(notANumber).doubleValue()));
    }

    void equality() {
        QCOMPARE(JSONValue(3), JSONValue(3.0));
        QCOMPARE(JSONValue(0.0), JSONValue(-0.0));
        // The two zeros differ in their sign bit but compare equal, so their hashes must be equal
        // too, or a QSet would keep both.
        QCOMPARE(qHash(JSONValue(0.0)), qHash(JSONValue(-0.0)));
        QVERIFY(JSONValue(1) != JSONValue(true));
        QVERIFY(JSONValue("1") != JSONValue(1));
        QVERIFY(JSONValue() != JSONValue(false));
        QCOMPARE(JSONValue(), JSONValue(nullptr));
        QVERIFY(JSONValue(notANumber) != JSONValue(notANumber));
        // A NaN stays unequal also inside a container sharing its data with the other side.
        const JSONValue array = JSONValue::Array{notANumber};
        QVERIFY(array != array);
        QVERIFY((JSONValue::Array{1, 2}) != (JSONValue::Array{2, 1}));
        QVERIFY((JSONValue::Array{1}) != (JSONValue::Array{1, 1}));
        QVERIFY((JSONValue::Object{{"a", 1}}) != (JSONValue::Object{{"b", 1}}));
        QVERIFY((JSONValue::Object{{"a", 1}}) != (JSONValue::Object{{"a", 2}}));
    }

    void objectsAreUnordered() {
        JSONValue::Object ab;
        ab.insert("a", 1);
        ab.insert("b", JSONValue::Array{true});
        JSONValue::Object ba;
        ba.insert("b", JSONValue::Array{true});
        // Both the order of insertion and the way the number is given differ from the first
        // object; neither may affect equality or the hash.
        ba.insert("a", 1.0);
        QCOMPARE(JSONValue(ab), JSONValue(ba));
        QCOMPARE(qHash(JSONValue(ab)), qHash(JSONValue(ba)));
        QSet<JSONValue> set{JSONValue(ab), JSONValue(ba), JSONValue(3), JSONValue(3.0)};
        // Four values go in and two remain, one object and one number 3.
        QCOMPARE(set.size(), 2);
    }

    void subscript() {
        const JSONValue object = JSONValue::Object{{"a", nullptr}, {"b", 1}};
        // A member that is null gives an optional holding a null value, whereas a missing member
        // gives an empty optional. Callers can so tell the two apart.
        QCOMPARE(object["a"], std::optional<JSONValue>(JSONValue()));
        QCOMPARE(object["b"], std::optional<JSONValue>(JSONValue(1)));
        QVERIFY(!object["c"]);
        // On anything but an object the subscript finds nothing and does not fail, so lookups need
        // no check of the kind first.
        QVERIFY(!JSONValue(JSONValue::Array{1})["a"]);
        QVERIFY(!JSONValue("a")["a"]);
        QVERIFY(!JSONValue()["a"]);
    }

    void rect() {
        QCOMPARE(JSONValue::rect(QRectF(10, 20, 300, 400)),
                 JSONValue(JSONValue::Object{{"x", 10}, {"y", 20}, {"w", 300}, {"h", 400}}));
        // Negative sizes are kept as they are.
        QCOMPARE(JSONValue::rect(QRectF(1.5, -2, -3, 4))["w"], std::optional<JSONValue>(JSONValue(-3)));
    }

    void writerBytes_data() {
        QTest::addColumn<JSONValue>("value");
        QTest::addColumn<QByteArray>("compact");
        QTest::addColumn<QByteArray>("pretty");

        // The members are listed out of order on purpose. The writer sorts names by character
        // code, so the capital B of Beta (0x42) comes before the small a of alpha (0x61), and the
        // output is the same whatever order the object holds.
        const JSONValue nested = JSONValue::Object{
            {"zeta", JSONValue::Array{1, true, nullptr}},
            {"alpha", JSONValue::Object{{"url", "https://a.example/b"}}},
            {"Beta", JSONValue::Array{}},
            {"empty", JSONValue::Object{}},
        };
        // The pretty layout indents by two spaces and puts a space on both sides of the colon.
        // Empty arrays and objects stay on one line, as in the compact layout.
        QTest::newRow("sorted and nested")
            << nested
            << QByteArray("{\"Beta\":[],\"alpha\":{\"url\":\"https://a.example/"
                          "b\"},\"empty\":{},\"zeta\":[1,true,null]}")
            << QByteArray("{\n"
                          "  \"Beta\" : [],\n"
                          "  \"alpha\" : {\n"
                          "    \"url\" : \"https://a.example/b\"\n"
                          "  },\n"
                          "  \"empty\" : {},\n"
                          "  \"zeta\" : [\n"
                          "    1,\n"
                          "    true,\n"
                          "    null\n"
                          "  ]\n"
                          "}");
        QTest::newRow("empty array") << JSONValue(JSONValue::Array{}) << QByteArray("[]") << QByteArray("[]");
        QTest::newRow("empty object")
            << JSONValue(JSONValue::Object{}) << QByteArray("{}") << QByteArray("{}");
        // A text need not be an array or object at the top; a bare value is written and read as
        // well.
        QTest::newRow("scalar") << JSONValue(false) << QByteArray("false") << QByteArray("false");
        QTest::newRow("escapes") << JSONValue(QString::fromUtf8("a/\"\\\n\r\t\b\f\x01\x1f é😀"))
                                 << QByteArray("\"a/\\\"\\\\\\n\\r\\t\\b\\f\\u0001\\u001f é😀\"")
                                 << QByteArray("\"a/\\\"\\\\\\n\\r\\t\\b\\f\\u0001\\u001f é😀\"");
        // Half a surrogate pair has no valid UTF-8 form, so it is written as an escape. Decoding
        // that escape must give the same single code unit back.
        QTest::newRow("lone surrogate")
            << JSONValue(QString(QChar(0xD800))) << QByteArray("\"\\ud800\"") << QByteArray("\"\\ud800\"");
        // U+FEFF inside a text is an ordinary character, not a byte-order mark.
        const QString zeroWidth(QChar(0xFEFF));
        QTest::newRow("U+FEFF inside texts")
            << JSONValue(JSONValue::Object{{zeroWidth + u'k', JSONValue::Array{u'x' + zeroWidth + u'y'}}})
            << QByteArray("{\"\xEF\xBB\xBFk\":[\"x\xEF\xBB\xBFy\"]}")
            << QByteArray("{\n  \"\xEF\xBB\xBFk\" : [\n    \"x\xEF\xBB\xBFy\"\n  ]\n}");
        // Whole numbers are written without a fraction, 450.0 as 450, and 1e15 still gets all its
        // digits. Very small and very large ones use an exponent of at least two digits, so 1.5e-7
        // becomes 1.5e-07. Negative zero keeps its sign.
        QTest::newRow("numbers") << JSONValue(JSONValue::Array{450.0, -3, 0.1, 1e15, 9007199254740992.0,
                                                               9007199254740994.0, 1.5e-7, -0.0, 1e300})
                                 << QByteArray("[450,-3,0.1,1000000000000000,9007199254740992,"
                                               "9007199254740994,1.5e-07,-0,1e+300]")
                                 << QByteArray("[\n  450,\n  -3,\n  0.1,\n  1000000000000000,\n"
                                               "  9007199254740992,\n  9007199254740994,\n  1.5e-07,\n"
                                               "  -0,\n  1e+300\n]");
    }
    void writerBytes() {
        QFETCH(JSONValue, value);
        QFETCH(QByteArray, compact);
        QFETCH(QByteArray, pretty);
        // A failed write shows up as this text in the comparison, so the test reports a mismatch
        // and does not read a result that isn't there.
        QCOMPARE(value.encoded(JSONValue::Layout::Compact).value_or("<failed>"), compact);
        QCOMPARE(value.encoded(JSONValue::Layout::Pretty).value_or("<failed>"), pretty);
        QCOMPARE(JSONValue::decode(compact).value_or(JSONValue("<failed>")), value);
        // The layouts differ only in whitespace, so both must read back as the value they came
        // from.
        QCOMPARE(JSONValue::decode(pretty).value_or(JSONValue("<failed>")), value);
    }

    void writerRefusesNonFinite_data() {
        QTest::addColumn<double>("number");
        QTest::newRow("NaN") << notANumber;
        QTest::newRow("inf") << inf;
        QTest::newRow("-inf") << -inf;
    }
    void writerRefusesNonFinite() {
        QFETCH(double, number);
        // The number stands last in an array within an object, after parts that can be written.
        // The refusal has to come up through both levels, and no partial text may be returned.
        const JSONValue document = JSONValue::Object{{"a", 1}, {"b", JSONValue::Array{"x", number}}};
        for (const auto layout : {JSONValue::Layout::Compact, JSONValue::Layout::Pretty}) {
            const auto encoded = document.encoded(layout);
            QVERIFY(!encoded);
            QCOMPARE(encoded.error(), JSONValue::WriteError::NonFinite);
        }
    }

    void numbersRoundTrip() {
        // These need many digits or lie at the ends of the range: 0.1 + 0.2 is not the double
        // nearest to 0.3, 5e-324 is the smallest positive double, and the negated min() is the
        // normal number closest to zero from below.
        const double samples[] = {0.1 + 0.2,
                                  1.0 / 3,
                                  5e-324,
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::min(),
                                  123456.789e-20,
                                  2.5};
        for (const double number : samples) {
            const auto text = JSONValue(number).encoded();
            QVERIFY(text);
            const auto back = JSONValue::decode(*text);
            // The written text is the failure message, so it shows which sample could not be read.
            QVERIFY2(back, text->constData());
            QCOMPARE(*back->doubleValue(), number);
        }
    }

    void decode_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<JSONValue>("expected");
        QTest::newRow("null") << QByteArray("null") << JSONValue();
        QTest::newRow("quoted null") << QByteArray("\"null\"") << JSONValue("null");
        QTest::newRow("1") << QByteArray("1") << JSONValue(1);
        QTest::newRow("1.0") << QByteArray("1.0") << JSONValue(1);
        QTest::newRow("1e0") << QByteArray("1e0") << JSONValue(1);
        QTest::newRow("-0") << QByteArray("-0") << JSONValue(0);
        QTest::newRow("1E+2") << QByteArray("1E+2") << JSONValue(100);
        // A number too small for a double becomes 0 and is no error, unlike one that is too large,
        // such as 1e400, which is refused.
        QTest::newRow("underflow") << QByteArray("1e-400") << JSONValue(0);
        // Integers with more digits than a double can hold are rounded to a nearby double, not
        // refused.
        QTest::newRow("long integer")
            << QByteArray("123456789012345678901234567890") << JSONValue(1.2345678901234568e29);
        QTest::newRow("true") << QByteArray("true") << JSONValue(true);
        QTest::newRow("[]") << QByteArray("[]") << JSONValue(JSONValue::Array{});
        QTest::newRow("{}") << QByteArray("{}") << JSONValue(JSONValue::Object{});
        QTest::newRow("members") << QByteArray("{\"a\": 1, \"b\": [true, null, \"s\"]}")
                                 << JSONValue(JSONValue::Object{{"a", 1},
                                                                {"b", JSONValue::Array{true, nullptr, "s"}}});
        // A repeated name is accepted and the later value replaces the earlier one, so a becomes
        // 2.
        QTest::newRow("last duplicate wins")
            << QByteArray("{\"a\":1,\"a\":2}") << JSONValue(JSONValue::Object{{"a", 2}});
        QTest::newRow("whitespace") << QByteArray(" \t\r\n[ 1 , 2 ]\n ") << JSONValue(JSONValue::Array{1, 2});
        // The three bytes of a byte-order mark are skipped at the very start of the text.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{}") << JSONValue(JSONValue::Object{});
        // All eight short escapes are read, including the slash, which the writer itself leaves
        // plain. The hex digits of a unicode escape may be in either case.
        QTest::newRow("escapes") << QByteArray("\"\\/\\\"\\\\\\b\\f\\n\\r\\t\\u00e9\\u20AC\"")
                                 << JSONValue(QString::fromUtf8("/\"\\\b\f\n\r\té€"));
        // Two escapes join into one character: 0xD83D gives 0x3D * 0x400 = 0xF400, 0xDE00 adds
        // 0x200, and with 0x10000 that makes U+1F600.
        QTest::newRow("surrogate pair") << QByteArray("\"\\ud83d\\ude00\"") << JSONValue("😀");
        QTest::newRow("utf-8") << QByteArray("\"caf\xC3\xA9 \xF0\x9F\x98\x80\"") << JSONValue("café 😀");
        QTest::newRow("escaped U+FEFF")
            << QByteArray("\"\\ufeffz\"") << JSONValue(QChar(0xFEFF) + QString(u'z'));
        // Only the mark at the start is dropped; the same three bytes inside the string are kept
        // as a character.
        QTest::newRow("U+FEFF after the byte-order mark")
            << QByteArray("\xEF\xBB\xBF[\"\xEF\xBB\xBF\"]")
            << JSONValue(JSONValue::Array{QString(QChar(0xFEFF))});
        // An escaped nul is an ordinary character, so the string has three characters and does not
        // end after the first.
        QTest::newRow("nul escape") << QByteArray("\"a\\u0000b\"")
                                    << JSONValue(QString("a") + QChar(0) + "b");
    }
    void decode() {
        QFETCH(QByteArray, text);
        QFETCH(JSONValue, expected);
        const auto value = JSONValue::decode(text);
        // The error is asked for only when there is no value, since a result that succeeded has
        // none to give.
        QVERIFY2(value, qPrintable(value ? QString() : JSONValue::description(value.error())));
        QCOMPARE(*value, expected);
    }

    void decodeRefuses_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<JSONValue::ReadError>("error");
        const auto notJSON = JSONValue::ReadError::NotJSON;
        const auto range = JSONValue::ReadError::NumberRange;
        const auto deep = JSONValue::ReadError::TooDeep;
        QTest::newRow("nothing") << QByteArray() << notJSON;
        QTest::newRow("only whitespace") << QByteArray(" \n") << notJSON;
        // One complete value is not enough: whatever follows it, other than whitespace, makes the
        // whole text invalid.
        QTest::newRow("trailing garbage") << QByteArray("{} x") << notJSON;
        QTest::newRow("two values") << QByteArray("1 2") << notJSON;
        QTest::newRow("trailing comma array") << QByteArray("[1,]") << notJSON;
        QTest::newRow("trailing comma object") << QByteArray("{\"a\":1,}") << notJSON;
        QTest::newRow("unclosed array") << QByteArray("[1") << notJSON;
        QTest::newRow("unclosed object") << QByteArray("{\"a\":1") << notJSON;
        QTest::newRow("unclosed string") << QByteArray("\"abc") << notJSON;
        QTest::newRow("unquoted name") << QByteArray("{a:1}") << notJSON;
        QTest::newRow("single quotes") << QByteArray("'a'") << notJSON;
        QTest::newRow("missing colon") << QByteArray("{\"a\" 1}") << notJSON;
        QTest::newRow("NaN literal") << QByteArray("NaN") << notJSON;
        QTest::newRow("Infinity literal") << QByteArray("-Infinity") << notJSON;
        QTest::newRow("True") << QByteArray("True") << notJSON;
        QTest::newRow("truncated literal") << QByteArray("tru") << notJSON;
        // A number may not go on after a leading 0, which also rules out the hex form below.
        QTest::newRow("leading zero") << QByteArray("01") << notJSON;
        QTest::newRow("leading plus") << QByteArray("+1") << notJSON;
        QTest::newRow("bare point") << QByteArray(".5") << notJSON;
        QTest::newRow("trailing point") << QByteArray("1.") << notJSON;
        QTest::newRow("empty exponent") << QByteArray("1e") << notJSON;
        QTest::newRow("hex") << QByteArray("0x10") << notJSON;
        QTest::newRow("lone minus") << QByteArray("-") << notJSON;
        // The C++ escape puts a real tab byte into the string; JSON allows it there only in its
        // escaped form.
        QTest::newRow("raw control char") << QByteArray("\"a\tb\"") << notJSON;
        QTest::newRow("bad escape") << QByteArray("\"\\x41\"") << notJSON;
        QTest::newRow("short unicode escape") << QByteArray("\"\\u12\"") << notJSON;
        QTest::newRow("invalid utf-8") << QByteArray("\"\xFF\"") << notJSON;
        // These two bytes are a longer way to spell the slash, 0x2F, and UTF-8 allows only the
        // shortest form of a character.
        QTest::newRow("overlong utf-8") << QByteArray("\"\xC0\xAF\"") << notJSON;
        // The bytes decode to U+D800, half of a surrogate pair, which UTF-8 may not carry. Written
        // as an escape the same code unit is accepted.
        QTest::newRow("utf-8 surrogate") << QByteArray("\"\xED\xA0\x80\"") << notJSON;
        // 0xE2 announces three bytes, but the closing quote comes after the second.
        QTest::newRow("truncated utf-8") << QByteArray("\"\xE2\x82\"") << notJSON;
        QTest::newRow("comment") << QByteArray("[1 /* c */]") << notJSON;
        // The length is given because the constructor would otherwise stop at the nul and pass on
        // a valid [1].
        QTest::newRow("nul byte") << QByteArray("[1]\0", 4) << notJSON;
        QTest::newRow("overflow") << QByteArray("1e400") << range;
        // The largest double is about 1.797e308, so this is just beyond it. The syntax is fine,
        // hence the separate error.
        QTest::newRow("negative overflow") << QByteArray("[-1.8e308]") << range;
        // Without any exponent, 400 digits make a number near 1e400, so the length of the digits
        // alone can exceed the range.
        QTest::newRow("overflow long digits") << QByteArray(QByteArray(400, '9')) << range;
        QTest::newRow("overflow huge exponent") << QByteArray("0.001e99999999999999999999") << range;
        // One level more than the 512 that nestingAtTheLimitIsRead accepts. The brackets are
        // balanced, so depth is the only reason to refuse.
        QTest::newRow("too deep array") << QByteArray(513, '[') + QByteArray(513, ']') << deep;
        // Objects count towards the same limit: each repeat opens one more level, and the 1 is the
        // innermost value.
        QTest::newRow("too deep object")
            << QByteArray("{\"a\":").repeated(513) + "1" + QByteArray(513, '}') << deep;
    }
    void decodeRefuses() {
        QFETCH(QByteArray, text);
        QFETCH(JSONValue::ReadError, error);
        const auto value = JSONValue::decode(text);
        QVERIFY(!value);
        QCOMPARE(value.error(), error);
        // Each error tested here must have a text that can be shown.
        QVERIFY(!JSONValue::description(error).isEmpty());
    }

    // Long texts are read in blocks: whatever stands at any place in a block, or across two, reads
    // as in a short text.
    void longTextsAtEveryOffset_data() {
        QTest::addColumn<QByteArray>("piece");
        QTest::addColumn<std::optional<QString>>("read"); // nothing: refused
        QTest::newRow("two-byte") << QByteArray("\xC3\xA9") << std::optional(QStringLiteral("é"));
        QTest::newRow("four-byte") << QByteArray("\xF0\x9F\x98\x80") << std::optional(QStringLiteral("😀"));
        QTest::newRow("U+FEFF") << QByteArray("\xEF\xBB\xBF") << std::optional(QString(QChar(0xFEFF)));
        QTest::newRow("escape") << QByteArray("\\n") << std::optional(QStringLiteral("\n"));
        QTest::newRow("escaped quote") << QByteArray("\\\"") << std::optional(QStringLiteral("\""));
        QTest::newRow("unicode escape") << QByteArray("\\u00e9") << std::optional(QStringLiteral("é"));
        QTest::newRow("raw control char") << QByteArray("\x01") << std::optional<QString>();
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << std::optional<QString>();
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << std::optional<QString>();
        QTest::newRow("invalid byte") << QByteArray("\xFF") << std::optional<QString>();
        QTest::newRow("lone continuation") << QByteArray("\x80") << std::optional<QString>();
    }
    void longTextsAtEveryOffset() {
        QFETCH(QByteArray, piece);
        QFETCH(std::optional<QString>, read);
        // The filler before and after the piece adds up to 36, so the text keeps its length while
        // the piece moves through 37 places. With before = 0 it follows the opening quote
        // directly, and with 36 it stands right before the closing one.
        for (int before = 0; before <= 36; ++before) {
            const int after = 36 - before;
            const QByteArray text = '"' + QByteArray(before, 'a') + piece + QByteArray(after, 'b') + '"';
            const auto value = JSONValue::decode(text);
            // An empty optional means the piece must be refused at every place. The loop goes on
            // here because there is no expected text to compare with.
            if (!read) {
                QVERIFY2(!value, text.constData());
                continue;
            }
            QVERIFY2(value, text.constData());
            // The filler on both sides is compared too, so a character lost or doubled next to the
            // piece is noticed.
            QCOMPARE(value->stringValue(), QString(before, u'a') + *read + QString(after, u'b'));
        }
        // Cut off before its end, a piece never reads.
        if (read && piece.size() > 1 && uchar(piece[0]) >= 0x80)
            QVERIFY(!JSONValue::decode('"' + QByteArray(20, 'a') + piece.left(1) + '"'));
    }

    void nestingAtTheLimitIsRead() {
        // Exactly 512 levels, the deepest that is read; the rows in decodeRefuses_data with 513
        // stand on the other side of the limit.
        const auto value = JSONValue::decode(QByteArray(512, '[') + QByteArray(512, ']'));
        QVERIFY(value);
        QVERIFY(value->arrayValue());
    }
};

BRINDLET_TEST(TestJSONValue)
#include "tst_JSONValue.moc"
