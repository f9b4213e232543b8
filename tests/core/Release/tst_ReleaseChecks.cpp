/*
 * Checks the decisions behind an update: which of two versions is newer, whether a signature fits
 * the data and key, and whether one release record may follow another. Signing keys are raw bytes
 * for Ed25519 but Base64 text for Appcast, so the checks convert between the two. The sample
 * record takes just a build number, which lets a check change single fields and see which of them
 * are reported.
 */
#include "TestRegistry.h"
#include "core/Release/Appcast.h"
#include "core/Release/Ed25519.h"
#include "core/Release/ReleaseRecord.h"

#include <QTest>

using namespace brindlet;

// A type needs to be known to Qt's meta-type system to be a column in a test table. The macro
// specialises a Qt template, so it must stand outside the brindlet namespace.
Q_DECLARE_METATYPE(brindlet::ReleaseRecord)

namespace {

ReleaseRecord record(const QString& build) {
    // The values go by position and are all strings, so two of them in the wrong order would still
    // compile.
    return ReleaseRecord{u"2.0"_qs,
                         build,
                         u"abc"_qs,
                         u"2026-10-25"_qs,
                         u"brindlet-2.0.tar.gz"_qs,
                         u"app.brindlet.Brindlet"_qs,
                         u"https://brindlet.app/appcast.xml"_qs,
                         u"S2V5"_qs,
                         u"12"_qs};
}

} // namespace

class TestReleaseChecks : public QObject {
    Q_OBJECT
private slots:
    void isNewer_data() {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("newer");
        QTest::addColumn<bool>("older");
        // Parts are compared as numbers: 10 is more than 9, although "1.10" sorts before "1.9" as
        // text.
        QTest::newRow("1.10 over 1.9") << "1.10"
                                       << "1.9" << true << false;
        QTest::newRow("2 over 1.99.99") << "2"
                                        << "1.99.99" << true << false;
        QTest::newRow("1.2.1 over 1.2") << "1.2.1"
                                        << "1.2" << true << false;
        // Missing parts count as 0, so 1.2 equals 1.2.0, while 1.2.1 above is newer than 1.2.
        QTest::newRow("trailing zero equal") << "1.2"
                                             << "1.2.0" << false << false;
        // "0b2" isn't a number as a whole and counts as 0, which makes this 1.0 against 1.0.
        QTest::newRow("letters count 0") << "1.0b2"
                                         << "1.0" << false << false;
        // Were the empty part counted as 0, this would be 1.0.2 and older than 1.2.
        QTest::newRow("empty parts dropped") << "1..2"
                                             << "1.2" << false << false;
        QTest::newRow("empty is 0") << ""
                                    << "0" << false << false;
        QTest::newRow("signed") << "0"
                                << "-1" << true << false;
        QTest::newRow("plus sign") << "+3"
                                   << "3" << false << false;
        // The space spoils the last part: "2 " counts as 0, so 1.2 is compared with 1.0 and wins.
        QTest::newRow("trailing space counts 0") << "1.2"
                                                 << "1.2 " << true << false;
        // A part too big to be read becomes 0 as well and doesn't win as a huge number.
        QTest::newRow("out of range counts 0") << "1.99999999999999999999"
                                               << "1.0" << false << false;
        QTest::newRow("itself") << "2026.1025.905"
                                << "2026.1025.905" << false << false;
    }
    void isNewer() {
        QFETCH(QString, candidate);
        QFETCH(QString, reference);
        QFETCH(bool, newer);
        QFETCH(bool, older);
        QCOMPARE(Appcast::isNewer(candidate, reference), newer);
        // Asked the other way round too: two versions are equal when neither is newer.
        QCOMPARE(Appcast::isNewer(reference, candidate), older);
    }

