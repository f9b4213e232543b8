/*
 * Checks reading and writing of property lists in both directions. XML made by PropertyList is
 * read back by PropertyList itself and by Python's plistlib, and plistlib's XML and binary files
 * are read by PropertyList. Broken, hostile or odd binary input is assembled byte by byte with
 * binaryList, because a normal writer would not produce it. Results come back as a value or an
 * error, and the tests compare the exact error, so a change that refuses the same input for
 * another reason fails here too.
 */
#include "TestFiles.h"
#include "TestRegistry.h"
#include "core/Storage/PropertyList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>

using namespace brindlet;

Q_DECLARE_METATYPE(brindlet::PropertyList::ReadError)

namespace {

// The size limit given to read, 4 MiB. It is far above the inputs used here, so a refusal comes
// from the content and not from the size; sizeIsCheckedFirst passes its own limits instead.
constexpr qsizetype cap = 4 * 1024 * 1024;

// Runs a Python snippet with plistlib; the snippet reads sys.argv[1] or writes to it.
// A binary property list of the given objects (already encoded), one-byte offsets and refs.
QByteArray binaryList(const QList<QByteArray>& objects, quint8 top = 0) {
    QByteArray out("bplist00");
    QList<quint8> offsets;
    for (const QByteArray& object : objects) {
        // Taken before the object is appended, so it is the object's start; the first one is 8,
        // right after the header.
        offsets.append(quint8(out.size()));
        out += object;
    }
    const quint8 table = quint8(out.size());
    for (quint8 offset : offsets)
        out += char(offset);
    QByteArray trailer(32, '\0');
    // Bytes 6 and 7 give the width of an offset and of a reference. The count, the top object and
    // the table's position are big-endian 64-bit numbers at 8, 16 and 24, so setting their last
    // byte is enough for values below 256.
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = char(objects.size());
    trailer[23] = char(top);
    trailer[31] = char(table);
    return out + trailer;
}

// One value of each kind, chosen for what a careless writer would lose: an integer that a double
// cannot hold exactly, markup characters, an emoji outside the 16-bit range, and carriage returns
// in a text and in a key, which an XML parser turns into line feeds unless they are written as
// character references. The data has an explicit length because it starts with a zero byte.
const PropertyList sample = PropertyList::Dictionary{
    {QStringLiteral("bool"), PropertyList(true)},
    {QStringLiteral("int"), PropertyList(qint64(-7))},
    {QStringLiteral("big"), PropertyList(std::numeric_limits<qint64>::max())},
    {QStringLiteral("real"), PropertyList(2.5)},
    {QStringLiteral("huge"), PropertyList(1e15)},
    {QStringLiteral("text"), PropertyList(QStringLiteral("a<b>&c \"q\" 'x'\r\n\ttab é 😀 https://x/y"))},
    {QStringLiteral("empty"), PropertyList(QString())},
    {QStringLiteral("date"), PropertyList(QDateTime(QDate(2024, 5, 1), QTime(9, 30), Qt::UTC))},
    {QStringLiteral("data"), PropertyList(QByteArray("\x00\x01\xff", 3))},
    {QStringLiteral("list"),
     PropertyList(PropertyList::Array{PropertyList(1), PropertyList(PropertyList::Array{}),
                                      PropertyList(PropertyList::Dictionary{})})},
    {QStringLiteral("key with \r and <"), PropertyList(false)},
};

} // namespace

