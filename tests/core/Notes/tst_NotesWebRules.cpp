/*
 * Checks the decisions made for a web page shown as notes: which typed text becomes an address,
 * what happens to a navigation or a request for a new window, and whether a crashed page is loaded
 * again. The first three are tables of input and expected answer. The crash test is a sequence
 * instead, because each answer depends on the crash times gathered by the calls before it.
 */
#include "TestRegistry.h"

#include "core/Notes/NotesWebRules.h"

#include <QTest>

using namespace brindlet;
using NotesWebRules::Navigation;
using NotesWebRules::NewWindow;

// Lets the two enums serve as column types in addColumn and QFETCH. The macro specialises a Qt
// template, so it must stand outside any namespace and before the class that uses the types.
Q_DECLARE_METATYPE(Navigation)
Q_DECLARE_METATYPE(NewWindow)

class TestNotesWebRules : public QObject {
    Q_OBJECT

private slots:
    void customAddress_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("address"); // empty: none
        QTest::newRow("trimmed, https put before")
            << QStringLiteral(" \texample.com/notes \t") << QStringLiteral("https://example.com/notes");
        QTest::newRow("http kept") << QStringLiteral("http://intranet.local:8080/x")
                                   << QStringLiteral("http://intranet.local:8080/x");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("blanks only") << QStringLiteral(" \t ") << QString();
        QTest::newRow("ftp") << QStringLiteral("ftp://files.example.com") << QString();
        QTest::newRow("scheme in capitals") << QStringLiteral("HTTPS://example.com") << QString();
        // Only spaces and tabs are trimmed at the ends. The line break stays and makes the text
        // unusable.
        QTest::newRow("line break not trimmed") << QStringLiteral("\nexample.com") << QString();
        // An inner space means no address; it is not encoded as %20.
        QTest::newRow("space inside") << QStringLiteral("example.com/my notes") << QString();
    }
    void customAddress() {
        QFETCH(QString, typed);
        QFETCH(QString, address);
        const std::optional<QUrl> url = NotesWebRules::customAddress(typed);
        // A missing result is turned into an empty string, the table's mark for "none". A null and
        // an empty QString compare as equal.
        QCOMPARE(url ? url->toString() : QString(), address);
    }

    void navigation_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("inMainFrame");
        QTest::addColumn<bool>("userActed");
        QTest::addColumn<Navigation>("expected");
        QTest::newRow("no address") << QString() << true << false << Navigation::allow;
        QTest::newRow("another site")
            << QStringLiteral("https://elsewhere.org/") << true << false << Navigation::allow;
        QTest::newRow("frame of about")
            << QStringLiteral("about:blank") << false << false << Navigation::allow;
        QTest::newRow("data, blob") << QStringLiteral("blob:https://app.example.com/1") << true << false
                                    << Navigation::allow;
        // The same mail address is opened elsewhere or cancelled depending only on whether the
        // user acted.
        QTest::newRow("mail after a click")
            << QStringLiteral("mailto:a@example.com") << true << true << Navigation::openElsewhere;
        QTest::newRow("mail by script")
            << QStringLiteral("mailto:a@example.com") << true << false << Navigation::cancel;
        // QUrl lower-cases the scheme when it parses, so "TEL:" reaches the rules as "tel".
        QTest::newRow("telephone") << QStringLiteral("TEL:+4930123") << true << true
                                   << Navigation::openElsewhere;
        // A scheme of some other app needs both the main frame and a user action to get as far as
        // a question. From a frame, as in the next row, it is cancelled even after a click.
        QTest::newRow("another app asks")
            << QStringLiteral("zoommtg://zoom.us/join") << true << true << Navigation::confirm;
        QTest::newRow("another app from a frame")
            << QStringLiteral("zoommtg://zoom.us/join") << false << true << Navigation::cancel;
        // For local files and scripts a user action changes nothing.
        QTest::newRow("local file") << QStringLiteral("file:///etc/passwd") << true << true
                                    << Navigation::cancel;
        QTest::newRow("script") << QStringLiteral("javascript:alert(1)") << true << true
                                << Navigation::cancel;
    }
    void navigation() {
        QFETCH(QString, target);
        QFETCH(bool, inMainFrame);
        QFETCH(bool, userActed);
        QFETCH(Navigation, expected);
        QCOMPARE(NotesWebRules::navigation(QUrl(target), inMainFrame, userActed), expected);
    }

    void newWindow_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("userActed");
        QTest::addColumn<NewWindow>("expected");
        const QString app = QStringLiteral("https://app.example.com/board");
        QTest::newRow("same registrable domain")
            << QStringLiteral("https://docs.example.com/help") << app << true << NewWindow::loadHere;
        // "co.uk" is a public suffix, so the registrable domain has three labels here,
        // example.co.uk, and both hosts share it.
        QTest::newRow("under a common second level")
            << QStringLiteral("https://b.example.co.uk/") << QStringLiteral("https://a.example.co.uk/")
            << true << NewWindow::loadHere;
        QTest::newRow("another site")
            << QStringLiteral("https://elsewhere.org/") << app << true << NewWindow::openElsewhere;
        // Comparing just the last two labels would find "co.uk" on both sides and wrongly load
        // this page here.
        QTest::newRow("another co.uk site")
            << QStringLiteral("https://other.co.uk/") << QStringLiteral("https://a.example.co.uk/") << true
            << NewWindow::openElsewhere;
        // A sign-in host is an exception to the domain rule: it loads here although the page
        // belongs to example.com.
        QTest::newRow("a sign-in step") << QStringLiteral("https://accounts.google.com/o/oauth2/auth") << app
                                        << true << NewWindow::loadHere;
        // Without user input even an address of the same domain is dropped.
        QTest::newRow("no input") << QStringLiteral("https://docs.example.com/") << app << false
                                  << NewWindow::drop;
        // Unlike navigation(), a new window for a mail address is dropped even after a click.
        QTest::newRow("not the web") << QStringLiteral("mailto:a@example.com") << app << true
                                     << NewWindow::drop;
        QTest::newRow("no address") << QString() << app << true << NewWindow::drop;
    }
    void newWindow() {
        QFETCH(QString, target);
        QFETCH(QString, page);
        QFETCH(bool, userActed);
        QFETCH(NewWindow, expected);
        QCOMPARE(NotesWebRules::newWindow(QUrl(target), QUrl(page), userActed), expected);
    }

    void twoCrashesReloadTheThirdGivesUp() {
        // Times are in seconds, and the list carries the history from call to call, so the order
        // of the calls matters.
        QList<double> crashes;
        QVERIFY(NotesWebRules::crashed(crashes, 100));
        QVERIFY(NotesWebRules::crashed(crashes, 130));
        // 59.9 seconds after the crash at 100, this is the third within a minute. It must be
        // recorded although the answer is no: at 170 the crash at 100 is too old, and only 130 and
        // 159.9 make that one the third. At 240 even 170 is 70 seconds back.
        QVERIFY(!NotesWebRules::crashed(crashes, 159.9));
        // Within a minute of two others, a crash gives up again at once.
        QVERIFY(!NotesWebRules::crashed(crashes, 170));
        // A minute after the others it loads again.
        QVERIFY(NotesWebRules::crashed(crashes, 240));
    }
};

BRINDLET_TEST(TestNotesWebRules)
#include "tst_NotesWebRules.moc"