    // RFC 8032, section 7.1: the signatures are deterministic, so signing reproduces them.
    void rfc8032_data() {
        QTest::addColumn<QByteArray>("secret");
        QTest::addColumn<QByteArray>("publicKey");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("signature");
        // The message is empty, so signing and checking no bytes at all must work.
        QTest::newRow("test 1")
            << QByteArray("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60")
            << QByteArray("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a") << QByteArray()
            << QByteArray("e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e06522490155"
                          "5fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b");
        QTest::newRow("test 2")
            << QByteArray("4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb")
            << QByteArray("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c")
            << QByteArray("72")
            << QByteArray("92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
                          "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00");
        QTest::newRow("test 3")
            << QByteArray("c5aa8df43f9f837bedb7442f31dcb7b166d38535076f094b85ce3a2e0b4458f7")
            << QByteArray("fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025")
            << QByteArray("af82")
            << QByteArray("6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac"
                          "18ff9b538d16f290ae67f760984dc6594a7c15e9716ed28dc027beceea1ec40a");
    }
    void rfc8032() {
        QFETCH(QByteArray, secret);
        QFETCH(QByteArray, publicKey);
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, signature);
        const QByteArray key = QByteArray::fromHex(publicKey);
        const QByteArray signed_ = QByteArray::fromHex(signature);
        const QByteArray bytes = QByteArray::fromHex(message);
        QCOMPARE(Ed25519::publicKey(QByteArray::fromHex(secret)), key);
        QCOMPARE(Ed25519::sign(bytes, QByteArray::fromHex(secret)), signed_);
        const QString key64 = QString::fromLatin1(key.toBase64());
        const QString signature64 = QString::fromLatin1(signed_.toBase64());
        QVERIFY(Appcast::signatureIsValid(signature64, bytes, key64));
        // One added byte must be enough to make the signature fail; in the first row it turns the
        // empty message into "x".
        QVERIFY(!Appcast::signatureIsValid(signature64, bytes + "x", key64));
        QByteArray flipped = signed_;
        // Flipping one bit keeps the length at 64 bytes and the Base64 well formed, so the refusal
        // has to come from the signature check itself.
        flipped[10] = char(flipped[10] ^ 1);
        QVERIFY(!Appcast::signatureIsValid(QString::fromLatin1(flipped.toBase64()), bytes, key64));
    }

    void badKeysAndSignatures_data() {
        const QByteArray secret =
            QByteArray::fromHex("4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb");
        // The dereference relies on the secret being valid: 32 bytes, here the one from the second
        // RFC row.
        const QString key = QString::fromLatin1(Ed25519::publicKey(secret)->toBase64());
        const QString signature = QString::fromLatin1(Ed25519::sign("r", secret)->toBase64());
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("valid");
        // Shows that this key and signature fit together, so the rows with a line break fail
        // because of the break alone.
        QTest::newRow("good") << signature << key << true;
        // A lenient Base64 decoder, such as Qt's default one, skips the line break and gets the
        // right key, so the text itself must be checked strictly.
        QTest::newRow("line break in key") << signature << key.left(20) + u'\n' + key.mid(20) << false;
        QTest::newRow("line break in signature")
            << signature.left(20) + u'\n' + signature.mid(20) << key << false;
        // An Ed25519 public key has exactly 32 bytes; this row and the next miss that by one on
        // either side.
        QTest::newRow("31-byte key") << signature << QString::fromLatin1(QByteArray(31, 'k').toBase64())
                                     << false;
        QTest::newRow("33-byte key") << signature << QString::fromLatin1(QByteArray(33, 'k').toBase64())
                                     << false;
        QTest::newRow("empty") << QString() << QString() << false;
    }
    void badKeysAndSignatures() {
        QFETCH(QString, signature);
        QFETCH(QString, key);
        QFETCH(bool, valid);
        QCOMPARE(Appcast::signatureIsValid(signature, "r", key), valid);
    }

    void updateProblems_data() {
        QTest::addColumn<ReleaseRecord>("from");
        QTest::addColumn<ReleaseRecord>("to");
        QTest::addColumn<QStringList>("problems");
        // Same build, different commit, date and archive: none of these is reported, and neither
        // is the equal build number.
        ReleaseRecord rebuilt = record(u"5"_qs);
        rebuilt.commit = u"def"_qs;
        rebuilt.date = u"2026-10-26"_qs;
        rebuilt.archive = u"other.tar.gz"_qs;
        QTest::newRow("only commit, date, archive") << record(u"5"_qs) << rebuilt << QStringList();
        QTest::newRow("newer build") << record(u"5"_qs) << record(u"6"_qs) << QStringList();
        ReleaseRecord other = record(u"4"_qs);
        other.bundleIdentifier = u"org.example"_qs;
        other.feedURL = u"https://example.org/feed.xml"_qs;
        other.publicKey = u"T3RoZXI="_qs;
        // All problems are listed, not just the first, in a fixed order with the build last. The
        // first three messages describe the earlier record, so the feed address shown is that of
        // build 5.
        QTest::newRow("everything")
            << record(u"5"_qs) << other
            << QStringList{u"2.0 (5) has another bundle id"_qs,
                           u"2.0 (5) checks another feed: https://brindlet.app/appcast.xml"_qs,
                           u"2.0 (5) trusts another update key"_qs, u"4 is not newer than 5"_qs};
    }
    void updateProblems() {
        QFETCH(ReleaseRecord, from);
        QFETCH(ReleaseRecord, to);
        QFETCH(QStringList, problems);
        QCOMPARE(ReleaseRecord::updateProblems(from, to), problems);
    }

    void recordJson() {
        const ReleaseRecord original = record(u"7"_qs);
        QCOMPARE(ReleaseRecord::fromJson(original.json()), original);
        JSONValue::Object object = *original.json().objectValue();
        // Unknown keys are ignored, so a record with additional entries can still be read.
        object.insert(u"extra"_qs, 1);
        QCOMPARE(ReleaseRecord::fromJson(object), original);
        // The number 7 takes the place of the string "7" and is refused, not converted.
        object.insert(u"build"_qs, 7);
        QCOMPARE(ReleaseRecord::fromJson(object).error(), u"\"build\" is missing or not a string"_qs);
        object.remove(u"build"_qs);
        QVERIFY(!ReleaseRecord::fromJson(object));
    }
};

BRINDLET_TEST(TestReleaseChecks)
#include "tst_ReleaseChecks.moc"
