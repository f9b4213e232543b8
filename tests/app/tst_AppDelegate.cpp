/*
 * Runs an AppDelegate through launch, data reset, saving and quitting, with the process exit
 * swapped for a list of recorded statuses so that the test process outlives each quit. A test
 * builds a Launch, calls make() to wire up the delegate, may put files into the data folders, and
 * then calls launch(), which waits for the delegate's signal. Quits are checked through the exits
 * list and, where dialogs are scripted, through what those recorded. Failed saves are provoked by
 * putting a plain file where the settings folder belongs.
 */
#include "TestRegistry.h"

#include "app/AppDelegate.h"
#include "app/System/SignalQuit.h"
#include "core/Clipboard/ClipHistory.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Storage/DataRoot.h"
#include "core/Timers/ManualClock.h"
#include "platform/Desktop/InMemoryDesktopEvents.h"
#include "platform/Desktop/InMemoryDesktopFocus.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Dialogs/QtDialogs.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/HandOff/InMemoryHandOff.h"
#include "platform/HotKeys/InMemoryHotKeyService.h"
#include "platform/Web/WebStoreFolders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace brindlet;

namespace {

BuildInfo buildOf(const char* bundleIdentifier) {
    return BuildInfo(DistributionChannel::direct, QString::fromLatin1(bundleIdentifier),
                     QStringLiteral("1.2"), QStringLiteral("2026.1025.0"));
}

// Parent folders are made first because QFile::open does not create them. WriteOnly truncates, so
// an existing file ends up holding just "kept". A failing QVERIFY marks the test as failed but
// returns from this helper alone; the caller carries on.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("kept");
}

// One delegate over temporary folders, in-memory platform services and a manual clock.
struct Launch {
    QTemporaryDir base;
    QTemporaryDir runtime;
    QTemporaryDir cache;
    ManualClock clock;
    QList<int> exits;
    QStringList forgottenSignIns;
    // Borrowed: make() passes ownership to Dialogs::install, so don't use it once a test has
    // installed other dialogs.
    ScriptedDialogs* dialogs = nullptr;
    // Declared last so that it is destroyed first: the delegate's environment holds a pointer to
    // the clock and callbacks that write into the lists above.
    std::unique_ptr<AppDelegate> delegate;

    void make(const BuildInfo& build, const LaunchOptions& options) {
        auto scripted = std::make_unique<ScriptedDialogs>();
        // Taken before the move, which leaves the unique_ptr null.
        dialogs = scripted.get();
        Dialogs::install(std::move(scripted));
        AppDelegate::Environment environment;
        environment.dataBase = base.path();
        environment.runtimeFolder = runtime.path();
        environment.cacheBase = cache.path();
        // This callback and the exit one capture this, so the Launch has to stay where it is for
        // as long as the delegate lives.
        environment.platform.forgetPageSignIns = [this](const QString& service) {
            forgottenSignIns.append(service);
        };
        environment.platform.clock = &clock;
        environment.platform.hotKeys = std::make_shared<InMemoryHotKeyService>();
        environment.platform.handOff = std::make_shared<InMemoryHandOff>();
        environment.platform.focus = std::make_shared<InMemoryDesktopFocus>();
        environment.platform.events = std::make_shared<InMemoryDesktopEvents>();
        // Recording instead of exiting also counts the calls: an exits list equal to {0} means one
        // exit with status 0, not two.
        environment.exit = [this](int status) { exits.append(status); };
        delegate = std::make_unique<AppDelegate>(build, options, AppController::MakeUpdateDriver(), nullptr,
                                                 std::move(environment));
    }

    // The spy is attached before the call so that a signal emitted during it is counted too. An
    // exit also ends the wait, which saves ten seconds when startup gives up; the final check then
    // turns that case into false.
    bool launch() {
        QSignalSpy launched(delegate.get(), &AppDelegate::launched);
        delegate->applicationDidFinishLaunching();
        return QTest::qWaitFor([&] { return !launched.isEmpty() || !exits.isEmpty(); }, 10000) &&
               !launched.isEmpty();
    }

