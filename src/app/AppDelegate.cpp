/*
 * Runs the start of the process as a chain of asynchronous steps and its end as one save followed
 * by an exit. The start goes from an optional wait for an earlier process, through the single-copy
 * lock, the data folder and the settings file, to the controller; a failed wait, lock or data
 * folder leaves the chain through abandonLaunch(). Without a controller a request to quit ends the
 * process at once; with one it queues the save, whose result leads to the exit or to a question
 * that can keep the application open. Queued and awaited callbacks hold the delegate through a
 * QPointer, since it may be gone when they run.
 */
#include "app/AppDelegate.h"

#include "app/Login/LoginItemService.h"
#include "app/Pages/PagesModule.h"
#include "app/Scripting/ScriptingService.h"
#include "app/System/SingleInstance.h"
#include "app/System/TerminationSaveCoordinator.h"
#include "core/Await.h"
#include "core/Log.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Language/AppLanguage.h"
#include "platform/Language/AppRelauncher.h"
#include "platform/NewUser/NewUserStart.h"
#include "platform/Web/WebStoreFolders.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace brindlet {

namespace {

using Resolved = std::expected<DataRoot, QString>; // the error's log summary

// The file work of the launch, off the main thread: finds or makes the data folder and empties it
// when the test flavour asks for a fresh start.
Resolved resolveDataRoot(const QString& base, BuildFlavor flavor, bool emptyIt) {
    std::expected<DataRoot, DataRoot::Error> root = DataRoot::resolve(base, flavor);
    if (!root)
        return std::unexpected(logSummary(root.error()));
    // A folder that cannot be emptied fails the whole step, so a launch that asked for a fresh
    // start does not go on with old data.
    if (emptyIt)
        if (const auto removed = root->removeContents(); !removed)
            return std::unexpected(logSummary(removed.error()));
    return *root;
}

} // namespace

AppDelegate::AppDelegate(BuildInfo buildInfo, LaunchOptions options,
                         AppController::MakeUpdateDriver makeUpdateDriver, std::shared_ptr<PasteDriver> paste,
                         Environment environment, QObject* parent)
    : QObject(parent), m_buildInfo(std::move(buildInfo)), m_options(std::move(options)),
      m_makeUpdateDriver(std::move(makeUpdateDriver)), m_paste(std::move(paste)),
      m_environment(std::move(environment)) {
    // Fills what the caller left empty, entry by entry, so later steps need no checks: a test that
    // gives only dataBase still gets the default cache and runtime folders.
    if (m_environment.dataBase.isEmpty())
        m_environment.dataBase = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (m_environment.cacheBase.isEmpty())
        m_environment.cacheBase = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (m_environment.runtimeFolder.isEmpty())
        m_environment.runtimeFolder = SingleInstance::runtimeFolder();
    // exitProcess() calls this without a check, and calling an empty std::function throws.
    if (!m_environment.exit)
        m_environment.exit = [](int status) { QCoreApplication::exit(status); };
}

AppDelegate::~AppDelegate() = default;

// MARK: launch

void AppDelegate::applicationDidFinishLaunching() {
    QPointer<AppDelegate> self(this);
    if (!m_options.waitForPID) {
        // Queued although there is nothing to wait for, so the check runs from the event loop.
        // QCoreApplication::exit() does nothing before the loop runs, so a launch abandoned
        // directly from here could fail to end the process.
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self)
                    self->checkSingleInstance();
            },
            Qt::QueuedConnection);
        return;
    }
    const auto limit = std::chrono::seconds(waitForEarlierCopySeconds);
    await<ExitWait::Result>(AppRelauncher::waitForExit(*m_options.waitForPID, limit), this,
                            [self](std::optional<ExitWait::Result> result) {
                                if (!self)
                                    return;
                                // An empty optional is also unequal to exited, so a wait that
                                // brought no result ends the launch just as one that reports the
                                // earlier copy still there.
                                if (result != ExitWait::Result::exited) {
                                    qCInfo(Log::app())
                                        << "The copy before is still running: this restart goes";
                                    self->abandonLaunch();
                                    return;
                                }
                                self->checkSingleInstance();
                            });
}

