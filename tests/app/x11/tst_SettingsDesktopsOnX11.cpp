#include "Reach.h"
#include "TestRegistry.h"

#include "app/Environment/ServiceTrace.h"
#include "app/Settings/SettingsPaneList.h"
#include "app/Settings/SettingsWindowController.h"
#include "core/BuildInfo.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Desktop/WindowManager.h"
#include "platform/Dialogs/Alert.h"
#include "platform/Dialogs/QtDialogs.h"
#include "platform/Displays/Displays.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

#include "app/x11/WindowManager.h"
#include "app/x11/XProperties.h"
#include <xcb/xcb.h>

using namespace brindlet;
using namespace brindlet::test;

namespace {

constexpr quint32 iconicState = 3;
constexpr quint32 normalState = 1;

quint32 currentDesktop() {
    return cardinals(rootWindow(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL).value(0, 0xFFFF);
}

// The user switches desktops with the pager.
bool switchTo(quint32 desktop) {
    return QTest::qWaitFor(
        [desktop] {
            tellWindowManager("_NET_CURRENT_DESKTOP", rootWindow(), desktop);
            return currentDesktop() == desktop;
        },
        10000);
}

quint32 wmState(quint64 window) {
    return cardinals(window, "WM_STATE", atomNamed("WM_STATE")).value(0, 0);
}

quint32 desktopOf(quint64 window) {
    return cardinals(window, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL).value(0, 0xFFFF);
}

quint64 activeWindow() {
    return cardinals(rootWindow(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW).value(0, 0);
}

// Earlier windows first, as the window manager stacks them.
QList<quint32> stacking() {
    return cardinals(rootWindow(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
}

QString nameOf(quint64 window) {
    const xcb_atom_t utf8 = atomNamed("UTF8_STRING");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection(),
        xcb_get_property(connection(), 0, xcb_window_t(window), atomNamed("_NET_WM_NAME"), utf8, 0, 256),
        nullptr);
    QString name;
    if (reply && reply->format == 8)
        name = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                 xcb_get_property_value_length(reply));
    std::free(reply);
    return QStringLiteral("0x%1 \"%2\"").arg(window, 0, 16).arg(name);
}

// What a failure needs told: which window is active, how the windows stand, how long it took.
QByteArray whatStands(const QElapsedTimer& clock) {
    QStringList order;
    for (quint32 window : stacking())
        order.append(nameOf(window));
    return QStringLiteral("active %1; stacking from the bottom: %2; after %3 ms")
        .arg(nameOf(activeWindow()), order.join(QStringLiteral(", ")))
        .arg(clock.elapsed())
        .toUtf8();
}

} // namespace

// Openbox with four desktops: the settings window comes to the desktop the user asks for it on,
// un-minimised and active, and a question of the application that waits for an answer comes
// along above it.
class TestSettingsDesktopsOnX11 : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowManager> manager;
    SettingsStore settings{SettingsDocument(), nullptr};
    ServiceTrace trace;
    BuildInfo build{DistributionChannel::direct, QStringLiteral("app.brindlet.Brindlet.test"),
                    QStringLiteral("0.9"), QStringLiteral("412")};
    std::unique_ptr<Displays> displays;
    std::shared_ptr<brindlet::WindowManager> windows;
    std::unique_ptr<SettingsWindowController> controller;

    quint64 settingsWindow() const { return controller->window()->winId(); }

private slots:
    void initTestCase() {
        BRINDLET_REQUIRE(QGuiApplication::platformName() == u"xcb", "needs an X11 display");
        // Once done starting: a window shown while openbox still starts may be mapped late or lose
        // the keyboard to it.
        manager = std::make_unique<test::WindowManager>();
        BRINDLET_REQUIRE(manager->runs(), "needs openbox and xprop (scripts/install-deps)");
        QTRY_VERIFY_WITH_TIMEOUT(
            (tellWindowManager("_NET_NUMBER_OF_DESKTOPS", rootWindow(), 4),
             cardinals(rootWindow(), "_NET_NUMBER_OF_DESKTOPS", XCB_ATOM_CARDINAL) == QList<quint32>{4}),
            10000);
        QVERIFY(switchTo(0));
        displays = Displays::make(QSizeF(1512, 982), false);
        windows = brindlet::WindowManager::make();
        controller = std::make_unique<SettingsWindowController>(
            SettingsWindowController::Services{settings, trace, build, *displays, windows.get()},
            SettingsPaneList::make({}));
    }

    void cleanupTestCase() {
        controller.reset();
        switchTo(0);
        manager.reset();
    }

    // Minimised on desktop 0, asked for on desktop 2: it comes back there, active, and the user
    // stays on desktop 2.
    void aMinimisedWindowComesBackWhereTheUserIs() {
        controller->show(true);
        QVERIFY(QTest::qWaitForWindowExposed(controller->window()));
        QTRY_COMPARE_WITH_TIMEOUT(wmState(settingsWindow()), normalState, 10000);
        controller->window()->showMinimized();
        QTRY_COMPARE_WITH_TIMEOUT(wmState(settingsWindow()), iconicState, 10000);
        QVERIFY(switchTo(2));

        controller->show(true);
        QTRY_COMPARE_WITH_TIMEOUT(wmState(settingsWindow()), normalState, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), settingsWindow(), 10000);
        QCOMPARE(desktopOf(settingsWindow()), 2u);
        QCOMPARE(currentDesktop(), 2u);
        // Qt learns of the window manager's changes from events it has not necessarily handled
        // yet when the server already shows them.
        QTRY_VERIFY_WITH_TIMEOUT(controller->window()->isActiveWindow(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!controller->window()->isMinimized(), 10000);
    }

    // The first-start question waits on desktop 0 (shown by the application before the user
    // moved on); on desktop 3 the user opens Settings: the question is there, above the window,
    // with the keyboard, and its answer goes through.
    void aWaitingQuestionComesAlong() {
        QVERIFY(switchTo(0));
        controller->show(true);
        QTRY_COMPARE_WITH_TIMEOUT(desktopOf(settingsWindow()), 0u, 10000);
        Alert alert;
        alert.style = Alert::Style::question;
        alert.message = QStringLiteral("Open Brindlet when you log in?");
        alert.buttons = {QStringLiteral("Open at Login"), QStringLiteral("Not Now")};
        bool checked = false;
        QTimer::singleShot(0, this, [&] {
            const auto done = qScopeGuard([&] {
                if (QWidget* box = QApplication::activeModalWidget())
                    box->close();
            });
            QWindow* question = nullptr;
            QVERIFY(QTest::qWaitFor(
                [&] { return (question = QGuiApplication::modalWindow()) && question->isExposed(); }, 10000));
            QTRY_COMPARE_WITH_TIMEOUT(desktopOf(question->winId()), 0u, 10000);
            QVERIFY(switchTo(3));
            // The question was the active window on desktop 0 and the window manager names another
            // only once it has handled the switch: until then, its word says nothing of the show.
            QTRY_VERIFY_WITH_TIMEOUT(activeWindow() != question->winId(), 10000);

            QElapsedTimer clock;
            clock.start();
            controller->show(true);
            QTRY_COMPARE_WITH_TIMEOUT(desktopOf(settingsWindow()), 3u, 10000);
            QTRY_COMPARE_WITH_TIMEOUT(desktopOf(question->winId()), 3u, 10000);
            QTRY_VERIFY2_WITH_TIMEOUT(activeWindow() == question->winId(), whatStands(clock).constData(),
                                      10000);
            QCOMPARE(cardinals(question->winId(), "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW),
                     QList<quint32>{quint32(settingsWindow())});
            // Every request of the show handled, the question's own raise too.
            QVERIFY(windowManagerCaughtUp());
            const QList<quint32> order = stacking();
            QVERIFY2(order.indexOf(quint32(question->winId())) > order.indexOf(quint32(settingsWindow())),
                     whatStands(clock).constData());
            QCOMPARE(currentDesktop(), 3u);
            auto* later = QApplication::activeModalWidget()->findChild<QAbstractButton*>(
                QStringLiteral("dialog.button2"));
            QVERIFY(later);
            later->click();
            checked = true;
        });
        QtDialogs dialogs;
        QCOMPARE(dialogs.run(alert), Dialogs::secondButton);
        QVERIFY(checked);
    }
};

BRINDLET_TEST(TestSettingsDesktopsOnX11)
#include "tst_SettingsDesktopsOnX11.moc"
