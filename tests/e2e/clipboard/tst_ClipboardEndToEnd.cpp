#include "Reach.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "e2e/AppProcess.h"
#include "e2e/DataFolder.h"
#include "e2e/RemoteControl.h"
#include "remote/LineChannel.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <memory>
#include <optional>

// Xlib's macros (Bool, None) last, after every header that uses those names.
#include "app/x11/XTestKeyboard.h"
#include "e2e/XSession.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

using namespace brindlet::e2e;

// Shows another program's field with the keyboard. The program asks the window manager which
// window is active, and openbox names it only after it moved the focus, which Qt may see first.
static bool showPasteTarget(Display* display, QLineEdit& field) {
    field.setWindowTitle(QStringLiteral("Paste target"));
    field.resize(400, 40);
    field.show();
    field.activateWindow();
    return QTest::qWaitFor(
        [&] {
            return field.hasFocus() && field.isActiveWindow() &&
                   rootWindowProperty(display, "_NET_ACTIVE_WINDOW") == Window(field.winId());
        },
        10000);
}

// The clipboard history, as a user meets them in the application.
class TestClipboardEndToEnd : public QObject {
    Q_OBJECT

    // Opens the history window by its shortcut and waits until it has the keyboard, so that the
    // keys sent next reach it. False when it never did, with what had the keyboard instead.
    static bool openedByShortcut(Display* display, brindlet::test::XTestKeyboard& keys, AppProcess& app,
                                 brindlet::LineChannel& channel, std::int64_t& id) {
        keys.chord({XK_Control_L, XK_Alt_L, XK_v});
        // Asked again at each look: the window manager may still move the window once it shows.
        if (QTest::qWaitFor(
                [&] {
                    const std::optional<QRect> window = widgetRect(channel, id++, "historyWindow");
                    return window && focusedAt(display, *window);
                },
                20000))
            return true;
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        // A program that stopped answering shows here, not as a later step's failure.
        const brindlet::RemoteResponse answer = ask(
            channel, id++, "ui.rect", brindlet::JSONValue::Object{{"name", QStringLiteral("historyWindow")}});
        const QString state = app.process().state() == QProcess::Running ? QStringLiteral("runs")
                              : app.process().exitStatus() == QProcess::CrashExit
                                  ? QStringLiteral("crashed")
                                  : QStringLiteral("ended (%1)").arg(app.process().exitCode());
        qWarning().noquote()
            << QStringLiteral("the history window never had the keyboard: it went to 0x%1 \"%2\"; "
                              "the program %3; asked for the window: %4")
                   .arg(focus, 0, 16)
                   .arg(focus == None || focus == PointerRoot ? QString() : windowName(display, focus))
                   .arg(state)
                   .arg(answer.ok ? QString::fromUtf8(answer.result.encoded().value_or(QByteArray()))
                                  : QString::fromStdString(answer.error.value_or("")));
        return false;
    }

private slots:
    void init() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus (dbus-run-session)");
        QTRY_VERIFY_WITH_TIMEOUT(!published(), 10000);
    }

    // Without the test mode the application keeps the desktop's clipboard: another client's copy
    // reaches the history file, nothing is kept while paused, and a password manager's copy is
    // written nowhere, not even in the log.
    void keepsTheDesktopsClipboard() {
        BRINDLET_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty(), "needs xclip");
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        // The first start's question was answered.
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        QVERIFY(writeSettings(path, values));
        const auto historyHolds = [history = historyPath(path)](const QByteArray& text) {
            return brindlet::test::readFile(history).contains(text);
        };

        AppProcess app(home.path());
        app.start({}, {{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}}, false);
        const auto printLog = logOnFailure(app);
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        {
            const XclipCopy copy("copied with xclip");
            QTRY_VERIFY_WITH_TIMEOUT(historyHolds("copied with xclip"), 20000);
        }
        QCOMPARE(call(QStringLiteral("PauseClipboard")).type(), QDBusMessage::ReplyMessage);
        {
            const XclipCopy copy("copied while paused");
            QTRY_COMPARE_WITH_TIMEOUT(pasted(), QByteArray("copied while paused"), 10000);
        }
        QCOMPARE(call(QStringLiteral("ResumeClipboard")).type(), QDBusMessage::ReplyMessage);
        {
            QProcess offer;
            offer.start(QStringLiteral(BRINDLET_CLIPBOARD_OFFER), {QStringLiteral("pw-9f3c1e")});
            QVERIFY(offer.waitForReadyRead(10000));
            QTRY_COMPARE_WITH_TIMEOUT(pasted(), QByteArray("pw-9f3c1e"), 10000);
            offer.kill();
            offer.waitForFinished();
        }
        {
            // Looks run in order: once this copy is kept, the secret has been looked at.
            const XclipCopy copy("copied after resuming");
            QTRY_VERIFY_WITH_TIMEOUT(historyHolds("copied after resuming"), 20000);
        }
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        QCOMPARE(app.process().exitCode(), 0);
        QVERIFY(historyHolds("copied with xclip"));
        QVERIFY(!historyHolds("copied while paused"));
        QCOMPARE(fileHolding(home.path(), "pw-9f3c1e"), QString());
        QVERIFY(!app.errors().contains(QStringLiteral("pw-9f3c1e")));
        QVERIFY(!app.output().contains(QStringLiteral("pw-9f3c1e")));
    }

    // Without the test mode, the history window's shortcut opens it over the focused field of
    // another application; Down and Return paste the older of two copies into that field.
    void historyWindowPastesIntoTheFocusedField() {
        BRINDLET_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty(), "needs xclip");
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));

        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        const auto historyHolds = [history = historyPath(path)](const QByteArray& text) {
            return brindlet::test::readFile(history).contains(text);
        };
        AppProcess app(home.path());
        app.start({}, {{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}}, false);
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        const auto printLog = logOnFailure(app);
        {
            const XclipCopy copy("the older copy");
            QTRY_VERIFY_WITH_TIMEOUT(historyHolds("the older copy"), 20000);
        }
        const XclipCopy copy("the newer copy");
        QTRY_VERIFY_WITH_TIMEOUT(historyHolds("the newer copy"), 20000);

        QLineEdit field;
        QVERIFY(showPasteTarget(display.get(), field));
        const Window fieldWindow = Window(field.winId());

        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        keys.chord({XK_Control_L, XK_Alt_L, XK_v});
        // The history window has the keyboard.
        QTRY_COMPARE_WITH_TIMEOUT(
            windowName(display.get(), rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW")),
            QStringLiteral("Clipboard History"), 10000);
        keys.chord({XK_Down});
        keys.chord({XK_Return});
        QTRY_COMPARE_WITH_TIMEOUT(field.text(), QStringLiteral("the older copy"), 10000);
        // The keyboard went back to the field it was taken from.
        QTRY_COMPARE_WITH_TIMEOUT(rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW"), fieldWindow,
                                  10000);
    }

    // The first opening after start, by the shortcut through X, over more clips than fit: the list
    // starts at its top with the newest clip selected and wholly in view, and Return pastes it.
    void historyWindowOpensAtTheTopTheFirstTime() {
        BRINDLET_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty(), "needs xclip");
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));

        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        const auto historyHolds = [history = historyPath(path)](const QByteArray& text) {
            return brindlet::test::readFile(history).contains(text);
        };
        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")},
                  {{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}}, false);
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        const auto printLog = logOnFailure(app);
        // Short and long texts, one line and several, more than the list shows at once.
        const QList<QByteArray> texts{
            "a short one",
            "three lines\nof a shopping list\nand the end",
            "a long line that runs on and on past the width of the window, so that it wraps onto the "
            "next line and maybe the one after that as well, with more words still to come",
            "ok",
            "one\ntwo\nthree\nfour\nfive\nsix\nseven",
            "https://example.org/a/rather/long/address?with=a&query=string",
            "two lines\nthis is the second",
            "x",
            "a paragraph of some length that the row cuts at its last allowed line with an ellipsis "
            "rather than letting it run on below into the detail line, which nobody wants to see",
            "the newest copy"};
        for (const QByteArray& text : texts) {
            const XclipCopy copy(text);
            QTRY_VERIFY_WITH_TIMEOUT(historyHolds(QJsonDocument(QJsonArray{QString::fromUtf8(text)})
                                                      .toJson(QJsonDocument::Compact)
                                                      .mid(2)
                                                      .chopped(2)),
                                     20000);
        }

        QLineEdit field;
        QVERIFY(showPasteTarget(display.get(), field));

        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        std::int64_t asked = 0;

        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        keys.chord({XK_Control_L, XK_Alt_L, XK_v});
        QTRY_COMPARE_WITH_TIMEOUT(
            windowName(display.get(), rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW")),
            QStringLiteral("Clipboard History"), 10000);
        std::optional<QRect> window;
        QTRY_VERIFY_WITH_TIMEOUT((window = widgetRect(*channel, ++asked, "historyWindow")), 20000);
        const std::optional<QRect> list = widgetRect(*channel, ++asked, "historyWindow.list");
        QVERIFY(list);
        // Settled where the rows lie; the search field's caret blinks on.
        QVERIFY(!settledShot(display.get(), *list).isNull());
        QVERIFY(screenshot(display.get(), *window)
                    .save(brindlet::test::artifactsPath(QStringLiteral("history-window-first-open.png"))));
        // The rows are made in order, so the first one named is the row at the top.
        const std::optional<QRect> top = widgetRect(*channel, ++asked, "clipRow");
        QVERIFY(top);
        QCOMPARE(top->top(), list->top());
        QVERIFY2(top->bottom() <= list->bottom(),
                 qPrintable(QStringLiteral("%1 %2").arg(top->bottom()).arg(list->bottom())));
        keys.chord({XK_Return});
        QTRY_COMPARE_WITH_TIMEOUT(field.text(), QStringLiteral("the newest copy"), 10000);
    }
    // The history window's tabs after the text size changed while the program runs, in English and
    // German: each tab is as wide as when the program starts at that size, so that no title is cut.
    void historyWindowTabsFollowALiveTextSize_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en");
        QTest::newRow("German") << QStringLiteral("de");
    }

    void historyWindowTabsFollowALiveTextSize() {
        QFETCH(QString, language);
        BRINDLET_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty(), "needs xclip");
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        const char* const tabNames[] = {"historyWindow.tab.history", "historyWindow.tab.favorites"};

        // The tabs' places once the shortcut has opened the window; `live` first opens it at the
        // size stored, then chooses Larger and opens it again.
        const auto tabsAfter = [&](bool live, QList<QRect>& tabs) {
            AppProcess app(home.path());
            app.start({QStringLiteral("--remote-control")}, {{QStringLiteral("LANGUAGE"), language}}, false);
            QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
            const auto printLog = logOnFailure(app);
            std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
            QVERIFY2(channel, "the remote-control socket did not answer");
            std::int64_t id = 0;
            {
                const XclipCopy copy("a copy to count");
                QTRY_VERIFY_WITH_TIMEOUT(
                    brindlet::test::readFile(historyPath(path)).contains("a copy to count"), 20000);
            }
            if (live) {
                QVERIFY(openedByShortcut(display.get(), keys, app, *channel, id));
                keys.chord({XK_Escape});
                QTRY_VERIFY_WITH_TIMEOUT(widgetHidden(*channel, id++, "historyWindow"), 20000);
                QVERIFY(ask(*channel, id++, "settings.set",
                            brindlet::JSONValue::Object{{"name", QStringLiteral("look.textSize")},
                                                        {"value", QStringLiteral("larger")}})
                            .ok);
            }
            QVERIFY(openedByShortcut(display.get(), keys, app, *channel, id));
            for (const char* name : tabNames) {
                const std::optional<QRect> tab = widgetRect(*channel, id++, name);
                QVERIFY(tab);
                tabs.append(*tab);
            }
            if (live) {
                const std::optional<QRect> window = widgetRect(*channel, id++, "historyWindow");
                QVERIFY(window);
                // Settled where the tabs lie: the search field's caret blinks on.
                QRect tabRow;
                for (const QRect& tab : tabs)
                    tabRow |= tab;
                QVERIFY(!settledShot(display.get(), tabRow).isNull());
                QVERIFY(screenshot(display.get(), *window)
                            .save(brindlet::test::artifactsPath(
                                QStringLiteral("history-window-larger-live-%1.png").arg(language))));
            }
            keys.chord({XK_Escape});
            app.terminate();
            QVERIFY(app.process().waitForFinished(20000));
        };
        QList<QRect> live;
        tabsAfter(true, live);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(settings(path).value(QStringLiteral("look.textSize")).toString(), QStringLiteral("larger"));
        QList<QRect> started;
        tabsAfter(false, started);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(live.size(), started.size());
        for (qsizetype i = 0; i < live.size(); ++i)
            QVERIFY2(live[i].size() == started[i].size(),
                     qPrintable(QStringLiteral("%1: %2×%3 after the change, %4×%5 started at that size")
                                    .arg(QString::fromLatin1(tabNames[i]))
                                    .arg(live[i].width())
                                    .arg(live[i].height())
                                    .arg(started[i].width())
                                    .arg(started[i].height())));
    }
};

BRINDLET_TEST(TestClipboardEndToEnd)
#include "tst_ClipboardEndToEnd.moc"
