/*
 * Runs the application as a separate process on a temporary home folder and judges it from
 * outside, by its settings file, its session bus answers, its remote-control replies, X window
 * properties and pixels of the screen. A test writes the settings file first, then opens the X
 * display and starts openbox, then the application; speaksTheSystemLanguage alone does without the
 * window manager. Input goes in as real pointer and key events at places the remote control
 * reports. Since the answers come from another process, states are polled with a timeout, and a
 * plain comparison follows only where an earlier wait has settled the matter. The tests share no
 * members, but they do share the session bus and the X server, so init() waits for the program
 * before to be gone.
 */
#include "LoopbackSite.h"
#include "Reach.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "e2e/AppProcess.h"
#include "e2e/DataFolder.h"
#include "e2e/LoopbackSites.h"
#include "e2e/RemoteControl.h"
#include "e2e/ScreenColours.h"
#include "platform/CalendarStore/EdsCalendarSource.h"
#include "remote/LineChannel.h"
#include "remote/RemoteResponse.h"

#include <QByteArray>
#include <QColor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

// Xlib's macros (Bool, None) last, after every header that uses those names.
#include "app/x11/XTestKeyboard.h"
#include "e2e/XSession.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace brindlet::e2e;

namespace {

// The panel opened over the remote control, then its gear clicked as the user clicks it.
void openSettingsByItsGear(Display* display, brindlet::LineChannel& channel, std::int64_t& id) {
    // The QVERIFY and QTRY macros in here return from this helper alone, so a caller has to look
    // at QTest::currentTestFailed() before it goes on. The id comes in by reference because each
    // request spends one: called with id 1, panel.open takes 1, the looks at panel.state take 2, 3
    // and so on, and the caller carries on from wherever that ended.
    const brindlet::RemoteResponse opened = ask(channel, id++, "panel.open");
    QVERIFY2(opened.ok, opened.error.value_or("").c_str());
    QTRY_COMPARE_WITH_TIMEOUT(ask(channel, id++, "panel.state").result, brindlet::JSONValue("open"), 10000);
    std::optional<QPoint> gear;
    // The assignment sits inside the condition, so gear keeps the place from the last look. The
    // macro evaluates its expression once more after the loop has ended, and it is that answer the
    // click uses.
    QTRY_VERIFY_WITH_TIMEOUT((gear = widgetCentre(channel, id++, "sidebar.settings")), 10000);
    click(display, *gear);
}

} // namespace

// The settings window, profiles and the look, as a user meets them in the application.
class TestSettingsEndToEnd : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row. A failure here skips the
    // test itself.
    void init() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus (dbus-run-session)");
        // A program from the test before may still be leaving the bus. If the next test began now,
        // its own wait for published() could be satisfied by that old program, and its bus calls
        // would go to a process about to end.
        QTRY_VERIFY_WITH_TIMEOUT(!published(), 10000);
    }

    // Without the test mode, under a window manager: Super+2 in the open panel switches to the
    // second profile and the panel shows its columns; with the panel closed, a wheel step at the
    // top edge with Alt held alone opens it with the profile that has Alt as its scroll key.
    void profilesSwitchByKeysAndByScrollKey() {
        // The order matters in this test: the panel must be seen to close between its two halves,
        // because both halves recognise an open panel by the same count of windows. The first half
        // ends with the Work profile active, which is what gives the return to Default in the
        // second half its meaning.
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        // Builds one entry of profiles.list. Its values hold columns.visible alone, the one
        // setting by which the test tells the two profiles apart.
        const auto profile = [](const char* id, const char* name, const QStringList& columns) {
            return QJsonObject{
                {QStringLiteral("id"), QString::fromLatin1(id)},
                {QStringLiteral("name"), QString::fromLatin1(name)},
                {QStringLiteral("values"),
                 QJsonObject{{QStringLiteral("columns.visible"), QJsonArray::fromStringList(columns)}}}};
        };
        QJsonObject standard =
            profile("default", "Default", {QStringLiteral("files"), QStringLiteral("notes")});
        // Only Default gets a scroll key. Work has none, so the wheel step with Alt held can pick
        // nothing but Default.
        standard.insert(QStringLiteral("scrollKey"), QStringLiteral("option"));
        QJsonObject values = settings(path);
        // seed() is used here and not seedPastWelcome(), so the welcome has to be marked as shown
        // by hand.
        values.insert(QStringLiteral("general.welcomeShown"), true);
        values.insert(QStringLiteral("profiles.list"),
                      QJsonArray{standard, profile("work", "Work", {QStringLiteral("calendar")})});
        // The active profile and the top-level columns.visible start out agreeing with Default.
        // The checks below read the top-level key, so they see the switch as files and notes
        // giving way to calendar, and later coming back.
        values.insert(QStringLiteral("profiles.active"), QStringLiteral("default"));
        values.insert(QStringLiteral("columns.visible"),
                      QJsonArray{QStringLiteral("files"), QStringLiteral("notes")});
        QVERIFY(writeSettings(path, values));

        // A null name makes Xlib take the display from the DISPLAY variable. XCloseDisplay is the
        // deleter, so the connection is closed on each early return of a failed check too; for a
        // display that did not open, unique_ptr calls no deleter. Being declared before the window
        // manager and the application, it is destroyed after both.
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));

        // Declared after home, so the process object is destroyed before the temporary folder is
        // removed.
        AppProcess app(home.path());
        app.start({}, {{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}}, false);
        // Held in a named variable so that it lives until the test returns; a discarded result
        // would be destroyed on this very line.
        const auto printLog = logOnFailure(app);
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        const int width = DisplayWidth(display.get(), DefaultScreen(display.get()));
        // Counts the windows as wide as the screen anew at each call. The panel is recognised by
        // that width, and not by an id, since a reopened panel need not be the same X window.
        const auto panels = [&] {
            return viewableOfWidth(display.get(), DefaultRootWindow(display.get()), width);
        };
        // Taken before the panel is asked for, as the base for both waits. Other windows of full
        // width may exist already, so the number itself means nothing: with 1 here, the panel is
        // open at 2 or more and closed again at exactly 1.
        const int closed = panels();
        QCOMPARE(call(QStringLiteral("OpenPanel")).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY_WITH_TIMEOUT(panels() > closed, 10000);

        // Pressed until the panel has the keyboard; a second press picks the same profile.
        const auto active = [&] {
            // Reads the file again at each call, so this is the profile as saved on disk and not
            // what the program holds in memory.
            return settings(path).value(QStringLiteral("profiles.active")).toString();
        };
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        // The comma expression presses the chord at every look and then reads the file. The extra
        // parentheses keep the macro from taking the commas as further arguments. Pressing again
        // is harmless because the chord picks a profile by number and does not step to the next
        // one.
        QTRY_VERIFY_WITH_TIMEOUT((keys.chord({XK_Super_L, XK_2}), active() == u"work"), 20000);
        // The active profile's name and the columns are separate keys in the file. This one shows
        // that the switch has also carried Work's columns into the settings in use.
        QCOMPARE(settings(path).value(QStringLiteral("columns.visible")).toArray(),
                 QJsonArray{QStringLiteral("calendar")});
        QVERIFY(rootImage(display.get())
                    .save(brindlet::test::artifactsPath(QStringLiteral("profile-switched.png"))));

        QCOMPARE(call(QStringLiteral("ClosePanel")).type(), QDBusMessage::ReplyMessage);
        // Waits for the exact base count. Were the old panel still on screen, the wait for an
        // opened panel further down would pass without the wheel having done anything.
        QTRY_COMPARE_WITH_TIMEOUT(panels(), closed, 10000);
        // Puts the pointer on the topmost pixel row, in the middle of the screen: on a screen 1920
        // wide that is 960,0. The wheel events that follow carry no position of their own and go
        // to wherever the pointer is.
        XTestFakeMotionEvent(display.get(), 0, width / 2, 0, CurrentTime);
        // XTest takes keycodes, and which code stands for Alt depends on the server's keyboard
        // map, so it is looked up and not written as a number.
        const KeyCode alt = XKeysymToKeycode(display.get(), XK_Alt_L);
        XTestFakeKeyEvent(display.get(), alt, True, CurrentTime);
        // Button 5 is the wheel turned down; a press with its release makes one step. The Alt
        // press is sent before it, so the server already has the modifier down when the step
        // arrives.
        XTestFakeButtonEvent(display.get(), 5, True, CurrentTime);
        XTestFakeButtonEvent(display.get(), 5, False, CurrentTime);
        // Xlib buffers requests. XSync sends them and waits until the server has processed them;
        // without it the events could sit in this process while the loop below looks for a panel.
        // False leaves the queue of incoming events alone.
        XSync(display.get(), False);
        // Held until the panel is open, as a user's finger stays on the key while the wheel turns.
        QTRY_VERIFY_WITH_TIMEOUT(panels() > closed, 10000);
        XTestFakeKeyEvent(display.get(), alt, False, CurrentTime);
        XSync(display.get(), False);
        // The profile is expected to change because of the scroll key alone: no profile was chosen
        // by chord or by name since Work became active.
        QTRY_COMPARE_WITH_TIMEOUT(active(), QStringLiteral("default"), 10000);
        // The parentheses around the array are needed: the preprocessor does not treat braces as
        // grouping, so the comma between two elements would split the macro's argument. The array
        // with one element further up does without them.
        QCOMPARE(settings(path).value(QStringLiteral("columns.visible")).toArray(),
                 (QJsonArray{QStringLiteral("files"), QStringLiteral("notes")}));
    }

    // Outside the test mode, the sidebar's gear opens the settings window, and its switch for
    // opening by a drop at the top edge writes the settings file.
    void theSettingsGearOpensTheWindowAndItsSwitchesSave() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        QTemporaryDir home;
        // seedPastWelcome() is for tests in which the windows of a first start would only be in
        // the way; theFirstStartQuestionFollowsToTheUsersDesktop uses seed() because it wants
        // them.
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));

        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")}, {}, false);
        // The channel comes back null when nothing answered, so it is checked before the first
        // dereference.
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        // Ids 1 and 2 are spent by hand, and each look at the panel's state uses 2 again. The
        // counter below therefore starts at 3.
        const brindlet::RemoteResponse opened = ask(*channel, 1, "panel.open");
        QVERIFY2(opened.ok, opened.error.value_or("").c_str());
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, 2, "panel.state").result, brindlet::JSONValue("open"), 10000);

        std::int64_t id = 3;
        std::optional<QPoint> gear;
        QTRY_VERIFY_WITH_TIMEOUT((gear = widgetCentre(*channel, id++, "sidebar.settings")), 10000);
        click(display.get(), *gear);
        // The window manager maps it and gives it the keyboard.
        QTRY_COMPARE_WITH_TIMEOUT(
            windowName(display.get(), rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW")),
            QStringLiteral("Brindlet Settings"), 10000);

        std::optional<QPoint> dragSwitch;
        QTRY_VERIFY_WITH_TIMEOUT((dragSwitch = widgetCentre(*channel, id++, "setting.opening.dragToMenuBar")),
                                 10000);
        QVERIFY(rootImage(display.get())
                    .save(brindlet::test::artifactsPath(QStringLiteral("settings-general-e2e.png"))));
        // One click has to turn the switch off, so it must have been on before.
        click(display.get(), *dragSwitch);
        // A key that is absent from the file reads as an undefined value, which is not equal to
        // false. The wait therefore ends only once the switch has really been written as off.
        QTRY_COMPARE_WITH_TIMEOUT(settings(path).value(QStringLiteral("opening.dragToMenuBar")),
                                  QJsonValue(false), 10000);
    }

    // Another program rewrites the settings file while the app runs (a whole new file moved into
    // place, as editors and tools write): the app takes its values in, and a change in the window
    // afterwards keeps them.
    void anotherProgramsEditOfTheSettingsStays() {
        // Three things are told apart here: the file as the other program leaves it, the values
        // the running application holds, and the file after the application's own save. The last
        // step matters most: an application that saved from its old copy would pass the middle
        // checks and still wipe out the other program's edit.
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        BRINDLET_NEEDS_PYTHON3();
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());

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
        // The remote control answers before the start has put the program on the session bus.
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        QVERIFY(call(QStringLiteral("OpenSettings")).type() == QDBusMessage::ReplyMessage);
        QTRY_VERIFY_WITH_TIMEOUT(widgetCentre(*channel, id++, "setting.opening.dragToMenuBar"), 10000);

        // Loads the whole document, changes two values and keeps the rest. The temporary file is
        // made in the same folder, so os.replace is a rename within one file system and atomic: a
        // reader finds the old file or the new one, never a part. With python3 -c, sys.argv[0] is
        // "-c" and the path is argv[1].
        const char* rewrite = R"(
