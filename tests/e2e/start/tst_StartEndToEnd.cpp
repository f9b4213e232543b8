#include "Reach.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "e2e/AppProcess.h"
#include "e2e/DataFolder.h"
#include "e2e/RemoteControl.h"
#include "remote/LineChannel.h"
#include "remote/RemoteResponse.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

// Xlib's macros (Bool, None) last, after every header that uses those names.
#include "app/x11/XButtonGrabs.h"
#include "app/x11/XTestPointer.h"
#include "app/x11/XWheelCounter.h"
#include "e2e/XSession.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace brindlet::e2e;

// Starting, quitting and the remote control, as a user meets them in the application.
class TestStartEndToEnd : public QObject {
    Q_OBJECT

    // The program holds, or has let go of, the plain wheel step down with the pointer at `at`:
    // asked as another program would, by trying to take the same step, with the pointer moved
    // there again until then (the band follows the pointer's motion).
    static bool bandHolds(brindlet::test::XTestPointer& pointer, const QPoint& at, bool holds) {
        brindlet::test::XButtonGrabs probe;
        return probe.isOpen() && QTest::qWaitFor(
                                     [&] {
                                         pointer.moveTo(at + QPoint(1, 0));
                                         pointer.moveTo(at);
                                         return probe.heldElsewhere(5, 0) == holds;
                                     },
                                     20000);
    }

private slots:
    void init() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus (dbus-run-session)");
        QTRY_VERIFY_WITH_TIMEOUT(!published(), 10000);
    }

    // Starts, stays single, and writes a changed setting in the quit save of SIGTERM.
    void startsOnceAndSavesOnTerm() {
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());

        AppProcess app(home.path());
        app.start();
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);

        AppProcess second(home.path());
        second.start();
        QVERIFY(second.process().waitForFinished(20000));
        QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.process().state(), QProcess::Running);

        QCOMPARE(call(QStringLiteral("SwitchProfile"), {QStringLiteral("Work")}).type(),
                 QDBusMessage::ReplyMessage);
        app.terminate();
        QVERIFY(app.process().waitForFinished(20000));
        QCOMPARE(app.process().exitCode(), 0);
        QCOMPARE(settings(path).value(QStringLiteral("profiles.active")).toString(), QStringLiteral("work"));
    }

    // Started again while it runs, as from a launcher that passes an option of its own: the second
    // copy names the option it does not know, has the first show its settings, and quits.
    void aSecondStartShowsTheSettingsOfTheFirst() {
        QTemporaryDir home;
        AppProcess app(home.path());
        app.start();
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        QVERIFY(!windowTitles(display.get()).contains(QStringLiteral("Brindlet Settings")));

        AppProcess second(home.path());
        second.start({QStringLiteral("--from-launcher")});
        QVERIFY(second.process().waitForFinished(20000));
        QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process().exitCode(), 0);
        QVERIFY2(second.errors().contains(QStringLiteral("unknown option --from-launcher ignored")),
                 qPrintable(second.errors()));
        QTRY_VERIFY_WITH_TIMEOUT(windowTitles(display.get()).contains(QStringLiteral("Brindlet Settings")),
                                 10000);
        QCOMPARE(app.process().state(), QProcess::Running);
    }

    // With a store that cannot write, SIGTERM still ends the process, without a question, and
    // says so: the failure is not reported as a clean exit.
    void aSignalWithAFailingStoreEndsWithAnError() {
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        AppProcess app(home.path());
        app.start();
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);

        // The settings folder goes away and a plain file takes its name: no write can succeed.
        const QString folder = QFileInfo(path).absolutePath();
        QVERIFY(QDir().rename(folder, folder + QStringLiteral(".away")));
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QCOMPARE(call(QStringLiteral("SwitchProfile"), {QStringLiteral("Work")}).type(),
                 QDBusMessage::ReplyMessage);
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        QCOMPARE(app.process().exitCode(), 1);
        QVERIFY2(app.errors().contains(QStringLiteral("although a save failed")), qPrintable(app.errors()));
        QVERIFY(!app.errors().contains(QStringLiteral("dialog: ")));
    }

    // Over the bus the panel opens: its window maps at the virtual display's width.
    void thePanelOpensOverTheBus() {
        QTemporaryDir home;
        AppProcess app(home.path());
        app.start();
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        const int before = mappedWindows(display.get(), 1512);
        QCOMPARE(call(QStringLiteral("OpenPanel")).type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(mappedWindows(display.get(), 1512), before + 1, 10000);
        QCOMPARE(call(QStringLiteral("ClosePanel")).type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(mappedWindows(display.get(), 1512), before, 10000);
    }

    // A harness drives the test copy over its socket: the panel opens for the reason "remote".
    void theRemoteControlOpensThePanel() {
        QTemporaryDir home;
        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")});
        const std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");

        QCOMPARE(ask(*channel, 1, "ping").result, brindlet::JSONValue("pong"));
        const brindlet::RemoteResponse opened = ask(*channel, 2, "panel.open");
        QVERIFY2(opened.ok, opened.error.value_or("").c_str());
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, 3, "panel.state").result, brindlet::JSONValue("open"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(app.errors().contains(QStringLiteral("usage: panel.open reason=remote")),
                                 10000);
        const brindlet::RemoteResponse unknown = ask(*channel, 4, "panel.fly");
        QVERIFY(!unknown.ok);
        QCOMPARE(unknown.error, std::optional<std::string>("unknown command"));
    }

    // As root, without the switch that turns the web engine's sandbox off, no web view is made: a new
    // note and a page column say why in their place and in the log, and the rest keeps answering.
    void asRootWebViewsSayWhyTheyAreOff() {
        BRINDLET_REQUIRE(::geteuid() == 0, "needs root: only root's web views need the sandbox switch");
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        showOnePage(values, QStringLiteral("Offline"), QStringLiteral("https://example.invalid/"));
        values.insert(QStringLiteral("columns.visible"),
                      QJsonArray{QStringLiteral("notes"), QStringLiteral("page:c-offline")});
        QVERIFY(writeSettings(path, values));
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);

        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")},
                  {{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QString()},
                   {QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QString()},
                   {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}},
                  false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        QCOMPARE(ask(*channel, 1, "ping").result, brindlet::JSONValue("pong"));

        QCOMPARE(call(QStringLiteral("NewNote"), {QStringLiteral("zqroot")}).type(),
                 QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, 2, "panel.state").result, brindlet::JSONValue("open"), 20000);
        std::optional<QRect> editor;
        QTRY_VERIFY_WITH_TIMEOUT((editor = widgetRect(*channel, 3, "notes.editorUnavailable")), 20000);
        std::optional<QRect> page;
        QTRY_VERIFY_WITH_TIMEOUT((page = widgetRect(*channel, 4, "page.unavailable")), 20000);
        QCOMPARE(ask(*channel, 5, "ping").result, brindlet::JSONValue("pong"));
        QCOMPARE(app.process().state(), QProcess::Running);
        QTRY_VERIFY_WITH_TIMEOUT(app.errors().contains(QStringLiteral("No web views: running as root")),
                                 10000);
        QCOMPARE(webEngineProcesses(app.process().processId()), QList<qint64>());
        QVERIFY(!mapped(app.process().processId()).webEngine);
        // The note itself is kept.
        QTRY_VERIFY_WITH_TIMEOUT(
            !noteHolding(home.filePath(QStringLiteral("XDG_DATA_HOME")), "zqroot").isEmpty(), 20000);

        // The reasons are drawn: their places are not one flat colour.
        const QRect screen(0, 0, DisplayWidth(display.get(), DefaultScreen(display.get())),
                           DisplayHeight(display.get(), DefaultScreen(display.get())));
        editor = *editor & screen;
        page = *page & screen;
        for (const QRect& rect : {*editor, *page}) {
            const QImage shot = screenshot(display.get(), rect);
            QVERIFY2(!shot.isNull(), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                    .arg(rect.x())
                                                    .arg(rect.y())
                                                    .arg(rect.width())
                                                    .arg(rect.height())));
            const QRgb first = shot.pixel(0, 0);
            bool drawn = false;
            for (int y = 0; y < shot.height() && !drawn; ++y)
                for (int x = 0; x < shot.width() && !drawn; ++x)
                    drawn = shot.pixel(x, y) != first;
            QVERIFY(drawn);
        }
        QVERIFY(screenshot(display.get(), editor->united(*page))
                    .save(brindlet::test::artifactsPath(QStringLiteral("web-views-off-as-root.png"))));
        app.terminate();
        QVERIFY(app.process().waitForFinished(20000));
        QCOMPARE(app.process().exitCode(), 0);
    }

    // A quit while the calendars open, with the calendar library's threads slower than the main
    // thread (as on a busy machine): the fixture holds a mail provider that such a thread loads
    // until the process has begun to end. The program ends cleanly all the same.
    void aQuitWhileTheCalendarsOpenEndsCleanly() {
        QTemporaryDir home;
        QVERIFY(!seedPastWelcome(home.path()).isEmpty());
        const QString notes = home.filePath(QStringLiteral("held-loads"));
        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")},
                  preloading(BRINDLET_HELD_LOADS, {{QStringLiteral("BRINDLET_HELD_LOADS_NOTES"), notes}}),
                  false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        QVERIFY(ask(*channel, 1, "panel.open").ok);
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, 2, "panel.state").result, brindlet::JSONValue("open"), 20000);
        // Loaded by the main thread, or held in another.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(notes).size() > 0, 20000);
        app.terminate();
        QVERIFY(app.process().waitForFinished(20000));
        QCOMPARE(app.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.process().exitCode(), 0);
    }

    // The main thread alone stops for a while with the panel open (the process's other threads
    // run on): a hang report is written that gives the stall's length.
    void aStallOfTheMainThreadIsReportedWithItsLength() {
        QTemporaryDir home;
        QVERIFY(!seedPastWelcome(home.path()).isEmpty());
        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")}, {}, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        QVERIFY(ask(*channel, 1, "panel.open").ok);
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, 2, "panel.state").result, brindlet::JSONValue("open"), 10000);

        // Just over the two seconds the README gives, as found.
        const auto stall = std::chrono::milliseconds(2600);
        const pid_t pid = pid_t(app.process().processId());
        QElapsedTimer outer;
        outer.start();
        QVERIFY2(::ptrace(PTRACE_SEIZE, pid, nullptr, nullptr) == 0, std::strerror(errno));
        QVERIFY(::ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr) == 0);
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, __WALL), pid);
        QElapsedTimer inner;
        inner.start();
        std::this_thread::sleep_for(stall);
        const double shortest = double(inner.elapsed()) / 1000;
        QVERIFY(::ptrace(PTRACE_DETACH, pid, nullptr, nullptr) == 0);
        const double longest = double(outer.elapsed()) / 1000;

        // The report is on disk once the stall passed the threshold; the main thread's late answer
        // completes it with the whole length.
        QString duration;
        const auto reported = [&] {
            QDirIterator found(home.path(), {QStringLiteral("hang-*.json")}, QDir::Files | QDir::Hidden,
                               QDirIterator::Subdirectories);
            if (!found.hasNext())
                return 0.0;
            duration = QJsonDocument::fromJson(brindlet::test::readFile(found.next()))
                           .object()
                           .value(QStringLiteral("hangDiagnostics"))
                           .toArray()
                           .first()
                           .toObject()
                           .value(QStringLiteral("diagnosticMetaData"))
                           .toObject()
                           .value(QStringLiteral("hangDuration"))
                           .toString();
            return duration.endsWith(QStringLiteral(" sec")) ? duration.chopped(4).toDouble() : 0.0;
        };
        // To a tenth of a second: never shorter than the stall, never much longer.
        QTRY_VERIFY2_WITH_TIMEOUT(
            reported() >= shortest - 0.05 && reported() <= longest + 0.25,
            qPrintable(
                QStringLiteral("%1 for a stall of %2 to %3 s").arg(duration).arg(shortest).arg(longest)),
            10000);
    }

    // The first time its panel shows, a copy writes the welcome note into its notes folder; a restart
    // does not write it again.
    // On a data folder that fills up, the clipboard history, the settings and an open note keep
    // their last good versions, and each view says what it could not save. A kill then loses only
    // what could not be written; once there is room, the rest reaches the disk with no further edit.
    void aFullDiskEmptiesNothing() {
        QTemporaryDir home;
        const QString dataHome = home.filePath(QStringLiteral("XDG_DATA_HOME"));
        QVERIFY(QDir().mkpath(dataHome));
        brindlet::test::TemporaryVolume volume(dataHome, 4 << 20);
        BRINDLET_NEEDS_VOLUME(volume);
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        values.insert(QStringLiteral("columns.visible"),
                      QJsonArray{QStringLiteral("clipboard"), QStringLiteral("notes")});
        QVERIFY(writeSettings(path, values));
        const QString history = historyPath(path);
        const auto holds = [](const QString& file, const QByteArray& text) {
            return brindlet::test::readFile(file).contains(text);
        };
        const auto activeProfile = [&] {
            return settings(path).value(QStringLiteral("profiles.active")).toString();
        };
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);

        AppProcess app(home.path());
        const QStringList options{QStringLiteral("--remote-control")};
        const QList<std::pair<QString, QString>> variables{
            {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")},
            {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}};
        app.start(options, variables, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        QVERIFY(ask(*channel, 1, "panel.open").ok);
        // Open, not sliding down: the editor's place is where it stays.
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, 20, "panel.state").result, brindlet::JSONValue("open"),
                                  20000);
        std::optional<QRect> editor;
        QTRY_VERIFY_WITH_TIMEOUT((editor = widgetRect(*channel, 2, "notes.editor")), 30000);

        // Typed into the open note until the words land: the page takes keys once it shows the note.
        const auto typeInto = [&](const char* text, const std::function<bool()>& landed) {
            QElapsedTimer sinceTyped;
            return QTest::qWaitFor(
                [&] {
                    if (landed())
                        return true;
                    if (sinceTyped.isValid() && sinceTyped.elapsed() < 3000)
                        return false;
                    sinceTyped.start();
                    click(display.get(), QPoint(editor->center().x(), editor->top() + 20));
                    // At the end of the line, so earlier words stay whole.
                    const KeyCode end = XKeysymToKeycode(display.get(), XK_End);
                    XTestFakeKeyEvent(display.get(), end, True, CurrentTime);
                    XTestFakeKeyEvent(display.get(), end, False, CurrentTime);
                    type(display.get(), text);
                    return false;
                },
                30000);
        };
        const QString notes = dataHome;
        QVERIFY(typeInto("zqbefore", [&] { return !noteHolding(notes, "zqbefore").isEmpty(); }));
        const QString note = noteHolding(notes, "zqbefore");
        {
            const XclipCopy copy("zqclip kept");
            QTRY_VERIFY_WITH_TIMEOUT(holds(history, "zqclip kept"), 20000);
        }
        QCOMPARE(call(QStringLiteral("SwitchProfile"), {QStringLiteral("Work")}).type(),
                 QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(activeProfile(), QStringLiteral("work"), 20000);
        const QByteArray noteBefore = brindlet::test::readFile(note);
        const QByteArray historyBefore = brindlet::test::readFile(history);
        const QByteArray settingsBefore = brindlet::test::readFile(path);

        QVERIFY(volume.fill());
        {
            const XclipCopy copy("zqclip while full");
            QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, 3, "clipboard.saveWarning"), 20000);
        }
        QCOMPARE(call(QStringLiteral("SwitchProfile"), {QStringLiteral("Home")}).type(),
                 QDBusMessage::ReplyMessage);
        QVERIFY(typeInto("zqfull", [&] { return widgetRect(*channel, 4, "notes.status").has_value(); }));
        QCOMPARE(call(QStringLiteral("OpenSettings")).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, 5, "general.tryAgain"), 20000);
        QCOMPARE(brindlet::test::readFile(note), noteBefore);
        QCOMPARE(brindlet::test::readFile(history), historyBefore);
        QCOMPARE(brindlet::test::readFile(path), settingsBefore);

        // Room again: Try Again in the window and a click on the column's warning save at once;
        // the note's next try needs no further edit.
        QVERIFY(volume.makeRoom());
        click(display.get(), *widgetCentre(*channel, 6, "general.tryAgain"));
        QTRY_COMPARE_WITH_TIMEOUT(activeProfile(), QStringLiteral("home"), 20000);
        QVERIFY(ask(*channel, 7, "panel.open").ok);
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, 21, "panel.state").result, brindlet::JSONValue("open"),
                                  20000);
        std::optional<QPoint> warning;
        QTRY_VERIFY_WITH_TIMEOUT((warning = widgetCentre(*channel, 8, "clipboard.saveWarning")), 20000);
        click(display.get(), *warning);
        QTRY_VERIFY_WITH_TIMEOUT(holds(history, "zqclip while full"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(holds(note, "zqfull"), 70000);
        // The save's checkpoint is removed after the note is written; filled before that, the
        // volume would have room again once it goes.
        const auto checkpoints = [&] {
            QStringList found;
            QDirIterator files(dataHome, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (files.hasNext())
                if (const QString file = files.next(); file.contains(QStringLiteral("/Note Checkpoints/")))
                    found.append(file);
            return found;
        };
        QTRY_COMPARE_WITH_TIMEOUT(checkpoints(), QStringList(), 20000);

        // Full again, then killed: the next start finds every file whole.
        QVERIFY(volume.fill());
        {
            const XclipCopy copy("zqclip lost");
            QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, 9, "clipboard.saveWarning"), 20000);
        }
        app.process().kill();
        QVERIFY(app.process().waitForFinished(20000));
        QVERIFY(volume.makeRoom());
        AppProcess again(home.path());
        again.start(options, variables, false);
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        QVERIFY(holds(history, "zqclip kept") && holds(history, "zqclip while full"));
        // The note may have taken a new name from its first line.
        QVERIFY2(!noteHolding(notes, "zqfull").isEmpty(), qPrintable(notesUnder(notes).join(u'\n')));
        QVERIFY(holds(noteHolding(notes, "zqfull"), "zqbefore"));
        QCOMPARE(activeProfile(), QStringLiteral("home"));
        again.terminate();
        QVERIFY(again.process().waitForFinished(20000));
        QVERIFY(holds(history, "zqclip while full"));
    }
    // Stopped (as Ctrl+Z, a debugger or a core being dumped stop it), Brindlet holds up nothing of
    // the pointer below the top edge: a wheel step, a motion and a click at y = 500 reach another
    // program's window there at once. Running again, its step at the edge opens the panel and
    // reaches no window.
    void aStoppedBrindletHoldsUpNoPointerBelowTheEdge() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        QTemporaryDir home;
        QVERIFY(!seedPastWelcome(home.path()).isEmpty());
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        const QRect screen(0, 0, DisplayWidth(display.get(), 0), DisplayHeight(display.get(), 0));
        brindlet::test::XWheelCounter under(screen, true);
        QVERIFY(under.isOpen());
        QTRY_VERIFY_WITH_TIMEOUT(under.isExposed(), 10000);

        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")}, {}, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        std::int64_t id = 1;
        brindlet::test::XTestPointer pointer;
        QVERIFY(pointer.isOpen());
        const QPoint top(screen.width() / 2, 0);
        const QPoint low(screen.width() / 2, 500);
        QVERIFY2(bandHolds(pointer, top, true), "the band never took the step at the top edge");
        QVERIFY(bandHolds(pointer, low, false));

        const pid_t pid = pid_t(app.process().processId());
        QCOMPARE(::kill(pid, SIGSTOP), 0);
        auto resume = qScopeGuard([pid] { ::kill(pid, SIGCONT); });
        pointer.wheelDown();
        pointer.moveTo(low + QPoint(10, 0));
        pointer.button(true);
        pointer.button(false);
        QTRY_COMPARE_WITH_TIMEOUT(under.wheels(), QList<QPoint>{low}, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(under.motions().contains(low + QPoint(10, 0)), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(under.clicks(), QList<QPoint>{low + QPoint(10, 0)}, 5000);
        resume.dismiss();
        QCOMPARE(::kill(pid, SIGCONT), 0);

        QVERIFY(bandHolds(pointer, top, true));
        pointer.wheelDown();
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"),
                                  10000);
        QCOMPARE(under.wheels(), QList<QPoint>{low});
        pointer.moveTo(screen.center());
    }

    // Another program that binds Super+wheel and Ctrl+Alt+wheel on the root window (as xbindkeys
    // does for the volume) before Brindlet starts keeps its bindings, and Brindlet's plain step at
    // the top edge still opens the panel and reaches no window; such a binding made while
    // Brindlet holds its step is granted.
    void theTopEdgeLeavesOtherProgramsTheirWheel() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        QTemporaryDir home;
        QVERIFY(!seedPastWelcome(home.path()).isEmpty());
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        const QRect screen(0, 0, DisplayWidth(display.get(), 0), DisplayHeight(display.get(), 0));
        brindlet::test::XWheelCounter under(screen, true);
        QVERIFY(under.isOpen());
        QTRY_VERIFY_WITH_TIMEOUT(under.isExposed(), 10000);
        brindlet::test::XTestPointer pointer;
        QVERIFY(pointer.isOpen());
        const QPoint top(screen.width() / 2, 0);
        const QPoint low(screen.width() / 2, 500);
        pointer.moveTo(low);

        constexpr quint16 super = XCB_MOD_MASK_4;
        constexpr quint16 controlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
        brindlet::test::XButtonGrabs bindings;
        QVERIFY(bindings.isOpen());
        for (const quint8 button : {4, 5}) {
            QVERIFY(bindings.grab(button, super));
            QVERIFY(bindings.grab(button, controlAlt));
        }
        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")}, {}, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        std::int64_t id = 1;
        QVERIFY2(bandHolds(pointer, top, true), "the band never took the step at the top edge");
        pointer.wheelDown();
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"),
                                  10000);
        QCOMPARE(under.wheels(), QList<QPoint>());
        QVERIFY(ask(*channel, id++, "panel.close").ok);
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("closed"),
                                  10000);
        QVERIFY(bandHolds(pointer, top, true));
        bindings.ungrab(5, super);
        brindlet::test::XButtonGrabs later;
        QVERIFY(later.grab(5, super));
        QVERIFY(bandHolds(pointer, low, false));
        pointer.wheelDown();
        QTRY_COMPARE_WITH_TIMEOUT(under.wheels(), QList<QPoint>{low}, 5000);
    }

    // A program that took the plain wheel step first keeps it, and the General settings say so
    // beside scrolling at the top edge: in light, in dark switched live, and in German at Larger.
    void theSettingsSayWhenAnotherProgramHasTheWheel() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("look.theme"), QStringLiteral("light"));
        QVERIFY(writeSettings(path, values));
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        brindlet::test::XButtonGrabs plain;
        QVERIFY(plain.isOpen() && plain.grab(5, 0));

        const auto says = [&](brindlet::LineChannel& channel, std::int64_t& id, const QString& why,
                              const QString& look) {
            if (!QTest::qWaitFor([&] { return shownTexts(channel, id++).contains(why.left(60)); }, 20000))
                return QStringLiteral("%1: not said; %2").arg(look, shownTexts(channel, id++));
            // The window's texts are there as soon as it is shown; it is on screen once the window
            // manager has mapped it.
            std::optional<QRect> window;
            if (!QTest::qWaitFor([&] { return (window = widgetRect(channel, id++, "settings")).has_value(); },
                                 20000))
                return QStringLiteral("%1: no settings window").arg(look);
            const QImage shot = settledShot(display.get(), *window);
            if (shot.isNull() || !shot.save(brindlet::test::artifactsPath(
                                     QStringLiteral("settings-wheel-taken-%1.png").arg(look))))
                return QStringLiteral("%1: no screenshot").arg(look);
            return QString();
        };
        const QString english = QStringLiteral("Another program has taken the mouse wheel there: a scroll at "
                                               "the top edge also reaches the window below.");
        {
            AppProcess app(home.path());
            app.start({QStringLiteral("--remote-control")}, {}, false);
            const auto printLog = logOnFailure(app);
            std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
            QVERIFY2(channel, "the remote-control socket did not answer");
            std::int64_t id = 1;
            QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
            QVERIFY(call(QStringLiteral("OpenSettings")).type() == QDBusMessage::ReplyMessage);
            QString fault = says(*channel, id, english, QStringLiteral("light"));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            QVERIFY(
                ask(*channel, id++, "settings.set",
                    brindlet::JSONValue::Object{{"name", QStringLiteral("look.theme")}, {"value", "dark"}})
                    .ok);
            fault = says(*channel, id, english, QStringLiteral("dark"));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            app.terminate();
            QVERIFY(app.process().waitForFinished(20000));
        }
        values = settings(path);
        values.insert(QStringLiteral("look.textSize"), QStringLiteral("larger"));
        QVERIFY(writeSettings(path, values));
        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")},
                  {{QStringLiteral("LANGUAGE"), QStringLiteral("de")},
                   {QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8")}},
                  false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        std::int64_t id = 1;
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        QVERIFY(call(QStringLiteral("OpenSettings")).type() == QDBusMessage::ReplyMessage);
        const QString fault =
            says(*channel, id,
                 QStringLiteral("Ein anderes Programm hat dort das Mausrad belegt: Scrollen am "
                                "oberen Rand erreicht auch das Fenster darunter."),
                 QStringLiteral("german-dark-larger"));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    // The running program's remote control answers a line over 1 MiB with its error before it
    // ends that connection, as it answers every other bad message, and a dozen idle connections
    // hold up no other client's answer.
    void theRemoteControlAnswersEveryClient() {
        QTemporaryDir home;
        QVERIFY(!seedPastWelcome(home.path()).isEmpty());
        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")}, {}, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        std::int64_t id = 1;
        QCOMPARE(ask(*channel, id++, "ping").result, brindlet::JSONValue("pong"));
        const std::string socket =
            (home.path() + QStringLiteral("/XDG_RUNTIME_DIR/app.brindlet.Brindlet.test/rc.sock"))
                .toStdString();
        const auto connect = [&] {
            auto made = brindlet::LineChannel::connect(socket);
            return made && (*made)->setReadTimeout(10) ? std::move(*made) : nullptr;
        };

        // Connecting waits while the program takes no more connections: on a thread of its own,
        // so that the test sees whether the answer comes while those idle ones stay open.
        std::vector<std::unique_ptr<brindlet::LineChannel>> idle;
        std::unique_ptr<brindlet::LineChannel> latest;
        std::atomic<bool> pinged = false;
        std::thread client([&, pingId = id++] {
            for (int i = 0; i < 12; ++i)
                idle.push_back(connect());
            latest = connect();
            pinged = latest && ask(*latest, pingId, "ping").ok;
        });
        const auto joined = qScopeGuard([&] { client.join(); });
        QTRY_VERIFY_WITH_TIMEOUT(pinged, 10000);
        QVERIFY(std::ranges::all_of(idle, [](const auto& channel) { return bool(channel); }));

        const std::unique_ptr<brindlet::LineChannel> refused = connect();
        QVERIFY(refused);
        const std::string line = std::string(brindlet::LineChannel::maximumLineLength + 1, 'x') + '\n';
        // The program stops reading the line part way: the rest fails on this side.
        std::thread writer([&] {
            for (std::size_t done = 0; done < line.size();) {
                const ssize_t count =
                    ::send(refused->fileDescriptor(), line.data() + done, line.size() - done, MSG_NOSIGNAL);
                if (count <= 0)
                    return;
                done += std::size_t(count);
            }
        });
        const auto reply = refused->readLine();
        writer.join();
        QVERIFY(reply && *reply);
        const auto response = brindlet::RemoteResponse::fromLine(**reply);
        QVERIFY(response);
        QCOMPARE(*response, brindlet::RemoteResponse::failure(0, "Line too long"));
        QCOMPARE(ask(*latest, id++, "ping").result, brindlet::JSONValue("pong"));
    }
    // The main thread stalls past the threshold (its other threads run on): with Settings open and
    // its window holding the keyboard the watch reports it; once Settings is closed and another
    // program has the focus the watch sleeps: its thread does not wake during the stall and no
    // report is written.
    void theHangWatchSleepsWhileAnotherProgramHasTheFocus_data() {
        QTest::addColumn<bool>("closed");
        QTest::newRow("Settings open") << false;
        QTest::newRow("Settings closed, another program focused") << true;
    }
    void theHangWatchSleepsWhileAnotherProgramHasTheFocus() {
        QFETCH(bool, closed);
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        QTemporaryDir home;
        QVERIFY(!seedPastWelcome(home.path()).isEmpty());
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")}, {}, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        std::int64_t id = 1;
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        QVERIFY(call(QStringLiteral("OpenSettings")).type() == QDBusMessage::ReplyMessage);
        Window settingsWindow = 0;
        QTRY_VERIFY_WITH_TIMEOUT(windowName(display.get(), settingsWindow = rootWindowProperty(
                                                               display.get(), "_NET_ACTIVE_WINDOW")) ==
                                     QStringLiteral("Brindlet Settings"),
                                 20000);

        // Another program's window, which the window manager gives the keyboard as it maps.
        const Window other = XCreateSimpleWindow(display.get(), DefaultRootWindow(display.get()), 600, 300,
                                                 300, 200, 0, 0, 0xffffff);
        const auto gone = qScopeGuard([&] {
            XDestroyWindow(display.get(), other);
            XSync(display.get(), False);
        });
        if (closed) {
            // As the title bar's close button does.
            XEvent close{};
            close.xclient.type = ClientMessage;
            close.xclient.window = settingsWindow;
            close.xclient.message_type = XInternAtom(display.get(), "_NET_CLOSE_WINDOW", False);
            close.xclient.format = 32;
            close.xclient.data.l[0] = CurrentTime;
            close.xclient.data.l[1] = 2;
            XSendEvent(display.get(), DefaultRootWindow(display.get()), False,
                       SubstructureRedirectMask | SubstructureNotifyMask, &close);
            XSync(display.get(), False);
            QTRY_VERIFY_WITH_TIMEOUT(
                !windowTitles(display.get()).contains(QStringLiteral("Brindlet Settings")), 20000);
            XStoreName(display.get(), other, "Another program");
            XMapWindow(display.get(), other);
            XSync(display.get(), False);
            QTRY_COMPARE_WITH_TIMEOUT(rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW"), other, 20000);
        }
        // The program sees the keyboard go from X events a moment after the window manager moved it
        // (Qt waits for a focus that may follow): until then its watch is rightly awake.
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "hangWatch.state").result, brindlet::JSONValue(!closed),
                                  10000);

        const pid_t pid = pid_t(app.process().processId());
        // The watch's thread by its name, and how often it went to sleep so far.
        QString watch;
        for (const QString& task :
             QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (brindlet::test::readFile(QStringLiteral("/proc/%1/task/%2/comm").arg(pid).arg(task))
                    .trimmed() == "hang watchdog")
                watch = QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(task);
        QVERIFY2(!watch.isEmpty(), "no thread of the hang watch");
        const auto wakeUps = [&] {
            static const QRegularExpression line(QStringLiteral("voluntary_ctxt_switches:\\s*(\\d+)"));
            return line.match(QString::fromLatin1(brindlet::test::readFile(watch))).captured(1).toLongLong();
        };
        // With Settings focused, once the program has seen the focus come: its watch wakes.
        if (!closed) {
            const qint64 first = wakeUps();
            QTRY_VERIFY_WITH_TIMEOUT(wakeUps() > first, 10000);
        }
        const qint64 before = wakeUps();
        QVERIFY2(::ptrace(PTRACE_SEIZE, pid, nullptr, nullptr) == 0, std::strerror(errno));
        QVERIFY(::ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr) == 0);
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, __WALL), pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(2600));
        const qint64 during = wakeUps() - before;
        QVERIFY(::ptrace(PTRACE_DETACH, pid, nullptr, nullptr) == 0);
        QVERIFY(ask(*channel, id++, "panel.state").ok);
        const auto reports = [&] {
            QStringList found;
            for (QDirIterator it(home.path(), {QStringLiteral("hang-*.json")}, QDir::Files | QDir::Hidden,
                                 QDirIterator::Subdirectories);
                 it.hasNext();)
                found << it.next();
            return found;
        };
        if (closed) {
            QVERIFY2(during <= 1, qPrintable(QStringLiteral("the watch woke %1 times").arg(during)));
            QVERIFY2(reports().isEmpty(), qPrintable(reports().join(u' ')));
        } else {
            QVERIFY2(during >= 10, qPrintable(QStringLiteral("the watch woke %1 times").arg(during)));
            QTRY_COMPARE_WITH_TIMEOUT(reports().size(), 1, 10000);
        }
    }

    // A hang the user ends by killing the program: the report is on disk while the main thread still
    // stands, with the stall's length so far, and stays after the kill.
    void aHangEndedByAKillLeavesItsReport() {
        QTemporaryDir home;
        QVERIFY(!seedPastWelcome(home.path()).isEmpty());
        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")}, {}, false);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        QVERIFY(ask(*channel, 1, "panel.open").ok);
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, 2, "panel.state").result, brindlet::JSONValue("open"), 10000);

        const pid_t pid = pid_t(app.process().processId());
        QElapsedTimer stalled;
        QVERIFY2(::ptrace(PTRACE_SEIZE, pid, nullptr, nullptr) == 0, std::strerror(errno));
        QVERIFY(::ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr) == 0);
        stalled.start();
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, __WALL), pid);
        QString report;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QDirIterator found(home.path(), {QStringLiteral("hang-*.json")}, QDir::Files | QDir::Hidden,
                                   QDirIterator::Subdirectories);
                report = found.hasNext() ? found.next() : QString();
                return !report.isEmpty();
            }(),
            10000);
        QVERIFY(::kill(pid, SIGKILL) == 0);
        const double longest = double(stalled.elapsed()) / 1000;
        QVERIFY(app.process().waitForFinished(10000));

        const QJsonObject meta = QJsonDocument::fromJson(brindlet::test::readFile(report))
                                     .object()
                                     .value(QStringLiteral("hangDiagnostics"))
                                     .toArray()
                                     .first()
                                     .toObject()
                                     .value(QStringLiteral("diagnosticMetaData"))
                                     .toObject();
        const QString duration = meta.value(QStringLiteral("hangDuration")).toString();
        QVERIFY2(duration.endsWith(QStringLiteral(" sec")), qPrintable(duration));
        const double reported = duration.chopped(4).toDouble();
        QVERIFY2(reported >= 2 && reported <= longest + 0.25,
                 qPrintable(QStringLiteral("%1 for a stall of at most %2 s").arg(duration).arg(longest)));
    }
};

BRINDLET_TEST(TestStartEndToEnd)
#include "tst_StartEndToEnd.moc"