void AppDelegate::checkSingleInstance() {
    m_instance = std::make_unique<SingleInstance>(m_environment.runtimeFolder, m_buildInfo.bundleIdentifier);
    const SingleInstance::Outcome outcome = m_instance->acquire(m_options.waitForPID);
    if (outcome == SingleInstance::Outcome::noFolder) {
        qCCritical(Log::app()) << "No private folder for the lock that keeps Brindlet to one copy "
                                  "(XDG_RUNTIME_DIR and the cache folder are missing): this copy quits";
        abandonLaunch();
        return;
    }
    if (outcome == SingleInstance::Outcome::anotherRuns) {
        qCInfo(Log::app()) << "Already running: this copy quits";
        reopenRunningCopy();
        return;
    }
    // The data folder is first touched beyond this point. loadFiles() may empty it, which must not
    // happen under a copy that is already running.
    loadFiles();
}

void AppDelegate::reopenRunningCopy() {
    // Started again from a launcher: the copy that runs does what opening it again does.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCWarning(Log::app()) << "The running copy cannot be asked to show itself: no session bus";
        abandonLaunch();
        return;
    }
    // Files handed over on the command line go to the shelf of the copy that runs.
    const QDBusPendingCall call =
        m_options.shelfMethod.isEmpty()
            ? ScriptingService::askToOpenSettings(bus, m_buildInfo.bundleIdentifier, reopenTimeoutMs)
            : ScriptingService::askToShelve(bus, m_buildInfo.bundleIdentifier, m_options.shelfMethod,
                                            m_options.shelfPaths, reopenTimeoutMs);
    // This copy stays alive until the call is answered, fails or runs into its timeout of 10000
    // ms, so for about ten seconds at most. An error is only logged; both results end in
    // abandonLaunch().
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (watcher->isError())
            qCWarning(Log::app()).noquote()
                << "The running copy did not show itself:" << watcher->error().name();
        abandonLaunch();
    });
}

void AppDelegate::forgetEverythingButData(const DataRoot& dataRoot) {
    // Forgets what lives outside the data folder's own records; the settings, clipboard history
    // and shelf stay as they are.
    NewUserStart start;
    start.preferencesFolder = AppLanguage::preferencesFolder(m_buildInfo.bundleIdentifier);
    // The platform is completed before loginItems and forgetPageSignIns are read from it.
    // buildAndStart() later hands this same platform to the controller.
    m_environment.platform.complete(m_buildInfo, m_options);
    std::shared_ptr<LoginItemService> loginItems = m_environment.platform.loginItems;
    // Every status other than notRegistered counts as opening at login. The callbacks share
    // ownership of the service, so it lives as long as they do.
    start.opensAtLogin = [loginItems] { return loginItems->status() != LoginItemStatus::notRegistered; };
    start.stopOpeningAtLogin = [loginItems]() -> std::expected<void, QString> {
        if (const auto stopped = loginItems->unregisterItem(); !stopped)
            return std::unexpected(logSummary(stopped.error()));
        return {};
    };
    start.webStoreFolders = WebStoreFolders::all(dataRoot.path(), m_environment.cacheBase);
    start.forgetPageSignIns = [forget = m_environment.platform.forgetPageSignIns,
                               service = PagesModule::signInService(m_buildInfo.bundleIdentifier)] {
        forget(service);
    };
    // The lines above only collect folders and callbacks; the work starts with this call, which is
    // the method of NewUserStart and not a recursion.
    start.forgetEverythingButData();
}

