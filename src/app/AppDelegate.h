#pragma once

#include "app/AppController.h"
#include "app/Environment/AppPlatform.h"
#include "app/System/SaveError.h"
#include "core/BuildInfo.h"
#include "core/LaunchOptions.h"
#include "core/Settings/SettingsFile.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class PasteDriver;
class SingleInstance;

// Takes the process from launched to running: waits for an earlier copy when a restart asked it
// to, keeps to one copy per user and flavour, finds the data folder and loads the settings away
// from the main thread, then builds and starts the application controller. Afterwards it answers
// reopening, the main menu's actions and the requests to quit, which wait for the save on quit.
// Main thread only.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    // Where the launch looks; tests give their own. Empty folders are the user's XDG folders.
    struct Environment {
        QString dataBase;      // the folder the data folder lives in ($XDG_DATA_HOME)
        QString runtimeFolder; // the single-instance lock's folder ($XDG_RUNTIME_DIR)
        QString cacheBase;     // where the web profiles keep their caches ($XDG_CACHE_HOME)
        AppPlatform platform;
        // Ends the event loop with a status (the process ends).
        std::function<void(int status)> exit;
    };

    enum class TerminateReply { now, later };

    static constexpr double quitSaveTimeout = 20.0;
    static constexpr int waitForEarlierCopySeconds = 120;
    // How long a second start waits for the running copy to show its settings.
    static constexpr int reopenTimeoutMs = 10000;

    AppDelegate(BuildInfo buildInfo, LaunchOptions options, AppController::MakeUpdateDriver makeUpdateDriver,
                std::shared_ptr<PasteDriver> paste, Environment environment = {}, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Starts the launch sequence and returns at once.
    void applicationDidFinishLaunching();
    // Opening the application again while it runs shows the settings.
    void applicationShouldHandleReopen();
    // Quitting: at once without a controller, else after the save on quit.
    TerminateReply applicationShouldTerminate();
    // The request to quit (the main menu, the status menu, a restart).
    void terminate();
    // SIGTERM and SIGINT: the same save on quit, then the process ends without asking.
    void terminateWithoutAsking();

    // The main menu's actions; nothing while the controller is not made yet.
    void showAbout();
    void showSettings();
    void checkForUpdates();
    void sendFeedback();

    AppController* controller() const { return m_controller.get(); }
    bool isTerminating() const { return m_terminating; }
    const BuildInfo& buildInfo() const { return m_buildInfo; }
    const LaunchOptions& options() const { return m_options; }

signals:
    // The controller is made and started.
    void launched();
    // The launch stopped before the controller was made; the process is quitting.
    void launchAbandoned();
    // The process is about to end with this status.
    void exiting(int status);

private:
    void checkSingleInstance();
    void reopenRunningCopy();
    void forgetEverythingButData(const DataRoot& dataRoot);
    void loadFiles();
    void buildAndStart(const DataRoot& dataRoot, std::shared_ptr<SettingsFile> file,
                       const SettingsFile::LoadResult& loaded);
    void abandonLaunch();
    void runQuitSave();
    void quitSaveEnded(const SaveResult& result);
    void replyToTerminate(bool quit);
    void exitProcess(int status);

    const BuildInfo m_buildInfo;
    const LaunchOptions m_options;
    const AppController::MakeUpdateDriver m_makeUpdateDriver;
    const std::shared_ptr<PasteDriver> m_paste;
    Environment m_environment;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<AppController> m_controller;
    bool m_terminating = false;
    bool m_exitWithoutAsking = false;
    bool m_askingAfterFailedSave = false;
    bool m_exited = false;
};

} // namespace brindlet
