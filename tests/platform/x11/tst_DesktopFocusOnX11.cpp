/*
 * Checks X11DesktopFocus::holdsKeyboard() with two real windows on an X server. Focus changes take
 * effect some time after the call that asks for them, so each step waits before it relies on the
 * result.
 */
#include "Reach.h"
#include "TestRegistry.h"

#include "platform/Desktop/X11DesktopFocus.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

using namespace brindlet;

class TestDesktopFocusOnX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        BRINDLET_REQUIRE(QGuiApplication::platformName() == u"xcb", "needs an X11 display");
    }

    // Which window holds the keyboard is the X server's answer, as it stands when asked.
    void theKeyboardIsWhereTheServerSays() {
        X11DesktopFocus focus;
        QWidget first;
        QWidget second;
        first.setGeometry(0, 0, 300, 200);
        second.setGeometry(400, 0, 300, 200);
        first.show();
        second.show();
        // Windows are mapped asynchronously, so focus is requested only after the one shown last
        // is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        first.activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), first.windowHandle());
        QVERIFY(focus.holdsKeyboard(first));
        QVERIFY(!focus.holdsKeyboard(second));

        second.activateWindow();
        QTRY_VERIFY(focus.holdsKeyboard(second));
        QVERIFY(!focus.holdsKeyboard(first));
        // No other window is activated here: hiding alone has to end its hold on the keyboard.
        second.hide();
        QTRY_VERIFY(!focus.holdsKeyboard(second));
    }
};

BRINDLET_TEST(TestDesktopFocusOnX11)
#include "tst_DesktopFocusOnX11.moc"