void AppDelegate::loadFiles() {
    // Both conditions are needed: resetData in a build of another flavour leaves the folder's
    // contents alone.
    const bool fresh = m_options.resetData && m_buildInfo.flavor == BuildFlavor::test;
    QPointer<AppDelegate> self(this);
    // QtConcurrent::run() copies its arguments and the function is a free one, so the worker never
    // reads the delegate, which may be destroyed meanwhile.
    QFuture<Resolved> resolved =
        QtConcurrent::run(resolveDataRoot, m_environment.dataBase, m_buildInfo.flavor, fresh);
    await<Resolved>(resolved, this, [self](std::optional<Resolved> root) {
        if (!self)
            return;
        // Two layers can fail: the optional is empty when the future brought no result, and the
        // expected inside it carries the error text of resolveDataRoot().
        if (!root || !*root) {
            qCCritical(Log::app()).noquote()
                << "No data folder:" << (root ? root->error() : QStringLiteral("cancelled"));
            self->abandonLaunch();
            return;
        }
        const DataRoot dataRoot = **root;
        // Comes before the settings are loaded and the controller is made, so nothing the
        // controller starts can be using what is being forgotten.
        if (self->m_options.newUser)
            self->forgetEverythingButData(dataRoot);
        // Shared because the callback below keeps the file alive during the load and then passes
        // it on to the settings store.
        auto file = std::make_shared<SettingsFile>(dataRoot.settingsFolder());
        await<SettingsFile::LoadResult>(
            file->load(), self.data(),
            [self, dataRoot, file](std::optional<SettingsFile::LoadResult> loaded) {
                // Unlike a missing data folder, a load without a result does not stop the launch:
                // it goes on with a default LoadResult.
                if (self)
                    self->buildAndStart(dataRoot, file, loaded ? *loaded : SettingsFile::LoadResult{});
            });
    });
}

void AppDelegate::buildAndStart(const DataRoot& dataRoot, std::shared_ptr<SettingsFile> file,
                                const SettingsFile::LoadResult& loaded) {
    auto settings = std::make_unique<SettingsStore>(loaded.document, std::move(file));
    m_controller =
        std::make_unique<AppController>(m_buildInfo, m_options, dataRoot, std::move(settings), loaded.problem,
                                        m_makeUpdateDriver, m_paste, m_environment.platform);
    // Connected before start(), so a request to quit made during the start sequence is not lost.
    connect(m_controller.get(), &AppController::quitRequested, this, &AppDelegate::terminate);
    m_controller->start();
    // scripting() is looked at only after this call. The shelf request that follows is queued, so
    // it runs when control is back in the event loop and not in the middle of the launch.
    m_controller->publishScripting();
    // Started by a file manager's Open With: the files go to the shelf of this first copy.
    if (!m_options.shelfMethod.isEmpty() && m_controller->scripting())
        QMetaObject::invokeMethod(m_controller->scripting(), m_options.shelfMethod.toLatin1().constData(),
                                  Qt::QueuedConnection, Q_ARG(QStringList, m_options.shelfPaths));
    emit launched();
}

// The callers all come before the controller is made, so terminate() finds nothing to save and
// exits at once, with status 0 even when the launch failed.
void AppDelegate::abandonLaunch() {
    emit launchAbandoned();
    terminate();
}

// MARK: requests from the desktop and the menus

void AppDelegate::applicationShouldHandleReopen() {
    if (m_controller)
        m_controller->showSettings(std::nullopt, QGuiApplication::queryKeyboardModifiers());
}

void AppDelegate::showAbout() {
    if (m_controller)
        m_controller->showAbout();
}

void AppDelegate::showSettings() {
    if (m_controller)
        m_controller->showSettings(std::nullopt, QGuiApplication::queryKeyboardModifiers());
}

void AppDelegate::checkForUpdates() {
    if (m_controller)
        m_controller->checkForUpdates();
}

void AppDelegate::sendFeedback() {
    if (m_controller)
        m_controller->sendFeedback();
}

// MARK: quitting

AppDelegate::TerminateReply AppDelegate::applicationShouldTerminate() {
    if (!m_controller)
        return TerminateReply::now;
    // One save at a time: a second request while the first is being handled also gets "later" but
    // queues nothing.
    if (!m_terminating) {
        m_terminating = true;
        QPointer<AppDelegate> self(this);
        // Queued so that the caller has its answer, and the code that asked to quit has returned,
        // before the save begins.
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self)
                    self->runQuitSave();
            },
            Qt::QueuedConnection);
    }
    return TerminateReply::later;
}

