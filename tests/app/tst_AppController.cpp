/*
 * Builds a complete AppController over in-memory platform services and checks what it does through
 * its public calls, its widgets and the files it writes. A Harness owns the services and the
 * clock, so a test can script them before start() and inspect them afterwards. Time inside the
 * application moves when a test advances the manual clock, while work on other threads and in the
 * event loop is waited for in real time with a limit. The step order of the application is read
 * from the text lines of its trace. Dialogs, palette and language preferences reach beyond one
 * harness, so tests that change them install or restore them explicitly.
 */
#include "TestRegistry.h"

#include "app/AppController.h"
#include "app/Calendar/CalendarModule.h"
#include "app/Calendar/CalendarService.h"
#include "app/Clipboard/ClipboardController.h"
#include "app/Clipboard/ClipboardModule.h"
#include "app/Columns/ColumnContent.h"
#include "app/Columns/ColumnsController.h"
#include "app/Feedback/FeedbackLink.h"
#include "app/Feedback/FeedbackModule.h"
#include "app/Files/FilesController.h"
#include "app/Kit/Settings/SettingsMenuButton.h"
#include "app/Look/Theme.h"
#include "app/Notes/NotesController.h"
#include "app/Pages/PageColumnController.h"
#include "app/Pages/PageManager.h"
#include "app/Pages/PagesModule.h"
#include "app/Panel/PanelController.h"
#include "app/RemoteCommands.h"
#include "app/Settings/SettingsModule.h"
#include "app/Settings/SettingsWindowController.h"
#include "app/Settings/ShortcutsPaneModel.h"
#include "app/StatusItem/StatusItemController.h"
#include "core/Calendar/FakeCalendarSource.h"
#include "core/JSONValue.h"
#include "core/Look/ColourWash.h"
#include "core/Panel/PanelOpenReason.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Settings/ShortcutKey.h"
#include "core/Storage/UsageLog.h"
#include "core/Timers/ManualClock.h"
#include "platform/Desktop/InMemoryDesktopEvents.h"
#include "platform/Desktop/InMemoryDesktopFocus.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Dialogs/QtDialogs.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/HandOff/InMemoryHandOff.h"
#include "platform/HotKeys/GlobalHotKey.h"
#include "platform/HotKeys/InMemoryHotKeyService.h"
#include "platform/HotKeys/WaitingHotKey.h"
#include "platform/Language/AppLanguage.h"
#include "platform/Language/InMemoryProcessLauncher.h"
#include "platform/Pasteboard/InMemoryPasteboard.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace brindlet;
using namespace Qt::StringLiterals;

namespace {

// One application controller over in-memory platform services and a manual clock.
struct Harness {
    // Members are destroyed in reverse order, so the controller, declared last, goes first, while
    // the clock it points to and the folder it writes in still exist. Keep app at the end when
    // adding members.
    QTemporaryDir folder;
    ManualClock clock;
    // The harness keeps a share of these services next to the one it hands to the controller. Both
    // sides therefore see the same object: a test can refuse a key or make a hand-off fail, and
    // read back what the controller asked for.
    std::shared_ptr<InMemoryHotKeyService> hotKeys = std::make_shared<InMemoryHotKeyService>();
    std::shared_ptr<InMemoryHandOff> handOff = std::make_shared<InMemoryHandOff>();
    std::shared_ptr<InMemoryProcessLauncher> launcher = std::make_shared<InMemoryProcessLauncher>();
    std::unique_ptr<AppController> app;

    // Builds the controller but does not start it, so a test can still change settings, refuse
    // keys or choose hand-off answers that start() has to meet. With no file given, the settings
    // store receives a null file pointer.
    explicit Harness(bool testMode, std::shared_ptr<SettingsFile> file = {},
                     std::optional<QString> commit = std::nullopt,
                     const char* bundleIdentifier = BuildInfo::testBundleIdentifier) {
        // Installed before the controller exists, so dialogs are answered by script and recorded.
        // Tests rely on this when they cast dialogs() to ScriptedDialogs with a static_cast, which
        // would not notice another type.
        Dialogs::install(std::make_unique<ScriptedDialogs>());
        LaunchOptions options;
        options.testMode = testMode;
        const BuildInfo build(DistributionChannel::direct, QString::fromLatin1(bundleIdentifier),
                              QStringLiteral("1.2"), QStringLiteral("2026.1025.0"), commit);
        // The store starts from an empty document and takes over the file pointer. It is filled
        // here, while the harness still owns it; after the controller is made, settings are
        // reached through app->settings().
        auto settings = std::make_unique<SettingsStore>(SettingsDocument(), std::move(file), clock);
        // Later starts take the quiet path: no first-start question.
        settings->set(Setting::welcomeShown(), true);
        AppPlatform platform;
        platform.clock = &clock;
        platform.hotKeys = hotKeys;
        platform.handOff = handOff;
        platform.launcher = launcher;
        platform.focus = std::make_shared<InMemoryDesktopFocus>();
        platform.events = std::make_shared<InMemoryDesktopEvents>();
        // Never the user's own calendars, also outside the test mode.
        platform.makeCalendarSource = [this](const QString&) {
            // The factory captures the harness by pointer and is stored with the platform, so it
            // can run after the constructor has returned. The harness must therefore stay at the
            // address where it was built.
            return std::make_unique<FakeCalendarSource>(clock, CalendarMath::current());
        };
        // The data root is the temporary folder, so what the controller writes below it disappears
        // with the harness. The settings are moved in, which leaves the local pointer null from
        // here on.
        app = std::make_unique<AppController>(build, options, DataRoot(folder.path()), std::move(settings),
                                              std::nullopt, AppController::MakeUpdateDriver(), nullptr,
                                              platform);
    }

    // Requests the opening and then waits for it to complete. open() alone is not enough, because
    // the panel reaches its open state through steps timed by the manual clock, and nothing else
    // advances that clock.
    void openPanel() {
        app->panel().open(PanelOpenReason::remote);
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Each poll moves the application's time by 0.05 seconds while qWaitFor runs the
                // event loop between polls. The 10000 is a limit in real milliseconds and has
                // nothing to do with the manual clock: 20 polls make one second of application
                // time.
                clock.advance(0.05);
                return app->panel().state() == PanelController::State::open;
            },
            10000));
    }

    // Waits for a future with the event loop running and returns its first result. A timeout and a
    // future that finished without a result, such as a cancelled one, both give nullopt; the count
    // is checked first because result() needs a result to return. For a SaveResult the caller has
    // two levels to check: the optional says whether an answer came, the value in it whether the
    // save worked.
    template <typename T> std::optional<T> wait(QFuture<T> future) {
        // The settings file writes on its own thread: wait for its answer, not for a time.
        if (!QTest::qWaitFor([&] { return future.isFinished(); }, 10000) || future.resultCount() == 0)
            return std::nullopt;
        return future.result();
    }
};

