#include "TestRegistry.h"

#include "app/AppDelegate.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Storage/DataRoot.h"
#include "core/Timers/ManualClock.h"
#include "platform/Desktop/InMemoryDesktopEvents.h"
#include "platform/Desktop/InMemoryDesktopFocus.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/HandOff/InMemoryHandOff.h"
#include "platform/HotKeys/InMemoryHotKeyService.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;

namespace {

BuildInfo buildOf(const char* bundleIdentifier) {
    return BuildInfo(DistributionChannel::direct, QString::fromLatin1(bundleIdentifier),
                     QStringLiteral("1.2"), QStringLiteral("2026.1025.0"));
}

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
    ManualClock clock;
    QList<int> exits;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<AppDelegate> delegate;

    void make(const BuildInfo& build, const LaunchOptions& options) {
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        Dialogs::install(std::move(scripted));
        AppDelegate::Environment environment;
        environment.dataBase = base.path();
        environment.runtimeFolder = runtime.path();
        environment.platform.clock = &clock;
        environment.platform.hotKeys = std::make_shared<InMemoryHotKeyService>();
        environment.platform.handOff = std::make_shared<InMemoryHandOff>();
        environment.platform.focus = std::make_shared<InMemoryDesktopFocus>();
        environment.platform.events = std::make_shared<InMemoryDesktopEvents>();
        environment.exit = [this](int status) { exits.append(status); };
        delegate = std::make_unique<AppDelegate>(build, options, AppController::MakeUpdateDriver(), nullptr,
                                                 std::move(environment));
    }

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
        QVERIFY(DataRoot::resolve(launch.base.path(), BuildFlavor::test).has_value());
        const QString testFile =
            QDir(launch.dataFolder(BuildFlavor::test)).filePath(QStringLiteral("Files/old.txt"));
        touch(testFile);

        QVERIFY(launch.launch());
        QVERIFY(!QFile::exists(testFile));
        QVERIFY(QFile::exists(QDir(launch.dataFolder(BuildFlavor::test)).filePath(DataRoot::markerName)));
        QVERIFY(QFile::exists(release)); // another flavour's folder is never touched
    }

    void aNewUserStartKeepsTheDataFolderAndTheShelf() {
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

        QVERIFY(launch.launch());
        QVERIFY(QFile::exists(shelf));
        QVERIFY(QFile::exists(clip));
    }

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
        QCOMPARE(launch.delegate->applicationShouldTerminate(),
                 AppDelegate::TerminateReply::later); // one save
        QVERIFY(QTest::qWaitFor([&] { return !launch.exits.isEmpty(); }, 10000));
        QCOMPARE(launch.exits, QList<int>{0});
        QFile file(QDir(app.dataRoot().settingsFolder()).filePath(QStringLiteral("settings.json")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("look.highContrast"));
        QVERIFY(
            !launch.dialogs->recorded().contains(QStringLiteral("alert: Your changes could not be saved.")));
    }

    void aFailedSaveAsksAndCancelKeepsTheApplicationRunning_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QList<int>>("exits");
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
        touch(settingsFolder);
        app.settings().set(Setting::highContrast(), true);

        launch.delegate->terminate();
        const QString alert = QStringLiteral("alert: Your changes could not be saved.");
        QVERIFY(QTest::qWaitFor([&] { return launch.dialogs->recorded().contains(alert); }, 10000));
        QCoreApplication::processEvents();
        QCOMPARE(launch.exits, exits);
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
};

BRINDLET_TEST(TestAppDelegate)
#include "tst_AppDelegate.moc"
