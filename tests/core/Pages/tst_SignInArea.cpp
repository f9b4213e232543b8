/*
 * Checks the identity of a place that asks for a sign-in, and the name and password stored for it.
 * An area is built with make, which brings its parts into one form, and then turned into a JSON
 * key that fromKey can read back. The same area also decides which URLs it serves and what site
 * text to show, both of which hinge on whether the port is the usual one for the scheme. Keys and
 * saved data come back as optionals, empty when the input doesn't fit.
 */
#include "TestRegistry.h"
#include "core/Pages/SavedSignIn.h"
#include "core/Pages/SignInArea.h"

#include <QTest>

using namespace brindlet;

class TestSignInArea : public QObject {
    Q_OBJECT

private slots:
    void key() {
        // Server and scheme are put in lower case, but the realm keeps its case, as the last check
        // of this test relies on.
        const SignInArea local = SignInArea::make(std::nullopt, QStringLiteral("LocalHost"), 80,
                                                  QStringLiteral("HTTP"), QStringLiteral("R \"/\" ü"));
        // The key's text is compared exactly: members in alphabetical order, quotes escaped, slash
        // and umlaut left as they are, and no "store" member when there is none. A change in any
        // of these would give the same area a different key.
        QCOMPARE(local.key(), QStringLiteral("{\"method\":\"http\",\"port\":80,\"realm\":\"R \\\"/\\\" "
                                             "ü\",\"scheme\":\"http\",\"server\":\"localhost\"}"));
        QCOMPARE(local.site(), QStringLiteral("localhost"));
        const QUuid uuid(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
        const SignInArea stored = SignInArea::make(uuid, QStringLiteral("example.com"), -1,
                                                   QStringLiteral("https"), QStringLiteral("r\n"));
        // The store is written in capitals without braces, although the UUID was given in small
        // letters with them.
        QVERIFY(stored.key().endsWith(QStringLiteral("\"store\":\"0F8FAD5B-D9CB-469F-A165-70867728950E\"}")));
        // Covers an area with a store and one without, a port of -1, and a realm holding a line
        // break.
        for (const SignInArea& area : {local, stored})
            QCOMPARE(SignInArea::fromKey(area.key()), area);
        // The two areas differ in the store alone, so keys from different stores cannot collide.
        QVERIFY(
            stored.key() !=
            SignInArea::make(std::nullopt, stored.server, stored.port, stored.scheme, stored.realm).key());
        QCOMPARE(local, SignInArea::make(std::nullopt, QStringLiteral("localhost"), 80,
                                         QStringLiteral("http"), QStringLiteral("R \"/\" ü")));
        QVERIFY(local != SignInArea::make(std::nullopt, QStringLiteral("localhost"), 80,
                                          QStringLiteral("http"), QStringLiteral("r \"/\" ü")));
    }

    void badKeys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("reads");
        // Unknown members are ignored, and empty strings are fine for realm and scheme.
        QTest::newRow("extra member")
            << "{\"method\":\"m\",\"port\":1,\"realm\":\"\",\"scheme\":\"\",\"server\":\"a\",\"x\":2}"
            << true;
        // A null store reads like a missing one, while text that is no UUID, further down, spoils
        // the whole key.
        QTest::newRow("null store")
            << "{\"method\":\"m\",\"port\":1,\"realm\":\"\",\"scheme\":\"\",\"server\":\"a\",\"store\":null}"
            << true;
        QTest::newRow("port as text")
            << "{\"method\":\"m\",\"port\":\"1\",\"realm\":\"\",\"scheme\":\"\",\"server\":\"a\"}" << false;
        QTest::newRow("fractional port")
            << "{\"method\":\"m\",\"port\":1.5,\"realm\":\"\",\"scheme\":\"\",\"server\":\"a\"}" << false;
        // The realm may be empty but not absent.
        QTest::newRow("no realm") << "{\"method\":\"m\",\"port\":1,\"scheme\":\"\",\"server\":\"a\"}"
                                  << false;
        QTest::newRow("bad store")
            << "{\"method\":\"m\",\"port\":1,\"realm\":\"\",\"scheme\":\"\",\"server\":\"a\",\"store\":\"x\"}"
            << false;
        // Valid JSON that is no object fails just like the next row, which is no JSON at all.
        QTest::newRow("array") << "[]" << false;
        QTest::newRow("index") << "index" << false;
    }
    void badKeys() {
        QFETCH(QString, key);
        QFETCH(bool, reads);
        QCOMPARE(SignInArea::fromKey(key).has_value(), reads);
    }

    void servesAndSite_data() {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("serves");
        QTest::addColumn<QString>("site");
        QTest::newRow("https usual") << "https" << 443 << "https://Example.com/a?b#c" << true
                                     << "example.com";
        // QUrl reports a written port and none for a missing one, so both forms of the usual port
        // have to match 443.
        QTest::newRow("https written")
            << "https" << 443 << "https://example.com:443/" << true << "example.com";
        QTest::newRow("over http") << "https" << 443 << "http://example.com/" << false << "example.com";
        QTest::newRow("http 81") << "http" << 81 << "http://example.com:81/x" << true << "example.com:81";
        // For ftp no usual port is assumed: a URL without a port matches an area with port 0 but
        // not one with 21, and the site text then shows the 21.
        QTest::newRow("other scheme, port 0") << "ftp" << 0 << "ftp://example.com/" << true << "example.com";
        QTest::newRow("other scheme, port 21")
            << "ftp" << 21 << "ftp://example.com/" << false << "example.com:21";
        QTest::newRow("no host") << "file" << 0 << "file:///etc/passwd" << false << "example.com";
    }
    void servesAndSite() {
        QFETCH(QString, scheme);
        QFETCH(int, port);
        QFETCH(QString, url);
        QFETCH(bool, serves);
        QFETCH(QString, site);
        // The server is the same in all rows, so the site depends on scheme and port alone; even
        // the file row gives "example.com".
        const SignInArea area =
            SignInArea::make(std::nullopt, QStringLiteral("example.com"), port, scheme, {});
        QCOMPARE(area.serves(QUrl(url)), serves);
        QCOMPARE(area.site(), site);
    }

    void savedSignIn_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("reads");
        // Order and extra members don't matter, and the password uses a JSON escape for one of its
        // letters.
        QTest::newRow("reordered, extra")
            << QByteArray("{\"x\":1,\"password\":\"p\\u0041\",\"name\":\"n\"}") << true;
        QTest::newRow("no password") << QByteArray("{\"name\":\"n\"}") << false;
        QTest::newRow("not JSON") << QByteArray("name=n") << false;
        // A number is not converted to text; the whole sign-in is refused.
        QTest::newRow("number") << QByteArray("{\"name\":\"n\",\"password\":1}") << false;
    }
    void savedSignIn() {
        QFETCH(QByteArray, data);
        QFETCH(bool, reads);
        QCOMPARE(SavedSignIn::fromData(data).has_value(), reads);
        // Independent of the row: a quote, a slash and an umlaut in the password must survive
        // being written and read.
        const SavedSignIn signIn{QStringLiteral("n"), QStringLiteral("p\"/ü")};
        QCOMPARE(SavedSignIn::fromData(signIn.data()), signIn);
    }
};

BRINDLET_TEST(TestSignInArea)
#include "tst_SignInArea.moc"
