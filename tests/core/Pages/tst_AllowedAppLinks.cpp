/*
 * Checks the permission that lets one site open links of one app: an AllowedAppLink pairs the
 * site's origin with the link's scheme. The PageRules tests cover the parts, reducing an address
 * to its origin, recognising text already in that form and judging the scheme. The later tests
 * build the pair from a navigation, take it to JSON and back, and keep it in a list of limited
 * length. What origin() returns must pass isOrigin(), or a saved link could not be read again.
 */
#include "TestRegistry.h"
#include "core/Pages/AllowedAppLink.h"
#include "core/Pages/PageRules.h"

#include <QRegularExpression>
#include <QTest>

using namespace brindlet;

// Makes JSONValue usable as the type of a test column; the macro has to stand at global scope.
Q_DECLARE_METATYPE(brindlet::JSONValue)

namespace {

// The schemes handed to origin() and allowedAppLink() as belonging to the web. isOrigin() takes no
// such set and accepts "brindlet-test" as well.
const QSet<QString> web{QStringLiteral("http"), QStringLiteral("https")};

// Builds the JSON by hand instead of through AllowedAppLink::json(), so that values the class
// would never write can be given to the reader.
JSONValue linkJson(const QString& site, const QString& scheme) {
    return JSONValue::Object{{"site", JSONValue(site)}, {"scheme", JSONValue(scheme)}};
}

} // namespace

