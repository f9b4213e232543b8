#include "TestRegistry.h"

#include "app/AppController.h"
#include "app/Clipboard/ClipboardModule.h"
#include "app/Columns/ColumnContent.h"
#include "app/Columns/ColumnsController.h"
#include "app/Feedback/FeedbackModule.h"
#include "app/Pages/PageColumnController.h"
#include "app/Panel/PanelController.h"
#include "app/Settings/SettingsModule.h"
#include "core/Panel/PanelOpenReason.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Settings/ShortcutKey.h"
#include "core/Timers/ManualClock.h"
#include "platform/Desktop/InMemoryDesktopEvents.h"
#include "platform/Desktop/InMemoryDesktopFocus.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/HandOff/InMemoryHandOff.h"
#include "platform/HotKeys/GlobalHotKey.h"
#include "platform/HotKeys/InMemoryHotKeyService.h"
#include "platform/Pasteboard/InMemoryPasteboard.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;

namespace {

// One application controller over in-memory platform services and a manual clock.
struct Harness {
    QTemporaryDir folder;
    ManualClock clock;
    std::shared_ptr<InMemoryHotKeyService> hotKeys = std::make_shared<InMemoryHotKeyService>();
    std::shared_ptr<InMemoryHandOff> handOff = std::make_shared<InMemoryHandOff>();
    std::unique_ptr<AppController> app;

    explicit Harness(bool testMode, std::shared_ptr<SettingsFile> file = {},
                     std::optional<QString> commit = std::nullopt) {
        Dialogs::install(std::make_unique<ScriptedDialogs>());
        LaunchOptions options;
        options.testMode = testMode;
        const BuildInfo build(DistributionChannel::direct,
                              QString::fromLatin1(BuildInfo::testBundleIdentifier), QStringLiteral("1.2"),
                              QStringLiteral("2026.1025.0"), commit);
        auto settings = std::make_unique<SettingsStore>(SettingsDocument(), std::move(file), clock);
        // Later starts take the quiet path: no first-start question.
        settings->set(Setting::welcomeShown(), true);
        AppPlatform platform;
        platform.clock = &clock;
        platform.hotKeys = hotKeys;
        platform.handOff = handOff;
        platform.focus = std::make_shared<InMemoryDesktopFocus>();
        platform.events = std::make_shared<InMemoryDesktopEvents>();
        app = std::make_unique<AppController>(build, options, DataRoot(folder.path()), std::move(settings),
                                              std::nullopt, AppController::MakeUpdateDriver(), nullptr,
                                              platform);
    }

    template <typename T> std::optional<T> wait(QFuture<T> future) {
        // The settings file writes on its own thread: wait for its answer, not for a time.
        if (!QTest::qWaitFor([&] { return future.isFinished(); }, 10000) || future.resultCount() == 0)
            return std::nullopt;
        return future.result();
    }
};

bool inOrder(const QStringList& lines, const QStringList& expected) {
    qsizetype at = 0;
    for (const QString& line : lines)
        if (at < expected.size() && line == expected.at(at))
            ++at;
    return at == expected.size();
}

} // namespace

class TestAppController : public QObject {
    Q_OBJECT

private slots:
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

    // The first opening of the panel: the four tools side by side as placeholder cards.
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
        auto* window = dynamic_cast<QWidget*>(&harness.app->panel().surface());
        QVERIFY(window);
        QStringList cards;
        for (const QWidget* child : window->findChildren<QWidget*>())
            if (child->objectName().startsWith(QStringLiteral("column.")) && child->isVisible())
                cards.append(child->objectName());
        cards.sort();
        QCOMPARE(cards, (QStringList{"column.calendar", "column.clipboard", "column.files", "column.notes"}));
        QCOMPARE(window->findChildren<QWidget*>(QStringLiteral("placeholder")).size(), 4);
        QVERIFY(window->grab().save(brindlet::test::artifactsPath(QStringLiteral("panel-columns.png"))));