// Tells whether the expected lines occur in this order, with other lines allowed between them. One
// pass moves an index forward on each match: for lines a, x, b and expected a, b it ends at 2 and
// the answer is true; for lines b, a it ends at 1 and the answer is false. An empty expectation is
// met by any lines.
bool inOrder(const QStringList& lines, const QStringList& expected) {
    qsizetype at = 0;
    // Each line can satisfy one expected entry at most, so an entry expected twice must occur
    // twice. The size check comes first because the index stands past the last entry once all have
    // matched.
    for (const QString& line : lines)
        if (at < expected.size() && line == expected.at(at))
            ++at;
    return at == expected.size();
}

} // namespace

// Qt Test runs each private slot as a test of its own. A slot with the suffix _data is not a test:
// it fills the table for the slot of the same name, which then runs once per row and reads its row
// with QFETCH.
class TestAppController : public QObject {
    Q_OBJECT

private slots:
    // Checks relative order, not the full trace, so a new step between two listed ones does not
    // break the test, while a swapped or dropped one does. The trace is read right after start()
    // without waiting, so these steps must happen within that call.
    void startMakesAndStartsTheServicesInOrder() {
        Harness harness(true);
        harness.app->start();
        const QStringList trace = harness.app->trace().lines();
        const QStringList expected{
            "updates.make",  "diagnostics.make", "services.make",       "pages.make",
            "pages.start",   "clipboard.make",   "clipboard.start",     "historyWindow.make",
            "calendar.make", "calendar.start",   "meetings.make",       "meetings.start",
            "profiles.make", "profiles.start",   "sidebar.updatePages", "sidebar.updateProfiles",
            "updates.start"};
        // Prints the whole trace on failure, since inOrder() does not say which entry it stopped
        // at.
        QVERIFY2(inOrder(trace, expected), qPrintable(trace.join(QLatin1Char(' '))));
        QVERIFY(harness.app->columnsReady());
        QVERIFY(harness.app->floating());
        // The test mode has no status item, edge sensor, usage log or global shortcut.
        QVERIFY(!harness.app->statusItem());
        QVERIFY(!harness.app->sensor());
        QVERIFY(!harness.app->usageLog());
        // ... and a pasteboard of its own, not the desktop's clipboard.
        QVERIFY(dynamic_cast<InMemoryPasteboard*>(&harness.app->clipboard()->pasteboard()));
        // The panel is prepared a second after start.
        QCOMPARE(harness.app->panel().state(), PanelController::State::closed);
        harness.clock.advance(1.0);
        QVERIFY(!harness.app->settingsWindow()->window()); // no prewarm of the settings in the test mode
    }

