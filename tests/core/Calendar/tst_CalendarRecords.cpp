/*
 * Pins down the value types behind calendar events: occurrence IDs, the choice and recognition of
 * call links, the raw names of access states, and equality. Most slots come in pairs, where the
 * slot ending in _data fills a table and Qt Test runs its partner once per row, reading the
 * columns by name with QFETCH. Events come from one helper with a fixed ID and a one-hour length,
 * so a row needs to vary only the start or the link fields. The slots share no mutable state and
 * can run in any order.
 */
#include "TestRegistry.h"
#include "core/Calendar/CalendarAccess.h"
#include "core/Calendar/CalendarEvent.h"
#include "core/Calendar/CalendarInfo.h"
#include "core/Calendar/CallLinks.h"

#include <QTest>
#include <QTimeZone>

using namespace brindlet;

namespace {

CalendarEvent eventAt(qint64 msecs) {
    CalendarEvent event;
    event.eventID = QStringLiteral("E1");
    event.start = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    event.end = event.start.addSecs(3600);
    return event;
}

const QString zoom = QStringLiteral("https://example.zoom.us/j/123456");
const QString teams = QStringLiteral("https://teams.microsoft.com/l/meetup-join/19%3ameeting");

} // namespace

class TestCalendarRecords : public QObject {
    Q_OBJECT

private slots:
    void occurrenceID_data() {
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<QString>("id");
        // The ID joins the event ID and the start in whole seconds, so 29900 ms gives 29 and not a
        // rounded 30.
        QTest::newRow("29.9 s") << qint64(29900) << "E1@29";
        // Seconds are cut towards zero, not rounded down: -1500 ms gives -1 where a floor would
        // give -2, and -500 ms in the next row gives a plain 0 without a minus sign.
        QTest::newRow("-1.5 s") << qint64(-1500) << "E1@-1";
        QTest::newRow("-0.5 s") << qint64(-500) << "E1@0";
        QTest::newRow("2025") << qint64(1767000000000) << "E1@1767000000";
    }

    void occurrenceID() {
        QFETCH(qint64, msecs);
        QFETCH(QString, id);
        QCOMPARE(eventAt(msecs).id(), id);
    }