class TestPropertyList : public QObject {
    Q_OBJECT

private slots:
    void xmlRoundTrip() {
        const auto xml = sample.xml();
        QVERIFY(xml.has_value());
        QVERIFY(xml->startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC"));
        QVERIFY(xml->contains("<plist version=\"1.0\">"));
        const auto back = PropertyList::read(*xml, cap);
        QVERIFY(back.has_value());
        QCOMPARE(*back, sample);
    }

    // A round trip through our own code would hide a mistake made alike in writer and reader, so
    // an independent reader checks the XML. Python prints chosen values as one JSON array, and the
    // indexes below follow the order in that print call.
    void ourXmlReadByPlistlib() {
        BRINDLET_NEEDS_PYTHON3();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sample.plist"));
        QVERIFY(test::writeFile(path, *sample.xml()));
        QByteArray printed;
        QVERIFY(test::runPython(
            QStringLiteral("import plistlib,sys,json\n"
                           "d=plistlib.load(open(sys.argv[1],'rb'))\n"
                           "print(json.dumps([d['text'], d['int'], d['big'], d['huge'], "
                           "d['key with \\r and <'], d['date'].isoformat(), d['data'].hex()]))"),
            path, &printed));
        const QJsonArray values = QJsonDocument::fromJson(printed).array();
        QCOMPARE(values.size(), 7);
        QCOMPARE(values.at(0).toString(),
                 sample.dictionaryValue().value(QStringLiteral("text")).stringValue());
        QCOMPARE(values.at(1).toInteger(), -7);
        // toInteger keeps all 64 bits; going through a double would round 9223372036854775807 up
        // by one.
        QCOMPARE(values.at(2).toInteger(), std::numeric_limits<qint64>::max());
        QCOMPARE(values.at(3).toDouble(), 1e15);
        // The default of true makes a missing or non-boolean value fail instead of passing as
        // false.
        QCOMPARE(values.at(4).toBool(true), false);
        QCOMPARE(values.at(5).toString(), QStringLiteral("2024-05-01T09:30:00"));
        QCOMPARE(values.at(6).toString(), QStringLiteral("0001ff"));
    }

    void plistlibFilesRead_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("xml") << QStringLiteral("FMT_XML");
        QTest::newRow("binary") << QStringLiteral("FMT_BINARY");
    }
    // The format name is put in place of %1, so both rows write the same dictionary and must give
    // the same values. The integers 7, 300, 70000 and 2^40 need one, two, four and eight bytes in
    // the binary form.
    void plistlibFilesRead() {
        BRINDLET_NEEDS_PYTHON3();
        QFETCH(QString, format);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("from-python.plist"));
        QVERIFY(test::runPython(QStringLiteral("import plistlib,sys,datetime\n"
                                               "d={'b':True,'f':False,'i1':7,'i2':300,'i4':70000,'i8':2**40,"
                                               "'neg':-5,'u64':2**64-1,'r':2.5,'s':'plain','u':'é 😀',"
                                               "'d':datetime.datetime(2024,5,1,9,30),'data':b'\\x00\\x01',"
                                               "'long':list(range(20)),'nested':{'a':[{'x':'y'}],'e':{}}}\n"
                                               "plistlib.dump(d,open(sys.argv[1],'wb'),fmt=plistlib.%1)")
                                    .arg(format),
                                path));
        const auto read = PropertyList::read(test::readFile(path), cap);
        QVERIFY(read.has_value());
        const PropertyList::Dictionary root = read->dictionaryValue();
        QCOMPARE(root.value(QStringLiteral("b")), PropertyList(true));
        QCOMPARE(root.value(QStringLiteral("f")), PropertyList(false));
        QCOMPARE(root.value(QStringLiteral("i1")), PropertyList(7));
        QCOMPARE(root.value(QStringLiteral("i2")), PropertyList(300));
        QCOMPARE(root.value(QStringLiteral("i4")), PropertyList(70000));
        QCOMPARE(root.value(QStringLiteral("i8")), PropertyList(qint64(1) << 40));
        QCOMPARE(root.value(QStringLiteral("neg")), PropertyList(-5));
        // 2^64-1 does not fit a qint64, so it is expected as a real. The nearest double is 2^64,
        // and the literal here rounds the same way.
        QCOMPARE(root.value(QStringLiteral("u64")), PropertyList(18446744073709551615.0));
        QCOMPARE(root.value(QStringLiteral("r")), PropertyList(2.5));
        QCOMPARE(root.value(QStringLiteral("s")), PropertyList("plain"));
        QCOMPARE(root.value(QStringLiteral("u")), PropertyList(QStringLiteral("é 😀")));
        QCOMPARE(root.value(QStringLiteral("d")),
                 PropertyList(QDateTime(QDate(2024, 5, 1), QTime(9, 30), Qt::UTC)));
        QCOMPARE(root.value(QStringLiteral("data")), PropertyList(QByteArray("\x00\x01", 2)));
        // Twenty entries are more than the 14 a binary marker byte can count by itself, so the
        // count follows as a separate integer.
        QCOMPARE(root.value(QStringLiteral("long")).arrayValue().size(), 20);
        QCOMPARE(root.value(QStringLiteral("long")).arrayValue().last(), PropertyList(19));
        const PropertyList nested = root.value(QStringLiteral("nested"));
        QCOMPARE(nested.dictionaryValue().value(QStringLiteral("a")).arrayValue().value(0),
                 PropertyList(PropertyList::Dictionary{{QStringLiteral("x"), PropertyList("y")}}));
        QCOMPARE(nested.dictionaryValue().value(QStringLiteral("e")),
                 PropertyList(PropertyList::Dictionary{}));
    }

    // The limit is inclusive: a document of exactly that many bytes is read, and one byte less
    // gives TooLarge although the content is well formed.
    void sizeIsCheckedFirst() {
        const QByteArray xml = *PropertyList(QStringLiteral("x")).xml();
        QVERIFY(PropertyList::read(xml, xml.size()).has_value());
        QCOMPARE(PropertyList::read(xml, xml.size() - 1).error(), PropertyList::ReadError::TooLarge);
    }

    void malformedInput_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<PropertyList::ReadError>("error");
        const auto malformed = PropertyList::ReadError::Malformed;
        QTest::newRow("empty") << QByteArray() << malformed;
        QTest::newRow("json") << QByteArray("{\"app\": 1}") << malformed;
        QTest::newRow("unclosed") << QByteArray("<plist><dict><key>a</key><string>b</string>") << malformed;
        QTest::newRow("key without value")
            << QByteArray("<plist><dict><key>a</key></dict></plist>") << malformed;
        QTest::newRow("value without key")
            << QByteArray("<plist><dict><string>a</string></dict></plist>") << malformed;
        QTest::newRow("unknown element") << QByteArray("<plist><thing/></plist>") << malformed;
        QTest::newRow("two roots") << QByteArray("<plist><true/><false/></plist>") << malformed;
        QTest::newRow("bad integer") << QByteArray("<plist><integer>12a</integer></plist>") << malformed;
        // The digits are all valid, so this row fails on range, where the row before it fails on
        // syntax.
        QTest::newRow("integer past 64 bits")
            << QByteArray("<plist><integer>99999999999999999999999</integer></plist>") << malformed;
        QTest::newRow("bad date") << QByteArray("<plist><date>yesterday</date></plist>") << malformed;
        QTest::newRow("bad base64") << QByteArray("<plist><data>!!!</data></plist>") << malformed;
        // Well formed apart from its 1000 levels, so only the depth limit can refuse it.
        QTest::newRow("deep xml") << QByteArray("<plist>") + QByteArray("<array>").repeated(1000) +
                                         QByteArray("</array>").repeated(1000) + QByteArray("</plist>")
                                  << PropertyList::ReadError::TooDeep;
        QTest::newRow("binary header only") << QByteArray("bplist00") << malformed;
        // 0xA1 is an array with one reference, and reference 0 is the array itself. Following it
        // never reaches an end, so the depth limit has to stop it. The explicit length keeps the
        // zero byte in the literal.
        QTest::newRow("binary array holding itself")
            << binaryList({QByteArray("\xA1\x00", 2)}) << PropertyList::ReadError::TooDeep;
        QTest::newRow("binary ref out of range") << binaryList({QByteArray("\xA1\x05", 2)}) << malformed;
        // 0x09 is the value true, a valid object, but the trailer names object 3 as the root of a
        // list that holds one.
        QTest::newRow("binary top out of range") << binaryList({QByteArray("\x09", 1)}, 3) << malformed;
        // 0x5F says that the length follows as an integer, and 0x10 0x7F is 127. Only the table
        // and the trailer, 33 bytes, come after it.
        QTest::newRow("binary string past the end")
            << binaryList({QByteArray("\x5F\x10\x7F", 3)}) << malformed;
        QTest::newRow("binary unknown marker") << binaryList({QByteArray("\x90", 1)}) << malformed;
        QByteArray badTable = binaryList({QByteArray("\x09", 1)});
        // The last byte holds the table's position. 127 lies outside this file, which has 8 + 1 +
        // 1 + 32 = 42 bytes.
        badTable[badTable.size() - 1] = char(0x7F);
        QTest::newRow("binary table past the end") << badTable << malformed;
        // Each array refers twice to the next: 40 levels would expand to 2^40 objects.
        QList<QByteArray> doubling;
        // Object i is an array whose two references both name object i + 1, and object 40 is the
        // single true that ends the chain. The expected error is Malformed and not TooDeep: the
        // growth is what must be refused, not the 40 levels.
        for (int i = 0; i < 40; ++i)
            doubling.append(QByteArray("\xA2", 1) + char(i + 1) + char(i + 1));
        doubling.append(QByteArray("\x09", 1));
        QTest::newRow("binary shared references") << binaryList(doubling) << malformed;
    }
    void malformedInput() {
        QFETCH(QByteArray, bytes);
        QFETCH(PropertyList::ReadError, error);
        const auto read = PropertyList::read(bytes, cap);
        QVERIFY(!read.has_value());
        QCOMPARE(read.error(), error);
    }

    // Writers share one object among every reference to an equal string; reading it again at each
    // reference must not count against the file.
    void binarySharedStringRead() {
        const QByteArray text(64, 'w');
        // 0xAF 0x10 143 starts an array of 143 entries, each a reference to object 1, the string
        // of 64 letters. The file is 255 bytes long but expands to 143 * 64 = 9152 characters, so
        // a limit that charged the string's bytes at each reference against the file's size would
        // refuse it.
        const QByteArray array = QByteArray("\xAF\x10", 2) + char(143) + QByteArray(143, '\x01');
        const auto read = PropertyList::read(binaryList({array, QByteArray("\x5F\x10\x40", 3) + text}), cap);
        QVERIFY(read.has_value());
        QCOMPARE(*read, PropertyList(PropertyList::Array(143, PropertyList(QString::fromLatin1(text)))));
    }

    void binaryOddities() {
        // A dictionary with a non-string key and a set are kept as objects without a use.
        const QByteArray list = binaryList({QByteArray("\xD2\x01\x05\x02\x03", 5), QByteArray("\x51k", 2),
                                            QByteArray("\xD1\x04\x01", 3), QByteArray("\xC1\x04", 2),
                                            QByteArray("\x11\x00\x07", 3), QByteArray("\x51s", 2)});
        const auto read = PropertyList::read(list, cap);
        QVERIFY(read.has_value());
        const PropertyList::Dictionary root = read->dictionaryValue();
        QCOMPARE(root.size(), 2);
        QCOMPARE(root.value(QStringLiteral("k")).type(), PropertyList::Type::Other);
        QCOMPARE(root.value(QStringLiteral("s")).type(), PropertyList::Type::Other);
    }

    void textsXmlCannotCarryAreRefused() {
        // A control character, half a surrogate pair and a noncharacter, none of which XML 1.0
        // allows even as a character reference. Keys are written as text too, so they need the
        // same check as values.
        for (const QString& text :
             {QStringLiteral("bell\a"), QString(QChar(0xD800)), QString(QChar(0xFFFE))}) {
            QCOMPARE(PropertyList(text).xml().error(), PropertyList::WriteError::InvalidText);
            QCOMPARE(PropertyList(PropertyList::Dictionary{{text, PropertyList(1)}}).xml().error(),
                     PropertyList::WriteError::InvalidText);
        }
    }

    void nonFiniteRealsWritten() {
        const PropertyList list(PropertyList::Array{PropertyList(std::numeric_limits<double>::infinity()),
                                                    PropertyList(-std::numeric_limits<double>::infinity())});
        const auto back = PropertyList::read(*list.xml(), cap);
        QVERIFY(back.has_value());
        QCOMPARE(*back, list);
        // NaN is unequal to itself, so comparing lists as above would fail even after a correct
        // round trip.
        const auto nan = PropertyList::read(*PropertyList(std::nan("")).xml(), cap);
        QVERIFY(nan.has_value() && std::isnan(nan->realValue()));
    }
};

BRINDLET_TEST(TestPropertyList)
#include "tst_PropertyList.moc"