class TestAllowedAppLinks : public QObject {
    Q_OBJECT

private slots:
    void origin_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        // 443 is what https implies, so it is dropped and both spellings of the address share one
        // origin.
        QTest::newRow("default port") << "https://example.com:443/x"
                                      << "https://example.com";
        QTest::newRow("other port") << "https://example.com:8443/x"
                                    << "https://example.com:8443";
        // The default belongs to the scheme: http implies 80, so 443 has to stay.
        QTest::newRow("http on 443") << "http://example.com:443"
                                     << "http://example.com:443";
        // The brackets must be kept, or the colon before the port could not be told from those in
        // the address.
        QTest::newRow("IPv6") << "https://[::1]:8080/"
                              << "https://[::1]:8080";
        // QString() is null while "" would only be empty. The test reads null as "no origin
        // expected", so the two cannot be swapped here.
        QTest::newRow("not a web scheme") << "ftp://example.com" << QString();
        QTest::newRow("no host") << "https:///x" << QString();
    }

    void origin() {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        const auto origin = PageRules::origin(QUrl(address), web);
        QCOMPARE(origin.has_value(), !expected.isNull());
        if (origin) {
            QCOMPARE(*origin, expected);
            QVERIFY(PageRules::isOrigin(*origin));
        }
    }

    // Only the exact form that origin() produces is accepted; a slash, capitals or a written
    // default port make it fail instead of being tidied up.
    void isOrigin_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "https://example.com" << true;
        QTest::newRow("test scheme") << "brindlet-test://page" << true;
        QTest::newRow("trailing slash") << "https://example.com/" << false;
        QTest::newRow("capitals") << "https://Example.com" << false;
        QTest::newRow("default port written") << "https://example.com:443" << false;
        QTest::newRow("query") << "https://example.com?a" << false;
        // 8 characters of scheme, 290 letters and ".com" make 302.
        QTest::newRow("too long") << "https://" + QString(290, u'a') + ".com" << false;
        QTest::newRow("other scheme") << "ftp://example.com" << false;
    }

    void isOrigin() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(PageRules::isOrigin(text), accepted);
    }

    // An accepted scheme starts with a letter, goes on with letters, digits, "+", "-" or ".", and
    // has at most 64 characters. Some well-formed names, such as mailto and file, are still
    // refused, and capitals do not get round that.
    void mayAlwaysAllow_data() {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("app") << "zoommtg" << true;
        QTest::newRow("symbols and case") << "Web+App-1.x" << true;
        QTest::newRow("mailto") << "mailto" << false;
        QTest::newRow("file") << "FILE" << false;
        QTest::newRow("own scheme") << "brindlet" << false;
        QTest::newRow("digit first") << "1app" << false;
        QTest::newRow("65 characters") << QString(65, u'a') << false;
        QTest::newRow("64 characters") << QString(64, u'a') << true;
        QTest::newRow("underscore") << "my_app" << false;
        QTest::newRow("empty") << "" << false;
    }

    void mayAlwaysAllow() {
        QFETCH(QString, scheme);
        QFETCH(bool, allowed);
        QCOMPARE(PageRules::mayAlwaysAllow(scheme), allowed);
    }

    void linkOfNavigation() {
        const auto link = PageRules::allowedAppLink(QUrl(QStringLiteral("https://meet.example.com/room")),
                                                    QUrl(QStringLiteral("ZoomMtg://join?x")), web);
        // The page's path is gone and the scheme is in lower case, so every room on this site
        // shares one permission.
        QCOMPARE(link, AllowedAppLink(QStringLiteral("https://meet.example.com"), QStringLiteral("zoommtg")));
        // No link comes of a navigation without a known page, of a target that is itself on the
        // web, or of a scheme that may not always be allowed.
        QVERIFY(!PageRules::allowedAppLink(std::nullopt, QUrl(QStringLiteral("zoommtg://x")), web));
        QVERIFY(!PageRules::allowedAppLink(QUrl(QStringLiteral("https://a.com")),
                                           QUrl(QStringLiteral("https://b.com")), web));
        QVERIFY(!PageRules::allowedAppLink(QUrl(QStringLiteral("https://a.com")),
                                           QUrl(QStringLiteral("mailto:x@y")), web));
    }

    void readAndWrite_data() {
        QTest::addColumn<JSONValue>("json");
        QTest::addColumn<bool>("reads");
        QTest::newRow("valid") << linkJson("https://example.com", "zoommtg") << true;
        QTest::newRow("scheme lower-cased") << linkJson("https://example.com", "ZoomMtg") << true;
        QTest::newRow("bad site") << linkJson("https://example.com/", "zoommtg") << false;
        QTest::newRow("never allowed scheme") << linkJson("https://example.com", "javascript") << false;
        QTest::newRow("missing scheme")
            << JSONValue(JSONValue::Object{{"site", JSONValue("https://example.com")}}) << false;
        // A number is not converted to text; the whole object is refused.
        QTest::newRow("number scheme")
            << JSONValue(
                   JSONValue::Object{{"site", JSONValue("https://example.com")}, {"scheme", JSONValue(5)}})
            << false;
        QTest::newRow("array") << JSONValue(JSONValue::Array{}) << false;
    }

    void readAndWrite() {
        QFETCH(JSONValue, json);
        QFETCH(bool, reads);
        const auto link = AllowedAppLink::fromJson(json);
        QCOMPARE(link.has_value(), reads);
        if (link) {
            // Holds for the "ZoomMtg" row too, so reading lower-cases the scheme instead of
            // refusing it.
            QCOMPARE(link->scheme, link->scheme.toLower());
            // Writing and reading again must give an equal link, and the object written holds just
            // the two keys, site and scheme.
            QCOMPARE(AllowedAppLink::fromJson(link->json()), link);
            QCOMPARE(link->json().objectValue()->size(), 2);
        }
    }

    void derived() {
        const AllowedAppLink link(QStringLiteral("https://example.com"), QStringLiteral("ZOOM"));
        QCOMPARE(link.scheme, QStringLiteral("zoom"));
        // Neither an origin nor a scheme can contain a space, so the space keeps the two parts of
        // the id apart.
        QCOMPARE(link.id(), QStringLiteral("https://example.com zoom"));
        QCOMPARE(link.siteName(), QStringLiteral("example.com"));
        QCOMPARE(AllowedAppLink(QStringLiteral("http://example.com"), QStringLiteral("z")).siteName(),
                 QStringLiteral("http://example.com"));
    }

    void adding() {
        QList<AllowedAppLink> list;
        // Fills the list to its limit of 200, so that the next new link has to push one out.
        for (int i = 0; i < 200; ++i)
            list.append(AllowedAppLink(QStringLiteral("https://s%1.com").arg(i), QStringLiteral("app")));
        // A link already present leaves the list as it was, in the same order and with nothing
        // dropped.
        QCOMPARE(AllowedAppLinks::adding(list[5], list), list);
        const auto added = AllowedAppLinks::adding(
            AllowedAppLink(QStringLiteral("https://new.com"), QStringLiteral("app")), list);
        QCOMPARE(added.size(), 200);
        // The oldest link, at index 0, made room, and the new one went to the end.
        QCOMPARE(added.first(), list[1]);
        QCOMPARE(added.last().site, QStringLiteral("https://new.com"));
    }

    void listReadElementByElement() {
        const JSONValue list = JSONValue::Array{linkJson("https://a.com", "app"), linkJson("nope", "app"),
                                                linkJson("https://c.com", "app")};
        // Must come before the call that logs the warning. Qt Test also fails the test if the
        // message never arrives.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("unreadable allowed app link at index 1")));
        const auto links = AllowedAppLink::listFromJson(list);
        QVERIFY(links);
        // The bad element is skipped without losing its neighbours, so c.com moves from index 2 to
        // index 1.
        QCOMPARE(links->size(), 2);
        QCOMPARE(links->at(1).site, QStringLiteral("https://c.com"));
    }
};

BRINDLET_TEST(TestAllowedAppLinks)
#include "tst_AllowedAppLinks.moc"
