/*
 * Checks the rules that decide where a link goes, which addresses count as signing in, how many
 * pages the machine's memory allows, and which hosts form one site. The tests are mostly tables of
 * plain strings, turned into URLs or an optional page just before the call. The site rule runs
 * through much of it: whether a link stays, or a path counts as signing in, depends on whether
 * target and page share a site. Neighbouring rows often change a single condition, so they are
 * best read in pairs.
 */
#include "TestRegistry.h"
#include "core/Pages/PageRules.h"

#include <QTest>

using namespace brindlet;
using PageRules::LinkAction;

// Needed for LinkAction to be a column type in the table below.
Q_DECLARE_METATYPE(brindlet::PageRules::LinkAction)

namespace {

// Passed to linkAction as the set of web schemes; mailto, data, zoommtg and file in the rows are
// outside it.
const QSet<QString> web{QStringLiteral("http"), QStringLiteral("https")};

// Empty text stands for having no page and gives nullopt, not an empty QUrl.
std::optional<QUrl> url(const char* text) {
    if (!*text)
        return std::nullopt;
    return QUrl(QString::fromUtf8(text));
}

} // namespace

class TestPageRules : public QObject {
    Q_OBJECT

private slots:
    void linkAction_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("click");
        QTest::addColumn<bool>("acted");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<LinkAction>("action");
        // The parameters follow the order of the columns above, because the values are streamed by
        // position and a swap of click and acted would go unnoticed.
        auto row = [](const char* name, const char* page, const char* target, bool click, bool acted,
                      bool allowed, LinkAction action) {
            QTest::newRow(name) << QString::fromUtf8(page) << QString::fromUtf8(target) << click << acted
                                << allowed << action;
        };
        // Both hosts belong to example.com, so even a clicked link stays.
        row("other subdomain, clicked", "https://mail.example.com/", "https://docs.example.com/a", true, true,
            false, LinkAction::stay);
        // This row and the next use the same two addresses. Clicked with input the link leaves for
        // the browser; without either it stays in the page.
        row("other site, clicked", "https://example.com/", "https://other.org/", true, true, false,
            LinkAction::openInBrowser);
        row("other site, by script", "https://example.com/", "https://other.org/", false, false, false,
            LinkAction::stay);
        // Another site, but a sign-in host, so the link is kept where the sign-in began and not
        // sent to the browser.
        row("identity provider", "https://example.com/", "https://accounts.google.com/o", true, true, false,
            LinkAction::stay);
        row("same site accounts host", "https://example.com/", "https://accounts.example.com/", true, true,
            false, LinkAction::stay);
        // A path that looks like signing in has no weight on another site, so this is treated as
        // an ordinary outside link.
        row("saml path elsewhere", "https://example.com/", "https://other.org/saml/x", true, true, false,
            LinkAction::openInBrowser);
        // With no current page there is no site to leave, so the target stays.
        row("no current page", "", "https://other.org/", true, true, false, LinkAction::stay);
        // Mail links open without a click or input, unlike the app links below.
        row("mail, no input", "https://example.com/", "mailto:a@example.com", false, false, false,
            LinkAction::openMail);
        row("data stays", "https://example.com/", "data:text/plain,x", true, true, false, LinkAction::stay);
        row("app, not allowed", "https://example.com/", "zoommtg://join", true, true, false, LinkAction::ask);
        // Permission alone is not enough: the same allowed link without a click or input, in the
        // next row, goes back to asking.
        row("app, allowed", "https://example.com/", "zoommtg://join", true, true, true, LinkAction::openApp);
        row("app, allowed, no input", "https://example.com/", "zoommtg://join", false, false, true,
            LinkAction::ask);
        // A clicked file link is neither loaded in place nor passed to the browser; it ends in a
        // question, like an unknown app scheme.
        row("file link", "https://example.com/", "file:///etc/passwd", true, true, false, LinkAction::ask);
    }
    void linkAction() {
        QFETCH(QString, page);
        QFETCH(QString, target);
        QFETCH(bool, click);
        QFETCH(bool, acted);
        QFETCH(bool, allowed);
        QFETCH(LinkAction, action);
        QList<AllowedAppLink> links;
        if (allowed)
            links.append(AllowedAppLink(QStringLiteral("https://example.com"), QStringLiteral("zoommtg")));
        // Keeps the missing page a real nullopt, as an empty QUrl would still count as a page
        // being present.
        const std::optional<QUrl> from = page.isEmpty() ? std::nullopt : std::optional(QUrl(page));
        QCOMPARE(PageRules::linkAction(from, QUrl(target), click, acted, web, links), action);
    }

    void isSignIn_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("signIn");
        // The known hosts need no page to compare with, hence the empty second column here and in
        // the next two rows.
        QTest::newRow("provider host") << "https://login.microsoftonline.com/x"
                                       << "" << true;
        // A customer's subdomain counts as well, not just the provider's bare host.
        QTest::newRow("provider suffix") << "https://acme.okta.com/app"
                                         << "" << true;
        // The code host is also used for ordinary browsing, so its path decides: the login path is
        // signing in, the repository in the next row is not.
        QTest::newRow("code host, login") << "https://github.com/login/oauth/authorize"
                                          << "" << true;
        QTest::newRow("code host, repository") << "https://github.com/owner/repo"
                                               << "https://example.com/" << false;
        // On the page's own site a telling host name or a telling path is enough. The rows after
        // these show that the same kind of path fails on another site or with no page.
        QTest::newRow("same site sso host") << "https://sso.example.com/"
                                            << "https://app.example.com/" << true;
        QTest::newRow("same site path") << "https://example.com/auth/start"
                                        << "https://app.example.com/" << true;
        QTest::newRow("other site path") << "https://other.org/login"
                                         << "https://example.com/" << false;
        QTest::newRow("no page") << "https://example.com/login"
                                 << "" << false;
    }
    void isSignIn() {
        QFETCH(QString, target);
        QFETCH(QString, page);
        QFETCH(bool, signIn);
        // The temporary byte array lives until the whole expression ends, and url() copies the
        // text into a QString before that.
        QCOMPARE(PageRules::isSignIn(QUrl(target), url(page.toUtf8().constData())), signIn);
    }

    void signInHostsHaveTheirSuffixes() {
        for (const char* bare : {"okta.com", "auth0.com", "onelogin.com"})
            QVERIFY(PageRules::signInHosts().contains(QString::fromLatin1(bare)));
        // Pins the size of the set, so adding or removing a host means changing this number too.
        QCOMPARE(PageRules::signInHosts().size(), 17);
    }

    void automaticLimit_data() {
        QTest::addColumn<quint64>("gibibytes");
        QTest::addColumn<int>("limit");
        // The rows fit half the gibibytes, held between 3 and 16: 2 gives 1 and is raised to 3, 24
        // gives 12, and 64 gives 32 and is lowered to 16.
        QTest::newRow("2") << quint64(2) << 3;
        QTest::newRow("6") << quint64(6) << 3;
        QTest::newRow("8") << quint64(8) << 4;
        QTest::newRow("24") << quint64(24) << 12;
        QTest::newRow("64") << quint64(64) << 16;
    }
    void automaticLimit() {
        QFETCH(quint64, gibibytes);
        QFETCH(int, limit);
        // The function takes bytes: shifting by 30 turns 8 into 8589934592, which needs the 64-bit
        // type of the column.
        QCOMPARE(PageRules::automaticLimit(gibibytes << 30), limit);
    }

    void registrableDomain_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("name");
        // The site is in lower case whatever the input, and the name is its first label with a
        // capital.
        QTest::newRow("subdomain") << "Mail.Example.com"
                                   << "example.com"
                                   << "Example";
        QTest::newRow("common second level") << "www.shop.co.uk"
                                             << "shop.co.uk"
                                             << "Shop";
        // Addresses are sites of their own, never the last numbers that other hosts share, and
        // named in full.
        QTest::newRow("IPv4 loopback") << "127.0.0.1"
                                       << "127.0.0.1"
                                       << "127.0.0.1";
        QTest::newRow("IPv4 private") << "192.168.0.1"
                                      << "192.168.0.1"
                                      << "192.168.0.1";
        QTest::newRow("IPv6") << "FE80::1"
                              << "fe80::1"
                              << "fe80::1";
        // Splitting this at its dots would leave "0.1" as the site, so the address has to be
        // recognised before any labels are counted.
        QTest::newRow("IPv6 with IPv4 tail") << "::ffff:10.0.0.1"
                                             << "::ffff:10.0.0.1"
                                             << "::ffff:10.0.0.1";
        QTest::newRow("only dots") << "..."
                                   << ""
                                   << "";
    }
    void registrableDomain() {
        QFETCH(QString, host);
        QFETCH(QString, site);
        QFETCH(QString, name);
        QCOMPARE(PageRules::registrableDomain(host), site);
        QCOMPARE(PageRules::siteName(host), name);
    }

    void sameSiteAndWindows() {
        QVERIFY(PageRules::isSameSite(QUrl(QStringLiteral("https://a.example.com")),
                                      QUrl(QStringLiteral("https://b.example.com"))));
        QVERIFY(!PageRules::isSameSite(QUrl(QStringLiteral("http://10.0.0.1")),
                                       QUrl(QStringLiteral("http://10.0.0.2"))));
        // A host with a single label has no domain above it and is its own site; the path plays no
        // part.
        QVERIFY(PageRules::isSameSite(QUrl(QStringLiteral("http://intranet")),
                                      QUrl(QStringLiteral("http://intranet/x"))));
        QVERIFY(!PageRules::mayOpenWindow(QUrl(QStringLiteral("javascript:alert(1)"))));
        QVERIFY(PageRules::mayOpenWindow(QUrl(QStringLiteral("https://example.com"))));
        // A window may be asked for without any address, and that is allowed, while a javascript
        // address is refused.
        QVERIFY(PageRules::mayOpenWindow(std::nullopt));
    }
};

BRINDLET_TEST(TestPageRules)
#include "tst_PageRules.moc"