    QString dataFolder(BuildFlavor flavor) const {
        return QDir(base.path()).filePath(DataRoot::preferredNameFor(flavor));
    }
};

// Runs `then` once when a window of this object name is shown.
struct OnShow : QObject {
    // Installed on the application object, the filter sees events for every object in the main
    // thread, so the window need not exist yet. QObject's destructor removes it again.
    OnShow(QString name, std::function<void()> then) : name(std::move(name)), then(std::move(then)) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen && event->type() == QEvent::Show && watched->objectName() == name) {
            // Set before the callback, which runs inside the delivery of the Show event and may
            // cause further events to pass through here.
            seen = true;
            then();
        }
        // False lets the event travel on, so the window still gets shown.
        return false;
    }
    QString name;
    std::function<void()> then;
    bool seen = false;
};

LaunchOptions testOptions() {
    LaunchOptions options;
    options.testMode = true;
    return options;
}

} // namespace

class TestAppDelegate : public QObject {
    Q_OBJECT

private slots:
    void resetDataEmptiesOnlyTheTestFlavoursOwnFolder() {
        Launch launch;
        LaunchOptions options = testOptions();
        options.resetData = true;
        launch.make(buildOf(BuildInfo::testBundleIdentifier), options);
        const QString release =
            QDir(launch.dataFolder(BuildFlavor::release)).filePath(QStringLiteral("Files/shelf.txt"));
        touch(release);
        // The test folder is resolved before a file goes into it. The release folder above is
        // merely created by touch(), as only its survival matters.
        QVERIFY(DataRoot::resolve(launch.base.path(), BuildFlavor::test).has_value());
        const QString testFile =
            QDir(launch.dataFolder(BuildFlavor::test)).filePath(QStringLiteral("Files/old.txt"));
        touch(testFile);

        QVERIFY(launch.launch());
        QVERIFY(!QFile::exists(testFile));
        // The folder was emptied, yet it must carry its marker again once launch is over.
        QVERIFY(QFile::exists(QDir(launch.dataFolder(BuildFlavor::test)).filePath(DataRoot::markerName)));
        QVERIFY(QFile::exists(release)); // another flavour's folder is never touched
    }

    void aNewUserStartForgetsWebDataAndSignInsButKeepsTheShelf() {
        Launch launch;
        LaunchOptions options;
        options.newUser = true;
        options.testMode = true;
        launch.make(buildOf(BuildInfo::newBundleIdentifier), options);
        QVERIFY(DataRoot::resolve(launch.base.path(), BuildFlavor::new_).has_value());
        const QString folder = launch.dataFolder(BuildFlavor::new_);
        const QString shelf = QDir(folder).filePath(QStringLiteral("Files/on the shelf.txt"));
        touch(shelf);
        const QString clip = QDir(folder).filePath(QStringLiteral("Clipboard/history.json"));
        touch(clip);
        // A readable history: the store sets a damaged one aside.
        QFile history(clip);
        // Replaces the "kept" that touch() wrote, which is not JSON, with an encoded empty
        // history. The && keeps write() from running on a file that failed to open, and > 0
        // rejects both an error (-1) and an empty write.
        QVERIFY(history.open(QIODevice::WriteOnly) &&
                history.write(*ClipHistory().json().encoded(JSONValue::Layout::Compact)) > 0);
        // Closing flushes the buffer, so the launch reads the complete file.
        history.close();

        // What sites stored in the page profiles, and their caches.
        const QString stored = QDir(WebStoreFolders::storage(folder)).filePath(QStringLiteral("Cookies"));
        touch(stored);
        // The cache path depends on the data folder and the cache base, so it has to use the same
        // base that make() gave the delegate.
        const QString cached = QDir(WebStoreFolders::cache(folder, launch.cache.path()))
                                   .filePath(QStringLiteral("Cache/data_0"));
        touch(cached);

        QVERIFY(launch.launch());
        QVERIFY(QFile::exists(shelf));
        QVERIFY(QFile::exists(clip));
        QVERIFY(!QFile::exists(stored));
        QVERIFY(!QFile::exists(cached));
        QVERIFY(QFileInfo(WebStoreFolders::storage(folder)).isDir()); // emptied, not deleted
        // Comparing the whole list shows that sign-ins were forgotten once, and for this service
        // alone.
        QCOMPARE(launch.forgottenSignIns, QStringList{"app.brindlet.Brindlet.new.page-sign-ins"});
    }

