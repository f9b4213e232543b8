/*
 * Checks that the idle source made for an X11 session follows the session's real input: a fake key
 * goes in through the XTest extension, and the idle time read next has to be small.
 */
#include "Reach.h"
#include "TestRegistry.h"
#include "core/Timers/ManualClock.h"
#include "platform/Idle/X11IdleSource.h"

#include <QGuiApplication>
#include <QTest>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace brindlet;

class TestX11IdleSource : public QObject {
    Q_OBJECT

private slots:
    void sessionIdleTimeFollowsInput() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        BRINDLET_REQUIRE(x11, "needs an X11 display");
        ManualClock clock;
        const auto source = IdleSource::make(clock);
        QVERIFY(dynamic_cast<X11IdleSource*>(source.get()));

        Display* display = x11->display();
        const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
        // Shift alone types nothing. The release has to follow, or the server would treat the key
        // as held.
        XTestFakeKeyEvent(display, shift, True, CurrentTime);
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
        // Xlib buffers requests; this sends them and waits until the server has handled them,
        // before the idle time is read.
        XSync(display, False);
        const double idle = source->secondsSinceLastInput();
        QVERIFY(idle >= 0);
        QVERIFY2(idle < 5, qPrintable(QString::number(idle)));
    }
};

BRINDLET_TEST(TestX11IdleSource)
#include "tst_X11IdleSource.moc"
