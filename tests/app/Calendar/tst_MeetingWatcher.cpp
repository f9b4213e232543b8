/*
 * Drives a meeting watcher through one day on a manual clock and checks the status text, the
 * reminder card and the refreshes it asks for. The fixture builds the watcher over in-memory
 * displays, windows and sleep monitor, and waits for calendar access before a test begins. A test
 * then adds its meetings, calls startWatching so they are read, and moves time with advanceTo.
 * What follows is read from the recorded texts, the reminder's state, or the card's own widgets.
 */
#include "TestRegistry.h"
#include "app/Calendar/CalendarFixture.h"
#include "app/Calendar/EventReminderController.h"
#include "app/Calendar/EventReminderView.h"
#include "app/Calendar/MeetingWatcher.h"
#include "platform/Desktop/InMemoryWindowManager.h"
#include "platform/Displays/VirtualDisplays.h"
#include "platform/Power/InMemorySleepMonitor.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace brindlet;
using namespace brindlet::test;

namespace {

const QString zoom = QStringLiteral("https://example.zoom.us/j/42?pwd=x");

QDateTime at(int hour, int minute, int second = 0, int msec = 0) {
    return QDateTime(QDate(2025, 3, 10), QTime(hour, minute, second, msec), Qt::UTC);
}

// The watcher is left unstarted by the constructor, so that a test can add its meetings before
// startWatching.
struct WatcherFixture : CalendarFixture {
    VirtualDisplays displays{DisplayInfo::makeVirtual(QSizeF(1512, 982), false)};
    std::shared_ptr<InMemoryWindowManager> windowManager = std::make_shared<InMemoryWindowManager>();
    InMemorySleepMonitor sleep;
    // Declared after the displays, window manager and sleep monitor that it or its reminder is
    // given, so it is destroyed before them.
    std::unique_ptr<MeetingWatcher> watcher;
    // Every status the watcher reports, oldest first; an entry without a value means no text is
    // shown.
    QList<std::optional<QString>> texts;

    explicit WatcherFixture(QDateTime start) : CalendarFixture(start) {
        auto reminder = std::make_unique<EventReminderController>(
            displays, windowManager, true, [this](const QString& usage) { shell.usage(usage); });
        watcher = std::make_unique<MeetingWatcher>(
            MeetingWatcher::Services{shell, settings, service, clock, &sleep}, std::move(reminder),
            [] { return utcCalendar(); });
        // Dates come from the fixture's clock too, so timers and the time of day move together
        // when a test advances it.
        watcher->now = [this] { return now(); };
        QObject::connect(watcher.get(), &MeetingWatcher::statusChanged,
                         [this](const std::optional<QString>& text) { texts.append(text); });
        service.start();
        // Set up before access is asked for; the wait then turns the event loop until a refresh
        // arrives, for at most five seconds.
        QSignalSpy spy(&service, &CalendarService::refreshed);
        service.requestAccess();
        spy.wait(5000);
    }

    void startWatching() {
        watcher->start();
        QVERIFY(refreshed());
    }

    // Moves the clock to the moment (on the anchor's day).
    void advanceTo(const QDateTime& moment) { clock.advance(double(now().msecsTo(moment)) / 1000.0); }

    // Joins event and moment into one string, such as "M soon" or "M now", so a single comparison
    // covers both.
    QString reminderState() const {
        const auto& reminder = watcher->reminder();
        if (!reminder.event())
            return QStringLiteral("none");
        return reminder.event()->eventID + QLatin1Char(' ') + MeetingStatus::rawValue(reminder.moment());
    }
};

} // namespace

