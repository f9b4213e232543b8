/*
 * Checks on a live X server that clicking the join button of a meeting reminder opens the meeting
 * link at the first click, while the keyboard focus stays with another window. A fixture supplies
 * the calendar, clock and settings, the watcher decides when the reminder panel shows, and a real
 * pointer event presses its button. The focus is read from the server itself before the reminder,
 * while it is up and after the click, and must name the editor window each time.
 */
#include "Reach.h"
#include "TestRegistry.h"
#include "app/Calendar/CalendarFixture.h"
#include "app/Calendar/EventReminderController.h"
#include "app/Calendar/MeetingWatcher.h"
#include "platform/Desktop/WindowManager.h"
#include "platform/Displays/ScreenDisplays.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdlib>

#include "app/x11/XTestPointer.h"
#include <xcb/xcb.h>

using namespace brindlet;
using namespace brindlet::test;

namespace {

xcb_window_t inputFocus() {
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    // A failed request gives a null reply, read here as window 0, which matches no real window, so
    // the comparison fails instead of crashing.
    const xcb_window_t focus = reply ? reply->focus : 0;
    std::free(reply);
    return focus;
}

// Another application's window that has the keyboard while the reminder comes and is clicked.
class Editor final : public QLineEdit {
public:
    Editor() {
        setWindowTitle(QStringLiteral("Editor"));
        setText(QStringLiteral("Typing in another window"));
    }
};

} // namespace

// Needs a real X server (run under xvfb-run): the click comes through XTest.
class TestJoinReminderOnX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        BRINDLET_REQUIRE(QGuiApplication::platformName() == u"xcb", "needs an X11 display");
    }

    void theFirstClickJoinsAndLeavesTheFocus() {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        CalendarFixture f(now);
        ScreenDisplays displays;
        auto reminder = std::make_unique<EventReminderController>(
            displays, WindowManager::make(), false, [&f](const QString& usage) { f.shell.usage(usage); });
        MeetingWatcher watcher(MeetingWatcher::Services{f.shell, f.settings, f.service, f.clock, nullptr},
                               std::move(reminder), [] { return utcCalendar(); });
        // The watcher takes its time from the fixture, so the 50 seconds to the meeting are
        // counted on the same clock that the meeting was set by.
        watcher.now = [&f] { return f.now(); };

        Editor editor;
        editor.setGeometry(200, 200, 420, 60);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.activateWindow();
        // The window manager hands over the focus some time after the request, hence the retry.
        // The later checks mean nothing unless the editor holds the focus first.
        QTRY_COMPARE(inputFocus(), xcb_window_t(editor.winId()));

        f.service.start();
        f.addMeeting(QStringLiteral("Design review"), now.addSecs(50), 30,
                     QStringLiteral("https://example.zoom.us/j/815?pwd=hush"));
        {
            // The spy is in place before access is requested, and the watcher starts only after
            // the refresh, so that its first update already finds the meeting.
            QSignalSpy spy(&f.service, &CalendarService::refreshed);
            f.service.requestAccess();
            QVERIFY(spy.wait(5000));
        }
        watcher.start();
        watcher.update();
        QWidget* panel = watcher.reminder().panel();
        QVERIFY(panel && panel->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        const QRect expected = displays.coordinates().toQt(watcher.reminder().frame()).toRect();
        QTRY_COMPARE(panel->geometry(), expected);
        QCOMPARE(inputFocus(), xcb_window_t(editor.winId()));

        QPushButton* join = panel->findChild<QPushButton*>(QStringLiteral("joinReminder.join"));
        QVERIFY(join);
        // The picture takes in some desktop around the panel: a 300 by 100 panel gives a 356 by
        // 170 crop, cut off at the screen's edges.
        const QImage shot = panel->screen()->grabWindow(0).toImage().copy(
            expected.adjusted(-40, -30, 16, 40).intersected(panel->screen()->geometry()));
        QVERIFY(shot.save(artifactsPath(QStringLiteral("join-reminder.png"))));

        XTestPointer pointer;
        QVERIFY(pointer.isOpen());
        pointer.moveTo(join->mapToGlobal(join->rect().center()));
        pointer.button(true);
        pointer.button(false);
        QTRY_VERIFY(f.shell.usages.contains(QStringLiteral("calendar.join")));
        QCOMPARE(f.opened, QStringList{QStringLiteral("https://example.zoom.us/j/815?pwd=hush")});
        QVERIFY(!panel->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(inputFocus(), xcb_window_t(editor.winId()));
    }
};

BRINDLET_TEST(TestJoinReminderOnX11)
#include "tst_JoinReminderOnX11.moc"