// With "later" this returns while the process goes on; the exit then comes from quitSaveEnded().
void AppDelegate::terminate() {
    if (applicationShouldTerminate() == TerminateReply::now)
        exitProcess(0);
}

// The effect depends on the moment. With no quit under way, terminate() starts one; with a save
// running, terminate() changes nothing and quitSaveEnded() finds the flag; with the question open,
// closing it lets run() return and the flag is read right after.
void AppDelegate::terminateWithoutAsking() {
    m_exitWithoutAsking = true;
    // A signal does not wait for the user: the open question goes, and its answer is not awaited.
    if (m_askingAfterFailedSave)
        Dialogs::dismissOpen();
    else
        terminate();
}

void AppDelegate::runQuitSave() {
    AppController& app = *m_controller;
    // The coordinator may call these functions later, so they hold the controller weakly. If it is
    // gone they give a finished future, and nobody waits for a save that cannot come.
    QPointer<AppController> controller(&app);
    const auto prepare = [controller]() -> QFuture<SaveResult> {
        return controller ? controller->prepareForTermination() : readyFuture<SaveResult>({});
    };
    const auto persistLocal = [controller]() -> QFuture<SaveResult> {
        return controller ? controller->persistLocal() : readyFuture<SaveResult>({});
    };
    QPointer<AppDelegate> self(this);
    // Three ways to save go in: the full one, the notes checkpoint, which is empty when the notes
    // column was never made, and the local one. The limit is quitSaveTimeout, 20.0.
    await<SaveResult>(TerminationSaveCoordinator::save(app.clock(), quitSaveTimeout, prepare,
                                                       app.notesCheckpoint(), persistLocal, this),
                      this, [self](std::optional<SaveResult> result) {
                          if (self)
                              self->quitSaveEnded(result ? *result : SaveResult());
                      });
}

void AppDelegate::quitSaveEnded(const SaveResult& result) {
    if (result) {
        replyToTerminate(true);
        return;
    }
    // Status 1 tells whoever sent the signal that changes were lost; a quit after a good save ends
    // with 0.
    if (m_exitWithoutAsking) {
        qCCritical(Log::app()).noquote()
            << "Quitting on a signal although a save failed:" << result.error().logSummary();
        exitProcess(1);
        return;
    }
    Alert alert;
    alert.message = tr("Your changes could not be saved.");
    alert.informativeText = result.error().description() + QStringLiteral("\n\n") +
                            tr("If you quit anyway, the changes that could not be saved are lost.");
    alert.buttons.append(tr("Cancel"));
    //: Button: quits although changes could not be saved
    alert.buttons.append(tr("Quit Anyway"));
    // Set only while run() waits for an answer, which is how terminateWithoutAsking() tells an
    // open question from a running save.
    m_askingAfterFailedSave = true;
    const int response = Dialogs::current().run(alert);
    m_askingAfterFailedSave = false;
    // Cleared only after the answer: further requests to quit are ignored while the question is
    // open, and after a Cancel the next one starts a new save.
    m_terminating = false;
    if (m_exitWithoutAsking) {
        // A signal came while the question was open: it has the last word.
        qCCritical(Log::app()).noquote()
            << "Quitting on a signal although a save failed:" << result.error().logSummary();
        exitProcess(1);
        return;
    }
    // Whatever is not the second button, "Quit Anyway", counts as Cancel. This copy then stays, so
    // a replacement that a restart had arranged is called off.
    if (response != Dialogs::secondButton && m_controller)
        m_controller->relauncher().cancelReplacement();
    replyToTerminate(response == Dialogs::secondButton);
}

// False needs no action: the process simply goes on, as m_terminating has been cleared already.
void AppDelegate::replyToTerminate(bool quit) {
    if (quit)
        exitProcess(0);
}

void AppDelegate::exitProcess(int status) {
    if (m_exited)
        return;
    // Set before the signal, so a listener that asks to quit again cannot come back in here. The
    // first status wins: after exitProcess(1), a call with 0 changes nothing.
    m_exited = true;
    emit exiting(status);
    m_environment.exit(status);
}

} // namespace brindlet