class TestMeetingWatcher : public QObject {
    Q_OBJECT

private slots:
    void remindsAtItsMoments() {
        WatcherFixture f(at(9, 50, 7));
        f.addMeeting(QStringLiteral("M"), at(10, 0), 60, zoom);
        f.startWatching();
        QCOMPARE(f.reminderState(), QStringLiteral("none"));
        QVERIFY(f.watcher->reminderScheduled());
        // The soon moment is one minute before the start, 9:59:00. The card is still absent 50 ms
        // after it and there at 100 ms, so it comes slightly late and not early. The now moment at
        // 10:00:00 keeps the same margin.
        f.advanceTo(at(9, 59, 0, 50));
        QCOMPARE(f.reminderState(), QStringLiteral("none"));
        f.advanceTo(at(9, 59, 0, 100));
        QCOMPARE(f.reminderState(), QStringLiteral("M soon"));
        f.advanceTo(at(10, 0, 0, 50));
        QCOMPARE(f.reminderState(), QStringLiteral("M soon"));
        f.advanceTo(at(10, 0, 0, 100));
        QCOMPARE(f.reminderState(), QStringLiteral("M now"));
        // One showing for soon and one for now: the change of moment counts as a new showing
        // although the event is the same.
        QCOMPARE(f.shell.usages.count(QStringLiteral("calendar.reminderShown")), 2);
        QCOMPARE(f.texts.last(), std::optional<QString>(QStringLiteral("M · 1 h left")));
    }

    void nothingScheduledTwentyMinutesOut() {
        WatcherFixture f(at(9, 50, 7));
        f.addMeeting(QStringLiteral("M"), at(10, 10, 7), 30, zoom);
        f.startWatching();
        // The soon moment is 10:09:07, 19 minutes away at 9:50:07 and so beyond the 15-minute
        // limit. At 9:54:30 it is 14 min 37 s away and gets its timer.
        QVERIFY(!f.watcher->reminderScheduled());
        QCOMPARE(f.texts.last(), std::optional<QString>(QStringLiteral("M in 20 min")));
        // A tick after the soon moment comes within 15 minutes schedules it.
        f.advanceTo(at(9, 54, 30));
        QVERIFY(f.watcher->reminderScheduled());
    }

    void wakeAndMidnightRefresh() {
        WatcherFixture f(at(23, 59, 50));
        f.startWatching();
        QSignalSpy refreshed(&f.service, &CalendarService::refreshed);
        f.sleep.wake();
        QVERIFY(refreshed.wait(5000));
        f.advanceTo(at(23, 59, 59, 900));
        // Lets a refresh still under way from the wake be counted now, so it is not taken for the
        // one at midnight.
        QCoreApplication::processEvents();
        const qsizetype beforeMidnight = refreshed.size();
        f.clock.advance(0.2);
        // The advance ends 100 ms into the new day. The refresh may finish during it or later in
        // the event loop, and either will do.
        QVERIFY(refreshed.size() > beforeMidnight || refreshed.wait(5000));
    }