    // launch() is left out on purpose. The exit is checked straight after terminate() with no
    // event loop in between, so it has to happen synchronously.
    void quittingBeforeTheControllerExistsEndsAtOnce() {
        Launch launch;
        launch.make(buildOf(BuildInfo::testBundleIdentifier), testOptions());
        QCOMPARE(launch.delegate->applicationShouldTerminate(), AppDelegate::TerminateReply::now);
        launch.delegate->terminate();
        QCOMPARE(launch.exits, QList<int>{0});
    }

    void aSavedQuitEndsTheProcessAndTheSettingsAreOnDisk() {
        Launch launch;
        launch.make(buildOf(BuildInfo::testBundleIdentifier), testOptions());
        QVERIFY(launch.launch());
        AppController& app = *launch.delegate->controller();
        app.settings().set(Setting::highContrast(), true);
        launch.delegate->terminate();
        // The first request is still saving, so a second one is told to wait. The single 0 in
        // exits below shows that the two requests led to one exit.
        QCOMPARE(launch.delegate->applicationShouldTerminate(),
                 AppDelegate::TerminateReply::later); // one save
        QVERIFY(QTest::qWaitFor([&] { return !launch.exits.isEmpty(); }, 10000));
        QCOMPARE(launch.exits, QList<int>{0});
        // The controller is still used after the exit was recorded, which works because the hook
        // returns and the delegate lives on.
        QFile file(QDir(app.dataRoot().settingsFolder()).filePath(QStringLiteral("settings.json")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("look.highContrast"));
        QVERIFY(
            !launch.dialogs->recorded().contains(QStringLiteral("alert: Your changes could not be saved.")));
    }

    void aFailedSaveAsksAndCancelKeepsTheApplicationRunning_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QList<int>>("exits");
        // With no scripted answer the question counts as cancelled and nothing exits. The second
        // button quits with status 0 although the save failed; a quit on a signal ends with 1
        // instead.
        QTest::newRow("cancel") << QList<int>{} << QList<int>{};
        QTest::newRow("quit anyway") << QList<int>{Dialogs::secondButton} << QList<int>{0};
    }

    void aFailedSaveAsksAndCancelKeepsTheApplicationRunning() {
        QFETCH(QList<int>, answers);
        QFETCH(QList<int>, exits);
        Launch launch;
        launch.make(buildOf(BuildInfo::testBundleIdentifier), testOptions());
        QVERIFY(launch.launch());
        launch.dialogs->scriptedResponses = answers;
        AppController& app = *launch.delegate->controller();
        // The settings folder turns into a file: the store can no longer write.
        const QString settingsFolder = app.dataRoot().settingsFolder();
        QVERIFY(QDir(settingsFolder).removeRecursively());
        // The folder has to be gone first, since a directory cannot be opened for writing. The
        // file now occupying its path keeps the folder from being created again.
        touch(settingsFolder);
        // Changed after the folder is blocked, so there is something to save that cannot be
        // written.
        app.settings().set(Setting::highContrast(), true);

        launch.delegate->terminate();
        const QString alert = QStringLiteral("alert: Your changes could not be saved.");
        QVERIFY(QTest::qWaitFor([&] { return launch.dialogs->recorded().contains(alert); }, 10000));
        // The alert is recorded before its answer takes effect, so pending events run first;
        // otherwise a wrong exit in the cancel row could go unnoticed.
        QCoreApplication::processEvents();
        QCOMPARE(launch.exits, exits);
        // Holds for both rows: once the question is answered, no quit is left in progress.
        QVERIFY(!launch.delegate->isTerminating());
    }

