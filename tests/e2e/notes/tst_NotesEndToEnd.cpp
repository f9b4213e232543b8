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
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

// Xlib's macros (Bool, None) last, after every header that uses those names.
#include "app/x11/XTestKeyboard.h"
#include "e2e/XSession.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace brindlet::e2e;

// Notes typed into the running program, as a user meets them in the application.
class TestNotesEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus (dbus-run-session)");
        QTRY_VERIFY_WITH_TIMEOUT(!published(), 10000);
    }

    // The note editor's web engine, and with it a GL driver, is loaded only once the notes are on
    // screen. Typed text reaches the note's file; after another program changes that file, more typing keeps
    // both, in the same file.
    void typedNotesReachTheFile() {
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        // Alone, the column is wide enough to open the first note beside the list.
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("notes")});
        QVERIFY(writeSettings(path, values));
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);

        // On the X screen (the test mode's virtual display lies where no pointer reaches).
        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")},
                  {{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")},
                   {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}},
                  false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        QCOMPARE(ask(*channel, 1, "ping").result, brindlet::JSONValue("pong"));
        QVERIFY(published());
        const qint64 pid = app.process().processId();
        QCOMPARE(webEngineProcesses(pid), QList<qint64>());
        QVERIFY(!mapped(pid).webEngine);
        QVERIFY(!mapped(pid).glDriver);
        // The calendar store's module comes once the start is done.
        QTRY_VERIFY_WITH_TIMEOUT(mapped(pid).calendarStore, 10000);
        QVERIFY(!app.errors().contains(QStringLiteral("cannot be loaded")));

        QVERIFY(ask(*channel, 2, "panel.open").ok);
        const brindlet::JSONValue editorName =
            brindlet::JSONValue::Object{{QStringLiteral("name"), QStringLiteral("notes.editor")}};
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, 3, "panel.state").result, brindlet::JSONValue("open"), 20000);
        brindlet::RemoteResponse rect;
        QTRY_VERIFY_WITH_TIMEOUT((rect = ask(*channel, 4, "ui.rect", editorName)).ok, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!webEngineProcesses(pid).isEmpty(), 20000);
        QVERIFY(mapped(pid).webEngine);
        QVERIFY(mapped(pid).glDriver);
        const auto number = [&](const char* key) {
            return int(rect.result[QString::fromLatin1(key)].value_or(nullptr).doubleValue().value_or(0));
        };
        const QRect editor(number("x"), number("y"), number("w"), number("h"));
        QVERIFY(!editor.isEmpty());

        // Until the page shows the note, clicks and keys go nowhere. Each word is typed once: a word
        // given again could still be unsaved when the other program writes below, and the editor
        // then rightly keeps the other version as a conflict copy.
        const QString notes = home.filePath(QStringLiteral("XDG_DATA_HOME"));
        QTRY_VERIFY_WITH_TIMEOUT(app.errors().contains(QStringLiteral("Note editor page shows note")), 20000);
        const auto typeUntilSaved = [&](const char* text) {
            XTestFakeMotionEvent(display.get(), 0, editor.center().x(), editor.top() + 20, CurrentTime);
            XTestFakeButtonEvent(display.get(), 1, True, CurrentTime);
            XTestFakeButtonEvent(display.get(), 1, False, CurrentTime);
            XSync(display.get(), False);
            type(display.get(), text);
            return QTest::qWaitFor([&] { return !noteHolding(notes, text).isEmpty(); }, 30000);
        };
        QVERIFY(typeUntilSaved("zqtyped"));
        const QString note = noteHolding(notes, "zqtyped");
        const QStringList before = notesUnder(notes);

        // Another program appends a line, as an editor that writes in place.
        {
            QFile file(note);
            QVERIFY(file.open(QIODevice::Append));
            QVERIFY(file.write("\nzqoutside\n") > 0);
        }
        // A failure lists the notes and what the note's file held: a conflict copy of the other
        // program's version means the editor still held typing of its own.
        QVERIFY2(QTest::qWaitFor(
                     [&] { return app.errors().contains(QStringLiteral("took the note's text from disk")); },
                     20000),
                 qPrintable(notesUnder(notes).join(u", ") + QStringLiteral("; the note holds: ") +
                            QString::fromUtf8(brindlet::test::readFile(note))));
        QVERIFY(typeUntilSaved("zqlater"));
        QFile file(note);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        QVERIFY2(saved.contains("zqtyped") && saved.contains("zqoutside") && saved.contains("zqlater"),
                 saved.constData());
        QCOMPARE(notesUnder(notes), before);

        // The list lies beside the open note; a note written from outside comes first in it.
        const auto rectOf = [&](int id, const char* name) {
            const brindlet::RemoteResponse answer =
                ask(*channel, id, "ui.rect",
                    brindlet::JSONValue::Object{{QStringLiteral("name"), QString::fromLatin1(name)}});
            const auto at = [&](const char* key) {
                return int(
                    answer.result[QString::fromLatin1(key)].value_or(nullptr).doubleValue().value_or(0));
            };
            return answer.ok ? QRect(at("x"), at("y"), at("w"), at("h")) : QRect();
        };
        const QRect table = rectOf(5, "notes.table");
        QVERIFY(!table.isEmpty());
        QVERIFY2(table.right() <= editor.left() && table.top() < editor.bottom(),
                 "the list is not beside the note");
        // The title line of the first row (rows are 63 points high at the standard text size).
        const QRect firstTitle(table.left() + 16, table.top() + 8, table.width() / 2 - 16, 17);
        const QImage oldFirst = screenshot(display.get(), firstTitle);
        const QString second = QFileInfo(note).dir().filePath(QStringLiteral("Second.md"));
        {
            QFile file(second);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("# zqsecond\n\nMore text.\n") > 0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(screenshot(display.get(), firstTitle) != oldFirst, 20000);

        // A click opens it; typing goes into it and changes its row's title.
        XTestFakeMotionEvent(display.get(), 0, table.left() + 40, table.top() + 30, CurrentTime);
        XTestFakeButtonEvent(display.get(), 1, True, CurrentTime);
        XTestFakeButtonEvent(display.get(), 1, False, CurrentTime);
        XSync(display.get(), False);
        const QRect panel = table.united(editor);
        const QImage shot = settledShot(display.get(), panel);
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(brindlet::test::artifactsPath(QStringLiteral("notes-column.png"))));
        const QImage titleBefore = screenshot(display.get(), firstTitle);
        QVERIFY(typeUntilSaved("zqclicked"));
        QCOMPARE(noteHolding(notes, "zqclicked"), second);
        QTRY_VERIFY_WITH_TIMEOUT(screenshot(display.get(), firstTitle) != titleBefore, 20000);

        // Quitting right after typing keeps the text, in the note or in its checkpoint.
        XTestFakeMotionEvent(display.get(), 0, editor.center().x(), editor.top() + 20, CurrentTime);
        XTestFakeButtonEvent(display.get(), 1, True, CurrentTime);
        XTestFakeButtonEvent(display.get(), 1, False, CurrentTime);
        XSync(display.get(), False);
        type(display.get(), "zqterm");
        app.terminate();
        QVERIFY(app.process().waitForFinished(20000));
        QCOMPARE(app.process().exitStatus(), QProcess::NormalExit);
        QVERIFY2(!filesHolding(notes, "zqterm").isEmpty(), qPrintable(app.errors()));
    }

    // Steady typing at a typist's speed, never pausing long enough for a save, is killed at a fixed
    // moment: the next start keeps all but at most the last 2 s of it in "Unsaved Notes" and says so
    // in a notice that lies above the panel opened after it.
    void aKilledAppTellsOfTheTypedTextAboveThePanel() {
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("notes")});
        QVERIFY(writeSettings(path, values));
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        const QString data = home.filePath(QStringLiteral("XDG_DATA_HOME"));
        const QList<std::pair<QString, QString>> variables{
            {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")}};

        QByteArray typed;
        qsizetype mustKeep = 0;
        qint64 killedAt = 0;
        {
            AppProcess app(home.path());
            app.start({QStringLiteral("--remote-control")}, variables, false);
            const std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
            QVERIFY2(channel, "the remote-control socket did not answer");
            QVERIFY(ask(*channel, 1, "panel.open").ok);
            // Open, not sliding down: the editor's place is where it stays.
            QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, 3, "panel.state").result, brindlet::JSONValue("open"),
                                      20000);
            std::optional<QRect> editor;
            QTRY_VERIFY_WITH_TIMEOUT((editor = widgetRect(*channel, 2, "notes.editor")), 20000);
            // Until the page shows the note, keys go nowhere: a first word is given until it is saved.
            QElapsedTimer sinceTyped;
            QVERIFY(QTest::qWaitFor(
                [&] {
                    if (!noteHolding(data, "zqfirst").isEmpty())
                        return true;
                    if (sinceTyped.isValid() && sinceTyped.elapsed() < 2000)
                        return false;
                    sinceTyped.start();
                    click(display.get(), QPoint(editor->center().x(), editor->top() + 20));
                    type(display.get(), "zqfirst");
                    return false;
                },
                30000));
            // Eleven keys a second for 4.5 s, then the kill, whatever the application has kept by then.
            constexpr qint64 interval = 90;
            constexpr qint64 typingTime = 4500;
            const QByteArray keys("zqsteadytypingthatgoesonandonwithoutanypauseuntilthekillcomes");
            QList<qint64> sentAt;
            QElapsedTimer typing;
            typing.start();
            for (qsizetype key = 0; key < keys.size() && key * interval < typingTime; ++key) {
                QTest::qWait(int(std::max<qint64>(0, key * interval - typing.elapsed())));
                const char letter[2] = {keys[key], 0};
                type(display.get(), letter);
                typed += letter;
                sentAt.append(typing.elapsed());
            }
            QTest::qWait(int(std::max<qint64>(0, typingTime - typing.elapsed())));
            killedAt = typing.elapsed();
            mustKeep = std::ranges::count_if(sentAt, [&](qint64 at) { return at <= killedAt - 2000; });
            app.process().kill();
            QVERIFY(app.process().waitForFinished(20000));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!published(), 10000);

        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")}, variables, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        QVERIFY(ask(*channel, 1, "panel.open").ok);
        // What the start keeps, in "Unsaved Notes" or still among the checkpoints it moves there.
        qsizetype kept = typed.size();
        while (kept > 0 && fileHolding(data, "zqfirst" + typed.left(kept)).isEmpty())
            --kept;
        qInfo("kept %lld of %lld keys, %lld needed; the kill came %lld ms after the first", qlonglong(kept),
              qlonglong(typed.size()), qlonglong(mustKeep), qlonglong(killedAt));
        QVERIFY2(kept >= mustKeep, typed.constData());
        std::optional<QRect> notice;
        std::optional<QRect> panel;
        QRect both;
        std::int64_t id = 2;
        // Read while the panel still slides down, its place lies partly above the screen, where no
        // picture of it can be taken.
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"),
                                  20000);
        // Once both have come to rest: the panel drops down and the notice is placed after it shows.
        QTRY_VERIFY2_WITH_TIMEOUT((notice = widgetRect(*channel, id++, "dialog.alert")) &&
                                      (panel = widgetRect(*channel, id++, "panel.body")) &&
                                      !(both = notice->intersected(*panel)).isEmpty(),
                                  "the notice and the panel do not overlap", 30000);
        // The window on top where both lie is the notice's.
        const auto topmost = [&](const QPoint& at) {
            Window root = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            QRect found;
            if (!XQueryTree(display.get(), DefaultRootWindow(display.get()), &root, &parent, &children,
                            &count))
                return found;
            for (unsigned i = 0; i < count; ++i) {
                XWindowAttributes attributes{};
                if (!XGetWindowAttributes(display.get(), children[i], &attributes) ||
                    attributes.map_state != IsViewable)
                    continue;
                int x = 0;
                int y = 0;
                Window child = 0;
                XTranslateCoordinates(display.get(), children[i], root, 0, 0, &x, &y, &child);
                const QRect rect(x, y, attributes.width, attributes.height);
                if (rect.contains(at))
                    found = rect; // later children lie higher
            }
            if (children)
                XFree(children);
            return found;
        };
        QTRY_VERIFY_WITH_TIMEOUT(topmost(both.center()).contains(*notice), 10000);
        const QImage shot = settledShot(display.get(), notice->united(*panel));
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(brindlet::test::artifactsPath(QStringLiteral("notes-rescued-notice.png"))));
        XTestFakeKeyEvent(display.get(), XKeysymToKeycode(display.get(), XK_Escape), True, CurrentTime);
        XTestFakeKeyEvent(display.get(), XKeysymToKeycode(display.get(), XK_Escape), False, CurrentTime);
        XSync(display.get(), False);
        QTRY_VERIFY_WITH_TIMEOUT(widgetHidden(*channel, id++, "dialog.alert"), 10000);
        app.terminate();
        QVERIFY(app.process().waitForFinished(20000));
    }

    // A 20 MiB note, whose every save takes seconds: keys typed while one runs still reach a
    // checkpoint in time and the quit's save. After a logout's SIGTERM or a SIGKILL at a fixed moment
    // after the typing, the note or what the next start rescues holds every key.
    void typingInAVeryLargeNoteOutlivesTheEnd_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("SIGTERM 3 s after") << int(SIGTERM) << 3000 << false;
        QTest::newRow("SIGTERM 8 s after") << int(SIGTERM) << 8000 << false;
        QTest::newRow("SIGKILL 3 s after") << int(SIGKILL) << 3000 << false;
        QTest::newRow("SIGKILL 8 s after") << int(SIGKILL) << 8000 << false;
        QTest::newRow("SIGTERM 8 s after, one line") << int(SIGTERM) << 8000 << true;
    }

    void typingInAVeryLargeNoteOutlivesTheEnd() {
        QFETCH(int, signal);
        QFETCH(int, after);
        QFETCH(bool, oneLine);
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("notes.sampleCreated"), true);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("notes")});
        values.insert(QStringLiteral("notes.openNote"), QStringLiteral("Big.md"));
        QVERIFY(writeSettings(path, values));
        const QDir notes(QFileInfo(path).dir().filePath(QStringLiteral("../Notes")));
        QVERIFY(QDir().mkpath(notes.path()));
        for (const QString& name : notes.entryList(QDir::Files))
            QVERIFY(QFile::remove(notes.filePath(name)));
        QByteArray big;
        big.reserve(20 << 20);
        const QByteArray line("a quiet line of lower case words that goes on for exactly one hundred "
                              "characters in all, no end");
        while (big.size() < (20 << 20))
            big += oneLine ? line.left(line.size() - 1) + ' ' : line.left(99) + '\n';
        QVERIFY(brindlet::test::writeFile(notes.filePath(QStringLiteral("Big.md")), big));
        big.clear();
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        const QString data = home.filePath(QStringLiteral("XDG_DATA_HOME"));
        const QString checkpoints = QFileInfo(path).dir().filePath(QStringLiteral("../Note Checkpoints"));

        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::int64_t id = 1;
        const std::unique_ptr<brindlet::LineChannel> channel = openedPanel(
            app, home.path(), {{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")}}, id);
        QVERIFY2(channel, "the panel did not open");
        std::optional<QRect> editor;
        QTRY_VERIFY_WITH_TIMEOUT((editor = widgetRect(*channel, id++, "notes.editor")), 30000);
        // Until the page shows the note, keys go nowhere: a first word is given until a checkpoint
        // holds it (one follows within 2 s).
        QElapsedTimer sinceTyped;
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (!filesHolding(checkpoints, "zqfirst").isEmpty())
                    return true;
                if (sinceTyped.isValid() && sinceTyped.elapsed() < 4000)
                    return false;
                sinceTyped.start();
                click(display.get(), QPoint(editor->center().x(), editor->top() + 20));
                type(display.get(), "zqfirst");
                return false;
            },
            90000));
        // The first word's save may be running: the keys come while it does, at 20 a second.
        for (const char* key : {"T", "Y", "P", "E", "D"}) {
            const KeyCode code = XKeysymToKeycode(display.get(), XStringToKeysym(key));
            XTestFakeKeyEvent(display.get(), XKeysymToKeycode(display.get(), XK_Shift_L), True, CurrentTime);
            XTestFakeKeyEvent(display.get(), code, True, CurrentTime);
            XTestFakeKeyEvent(display.get(), code, False, CurrentTime);
            XTestFakeKeyEvent(display.get(), XKeysymToKeycode(display.get(), XK_Shift_L), False, CurrentTime);
            XSync(display.get(), False);
            QTest::qWait(50);
        }
        // A build that runs slower (the sanitizers') has as many times longer.
        QTest::qWait(after * BRINDLET_SLOWDOWN);
        QCOMPARE(::kill(pid_t(app.process().processId()), signal), 0);
        QVERIFY(app.process().waitForFinished(60000 * BRINDLET_SLOWDOWN));
        // In the note, or among the checkpoints the next start rescues.
        QVERIFY2(!filesHolding(data, "zqfirstTYPED").isEmpty(), qPrintable(app.errors()));
    }

    // A user's hidden files named as a save's temporary stay when the notes are first shown; what a
    // kill left among the checkpoints (a first write under its staged name, a rewrite's temporary)
    // is rescued once, and nothing staged is left there.
    void theStartTidiesOnlyItsOwnLeftovers() {
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("notes.sampleCreated"), true);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("notes")});
        QVERIFY(writeSettings(path, values));
        const QDir data(QFileInfo(path).dir().filePath(QStringLiteral("..")));
        const QDir notes(data.filePath(QStringLiteral("Notes")));
        const QDir checkpoints(data.filePath(QStringLiteral("Note Checkpoints")));
        QVERIFY(QDir().mkpath(notes.path()) && QDir().mkpath(checkpoints.path()));
        for (const QString& name : notes.entryList(QDir::Files))
            QVERIFY(QFile::remove(notes.filePath(name)));
        const QList<std::pair<QString, QByteArray>> mine{{QStringLiteral("Plans.md"), "# Plans\nA trip"},
                                                         {QStringLiteral(".Plans.mdbackup"), "my backup"},
                                                         {QStringLiteral(".Plans.mdcopy01"), "my copy"}};
        for (const auto& [name, bytes] : mine)
            QVERIFY(brindlet::test::writeFile(notes.filePath(name), bytes));
        const QDateTime before = QDateTime::currentDateTime().addSecs(-600);
        for (const auto& [name, bytes] :
             {std::pair{QStringLiteral(".0F3C2D1E-5A4B-4C3D-9E8F-7A6B5C4D3E2F.brindlet-new"),
                        QByteArray("killnote 10 285 end")},
              std::pair{QStringLiteral("Typing.md"), QByteArray("# Typing\nsome")},
              std::pair{QStringLiteral(".Typing.mdH3b9Kx"), QByteArray("# Typing\nsome")}}) {
            QFile file(checkpoints.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
            QVERIFY(file.setFileTime(before, QFileDevice::FileModificationTime));
        }
        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::int64_t id = 1;
        const std::unique_ptr<brindlet::LineChannel> channel = openedPanel(
            app, home.path(), {{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")}}, id);
        QVERIFY2(channel, "the panel did not open");
        // The notice of rescued notes comes once the folder was tidied and the leftovers moved.
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "dialog.alert"), 30000);
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        for (const auto& [name, bytes] : mine)
            QCOMPARE(brindlet::test::readFile(notes.filePath(name)), bytes);
        QCOMPARE(checkpoints.entryList(QDir::Files | QDir::Hidden), QStringList());
        const QString rescued = data.filePath(QStringLiteral("Unsaved Notes"));
        QCOMPARE(filesHolding(rescued, "killnote 10 285 end").size(), 1);
        QCOMPARE(filesHolding(rescued, "# Typing\nsome").size(), 1);
    }

    // Under a window manager, after the delete confirmation and after the rename dialog, the keys go
    // back to the list they came from: Ctrl+Z there brings the note back each time.
    void theKeyboardComesBackAfterTheNotesDialogs() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));

        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("notes.sampleCreated"), true);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("notes")});
        QVERIFY(writeSettings(path, values));
        const QDir notes(QFileInfo(path).dir().filePath(QStringLiteral("../Notes")));
        QVERIFY(QDir().mkpath(notes.path()));
        for (const QString& name : notes.entryList(QDir::Files))
            QVERIFY(QFile::remove(notes.filePath(name)));
        QVERIFY(brindlet::test::writeFile(notes.filePath(QStringLiteral("Plans.md")), "# Plans\nA trip"));
        QVERIFY(brindlet::test::writeFile(notes.filePath(QStringLiteral("Older.md")), "# Older\nold text"));
        {
            QFile older(notes.filePath(QStringLiteral("Older.md")));
            QVERIFY(older.open(QIODevice::ReadWrite) &&
                    older.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                      QFileDevice::FileModificationTime));
        }
        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::int64_t id = 1;
        const std::unique_ptr<brindlet::LineChannel> channel = openedPanel(
            app, home.path(), {{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")}}, id);
        QVERIFY2(channel, "the panel did not open");
        std::optional<QRect> table;
        QTRY_VERIFY_WITH_TIMEOUT((table = widgetRect(*channel, id++, "notes.table")), 20000);
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        const auto openNote = [&] {
            return ask(*channel, id++, "settings.get",
                       brindlet::JSONValue::Object{{"name", QStringLiteral("notes.openNote")}})
                .result;
        };
        const auto dialogShown = [&] { return widgetRect(*channel, id++, "dialog.alert").has_value(); };
        const auto active = [&] { return rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW"); };
        // The dialog has the keyboard once the window manager made it the active window.
        const auto dialogActive = [&](Window panel) {
            return dialogShown() && active() != panel && active() != 0;
        };
        // Rows are 63 points high at the standard text size: Plans first, Older second.
        const auto row = [&](int index) {
            return QPoint(table->left() + 60, table->top() + 31 + 63 * index);
        };
        // Once the panel has dropped down: a click outside it would close it.
        std::optional<QRect> before;
        QTRY_VERIFY_WITH_TIMEOUT((before = std::exchange(table, widgetRect(*channel, id++, "notes.table"))) &&
                                     table && table->top() >= 0 && *before == *table,
                                 20000);
        click(display.get(), row(1));
        QTRY_COMPARE_WITH_TIMEOUT(openNote(), brindlet::JSONValue(QStringLiteral("Older.md")), 20000);
        // The deletion of the open note asks its page for the text: once the page shows it.
        std::optional<QRect> editor;
        QTRY_VERIFY_WITH_TIMEOUT((editor = widgetRect(*channel, id++, "notes.editor")), 20000);
        const auto showsText = [&] {
            const QImage shot =
                screenshot(display.get(), QRect(editor->topLeft(), QSize(editor->width(), 80)));
            int dark = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    dark += qGray(shot.pixel(x, y)) < 80;
            return dark > 100;
        };
        QTRY_VERIFY_WITH_TIMEOUT(showsText(), 30000);
        const Window panel = active();
        keys.chord({XK_Delete});
        QTRY_VERIFY_WITH_TIMEOUT(dialogActive(panel), 20000);
        keys.chord({XK_Return});
        // The file goes before the deletion has ended; undo waits for that end (the next note opens
        // then) and for the window manager to give the panel the keyboard back.
        QTRY_VERIFY_WITH_TIMEOUT(!notes.exists(QStringLiteral("Older.md")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!dialogShown(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(openNote(), brindlet::JSONValue(QStringLiteral("Plans.md")), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(active(), panel, 20000);
        keys.chord({XK_Control_L, XK_z});
        QTRY_VERIFY_WITH_TIMEOUT(notes.exists(QStringLiteral("Older.md")), 20000);

        const QPoint plansRow = row(0);
        const QRect menuPlace(plansRow, QSize(200, 150));
        const QImage withoutMenu = screenshot(display.get(), menuPlace);
        XTestFakeMotionEvent(display.get(), 0, plansRow.x(), plansRow.y(), CurrentTime);
        XTestFakeButtonEvent(display.get(), 3, True, CurrentTime);
        XTestFakeButtonEvent(display.get(), 3, False, CurrentTime);
        XSync(display.get(), False);
        // Once the menu shows: Open, Add to Favorites, Rename…
        QTRY_VERIFY_WITH_TIMEOUT(screenshot(display.get(), menuPlace) != withoutMenu, 20000);
        for (int i = 0; i < 3; ++i)
            keys.chord({XK_Down});
        keys.chord({XK_Return});
        QTRY_VERIFY_WITH_TIMEOUT(dialogActive(panel), 20000);
        // The name without its extension is selected: typed over.
        for (KeySym key : {XK_L, XK_a, XK_t, XK_e, XK_r})
            key == XK_L ? keys.chord({XK_Shift_L, key}) : keys.chord({key});
        keys.chord({XK_Return});
        // Likewise the rename of the open note: it has ended once the open note has its new name.
        QTRY_VERIFY_WITH_TIMEOUT(notes.exists(QStringLiteral("Later.md")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!dialogShown(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(openNote(), brindlet::JSONValue(QStringLiteral("Later.md")), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(active(), panel, 20000);
        keys.chord({XK_Control_L, XK_z});
        QTRY_VERIFY_WITH_TIMEOUT(notes.exists(QStringLiteral("Plans.md")), 20000);
        QVERIFY(!notes.exists(QStringLiteral("Later.md")));
        app.terminate();
        QVERIFY(app.process().waitForFinished(20000));
    }

    // Under a window manager, a menu over the open note closed without a choice, or a dialog of its
    // menu cancelled, gives the keyboard back to the note: keys typed right after land in it.
    void theKeyboardComesBackToTheNoteAfterItsMenus_data() {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<int>("downs");
        QTest::newRow("the page's menu") << QStringLiteral("page") << 0;
        QTest::newRow("the header's menu") << QStringLiteral("header") << 0;
        QTest::newRow("Rename… cancelled") << QStringLiteral("header") << 2;
        QTest::newRow("Delete… cancelled") << QStringLiteral("header") << 4;
    }

    void theKeyboardComesBackToTheNoteAfterItsMenus() {
        QFETCH(QString, opened);
        QFETCH(int, downs);
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));

        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("notes.sampleCreated"), true);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("notes")});
        values.insert(QStringLiteral("notes.openNote"), QStringLiteral("Plans.md"));
        QVERIFY(writeSettings(path, values));
        const QDir notes(QFileInfo(path).dir().filePath(QStringLiteral("../Notes")));
        QVERIFY(QDir().mkpath(notes.path()));
        for (const QString& name : notes.entryList(QDir::Files))
            QVERIFY(QFile::remove(notes.filePath(name)));
        const QString plans = notes.filePath(QStringLiteral("Plans.md"));
        QVERIFY(brindlet::test::writeFile(plans, "# Plans\nA trip"));
        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::int64_t id = 1;
        const std::unique_ptr<brindlet::LineChannel> channel = openedPanel(
            app, home.path(), {{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")}}, id);
        QVERIFY2(channel, "the panel did not open");
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        std::optional<QRect> editor;
        QTRY_VERIFY_WITH_TIMEOUT((editor = widgetRect(*channel, id++, "notes.editor")), 20000);
        // Once the panel has dropped down: a click outside it would close it.
        std::optional<QRect> before;
        QStringList places; // each place the editor was seen at, for a failure
        const auto settled = [&] {
            before = std::exchange(editor, widgetRect(*channel, id++, "notes.editor"));
            QString place;
            QDebug(&place) << editor.value_or(QRect()) << ask(*channel, id++, "panel.state").line().c_str();
            if (places.isEmpty() || places.last() != place)
                places.append(place);
            return before && editor && editor->top() >= 0 && *before == *editor;
        };
        if (!QTest::qWaitFor(settled, 20000))
            QFAIL(qPrintable(QStringLiteral("the editor never stayed: ") + places.join(u"; ")));
        const QPoint inText(editor->left() + 200, editor->top() + 20);
        // Until the page shows the note, keys go nowhere: a first word is given until it is saved.
        QElapsedTimer sinceTyped;
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (brindlet::test::readFile(plans).contains("zqa"))
                    return true;
                if (sinceTyped.isValid() && sinceTyped.elapsed() < 3000)
                    return false;
                sinceTyped.start();
                click(display.get(), inText);
                keys.chord({XK_End});
                type(display.get(), "zqa");
                return false;
            },
            30000));
        const auto shown = [&](const char* name) { return widgetRect(*channel, id++, name).has_value(); };
        // A dialog has the keyboard once the window manager made it the active window, and gives it
        // back once the panel is active again.
        const auto active = [&] { return rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW"); };
        const Window panel = active();
        QVERIFY(panel != 0);
        if (opened == QLatin1String("page")) {
            XTestFakeMotionEvent(display.get(), 0, inText.x(), inText.y(), CurrentTime);
            XTestFakeButtonEvent(display.get(), 3, True, CurrentTime);
            XTestFakeButtonEvent(display.get(), 3, False, CurrentTime);
            XSync(display.get(), False);
        } else {
            std::optional<QPoint> more;
            QTRY_VERIFY_WITH_TIMEOUT((more = widgetCentre(*channel, id++, "header.button.notes.more")),
                                     20000);
            click(display.get(), *more);
        }
        QTRY_VERIFY_WITH_TIMEOUT(shown("popup"), 20000);
        if (downs == 0) {
            keys.chord({XK_Escape});
            QTRY_VERIFY_WITH_TIMEOUT(!shown("popup"), 20000);
        } else {
            for (int i = 0; i < downs; ++i)
                keys.chord({XK_Down});
            keys.chord({XK_Return});
            QTRY_VERIFY_WITH_TIMEOUT(shown("dialog.alert") && active() != panel && active() != 0, 20000);
            keys.chord({XK_Escape});
            QTRY_VERIFY_WITH_TIMEOUT(!shown("dialog.alert"), 20000);
            QTRY_COMPARE_WITH_TIMEOUT(active(), panel, 20000);
        }
        type(display.get(), "zqback");
        QTRY_VERIFY_WITH_TIMEOUT(brindlet::test::readFile(plans).contains("zqazqback"), 20000);
        app.terminate();
        QVERIFY(app.process().waitForFinished(20000));
    }

    void writesTheWelcomeNoteOnce() {
        QTemporaryDir home;
        const auto welcomeNotes = [&home] {
            QStringList found;
            QDirIterator files(home.filePath(QStringLiteral("XDG_DATA_HOME")),
                               {QStringLiteral("Welcome to Notes.md")}, QDir::Files,
                               QDirIterator::Subdirectories);
            while (files.hasNext())
                found.append(files.next());
            return found;
        };
        {
            AppProcess app(home.path());
            app.start();
            QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
            QCOMPARE(call(QStringLiteral("OpenPanel")).type(), QDBusMessage::ReplyMessage);
            QTRY_COMPARE_WITH_TIMEOUT(welcomeNotes().size(), 1, 20000);
            QVERIFY(welcomeNotes().first().endsWith(QStringLiteral("/Notes/Welcome to Notes.md")));
            app.terminate();
            QVERIFY(app.process().waitForFinished(20000));
            QCOMPARE(app.process().exitCode(), 0);
        }
        QVERIFY(QFile::remove(welcomeNotes().first()));
        AppProcess again(home.path());
        again.start();
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        QCOMPARE(call(QStringLiteral("OpenPanel")).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(call(QStringLiteral("ClosePanel")).type(), QDBusMessage::ReplyMessage);
        again.terminate();
        QVERIFY(again.process().waitForFinished(20000));
        QVERIFY(welcomeNotes().isEmpty());
    }
    // With another program's window active when the panel came by its shortcut, the rename of the
    // open note through its header's menu, confirmed or cancelled, leaves the panel open and the
    // keyboard with the note: the keys typed next reach its file and not the other program.
    void theKeyboardStaysWithTheNoteAfterItsRenameOverAnotherProgram_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("Return") << true;
        QTest::newRow("Escape") << false;
    }
    void theKeyboardStaysWithTheNoteAfterItsRenameOverAnotherProgram() {
        QFETCH(bool, confirmed);
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));

        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("notes.sampleCreated"), true);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("notes")});
        values.insert(QStringLiteral("notes.openNote"), QStringLiteral("Plans.md"));
        values.insert(QStringLiteral("shortcuts.keys"), QJsonObject{{QStringLiteral("global.togglePanel"),
                                                                     QStringLiteral("option+command+p")}});
        QVERIFY(writeSettings(path, values));
        const QDir notes(QFileInfo(path).dir().filePath(QStringLiteral("../Notes")));
        QVERIFY(QDir().mkpath(notes.path()));
        for (const QString& name : notes.entryList(QDir::Files))
            QVERIFY(QFile::remove(notes.filePath(name)));
        QVERIFY(brindlet::test::writeFile(notes.filePath(QStringLiteral("Plans.md")), "# Plans\nA trip"));
        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")},
                  {{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")},
                   {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}},
                  false);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        const auto printLog = logOnFailure(app);
        std::int64_t id = 1;
        const auto panelState = [&] { return ask(*channel, id++, "panel.state").result; };
        QTRY_COMPARE_WITH_TIMEOUT(panelState(), brindlet::JSONValue("closed"), 20000);

        // The other program: a field of this test's own X connection, active before the panel opens.
        QLineEdit field;
        field.setWindowTitle(QStringLiteral("Another program"));
        field.resize(400, 40);
        field.show();
        field.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(field.hasFocus() && field.isActiveWindow(), 10000);
        const auto active = [&] { return rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW"); };
        // Qt counts the field active on the keyboard's arrival; the window manager names it after.
        const Window other = Window(field.winId());
        QTRY_COMPARE_WITH_TIMEOUT(active(), other, 10000);

        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        keys.chord({XK_Control_L, XK_Alt_L, XK_p});
        QTRY_COMPARE_WITH_TIMEOUT(panelState(), brindlet::JSONValue("open"), 20000);
        std::optional<QRect> editor;
        std::optional<QRect> before;
        QTRY_VERIFY_WITH_TIMEOUT(
            (before = std::exchange(editor, widgetRect(*channel, id++, "notes.editor"))) && editor &&
                editor->top() >= 0 && *before == *editor,
            20000);
        const QString plans = notes.filePath(QStringLiteral("Plans.md"));
        const QPoint inText(editor->left() + 200, editor->top() + 20);
        // Until the page shows the note, keys go nowhere: a first word is given until it is saved.
        QElapsedTimer sinceTyped;
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (brindlet::test::readFile(plans).contains("zqa"))
                    return true;
                if (sinceTyped.isValid() && sinceTyped.elapsed() < 3000)
                    return false;
                sinceTyped.start();
                click(display.get(), inText);
                keys.chord({XK_End});
                type(display.get(), "zqa");
                return false;
            },
            30000));
        const Window panel = active();
        QVERIFY(panel != other && panel != 0);
        const auto shown = [&](const char* name) { return widgetRect(*channel, id++, name).has_value(); };
        std::optional<QPoint> more;
        QTRY_VERIFY_WITH_TIMEOUT((more = widgetCentre(*channel, id++, "header.button.notes.more")), 20000);
        click(display.get(), *more);
        QTRY_VERIFY_WITH_TIMEOUT(shown("popup"), 20000);
        // Add to Favorites, Rename…
        for (int i = 0; i < 2; ++i)
            keys.chord({XK_Down});
        keys.chord({XK_Return});
        QTRY_VERIFY_WITH_TIMEOUT(shown("dialog.alert") && active() != panel && active() != 0, 20000);
        // The name without its extension is selected: typed over.
        type(display.get(), "later");
        keys.chord({KeySym(confirmed ? XK_Return : XK_Escape)});
        QTRY_VERIFY_WITH_TIMEOUT(!shown("dialog.alert"), 20000);
        const QString kept =
            notes.filePath(confirmed ? QStringLiteral("later.md") : QStringLiteral("Plans.md"));
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "settings.get",
                                      brindlet::JSONValue::Object{{"name", QStringLiteral("notes.openNote")}})
                                      .result,
                                  brindlet::JSONValue(QFileInfo(kept).fileName()), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(active(), panel, 20000);
        type(display.get(), "zqback");
        QTRY_VERIFY_WITH_TIMEOUT(brindlet::test::readFile(kept).contains("zqazqback"), 20000);
        QCOMPARE(panelState(), brindlet::JSONValue("open"));
        QCOMPARE(field.text(), QString());
        QCOMPARE(QFile::exists(plans), !confirmed);
        app.terminate();
        QVERIFY(app.process().waitForFinished(20000));
    }

    // A favourite renamed through its row's menu keeps its star through undo and redo: the mark in
    // the favourites file follows the file's name both ways, and a note another program then
    // writes under the name undone is no favourite. On screen the one star is on the favourite's row.
    void aFavouriteKeepsItsStarThroughUndoAndRedoOfItsRename() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));

        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("notes.sampleCreated"), true);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("notes")});
        QVERIFY(writeSettings(path, values));
        const QDir notes(QFileInfo(path).dir().filePath(QStringLiteral("../Notes")));
        QVERIFY(QDir().mkpath(notes.path()));
        for (const QString& name : notes.entryList(QDir::Files))
            QVERIFY(QFile::remove(notes.filePath(name)));
        QVERIFY(brindlet::test::writeFile(notes.filePath(QStringLiteral("Alpha.md")), "# Alpha\nfirst"));
        QVERIFY(brindlet::test::writeFile(notes.filePath(QStringLiteral("Beta.md")), "# Beta\nsecond"));
        const QString favoritesFile = notes.filePath(QStringLiteral(".brindlet-notes.json"));
        QVERIFY(brindlet::test::writeFile(
            favoritesFile,
            QJsonDocument(QJsonObject{{QStringLiteral("favorites"), QJsonArray{QStringLiteral("Beta.md")}}})
                .toJson()));
        const auto marked = [&] {
            QStringList names;
            const QJsonArray array =
                QJsonDocument::fromJson(brindlet::test::readFile(favoritesFile))[u"favorites"].toArray();
            for (const QJsonValue& name : array)
                names.append(name.toString());
            return names;
        };
        QCOMPARE(marked(), QStringList{QStringLiteral("Beta.md")});
        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::int64_t id = 1;
        const std::unique_ptr<brindlet::LineChannel> channel = openedPanel(
            app, home.path(), {{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")}}, id);
        QVERIFY2(channel, "the panel did not open");
        std::optional<QRect> table;
        std::optional<QRect> before;
        // Once the panel has dropped down: a click outside it would close it.
        QTRY_VERIFY_WITH_TIMEOUT((before = std::exchange(table, widgetRect(*channel, id++, "notes.table"))) &&
                                     table && table->top() >= 0 && *before == *table,
                                 20000);
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        const auto active = [&] { return rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW"); };
        const auto dialogShown = [&] { return widgetRect(*channel, id++, "dialog.alert").has_value(); };
        // Rows are 63 points high at the standard text size; favourites come first.
        const auto row = [&](int index) {
            return QRect(table->left(), table->top() + 63 * index, table->width(), 63);
        };
        // A star shows in a row's top right corner in the accent's colour; the pointer stays off the
        // list, where it would show the empty star of the row under it.
        const auto starred = [&] {
            XTestFakeMotionEvent(display.get(), 0, table->left() - 40, table->top() - 20, CurrentTime);
            XSync(display.get(), False);
            QList<int> rows;
            for (int i = 0; i < 3; ++i) {
                const QRect at = row(i);
                const QImage shot =
                    screenshot(display.get(), QRect(at.left() + at.width() - 31, at.top() + 6, 20, 20));
                int coloured = 0;
                for (int y = 0; y < shot.height(); ++y)
                    for (int x = 0; x < shot.width(); ++x) {
                        const QColor c = shot.pixelColor(x, y);
                        coloured += std::max({c.red(), c.green(), c.blue()}) -
                                        std::min({c.red(), c.green(), c.blue()}) >
                                    60;
                    }
                if (coloured > 20)
                    rows.append(i);
            }
            return rows;
        };
        const QList<int> first{0};
        QTRY_COMPARE_WITH_TIMEOUT(starred(), first, 20000);

        const Window panel = active();
        const QPoint betaRow = row(0).topLeft() + QPoint(60, 31);
        XTestFakeMotionEvent(display.get(), 0, betaRow.x(), betaRow.y(), CurrentTime);
        XTestFakeButtonEvent(display.get(), 3, True, CurrentTime);
        XTestFakeButtonEvent(display.get(), 3, False, CurrentTime);
        XSync(display.get(), False);
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "popup").has_value(), 20000);
        // Open, Remove from Favorites, Rename…
        for (int i = 0; i < 3; ++i)
            keys.chord({XK_Down});
        keys.chord({XK_Return});
        QTRY_VERIFY_WITH_TIMEOUT(dialogShown() && active() != panel && active() != 0, 20000);
        keys.chord({XK_Shift_L, XK_b});
        type(display.get(), "ravo");
        keys.chord({XK_Return});
        QTRY_VERIFY_WITH_TIMEOUT(notes.exists(QStringLiteral("Bravo.md")), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(marked(), QStringList{QStringLiteral("Bravo.md")}, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!dialogShown(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(active(), panel, 20000);

        // Undo, redo and undo again: the mark goes with the file each time.
        const QList<std::pair<QList<KeySym>, QString>> steps{
            {{XK_Control_L, XK_z}, QStringLiteral("Beta.md")},
            {{XK_Control_L, XK_Shift_L, XK_z}, QStringLiteral("Bravo.md")},
            {{XK_Control_L, XK_z}, QStringLiteral("Beta.md")}};
        for (const auto& [chord, name] : steps) {
            keys.chord(chord);
            QTRY_VERIFY_WITH_TIMEOUT(notes.exists(name), 20000);
            QTRY_COMPARE_WITH_TIMEOUT(marked(), QStringList{name}, 20000);
            QTRY_COMPARE_WITH_TIMEOUT(starred(), first, 20000);
        }
        QVERIFY(!notes.exists(QStringLiteral("Bravo.md")));

        // Another program writes a note under the name the undo gave up: it is listed, unmarked. The
        // row is taken before the write, which the program may show at once.
        const QImage thirdRow = screenshot(display.get(), row(2));
        QVERIFY(
            brindlet::test::writeFile(notes.filePath(QStringLiteral("Bravo.md")), "# Bravo\nfrom elsewhere"));
        QTRY_VERIFY_WITH_TIMEOUT(screenshot(display.get(), row(2)) != thirdRow, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(starred(), first, 20000);
        QCOMPARE(marked(), QStringList{QStringLiteral("Beta.md")});
        // The starred row is Beta's.
        click(display.get(), betaRow);
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "settings.get",
                                      brindlet::JSONValue::Object{{"name", QStringLiteral("notes.openNote")}})
                                      .result,
                                  brindlet::JSONValue(QStringLiteral("Beta.md")), 20000);
        app.terminate();
        QVERIFY(app.process().waitForFinished(20000));
        QCOMPARE(marked(), QStringList{QStringLiteral("Beta.md")});
    }

    // The page's renderer killed while the user types into a note: the reloaded page takes the keys
    // typed next without a click into it, and they reach the note's file.
    void theReloadedPageTakesTheKeysAfterItsRendererEnded() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));

        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("notes.sampleCreated"), true);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("notes")});
        values.insert(QStringLiteral("notes.openNote"), QStringLiteral("Plans.md"));
        QVERIFY(writeSettings(path, values));
        const QDir notes(QFileInfo(path).dir().filePath(QStringLiteral("../Notes")));
        QVERIFY(QDir().mkpath(notes.path()));
        for (const QString& name : notes.entryList(QDir::Files))
            QVERIFY(QFile::remove(notes.filePath(name)));
        const QString plans = notes.filePath(QStringLiteral("Plans.md"));
        QVERIFY(brindlet::test::writeFile(plans, "# Plans\nA trip"));
        AppProcess app(home.path());
        std::int64_t id = 1;
        const std::unique_ptr<brindlet::LineChannel> channel =
            openedPanel(app, home.path(),
                        {{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")},
                         {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}},
                        id);
        QVERIFY2(channel, "the panel did not open");
        const auto printLog = logOnFailure(app);
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        std::optional<QRect> editor;
        std::optional<QRect> before;
        // Once the panel has dropped down: a click outside it would close it.
        QTRY_VERIFY_WITH_TIMEOUT(
            (before = std::exchange(editor, widgetRect(*channel, id++, "notes.editor"))) && editor &&
                editor->top() >= 0 && *before == *editor,
            20000);
        const QPoint inText(editor->left() + 200, editor->top() + 20);
        QElapsedTimer sinceTyped;
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (brindlet::test::readFile(plans).contains("zqa"))
                    return true;
                if (sinceTyped.isValid() && sinceTyped.elapsed() < 3000)
                    return false;
                sinceTyped.start();
                click(display.get(), inText);
                keys.chord({XK_End});
                type(display.get(), "zqa");
                return false;
            },
            30000));

        // Keys every 90 ms, the renderer killed 2 s in.
        const QList<qint64> renderers = [&] {
            QList<qint64> found;
            for (const qint64 engine : webEngineProcesses(app.process().processId()))
                if (brindlet::test::readFile(QStringLiteral("/proc/%1/cmdline").arg(engine))
                        .contains("--type=renderer"))
                    found.append(engine);
            return found;
        }();
        QVERIFY(!renderers.isEmpty());
        const char* const steady = "bcdefghijklmnopqrstuvwxy";
        int sent = 0;
        QTimer typing;
        QObject::connect(&typing, &QTimer::timeout, [&] {
            const char letter[2] = {steady[sent % 24], 0};
            type(display.get(), letter);
            ++sent;
        });
        typing.start(90);
        QElapsedTimer sinceStart;
        sinceStart.start();
        QVERIFY(QTest::qWaitFor([&] { return sinceStart.elapsed() >= 2000; }, 5000));
        for (const qint64 renderer : renderers)
            QCOMPARE(::kill(pid_t(renderer), SIGKILL), 0);
        QTRY_VERIFY_WITH_TIMEOUT(app.errors().contains(QStringLiteral("Note editor page ended")), 20000);
        typing.stop();

        // No click from here on: a word is given again now and then until the file holds it.
        sinceTyped.invalidate();
        const bool reached = QTest::qWaitFor(
            [&] {
                if (brindlet::test::readFile(plans).contains("zqafter"))
                    return true;
                if (sinceTyped.isValid() && sinceTyped.elapsed() < 3000)
                    return false;
                sinceTyped.start();
                type(display.get(), " zqafter");
                return false;
            },
            30000);
        QVERIFY2(reached, brindlet::test::readFile(plans).constData());
        QVERIFY(brindlet::test::readFile(plans).contains("zqab"));
        app.terminate();
        QVERIFY(app.process().waitForFinished(20000));
    }

    // The note's caret is drawn over the page where the page has it, in the text's colour of the
    // look shown (switched live): it follows typing along the line and onto the next one.
    void theNoteCaretIsDrawnWhereThePageHasIt() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));

        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("notes.sampleCreated"), true);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("notes")});
        values.insert(QStringLiteral("notes.openNote"), QStringLiteral("Plans.md"));
        values.insert(QStringLiteral("look.theme"), QStringLiteral("light"));
        QVERIFY(writeSettings(path, values));
        const QDir notes(QFileInfo(path).dir().filePath(QStringLiteral("../Notes")));
        QVERIFY(QDir().mkpath(notes.path()));
        for (const QString& name : notes.entryList(QDir::Files))
            QVERIFY(QFile::remove(notes.filePath(name)));
        const QString plans = notes.filePath(QStringLiteral("Plans.md"));
        QVERIFY(brindlet::test::writeFile(plans, "# Plans\nA trip"));
        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::int64_t id = 1;
        const std::unique_ptr<brindlet::LineChannel> channel = openedPanel(
            app, home.path(), {{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")}}, id);
        QVERIFY2(channel, "the panel did not open");
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        std::optional<QRect> editor;
        std::optional<QRect> before;
        // Once the panel has dropped down: a click outside it would close it.
        QTRY_VERIFY_WITH_TIMEOUT(
            (before = std::exchange(editor, widgetRect(*channel, id++, "notes.editor"))) && editor &&
                editor->top() >= 0 && *before == *editor,
            20000);
        const QPoint inText(editor->left() + 200, editor->top() + 20);
        QElapsedTimer sinceTyped;
        const bool typed = QTest::qWaitFor(
            [&] {
                if (brindlet::test::readFile(plans).contains("zqa"))
                    return true;
                if (sinceTyped.isValid() && sinceTyped.elapsed() < 3000)
                    return false;
                sinceTyped.start();
                click(display.get(), inText);
                keys.chord({XK_End});
                type(display.get(), "zqa");
                return false;
            },
            30000);
        QVERIFY2(typed, brindlet::test::readFile(plans).constData());
        // The caret blinks: seen once lit.
        const auto caret = [&] {
            std::optional<QRect> at;
            return QTest::qWaitFor([&] { return bool(at = widgetRect(*channel, id++, "notes.caret")); },
                                   20000)
                       ? at
                       : std::nullopt;
        };
        const std::optional<QRect> first = caret();
        QVERIFY(first && editor->contains(*first));
        QVERIFY(first->width() >= 1 && first->width() <= 3 && first->height() >= 12);
        type(display.get(), "wwwwww");
        QTRY_VERIFY2_WITH_TIMEOUT(brindlet::test::readFile(plans).contains("zqawwwwww"),
                                  brindlet::test::readFile(plans).constData(), 20000);
        std::optional<QRect> along;
        QTRY_VERIFY_WITH_TIMEOUT((along = caret()) && along->left() > first->left() + 20, 20000);
        QCOMPARE(along->top(), first->top());
        // Lit, the caret is of the text's colour: dark in the light look, light in the dark one.
        const auto shade = [&](const QRect& at) {
            return qGray(screenshot(display.get(), QRect(at.center(), QSize(1, 1))).pixel(0, 0));
        };
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "notes.caret") && shade(*along) < 80, 20000);
        const QRect shot = editor->adjusted(0, 0, 0, -editor->height() + 120);
        QVERIFY(screenshot(display.get(), shot)
                    .save(brindlet::test::artifactsPath(QStringLiteral("note-caret-light.png"))));
        QVERIFY(ask(*channel, id++, "settings.set",
                    brindlet::JSONValue::Object{{"name", QStringLiteral("look.theme")},
                                                {"value", QStringLiteral("dark")}})
                    .ok);
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "notes.caret") && shade(*along) > 170, 20000);
        QVERIFY(screenshot(display.get(), shot)
                    .save(brindlet::test::artifactsPath(QStringLiteral("note-caret-dark.png"))));
        keys.chord({XK_Return});
        type(display.get(), "zqnext");
        QTRY_VERIFY_WITH_TIMEOUT(brindlet::test::readFile(plans).contains("zqawwwwww\nzqnext"), 20000);
        std::optional<QRect> below;
        QTRY_VERIFY_WITH_TIMEOUT((below = caret()) && below->top() > along->top() + 10, 20000);
        app.terminate();
        QVERIFY(app.process().waitForFinished(20000));
    }

    // The page's renderer stopped as a busy page would be, keys typed into it, then the program
    // ended: the rescued text is what the page last showed with the keys whose effect is sure (the
    // typing, caret moves by a character, Delete), the others (End, Up, a list item's Return and
    // what came after) are listed apart below it, and the next start says so and never that nothing
    // was lost.
    void aRescueAfterAStoppedPageSaysWhichKeysItKeptApart_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGKILL") << int(SIGKILL);
    }
    void aRescueAfterAStoppedPageSaysWhichKeysItKeptApart() {
        QFETCH(int, signal);
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));

        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("notes.sampleCreated"), true);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("notes")});
        values.insert(QStringLiteral("notes.openNote"), QStringLiteral("Plans.md"));
        QVERIFY(writeSettings(path, values));
        const QDir data(QFileInfo(path).dir().filePath(QStringLiteral("..")));
        const QDir notes(data.filePath(QStringLiteral("Notes")));
        QVERIFY(QDir().mkpath(notes.path()));
        for (const QString& name : notes.entryList(QDir::Files))
            QVERIFY(QFile::remove(notes.filePath(name)));
        const QString plans = notes.filePath(QStringLiteral("Plans.md"));
        QVERIFY(brindlet::test::writeFile(plans, "# Plans\n- milk\nline one"));
        const QList<std::pair<QString, QString>> variables{
            {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")},
            {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}};
        std::optional<qint64> stopped;
        // What the page showed before it stopped: in the file, saved.
        QByteArray shownBefore;
        {
            AppProcess app(home.path());
            const auto printLog = logOnFailure(app);
            std::int64_t id = 1;
            const std::unique_ptr<brindlet::LineChannel> channel =
                openedPanel(app, home.path(), variables, id);
            QVERIFY2(channel, "the panel did not open");
            brindlet::test::XTestKeyboard keys;
            QVERIFY(keys.isOpen());
            std::optional<QRect> editor;
            std::optional<QRect> before;
            // Once the panel has dropped down: a click outside it would close it.
            QTRY_VERIFY_WITH_TIMEOUT(
                (before = std::exchange(editor, widgetRect(*channel, id++, "notes.editor"))) && editor &&
                    editor->top() >= 0 && *before == *editor,
                20000);
            const QPoint inText(editor->left() + 200, editor->top() + 20);
            // Until the page shows the note, keys go nowhere: the caret goes to the end and a key is
            // given until the file holds it.
            QElapsedTimer sinceTyped;
            QVERIFY(QTest::qWaitFor(
                [&] {
                    if (brindlet::test::readFile(plans).endsWith("line onek"))
                        return true;
                    if (sinceTyped.isValid() && sinceTyped.elapsed() < 3000)
                        return false;
                    sinceTyped.start();
                    click(display.get(), inText);
                    keys.chord({XK_Control_L, XK_End});
                    type(display.get(), "k");
                    return false;
                },
                30000));
            // The page has the note now: the caret goes to its end, where the next key lands.
            keys.chord({XK_Control_L, XK_End});
            type(display.get(), "m");
            QTRY_VERIFY_WITH_TIMEOUT(brindlet::test::readFile(plans).endsWith("km"), 20000);
            shownBefore = brindlet::test::readFile(plans);

            for (const qint64 engine : webEngineProcesses(app.process().processId()))
                if (brindlet::test::readFile(QStringLiteral("/proc/%1/cmdline").arg(engine))
                        .contains("--type=renderer"))
                    stopped = engine;
            QVERIFY(stopped);
            QCOMPARE(::kill(pid_t(*stopped), SIGSTOP), 0);
            // The page would show "# Plans\n- milk\n- eggs\nline onekm Qy z".
            keys.chord({XK_space});
            type(display.get(), "xy");
            keys.chord({XK_Left});
            keys.chord({XK_Left});
            keys.chord({XK_Shift_L, XK_q});
            keys.chord({XK_Delete});
            keys.chord({XK_End});
            keys.chord({XK_space});
            type(display.get(), "z");
            keys.chord({XK_Up});
            keys.chord({XK_End});
            keys.chord({XK_Return});
            type(display.get(), "eggs");
            // The checkpoint of those keys, written 0.4 s after the last of them.
            const QString checkpoints = data.filePath(QStringLiteral("Note Checkpoints"));
            QTRY_VERIFY_WITH_TIMEOUT(!filesHolding(checkpoints, "\xE2\x80\x9C"
                                                                "eggs"
                                                                "\xE2\x80\x9D")
                                          .isEmpty(),
                                     20000);
            QCOMPARE(::kill(pid_t(app.process().processId()), signal), 0);
            QVERIFY(app.process().waitForFinished(30000));
        }
        QCOMPARE(::kill(pid_t(*stopped), SIGKILL), 0);
        // The note's file holds what the page last reported.
        QCOMPARE(brindlet::test::readFile(plans), shownBefore);

        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::int64_t id = 1;
        const std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), variables, id);
        QVERIFY2(channel, "the panel did not open");
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "dialog.alert"), 30000);
        QString shown;
        for (const brindlet::JSONValue& entry :
             ask(*channel, id++, "ui.texts").result.arrayValue().value_or(brindlet::JSONValue::Array{}))
            shown += entry[QStringLiteral("text")]
                         .and_then(&brindlet::JSONValue::stringValue)
                         .value_or(QString()) +
                     QLatin1Char('\n');
        QVERIFY2(shown.contains(QStringLiteral("The page of “Plans.md” had stopped answering")),
                 qPrintable(shown));
        QVERIFY2(!shown.contains(QStringLiteral("nothing was lost")), qPrintable(shown));
        const QStringList rescued = filesHolding(data.filePath(QStringLiteral("Unsaved Notes")), "line onek");
        QCOMPARE(rescued.size(), 1);
        QCOMPARE(QString::fromUtf8(brindlet::test::readFile(rescued.first())),
                 QString::fromUtf8(shownBefore) +
                     QStringLiteral(
                         " Qy\n\n<!-- brindlet: keys apart -->\nTyped while the page did not answer, and "
                         "not in the text above, as where they went is not known: End “ z” Up End "
                         "Return “eggs”\n"));
        app.terminate();
        QVERIFY(app.process().waitForFinished(20000));
    }
};

BRINDLET_TEST(TestNotesEndToEnd)
#include "tst_NotesEndToEnd.moc"