    // The first opening of the panel: the four tools side by side, the files column with its own body
    // and the others as placeholder cards.
    void thePanelOpensWithTheFourTools() {
        Harness harness(true);
        harness.app->start();
        harness.app->panel().open(PanelOpenReason::remote);
        QVERIFY(QTest::qWaitFor(
            [&] {
                harness.clock.advance(0.05);
                return harness.app->panel().state() == PanelController::State::open;
            },
            10000));
        // The panel hands out its surface through an interface. The widget checks below need the
        // QWidget behind it, and the cast gives null if the surface is not a widget.
        auto* window = dynamic_cast<QWidget*>(&harness.app->panel().surface());
        QVERIFY(window);
        QStringList cards;
        // Collects the visible cards by the prefix of their object names. The search order says
        // nothing about the order on screen, so the names are sorted and compared with a sorted
        // list; the left-to-right order is not checked here.
        for (const QWidget* child : window->findChildren<QWidget*>())
            if (child->objectName().startsWith(QStringLiteral("column.")) && child->isVisible())
                cards.append(child->objectName());
        cards.sort();
        QCOMPARE(cards, (QStringList{"column.calendar", "column.clipboard", "column.files", "column.notes"}));
        // Every tool shows its own column, no placeholder.
        QCOMPARE(window->findChildren<QWidget*>(QStringLiteral("placeholder")).size(), 0);
        QVERIFY(window->findChild<QWidget*>(QStringLiteral("files")));
        QVERIFY(window->findChild<QWidget*>(QStringLiteral("clipboard")));
        // The inner search is limited to the calendar card. The outer result can be used without a
        // null check because the comparison of the card names above has already shown that this
        // widget exists.
        QVERIFY(window->findChild<QWidget*>(QStringLiteral("column.calendar"))
                    ->findChild<QWidget*>(QStringLiteral("calendar")));
        // The picture is kept as an artifact for people to look at. Its content is not compared,
        // but a failed save fails the test.
        QVERIFY(window->grab().save(brindlet::test::artifactsPath(QStringLiteral("panel-columns.png"))));

        // The bottom edge resizes the panel; a double click puts the height back.
        auto* handle = window->findChild<QWidget*>(QStringLiteral("panel.resizeHandle"));
        QVERIFY(handle);
        // Positions are relative to the handle and y grows downwards, so the drag to 60 pixels
        // above the middle pulls the bottom edge up.
        const QPoint middle = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, middle);
        QTest::mouseMove(handle, middle - QPoint(0, 60));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, middle - QPoint(0, 60));
        // A stored height above 0 is one the user chose by dragging. The double click below brings
        // the value back to 0, which stands for no chosen height.
        QVERIFY(harness.app->settings().value(Setting::panelHeight()) > 0);
        QTest::mouseDClick(handle, Qt::LeftButton, {}, middle);
        QCOMPARE(harness.app->settings().value(Setting::panelHeight()), 0);

        // A card's close button turns its tool off.
        auto* calendar = window->findChild<QWidget*>(QStringLiteral("column.calendar"));
        QVERIFY(calendar);
        auto* close = calendar->findChild<QAbstractButton*>(QStringLiteral("header.close"));
        QVERIFY(close);
        close->click();
        // Read directly after the click, with neither the clock nor the event loop moved on, so
        // closing a card has to change the visible columns at once.
        QVERIFY(!harness.app->columns().visible().contains(ColumnID::calendar));
    }

    // Runs outside the test mode, because global shortcuts are not registered in it. Each change
    // of the setting must replace the panel's registration, not add a second one beside it.
    void aChangedShortcutReregistersTheHotKeys() {
        Harness harness(false);
        harness.app->start();
        // The history window holds its own shortcut; the others are the panel's.
        const auto historyKey = *GlobalHotKey::keySym(u"v");
        // Filters a copy of the current registrations on each call, so the result is up to date
        // after every change of the setting. The history window's key is left out by its key
        // symbol, which keeps the counts below about the panel alone.
        const auto panelKeys = [&] {
            auto keys = harness.hotKeys->registrations();
            keys.removeIf([&](const auto& key) { return key.keySym == historyKey; });
            return keys;
        };
        // This single registration is the history window's, as the filtered list in the next check
        // is empty.
        QCOMPARE(harness.hotKeys->registrations().size(), 1);
        QVERIFY(panelKeys().isEmpty()); // "global.togglePanel" has no standard key

        // Writes a complete set of overrides holding this one entry, so each call replaces what
        // the previous call gave.
        const auto give = [&](const QString& text) {
            harness.app->settings().set(Setting::shortcuts(),
                                        ShortcutOverrides({{QStringLiteral("global.togglePanel"), text}}));
        };
        give(QStringLiteral("control+option+b"));
        QCOMPARE(panelKeys().size(), 1);
        const auto first = panelKeys().first();
        QCOMPARE(first.keySym, *GlobalHotKey::keySym(u"b"));
        // The start and the one change so far account for one registration each. A change to the
        // panel's shortcut thus registers the history window's key again as well.
        QCOMPARE(harness.app->trace().lines().count(QStringLiteral("historyWindow.registerHotKey")), 2);

        give(QStringLiteral("control+option+n"));
        QCOMPARE(panelKeys().size(), 1);
        // The earlier registration was copied into first, so its id can still be compared after it
        // has gone. A different id shows that the old registration was given up and a new one
        // made.
        QVERIFY(panelKeys().first().id != first.id);
        QCOMPARE(panelKeys().first().keySym, *GlobalHotKey::keySym(u"n"));

        // Pressing it toggles the panel.
        const auto now = panelKeys().first();
        // The check is for not closed instead of open: the opening needs the manual clock, which
        // is not advanced here.
        QVERIFY(harness.hotKeys->press(now.keySym, now.modifiers));
        QVERIFY(harness.app->panel().state() != PanelController::State::closed);

        give(QString()); // no key
        QVERIFY(panelKeys().isEmpty());
        QVERIFY(!harness.app->panelHotKey());
    }

    // Started while the copy before it still exits, which holds the panel's key for a moment: the
    // key is tried again until that copy lets it go. Only a key still taken after the wait is said
    // in the Shortcuts pane.
    void aPanelShortcutTakenAtStartIsTakenOnceLetGo_data() {
        QTest::addColumn<bool>("letGo");
        QTest::newRow("let go") << true;
        QTest::newRow("kept") << false;
    }
    // Both rows start with the key refused and differ in whether it is released before the waiting
    // ends. The refusal has to be set before start(), where the first attempt is made.
    void aPanelShortcutTakenAtStartIsTakenOnceLetGo() {
        QFETCH(bool, letGo);
        Harness harness(false);
        // The key symbol and modifiers are derived from the same ShortcutKey whose text goes into
        // the settings, so the refused combination is exactly the one the controller will ask for.
        const ShortcutKey key = *ShortcutKey::fromString(u"control+option+b");
        const quint32 sym = *GlobalHotKey::keySym(key.key);
        const quint32 modifiers = GlobalHotKey::x11Modifiers(key);
        harness.hotKeys->refuse(sym, modifiers);
        harness.app->settings().set(
            Setting::shortcuts(), ShortcutOverrides({{QStringLiteral("global.togglePanel"), key.string()}}));
        // Must stand before start(), which is where the warning is logged. Qt Test also fails the
        // test if an announced message does not come, so this proves that the first attempt was
        // made and refused.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("global shortcut not registered")));
        harness.app->start();
        const auto panelKeys = [&] {
            auto keys = harness.hotKeys->registrations();
            keys.removeIf([&](const auto& registration) { return registration.keySym != sym; });
            return keys;
        };
        QVERIFY(panelKeys().isEmpty());
        // Time passes with the key still held elsewhere, so attempts made meanwhile must not leave
        // a registration behind.
        harness.clock.advance(5);
        QVERIFY(panelKeys().isEmpty());
        if (letGo) {
            harness.hotKeys->release(sym, modifiers);
            // One full interval after the release is enough whatever point of the retry rhythm the
            // 5 seconds ended on, since the next attempt is due within it.
            harness.clock.advance(WaitingHotKey::retryInterval);
            QCOMPARE(panelKeys().size(), 1);
            QVERIFY(harness.hotKeys->press(sym, modifiers));
            QVERIFY(harness.app->panel().state() != PanelController::State::closed);
        } else {
            // Announces a second warning, the one logged when the waiting is given up. It has to
            // be set up before the clock moves, because the warning comes during that advance.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("global shortcut not registered")));
            // Added to the 5 seconds already passed, this goes beyond the whole waiting time, so
            // the last attempt is certainly over.
            harness.clock.advance(WaitingHotKey::retryTime);
            QVERIFY(panelKeys().isEmpty());
        }
        // The pane's model is built last and on the same hot key service, so it shows the state
        // after the waiting. In the released row there is no entry for the shortcut and value()
        // gives an empty string.
        const ShortcutsPaneModel pane(harness.app->settings(), harness.hotKeys.get(), {});
        QCOMPARE(pane.hasProblem(), !letGo);
        QCOMPARE(pane.problems().value(QStringLiteral("global.togglePanel")),
                 letGo ? QString() : QStringLiteral("Another application uses this key combination."));
    }

    // The shortcut is set after start, the same change that leads to a registration outside the
    // test mode. The full list is checked, so the history window's key must be absent too.
    void theTestModeRegistersNoGlobalShortcut() {
        Harness harness(true);
        harness.app->start();
        harness.app->settings().set(
            Setting::shortcuts(),
            ShortcutOverrides({{QStringLiteral("global.togglePanel"), "control+option+b"}}));
        QVERIFY(harness.hotKeys->registrations().isEmpty());
    }

    void columnContentsAreMadeOnceAndRemovedPageColumnsLeave() {
        Harness harness(true);
        harness.app->start();
        const ColumnID unknown(QStringLiteral("weather"));
        // An id that belongs to no tool still gets content: a placeholder titled with the text of
        // the id. Asking again must give the same object.
        const auto placeholder = harness.app->columnContent(unknown);
        QCOMPARE(harness.app->columnContent(unknown), placeholder);
        QCOMPARE(placeholder->title(), QStringLiteral("weather"));

        PageColumn page;
        page.id = QStringLiteral("c-12345678");
        PageEntry entry;
        entry.id = QStringLiteral("p-12345678");
        entry.address = QStringLiteral("https://example.org");
        page.pages = {entry};
        page.selected = entry.id;
        harness.app->settings().set(Setting::pageColumns(), QList<PageColumn>{page});
        // The page column has to be in the settings before its content is requested; with it
        // there, the content is a real page controller and not a placeholder.
        const auto pageContent = harness.app->columnContent(page.columnID());
        QVERIFY(dynamic_cast<PageColumnController*>(pageContent.get()));
        // Kept to show at the end that the built-in column's content was not made anew when the
        // page columns changed.
        const auto files = harness.app->columnContent(ColumnID::files);

        harness.app->settings().set(Setting::pageColumns(), QList<PageColumn>{});
        // hasContent() is asked before columnContent(), because the latter would make content for
        // the id again and hide that the old one was dropped.
        QVERIFY(!harness.app->hasContent(page.columnID()));
        QVERIFY(harness.app->hasContent(ColumnID::files));  // built-in columns stay
        QVERIFY(harness.app->hasContent(unknown) == false); // not built in, not a page column now
        // pageContent still holds the old object, so its address cannot be reused and a different
        // pointer really means new content.
        QVERIFY(harness.app->columnContent(page.columnID()) != pageContent);
        QCOMPARE(harness.app->columnContent(ColumnID::files), files);
    }

    // Needs no start(). The page column asked for has no entry in the settings and therefore falls
    // back to the general title.
    void columnTitles() {
        Harness harness(true);
        QCOMPARE(harness.app->columnTitle(ColumnID(QStringLiteral("page:c-00000000"))),
                 QStringLiteral("Page"));
        QCOMPARE(harness.app->columnTitle(ColumnID::notes), QStringLiteral("Notes"));
    }

    // Without a commit the line ends after the build number. With one, a no-break space, a middle
    // dot and the commit follow, so the separator cannot be left hanging on a line of its own
    // after a wrap.
    void aboutCredits() {
        QCOMPARE(Harness(true).app->aboutCredits(), QStringLiteral("Version 1.2 (2026.1025.0)"));
        QCOMPARE(Harness(true, {}, QStringLiteral("abc123")).app->aboutCredits(),
                 QStringLiteral("Version 1.2 (2026.1025.0)\u00A0· abc123"));
    }

    // Notices show the information icon, never a warning.
    void noticesAreInformational_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("about") << u"about"_s << u"About Brindlet"_s;
        QTest::newRow("check for updates") << u"updates"_s << u"No updates here"_s;
        QTest::newRow("send feedback") << u"feedback"_s << u"Send feedback"_s;
    }
    void noticesAreInformational() {
        QFETCH(QString, command);
        QFETCH(QString, message);
        Harness harness(true);
        harness.app->start();
        if (command == u"about")
            harness.app->showAbout();
        else if (command == u"updates")
            harness.app->checkForUpdates();
        else
            harness.app->sendFeedback();
        // The reference is taken once and sees alerts added later. This matters for the feedback
        // row, where the alert comes only after work off the main thread; the retrying check below
        // runs the event loop until it is there.
        const auto& dialogs = static_cast<ScriptedDialogs&>(harness.app->dialogs());
        QTRY_VERIFY(!dialogs.alerts.isEmpty());
        QCOMPARE(dialogs.alerts.last().message, message);
        QVERIFY(dialogs.alerts.last().style == Alert::Style::informational);
    }

    void feedbackInTheTestModeGoesToTheInMemoryHandOff() {
        Harness harness(true);
        harness.app->start();
        harness.app->sendFeedback(); // answered by the first button, "Open Form"
        // The crash reports are read off the main thread first.
        QTRY_VERIFY(harness.app->feedback()->lastFeedbackURL());
        QVERIFY(harness.app->feedback()->lastFeedbackURL()->toString().startsWith(
            QStringLiteral("https://brindlet.app/feedback")));
        // The whole list is compared, so the form must have been opened once, with exactly the
        // address the feedback module remembers.
        const QStringList opened{QStringLiteral("open: ") +
                                 harness.app->feedback()->lastFeedbackURL()->toString()};
        QCOMPARE(harness.handOff->opened(), opened);
        QVERIFY(harness.app->dialogs().recorded().contains(QStringLiteral("alert: Send feedback")));
        harness.app->openWebsite();
        // In the test mode openWebsite() hands nothing over, so the list must be the same as
        // before the call.
        QCOMPARE(harness.handOff->opened(), opened);
    }

    // Each row pairs a request line with the exact bytes of its answer. Keys stand in alphabetical
    // order, "error" is present only on failure, and a failed answer has "result" null. The panel
    // is never opened for these rows, which is why its state is "closed" and its widgets cannot be
    // found.
    void remoteCommands_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("ping") << QByteArray(R"({"id":1,"command":"ping","args":null})")
                              << QByteArray(R"({"id":1,"ok":true,"result":"pong"})");
        QTest::newRow("panel.state") << QByteArray(R"({"id":2,"command":"panel.state","args":null})")
                                     << QByteArray(R"({"id":2,"ok":true,"result":"closed"})");
        // The settings are fresh, so the answer is the default profile and not a stored choice.
        QTest::newRow("settings.get")
            << QByteArray(R"({"id":3,"command":"settings.get","args":{"name":"profiles.active"}})")
            << QByteArray(R"({"id":3,"ok":true,"result":"default"})");
        QTest::newRow("settings.get of no setting")
            << QByteArray(R"({"id":4,"command":"settings.get","args":{"name":"nope"}})")
            << QByteArray(R"({"error":"unknown setting: nope","id":4,"ok":false,"result":null})");
        QTest::newRow("settings.get without a name")
            << QByteArray(R"({"id":5,"command":"settings.get","args":null})")
            << QByteArray(R"({"error":"settings.get needs a name","id":5,"ok":false,"result":null})");
        // An empty list also shows that a start with the welcome already marked as shown puts up
        // no dialog.
        QTest::newRow("dialogs.record") << QByteArray(R"({"id":6,"command":"dialogs.record","args":null})")
                                        << QByteArray(R"({"id":6,"ok":true,"result":[]})");
        QTest::newRow("ui.rect of a hidden widget")
            << QByteArray(R"({"id":7,"command":"ui.rect","args":{"name":"panel.body"}})")
            << QByteArray(
                   R"({"error":"no visible widget named panel.body","id":7,"ok":false,"result":null})");
        QTest::newRow("ui.items of a hidden view")
            << QByteArray(R"({"id":9,"command":"ui.items","args":{"name":"files.icons"}})")
            << QByteArray(
                   R"({"error":"no visible item view named files.icons","id":9,"ok":false,"result":null})");
        // The arguments are an array here, where the other rows use null or an object: an unknown
        // command is refused for its name, whatever its arguments.
        QTest::newRow("anything else")
            << QByteArray(R"({"id":8,"command":"panel.fly","args":[]})")
            << QByteArray(R"({"error":"unknown command","id":8,"ok":false,"result":null})");
    }
    void remoteCommands() {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, answer);
        Harness harness(true);
        harness.app->start();
        RemoteCommands commands(*harness.app);
        // Parses, answers and writes out the line without any connection between. The comparison
        // is byte for byte, so a change in key order or spacing fails it too.
        QCOMPARE(QByteArray::fromStdString(
                     commands.answer(RemoteRequest::fromLine(request.toStdString()).value()).line()),
                 answer);
    }

    // The panel opens and closes for the reason "remote"; its columns and its place on screen
    // are told as they are.
    void remoteCommandsDriveThePanel() {
        Harness harness(true);
        harness.app->start();
        RemoteCommands commands(*harness.app);
        // The spy has to exist before the panel is opened, or the first recorded event would not
        // be the opening.
        QSignalSpy usage(&harness.app->panel(), &PanelController::usage);
        using Fields = QMap<QString, QString>;
        // A usage event carries its name first and a map of fields second. If the second argument
        // were of another type, value() would give an empty map and the comparison would fail on
        // an empty reason.
        const auto reason = [](const QList<QVariant>& event) {
            return event.at(1).value<Fields>().value(QStringLiteral("reason"));
        };
        // Leaves out the text form of the request that the table test covers. The id is the same
        // each time because the answers are matched by the call itself.
        const auto ask = [&](const char* command, JSONValue args = nullptr) {
            return commands.answer(RemoteRequest{1, command, std::move(args)});
        };
        // The answer says that the command was accepted, not that the panel is open. The state is
        // therefore polled through the remote command itself while the clock moves on.
        QVERIFY(ask("panel.open").ok);
        QVERIFY(QTest::qWaitFor(
            [&] {
                harness.clock.advance(0.05);
                return ask("panel.state").result == JSONValue("open");
            },
            10000));
        QCOMPARE(usage.first().at(0).toString(), QStringLiteral("panel.open"));
        QCOMPARE(reason(usage.first()), QStringLiteral("remote"));
        // The expected list is built from the controller's own visible columns, so the command
        // must give the same ids in the same order.
        JSONValue::Array columns;
        for (const ColumnID& id : harness.app->columns().visible())
            columns.append(id.json());
        QCOMPARE(ask("panel.columns").result, JSONValue(columns));
        auto* window = dynamic_cast<QWidget*>(&harness.app->panel().surface());
        QVERIFY(window);
        // The rectangle is in screen coordinates: the top left corner of the window mapped to
        // global, with the size of the window. The same request fails while the panel is closed.
        QCOMPARE(ask("ui.rect", JSONValue::Object{{QStringLiteral("name"), "panel.body"}}).result,
                 JSONValue::rect(QRectF(window->mapToGlobal(QPoint(0, 0)), window->size())));
        QVERIFY(ask("panel.close").ok);
        // Read right after the command, so the closing must report its reason when it is requested
        // and not when it has finished.
        QCOMPARE(reason(usage.last()), QStringLiteral("remote"));
    }

    // "Show Details…" holds exactly what the form would get, and nothing of the user's own.
    void feedbackDetailsAreWhatTheFormGets() {
        Harness harness(true);
        harness.app->start();
        harness.app->sendFeedback();
        QTRY_VERIFY(harness.app->feedback()->lastFeedbackURL());
        const auto& alert = static_cast<ScriptedDialogs&>(harness.app->dialogs()).lastAlert;
        QVERIFY(alert && alert->detailedText);
        const QString details = *alert->detailedText;
        // The address is the source here: the details are worked out from the link that was sent
        // to the form, so the dialog cannot show something other than what the form receives.
        QCOMPARE(details, FeedbackLink::details(*harness.app->feedback()->lastFeedbackURL()));
        const QStringList lines = details.split(QLatin1Char('\n'));
        // These values come from the BuildInfo made in the harness. Their position matters, since
        // the first two lines are compared and not searched for.
        QCOMPARE(lines.mid(0, 2), (QStringList{"version: 1.2", "build: 2026.1025.0"}));
        QVERIFY(lines.contains(QStringLiteral("screens: 1: 1512×982")));
        QCOMPARE(lines.last(), QStringLiteral("reports: none"));
        // The slash limits the check to paths inside the home folder.
        QVERIFY(!details.contains(QDir::homePath() + QLatin1Char('/')));

        // Repeats the alert in a real message box, filled by the code that the Qt dialogs use, to
        // see that the text also arrives on screen. The scripted dialogs never show a window.
        QMessageBox box;
        QtDialogs::fill(box, *alert);
        // show() returns at once, where exec() would block before the button can be clicked.
        box.show();
        // The message box makes the details button itself once it has a detailed text, so the
        // button is found by its label and not through a name given by the application.
        for (QAbstractButton* button : box.findChildren<QAbstractButton*>())
            if (button->text().startsWith(QStringLiteral("Show Details")))
                button->click();
        // The text field can exist while it is still folded away, so it must be both found and
        // visible. The null check comes first to keep the second search from being used on
        // nothing.
        QTRY_VERIFY(box.findChild<QTextEdit*>() && box.findChild<QTextEdit*>()->isVisible());
        QCOMPARE(box.findChild<QTextEdit*>()->toPlainText(), details);
        QVERIFY(box.grab().save(brindlet::test::artifactsPath(QStringLiteral("feedback-details.png"))));
    }

    void theFullSaveReportsASettingsFileThatCannotWrite() {
        QTemporaryDir where;
        const QString blocked = where.filePath(QStringLiteral("Settings"));
        // With a plain file at that path the folder cannot be created, which makes the save fail
        // on any system without touching permissions.
        QFile file(blocked); // a file where the folder should be
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Harness harness(true, std::make_shared<SettingsFile>(blocked));
        harness.app->start();
        harness.app->settings().set(Setting::highContrast(), true);
        const std::optional<SaveResult> full = harness.wait(harness.app->prepareForTermination());
        // The first condition says that an answer came in time, the second that the answer is an
        // error. A timeout therefore fails the test and is not taken for the expected save error.
        QVERIFY(full && !*full);
        QCOMPARE(full->error().name, QStringLiteral("SettingsFile::Error::Folder"));
        // The smaller save has to report the same blocked folder and must not count as done
        // because the full save has already tried.
        const std::optional<SaveResult> local = harness.wait(harness.app->persistLocal());
        QVERIFY(local && !*local);
        // Before any notes column is made there is nothing to checkpoint.
        QVERIFY(!Harness(true).app->notesCheckpoint());
    }

    void theFullSaveSucceedsAndCheckpointsOpenNotes() {
        QTemporaryDir where;
        Harness harness(true, std::make_shared<SettingsFile>(where.path()));
        harness.app->start();
        // Made for its effect alone: without a notes column there is nothing to checkpoint, and
        // the trace lines checked below would not appear.
        harness.app->columnContent(ColumnID::notes);
        harness.app->settings().set(Setting::highContrast(), true);
        const std::optional<SaveResult> full = harness.wait(harness.app->prepareForTermination());
        QVERIFY(full && *full);
        QVERIFY(QFile::exists(where.filePath(QStringLiteral("settings.json"))));
        // The checkpoint has to come before the flush, so that the flush writes out what the
        // checkpoint has just taken from the open notes.
        QVERIFY(inOrder(harness.app->trace().lines(), {"notes.checkpoint", "notes.flush"}));
        QVERIFY(harness.app->notesCheckpoint());
    }

    // Every tool that hands something to another application, on a desktop that has none for
    // it: an alert says what could not be opened, and the panel stays open.
    void aHandOffThatOpensNothingSaysSo_data() {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("alert");
        // The alerts name what the user would recognise: the link for links, and the bare file
        // name without its folder for files.
        QTest::newRow("page link") << "page"
                                   << "alert: “https://example.org/a” could not be opened.";
        QTest::newRow("note link") << "note"
                                   << "alert: “https://example.org/n” could not be opened.";
        QTest::newRow("clip link") << "clip"
                                   << "alert: “https://example.org/c” could not be opened.";
        QTest::newRow("files open") << "open"
                                    << "alert: “a.txt” could not be opened.";
        QTest::newRow("files open with") << "openWith"
                                         << "alert: “a.txt” could not be opened.";
        // The address passed to join() also carries a query with a password. The expected alert
        // ends before the query, so the password must not be shown.
        QTest::newRow("join") << "join"
                              << "alert: “https://example.zoom.us/j/1” could not be opened.";
        // Opening the calendar without an event gives neither a link nor a file to name, hence the
        // general wording.
        QTest::newRow("open in calendar") << "calendar"
                                          << "alert: No application could be opened.";
    }
    void aHandOffThatOpensNothingSaysSo() {
        QFETCH(QString, caller);
        QFETCH(QString, alert);
        Harness harness(false);
        // Set before start, so that no hand-off in this test can succeed. The panel is then opened
        // because the last check is that a failed hand-off leaves it open.
        harness.handOff->setAnswer(InMemoryHandOff::Answer::fails);
        harness.app->start();
        harness.openPanel();
        // The file is never created. The alert needs only its name, and the failing hand-off does
        // not depend on its content.
        const QUrl file = QUrl::fromLocalFile(harness.folder.filePath(QStringLiteral("a.txt")));
        // Returns a plain pointer although columnContent() gives a shared one. This holds because
        // the controller keeps a column's content after making it, so the object outlives the
        // temporary.
        const auto column = [&](const ColumnID& id) { return harness.app->columnContent(id).get(); };
        const auto files = [&] { return dynamic_cast<FilesController*>(column(ColumnID::files)); };
        if (caller == u"page")
            harness.app->pages()->manager().openElsewhere(QUrl(QStringLiteral("https://example.org/a")));
        else if (caller == u"note")
            dynamic_cast<NotesController*>(column(ColumnID::notes))
                ->openLink(QStringLiteral("https://example.org/n"));
        else if (caller == u"clip")
            dynamic_cast<ClipboardController*>(column(ColumnID::clipboard))
                ->openLink(QStringLiteral("https://example.org/c"));
        else if (caller == u"open")
            files()->actions().openInOtherApp({file});
        else if (caller == u"openWith")
            files()->actions().openInOtherApp({file}, QStringLiteral("/x/ed.desktop"));
        else if (caller == u"join")
            harness.app->calendar()->service().join(
                QUrl(QStringLiteral("https://example.zoom.us/j/1?pwd=hush")));
        else
            harness.app->calendar()->service().openInCalendarApp(std::nullopt, QDateTime::currentDateTime());
        // The list must hold the complete alert line, not just a part of it. The check retries, as
        // the alert may come after the call that caused it, and a failure prints what was recorded
        // instead.
        QTRY_VERIFY2(Dialogs::current().recorded().contains(alert),
                     qPrintable(Dialogs::current().recorded().join(u'\n')));
        QCOMPARE(harness.app->panel().state(), PanelController::State::open);
    }

    // Each observed setting reaches what it steers while the application runs.
    void observedSettingsTakeEffect_data() {
        // A row names a setting, its new value as JSON and a reading, which picks the probe in
        // read(). The expected text is what that probe gives after the change.
        QTest::addColumn<bool>("testMode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("expected");
        QTest::newRow("wash") << true << "look.wash" << QByteArray("\"rose\"") << "wash"
                              << QString::number(int(ColourWash::rose));
        QTest::newRow("contrast") << true << "look.highContrast" << QByteArray("true") << "contrast"
                                  << "on";
        QTest::newRow("text size") << true << "look.textSize" << QByteArray("\"larger\"") << "text scale"
                                   << "1.3";
        // A style change has no value to read back, so this row counts how often the profile
        // buttons were laid out. Its expected "again" stands for a higher count, whatever the
        // count was.
        QTest::newRow("style") << true << "look.style" << QByteArray("\"edgeToEdge\"")
                               << "profile buttons laid out"
                               << "again";
        QTest::newRow("theme") << true << "look.theme" << QByteArray("\"dark\"") << "palette"
                               << "dark";
        QTest::newRow("panel height") << true << "panel.height" << QByteArray("400") << "panel height"
                                      << "400";
        // The test mode has no tray icon: the desktop's one.
        QTest::newRow("tray icon") << false << "general.menuBarIcon.show" << QByteArray("false")
                                   << "tray icon"
                                   << "hidden";
    }

    void observedSettingsTakeEffect() {
        QFETCH(bool, testMode);
        QFETCH(QString, name);
        QFETCH(QByteArray, json);
        QFETCH(QString, reading);
        QFETCH(QString, expected);
        Harness harness(testMode);
        harness.app->start();
        harness.openPanel();
        // Turns the state named by the row into text, so that one comparison serves all rows. An
        // unknown reading gives an empty string, which matches no row's expected text.
        const auto read = [&]() -> QString {
            if (reading == QLatin1String("wash"))
                return QString::number(int(Theme::chosenWash()));
            if (reading == QLatin1String("contrast"))
                return Theme::highContrast() ? QStringLiteral("on") : QStringLiteral("off");
            if (reading == QLatin1String("text scale"))
                return QString::number(Theme::textScale());
            if (reading == QLatin1String("profile buttons laid out"))
                return QString::number(
                    harness.app->trace().lines().count(QStringLiteral("sidebar.updateProfiles")));
            // Lightness runs from 0 to 255, so a window colour below 128 counts as dark. That
            // keeps the check independent of the exact colour in the theme.
            if (reading == QLatin1String("palette"))
                return QGuiApplication::palette().color(QPalette::Window).lightness() < 128
                           ? QStringLiteral("dark")
                           : QStringLiteral("light");
            if (reading == QLatin1String("panel height"))
                return QString::number(harness.app->panel().surface().frame().height());
            if (reading == QLatin1String("tray icon"))
                return harness.app->statusItem() && harness.app->statusItem()->isVisible()
                           ? QStringLiteral("shown")
                           : QStringLiteral("hidden");
            return {};
        };
        // Guards against a row that proves nothing: if the setting's effect were already there
        // before the change, the test would pass without the change doing anything.
        const QString before = read();
        QVERIFY(before != expected);
        const std::expected<JSONValue, JSONValue::ReadError> value = JSONValue::decode(json);
        QVERIFY(value.has_value());
        // Goes through the raw value and the name, so settings of different types can share this
        // code. The effect is read on the next line without waiting, so it has to be there when
        // the call returns.
        harness.app->settings().setRawValue(*value, name);
        QString after = read();
        // The probe gave two counts here. With "1" before and "2" after, the reading becomes
        // "again"; an unchanged count becomes "not again" and fails the comparison.
        if (reading == QLatin1String("profile buttons laid out"))
            after = after.toInt() > before.toInt() ? QStringLiteral("again") : QStringLiteral("not again");
        QCOMPARE(after, expected);
        // The palette belongs to the whole process, so a dark theme would carry over into later
        // tests. Clearing the stored value while this controller still runs lets it put the theme
        // back.
        harness.app->settings().setRawValue(std::nullopt, Setting::theme().name());
    }

    // The language the start installed is the one in effect: choosing another in the settings says
    // it needs a restart, and Restart Now starts the new copy.
    void aNewLanguageAsksForARestart() {
        // The folder depends on the bundle identifier and not on the harness folder, so it is not
        // removed with the harness and needs a clean-up of its own.
        const QString preferences =
            AppLanguage::preferencesFolder(QString::fromLatin1(BuildInfo::testBundleIdentifier));
        // Set up before the first write, so the folder is also removed when a failed check returns
        // early. A language left behind would be picked up by later tests.
        const auto forget = qScopeGuard([&] { QDir(preferences).removeRecursively(); });
        // Has to be stored before the controller starts, so that English is the language in effect
        // and German is a real change.
        QVERIFY(AppLanguage(preferences).setChosen(QStringLiteral("en")));
        Harness harness(false);
        harness.app->start();
        harness.app->showSettings(QStringLiteral("general"), {});
        // The first window() is the settings controller's, the second is QWidget's and leads to
        // the top-level widget, from which the searches below can reach the whole window.
        QWidget* window = harness.app->settingsWindow()->window()->window();
        QVERIFY(window);
        auto* menu = window->findChild<SettingsMenuButton*>(QStringLiteral("general.language"));
        QVERIFY(menu);
        // Languages are listed under their own names. The index must be above 0: -1 would mean
        // that the entry was not found, and 0 is the first entry of the menu.
        const qsizetype deutsch = menu->titles().indexOf(QStringLiteral("Deutsch"));
        QVERIFY(deutsch > 0);
        // Emits the menu's own signal, which has the effect of a choice without opening a popup
        // that would wait for input.
        emit menu->chosen(int(deutsch));

        // Looks for the exact text among the visible labels, since a hint can exist as a hidden
        // label before it applies.
        const auto shownLabel = [window](const QString& text) {
            for (QLabel* label : window->findChildren<QLabel*>())
                if (label->isVisible() && label->text() == text)
                    return true;
            return false;
        };
        QTRY_VERIFY(shownLabel(QStringLiteral("Brindlet speaks Deutsch after a restart.")));
        QAbstractButton* restart = nullptr;
        // The assignment is part of the retried condition, so the button is searched for anew each
        // time. Once the check passes, the pointer is set and can be used below.
        QTRY_VERIFY((restart = window->findChild<QAbstractButton*>(QStringLiteral("general.restart"))) &&
                    restart->isVisible());
        QCOMPARE(restart->text(), QStringLiteral("Restart Now"));
        restart->click();
        // The launcher records the start instead of running a process, so exactly one new copy
        // must have been requested.
        QTRY_COMPARE(harness.launcher->starts.size(), 1);
        // A new AppLanguage on the same folder reads what was stored, which shows that the copy to
        // be started would find the choice.
        QCOMPARE(AppLanguage(preferences).chosen(), std::optional<QString>(QStringLiteral("de")));
    }

    // A language chosen for after a restart is not the one notes are written in: the welcome note
    // of a column made later is in the language the process speaks.
    void theWelcomeNoteIsInTheLanguageInEffect() {
        const QString preferences =
            AppLanguage::preferencesFolder(QString::fromLatin1(BuildInfo::testBundleIdentifier));
        const auto forget = qScopeGuard([&] { QDir(preferences).removeRecursively(); });
        QVERIFY(AppLanguage(preferences).setChosen(QStringLiteral("en")));
        Harness harness(false);
        harness.app->start();
        // Stored after start(), so the chosen language is now German while the process still
        // speaks English. The notes column is made after this, when the two differ.
        QVERIFY(AppLanguage(preferences).setChosen(QStringLiteral("de")));
        QVERIFY(harness.app->columnContent(ColumnID::notes));

        // Lists the names of the notes anywhere below the data folder, so the test does not depend
        // on the subfolder they are kept in.
        const auto notesOnDisk = [&] {
            QStringList names;
            QDirIterator files(harness.folder.path(), {QStringLiteral("*.md")}, QDir::Files,
                               QDirIterator::Subdirectories);
            while (files.hasNext())
                names << files.nextFileInfo().fileName();
            return names;
        };
        // The note is written some time after the column is made, so the test waits for a file to
        // appear before it compares names.
        QTRY_VERIFY_WITH_TIMEOUT(!notesOnDisk().isEmpty(), 10000);
        // Exactly one note is expected, under its English title. A German title or a second note
        // would both fail.
        QCOMPARE(notesOnDisk(), QStringList{QStringLiteral("Welcome to Notes.md")});
    }

    // With a usage log (the dev flavour outside the test mode), every change names its setting.
    void everyChangedSettingIsRecorded() {
        // The dev bundle identifier is what gives this harness a usage log, together with the test
        // mode being off.
        Harness harness(false, {}, std::nullopt, BuildInfo::devBundleIdentifier);
        harness.app->start();
        QVERIFY(harness.app->usageLog());
        harness.app->settings().set(Setting::colourWash(), ColourWash::mint);
        harness.app->settings().set(Setting::closeOnPointerLeave(), false);
        // Entries may not be on disk until the log is flushed, so the files are read only after
        // this has finished. The harness's wait() does not fit here, because a QFuture<void> has
        // no result to return.
        QFuture<void> flushed = harness.app->usageLog()->flush();
        QVERIFY(QTest::qWaitFor([&] { return flushed.isFinished(); }, 10000));
        QString lines;
        // Joins the files of the folder, so the test needs to know neither their names nor how
        // many there are.
        for (const QFileInfo& file :
             QDir(harness.app->dataRoot().usageLogFolder()).entryInfoList(QDir::Files)) {
            QFile log(file.filePath());
            QVERIFY(log.open(QIODevice::ReadOnly));
            lines += QString::fromUtf8(log.readAll());
        }
        // The dot does not match a line break by default, so the event and the setting name must
        // stand in the same line. The name is escaped because setting names contain dots, which
        // would otherwise match any character.
        for (const QString& setting : {Setting::colourWash().name(), Setting::closeOnPointerLeave().name()})
            QVERIFY2(
                lines.contains(QRegularExpression(QStringLiteral("\"setting.changed\".*\"name\":\"") +
                                                  QRegularExpression::escape(setting) + QLatin1Char('"'))),
                qPrintable(lines));
    }

    // The panel's own keys: Meta with a digit picks a profile by its number, Meta+Tab and
    // Meta+Shift+Tab the next and previous one; anything else is not the panel's.
    void panelKeysSwitchProfiles_data() {
        // Each row starts from "work", the second of the three profiles default, work and trip. A
        // key that the panel ignores therefore leaves "work", while the next and previous profile
        // are two different ones.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("active");
        const int meta = Qt::MetaModifier;
        QTest::newRow("Meta+1") << int(Qt::Key_1) << meta << "default";
        QTest::newRow("Meta+3") << int(Qt::Key_3) << meta << "trip";
        // There are three profiles, so a digit without a profile changes nothing and does not fall
        // back to the last one.
        QTest::newRow("Meta+9, no ninth") << int(Qt::Key_9) << meta << "work";
        QTest::newRow("Meta+0") << int(Qt::Key_0) << meta << "work";
        QTest::newRow("Ctrl+1") << int(Qt::Key_1) << int(Qt::ControlModifier) << "work";
        // An extra modifier is enough to make the digit none of the panel's keys, so the modifiers
        // have to match exactly.
        QTest::newRow("Meta+Alt+1") << int(Qt::Key_1) << int(meta | Qt::AltModifier) << "work";
        QTest::newRow("next") << int(Qt::Key_Tab) << meta << "trip";
        QTest::newRow("previous") << int(Qt::Key_Tab) << int(meta | Qt::ShiftModifier) << "default";
    }

    void panelKeysSwitchProfiles() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, active);
        Harness harness(true);
        // Builds one entry in the form in which profiles are stored, with the id that the active
        // profile refers to and a name to show.
        const auto profile = [](const char* id, const char* name) {
            return JSONValue::Object{{QStringLiteral("id"), QString::fromLatin1(id)},
                                     {QStringLiteral("name"), QString::fromLatin1(name)}};
        };
        // The profiles are written before start(), so the services begin with all three and with
        // "work" active.
        SettingsStore& settings = harness.app->settings();
        settings.setRawValue(
            JSONValue::Array{profile("default", "Home"), profile("work", "Work"), profile("trip", "Trip")},
            Setting::profiles().name());
        settings.setRawValue(JSONValue(QStringLiteral("work")), Setting::activeProfile().name());
        harness.app->start();
        harness.openPanel();
        QWidget* window = harness.app->panel().surface().window();
        QVERIFY(window);
        QTest::keyClick(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Reads the stored value and not the sidebar, directly after the key press, so the switch
        // must have reached the settings by then.
        QCOMPARE(settings.rawValue(Setting::activeProfile().name()),
                 std::optional<JSONValue>(JSONValue(active)));
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so its generated
// moc code has to be included here, after the class is complete.
BRINDLET_TEST(TestAppController)
#include "tst_AppController.moc"