import json, os, sys, tempfile
path = sys.argv[1]
with open(path) as f:
    document = json.load(f)
document["values"]["look.theme"] = "light"
document["values"]["look.textSize"] = "large"
folder = os.path.dirname(path)
fd, temporary = tempfile.mkstemp(dir=folder)
with os.fdopen(fd, "w") as f:
    json.dump(document, f, indent=2, sort_keys=True)
os.replace(temporary, path)
)";
        QVERIFY(brindlet::test::runPython(QString::fromLatin1(rewrite), path));
        // Asks the running program for a value, in contrast to settings(path), which reads the
        // disk. The difference is the point: the file already holds the new values when the script
        // ends, and only this shows that the program has taken them in.
        const auto stored = [&](const char* name) {
            return ask(*channel, id++, "settings.get",
                       brindlet::JSONValue::Object{{"name", QString::fromLatin1(name)}})
                .result;
        };
        // Only the text size is waited for. Both values arrived in one replaced file, so once one
        // of them is in, the theme on the next line has to be there too and is compared without
        // waiting.
        QTRY_COMPARE_WITH_TIMEOUT(stored("look.textSize"), brindlet::JSONValue("large"), 10000);
        QCOMPARE(stored("look.theme"), brindlet::JSONValue("light"));

        // The window is rebuilt at the new size: the switch is found where it is now.
        std::optional<QPoint> dragSwitch;
        QTRY_VERIFY_WITH_TIMEOUT((dragSwitch = widgetCentre(*channel, id++, "setting.opening.dragToMenuBar")),
                                 10000);
        // This click makes the application save. What it writes must hold its own change and the
        // two values from outside.
        click(display.get(), *dragSwitch);
        QTRY_COMPARE_WITH_TIMEOUT(settings(path).value(QStringLiteral("opening.dragToMenuBar")),
                                  QJsonValue(false), 10000);
        // Read once, so that both comparisons are about the same state of the file.
        const QJsonObject values = settings(path);
        QCOMPARE(values.value(QStringLiteral("look.theme")), QJsonValue(QStringLiteral("light")));
        QCOMPARE(values.value(QStringLiteral("look.textSize")), QJsonValue(QStringLiteral("large")));
    }

    // Another program writes the settings file while a switch is clicked again and again: now in
    // place and slowly (truncated, half written, a pause, the rest), now by read-add-write
    // every 100 ms. Every key it adds stays, and no file is set aside as damaged.
    void anotherProgramsWritesDuringClicksStay() {
        // Two programs write one file at the same time here, and the test holds the application to
        // two rules: a half-written file is not to be judged damaged while its writer is still at
        // work, and a save must not drop keys that came in since the application last read the
        // file. The clicking goes on for as long as the other program runs, then one last click
        // checks the state that remains.
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        BRINDLET_NEEDS_PYTHON3();
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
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
        // The remote control answers before the start has put the program on the session bus.
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        QVERIFY(call(QStringLiteral("OpenSettings")).type() == QDBusMessage::ReplyMessage);
        std::optional<QPoint> dragSwitch;
        // The place is found once and used for every click below; nothing in this test changes the
        // look, the text size or the pane, any of which could move the switch.
        QTRY_VERIFY_WITH_TIMEOUT((dragSwitch = widgetCentre(*channel, id++, "setting.opening.dragToMenuBar")),
                                 10000);
        // The switch as the program holds it. The loop compares it with onDisk(), the switch as
        // the file holds it.
        const auto stored = [&] {
            return ask(*channel, id++, "settings.get",
                       brindlet::JSONValue::Object{{"name", QStringLiteral("opening.dragToMenuBar")}})
                .result;
        };

        // Opening with "w" truncates the file, and the flush puts the first half on disk, so for
        // 0.3 s a reader finds broken JSON. Each round sleeps 0.3 + 4 x 0.1 = 0.7 s, which makes
        // 5.6 s or more over eight rounds, and adds 1 + 4 keys, 40 in all. Its own json.load
        // raises on a file it cannot parse, so a save by the application that could be seen half
        // done would end this script with an error.
        const char* peer = R"(
import json, os, sys, tempfile, time
path = sys.argv[1]
def read():
    with open(path) as f:
        return json.load(f)
for round in range(8):
    document = read()
    document["values"]["peer.inPlace.%d" % round] = round
    text = json.dumps(document, indent=2, sort_keys=True)
    with open(path, "w") as f:
        f.write(text[:len(text) // 2])
        f.flush()
        time.sleep(0.3)
        f.write(text[len(text) // 2:])
    for step in range(4):
        time.sleep(0.1)
        document = read()
        document["values"]["peer.added.%d.%d" % (round, step)] = step
        fd, temporary = tempfile.mkstemp(dir=os.path.dirname(path))
        with os.fdopen(fd, "w") as f:
            json.dump(document, f)
        os.replace(temporary, path)
)";
        // A QProcess of its own and not runPython(), because the clicks have to happen while the
        // script is running.
        QProcess writer;
        writer.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(peer), path});
        QVERIFY(writer.waitForStarted());
        int clicks = 0;
        // A value that is missing or not a boolean counts as on. The file need not name the switch
        // until it has been clicked, and until then this agrees with a program that holds it as
        // on.
        const auto onDisk = [&] {
            return brindlet::JSONValue(
                settings(path).value(QStringLiteral("opening.dragToMenuBar")).toBool(true));
        };
        // QProcess learns of the end of its child through the event loop. The waits in the loop
        // body keep that loop turning; without them the state could stay at Running for good.
        while (writer.state() != QProcess::NotRunning) {
            // The loop does not count on a fixed value, since the other program's writes can turn
            // the switch back between two clicks. It notes what is stored now and waits for
            // anything else.
            const brindlet::JSONValue before = stored();
            click(display.get(), *dragSwitch);
            // Each wait holds on to the moment its state was seen: the other program's next write may
            // undo it a moment later, and the wait's macro looks again once it has held.
            bool taken = false;
            QTRY_VERIFY_WITH_TIMEOUT((taken = taken || stored() != before), 10000);
            // Saved, or taken back by the other program's write of what it had read before. The
            // program holds its save while the other program's writes come less than 200 ms apart, for
            // 10 s at most, and on a loaded machine they go on that long: then the save after it.
            bool agreed = false;
            // The message lists the files of the settings folder along with both values, so a
            // failure shows whether a temporary file or one set aside as damaged was lying there
            // at that moment.
            QTRY_VERIFY2_WITH_TIMEOUT(
                (agreed = agreed || onDisk() == stored()),
                qPrintable(QStringLiteral("click %1: stored %2, on disk %3, the other program %4; %5")
                               .arg(clicks + 1)
                               .arg(QString::fromUtf8(stored().encoded().value_or("?")))
                               .arg(QString::fromUtf8(onDisk().encoded().value_or("?")))
                               .arg(writer.state() == QProcess::NotRunning ? QStringLiteral("done")
                                                                           : QStringLiteral("still writing"))
                               .arg(QDir(QFileInfo(path).path()).entryList(QDir::Files).join(u' '))),
                20000);
            ++clicks;
        }
        // An exit code means something only after a normal exit, so a crash is ruled out first.
        QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
        QVERIFY2(writer.exitCode() == 0, writer.readAllStandardError().constData());
        // If the script had ended before the first click, the loop would have run no round and the
        // checks below would prove nothing about writing at the same time.
        QVERIFY(clicks > 0);

        // The script's 40 keys spelled out again: peer.inPlace.0 to peer.inPlace.7, and for each
        // of those rounds peer.added.N.0 to peer.added.N.3. The counts 8 and 4 must match the
        // ranges in the script; with a smaller count here, lost keys would go unnoticed.
        QStringList wanted;
        for (int round = 0; round < 8; ++round) {
            wanted.append(QStringLiteral("peer.inPlace.%1").arg(round));
            for (int step = 0; step < 4; ++step)
                wanted.append(QStringLiteral("peer.added.%1.%2").arg(round).arg(step));
        }
        // One more change in the window, saved after the last of the other program's writes.
        const brindlet::JSONValue last = stored();
        click(display.get(), *dragSwitch);
        QTRY_VERIFY_WITH_TIMEOUT(stored() != last, 10000);
        // The script has ended, so nothing undoes this save any more. The values read below are
        // therefore the application's own last write, the one that would show a key it had
        // forgotten.
        QTRY_VERIFY_WITH_TIMEOUT(onDisk() == stored(), 10000);
        const QJsonObject values = settings(path);
        QStringList lost;
        // std::as_const keeps the range-for from detaching the implicitly shared list. All the
        // lost names are collected so that one failure reports the whole loss and not just the
        // first key.
        for (const QString& name : std::as_const(wanted)) {
            if (!values.contains(name))
                lost.append(name);
        }
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("lost: ") + lost.join(u' ')));
        // Such a file would mean that the application met one of the 0.3 s half-written states and
        // took it for damage.
        const QStringList aside =
            QDir(QFileInfo(path).path()).entryList({QStringLiteral("settings.damaged-*")}, QDir::Files);
        QVERIFY2(aside.isEmpty(), qPrintable(aside.join(u' ')));
    }

    // A live switch between dark and light, both ways, with every column shown and a page column
    // on its error page: the columns' float and close buttons, the symbols beside the clips and
    // the page's error text stand out of their ground in the new look as in the old.
    void aLiveSwitchOfTheLookRedrawsEveryPart_data() {
        // Qt Test calls this first and then runs the test of the same name once for each row. Both
        // directions are needed: a part that keeps its old colours is light on light after one
        // switch and dark on dark after the other, and a part whose colours are fixed may pass in
        // one of them.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("dark to light") << QStringLiteral("dark") << QStringLiteral("light");
        QTest::newRow("light to dark") << QStringLiteral("light") << QStringLiteral("dark");
    }

    void aLiveSwitchOfTheLookRedrawsEveryPart() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        // The file is read, changed in memory and written back, so whatever the seed put there
        // stays. All of it has to happen before the application starts.
        QJsonObject values = settings(path);
        // Nothing listens there: the page shows its error.
        showPages(values, {{QStringLiteral("Closed"), QStringLiteral("http://127.0.0.1:9/")}});
        // Five columns are shown: these four and the page's, which is taken from the front of the
        // list that showPages() has just put into values. It must be appended before the insert
        // below overwrites that list.
        QJsonArray visible{QStringLiteral("clipboard"), QStringLiteral("notes"), QStringLiteral("files"),
                           QStringLiteral("calendar")};
        visible.append(values.value(QStringLiteral("columns.visible")).toArray().first());
        values.insert(QStringLiteral("columns.visible"), visible);
        values.insert(QStringLiteral("look.theme"), from);
        values.insert(QStringLiteral("clipboard.hideClips"), false);
        QVERIFY(writeSettings(path, values));

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::int64_t id = 1;
        // The application is handed over unstarted: openedPanel() takes over the start, the
        // channel and the opening, and gives back null when the panel did not open.
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), {}, id);
        QVERIFY2(channel, "the panel did not open");
        // Needs the channel, so it can only be set up after the null check. Like printLog it has
        // to be kept in a variable to last until the test returns.
        const auto failure = stateOnFailure(display.get(), channel);
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "page.error"), 20000);
        // The symbol beside the sample clip.
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "clip.thumbnail"), 20000);

        // Set over the remote control and not in the settings window, so the panel stays open and
        // in front while its colours change. Closing and opening it could build the parts anew and
        // hide one that a live switch leaves behind.
        QVERIFY(ask(*channel, id++, "settings.set",
                    brindlet::JSONValue::Object{{"name", QStringLiteral("look.theme")}, {"value", to}})
                    .ok);
        const char* parts[] = {"header.close", "header.window", "page.error", "clip.thumbnail"};
        const bool dark = to == u"dark";
        for (const char* part : parts) {
            // Judged once the screen shows the part on the new look's ground.
            double seen = 1;
            // Kept outside the lambda, as seen is, so that the failure message can tell a part
            // with too little contrast from one whose ground has not changed yet.
            bool switched = false;
            QTRY_VERIFY2_WITH_TIMEOUT(
                [&] {
                    // The place is asked at every look, because the switch may lay the panel out
                    // anew. With no place there are no colours, switched stays false and the wait
                    // looks again.
                    const std::optional<QRect> place = widgetRect(*channel, id++, part);
                    const QImage shot = rootImage(display.get());
                    const std::optional<AreaColours> colours =
                        place ? coloursOf(shot, *place) : std::optional<AreaColours>();
                    // QColor's lightness runs from 0 to 255 and is cut in the middle. Switching to
                    // light with the old ground #202020 still there gives a lightness of 32, so
                    // "is dark" is true while dark is false, and the part counts as not switched.
                    // A ground of #F0F0F0 gives 240 and passes.
                    switched = colours && (QColor(colours->ground).lightness() < 128) == dark;
                    // The contrast is measured only on the new ground; otherwise the old look,
                    // readable in itself, would pass before the switch had reached the screen.
                    // When switched is true, place has a value. The 1 stands for no contrast at
                    // all.
                    seen = switched ? standOut(shot, *place) : 1;
                    return seen >= 3;
                }(),
                qPrintable(QStringLiteral("%1 stands out %2:1 after the switch to %3%4")
                               .arg(QString::fromLatin1(part))
                               .arg(seen)
                               .arg(to, switched ? QString() : QStringLiteral(" (on the old ground still)"))),
                10000);
        }
        QVERIFY(
            rootImage(display.get())
                .save(brindlet::test::artifactsPath(QStringLiteral("look-live-%1-to-%2.png").arg(from, to))));
    }

    // Left open on the first desktop, the settings window comes to the desktop the user is on when
    // the gear asks for it again, and has the keyboard there.
    void theSettingsWindowComesToTheCurrentDesktop() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        // The window manager publishes the active window, the current desktop and the number of
        // desktops as properties of the root window, so the test reads them there.
        const Window root = DefaultRootWindow(display.get());
        // Desktops count from 0 and the test goes to 3, so four are needed. Until openbox has set
        // the property there is none to read, and value_or(0) turns that into one more look.
        QTRY_VERIFY_WITH_TIMEOUT(cardinal(display.get(), root, "_NET_NUMBER_OF_DESKTOPS").value_or(0) >= 4,
                                 10000);
        // The desktop an earlier test ended on may still be the current one, and the checks below
        // count on desktop 0.
        QVERIFY(toFirstDesktop(display.get()));
        // A failed check returns from the middle of the test, perhaps on desktop 3, and the guard
        // leads back to the first one on that way out too. It is declared after the display and
        // the window manager, so it runs while both are still there.
        const auto firstDesktop = qScopeGuard([&display] { switchDesktop(display.get(), 0); });

        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")}, {}, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        std::int64_t id = 1;
        const auto openSettingsByTheGear = [&] { openSettingsByItsGear(display.get(), *channel, id); };
        const auto activeWindow = [&] { return rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW"); };

        openSettingsByTheGear();
        // A check that failed inside the helper has ended only the helper. Without this the test
        // would go on with a window that was never opened.
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(windowName(display.get(), activeWindow()),
                                  QStringLiteral("Brindlet Settings"), 10000);
        // The id is kept for the whole test. Comparing with it later shows that the same window
        // came along, where a title alone would also fit a second settings window.
        const Window settingsWindow = activeWindow();
        QTRY_COMPARE_WITH_TIMEOUT(cardinal(display.get(), settingsWindow, "_NET_WM_DESKTOP"),
                                  std::optional<unsigned long>(0), 10000);

        switchDesktop(display.get(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(cardinal(display.get(), root, "_NET_CURRENT_DESKTOP"),
                                  std::optional<unsigned long>(3), 10000);
        // The window has to lose the keyboard first. If it were still named active from desktop 0,
        // the same comparison after the next click on the gear would pass at once and prove
        // nothing.
        QTRY_VERIFY_WITH_TIMEOUT(activeWindow() != settingsWindow, 10000);
        openSettingsByTheGear();
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), settingsWindow, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(cardinal(display.get(), settingsWindow, "_NET_WM_DESKTOP"),
                                  std::optional<unsigned long>(3), 10000);
        // Compared without a wait, once the window is active and on desktop 3: the window was to
        // come to the user, and an activation that led the user back to desktop 0 would show here.
        QCOMPARE(cardinal(display.get(), root, "_NET_CURRENT_DESKTOP"), std::optional<unsigned long>(3));
        QVERIFY(rootImage(display.get())
                    .save(brindlet::test::artifactsPath(QStringLiteral("settings-on-current-desktop.png"))));

        // Minimised there, asked for from desktop 1, over the bus and by a second start: it
        // comes back un-minimised on desktop 1, with the keyboard, and the user stays there.
        for (const bool secondStart : {false, true}) {
            // Each round begins by waiting until the window is really minimised. Asked for sooner,
            // it could still be in its normal state, and the wait for NormalState below would pass
            // without anything having come back.
            minimise(display.get(), settingsWindow);
            QTRY_COMPARE_WITH_TIMEOUT(wmState(display.get(), settingsWindow),
                                      std::optional<unsigned long>(IconicState), 10000);
            // The window lies on desktop 3 in the first round and on 1 in the second, and it is
            // asked for from 1 and then from 2. So in both rounds it has to change desktops as
            // well as come back from being minimised.
            const unsigned long desktop = secondStart ? 2 : 1;
            switchDesktop(display.get(), desktop);
            QTRY_COMPARE_WITH_TIMEOUT(cardinal(display.get(), root, "_NET_CURRENT_DESKTOP"),
                                      std::optional<unsigned long>(desktop), 10000);
            if (secondStart) {
                // Started on the same home folder while the first program runs. It has to end by
                // itself within 20 s, having passed its request on; the window checked below is
                // still the first program's.
                AppProcess second(home.path());
                second.start({}, {}, false);
                QVERIFY(second.process().waitForFinished(20000));
            } else {
                QCOMPARE(call(QStringLiteral("OpenSettings")).type(), QDBusMessage::ReplyMessage);
            }
            QTRY_COMPARE_WITH_TIMEOUT(wmState(display.get(), settingsWindow),
                                      std::optional<unsigned long>(NormalState), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), settingsWindow, 10000);
            // With the window active, both desktops are compared at once: the window is where the
            // user is, and the user was not moved.
            QCOMPARE(cardinal(display.get(), settingsWindow, "_NET_WM_DESKTOP"),
                     std::optional<unsigned long>(desktop));
            QCOMPARE(cardinal(display.get(), root, "_NET_CURRENT_DESKTOP"),
                     std::optional<unsigned long>(desktop));
        }
    }

    // The user asks for Settings on desktop 0 and goes to desktop 3 while the program is still
    // between showing the window and activating it (its main thread held there, as a busy machine
    // may hold it): the window stays on desktop 0, and neither follows the user with the keyboard
    // nor takes them back. Asked for again, it comes.
    void theSettingsWindowStaysOnTheDesktopItWasAskedOn() {
        // The preloaded library opens a gap that is normally too short to hit. The main thread's
        // first read of the current desktop passes and its second waits for a file, which leaves
        // the program stopped at a known point while the test changes desktops. Then the file is
        // made, and the test looks at what the program does with its late activation.
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        QTemporaryDir home;
        QVERIFY(!seedPastWelcome(home.path()).isEmpty());
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        const Window root = DefaultRootWindow(display.get());
        QTRY_VERIFY_WITH_TIMEOUT(cardinal(display.get(), root, "_NET_NUMBER_OF_DESKTOPS").value_or(0) >= 4,
                                 10000);
        QVERIFY(toFirstDesktop(display.get()));
        const auto firstDesktop = qScopeGuard([&display] { switchDesktop(display.get(), 0); });

        // The library writes to the first file and waits for the second. Both lie in the temporary
        // home, so neither exists at the start: a go file left over from elsewhere would let every
        // read through and the gap would never open.
        const QString notes = home.filePath(QStringLiteral("held-reads"));
        const QString go = home.filePath(QStringLiteral("go"));
        AppProcess app(home.path());
        app.start(
            {QStringLiteral("--remote-control")},
            preloading(BRINDLET_HELD_DESKTOP_READS, {{QStringLiteral("BRINDLET_HELD_READS_NOTES"), notes},
                                                     {QStringLiteral("BRINDLET_HELD_READS_GO"), go}}),
            false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        std::int64_t id = 1;
        const auto openSettingsByTheGear = [&] { openSettingsByItsGear(display.get(), *channel, id); };
        const auto activeWindow = [&] { return rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW"); };
        // Until the library has written its note the file is missing; the open then fails and the
        // answer is simply "not yet".
        const auto held = [&] {
            QFile file(notes);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("held");
        };

        openSettingsByTheGear();
        if (QTest::currentTestFailed())
            return;
        // Only from here on is it certain that the program has reached the held read. Changing
        // desktops earlier could have the window shown on desktop 3 in the first place, which is
        // another case.
        QTRY_VERIFY_WITH_TIMEOUT(held(), 10000);
        // Openbox gives a new window the keyboard as it maps it.
        QTRY_COMPARE_WITH_TIMEOUT(windowName(display.get(), activeWindow()),
                                  QStringLiteral("Brindlet Settings"), 10000);
        // The program is held, so the window's id is taken from the window manager. It has to be
        // noted now, because the window loses the keyboard with the change of desktop.
        const Window settingsWindow = activeWindow();
        QCOMPARE(cardinal(display.get(), settingsWindow, "_NET_WM_DESKTOP"), std::optional<unsigned long>(0));
        switchDesktop(display.get(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(cardinal(display.get(), root, "_NET_CURRENT_DESKTOP"),
                                  std::optional<unsigned long>(3), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(activeWindow() != settingsWindow, 10000);

        // Opening for writing creates an empty file, and the temporary QFile closes it at once.
        // That is enough, since the library only checks that the file exists, about every 10 ms.
        QVERIFY(QFile(go).open(QIODevice::WriteOnly));
        // The program answers once the show has run to its end; the window manager, once it has
        // heard what the show asked.
        QVERIFY(ask(*channel, id++, "panel.state").ok);
        QVERIFY(brindlet::test::windowManagerCaughtUp());
        // These three checks say that something did not happen, so there is no state to wait for.
        // They mean something only because the program and the window manager have both been
        // caught up with above; placed earlier, they would pass before the late activation had had
        // its chance.
        QCOMPARE(cardinal(display.get(), root, "_NET_CURRENT_DESKTOP"), std::optional<unsigned long>(3));
        QCOMPARE(cardinal(display.get(), settingsWindow, "_NET_WM_DESKTOP"), std::optional<unsigned long>(0));
        QVERIFY(activeWindow() != settingsWindow);

        // A fresh request made from desktop 3. The go file exists now, so no read is held any
        // more, and this time the window is expected to follow.
        openSettingsByTheGear();
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), settingsWindow, 10000);
        QCOMPARE(cardinal(display.get(), settingsWindow, "_NET_WM_DESKTOP"), std::optional<unsigned long>(3));
        QCOMPARE(cardinal(display.get(), root, "_NET_CURRENT_DESKTOP"), std::optional<unsigned long>(3));
    }

    // The first start's question waits on desktop 0; the user goes to desktop 2 and asks for the
    // settings: the question comes along, above the settings window, with the keyboard, and its
    // answer goes through.
    void theFirstStartQuestionFollowsToTheUsersDesktop() {
        // Uses seed() so that the question of a first start comes up. Two windows are involved,
        // the question and the settings window that owns it, and the test follows both to the new
        // desktop.
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        const Window root = DefaultRootWindow(display.get());
        QVERIFY(toFirstDesktop(display.get()));
        const auto firstDesktop = qScopeGuard([&display] { switchDesktop(display.get(), 0); });
        const auto activeWindow = [&] { return rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW"); };

        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")}, {}, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        std::int64_t id = 1;
        // The question is recognised by one of its buttons. Only once that has a place on screen
        // does the active window, read next, stand for the question.
        QTRY_VERIFY_WITH_TIMEOUT(widgetCentre(*channel, id++, "dialog.button2"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(activeWindow() != 0, 10000);
        // Kept as an id, so that the later checks are about this very window having moved and not
        // about a new question on desktop 2.
        const Window question = activeWindow();
        QCOMPARE(cardinal(display.get(), question, "_NET_WM_DESKTOP"), std::optional<unsigned long>(0));

        switchDesktop(display.get(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(cardinal(display.get(), root, "_NET_CURRENT_DESKTOP"),
                                  std::optional<unsigned long>(2), 10000);
        // The app answers from the question's own loop.
        const QDBusMessage opened = call(QStringLiteral("OpenSettings"));
        QVERIFY2(opened.type() == QDBusMessage::ReplyMessage, qPrintable(opened.errorMessage()));
        // The question was on desktop 0 and must have been moved; it did not have to be asked
        // again. Its desktop is waited for before the keyboard, and the user's own desktop is then
        // compared at once.
        QTRY_COMPARE_WITH_TIMEOUT(cardinal(display.get(), question, "_NET_WM_DESKTOP"),
                                  std::optional<unsigned long>(2), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), question, 10000);
        QCOMPARE(cardinal(display.get(), root, "_NET_CURRENT_DESKTOP"), std::optional<unsigned long>(2));
        // The transient-for hint names the window a dialog belongs to, and window managers keep a
        // dialog above that one. The call returns zero when there is no hint, so the check also
        // shows that the question was tied to the settings window although it had been up before
        // it.
        Window owner = 0;
        QVERIFY(XGetTransientForHint(display.get(), question, &owner));
        QCOMPARE(windowName(display.get(), owner), QStringLiteral("Brindlet Settings"));
        QCOMPARE(cardinal(display.get(), owner, "_NET_WM_DESKTOP"), std::optional<unsigned long>(2));
        QVERIFY(rootImage(display.get())
                    .save(brindlet::test::artifactsPath(QStringLiteral("first-start-question-follows.png"))));

        // It has the keyboard: Escape answers "Not Now" (the window manager's desktop notice may
        // still lie over its buttons).
        const KeyCode escape = XKeysymToKeycode(display.get(), XK_Escape);
        XTestFakeKeyEvent(display.get(), escape, True, CurrentTime);
        XTestFakeKeyEvent(display.get(), escape, False, CurrentTime);
        // Sends the key press and release to the server and waits for them to be processed before
        // the test starts asking whether the question has gone.
        XSync(display.get(), False);
        QTRY_VERIFY_WITH_TIMEOUT(widgetHidden(*channel, id++, "dialog.button2"), 10000);
        // With the question answered, the keyboard passes to the settings window that was opened
        // beneath it. An answer that had closed both windows would fail here.
        QTRY_COMPARE_WITH_TIMEOUT(windowName(display.get(), activeWindow()),
                                  QStringLiteral("Brindlet Settings"), 10000);
    }

    // Started in German, the application speaks German: in the title of its settings window and
    // in the error a script gets.
    void speaksTheSystemLanguage() {
        // Runs without a window manager, so there is no _NET_ACTIVE_WINDOW to read. The title is
        // therefore looked for among all windows, and the window is not expected to have the
        // keyboard.
        QTemporaryDir home;
        AppProcess app(home.path());
        app.start({}, {{QStringLiteral("LANGUAGE"), QStringLiteral("de")},
                       {QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8")}});
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);

        // The home is fresh and has no profile of this name, so the call has to fail. What is
        // compared is the text inside the bus error: translation must reach the messages for
        // scripts too, not just the windows.
        const QDBusMessage unknown = call(QStringLiteral("SwitchProfile"), {QStringLiteral("Nobody")});
        QCOMPARE(unknown.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(unknown.errorMessage(), QStringLiteral("Es gibt kein Profil namens „Nobody“."));

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        QCOMPARE(call(QStringLiteral("OpenSettings")).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY_WITH_TIMEOUT(
            windowTitles(display.get()).contains(QStringLiteral("Brindlet-Einstellungen")), 10000);
    }

    // Every view in light and dark, at Standard and Larger, as a user sees it on the X server:
    // three looks by live switches of the General pane's settings, the fourth after a restart.
    // Each text reaches 3:1 against its ground and has the height its lines need.
    void everyViewIsReadableInEveryLook() {
        // The longest test here, in this order: files, page and settings are prepared, the helpers
        // defined, an event stored, two clips gathered in a first run and one of them marked in
        // the history file. A second run is photographed in three looks switched live, a third run
        // in the fourth look. Unreadable text is collected in faults and reported at the end,
        // while a step that cannot be reached fails at once.
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        BRINDLET_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty(), "needs xclip");
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        // The settings file lies one folder down, so its parent's parent is where the Files and
        // Notes folders go.
        const QDir data(QFileInfo(path).dir().filePath(QStringLiteral("..")));
        QVERIFY(writeFile(data.filePath(QStringLiteral("Files/README.md")), "# Read me\n"));
        QVERIFY(writeFile(data.filePath(QStringLiteral("Notes/Trip.md")),
                          "# Trip to the coast\n\nPack the **tent**, the stove and a map.\n"));

        // Serves the page from this process, so the page column needs no network. The site is
        // declared before the applications and so outlives them; the page can be loaded again
        // after each start.
        const brindlet::test::LoopbackSite site([](const brindlet::test::LoopbackSite::Request&,
                                                   const brindlet::test::LoopbackSite::Reply& reply) {
            reply(brindlet::test::LoopbackSite::page(
                "<html><body><h1>Harbour times</h1><p>The ferry leaves at noon.</p></body></html>"));
        });
        QJsonObject values = settings(path);
        showPages(values, {{QStringLiteral("Harbour"), site.address()}});
        QJsonArray visible{QStringLiteral("clipboard"), QStringLiteral("notes"), QStringLiteral("files"),
                           QStringLiteral("calendar")};
        // As in the test of the live switch, showPages() has put the page's column at the front of
        // the list, and it has to be read before the insert below replaces that list.
        visible.append(values.value(QStringLiteral("columns.visible")).toArray().first());
        values.insert(QStringLiteral("columns.visible"), visible);
        values.insert(QStringLiteral("look.theme"), QStringLiteral("light"));
        values.insert(QStringLiteral("calendar.joinReminder"), false);
        values.insert(QStringLiteral("clipboard.hideClips"), false);
        QVERIFY(writeSettings(path, values));

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        const int width = DisplayWidth(display.get(), DefaultScreen(display.get()));
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());

        // Collected across all four looks and judged once at the end, so that a single run shows
        // every unreadable view.
        QStringList faults;
        // The height of the note's first line in the editor, of the files View menu and of the
        // bottom bar's text, by look.
        QHash<QString, int> firstLines, menuHeights, barTexts;
        // One counter for all three runs of the application. The helpers below capture it by
        // reference and spend one number per request.
        std::int64_t id = 1;
        // Photographs the widget called name once it stands still and is drawn, keeps the picture
        // under view and look, and adds its text faults to the list. A widget that never settles
        // becomes a fault as well and does not end the test, so the views after it are still
        // looked at. For the editor it also notes the height of the first line.
        const auto shoot = [&](brindlet::LineChannel& channel, const QString& view, const QString& look,
                               const char* name) {
            // Still for 300 ms, and drawn: on a busy machine a window can stay blank for longer than
            // that after it is mapped. A focused field's caret blinks every 500 ms, which a slow
            // screenshot could never fall between, so a change the size of a caret is no change.
            // The widget's place is asked each time: a window just mapped may learn where the
            // window manager put it only after the first answer.
            const auto sameButCaret = [](const QImage& a, const QImage& b) {
                // The first comparison is with a null image of size 0x0, which differs in size
                // from any real screenshot and so counts as a change.
                if (a.size() != b.size())
                    return false;
                // Up to 200 differing pixels pass as a caret; the 201st ends the comparison early.
                // The count goes up only for pixels that differ, because && skips its right side
                // otherwise.
                int differing = 0;
                for (int y = 0; y < a.height(); ++y)
                    for (int x = 0; x < a.width(); ++x)
                        if (a.pixel(x, y) != b.pixel(x, y) && ++differing > 200)
                            return false;
                return true;
            };
            QImage shot;
            QRect area;
            QElapsedTimer unchanged;
            // qWaitFor gives back a plain bool where the QTRY macros would leave the helper on a
            // failure, and the helper still has a fault to write and a picture to save.
            const bool settled = QTest::qWaitFor(
                [&] {
                    const std::optional<QRect> place = widgetRect(channel, id++, name);
                    // A widget that has gone starts the measure of stillness from nothing, even if
                    // it comes back looking the same.
                    if (!place) {
                        unchanged.invalidate();
                        return false;
                    }
                    const QImage now = screenshot(display.get(), *place);
                    // shot stays the first picture of the still stretch and is not replaced at
                    // each look, so slow changes add up. With 150 pixels changing per look, the
                    // second picture still passes, while the third differs from the first by about
                    // 300 and starts the time again. area changes together with shot, so the two
                    // always belong to one another.
                    if (*place != area || !sameButCaret(now, shot) || !unchanged.isValid()) {
                        area = *place;
                        shot = now;
                        unchanged.start();
                    }
                    // Standing still is not enough, as a blank window does that too; a band of ink
                    // has to be found in it. The timer has been started by now, so elapsed() is
                    // valid.
                    return unchanged.elapsed() >= 300 && firstInkBand(shot, shot.rect()) > 0;
                },
                10000);
            if (!settled) {
                faults.append(QStringLiteral("%1 %2 never settled%3")
                                  .arg(view, look,
                                       widgetRect(channel, id++, name) ? QString()
                                                                       : QStringLiteral(" (it has closed)")));
                // shot is null if the widget was never there at all; then there is no picture to
                // keep.
                if (!shot.isNull())
                    shot.save(
                        brindlet::test::artifactsPath(QStringLiteral("unsettled-%1-%2.png").arg(view, look)));
                return;
            }
            shot.save(brindlet::test::artifactsPath(QStringLiteral("look-%1-%2.png").arg(view, look)));
            if (view == QStringLiteral("editor"))
                // Left of the scroll bar, whose arrow lies above the first line of a long note.
                firstLines.insert(look, firstInkBand(shot, shot.rect().adjusted(0, 0, -24, 0)));
            // Uses the picture that settled, with the area it was taken from. Asking for the place
            // again here could give texts whose positions no longer fit the picture.
            for (const QString& fault : textFaults(channel, id++, shot, area))
                faults.append(QStringLiteral("%1 %2: %3").arg(view, look, fault));
        };
        // Opens the panel by a wheel step at the top edge and returns at once if it is open
        // already. After each step it waits up to 3 s for the panel before it tries again, so a
        // slow opening does not get a second step; in all it tries for about 20 s.
        const auto openByWheel = [&](brindlet::LineChannel& channel) {
            return QTest::qWaitFor(
                [&] {
                    if (ask(channel, id++, "panel.state").result == brindlet::JSONValue("open"))
                        return true;
                    XTestFakeMotionEvent(display.get(), 0, width / 2, 0, CurrentTime);
                    XTestFakeButtonEvent(display.get(), 5, True, CurrentTime);
                    XTestFakeButtonEvent(display.get(), 5, False, CurrentTime);
                    XSync(display.get(), False);
                    return QTest::qWaitFor(
                        [&] {
                            return ask(channel, id++, "panel.state").result == brindlet::JSONValue("open");
                        },
                        3000);
                },
                20000);
        };
        // One full round through the views in one look. It starts from a closed panel and has to
        // leave the panel, the settings and the history window closed again, because the next
        // round begins by opening the panel with the wheel. The steps that change something, such
        // as the removed file and the panel's height, are undone within the round.
        const auto shootAll = [&](brindlet::LineChannel& channel, const QString& look) {
            QVERIFY(openByWheel(channel));
            // Noted and not fatal: the other views are worth photographing without a clip.
            if (!widgetRect(channel, id++, "clipboard.clip.text"))
                faults.append(look + QStringLiteral(": no clip shows"));
            for (const char* column : {"clipboard", "notes", "files", "calendar", "page:c-harbour"}) {
                // The remote control knows a column as "column." and its name. For the file name
                // only the part before the colon is used, so "page:c-harbour" gives
                // look-page-light-standard.png. The QByteArray is a variable so that the pointer
                // from constData() stays valid over the calls.
                const QByteArray name = QByteArray("column.") + column;
                QTRY_VERIFY_WITH_TIMEOUT(widgetRect(channel, id++, name.constData()), 20000);
                shoot(channel, QString::fromLatin1(column).section(u':', 0, 0), look, name.constData());
            }
            // The empty shelf after the live switch to dark: its message stands out like every text.
            if (look == QStringLiteral("dark-standard")) {
                // The file is taken away to bring up the message of an empty shelf, and put back
                // afterwards. The rest of this round compares the files listing, and the later
                // looks photograph it, so it has to be there again before going on.
                const QString readMe = data.filePath(QStringLiteral("Files/README.md"));
                QVERIFY(QFile::remove(readMe));
                QTRY_VERIFY_WITH_TIMEOUT(widgetRect(channel, id++, "files.state.title"), 20000);
                shoot(channel, QStringLiteral("files-empty"), look, "column.files");
                QVERIFY(writeFile(readMe, "# Read me\n"));
                QTRY_VERIFY_WITH_TIMEOUT(widgetHidden(channel, id++, "files.state.title"), 20000);
            }
            // The bottom bar's text at the text size.
            for (const brindlet::JSONValue& entry :
                 ask(channel, id++, "ui.texts").result.arrayValue().value_or(brindlet::JSONValue::Array{}))
                if (entry[QStringLiteral("name")].and_then(&brindlet::JSONValue::stringValue) ==
                    QStringLiteral("panel.loginBar.message"))
                    barTexts.insert(look, int(entry[QStringLiteral("needed")]
                                                  .and_then(&brindlet::JSONValue::doubleValue)
                                                  .value_or(0)));
            // A menu open over the panel leaves every view drawn: the files listing and the page
            // show as they did before, outside the menu. The menu follows the text size.
            {
                // The places and both pictures are taken before the menu is opened; they are what
                // the panel is compared with afterwards.
                const std::optional<QRect> files = widgetRect(channel, id++, "files");
                const std::optional<QRect> page = widgetRect(channel, id++, "page");
                const std::optional<QPoint> view = widgetCentre(channel, id++, "header.button.view");
                QVERIFY(files && page && view);
                const QImage filesBefore = screenshot(display.get(), *files);
                const QImage pageBefore = screenshot(display.get(), *page);
                std::optional<QRect> menu;
                // Looks for the menu first and clicks only if there is none, then gives it 3 s to
                // appear. A menu that is slow to come up is thus not clicked at a second time.
                QVERIFY(QTest::qWaitFor(
                    [&] {
                        if ((menu = widgetRect(channel, id++, "popup")))
                            return true;
                        click(display.get(), *view);
                        return QTest::qWaitFor([&] { return bool(widgetRect(channel, id++, "popup")); },
                                               3000);
                    },
                    20000));
                // Asked once more after the wait, since a window just mapped may report its final
                // place only with a later answer. Its height is kept for the comparison of text
                // sizes, and its area is left out of the count below.
                menu = widgetRect(channel, id++, "popup");
                QVERIFY(menu);
                menuHeights.insert(look, menu->height());
                // Drawn and still for 300 ms: a view that vanishes does so when the panel is drawn
                // anew without the keyboard.
                const auto differing = [&](const QImage& before, const QRect& area) {
                    // Counts the pixels that differ outside the menu. x and y run within the
                    // picture while the menu's place is in screen coordinates, so the area's
                    // corner is added: with the area at 100,40, pixel 5,6 is tested as 105,46.
                    // Both pictures are of the same area and so have the same size, which the
                    // access by x and y relies on.
                    const QImage now = screenshot(display.get(), area);
                    int count = 0;
                    for (int y = 0; y < now.height(); ++y)
                        for (int x = 0; x < now.width(); ++x)
                            if (!menu->contains(area.topLeft() + QPoint(x, y)) &&
                                now.pixel(x, y) != before.pixel(x, y))
                                ++count;
                    return count;
                };
                // One rectangle around both views and the menu, so that a change in any of them
                // restarts the wait.
                const QRect whole = files->united(*page).united(*menu);
                QImage under;
                QElapsedTimer still;
                QVERIFY(QTest::qWaitFor(
                    [&] {
                        const QImage now = screenshot(display.get(), whole);
                        // Compared exactly here, without the allowance for a caret; any changed
                        // pixel begins the 300 ms anew.
                        if (now != under || !still.isValid()) {
                            under = now;
                            still.start();
                        }
                        return still.elapsed() >= 300;
                    },
                    10000));
                under.save(
                    brindlet::test::artifactsPath(QStringLiteral("look-menu-over-panel-%1.png").arg(look)));
                // The tuples pair each view with its own earlier picture and place. As with the
                // caret, up to 200 changed pixels are let pass; a view that had vanished would
                // change far more than that.
                for (const auto& [name, before, area] :
                     {std::tuple{QStringLiteral("files"), filesBefore, *files},
                      std::tuple{QStringLiteral("page"), pageBefore, *page}})
                    if (const int changed = differing(before, area); changed > 200)
                        faults.append(QStringLiteral("%1 %2: %3 pixels change while a menu is open")
                                          .arg(name, look)
                                          .arg(changed));
                // The menu has to be gone before the next step, or the click on the button for a
                // new page would go to the menu.
                keys.chord({XK_Escape});
                QTRY_VERIFY_WITH_TIMEOUT(widgetHidden(channel, id++, "popup"), 10000);
            }
            // The Add-a-Page popover, its texts whole at every text size. Where the sidebar has no
            // room for its button, a taller panel makes room.
            {
                // Kept as the JSON value it came as, so that putting it back needs no conversion.
                const brindlet::JSONValue height =
                    ask(channel, id++, "settings.get",
                        brindlet::JSONValue::Object{{QStringLiteral("name"), QStringLiteral("panel.height")}})
                        .result;
                bool taller = false;
                // Does one of three things per try: it is done if the form shows, it clicks the
                // button if there is one, or it makes the panel 900 high. std::exchange returns
                // the old value, so the height is set on the first try without a button and not
                // again: taller is false, becomes true, and the condition no longer holds. Each
                // try then waits up to 3 s for the form.
                const auto openForm = [&] {
                    if (widgetRect(channel, id++, "page.form"))
                        return true;
                    if (const std::optional<QPoint> add = widgetCentre(channel, id++, "sidebar.addPage"))
                        click(display.get(), *add);
                    else if (!std::exchange(taller, true))
                        ask(channel, id++, "settings.set",
                            brindlet::JSONValue::Object{
                                {QStringLiteral("name"), QStringLiteral("panel.height")},
                                {QStringLiteral("value"), 900.0}});
                    return QTest::qWaitFor([&] { return bool(widgetRect(channel, id++, "page.form")); },
                                           3000);
                };
                // The result is stored so that a picture of the whole screen can be saved before
                // the check below ends the round.
                const bool opened = QTest::qWaitFor(openForm, 20000);
                if (!opened)
                    rootImage(display.get())
                        .save(brindlet::test::artifactsPath(
                            QStringLiteral("unsettled-page-form-%1.png").arg(look)));
                QVERIFY(opened);
                shoot(channel, QStringLiteral("page-form"), look, "page.form");
                keys.chord({XK_Escape});
                QTRY_VERIFY_WITH_TIMEOUT(widgetHidden(channel, id++, "page.form"), 10000);
                // Restores the height only if it was changed. The views after this one, and the
                // next looks, are then seen at the height from the settings.
                if (taller)
                    QVERIFY(ask(channel, id++, "settings.set",
                                brindlet::JSONValue::Object{
                                    {QStringLiteral("name"), QStringLiteral("panel.height")},
                                    {QStringLiteral("value"), height}})
                                .ok);
            }
            // The note page as the X server shows it: the first note, opened from the list unless it
            // shows already, once its text has shown for a second; then back to the list.
            std::optional<QRect> editor;
            // The two timers do different work: sinceClick keeps clicks on the list 3 s apart, and
            // still measures how long the text has been on screen.
            QElapsedTimer sinceClick, still;
            QVERIFY(QTest::qWaitFor(
                [&] {
                    editor = widgetRect(channel, id++, "notes.editor");
                    if (!editor) {
                        still.invalidate();
                        const std::optional<QRect> table = widgetRect(channel, id++, "notes.table");
                        // A timer that was never started is invalid, so the first click goes out
                        // at once. After that the note gets 3 s to open before the click is
                        // repeated. It is aimed 20 pixels below the top of the list, at the first
                        // note.
                        if (table && (!sinceClick.isValid() || sinceClick.elapsed() > 3000)) {
                            click(display.get(), QPoint(table->center().x(), table->top() + 20));
                            sinceClick.start();
                        }
                        return false;
                    }
                    const QImage now = screenshot(display.get(), *editor);
                    // An editor that is there but blank resets the second of waiting, so a page
                    // still being loaded does not count as shown.
                    if (firstInkBand(now, now.rect()) == 0) {
                        still.invalidate();
                        return false;
                    }
                    // Started at the first look with text and not restarted by later changes; that
                    // the editor stands still is left to shoot() below.
                    if (!still.isValid())
                        still.start();
                    return still.elapsed() >= 1000;
                },
                30000));
            shoot(channel, QStringLiteral("editor"), look, "notes.editor");
            // The timer still holds the click on the list. Cleared, it lets the first click on the
            // back button go out without delay; after that the clicks are again 3 s apart.
            sinceClick.invalidate();
            QVERIFY(QTest::qWaitFor(
                [&] {
                    if (widgetRect(channel, id++, "notes.table"))
                        return true;
                    if (sinceClick.isValid() && sinceClick.elapsed() < 3000)
                        return false;
                    if (const std::optional<QPoint> back =
                            widgetCentre(channel, id++, "header.button.notes.back")) {
                        click(display.get(), *back);
                        sinceClick.start();
                    }
                    return false;
                },
                20000));
            QVERIFY(ask(channel, id++, "panel.close").ok);
            // The panel must be seen to close before the settings window is photographed, and the
            // next look's round begins with opening it.
            QTRY_VERIFY_WITH_TIMEOUT(
                ask(channel, id++, "panel.state").result == brindlet::JSONValue("closed"), 10000);
            QCOMPARE(call(QStringLiteral("OpenSettings")).type(), QDBusMessage::ReplyMessage);
            // A pane is shown once its header tells of it: the General form, then a summary
            // other than the pane's before. A click that only raised the window is made again.
            const auto summary = [&] {
                // Finds the header's summary among the texts on screen. An entry without a name is
                // passed over, and a missing entry or text gives an empty string, which the code
                // below takes as "no pane shown yet".
                const brindlet::RemoteResponse answer = ask(channel, id++, "ui.texts");
                for (const brindlet::JSONValue& entry :
                     answer.result.arrayValue().value_or(brindlet::JSONValue::Array{}))
                    if (entry[QStringLiteral("name")].and_then(&brindlet::JSONValue::stringValue) ==
                        QStringLiteral("settings.header.summary"))
                        return entry[QStringLiteral("text")]
                            .and_then(&brindlet::JSONValue::stringValue)
                            .value_or(QString());
                return QString();
            };
            // The summary of the pane shown last. General comes first, when there is none to
            // compare with, and is recognised by its form. Its summary is stored here, Profiles
            // counts as shown once the summary is neither empty nor that one, and the same goes on
            // to Shortcuts.
            QString before;
            for (const char* pane : {"general", "profiles", "shortcuts"}) {
                const QByteArray name = QByteArray("settings.pane.") + pane;
                const bool general = qstrcmp(pane, "general") == 0;
                QElapsedTimer sinceClick;
                // Looks before it clicks, so a pane that is shown already gets no click. A click
                // has 1.5 s to take effect before it is repeated; in that time the lambda only
                // says "not yet".
                const auto shown = [&] {
                    if (general ? bool(widgetRect(channel, id++, "settings.form.general"))
                                : !summary().isEmpty() && summary() != before)
                        return true;
                    if (sinceClick.isValid() && sinceClick.elapsed() < 1500)
                        return false;
                    if (const std::optional<QPoint> row = widgetCentre(channel, id++, name.constData())) {
                        click(display.get(), *row);
                        sinceClick.start();
                    }
                    return false;
                };
                QVERIFY(QTest::qWaitFor(shown, 20000));
                // Must be read after the pane is shown and before the next one is clicked;
                // otherwise the next pane would be compared with the wrong text and might count as
                // shown too soon.
                before = summary();
                QTRY_VERIFY_WITH_TIMEOUT(widgetRect(channel, id++, "settings"), 10000);
                shoot(channel, QStringLiteral("settings-") + QString::fromLatin1(pane), look, "settings");
            }
            // Closes the settings window through the window manager, as a user does. The history
            // window is asked for only after this one has gone.
            keys.chord({XK_Alt_L, XK_F4});
            QTRY_VERIFY_WITH_TIMEOUT(widgetHidden(channel, id++, "settings"), 10000);
            QCOMPARE(call(QStringLiteral("OpenHistory")).type(), QDBusMessage::ReplyMessage);
            QTRY_VERIFY_WITH_TIMEOUT(widgetRect(channel, id++, "historyWindow"), 20000);
            shoot(channel, QStringLiteral("history"), look, "historyWindow");
            keys.chord({XK_Escape});
            QTRY_VERIFY_WITH_TIMEOUT(widgetHidden(channel, id++, "historyWindow"), 20000);
        };
        // Changes a setting of the running program and tells whether it was accepted. The looks
        // below are switched through this, so the windows live through the change.
        const auto set = [&](brindlet::LineChannel& channel, const char* name, const char* value) {
            const brindlet::RemoteResponse answer =
                ask(channel, id++, "settings.set",
                    brindlet::JSONValue::Object{{QStringLiteral("name"), QString::fromLatin1(name)},
                                                {QStringLiteral("value"), QString::fromLatin1(value)}});
            return answer.ok;
        };

        {
            // The event is stored before the application starts, so the calendar column has
            // something to draw from the first look on. The block ends the test's own access to
            // the store before that.
            brindlet::EdsCalendarSource store;
            QVERIFY2(awaited(store.requestAccess()) == brindlet::CalendarAccess::fullAccess,
                     "Evolution Data Server did not answer on the session bus");
            // Later today, so that it shows a time line and never as past.
            QDateTime soon = QDateTime::currentDateTime().addSecs(3600);
            // At 10:00 the event begins at 11:00. At 23:30 an hour later would be 00:30 of the
            // next day, so it begins at 23:32 instead.
            if (soon.date() != QDate::currentDate())
                soon = QDateTime::currentDateTime().addSecs(120);
            const brindlet::EventDraft party{QStringLiteral("Grandmother's ninetieth birthday party"),
                                             soon,
                                             soon.addSecs(3600),
                                             false,
                                             std::nullopt,
                                             QStringLiteral("system-calendar"),
                                             {},
                                             std::nullopt};
            // The result has two layers: the outer one is empty when no answer came, the inner one
            // holds no value when the store refused the event. Both have to be there.
            const auto saved = awaited(store.saveEvent(party, std::nullopt, brindlet::EditSpan::thisEvent));
            QVERIFY2(saved && saved->has_value(), "the store did not keep the fixture event");
        }

        // This first run only fills the clipboard history. The same variables are used for all
        // three runs, so they differ in nothing but their settings and data.
        AppProcess app(home.path());
        const QList<std::pair<QString, QString>> variables{
            {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")},
            {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")}};
        app.start({QStringLiteral("--remote-control")}, variables, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        {
            // On X11 the text of a copy stays with the program that owns the selection and is
            // handed over on request. The block therefore keeps the copy alive until the text is
            // in the history file, and waiting for each one makes sure that the second copy does
            // not replace the first before it was read.
            const XclipCopy favourite("Flat 4, 12 Harbour Road");
            QTRY_VERIFY_WITH_TIMEOUT(brindlet::test::readFile(historyPath(path)).contains("Harbour Road"),
                                     20000);
        }
        {
            // Twelve times 56 characters, 672 in all: a clip too long to be shown on a single
            // line.
            const XclipCopy long_(
                QByteArray("The minutes of the harbour committee, read out in full: ").repeated(12));
            QTRY_VERIFY_WITH_TIMEOUT(brindlet::test::readFile(historyPath(path)).contains("committee"),
                                     20000);
        }
        // The first clip becomes a favourite the way the store keeps one.
        app.terminate();
        // The history file is edited below. The application has to have ended by then, since a
        // running one could write its own copy over the edit.
        QVERIFY(app.process().waitForFinished(30000));
        {
            QFile file(historyPath(path));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QJsonObject history = QJsonDocument::fromJson(file.readAll()).object();
            file.close();
            QJsonArray clips = history.value(QStringLiteral("clips")).toArray();
            // toObject() and toArray() give copies, so each clip is put back into the array and
            // the array into the document. Everything else in the file is carried over as it was
            // read.
            for (qsizetype i = 0; i < clips.size(); ++i) {
                QJsonObject clip = clips[i].toObject();
                if (clip.value(QStringLiteral("text")).toString().contains(QStringLiteral("Harbour Road")))
                    clip.insert(QStringLiteral("favorited"),
                                double(QDateTime::currentMSecsSinceEpoch()) / 1000);
                clips[i] = clip;
            }
            history.insert(QStringLiteral("clips"), clips);
            // The same QFile is opened a second time, now for writing. Truncating matters because
            // the new text may be shorter than the old, whose tail would otherwise remain and
            // spoil the JSON.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QJsonDocument(history).toJson());
        }

        AppProcess live(home.path());
        live.start({QStringLiteral("--remote-control")}, variables, false);
        const auto printLiveLog = logOnFailure(live);
        // The old channel led to the process that has ended; it is replaced before the first
        // request to the new one.
        channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        // The live looks go from light to dark and back before the size grows, so each theme is
        // also reached by a switch and not only by a start.
        shootAll(*channel, QStringLiteral("light-standard"));
        QVERIFY(set(*channel, "look.theme", "dark"));
        shootAll(*channel, QStringLiteral("dark-standard"));
        QVERIFY(set(*channel, "look.theme", "light"));
        QVERIFY(set(*channel, "look.textSize", "larger"));
        shootAll(*channel, QStringLiteral("light-larger"));
        // Set as the last thing before the program ends, with Larger already in force, and not
        // photographed live. The check of the file below shows that the change was saved, and the
        // next start has to come up in dark at Larger from the file alone.
        QVERIFY(set(*channel, "look.theme", "dark"));
        live.terminate();
        QVERIFY(live.process().waitForFinished(30000));
        QCOMPARE(settings(path).value(QStringLiteral("look.theme")).toString(), QStringLiteral("dark"));

        AppProcess restarted(home.path());
        restarted.start({QStringLiteral("--remote-control")}, variables, false);
        const auto printRestartedLog = logOnFailure(restarted);
        channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        shootAll(*channel, QStringLiteral("dark-larger"));
        // The note's text grows with the rest: its first line is taller at Larger; so do the
        // menus and the bottom bar's text, live and after a restart.
        for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            // The hashes are taken by address, so the pairs hold no copies of them. A look that
            // was never measured gives 0 from value(), and standard <= 0 then reports it as a
            // fault. Otherwise Larger must reach 1.2 times Standard: 20 px needs at least 24, and
            // 23 is reported.
            for (const auto& [what, sizes] :
                 {std::pair{QStringLiteral("the View menu"), &menuHeights},
                  std::pair{QStringLiteral("the bottom bar's text"), &barTexts}}) {
                const int standard = sizes->value(theme + QStringLiteral("-standard"));
                const int larger = sizes->value(theme + QStringLiteral("-larger"));
                if (standard <= 0 || larger < standard * 1.2)
                    faults.append(QStringLiteral("%1 %2: %3 px high at Standard, %4 at Larger")
                                      .arg(what, theme)
                                      .arg(standard)
                                      .arg(larger));
            }
            // The same rule for the first line of the note, whose heights were noted by shoot().
            // In dark the larger value comes from the restarted program, in light from the live
            // switch.
            const int standard = firstLines.value(theme + QStringLiteral("-standard"));
            const int larger = firstLines.value(theme + QStringLiteral("-larger"));
            if (standard <= 0 || larger < standard * 1.2)
                faults.append(
                    QStringLiteral("editor %1: the first line is %2 px high at Standard, %3 at Larger")
                        .arg(theme)
                        .arg(standard)
                        .arg(larger));
        }
        // Written before the verdict, so the list is kept among the pictures when the test fails;
        // an empty file stands for a run without faults.
        QFile list(brindlet::test::artifactsPath(QStringLiteral("look-faults.txt")));
        QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        list.write(faults.join(QLatin1Char('\n')).toUtf8());
        list.close();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Settings opened as the desktop opens it, no key pressed: over the bus (OpenSettings, the
    // desktop's action) or by itself at the first start; then a click on Profiles. Only that row is
    // drawn chosen: General's row, which had the keyboard focus as the window came up, shows no
    // focus frame on screen.
    void aClickedSettingsRowIsTheOnlyOneDrawnChosen_data() {
        // The rows vary the way the window is opened, the theme, and the language with the text
        // size. They are not every combination: the first start is tried in dark alone, German
        // only together with Larger.
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("textSize");
        QTest::newRow("over the bus, light")
            << false << QStringLiteral("light") << QStringLiteral("en") << QStringLiteral("standard");
        QTest::newRow("over the bus, dark")
            << false << QStringLiteral("dark") << QStringLiteral("en") << QStringLiteral("standard");
        QTest::newRow("at the first start, dark")
            << true << QStringLiteral("dark") << QStringLiteral("en") << QStringLiteral("standard");
        QTest::newRow("over the bus, German, larger")
            << false << QStringLiteral("light") << QStringLiteral("de") << QStringLiteral("larger");
    }
    void aClickedSettingsRowIsTheOnlyOneDrawnChosen() {
        QFETCH(bool, atStart);
        QFETCH(QString, theme);
        QFETCH(QString, language);
        QFETCH(QString, textSize);
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("look.theme"), theme);
        values.insert(QStringLiteral("look.textSize"), textSize);
        // With the welcome not yet shown, the application opens the settings by itself, which is
        // the case this row is about. The login question is marked as asked, so that no question
        // stands in front of the window.
        if (atStart) {
            values.insert(QStringLiteral("general.welcomeShown"), false);
            values.insert(QStringLiteral("general.loginQuestionAsked"), true);
        }
        QVERIFY(writeSettings(path, values));

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")}, {{QStringLiteral("LANGUAGE"), language}}, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        const auto failure = stateOnFailure(display.get(), channel);
        std::int64_t id = 1;
        // At a first start the window comes without being asked for, so no call is made; a call
        // would turn that row into the same case as the others.
        if (!atStart) {
            QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
            QVERIFY(call(QStringLiteral("OpenSettings")).type() == QDBusMessage::ReplyMessage);
        }
        // The window is recognised by its translated title, which has to follow the row's
        // language.
        const QString title = language == u"de" ? QStringLiteral("Brindlet-Einstellungen")
                                                : QStringLiteral("Brindlet Settings");
        QTRY_COMPARE_WITH_TIMEOUT(
            windowName(display.get(), rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW")), title, 20000);
        std::optional<QRect> general;
        std::optional<QRect> profiles;
        // Both places come from one look that found them both. && skips the second request when
        // the first row has no place yet.
        QTRY_VERIFY_WITH_TIMEOUT((general = widgetRect(*channel, id++, "settings.pane.general")) &&
                                     (profiles = widgetRect(*channel, id++, "settings.pane.profiles")),
                                 20000);
        // Started before the click, so the times in the failure message include the click itself.
        QElapsedTimer sinceClick;
        sinceClick.start();
        click(display.get(), profiles->center());

        // A focus frame is a ring of colour along the row's edge; inside it, and on the edge of a
        // row without one, lies the row's own ground.
        const auto far = [](QRgb a, QRgb b) {
            // Adds up the differences of red, green and blue and allows 30, so that slight shading
            // does not count. 240,240,240 against 250,250,250 adds up to 30 and is the same
            // ground; against 251,250,250 it is 31 and far.
            return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                       std::abs(qBlue(a) - qBlue(b)) >
                   30;
        };
        // Counts edge pixels that differ from the row's own ground, taken 4 pixels in from the
        // left at half height. It looks at the outer two pixels or so of each side and leaves 10
        // pixels free at the corners. For a row 40 high that is 19 x 4 at the sides and 20 x 4
        // along top and bottom, 156 at most; a row without a frame gives 0.
        const auto framed = [&](const QImage& shot, const QRect& row) {
            const QRgb ground = shot.pixel(row.left() + 4, row.center().y());
            int off = 0;
            for (int y = row.top() + 10; y < row.bottom() - 10; ++y)
                for (const int x : {row.left() + 1, row.left() + 2, row.right() - 1, row.right() - 2})
                    off += far(shot.pixel(x, y), ground);
            // Along the top and bottom a stretch of 20 pixels near the left is enough, since a
            // frame runs round the whole row.
            for (int x = row.left() + 10; x < row.left() + 30; ++x)
                for (const int y : {row.top() + 1, row.top() + 2, row.bottom() - 1, row.bottom() - 2})
                    off += far(shot.pixel(x, y), ground);
            return off;
        };
        QImage shot;
        // These live outside the lambda so that the failure message can report the last look.
        // firstChosen stays at -1 if Profiles was never drawn as chosen.
        int frame = 0;
        bool chosen = false;
        qint64 firstChosen = -1; // ms after the click
        const bool drawn = QTest::qWaitFor(
            [&] {
                // The frame and the chosen row are judged from one screenshot; two pictures could
                // each show one half of the wanted state at different moments.
                shot = rootImage(display.get());
                frame = framed(shot, *general);
                // Profiles drawn chosen: its ground is no longer the sidebar's, which General shows.
                chosen = far(shot.pixel(profiles->left() + 4, profiles->center().y()),
                             shot.pixel(general->left() + 4, general->center().y()));
                if (chosen && firstChosen < 0)
                    firstChosen = sinceClick.elapsed();
                // Both must hold at the same time. The frame may still be drawn for a moment after
                // the click, so its presence leads to another look and not to a failure.
                return chosen && frame == 0;
            },
            20000);
        if (!drawn) {
            // Where the program says the row lies now, beside where it said before the click.
            const std::optional<QRect> generalNow = widgetRect(*channel, id++, "settings.pane.general");
            QFAIL(qPrintable(
                QStringLiteral("Profiles %1 (first %2 ms after the click); General's edge has %3 "
                               "pixels off its ground; its row lies at %4, and lay at %5 at the click")
                    .arg(chosen ? QStringLiteral("chosen") : QStringLiteral("not chosen"))
                    .arg(firstChosen)
                    .arg(frame)
                    .arg(generalNow ? QDebug::toString(*generalNow) : QStringLiteral("nowhere"),
                         QDebug::toString(*general))));
        }
        // Turns the row's name into a file name: "over the bus, light" becomes
        // settings-sidebar-over-the-bus-light.png. The comma with its space goes first; the other
        // way round the comma would stay behind.
        QVERIFY(shot.save(
            brindlet::test::artifactsPath(QStringLiteral("settings-sidebar-%1.png")
                                              .arg(QString::fromLatin1(QTest::currentDataTag())
                                                       .replace(QStringLiteral(", "), QStringLiteral("-"))
                                                       .replace(u' ', u'-')))));
    }

    // Another program writes the settings file in place and stops half way (it closed between its
    // two parts); a click in the window then saves. The file is set aside, as at start, and the
    // General pane says so on screen, also after a live switch of the look.
    void aSettingsFileSetAsideWhileRunningIsShown_data() {
        // The second row puts the longer German text and the larger size together, which asks the
        // most of the space for the message.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("textSize");
        QTest::newRow("English") << QStringLiteral("en") << QStringLiteral("standard");
        QTest::newRow("German, larger") << QStringLiteral("de") << QStringLiteral("larger");
    }
    void aSettingsFileSetAsideWhileRunningIsShown() {
        QFETCH(QString, language);
        QFETCH(QString, textSize);
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        BRINDLET_NEEDS_PYTHON3();
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("look.theme"), QStringLiteral("light"));
        values.insert(QStringLiteral("look.textSize"), textSize);
        QVERIFY(writeSettings(path, values));

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")}, {{QStringLiteral("LANGUAGE"), language}}, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        const auto failure = stateOnFailure(display.get(), channel);
        std::int64_t id = 1;
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        QVERIFY(call(QStringLiteral("OpenSettings")).type() == QDBusMessage::ReplyMessage);
        std::optional<QPoint> dragSwitch;
        QTRY_VERIFY_WITH_TIMEOUT((dragSwitch = widgetCentre(*channel, id++, "setting.opening.dragToMenuBar")),
                                 20000);
        // The message must not be there beforehand, or finding it later would say nothing about
        // the damaged file.
        QVERIFY(widgetHidden(*channel, id++, "general.settingsProblem"));

        // Reads everything, truncates the file and writes back the first half. The JSON object
        // loses its closing brace that way and cannot be parsed. The script has ended when the
        // click comes, so the second half never follows, unlike in the test with writes during
        // clicks.
        const char* halfWritten = R"(
import sys
path = sys.argv[1]
with open(path) as f:
    text = f.read()
with open(path, "w") as f:
    f.write(text[: len(text) // 2])
)";
        QVERIFY(brindlet::test::runPython(QString::fromLatin1(halfWritten), path));
        // The click makes the program save, and on the way it meets the half-written file.
        click(display.get(), *dragSwitch);
        std::optional<QRect> banner;
        QTRY_VERIFY_WITH_TIMEOUT((banner = widgetRect(*channel, id++, "general.settingsProblem")), 30000);
        const QStringList aside =
            QDir(QFileInfo(path).path()).entryList({QStringLiteral("settings.damaged-*")}, QDir::Files);
        // Exactly one: the broken file is kept once, and the saves that follow must not set
        // further files aside.
        QCOMPARE(aside.size(), 1);
        // The settings in use went into a new file, the click's among them.
        QTRY_COMPARE_WITH_TIMEOUT(settings(path).value(QStringLiteral("opening.dragToMenuBar")),
                                  QJsonValue(false), 10000);
        // Gives "German-larger" for the second row. The pictures of both rows go to the same
        // folder, so the row's name has to be in theirs.
        const QString tag =
            QString::fromLatin1(QTest::currentDataTag()).replace(QStringLiteral(", "), QStringLiteral("-"));
        QVERIFY(rootImage(display.get())
                    .save(brindlet::test::artifactsPath(
                        QStringLiteral("settings-set-aside-%1-light.png").arg(tag))));

        QVERIFY(ask(*channel, id++, "settings.set",
                    brindlet::JSONValue::Object{{"name", QStringLiteral("look.theme")}, {"value", "dark"}})
                    .ok);
        // The place is asked anew at each look, since the pane may be laid out again by the
        // switch. All three conditions come from one look: the message is there, its ground is
        // dark, and its text stands out from that ground by 3:1. Asking for contrast alone would
        // pass on the old light ground.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                banner = widgetRect(*channel, id++, "general.settingsProblem");
                const QImage shot = rootImage(display.get());
                const std::optional<AreaColours> colours =
                    banner ? coloursOf(shot, *banner) : std::optional<AreaColours>();
                return colours && QColor(colours->ground).lightness() < 128 && standOut(shot, *banner) >= 3;
            }(),
            20000);
        QVERIFY(rootImage(display.get())
                    .save(brindlet::test::artifactsPath(
                        QStringLiteral("settings-set-aside-%1-dark.png").arg(tag))));
    }

    // The settings window asked for while the window manager is held up, as on a busy machine: the
    // program reports none of its rows while the window is not on screen (a click there would reach
    // what lies below), and a click at the row it reports once it is takes effect.
    void aWindowNotYetOnScreenHasNoRowsToClick() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        // The page makes the Pages pane have a row with an address, which is how the test
        // recognises that the click took effect.
        showPages(values, {{QStringLiteral("Closed"), QStringLiteral("http://127.0.0.1:9/")}});
        QVERIFY(writeSettings(path, values));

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
        // Taken before the window is asked for, to be compared with afterwards: with the window
        // manager stopped, a change in these texts is the sign that the program has made its
        // window.
        const QString before = shownTexts(*channel, id++);
        // SIGSTOP cannot be caught or ignored, so openbox stands still from here. A new window
        // reaches the screen only when the window manager maps it, so this one stays off the
        // screen until openbox goes on.
        QCOMPARE(::kill(pid_t(manager.pid()), SIGSTOP), 0);
        // Each check between here and the dismissal returns from the test when it fails, and the
        // guard then lets openbox go on, so it is not left stopped for its own shutdown.
        auto resume = qScopeGuard([&] { ::kill(pid_t(manager.pid()), SIGCONT); });
        QVERIFY(call(QStringLiteral("OpenSettings")).type() == QDBusMessage::ReplyMessage);
        // Shown as far as the program knows: its window's texts are laid out.
        QTRY_VERIFY_WITH_TIMEOUT(shownTexts(*channel, id++) != before, 20000);
        // The decisive moment: the program has laid out the window's texts, yet it must not report
        // a place for the row, since nothing on screen could take the click.
        QVERIFY(widgetHidden(*channel, id++, "settings.pane.pages"));
        // From here on the signal is sent openly, with its result checked, and the guard must not
        // send it a second time at the end of the test.
        resume.dismiss();
        QCOMPARE(::kill(pid_t(manager.pid()), SIGCONT), 0);
        std::optional<QPoint> pagesRow;
        // Once openbox runs again the window is mapped and the row gets its place. The click goes
        // to the first place reported, so a place given too early or wrongly would miss and the
        // address below would not appear.
        QTRY_VERIFY_WITH_TIMEOUT((pagesRow = widgetCentre(*channel, id++, "settings.pane.pages")), 20000);
        click(display.get(), *pagesRow);
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "page.address"), 20000);
    }

    // Settings › Pages with a page, the look switched live both ways: the page's address and its
    // row's grip stand out of their ground in the new look as in the old.
    void aLiveSwitchRedrawsThePagesPaneRows_data() {
        // Both directions are tried at both sizes, since the row's address and grip are laid out
        // differently in larger German text.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("textSize");
        QTest::newRow("light to dark") << QStringLiteral("light") << QStringLiteral("dark")
                                       << QStringLiteral("en") << QStringLiteral("standard");
        QTest::newRow("dark to light") << QStringLiteral("dark") << QStringLiteral("light")
                                       << QStringLiteral("en") << QStringLiteral("standard");
        QTest::newRow("German, larger, light to dark") << QStringLiteral("light") << QStringLiteral("dark")
                                                       << QStringLiteral("de") << QStringLiteral("larger");
        QTest::newRow("German, larger, dark to light") << QStringLiteral("dark") << QStringLiteral("light")
                                                       << QStringLiteral("de") << QStringLiteral("larger");
    }
    void aLiveSwitchRedrawsThePagesPaneRows() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, language);
        QFETCH(QString, textSize);
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        // Without a page the pane would have no row, and neither an address nor a grip to look at.
        showPages(values, {{QStringLiteral("Closed"), QStringLiteral("http://127.0.0.1:9/")}});
        values.insert(QStringLiteral("look.theme"), from);
        values.insert(QStringLiteral("look.textSize"), textSize);
        QVERIFY(writeSettings(path, values));

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")}, {{QStringLiteral("LANGUAGE"), language}}, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        const auto failure = stateOnFailure(display.get(), channel);
        std::int64_t id = 1;
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        QVERIFY(call(QStringLiteral("OpenSettings")).type() == QDBusMessage::ReplyMessage);
        std::optional<QPoint> pagesRow;
        QTRY_VERIFY_WITH_TIMEOUT((pagesRow = widgetCentre(*channel, id++, "settings.pane.pages")), 20000);
        // A failure tells which window the window manager named active at the click, and where the
        // program puts the row afterwards.
        const QString activeAtClick =
            windowName(display.get(), rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW"));
        click(display.get(), *pagesRow);
        // Both parts are needed for the checks that follow, so the pane counts as shown only when
        // both have a place on screen.
        const auto paneShown = [&] {
            return widgetRect(*channel, id++, "page.address") && widgetRect(*channel, id++, "pages.grip");
        };
        // qWaitFor in place of a macro leaves room to ask for the row's place afterwards. The
        // message then shows whether the click missed because the row had moved or because another
        // window was active.
        if (!QTest::qWaitFor(paneShown, 20000)) {
            const std::optional<QPoint> rowNow = widgetCentre(*channel, id++, "settings.pane.pages");
            QFAIL(qPrintable(QStringLiteral("no Pages pane after a click at %1,%2 (the row's centre now: %3; "
                                            "active at the click: \"%4\")")
                                 .arg(pagesRow->x())
                                 .arg(pagesRow->y())
                                 .arg(rowNow ? QStringLiteral("%1,%2").arg(rowNow->x()).arg(rowNow->y())
                                             : QStringLiteral("nowhere"),
                                      activeAtClick)));
        }

        // The pane stays open during the switch, so its rows have to be redrawn where they are and
        // are not built for the new look from the start.
        QVERIFY(ask(*channel, id++, "settings.set",
                    brindlet::JSONValue::Object{{"name", QStringLiteral("look.theme")}, {"value", to}})
                    .ok);
        const bool dark = to == u"dark";
        for (const char* part : {"page.address", "pages.grip"}) {
            double seen = 1;
            bool switched = false;
            QTRY_VERIFY2_WITH_TIMEOUT(
                [&] {
                    // Judged as in the panel's test: place, ground and contrast belong to one
                    // look, a ground on the wrong side of lightness 128 counts as not switched,
                    // and only then is the contrast measured against 3:1.
                    const std::optional<QRect> place = widgetRect(*channel, id++, part);
                    const QImage shot = rootImage(display.get());
                    const std::optional<AreaColours> colours =
                        place ? coloursOf(shot, *place) : std::optional<AreaColours>();
                    switched = colours && (QColor(colours->ground).lightness() < 128) == dark;
                    seen = switched ? standOut(shot, *place) : 1;
                    return seen >= 3;
                }(),
                qPrintable(QStringLiteral("%1 stands out %2:1 after the switch to %3%4")
                               .arg(QString::fromLatin1(part))
                               .arg(seen)
                               .arg(to, switched ? QString() : QStringLiteral(" (on the old ground still)"))),
                10000);
        }
        // "German, larger, light to dark" becomes "German-larger-light-to-dark", which keeps the
        // pictures of the four rows apart.
        const QString tag = QString::fromLatin1(QTest::currentDataTag())
                                .replace(QStringLiteral(", "), QStringLiteral("-"))
                                .replace(u' ', u'-');
        QVERIFY(rootImage(display.get())
                    .save(brindlet::test::artifactsPath(QStringLiteral("settings-pages-%1.png").arg(tag))));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the code moc
// generates for it has to be included after it, which the line below does.
BRINDLET_TEST(TestSettingsEndToEnd)
#include "tst_SettingsEndToEnd.moc"