    void cardOnTheVirtualDisplay() {
        // Half a minute before the start the soon moment has already passed, so the card is up as
        // soon as watching begins.
        WatcherFixture f(at(9, 59, 30));
        f.addMeeting(QStringLiteral("Design review"), at(10, 0), 30, zoom);
        f.startWatching();
        const auto& reminder = f.watcher->reminder();
        QVERIFY(reminder.panel() && reminder.panel()->isVisible());
        const QRectF display = f.displays.all().first().frame;
        // Measured from the display's own corner, as the display need not lie at the origin. The
        // card ends 16 short of the width (1156 + 340 = 1496 of 1512) and 12 short of the height
        // (872 + 98 = 970 of 982).
        QCOMPARE(reminder.frame().translated(-display.topLeft()), QRectF(1156, 872, 340, 98));
        // The card can appear while someone is typing elsewhere, so it must neither activate nor
        // take the keyboard.
        QVERIFY(reminder.panel()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(reminder.panel()->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(f.windowManager->calls.first().startsWith(u"prepare sticky"));
        auto* join = reminder.panel()->findChild<QPushButton*>(QStringLiteral("joinReminder.join"));
        auto* dismiss = reminder.panel()->findChild<QPushButton*>(QStringLiteral("joinReminder.dismiss"));
        QVERIFY(join && dismiss);
        // QRect::right() and bottom() give the last pixel inside, hence the + 1 for the true edge.
        // Join ends at 324, 16 short of the card's 340, and Dismiss ends 8 before Join.
        QCOMPARE(join->geometry().right() + 1, 324);
        QCOMPARE(dismiss->geometry().right() + 1, join->x() - 8);
        QCOMPARE(join->geometry().bottom() + 1, 84);
        auto* view = reminder.panel()->findChild<EventReminderView*>();
        // The 30 seconds left are given as a whole minute.
        QVERIFY(view->detailsText().startsWith(u"Starts in 1 min"));
        QVERIFY(view->detailsText().endsWith(u"Zoom"));
        QCOMPARE(view->accessibleName(), QStringLiteral("Design review starts in a minute"));
    }

    void joiningDismissesBothMoments() {
        WatcherFixture f(at(9, 59, 30));
        f.addMeeting(QStringLiteral("M"), at(10, 0), 30, zoom);
        f.startWatching();
        auto* join =
            f.watcher->reminder().panel()->findChild<QPushButton*>(QStringLiteral("joinReminder.join"));
        QTest::mouseClick(join, Qt::LeftButton);
        QCOMPARE(f.reminderState(), QStringLiteral("none"));
        QCOMPARE(f.opened, QStringList{zoom});
        QVERIFY(f.shell.usages.contains(QStringLiteral("calendar.join")));
        // Past the now moment as well: joining at soon also silences the second reminder.
        f.advanceTo(at(10, 0, 1));
        QCOMPARE(f.reminderState(), QStringLiteral("none"));
    }

    void dismissingSoonKeepsNow() {
        WatcherFixture f(at(9, 59, 30));
        f.addMeeting(QStringLiteral("Lunch"), at(10, 0), 30);
        f.startWatching();
        auto* panel = f.watcher->reminder().panel();
        // A meeting without a link has nothing to join, so Dismiss takes the right-hand place at
        // 324 that Join has otherwise.
        QVERIFY(!panel->findChild<QPushButton*>(QStringLiteral("joinReminder.join")));
        auto* dismiss = panel->findChild<QPushButton*>(QStringLiteral("joinReminder.dismiss"));
        QCOMPARE(dismiss->geometry().right() + 1, 324);
        QTest::mouseClick(dismiss, Qt::LeftButton);
        QCOMPARE(f.reminderState(), QStringLiteral("none"));
        // Dismissing answers the soon moment only, so the card returns for now.
        f.advanceTo(at(10, 0, 1));
        QCOMPARE(f.reminderState(), QStringLiteral("Lunch now"));
    }

    void hiddenFromTheMenuBarStillReminds() {
        WatcherFixture f(at(9, 59, 30));
        f.addMeeting(QStringLiteral("A"), at(10, 0), 30, zoom);
        f.addMeeting(QStringLiteral("B"), at(10, 20), 30, zoom);
        f.startWatching();
        QCOMPARE(f.watcher->joinableMeeting()->eventID, QStringLiteral("A"));
        // Hiding passes the menu bar on to B but leaves A's card up: the two choose their meeting
        // separately.
        f.watcher->hideShown();
        QCOMPARE(f.watcher->shown()->meeting.id, QStringLiteral("B"));
        QCOMPARE(f.reminderState(), QStringLiteral("A soon"));
        QVERIFY(f.shell.usages.contains(QStringLiteral("calendar.meetingHidden")));
        f.settings.set(Setting::calendarMenuBar(), false);
        QCOMPARE(f.texts.last(), std::nullopt);
        // Only this setting governs the card; turning it off takes down the one showing and
        // cancels the timer for the next.
        f.settings.set(Setting::calendarJoinReminder(), false);
        QCOMPARE(f.reminderState(), QStringLiteral("none"));
        QVERIFY(!f.watcher->reminderScheduled());
    }
};

BRINDLET_TEST(TestMeetingWatcher)
#include "tst_MeetingWatcher.moc"