    void aSignalSavesAndEndsWithoutAsking() {
        Launch launch;
        launch.make(buildOf(BuildInfo::testBundleIdentifier), testOptions());
        QVERIFY(launch.launch());
        AppController& app = *launch.delegate->controller();
        const QString settingsFolder = app.dataRoot().settingsFolder();
        QVERIFY(QDir(settingsFolder).removeRecursively());
        touch(settingsFolder);
        app.settings().set(Setting::highContrast(), true);
        // Each ignoreMessage covers one message, and one that never arrives fails the test. The
        // repeated line therefore expects the failed save to be logged twice.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Saving settings failed")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Saving settings failed")));
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("Quitting after a save failed")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Quitting on a signal")));
        launch.delegate->terminateWithoutAsking();
        QVERIFY(QTest::qWaitFor([&] { return !launch.exits.isEmpty(); }, 10000));
        QCOMPARE(launch.exits, QList<int>{1});
        QVERIFY(
            !launch.dialogs->recorded().contains(QStringLiteral("alert: Your changes could not be saved.")));
    }

    // SIGTERM while "Your changes could not be saved." is on screen: the question goes without an
    // answer and the process ends with the failed save's status.
    void aSignalDuringTheFailedSaveQuestionEndsWithoutAnAnswer() {
        Launch launch;
        launch.make(buildOf(BuildInfo::testBundleIdentifier), testOptions());
        QVERIFY(launch.launch());
        // Real dialogs replace the scripted ones after launch, so the question opens as a
        // QMessageBox that a signal can interrupt.
        Dialogs::install(std::make_unique<QtDialogs>());
        AppController& app = *launch.delegate->controller();
        const QString settingsFolder = app.dataRoot().settingsFolder();
        QVERIFY(QDir(settingsFolder).removeRecursively());
        touch(settingsFolder);
        app.settings().set(Setting::highContrast(), true);

        SignalQuit quitSignals;
        // Has to succeed before SIGTERM is raised, because the default action would kill the test
        // process.
        QVERIFY(quitSignals.install());
        // Qt calls slots in the order they were connected, so the delegate reacts before the check
        // below looks for an open box.
        connect(&quitSignals, &SignalQuit::received, launch.delegate.get(),
                &AppDelegate::terminateWithoutAsking);
        // After the delegate's own reaction: a question still open would wait for an answer.
        bool stillOpen = false;
        connect(&quitSignals, &SignalQuit::received, this, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                stillOpen = true;
                // Closes a leftover question so that the test fails on stillOpen rather than
                // hanging in the dialog.
                box->reject();
            }
        });
        // Raises the signal from within the Show event, just as the question appears.
        OnShow terminateOnQuestion(QStringLiteral("dialog.alert"), [] { ::raise(SIGTERM); });
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Saving settings failed")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Saving settings failed")));
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("Quitting after a save failed")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Quitting on a signal")));

        launch.delegate->terminate();
        QVERIFY(QTest::qWaitFor([&] { return !launch.exits.isEmpty(); }, 10000));
        // Without this, an exit with status 1 could also come from a run in which the question
        // never appeared.
        QVERIFY(terminateOnQuestion.seen);
        QVERIFY(!stillOpen);
        QCOMPARE(launch.exits, QList<int>{1});
    }
};

// The moc output is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its generated code in the same translation unit.
BRINDLET_TEST(TestAppDelegate)
#include "tst_AppDelegate.moc"
