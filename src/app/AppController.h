#pragma once

#include "app/AppClipboard.h"
#include "app/Environment/AppContext.h"
#include "app/Environment/AppEvents.h"
#include "app/Environment/AppPlatform.h"
#include "app/Environment/AppShell.h"
#include "app/Environment/ServiceTrace.h"
#include "app/Feedback/UpdateDriver.h"
#include "app/System/SaveError.h"
#include "core/BuildInfo.h"
#include "core/Columns/ColumnID.h"
#include "core/LaunchOptions.h"
#include "core/Settings/SettingsObservation.h"
#include "core/Storage/DataRoot.h"
#include "core/Storage/UsageLog.h"
#include "core/Timers/TimerHandle.h"
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace brindlet {

class AppLook;
class AppMenus;
class PanelShell;
class AppRelauncher;
class AppScriptingTarget;
class Clock;
class ColumnContent;
class ColumnsController;
class Dialogs;
class Displays;
class EdgeSensor;
class FloatingController;
class FolderEvents;
class FolderWatcher;
class FrontHandOff;
struct Alert;
class WaitingHotKey;
class HotKeyService;
class LoginItemController;
class MemoryTrimmer;
class PanelController;
class PasteDriver;
class RemoteControl;
class ScriptingService;
class SettingsStore;
class StatusItemController;
class UserIdle;
class WebPrewarm;

// The tools, one module each.
class AppModule;
class CalendarModule;
class ClipboardModule;
class FeedbackModule;
class FilesModule;
class NotesModule;
class PagesModule;
class ProfilesModule;
class SettingsModule;

// The owner of every service, controller and tool module of the running application. The delegate
// makes one once the settings are loaded and calls start() once; it lives until the process ends.
// It keeps the start sequence, the quit save and the application-wide actions; each tool's
// services and column contents live in its module. Main thread only.
class AppController : public QObject, public AppShell {
    Q_OBJECT

public:
    using MakeUpdateDriver = brindlet::MakeUpdateDriver;

    AppController(BuildInfo buildInfo, LaunchOptions options, DataRoot dataRoot,
                  std::unique_ptr<SettingsStore> settings, std::optional<QString> settingsProblem,
                  MakeUpdateDriver makeUpdateDriver, std::shared_ptr<PasteDriver> paste,
                  AppPlatform platform = {}, QObject* parent = nullptr);
    ~AppController() override;

    // The start sequence; called once, right after creation.
    void start();

    // Made at creation, never changed.
    const BuildInfo& buildInfo() const { return m_buildInfo; }
    const LaunchOptions& options() const { return m_options; }
    bool testMode() const { return m_options.testMode; }
    const DataRoot& dataRoot() const { return m_dataRoot; }
    SettingsStore& settings() const { return *m_settings; }
    const std::optional<QString>& settingsProblem() const { return m_settingsProblem; }
    Displays& displays() const { return *m_displays; }
    Dialogs& dialogs() const;
    PasteDriver* paste() const { return m_paste.get(); }
    const MakeUpdateDriver& makeUpdateDriver() const { return m_makeUpdateDriver; }

    // Platform services the controller was given (in-memory ones in the test mode).
    Clock& clock() const { return *m_platform.clock; }
    HotKeyService& hotKeys() const { return *m_platform.hotKeys; }
    FrontHandOff& handOff() const { return *m_platform.handOff; }
    UserIdle& userIdle();
    AppRelauncher& relauncher();
    // What the stand-in services of later subsystems did, in order (for tests and the log).
    ServiceTrace& trace() { return m_trace; }

    // Made on first use.
    PanelShell& shell();
    PanelController& panel();
    ColumnsController& columns();
    MemoryTrimmer& memory();
    LoginItemController& loginItem();

    // Nothing until made (by start(), or by the first use of the getters above).
    bool columnsReady() const;
    EdgeSensor* sensor() const;
    StatusItemController* statusItem() const;
    UsageLog* usageLog() const { return m_usageLog.get(); }
    FloatingController* floating() const;
    ScriptingService* scripting() const { return m_scripting.get(); }
    // The test copy's remote-control socket, with "--remote-control" only.
    RemoteControl* remoteControl() const { return m_remoteControl.get(); }
    AppMenus* menus() const { return m_menus.get(); }
    AppLook* look() const { return m_look.get(); }
    WaitingHotKey* panelHotKey() const { return m_panelHotKey.get(); }

    // The tools, made by start().
    FeedbackModule* feedback() const { return m_feedback; }
    FilesModule* files() const { return m_files; }
    PagesModule* pages() const { return m_pages; }
    ClipboardModule* clipboard() const { return m_clipboard; }
    CalendarModule* calendar() const { return m_calendar; }
    NotesModule* notes() const { return m_notes; }
    ProfilesModule* profiles() const { return m_profiles; }
    SettingsModule* settingsWindow() const { return m_settingsWindow; }

    // Column contents, made on first use and kept (page columns leave when "pages.columns" drops
    // them).
    std::shared_ptr<ColumnContent> columnContent(const ColumnID& id);
    bool hasContent(const ColumnID& id) const { return m_contents.contains(id); }
    QString columnTitle(const ColumnID& id) const override;

    // Application-wide actions.
    void registerPanelHotKey();
    void showSettings(const std::optional<QString>& pane, Qt::KeyboardModifiers modifiers);
    void showAbout();
    // The application's check for updates; closes the panel first.
    void checkForUpdates();
    void openWebsite();
    void sendFeedback();
    void usage(const QString& event, const UsageLog::Fields& fields = {}) override;
    // Asks the application to quit once the current event is done (through the save on quit).
    void quit();
    void newNoteFromOutside(const QString& text);
    // Opens the panel on what a desktop service handed over; the test mode's panel stays as the
    // test put it.
    void openPanelForService();

    // The full save on quit.
    QFuture<SaveResult> prepareForTermination();
    // The save of what lives only in the data folder: the clipboard history, then the settings.
    QFuture<SaveResult> persistLocal();
    // The notes column's checkpoint, or nothing when the notes column was never made.
    std::function<QFuture<SaveResult>()> notesCheckpoint();

    // Offers the scripting commands on the session bus.
    void publishScripting();

    // The first-start text of the about panel: "Version 1.2 (2026.1025.0) · abc123".
    QString aboutCredits() const override;
    void relaunch(const QString& program) override;
    static constexpr const char* website = "https://brindlet.app";

    // What the tools ask of the shell.
    bool panelShown() const override;
    void closePanel(PanelCloseReason reason) override;
    PanelHoldTracker* panelHolds() override;
    void dragOutBegan() override;
    void dragOutEnded() override;
    void dropHover(const ColumnID& id, const std::optional<QString>& label, bool refused) override;
    void dropEnded() override;

signals:
    // The settings window was made (shown or prewarmed).
    void settingsWindowMade();
    // Asks the application to terminate: the delegate runs the save on quit.
    void quitRequested();

private:
    // Tells the user that a hand-off opened nothing.
    void tellNothingOpened(const Alert& alert);
    AppContext context();
    // Makes a tool's module, keeps it and starts it.
    template <typename Module, typename... Arguments> Module* add(Arguments&&... arguments);
    void observeSettings();
    void lookChanged(const QString& name);
    void shortcutsChanged();
    void pageColumnsChanged();
    void scheduleSettingsPrewarm(double seconds);
    bool settingsPrewarmWanted() const;
    void prewarmSettings();
    bool webPrewarmWanted() const;
    void prewarmWeb();
    void panelStateChanged(int state);
    void readShortcutOverrides();
    void watchSettingsFile();
    QFuture<SaveResult> settingsFlush();
    QFuture<SaveResult> clipboardFlush();
    std::shared_ptr<ColumnContent> makeContent(const ColumnID& id);

    const BuildInfo m_buildInfo;
    const LaunchOptions m_options;
    const DataRoot m_dataRoot;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<FolderEvents> m_settingsEvents;
    std::unique_ptr<FolderWatcher> m_settingsWatcher;
    const std::optional<QString> m_settingsProblem;
    std::unique_ptr<Displays> m_displays;
    const MakeUpdateDriver m_makeUpdateDriver;
    const std::shared_ptr<PasteDriver> m_paste;
    AppPlatform m_platform;
    ServiceTrace m_trace;
    AppEvents m_events;
    AppClipboard m_clipboardWriter;

    std::unique_ptr<PanelShell> m_shell;
    std::unique_ptr<AppMenus> m_menus;
    std::unique_ptr<UsageLog> m_usageLog;
    std::vector<SettingsObservation> m_observations;
    std::unique_ptr<MemoryTrimmer> m_memory;
    std::unique_ptr<LoginItemController> m_loginItem;
    // In the order made; the typed pointers below point into it.
    std::vector<std::unique_ptr<AppModule>> m_modules;
    FeedbackModule* m_feedback = nullptr;
    FilesModule* m_files = nullptr;
    PagesModule* m_pages = nullptr;
    ClipboardModule* m_clipboard = nullptr;
    CalendarModule* m_calendar = nullptr;
    NotesModule* m_notes = nullptr;
    ProfilesModule* m_profiles = nullptr;
    SettingsModule* m_settingsWindow = nullptr;
    std::unique_ptr<AppScriptingTarget> m_scriptingTarget;
    std::unique_ptr<ScriptingService> m_scripting;
    std::unique_ptr<RemoteControl> m_remoteControl;
    std::unique_ptr<UserIdle> m_userIdle;
    std::unique_ptr<AppRelauncher> m_relauncher;
    std::unique_ptr<AppRelauncher> m_updateRelauncher;
    std::map<ColumnID, std::shared_ptr<ColumnContent>> m_contents;
    std::unique_ptr<WaitingHotKey> m_panelHotKey;
    std::unique_ptr<AppLook> m_look;
    TimerHandle m_panelPrewarm;
    TimerHandle m_settingsPrewarm;
    std::unique_ptr<WebPrewarm> m_webPrewarm;
};

} // namespace brindlet
