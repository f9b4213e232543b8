/*
 * Checks on a real X server that a dialog from QtDialogs stays above a stay-on-top window shown
 * and raised while it runs. The stacking order is read from the server through xcb. The dialog
 * blocks its caller in an event loop of its own, so the steps run from a timer inside that loop,
 * and the last one clicks a button to let it return.
 */
#include "Reach.h"
#include "TestRegistry.h"

#include "platform/Dialogs/QtDialogs.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>

#include <xcb/xcb.h>

using namespace brindlet;

namespace {

// Whether `upper` lies above `lower` among the root window's children (listed bottom to top).
bool stackedAbove(xcb_window_t upper, xcb_window_t lower) {
    // This is null on platforms other than xcb, which initTestCase() rules out beforehand.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Waits for the server's answer, so the order is current. The children array lies inside the
    // reply, which therefore is freed only after the loop.
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    // -1 means not found. Only direct children of the root are searched, so a window placed inside
    // a window manager's frame is not found and the result is false.
    int upperAt = -1;
    int lowerAt = -1;
    for (int i = 0; i < count; ++i) {
        if (children[i] == upper)
            upperAt = i;
        if (children[i] == lower)
            lowerAt = i;
    }
    std::free(tree);
    return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
}

} // namespace

class TestDialogsOnX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        BRINDLET_REQUIRE(QGuiApplication::platformName() == u"xcb", "needs an X11 display");
    }

    // A stay-on-top window raised while a dialog runs (the panel that opens after the notice, then
    // raises itself again when its native window is rebuilt) leaves the dialog on top.
    void aDialogStaysAboveAWindowRaisedWhileItRuns() {
        QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        panel.setGeometry(0, 0, 1920, 800);
        QtDialogs dialogs;
        Alert alert{.message = QStringLiteral("Some typing was kept."),
                    .buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")}};
        // Both start as false, so a step that is never reached counts as a failure.
        bool aboveAfterShow = false;
        bool aboveAfterRaise = false;
        // Has to be queued before run(), which does not return until the dialog closes. It fires
        // in the dialog's event loop, when the modal widget exists.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            QVERIFY(modal);
            QVERIFY(QTest::qWaitForWindowExposed(modal));
            panel.show();
            QVERIFY(QTest::qWaitForWindowExposed(&panel));
            const auto dialogAbove = [&] {
                return stackedAbove(xcb_window_t(modal->windowHandle()->winId()),
                                    xcb_window_t(panel.windowHandle()->winId()));
            };
            // Restacking goes through the server and takes time, so the order is polled for up to
            // five seconds.
            aboveAfterShow = QTest::qWaitFor(dialogAbove, 5000);
            panel.raise();
            aboveAfterRaise = QTest::qWaitFor(dialogAbove, 5000);
            // The second button is Cancel, which is why run() is expected to return secondButton.
            modal->findChild<QPushButton*>(QStringLiteral("dialog.button2"))->click();
        });
        QCOMPARE(dialogs.run(alert), Dialogs::secondButton);
        QVERIFY(aboveAfterShow);
        QVERIFY(aboveAfterRaise);
        // The dialog must not win by taking the stay-on-top flag away from the panel.
        QVERIFY(panel.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    }
};

BRINDLET_TEST(TestDialogsOnX11)
#include "tst_DialogsOnX11.moc"