    void callLinkOrder_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("found");
        QTest::newRow("url beats notes") << teams << "" << zoom << teams;
        QTest::newRow("location without url") << "" << zoom << "" << zoom;
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << "";
    }

    void callLinkOrder() {
        QFETCH(QString, url);
        QFETCH(QString, location);
        QFETCH(QString, notes);
        QFETCH(QString, found);
        CalendarEvent event = eventAt(0);
        // Only texts given by the row are assigned, so the other fields keep the state of a fresh
        // event. That lets the location row show that the search goes on past a URL that was never
        // set.
        if (!url.isEmpty())
            event.url = QUrl(url);
        if (!location.isEmpty())
            event.location = location;
        if (!notes.isEmpty())
            event.notes = notes;
        const auto link = event.callLink();
        // A missing link is compared as an empty QUrl, which is also what the "nothing" row's
        // empty text turns into.
        QCOMPARE(link ? link->url : QUrl(), QUrl(found));
    }

    void callLinks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("service");
        // The inner link is percent-encoded so that its own characters cannot end the url
        // parameter early. The trailing data parameter checks that only the url parameter is
        // taken.
        const QString wrapped = QStringLiteral("https://eur01.safelinks.protection.outlook.com/?url=") +
                                QString::fromLatin1(QUrl::toPercentEncoding(teams)) +
                                QStringLiteral("&data=x");
        // The first URL in the text belongs to no call service, so the search must continue to the
        // second one instead of giving up.
        QTest::newRow("article first") << "News https://example.org/story then " + zoom << zoom << "zoom";
        QTest::newRow("safe links") << wrapped << teams << "teams";
        QTest::newRow("google redirect")
            << "https://www.google.com/url?q=https%3A%2F%2Facme.webex.com%2Facme%2Fj.php%3FMTID%3Dm1"
            << "https://acme.webex.com/acme/j.php?MTID=m1"
            << "webex";
        // Same host and same q parameter as the row above, but the path is /search. Only the
        // redirect path is unwrapped, so the meeting link inside stays hidden and nothing is
        // found.
        QTest::newRow("google other path")
            << "https://www.google.com/search?q=https%3A%2F%2Fmeet.google.com%2Fabc"
            << ""
            << "";
        QTest::newRow("trailing full stop") << "Join at https://meet.google.com/abc-defg-hij."
                                            << "https://meet.google.com/abc-defg-hij"
                                            << "meet";
        QTest::newRow("closing parenthesis") << "(https://meet.google.com/abc-defg-hij)"
                                             << "https://meet.google.com/abc-defg-hij"
                                             << "meet";
        QTest::newRow("zoom app") << "zoommtg://zoom.us/join?confno=1"
                                  << "zoommtg://zoom.us/join?confno=1"
                                  << "zoom";
        QTest::newRow("teams app") << "msteams:/l/meetup-join/x"
                                   << "msteams:/l/meetup-join/x"
                                   << "teams";
        QTest::newRow("facetime capitals") << "FACETIME-AUDIO:+15551234"
                                           << "FACETIME-AUDIO:+15551234"
                                           << "facetime";
        // The host alone is not enough: a sign-in page is passed over and the later meeting link
        // wins.
        QTest::newRow("zoom sign-in, then meet") << "https://zoom.us/signin https://meet.google.com/abc"
                                                 << "https://meet.google.com/abc"
                                                 << "meet";
        QTest::newRow("meet home") << "https://meet.google.com/"
                                   << ""
                                   << "";
        QTest::newRow("slack huddle") << "https://app.slack.com/huddle/T1/C1"
                                      << "https://app.slack.com/huddle/T1/C1"
                                      << "slack";
        QTest::newRow("slack other") << "https://app.slack.com/client/T1"
                                     << ""
                                     << "";
    }

    void callLinks() {
        QFETCH(QString, text);
        QFETCH(QString, url);
        QFETCH(QString, service);
        // The texts are searched as a list of optionals. The leading nullopt checks that an absent
        // text is skipped and does not end the search.
        const auto link = CallLinks::find({std::nullopt, text});
        QCOMPARE(link ? link->url : QUrl(), QUrl(url));
        QCOMPARE(link ? CallLinks::rawValue(link->service) : QString(), service);
    }

    void fiveWrappersPeelFour() {
        QString url = zoom;
        QStringList layers{url};
        for (int i = 0; i < 5; ++i) {
            // Each pass encodes the whole previous URL again, so every layer needs its own
            // decoding step. After the loop layers[0] has five wrappers, layers[4] has one and
            // layers[5] is the bare link.
            url = QStringLiteral("https://www.google.com/url?q=") +
                  QString::fromLatin1(QUrl::toPercentEncoding(url));
            layers.prepend(url);
        }
        // layers[0] is five deep; four peels leave the innermost redirect.
        QCOMPARE(CallLinks::unwrap(QUrl(layers[0])), QUrl(layers[4]));
        // Four wrappers are exactly the limit, so this one comes out as the bare link.
        QCOMPARE(CallLinks::unwrap(QUrl(layers[1])), QUrl(zoom));
    }

    void accessRawValues() {
        for (const char* raw : {"notDetermined", "denied", "restricted", "writeOnly", "fullAccess"}) {
            const auto access = CalendarAccesses::fromRaw(QString::fromLatin1(raw));
            QVERIFY(access);
            QCOMPARE(CalendarAccesses::rawValue(*access), QString::fromLatin1(raw));
        }
        // Matching is case-sensitive, and a name outside the five above gives no value instead of
        // a default.
        QVERIFY(!CalendarAccesses::fromRaw(QStringLiteral("FullAccess")));
        QVERIFY(!CalendarAccesses::fromRaw(QStringLiteral("authorized")));
    }

    void equality() {
        CalendarInfo red{
            QStringLiteral("c1"), QStringLiteral("Work"), {1, 0, 0}, QStringLiteral("Online"), true};
        CalendarInfo blue = red;
        // Only the colour differs, so the comparison below fails if equality looks at the ID and
        // title alone.
        blue.color = {0, 0, 1};
        QVERIFY(red != blue);
        QCOMPARE(eventAt(1000), eventAt(1000));
    }
};

// The .moc include after this line is needed because a class with Q_OBJECT is defined in a source
// file, not in a header.
BRINDLET_TEST(TestCalendarRecords)
#include "tst_CalendarRecords.moc"
