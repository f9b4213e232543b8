#include "TestRegistry.h"
#include "e2e/AppProcess.h"
#include "e2e/CalendarService.h"
#include "e2e/DataFolder.h"
#include "e2e/RemoteControl.h"
#include "e2e/ScreenColours.h"
#include "platform/CalendarStore/Eds/SecondClient.h"
#include "platform/CalendarStore/EdsCalendarSource.h"
#include "remote/LineChannel.h"
#include "remote/RemoteResponse.h"

#include <QColor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QScopeGuard>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QUrl>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

// Xlib's macros (Bool, None) last, after every header that uses those names.
#include "app/x11/XTestKeyboard.h"
#include "app/x11/XTestPointer.h"
#include "e2e/XSession.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace brindlet::e2e;

namespace {

// The panel shows the calendar column alone, and no join reminder: the events these tests make
// start at fixed times of the day, and one starting while a test runs would bring the reminder over
// the column's header.
bool showCalendarOnly(const QString& path) {
    QJsonObject values = settings(path);
    values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("calendar")});
    values.insert(QStringLiteral("calendar.joinReminder"), false);
    return writeSettings(path, values);
}

} // namespace

// The calendar column over the desktop's calendar store, as a user meets them in the application.
class TestCalendarEndToEnd : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and each data row. The tests take published()
    // turning true as the sign that the application they started is up, so it must first be false
    // again. A previous application still leaving the bus would otherwise let that wait pass
    // before the new one is ready.
    void init() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus (dbus-run-session)");
        QTRY_VERIFY_WITH_TIMEOUT(!published(), 10000);
    }

    // Over the desktop's calendar store: a meeting in the user's calendar brings the join
    // reminder without taking the keyboard, and its Join, a click or the bus's JoinMeeting,
    // hands the call link to the desktop.
    void joinsTheNextMeetingOfTheCalendarStore() {
        // Declared before the application so that it is destroyed after it: the folder is deleted
        // only once the process object that uses it has gone.
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());

        // The store runs on this test's private bus, with its own folders (PrivateSession.sh).
        const QString link = QStringLiteral("https://example.zoom.us/j/815?pwd=hush");
        {
            // The inner block ends this client before the application starts. What the application
            // finds comes from the store, not from an object the two share.
            brindlet::EdsCalendarSource store;
            QVERIFY2(awaited(store.requestAccess()) == brindlet::CalendarAccess::fullAccess,
                     "Evolution Data Server did not answer on the session bus");
            // Soon enough for the reminder to be due during the test, yet still ahead while the
            // test looks for it. The two waits after the application's start, 20 s for the bus and
            // 20 s for the reminder, use at most 40 of these 50 seconds.
            const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(50);
            // The values go by position: title, start, end, the all-day flag, and further on the
            // calendar's id. This meeting lasts 1800 s, half an hour, and the flag is false
            // because the reminder needs a time of day.
            brindlet::EventDraft meeting{
                QStringLiteral("Design review"),   start, start.addSecs(1800), false, std::nullopt,
                QStringLiteral("system-calendar"), {},    std::nullopt};
            meeting.text.url = QUrl(link);
            // There are two layers to check. The outer value is there only if the store's answer
            // arrived at all, and the inner one only if the store accepted the event. Looking at
            // the outer one alone would take a refusal for a saved meeting.
            const auto saved = awaited(store.saveEvent(meeting, std::nullopt, brindlet::EditSpan::thisEvent));
            QVERIFY2(saved && saved->has_value(), "the store did not keep the fixture meeting");
        }

        // The desktop's opener is a stand-in that notes what it was handed.
        QTemporaryDir tools;
        const QString opened = tools.filePath(QStringLiteral("opened.txt"));
        QFile opener(tools.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        // Only %1 is a place marker for arg(); %s stays for the shell's printf. The script appends
        // one line per call with >>, so a link handed over twice leaves two lines and the test can
        // count the calls.
        opener.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(opened).toUtf8());
        // Closed before anything runs it: closing writes out the buffered text, and Linux refuses
        // to execute a file that is still open for writing.
        opener.close();
        QVERIFY(
            opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // A browser is installed: the app hands a link over only when something takes its scheme.
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("XDG_DATA_HOME/applications"))));
        QFile browser(home.filePath(QStringLiteral("XDG_DATA_HOME/applications/stand-in-browser.desktop")));
        QVERIFY(browser.open(QIODevice::WriteOnly));
        // Only the MimeType line matters to the test, since it claims the http and https schemes.
        // Should the entry ever be launched, the command true takes the link, does nothing and
        // succeeds.
        browser.write("[Desktop Entry]\nType=Application\nName=Stand-in Browser\nExec=true %u\n"
                      "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n");
        browser.close();
        // Reads the file anew on every call, so it can be polled. The script ends each link with a
        // newline, and SkipEmptyParts drops the empty piece after the last one: two calls give a
        // list of two, not three.
        const auto openedLinks = [&] {
            QFile file(opened);
            return file.open(QIODevice::ReadOnly)
                       ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                       : QStringList();
        };

        // Another application has the keyboard.
        QLineEdit editor(QStringLiteral("Typing in another window"));
        editor.setGeometry(200, 200, 420, 60);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // Only a request to the X server. The comparison below therefore polls the focus the
        // server reports, on a connection separate from Qt's, and the test goes on only when the
        // editor really has the keyboard. Without that, the later focus checks would prove
        // nothing.
        editor.activateWindow();
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        QTRY_COMPARE(inputFocus(display.get()), Window(editor.winId()));

        AppProcess app(home.path());
        app.start({},
                  {{QStringLiteral("PATH"), tools.path() + QLatin1Char(':') + qEnvironmentVariable("PATH")},
                   {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}},
                  false);
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        std::optional<QRect> reminder;
        // The window is known by its size alone, 340 by 98, the first mapped top-level window that
        // has it. The assignment inside the condition keeps the rectangle of the successful
        // attempt for the click below.
        QTRY_VERIFY_WITH_TIMEOUT((reminder = mappedWindow(display.get(), QSize(340, 98))), 20000);
        QCOMPARE(inputFocus(display.get()), Window(editor.winId()));

        // Join is the rightmost button, its right edge 16 px inside the reminder's.
        brindlet::test::XTestPointer pointer;
        QVERIFY(pointer.isOpen());
        // Works out to 304, 74 from the reminder's corner. The button's right edge is at 340 - 16
        // = 324, and 20 px further left is inside it. With the reminder at 100, 50 the pointer
        // goes to 404, 124 on the screen. A change to the reminder's size or margins needs new
        // numbers here and in the two searches by size.
        pointer.moveTo(reminder->topLeft() + QPoint(340 - 16 - 20, 84 - 10));
        pointer.button(true);
        pointer.button(false);
        QTRY_COMPARE_WITH_TIMEOUT(openedLinks(), QStringList{link}, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!mappedWindow(display.get(), QSize(340, 98)), 10000);
        // Checked again after the click and after the window has gone, as either could have moved
        // the keyboard away from the editor.
        QCOMPARE(inputFocus(display.get()), Window(editor.winId()));

        // The reminder is gone by now, so this goes through the bus alone. The meeting can be
        // joined a second time, and the same link is then in the list twice.
        QCOMPARE(call(QStringLiteral("JoinMeeting")).type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(openedLinks(), (QStringList{link, link}), 10000);

        // The log is searched only after the process has ended, so messages written while it shuts
        // down are covered too. The word looked for is the pwd value of the meeting's link.
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        // The call link's password reaches no log.
        QVERIFY(!app.errors().contains(QStringLiteral("hush")));
    }

    // Over the desktop's calendar store: the Calendar column shows a calendar's event as a dot in
    // the month and a row in the day's list, in the calendar's colour.
    void theCalendarColumnShowsTheStoresEvents() {
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        // The whole settings object is read, changed in two places and written back before the
        // application starts, so the other seeded values stay as they were.
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("calendar")});
        QVERIFY(writeSettings(path, values));

        // The colour looked for on the screen if the store lists no such calendar or gives it a
        // colour without exactly three components. Otherwise the loop below replaces it with the
        // calendar's own.
        QColor colour(142, 142, 147);
        {
            brindlet::EdsCalendarSource store;
            QVERIFY2(awaited(store.requestAccess()) == brindlet::CalendarAccess::fullAccess,
                     "Evolution Data Server did not answer on the session bus");
            const auto calendars = awaited(store.calendars());
            QVERIFY(calendars);
            // The store gives the components as fractions from 0 to 1, as fromRgbF() takes them:
            // 1.0 becomes 255. The size is checked before the three are indexed.
            for (const brindlet::CalendarInfo& info : *calendars)
                if (info.id == u"system-calendar" && info.color.size() == 3)
                    colour =
                        QColor::fromRgbF(float(info.color[0]), float(info.color[1]), float(info.color[2]));
            // All day today: never drawn as past, whatever the hour of the run.
            const QDateTime today = QDateTime(QDate::currentDate(), QTime(0, 0));
            // An all-day event runs from midnight to the next midnight, so a single day needs
            // addDays(1) as its end.
            brindlet::EventDraft offsite{
                QStringLiteral("Team offsite"),    today, today.addDays(1), true, std::nullopt,
                QStringLiteral("system-calendar"), {},    std::nullopt};
            const auto saved = awaited(store.saveEvent(offsite, std::nullopt, brindlet::EditSpan::thisEvent));
            QVERIFY2(saved && saved->has_value(), "the store did not keep the fixture event");
        }

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        AppProcess app(home.path());
        app.start({}, {{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}}, false);
        const auto printLog = logOnFailure(app);
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        const int width = DisplayWidth(display.get(), DefaultScreen(display.get()));
        // Counts windows as wide as the screen, through the whole tree and not only at its top,
        // since a window manager's frame may hold the panel one level down.
        const auto panels = [&] {
            return viewableOfWidth(display.get(), DefaultRootWindow(display.get()), width);
        };
        // Taken before the panel opens, because other windows may be as wide as the screen. Only
        // growth is asked for, not exactly one more: a frame and the window in it can both have
        // this width and count as two.
        const int closed = panels();
        QCOMPARE(call(QStringLiteral("OpenPanel")).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY_WITH_TIMEOUT(panels() > closed, 10000);
        ColourMarks marks;
        // The comma first stores a new reading and then tests it, so each attempt looks at a fresh
        // screenshot. Both marks must be in the same picture: the dot in the month and the bar of
        // the row in the day's list. A half-painted panel simply leads to another attempt.
        QTRY_VERIFY_WITH_TIMEOUT(
            (marks = colourMarks(rootImage(display.get()), colour), marks.bar && marks.dot), 20000);
        QVERIFY(rootImage(display.get())
                    .save(brindlet::test::artifactsPath(QStringLiteral("calendar-month-eds.png"))));
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));

        // Narrow and low, in a window of its own: the day's events show in the popover under the
        // day clicked, not in a list under the month.
        values = settings(path);
        // The settings were read again after the first application ended, so anything it wrote
        // itself is kept and only the floating column is added.
        values.insert(QStringLiteral("floating.columns"),
                      QJsonArray{QJsonObject{{QStringLiteral("column"), QStringLiteral("calendar")},
                                             {QStringLiteral("frame"), QJsonArray{300, 200, 340, 260}}}});
        QVERIFY(writeSettings(path, values));
        AppProcess narrow(home.path());
        narrow.start({QStringLiteral("--remote-control")},
                     {{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}}, false);
        // QVERIFY leaves the function at the first failure, so the log has to be printed from a
        // guard. It is declared after the process object and therefore runs before that object is
        // destroyed.
        const auto printNarrowLog = qScopeGuard([&narrow] {
            if (QTest::currentTestFailed())
                qWarning().noquote() << narrow.errors();
        });
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        // Numbers the requests on the channel. It is raised for every one, also for each attempt
        // of a poll, so no two requests carry the same number.
        std::int64_t asked = 0;
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT((marks = colourMarks(rootImage(display.get()), colour), marks.dot), 20000);
        // The dot has been seen in this same reading, so the column is painted and a missing bar
        // really means that there is no list under the month. Without this check the bar expected
        // after the click could have been there all along.
        QVERIFY(!marks.bar);
        // The picture starts at 0, 0 of the root window, so a position found in it is also a
        // position on the screen and needs no conversion.
        XTestFakeMotionEvent(display.get(), 0, marks.dotAt.x(), marks.dotAt.y(), CurrentTime);
        XTestFakeButtonEvent(display.get(), 1, True, CurrentTime);
        XTestFakeButtonEvent(display.get(), 1, False, CurrentTime);
        XSync(display.get(), False);
        QTRY_VERIFY_WITH_TIMEOUT(colourMarks(rootImage(display.get()), colour).bar, 20000);
        QVERIFY(rootImage(display.get())
                    .save(brindlet::test::artifactsPath(QStringLiteral("calendar-day-eds.png"))));

        // A double click on the day opens the event form; a title and Return make the event in the
        // store.
        QVERIFY(widgetRect(*channel, ++asked, "calendar.dayPopover"));
        // The form must be away before the double click, or the wait below could be satisfied by
        // one that was already open.
        QVERIFY(widgetHidden(*channel, ++asked, "calendar.formWindow"));
        // The single click on the same spot was a moment ago. doubleClick() holds its first press
        // back beyond the double-click time, so that click cannot pair with it.
        doubleClick(display.get(), marks.dotAt);
        // The title is typed once the form's window has the keyboard.
        std::optional<QRect> form;
        QTRY_VERIFY_WITH_TIMEOUT((form = widgetRect(*channel, ++asked, "calendar.formWindow")) &&
                                     focusedAt(display.get(), *form),
                                 20000);
        type(display.get(), "lunch");
        // Gives the form time to draw the typed letters before its picture is taken. Only the
        // picture depends on this pause; the event itself is checked in the store.
        QTest::qWait(300);
        QVERIFY(
            rootImage(display.get()).save(brindlet::test::artifactsPath(QStringLiteral("event-form.png"))));
        type(display.get(), "\n");
        // A client of the test's own reads the result, so the check shows that the event reached
        // the store and not merely the application's view of it.
        brindlet::EdsCalendarSource reader;
        QCOMPARE(awaited(reader.requestAccess()), brindlet::CalendarAccess::fullAccess);
        const QDateTime today(QDate::currentDate(), QTime(0, 0));
        // A read that brings no answer counts as not stored yet and the poll goes on. The range is
        // two days long, so an event begun late today that runs past midnight lies inside it as
        // well.
        const auto stored = [&] {
            const auto events = awaited(reader.events(today, today.addDays(2)));
            return events &&
                   std::any_of(events->cbegin(), events->cend(),
                               [](const brindlet::CalendarEvent& event) { return event.title == u"lunch"; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(stored(), 30000);

        // "New Event" under the day's events starts an event there.
        QTRY_VERIFY_WITH_TIMEOUT(widgetHidden(*channel, ++asked, "calendar.formWindow"), 20000);
        click(display.get(), marks.dotAt);
        std::optional<QPoint> newEvent;
        QTRY_VERIFY_WITH_TIMEOUT((newEvent = widgetCentre(*channel, ++asked, "calendar.newEvent")), 20000);
        click(display.get(), *newEvent);
        // The first form and this one answer to the same name. That is why the test waited for the
        // first to be hidden before clicking: a form still closing would pass for the new one.
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, ++asked, "calendar.formWindow"), 20000);
        narrow.terminate();
        QVERIFY(narrow.process().waitForFinished(30000));
    }

    // The calendar libraries without their services (the distribution ships them apart): the
    // column shows its access view with "Try Again" rather than an empty month.
    void withoutTheCalendarServicesTheColumnSaysSo() {
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QVERIFY(showCalendarOnly(path));
        // A session bus of its own that activates nothing.
        QProcess bus;
        bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=" BRINDLET_SOURCE_DIR
                                  "/tests/platform/CalendarStore/NoEds/session-without-services.conf"),
                   QStringLiteral("--print-address=1"), QStringLiteral("--nofork")});
        const auto endBus = qScopeGuard([&bus] {
            bus.kill();
            bus.waitForFinished(5000);
        });
        QVERIFY(bus.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(bus.canReadLine(), 10000);
        const QString address = QString::fromLocal8Bit(bus.readLine()).trimmed();
        QVERIFY(!address.isEmpty());

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        std::int64_t id = 0;
        for (const char* appearance : {"light", "dark"}) {
            AppProcess app(home.path());
            const auto printLog = logOnFailure(app);
            const std::unique_ptr<brindlet::LineChannel> channel =
                openedPanel(app, home.path(),
                            {{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address},
                             {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}},
                            id, {QStringLiteral("--appearance"), QString::fromLatin1(appearance)});
            QVERIFY2(channel, "the panel did not open");
            QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"),
                                      20000);
            std::optional<QRect> access;
            QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "calendar.access.button") &&
                                         (access = widgetRect(*channel, id++, "calendar.access")),
                                     20000);
            QVERIFY(widgetHidden(*channel, id++, "calendar.month"));
            const QString name =
                QStringLiteral("calendar-no-access%1.png")
                    .arg(qstrcmp(appearance, "dark") == 0 ? QStringLiteral("-dark") : QString());
            QVERIFY(settledShot(display.get(),
                                access->adjusted(-60, -60, 60, 60) & rootImage(display.get()).rect())
                        .save(brindlet::test::artifactsPath(name)));
            app.terminate();
            QVERIFY(app.process().waitForFinished(30000));
        }
    }

    // Events another program wrote, edited through the column: a new title keeps the event's own
    // zone and times; a change from an occurrence on keeps a counted series' count; the form sits
    // beside its day, never over it, also with the column at the screen's left edge.
    void columnEditsKeepWhatAnotherProgramWrote() {
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QVERIFY(showCalendarOnly(path));

        // Today in the application's zone holds only the events written here.
        const QTimeZone berlin("Europe/Berlin");
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(berlin).date();
        const QDateTime dayStart(today, QTime(0, 0), berlin);
        brindlet::test::SecondClient other(QStringLiteral("system-calendar"));
        QVERIFY2(other.error().isEmpty(), qPrintable(other.error()));
        for (const auto& i : other.instances({}, dayStart, dayStart.addDays(1), "Europe/Berlin"))
            other.remove(i.uid);
        const auto vcalendar = [](const QString& body) {
            return QStringLiteral("BEGIN:VCALENDAR\nPRODID:-//Elsewhere//Calendar 1.0//EN\nVERSION:2.0\n") +
                   body + QStringLiteral("END:VCALENDAR\n");
        };
        const auto vevent = [](const char* uid, const QString& times) {
            return QStringLiteral("BEGIN:VEVENT\nUID:%1\nSUMMARY:%1\nDTSTAMP:20260101T000000Z\n")
                       .arg(QString::fromLatin1(uid)) +
                   times + QStringLiteral("END:VEVENT\n");
        };
        const auto lines = [&other](const char* uid, const QString& name) {
            QStringList out;
            for (QString component : other.raw(QString::fromLatin1(uid))) {
                component.replace(QStringLiteral("\r\n "), QString()).replace(QStringLiteral("\r\n"), "\n");
                for (const QString& line : component.split(u'\n'))
                    if (line.startsWith(name + u':') || line.startsWith(name + u';'))
                        out.append(line);
            }
            return out;
        };
        // As Outlook writes it: the zone named after Windows and defined beside the event.
        const QString day = today.toString(QStringLiteral("yyyyMMdd"));
        const QString easternZone = QStringLiteral(
            "BEGIN:VTIMEZONE\nTZID:Eastern Standard Time\nBEGIN:STANDARD\nDTSTART:16011104T020000\n"
            "RRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11\nTZOFFSETFROM:-0400\nTZOFFSETTO:-0500\nEND:STANDARD\n"
            "BEGIN:DAYLIGHT\nDTSTART:16010311T020000\nRRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3\n"
            "TZOFFSETFROM:-0500\nTZOFFSETTO:-0400\nEND:DAYLIGHT\nEND:VTIMEZONE\n");
        QVERIFY2(other.import(vcalendar(
                     easternZone +
                     vevent("windows", QStringLiteral("DTSTART;TZID=Eastern Standard Time:%1T100000\n"
                                                      "DTEND;TZID=Eastern Standard Time:%1T110000\n")
                                           .arg(day)))),
                 qPrintable(other.error()));
        const QStringList starts = lines("windows", QStringLiteral("DTSTART"));
        const QStringList ends = lines("windows", QStringLiteral("DTEND"));
        QCOMPARE(starts.size(), 1);

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        const QList<std::pair<QString, QString>> variables{
            {QStringLiteral("TZ"), QStringLiteral("Europe/Berlin")},
            {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}};
        std::int64_t id = 0;
        // Opens the first event of today's list in the form and gives it a new title.
        const auto retitle = [&](brindlet::LineChannel& channel, const char* title) {
            std::optional<QRect> row;
            std::optional<QRect> form;
            return QTest::qWaitFor([&] { return bool(row = widgetRect(channel, id++, "calendar.event")); },
                                   20000) &&
                   (doubleClick(display.get(), row->center()),
                    QTest::qWaitFor(
                        [&] {
                            return (form = widgetRect(channel, id++, "calendar.formWindow")) &&
                                   focusedAt(display.get(), *form);
                        },
                        20000)) &&
                   (keys.chord({XK_Control_L, XK_a}), type(display.get(), title), true);
        };

        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), variables, id);
        const auto keepState = stateOnFailure(display.get(), channel);
        QVERIFY2(channel, "the panel did not open");
        std::optional<QRect> month;
        QTRY_VERIFY_WITH_TIMEOUT((month = widgetRect(*channel, id++, "calendar.month")), 20000);
        // The month fills once the store has answered.
        QRect circle;
        QTRY_VERIFY_WITH_TIMEOUT(!(circle = todaysCircle(rootImage(display.get()), *month)).isEmpty(), 20000);
        QVERIFY(retitle(*channel, "renamed"));
        // The form points at today's cell from beside it: at the left edge, from its right.
        const std::optional<QRect> form = widgetRect(*channel, id++, "calendar.formWindow");
        QVERIFY(form);
        QVERIFY2(!form->intersects(circle),
                 qPrintable(QStringLiteral("the form at %1,%2 covers today at %3,%4")
                                .arg(form->x())
                                .arg(form->y())
                                .arg(circle.x())
                                .arg(circle.y())));
        QVERIFY(rootImage(display.get())
                    .save(brindlet::test::artifactsPath(QStringLiteral("calendar-form-left-edge.png"))));
        type(display.get(), "\n");
        QTRY_COMPARE_WITH_TIMEOUT(lines("windows", QStringLiteral("SUMMARY")),
                                  QStringList{QStringLiteral("SUMMARY:renamed")}, 30000);
        QCOMPARE(lines("windows", QStringLiteral("DTSTART")), starts);
        QCOMPARE(lines("windows", QStringLiteral("DTEND")), ends);
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));

        // Weekly, eight times, today the fourth: renamed from today on through the question.
        QVERIFY2(other.remove(QStringLiteral("windows")), qPrintable(other.error()));
        const QString first = today.addDays(-21).toString(QStringLiteral("yyyyMMdd"));
        QVERIFY2(
            other.import(vcalendar(vevent("series", QStringLiteral("DTSTART;TZID=Europe/Berlin:%1T180000\n"
                                                                   "DTEND;TZID=Europe/Berlin:%1T190000\n"
                                                                   "RRULE:FREQ=WEEKLY;COUNT=8\n")
                                                        .arg(first)))),
            qPrintable(other.error()));
        const auto counted = [&] {
            QHash<QString, int> titles;
            for (const auto& i :
                 other.instances({}, dayStart.addDays(-22), dayStart.addDays(60), "Europe/Berlin"))
                ++titles[i.summary];
            return QStringLiteral("%1 series, %2 later")
                .arg(titles.value("series"))
                .arg(titles.value("later"));
        };
        QCOMPARE(counted(), QStringLiteral("8 series, 0 later"));
        AppProcess again(home.path());
        const auto printAgainLog = logOnFailure(again);
        channel = openedPanel(again, home.path(), variables, id);
        const auto keepAgainState = stateOnFailure(display.get(), channel);
        QVERIFY2(channel, "the panel did not open");
        QVERIFY(retitle(*channel, "later\n"));
        std::optional<QPoint> future;
        QTRY_VERIFY_WITH_TIMEOUT((future = widgetCentre(*channel, id++, "dialog.button2")), 20000);
        click(display.get(), *future);
        QTRY_COMPARE_WITH_TIMEOUT(counted(), QStringLiteral("3 series, 5 later"), 30000);

        // "New Event" under today's events starts an event there.
        QTRY_VERIFY_WITH_TIMEOUT(widgetHidden(*channel, id++, "calendar.formWindow"), 20000);
        std::optional<QPoint> newEvent;
        QTRY_VERIFY_WITH_TIMEOUT((newEvent = widgetCentre(*channel, id++, "calendar.newEvent")), 20000);
        click(display.get(), *newEvent);
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "calendar.formWindow"), 20000);
        again.terminate();
        QVERIFY(again.process().waitForFinished(30000));
        for (const auto& i :
             other.instances({}, dayStart.addDays(-22), dayStart.addDays(60), "Europe/Berlin"))
            other.remove(i.uid);
    }

    // Another program wrote 2 MB of notes on one line: the event's form opens at once while the
    // application keeps answering, shows their start, and a new title keeps them byte for byte.
    void longNotesOpenAtOnceAndStayAsWritten() {
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QVERIFY(showCalendarOnly(path));
        const QTimeZone berlin("Europe/Berlin");
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(berlin).date();
        const QDateTime dayStart(today, QTime(0, 0), berlin);
        brindlet::test::SecondClient other(QStringLiteral("system-calendar"));
        QVERIFY2(other.error().isEmpty(), qPrintable(other.error()));
        for (const auto& i : other.instances({}, dayStart, dayStart.addDays(1), "Europe/Berlin"))
            other.remove(i.uid);
        // Words, and a no-break space the notes field would turn into a plain one.
        QString notes = QStringLiteral("Start\u00a0of the notes ");
        while (notes.size() < 2'000'000)
            notes += QStringLiteral("abcdefghi ");
        const QString day = today.toString(QStringLiteral("yyyyMMdd"));
        QVERIFY2(other.import(
                     QStringLiteral("BEGIN:VCALENDAR\nPRODID:-//Elsewhere//Calendar 1.0//EN\nVERSION:2.0\n"
                                    "BEGIN:VEVENT\nUID:notes\nSUMMARY:notes\nDTSTAMP:20260101T000000Z\n"
                                    "DTSTART;TZID=Europe/Berlin:%1T100000\n"
                                    "DTEND;TZID=Europe/Berlin:%1T110000\nDESCRIPTION:%2\n"
                                    "END:VEVENT\nEND:VCALENDAR\n")
                         .arg(day, notes)),
                 qPrintable(other.error()));
        const auto description = [&other] {
            QString component = other.raw(QStringLiteral("notes")).value(0);
            component.replace(QStringLiteral("\r\n "), QString()).replace(QStringLiteral("\r\n"), "\n");
            return component.section(QStringLiteral("\nDESCRIPTION:"), 1).section(u'\n', 0, 0);
        };
        const QString stored = description();
        QVERIFY(stored.size() >= 2'000'000);

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        const QList<std::pair<QString, QString>> variables{
            {QStringLiteral("TZ"), QStringLiteral("Europe/Berlin")}};
        std::int64_t id = 0;
        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), variables, id);
        const auto keepState = stateOnFailure(display.get(), channel);
        QVERIFY2(channel, "the panel did not open");
        std::optional<QRect> row;
        QTRY_VERIFY_WITH_TIMEOUT((row = widgetRect(*channel, id++, "calendar.event")), 20000);
        doubleClick(display.get(), row->center());
        // Asked over and over for three seconds, the application answers each time; then the form
        // is there.
        QElapsedTimer asking;
        asking.start();
        std::optional<QRect> form;
        while (asking.elapsed() < 3000 * BRINDLET_SLOWDOWN) {
            const brindlet::RemoteResponse answer = ask(*channel, id++, "panel.state");
            QVERIFY2(answer.ok, "the application stopped answering");
        }
        QVERIFY2((form = widgetRect(*channel, id++, "calendar.formWindow")), "no form three seconds on");
        QVERIFY(widgetRect(*channel, id++, "calendar.form.notesCut"));
        QTRY_VERIFY_WITH_TIMEOUT(focusedAt(display.get(), *form), 20000);
        QVERIFY(rootImage(display.get())
                    .save(brindlet::test::artifactsPath(QStringLiteral("calendar-form-long-notes.png"))));
        keys.chord({XK_Control_L, XK_a});
        type(display.get(), "renamed\n");
        QTRY_COMPARE_WITH_TIMEOUT(
            other.raw(QStringLiteral("notes")).value(0).contains(QStringLiteral("SUMMARY:renamed")), true,
            30000);
        QVERIFY2(description() == stored, "the notes changed");
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        other.remove(QStringLiteral("notes"));
    }

    // The calendar factory killed, as a crash or an update does, and started again by another
    // client: the column follows the calendars again, without a restart of the application.
    void theColumnFollowsTheCalendarsAfterTheirServiceRestarts() {
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QVERIFY(showCalendarOnly(path));
        const QTimeZone berlin("Europe/Berlin");
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(berlin).date();
        const QDateTime dayStart(today, QTime(0, 0), berlin);
        const QString day = today.toString(QStringLiteral("yyyyMMdd"));
        const auto event = [&day](const char* uid) {
            return QStringLiteral("BEGIN:VCALENDAR\nPRODID:-//Elsewhere//Calendar 1.0//EN\nVERSION:2.0\n"
                                  "BEGIN:VEVENT\nUID:%1\nSUMMARY:%1\nDTSTAMP:20260101T000000Z\n"
                                  "DTSTART;TZID=Europe/Berlin:%2T100000\nDTEND;TZID=Europe/Berlin:%2T110000\n"
                                  "END:VEVENT\nEND:VCALENDAR\n")
                .arg(QString::fromLatin1(uid), day);
        };
        {
            brindlet::test::SecondClient other(QStringLiteral("system-calendar"));
            QVERIFY2(other.error().isEmpty(), qPrintable(other.error()));
            for (const auto& i : other.instances({}, dayStart, dayStart.addDays(1), "Europe/Berlin"))
                other.remove(i.uid);
            QVERIFY2(other.import(event("before")), qPrintable(other.error()));
        }
        const QList<std::pair<QString, QString>> variables{
            {QStringLiteral("TZ"), QStringLiteral("Europe/Berlin")},
            // A failure then tells whether the calendars were opened again.
            {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}};
        std::int64_t id = 0;
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), variables, id);
        const auto keepState = stateOnFailure(display.get(), channel);
        QVERIFY2(channel, "the panel did not open");
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "calendar.event"), 20000);

        const uint old = killCalendarFactory();
        QVERIFY(old != 0);
        QTRY_VERIFY_WITH_TIMEOUT(pidOnBus(calendarFactory) != old, 10000);
        // Another client starts the factory again and changes the day: the column shows it.
        brindlet::test::SecondClient other(QStringLiteral("system-calendar"));
        QVERIFY2(other.error().isEmpty(), qPrintable(other.error()));
        QVERIFY2(other.remove(QStringLiteral("before")), qPrintable(other.error()));
        QTRY_VERIFY_WITH_TIMEOUT(widgetHidden(*channel, id++, "calendar.event"), 20000);
        QVERIFY2(other.import(event("after")), qPrintable(other.error()));
        if (!QTest::qWaitFor([&] { return bool(widgetRect(*channel, id++, "calendar.event")); }, 20000)) {
            // Which calendar services run, and what another client reads from them.
            QStringList services;
            for (const QString& name : busNames())
                if (name.startsWith(QStringLiteral("org.gnome.evolution.dataserver.")))
                    services.append(name + u' ' + QString::number(pidOnBus(name)));
            QStringList read;
            for (const auto& i : other.instances({}, dayStart, dayStart.addDays(1), "Europe/Berlin"))
                read.append(i.uid);
            QFAIL(qPrintable(QStringLiteral("not shown; running: %1; another client reads: %2")
                                 .arg(services.join(u", "), read.join(u", "))));
        }
        QVERIFY(
            rootImage(display.get())
                .save(brindlet::test::artifactsPath(QStringLiteral("calendar-after-service-restart.png"))));
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        other.remove(QStringLiteral("after"));
    }

    // An event's form open with a new title typed, the calendar factory killed, as a crash or an
    // update does: the form stays with what was typed, and Save, pressed at once or once the
    // service is back, writes it.
    void anOpenFormOutlastsAServiceRestart_data() {
        // QFETCH finds the columns by these names and types, so both must match. The first chooses
        // between a form opened by "New Event" and one on an existing event; the second says
        // whether Return waits until the application has its calendars again.
        QTest::addColumn<bool>("newEvent");
        QTest::addColumn<bool>("back");
        QTest::newRow("an event, saved at once") << false << false;
        QTest::newRow("an event, saved once the service is back") << false << true;
        QTest::newRow("a new event, saved once the service is back") << true << true;
    }

    void anOpenFormOutlastsAServiceRestart() {
        QFETCH(bool, newEvent);
        QFETCH(bool, back);
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QVERIFY(showCalendarOnly(path));
        const QTimeZone berlin("Europe/Berlin");
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(berlin).date();
        const QDateTime dayStart(today, QTime(0, 0), berlin);
        // A new event made in the day's last hour ends at midnight, and the service leaves an
        // instance ending at its range's very end out of that range: the range runs a little past.
        const QDateTime dayEnd = dayStart.addDays(1).addSecs(60);
        const QString day = today.toString(QStringLiteral("yyyyMMdd"));
        auto other = std::make_unique<brindlet::test::SecondClient>(QStringLiteral("system-calendar"));
        QVERIFY2(other->error().isEmpty(), qPrintable(other->error()));
        for (const auto& i : other->instances({}, dayStart, dayEnd, "Europe/Berlin"))
            other->remove(i.uid);
        QVERIFY2(
            other->import(QStringLiteral("BEGIN:VCALENDAR\nPRODID:-//Elsewhere//Calendar 1.0//EN\n"
                                         "VERSION:2.0\nBEGIN:VEVENT\nUID:typed\nSUMMARY:typed\n"
                                         "DTSTAMP:20260101T000000Z\nDTSTART;TZID=Europe/Berlin:%1T100000\n"
                                         "DTEND;TZID=Europe/Berlin:%1T110000\nEND:VEVENT\nEND:VCALENDAR\n")
                              .arg(day)),
            qPrintable(other->error()));
        const auto titles = [&] {
            QStringList out;
            for (const auto& i : other->instances({}, dayStart, dayEnd, "Europe/Berlin"))
                out.append(i.summary);
            out.sort();
            return out;
        };

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        const QList<std::pair<QString, QString>> variables{
            {QStringLiteral("TZ"), QStringLiteral("Europe/Berlin")}};
        std::int64_t id = 0;
        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), variables, id);
        const auto keepState = stateOnFailure(display.get(), channel);
        QVERIFY2(channel, "the panel did not open");
        std::optional<QRect> row;
        QTRY_VERIFY_WITH_TIMEOUT((row = widgetRect(*channel, id++, "calendar.event")), 20000);
        if (newEvent) {
            std::optional<QPoint> button;
            QTRY_VERIFY_WITH_TIMEOUT((button = widgetCentre(*channel, id++, "calendar.newEvent")), 20000);
            click(display.get(), *button);
        } else {
            doubleClick(display.get(), row->center());
        }
        std::optional<QRect> form;
        QTRY_VERIFY_WITH_TIMEOUT((form = widgetRect(*channel, id++, "calendar.formWindow")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(focusedAt(display.get(), *form), 20000);
        keys.chord({XK_Control_L, XK_a});
        // The keys reach the form in order, before the Return that saves.
        type(display.get(), "kept");

        const uint old = killCalendarFactory();
        QVERIFY(old != 0);
        if (back) {
            // Told away, then back, as the log says; meanwhile the column showed its access view.
            QTRY_VERIFY_WITH_TIMEOUT(app.errors().contains(QStringLiteral("the calendars are open again")),
                                     20000);
            QVERIFY2(widgetRect(*channel, id++, "calendar.formWindow"), "the form closed");
        }
        type(display.get(), "\n");
        // Read back by a client of the new factory: the old one's objects went with it. Killed, the
        // old one may keep its name on the bus a moment longer.
        const auto restarted = [&] {
            const uint now = pidOnBus(calendarFactory);
            return now != 0 && now != old;
        };
        QTRY_VERIFY_WITH_TIMEOUT(restarted(), 20000);
        other = std::make_unique<brindlet::test::SecondClient>(QStringLiteral("system-calendar"));
        QVERIFY2(other->error().isEmpty(), qPrintable(other->error()));
        const QStringList saved = newEvent ? QStringList{QStringLiteral("kept"), QStringLiteral("typed")}
                                           : QStringList{QStringLiteral("kept")};
        QTRY_VERIFY2_WITH_TIMEOUT(titles() == saved, qPrintable(titles().join(u',')), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(widgetHidden(*channel, id++, "calendar.formWindow"), 20000);
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        for (const auto& i : other->instances({}, dayStart, dayEnd, "Europe/Berlin"))
            other->remove(i.uid);
    }
    // An event's form open with a new title typed, the calendar factory killed and kept off the
    // bus (the bus cannot start it): Save says that the service does not answer and that nothing
    // was saved, the form keeps the typing, and Save once the service is back writes it, once.
    void aSaveWhileTheServiceStaysAwaySaysSo() {
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QVERIFY(showCalendarOnly(path));
        const QTimeZone berlin("Europe/Berlin");
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(berlin).date();
        const QDateTime dayStart(today, QTime(0, 0), berlin);
        const QDateTime dayEnd = dayStart.addDays(1).addSecs(60);
        const QString day = today.toString(QStringLiteral("yyyyMMdd"));
        auto other = std::make_unique<brindlet::test::SecondClient>(QStringLiteral("system-calendar"));
        QVERIFY2(other->error().isEmpty(), qPrintable(other->error()));
        for (const auto& i : other->instances({}, dayStart, dayEnd, "Europe/Berlin"))
            other->remove(i.uid);
        QVERIFY2(
            other->import(QStringLiteral("BEGIN:VCALENDAR\nPRODID:-//Elsewhere//Calendar 1.0//EN\n"
                                         "VERSION:2.0\nBEGIN:VEVENT\nUID:typed\nSUMMARY:typed\n"
                                         "DTSTAMP:20260101T000000Z\nDTSTART;TZID=Europe/Berlin:%1T100000\n"
                                         "DTEND;TZID=Europe/Berlin:%1T110000\nEND:VEVENT\nEND:VCALENDAR\n")
                              .arg(day)),
            qPrintable(other->error()));
        const auto titles = [&] {
            QStringList out;
            for (const auto& i : other->instances({}, dayStart, dayEnd, "Europe/Berlin"))
                out.append(i.summary);
            out.sort();
            return out;
        };
        // The bus's own activation file for the factory, overridden by one that starts nothing, in
        // the first folder the bus reads them from: the data folder of the bus's own environment.
        QFile environ(
            QStringLiteral("/proc/%1/environ").arg(pidOnBus(QStringLiteral("org.freedesktop.DBus"))));
        QVERIFY(environ.open(QIODevice::ReadOnly));
        QString dataHome = QDir::homePath() + QStringLiteral("/.local/share");
        for (const QByteArray& variable : environ.readAll().split('\0'))
            if (variable.startsWith("XDG_DATA_HOME="))
                dataHome = QFile::decodeName(variable.mid(14));
        const QString services = dataHome + QStringLiteral("/dbus-1/services");
        const QString override = services + QLatin1Char('/') + calendarFactory + QStringLiteral(".service");
        const auto reloadBus = [] {
            return QDBusConnection::sessionBus()
                       .call(QDBusMessage::createMethodCall(
                           QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                           QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReloadConfig")))
                       .type() == QDBusMessage::ReplyMessage;
        };
        const auto allowFactory = qScopeGuard([&] {
            QFile::remove(override);
            reloadBus();
        });

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        const QList<std::pair<QString, QString>> variables{
            {QStringLiteral("TZ"), QStringLiteral("Europe/Berlin")}};
        std::int64_t id = 0;
        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), variables, id);
        const auto keepState = stateOnFailure(display.get(), channel);
        QVERIFY2(channel, "the panel did not open");
        std::optional<QRect> row;
        QTRY_VERIFY_WITH_TIMEOUT((row = widgetRect(*channel, id++, "calendar.event")), 20000);
        doubleClick(display.get(), row->center());
        std::optional<QRect> form;
        QTRY_VERIFY_WITH_TIMEOUT((form = widgetRect(*channel, id++, "calendar.formWindow")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(focusedAt(display.get(), *form), 20000);
        keys.chord({XK_Control_L, XK_a});
        type(display.get(), "kept");

        QVERIFY(QDir().mkpath(services));
        QFile file(override);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[D-BUS Service]\nName=" + calendarFactory.toLatin1() + "\nExec=/bin/false\n");
        file.close();
        QVERIFY(reloadBus());
        other.reset();
        const uint old = killCalendarFactory();
        QVERIFY(old != 0);
        type(display.get(), "\n");
        // The form's error line, as the application shows it.
        const auto shownError = [&] {
            const brindlet::RemoteResponse answer = ask(*channel, id++, "ui.texts");
            for (const brindlet::JSONValue& entry :
                 answer.result.arrayValue().value_or(brindlet::JSONValue::Array{}))
                if (entry[QStringLiteral("name")].and_then(&brindlet::JSONValue::stringValue) ==
                    QStringLiteral("calendar.form.error"))
                    return entry[QStringLiteral("text")]
                        .and_then(&brindlet::JSONValue::stringValue)
                        .value_or(QString());
            return QString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!shownError().isEmpty(), 30000);
        QCOMPARE(shownError(), QStringLiteral("The calendar service is not answering, so nothing was saved. "
                                              "Try again once it is back."));
        QVERIFY(rootImage(display.get())
                    .save(brindlet::test::artifactsPath(QStringLiteral("calendar-save-service-away.png"))));
        QVERIFY2(widgetRect(*channel, id++, "calendar.formWindow"), "the form closed");

        // Back: another client starts the factory, and the program opens the calendars again.
        QVERIFY(QFile::remove(override));
        QVERIFY(reloadBus());
        other = std::make_unique<brindlet::test::SecondClient>(QStringLiteral("system-calendar"));
        QVERIFY2(other->error().isEmpty(), qPrintable(other->error()));
        QCOMPARE(titles(), QStringList{QStringLiteral("typed")});
        QTRY_VERIFY_WITH_TIMEOUT(app.errors().contains(QStringLiteral("the calendars are open again")),
                                 20000);
        // The error line made the form taller: where it is now, and it still has the keyboard.
        QVERIFY((form = widgetRect(*channel, id++, "calendar.formWindow")));
        QTRY_VERIFY_WITH_TIMEOUT(focusedAt(display.get(), *form), 20000);
        type(display.get(), "\n");
        QTRY_VERIFY2_WITH_TIMEOUT(titles() == QStringList{QStringLiteral("kept")},
                                  qPrintable(titles().join(u',')), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(widgetHidden(*channel, id++, "calendar.formWindow"), 20000);
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        QCOMPARE(titles(), QStringList{QStringLiteral("kept")});
        for (const auto& i : other->instances({}, dayStart, dayEnd, "Europe/Berlin"))
            other->remove(i.uid);
    }
};

// The class has Q_OBJECT in a .cpp file, so the output of moc has to be included here, after the
// full definition of the class; without it the slots that QtTest calls by name would be missing at
// link time.
BRINDLET_TEST(TestCalendarEndToEnd)
#include "tst_CalendarEndToEnd.moc"
