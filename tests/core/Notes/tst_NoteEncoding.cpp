/*
 * Checks how NoteEncoding guesses the encoding of a note's bytes and writes text back in it. A
 * byte order mark decides first; otherwise the bytes count as UTF-8 as long as little of them is
 * damaged, then as Windows-1252, then as Latin-1. The decoded encoding is kept with the text, so
 * encoding an unchanged text gives the original bytes.
 */
#include "TestRegistry.h"

#include "core/Notes/NoteEncoding.h"

#include <QTest>

using namespace brindlet;

Q_DECLARE_METATYPE(brindlet::NoteEncoding::Kind)

namespace {

// 10,000 bytes of UTF-8 with accented letters and `damaged` lone continuation bytes.
QByteArray makeDamagedUtf8(int damaged) {
    // The size grows through every multiple of 50, since single letters fill the gaps. Damage goes
    // to sizes 0, 900, 1800 and so on up to 9900, which makes room for 12 bad bytes. A bad byte
    // never follows an accented letter directly, so it stays a separate error.
    QByteArray bytes;
    int placed = 0;
    while (bytes.size() < 10000 - 3) {
        if (placed < damaged && bytes.size() % 900 == 0) {
            bytes.append('\x80');
            ++placed;
        } else if (bytes.size() % 50 == 0) {
            bytes.append("\xC3\xA9");
        } else {
            bytes.append('a');
        }
    }
    // The loop stops at 9997 or just above; plain letters fill up to exactly 10,000, so the share
    // of damage is exact.
    bytes.append(QByteArray(10000 - bytes.size(), 'z'));
    return bytes;
}

} // namespace

class TestNoteEncoding : public QObject {
    Q_OBJECT

private slots:
    void decoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<NoteEncoding::Kind>("kind");
        QTest::addColumn<QString>("text");
        using Kind = NoteEncoding::Kind;
        QTest::newRow("empty") << QByteArray() << false << Kind::utf8 << "";
        QTest::newRow("utf-8") << QByteArray("caf\xC3\xA9") << false << Kind::utf8 << "café";
        // The explicit length is needed because a C string would end at the zero byte.
        QTest::newRow("nul is utf-8") << QByteArray("a\0b", 3) << false << Kind::utf8 << QString::fromUtf8("a\0b", 3);
        // The literal is split because a hex escape takes in the hex digits that follow it, and
        // "a" is one.
        QTest::newRow("ff fe") << QByteArray("\xFF\xFE"
                                             "a\0\xE9\0",
                                             6)
                               << false << Kind::utf16LittleEndian << "aé";
        QTest::newRow("fe ff") << QByteArray("\xFE\xFF\0a", 4) << false << Kind::utf16BigEndian << "a";
        // Zero bytes in every second place are not enough; without a mark the text stays UTF-8 and
        // keeps them.
        QTest::newRow("no mark is not utf-16")
            << QByteArray("a\0b\0", 4) << false << Kind::utf8 << QString::fromUtf8("a\0b\0", 4);
        // With `cut` set, an unfinished character at the end is dropped and does not count as
        // damage.
        QTest::newRow("cut character") << QByteArray("abc\xE2\x82") << true << Kind::utf8 << "abc";
        QTest::newRow("e9 is windows-1252")
            << QByteArray("caf\xE9 ok") << false << Kind::windows1252 << "café ok";
        QTest::newRow("euro in 1252") << QByteArray("\x80\xE9") << false << Kind::windows1252 << "€é";
        // 0x81 has no character in Windows-1252, while Latin-1 maps each byte to the code point of
        // the same number.
        QTest::newRow("1252 hole is latin-1") << QByteArray("\x81\xE9") << false << Kind::latin1 << "\u0081é";
    }
    void decoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, cut);
        QFETCH(NoteEncoding::Kind, kind);
        QFETCH(QString, text);
        const auto decoded = NoteEncoding::decode(bytes, cut);
        QCOMPARE(decoded.encoding.kind, kind);
        QCOMPARE(decoded.text, text);
    }

    void damagedUtf8_data() {
        QTest::addColumn<int>("damaged");
        QTest::addColumn<NoteEncoding::Kind>("kind");
        // The limit is one damaged byte in a thousand: 10 are still accepted and become
        // replacement characters, and 11 tip the decision.
        QTest::newRow("10 in 10,000") << 10 << NoteEncoding::Kind::utf8;
        QTest::newRow("11 in 10,000") << 11 << NoteEncoding::Kind::windows1252;
    }
    void damagedUtf8() {
        QFETCH(int, damaged);
        QFETCH(NoteEncoding::Kind, kind);
        const QByteArray bytes = makeDamagedUtf8(damaged);
        QCOMPARE(bytes.size(), 10000);
        const auto decoded = NoteEncoding::decode(bytes, false);
        QCOMPARE(decoded.encoding.kind, kind);
        if (decoded.encoding.kind == NoteEncoding::Kind::utf8)
            QCOMPARE(decoded.text.count(QChar::ReplacementCharacter), 10);
    }

    void byteOrderMarkRoundTrip_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBFhi");
        QTest::newRow("utf-16le") << QByteArray("\xFF\xFEh\0i\0", 6);
        QTest::newRow("utf-16be") << QByteArray("\xFE\xFF\0h\0i", 6);
        QTest::newRow("windows-1252") << QByteArray("\x80 \xE9");
    }
    void byteOrderMarkRoundTrip() {
        QFETCH(QByteArray, bytes);
        const auto decoded = NoteEncoding::decode(bytes, false);
        // The mark is remembered in the encoding and must not show up in the text, yet the encoded
        // bytes below have to contain it again.
        QVERIFY(!decoded.text.startsWith(QChar(0xFEFF)));
        QCOMPARE(decoded.encoding.encode(decoded.text), bytes);
    }

    void encodingRefusesWhatItCannotHold() {
        // Encoding fails as a whole instead of putting in a substitute character. The euro sign
        // fits Windows-1252 but not Latin-1, so the two are tested with different characters.
        QVERIFY(!(NoteEncoding{NoteEncoding::Kind::windows1252, false}.encode("😀")));
        QVERIFY(!(NoteEncoding{NoteEncoding::Kind::latin1, false}.encode("€")));
        QCOMPARE(NoteEncoding::utf8().encode("😀"), QByteArray("\xF0\x9F\x98\x80"));
    }
};

BRINDLET_TEST(TestNoteEncoding)
#include "tst_NoteEncoding.moc"