        // The bottom edge resizes the panel; a double click puts the height back.
        auto* handle = window->findChild<QWidget*>(QStringLiteral("panel.resizeHandle"));
        QVERIFY(handle);
        const QPoint middle = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, middle);
        QTest::mouseMove(handle, middle - QPoint(0, 60));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, middle - QPoint(0, 60));
        QVERIFY(harness.app->settings().value(Setting::panelHeight()) > 0);
        QTest::mouseDClick(handle, Qt::LeftButton, {}, middle);
        QCOMPARE(harness.app->settings().value(Setting::panelHeight()), 0);

        // A card's close button turns its tool off.
        auto* calendar = window->findChild<QWidget*>(QStringLiteral("column.calendar"));
        QVERIFY(calendar);
        auto* close = calendar->findChild<QAbstractButton*>(QStringLiteral("header.close"));
        QVERIFY(close);
        close->click();
        QVERIFY(!harness.app->columns().visible().contains(ColumnID::calendar));
    }

    void aChangedShortcutReregistersTheHotKeys() {
        Harness harness(false);
        harness.app->start();
        QVERIFY(harness.hotKeys->registrations().isEmpty()); // "global.togglePanel" has no standard key

        const auto give = [&](const QString& text) {
            harness.app->settings().set(Setting::shortcuts(),
                                        ShortcutOverrides({{QStringLiteral("global.togglePanel"), text}}));
        };
        give(QStringLiteral("control+option+b"));
        QCOMPARE(harness.hotKeys->registrations().size(), 1);
        const auto first = harness.hotKeys->registrations().first();
        QCOMPARE(first.keySym, *GlobalHotKey::keySym(u"b"));
        QCOMPARE(harness.app->trace().lines().count(QStringLiteral("historyWindow.registerHotKey")), 2);

        give(QStringLiteral("control+option+n"));
        QCOMPARE(harness.hotKeys->registrations().size(), 1);
        QVERIFY(harness.hotKeys->registrations().first().id != first.id);
        QCOMPARE(harness.hotKeys->registrations().first().keySym, *GlobalHotKey::keySym(u"n"));

        // Pressing it toggles the panel.
        const auto now = harness.hotKeys->registrations().first();
        QVERIFY(harness.hotKeys->press(now.keySym, now.modifiers));
        QVERIFY(harness.app->panel().state() != PanelController::State::closed);

        give(QString()); // no key
        QVERIFY(harness.hotKeys->registrations().isEmpty());
        QVERIFY(!harness.app->panelHotKey());
    }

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
        const auto pageContent = harness.app->columnContent(page.columnID());
        QVERIFY(dynamic_cast<PageColumnController*>(pageContent.get()));
        const auto files = harness.app->columnContent(ColumnID::files);

        harness.app->settings().set(Setting::pageColumns(), QList<PageColumn>{});
        QVERIFY(!harness.app->hasContent(page.columnID()));
        QVERIFY(harness.app->hasContent(ColumnID::files));  // built-in columns stay
        QVERIFY(harness.app->hasContent(unknown) == false); // not built in, not a page column now
        QVERIFY(harness.app->columnContent(page.columnID()) != pageContent);
        QCOMPARE(harness.app->columnContent(ColumnID::files), files);
    }

    void columnTitles() {
        Harness harness(true);
        QCOMPARE(harness.app->columnTitle(ColumnID(QStringLiteral("page:c-00000000"))),
                 QStringLiteral("Page"));
        QCOMPARE(harness.app->columnTitle(ColumnID::notes), QStringLiteral("Notes"));
    }

    void aboutCredits() {
        QCOMPARE(Harness(true).app->aboutCredits(), QStringLiteral("Version 1.2 (2026.1025.0)"));
        QCOMPARE(Harness(true, {}, QStringLiteral("abc123")).app->aboutCredits(),
                 QStringLiteral("Version 1.2 (2026.1025.0) · abc123"));
    }

    void feedbackInTheTestModeIsRecordedNotOpened() {
        Harness harness(true);
        harness.app->start();
        harness.app->sendFeedback(); // answered by the first button, "Open Form"
        for (int turn = 0; turn < 50 && !harness.app->feedback()->lastFeedbackURL(); ++turn)
            QCoreApplication::processEvents();
        QVERIFY(harness.app->feedback()->lastFeedbackURL());
        QVERIFY(harness.app->feedback()->lastFeedbackURL()->toString().startsWith(
            QStringLiteral("https://brindlet.app/feedback")));
        QVERIFY(harness.handOff->opened().isEmpty());
        QVERIFY(harness.app->dialogs().recorded().contains(QStringLiteral("alert: Send feedback")));
        harness.app->openWebsite();
        QVERIFY(harness.handOff->opened().isEmpty());
    }

    void theFullSaveReportsASettingsFileThatCannotWrite() {
        QTemporaryDir where;
        const QString blocked = where.filePath(QStringLiteral("Settings"));
        QFile file(blocked); // a file where the folder should be
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Harness harness(true, std::make_shared<SettingsFile>(blocked));
        harness.app->start();
        harness.app->settings().set(Setting::highContrast(), true);
        const std::optional<SaveResult> full = harness.wait(harness.app->prepareForTermination());
        QVERIFY(full && !*full);
        QCOMPARE(full->error().name, QStringLiteral("SettingsFile::Error::Folder"));
        const std::optional<SaveResult> local = harness.wait(harness.app->persistLocal());
        QVERIFY(local && !*local);
        // Before any notes column is made there is nothing to checkpoint.
        QVERIFY(!Harness(true).app->notesCheckpoint());
    }

    void theFullSaveSucceedsAndCheckpointsOpenNotes() {
        QTemporaryDir where;
        Harness harness(true, std::make_shared<SettingsFile>(where.path()));
        harness.app->start();
        harness.app->columnContent(ColumnID::notes);
        harness.app->settings().set(Setting::highContrast(), true);
        const std::optional<SaveResult> full = harness.wait(harness.app->prepareForTermination());
        QVERIFY(full && *full);
        QVERIFY(QFile::exists(where.filePath(QStringLiteral("settings.json"))));
        QVERIFY(inOrder(harness.app->trace().lines(), {"notes.checkpoint", "notes.flush"}));
        QVERIFY(harness.app->notesCheckpoint());
    }
};

BRINDLET_TEST(TestAppController)
#include "tst_AppController.moc"
