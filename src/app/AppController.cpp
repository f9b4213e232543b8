/*
 * Builds the application's modules, shell, menus and services in a fixed order, joins them with
 * signals and closures, and takes them down again in a controlled order. After construction,
 * start() must run before the modules exist; much of the rest is made on first use, so many
 * methods test for null. Column contents are asked of the modules once and shared from m_contents.
 * A changed setting reaches the columns, menus and modules through the observations set up by
 * observeSettings(). On quit, the save steps are chained through the event loop and their errors
 * gathered into one result.
 */
#include "app/AppController.h"

#include "app/AppMenus.h"
#include "app/AppProfileHost.h"
#include "app/AppScriptingTarget.h"
#include "app/Calendar/CalendarModule.h"
#include "app/Calendar/MeetingWatcher.h"
#include "app/Clipboard/ClipboardModule.h"
#include "app/Clipboard/ClipboardService.h"
#include "app/Columns/ColumnInfo.h"
#include "app/Columns/ColumnsController.h"
#include "app/Columns/PlaceholderContent.h"
#include "app/Columns/PlaceholderView.h"
#include "app/Environment/AlertingHandOff.h"
#include "app/Feedback/FeedbackModule.h"
#include "app/Feedback/UpdateDriver.h"
#include "app/Feedback/Updates.h"
#include "app/FileOps/FolderWatcher.h"
#include "app/Files/FilesController.h"
#include "app/Files/FilesModule.h"
#include "app/Floating/FloatingController.h"
#include "app/Login/LoginItemController.h"
#include "app/Look/AppLook.h"
#include "app/Look/DesktopLookProvider.h"
#include "app/Look/LookProvider.h"
#include "app/Menu/MainMenu.h"
#include "app/Notes/Editor/NoteEditorView.h"
#include "app/Notes/NotesController.h"
#include "app/Notes/NotesModule.h"
#include "app/Pages/AppLinkQuestion.h"
#include "app/Pages/PageManager.h"
#include "app/Pages/PagesModule.h"
#include "app/Panel/PanelController.h"
#include "app/PanelShell.h"
#include "app/Profiles/ProfileManager.h"
#include "app/Profiles/ProfilesModule.h"
#include "app/RemoteControl.h"
#include "app/Scripting/ScriptingService.h"
#include "app/Sensor/EdgeSensor.h"
#include "app/Settings/GeneralPaneModel.h"
#include "app/Settings/SettingsModule.h"
#include "app/Settings/SettingsWindowController.h"
#include "app/System/QuitSaveErrors.h"
#include "app/Web/PageView.h"
#include "app/Web/PageViews.h"
#include "app/Web/ServerSignIns.h"
#include "app/Web/WebEngineLoader.h"
#include "app/Web/WebPrewarm.h"
#include "core/Await.h"
#include "core/Log.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Text/Shortcuts.h"
#include "core/Timers/Clock.h"
#include "platform/Crash/CrashHandler.h"
#include "platform/Crash/CrashReportFolders.h"
#include "platform/Desktop/DesktopEvents.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Displays/Displays.h"
#include "platform/Files/InotifyFolderEvents.h"
#include "platform/HandOff/FrontHandOff.h"
#include "platform/Headless/Headless.h"
#include "platform/HotKeys/WaitingHotKey.h"
#include "platform/Idle/UserIdle.h"
#include "platform/Language/AppRelauncher.h"
#include "platform/Memory/MemoryPressure.h"
#include "platform/Memory/MemoryTrimmer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QKeyEvent>
#include <QMenu>
#include <QStandardPaths>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <cstdio>

namespace brindlet {

namespace {

// Our own crash payloads: the handler writes them into the data folder (never in test mode), and
// those past the 30 days go at each start.
void startCrashReports(const BuildInfo& build, const DataRoot& dataRoot, bool testMode) {
    // Worked out in test mode too, because the removal of expired reports runs in either mode. The
    // background task takes its own copy of the folder name, so it does not depend on this call
    // still being active.
    const QString folder = CrashReportFolders::payloadFolder(dataRoot);
    if (!testMode) {
        // A failed install is only logged, and the application starts without a crash handler.
        const auto installed = CrashHandler::install(
            {folder, CrashReportFolders::appName(), build.version, build.build, build.bundleIdentifier});
        if (!installed)
            qCWarning(Log::app()).noquote()
                << "No crash reports:" << QString::fromStdString(installed.error().message());
    }
    (void)QtConcurrent::run(
        [folder] { CrashReportFolders::removeExpired(folder, QDateTime::currentDateTimeUtc()); });
}

// Carries the settings file's own name and code over, so that its failures can stand in one list
// with those of the other save steps.
SaveError settingsError(const SettingsFile::Error& error) {
    return SaveError{QString::fromLatin1(error.name()), qint64(error.kind), error.description(), {}};
}

// A step that ended without telling whether it saved counts as failed.
SaveError unfinished(const char* what) {
    // Only the sentence is translated. The step's name is put in as it is, so "clipboard" reads
    // the same in every language.
    return SaveError{QStringLiteral("AppController::stepUnfinished"),
                     1,
                     QCoreApplication::translate("AppController", "A save was stopped before it ended: %1")
                         .arg(QString::fromLatin1(what)),
                     {}};
}

// Adds a step's failure to the errors of a save; a step that gave no answer counts as failed.
void collect(std::vector<SaveError>& errors, const std::optional<SaveResult>& result, const char* what) {
    // Two levels are told apart here: an empty optional means the step ended with no answer, while
    // an optional holding an error means it answered and failed. A step that succeeded adds
    // nothing, so an empty list means all went well.
    if (!result)
        errors.push_back(unfinished(what));
    else if (!*result)
        errors.push_back(result->error());
}

} // namespace

// The displays are made from the m_options member and not from the parameter, whose contents have
// been moved away.
AppController::AppController(BuildInfo buildInfo, LaunchOptions options, DataRoot dataRoot,
                             std::unique_ptr<SettingsStore> settings, std::optional<QString> settingsProblem,
                             MakeUpdateDriver makeUpdateDriver, std::shared_ptr<PasteDriver> paste,
                             AppPlatform platform, QObject* parent)
    : QObject(parent), m_buildInfo(std::move(buildInfo)), m_options(std::move(options)),
      m_dataRoot(std::move(dataRoot)), m_settings(std::move(settings)),
      m_settingsProblem(std::move(settingsProblem)), m_displays(Displays::make(m_options)),
      m_makeUpdateDriver(std::move(makeUpdateDriver)), m_paste(std::move(paste)),
      m_platform(std::move(platform)) {
    // The settings must not be null: start() and context() dereference them without asking.
    Q_ASSERT(m_settings);
    m_platform.complete(m_buildInfo, m_options);
    // The wrapper takes over the hand-off as complete() left it and then stands in its place, so
    // this has to come after that call and before context() is given to a module. Its alerts end
    // up in tellNothingOpened().
    m_platform.handOff = std::make_shared<AlertingHandOff>(
        std::move(m_platform.handOff), [this](const Alert& alert) { tellNothingOpened(alert); });
}

// Made on the first call, which can come before the menus, pages or profiles exist: start() asks
// for the panel before it adds the pages. The hooks therefore look each member up when they are
// called and answer null or false while it is missing.
PanelShell& AppController::shell() {
    if (m_shell)
        return *m_shell;
    PanelShell::Hooks hooks;
    hooks.content = [this](const ColumnID& id) { return columnContent(id); };
    hooks.reduceMotion = [this] { return m_look && m_look->reduceMotion(); };
    hooks.statusItemContains = [this](const QPointF& point) {
        return m_menus && m_menus->statusItemContains(point);
    };
    hooks.menuKey = [this](const QKeyEvent& event, QWidget* window) {
        return m_menus && m_menus->mainMenu().performForPanel(event, window);
    };
    hooks.appMenu = [this] { return m_menus ? m_menus->makeAppMenu() : nullptr; };
    hooks.profiles = [this] { return m_profiles ? &m_profiles->manager() : nullptr; };
    hooks.pages = [this] { return m_pages ? &m_pages->manager() : nullptr; };
    m_shell = std::make_unique<PanelShell>(context(), m_platform, std::move(hooks));
    connect(m_shell.get(), &PanelShell::settingsRequested, this,
            [this](Qt::KeyboardModifiers modifiers) { showSettings(std::nullopt, modifiers); });
    connect(m_shell.get(), &PanelShell::feedbackRequested, this, &AppController::sendFeedback);
    return *m_shell;
}

AppController::~AppController() {
    // Work waiting for a quiet moment goes first: a module's teardown may wait in an event loop,
    // where it would otherwise build the settings window over modules already gone.
    m_panelPrewarm.stop();
    // This timer leads into prewarmSettings(), and so must be stopped while the settings module is
    // still there.
    m_settingsPrewarm.stop();
    m_webPrewarm.reset();
    m_userIdle.reset();
    // Contents and windows first: they reach back into the services.
    m_contents.clear();
    // A unique_ptr empties itself before it deletes its object, so a hook that runs during this
    // teardown and tests m_menus finds null, not a half-destroyed object.
    m_menus.reset();
    m_shell.reset();
    // The vector owns the modules, and pointers such as m_notes and m_pages only refer into it.
    // Nothing after this step may use them.
    m_modules.clear();
    m_observations.clear();
}

Dialogs& AppController::dialogs() const {
    return Dialogs::current();
}

UserIdle& AppController::userIdle() {
    if (!m_userIdle)
        m_userIdle = std::make_unique<UserIdle>(clock(), *m_platform.idle);
    return *m_userIdle;
}

// The relauncher is given quit() as its callback, so leaving goes through quitRequested and the
// process is not ended on the spot.
AppRelauncher& AppController::relauncher() {
    if (!m_relauncher) {
        m_relauncher = std::make_unique<AppRelauncher>(*m_platform.launcher, clock(), [this] { quit(); });
    }
    return *m_relauncher;
}

// Everything but the program path is taken from the running process. The relauncher made here has
// its own member because the one from relauncher() is not built with this changed process
// description.
void AppController::relaunch(const QString& program) {
    AppRelauncher::Process process = AppRelauncher::Process::current();
    // The program that replaced this one, at the path this one was started from.
    process.program = program;
    m_updateRelauncher = std::make_unique<AppRelauncher>(
        *m_platform.launcher, clock(), [this] { quit(); }, std::move(process));
    m_updateRelauncher->relaunch(false);
}

// MARK: start

// Another program may edit the settings file while we run: its values are taken in as they come.
// The file is a real one in every flavour, so it is watched with the system's own notices.
void AppController::watchSettingsFile() {
    // Made before the watcher and kept in a member, because the watcher is given a reference to
    // it.
    m_settingsEvents = std::make_unique<InotifyFolderEvents>();
    m_settingsWatcher = std::make_unique<FolderWatcher>(
        *m_settingsEvents, m_dataRoot.settingsFolder(), [this](const QStringList& names) {
            // The folder is watched, so the names tell which file changed. A list with only some
            // other file is ignored, while an empty list names nothing and is taken as a possible
            // change to the settings.
            if (names.isEmpty() || names.contains(QString::fromLatin1(SettingsFile::fileName)))
                m_settings->takeInOutsideChanges();
        });
    m_settingsWatcher->start();
}

// The order of the steps matters throughout. Look and menus come first, then the modules, each of
// which may need those added before it, then the settings observations, and last the delayed work
// and the remote control.
void AppController::start() {
    qCInfo(Log::app()).noquote() << QStringLiteral("Started %1 %2 (%3)")
                                        .arg(m_buildInfo.bundleIdentifier, m_buildInfo.version,
                                             m_buildInfo.build);
    m_look = std::make_unique<AppLook>(*m_settings, m_options,
                                       testMode() ? std::make_unique<LookProvider>()
                                                  : std::make_unique<DesktopLookProvider>());
    m_look->readIntoTheme();
    watchSettingsFile();
    if (m_buildInfo.flavor == BuildFlavor::dev && !testMode())
        m_usageLog = std::make_unique<UsageLog>(m_dataRoot.usageLogFolder());
    // Set before the menus and the first module are made, so that they already find the right
    // mode.
    Headless::setOn(testMode());
    m_look->applyTheme();
    m_menus = std::make_unique<AppMenus>(*this);
    // Must come before registerPanelHotKey(), which asks Shortcuts for the current key and would
    // otherwise get one without the user's changes.
    readShortcutOverrides();
    m_feedback = add<FeedbackModule>(m_makeUpdateDriver);
    loginItem();
    startCrashReports(m_buildInfo, m_dataRoot, testMode());
    m_files = add<FilesModule>();

    // This call to panel() also builds the shell. The state travels as a plain int and is turned
    // back into the enum in panelStateChanged().
    connect(&panel(), &PanelController::stateChanged, this,
            [this](PanelController::State state) { panelStateChanged(int(state)); });

    memory().start();
    // The pages come before the notes, which take the sign-ins and the web views from them, and
    // before the settings window, whose closures use their manager.
    m_pages = add<PagesModule>(m_platform.windowManager);
    shell().attachPages(m_pages->manager());
    m_clipboard = add<ClipboardModule>(m_platform, m_paste.get());
    m_clipboardWriter.attach(&m_clipboard->service().monitor());
    connect(m_clipboard, &ClipboardModule::settingsRequested, this, [this](Qt::KeyboardModifiers modifiers) {
        showSettings(QStringLiteral("clipboard"), modifiers);
    });
    registerPanelHotKey();
    m_calendar = add<CalendarModule>(m_platform);
    connect(m_calendar, &CalendarModule::meetingTextChanged, m_menus.get(), &AppMenus::setMeetingText);
    NotesModule::Web notesWeb;
    // The closures below may still be held by the notes when the pages module is gone. The
    // QPointer is then null, so no view is made and the question is answered with false.
    QPointer<PagesModule> pages = m_pages;
    notesWeb.makeView = [pages]() -> std::unique_ptr<PageView> {
        return pages ? pages->views().make(QStringLiteral("notes"), std::nullopt) : nullptr;
    };
    notesWeb.signIns = &m_pages->manager().signIns();
    notesWeb.askAppLink = [pages](const QUrl& target, const std::optional<QUrl>& page, bool mayAllowAlways) {
        return pages && pages->appLinks().ask(target, page, mayAllowAlways,
                                              {QStringLiteral("http"), QStringLiteral("https")});
    };
    m_notes = add<NotesModule>(m_platform.language, std::move(notesWeb));

    shell().makeFloating();
    m_profiles = add<ProfilesModule>(std::make_unique<AppProfileHost>(context(), shell()));
    // Before the panel is placed on a display, the profile that fits its width may take over.
    connect(&panel(), &PanelController::panelWillOpen, &m_profiles->manager(),
            &ProfileManager::panelWillOpen);
    // The closures look things up only when they are called. Those that use m_feedback or m_pages
    // do so without a check and rely on both having been added above.
    SettingsModule::Reach reach;
    reach.settingsProblem = m_settingsProblem;
    reach.loginItem = [this] { return &loginItem(); };
    reach.updates = [this] { return &m_feedback->updates(); };
    reach.allPages = [this] { return m_pages->manager().allPages(); };
    reach.forgetSignIns = [this](const QString& profile, const QList<PageEntry>& entries) {
        m_pages->manager().forgetSignIns(profile, entries);
    };
    reach.forgetAllPages = [this](const QList<PageEntry>& entries, const QStringList& profiles) {
        m_pages->manager().forgetAllPages(entries, profiles);
    };
    reach.openPanel = [this] { panel().open(PanelOpenReason::menu); };
    // There is no sensor where start() did not start one, as in test mode. Nothing can have been
    // refused then, so the answer is false.
    reach.wheelStepsRefused = [this] {
        const EdgeSensor* edge = sensor();
        return edge && edge->wheelStepsRefused();
    };
    reach.relaunch = [this](bool forLanguage) { relauncher().relaunch(forLanguage); };
    reach.language = m_platform.language;
    reach.windowManager = m_platform.windowManager.get();
    reach.tools = {m_files, m_notes, m_clipboard, m_pages, m_calendar, m_profiles};
    reach.columnContent = [this](const ColumnID& id) { return columnContent(id); };
    m_settingsWindow = add<SettingsModule>(std::move(reach));
    // The settings window is not made together with its module, so its main menu is added when the
    // module reports the window.
    connect(m_settingsWindow, &SettingsModule::windowMade, this, [this](SettingsWindowController* window) {
        m_menus->mainMenu().addTo(window->window());
        emit settingsWindowMade();
    });
    shell().updateSidebarPages();
    shell().updateSidebarProfiles();
    shell().installKeys(&m_menus->mainMenu());

    // The hold has to be in place before refresh() runs. The views are then built by the
    // m_panelPrewarm timer below, a second later, which keeps that work out of the start itself.
    if (!testMode())
        shell().holdColumnViews();
    columns().refresh();
    // Only now, because the reactions use the menus, the shell and the columns without checking
    // for them.
    observeSettings();
    shell().setUpLoginBar(loginItem());

    if (!testMode()) {
        shell().startEdgeSensor();
        if (EdgeSensor* edge = sensor()) {
            // The settings pane's model may not exist yet when the sensor reports a change.
            // Nothing is lost then, since the pane can ask through wheelStepsRefused.
            connect(edge, &EdgeSensor::wheelStepsRefusedChanged, this, [this] {
                if (GeneralPaneModel* general = m_settingsWindow->generalModel())
                    emit general->changed();
            });
        }
        m_menus->makeStatusItem();
        m_calendar->meetings()->update();
    }

    // The timer is kept in a member so that the destructor can stop it, which is what makes the
    // bare this in the closure valid.
    m_panelPrewarm = clock().schedule(1.0, false, 0, [this] {
        shell().buildColumnViews();
        panel().prewarm();
    });
    if (!testMode()) {
        m_webPrewarm = std::make_unique<WebPrewarm>(
            clock(), userIdle(), m_platform.makePressure(), [this] { return webPrewarmWanted(); },
            [this] { prewarmWeb(); });
        m_webPrewarm->start();
    }

    if (!testMode()) {
        // Only one of the two happens: once the welcome has been shown, the settings window is
        // prepared quietly in the background. At a first start it is shown at once, which leaves
        // nothing to prepare.
        if (m_settings->value(Setting::welcomeShown())) {
            scheduleSettingsPrewarm(5.0);
        } else {
            // The closure runs later, from the event loop, when the controller may already be
            // gone. The login question is asked before the settings window is shown.
            QPointer<AppController> self(this);
            Dialogs::fromRunLoop([self] {
                if (!self)
                    return;
                self->loginItem().askAtFirstStart();
                self->showSettings(std::nullopt, QGuiApplication::queryKeyboardModifiers());
            });
        }
    }

    // A second round after every start(), so that a module can count on the ones added after it,
    // which it could not do in its own start().
    for (const auto& module : m_modules)
        module->appStarted();
    // Started after the modules have been told, so that a remote caller finds the application
    // complete.
    if (m_options.remoteControl) {
        m_remoteControl = std::make_unique<RemoteControl>(*this);
        m_remoteControl->start(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    }
    usage(QStringLiteral("app.launched"));
}

// The values are matched to the fields of AppContext by position, so a new field must be put at
// the same place in both.
AppContext AppController::context() {
    return AppContext{m_buildInfo,       m_options, m_platform, m_dataRoot, *m_settings,
                      *m_displays,       dialogs(), clock(),    hotKeys(),  handOff(),
                      m_clipboardWriter, m_trace,   m_events,   *this};
}

// The module is in m_modules before its start() runs, so makeContent() can already reach it. The
// caller's member, such as m_notes, is set only after start() has returned and is still null
// during it. The pointer given back does not own the module.
template <typename Module, typename... Arguments> Module* AppController::add(Arguments&&... arguments) {
    auto module = std::make_unique<Module>(context(), std::forward<Arguments>(arguments)...);
    Module* made = module.get();
    m_modules.push_back(std::move(module));
    made->start();
    return made;
}

// Publishes once; later calls do nothing. The target is made first because the service keeps
// working with the plain pointer it is given.
void AppController::publishScripting() {
    if (m_scripting)
        return;
    m_scriptingTarget = std::make_unique<AppScriptingTarget>(*this);
    m_scripting = std::make_unique<ScriptingService>(m_scriptingTarget.get());
    m_scripting->publish(QDBusConnection::sessionBus(), m_buildInfo.bundleIdentifier);
}

// The event goes out before memory and login item are told. For a panel that closes fully,
// panelClosed is emitted, the trimmer gets true and the login item is refreshed. For one that has
// just opened, no event is sent, the trimmer gets false and the login item is refreshed as well.
void AppController::panelStateChanged(int rawState) {
    const auto state = PanelController::State(rawState);
    using State = PanelController::State;
    if (state == State::opening)
        emit m_events.panelOpening();
    else if (state == State::closing)
        emit m_events.panelClosing();
    else if (state == State::closed)
        emit m_events.panelClosed();
    memory().panelStateChanged(state == State::closed);
    if (state == State::closed || state == State::open)
        loginItem().refresh();
}

// MARK: services made on first use

bool AppController::columnsReady() const {
    return m_shell && m_shell->columnsReady();
}

// Like statusItem() and floating() below, this answers null and builds nothing, so it can be asked
// at any time. panel() and columns() are different: they make the shell if there is none.
EdgeSensor* AppController::sensor() const {
    return m_shell ? m_shell->sensor() : nullptr;
}

StatusItemController* AppController::statusItem() const {
    return m_menus ? m_menus->statusItem() : nullptr;
}

FloatingController* AppController::floating() const {
    return m_shell ? m_shell->floating() : nullptr;
}

PanelController& AppController::panel() {
    return shell().panel();
}

ColumnsController& AppController::columns() {
    return shell().columns();
}

// Made on first use. Low memory is passed on as the memoryLow event, so whoever holds something it
// can give up listens there and is not known here.
MemoryTrimmer& AppController::memory() {
    if (!m_memory) {
        m_memory = std::make_unique<MemoryTrimmer>(clock(), m_platform.makePressure(),
                                                   [this] { emit m_events.memoryLow(); });
    }
    return *m_memory;
}

LoginItemController& AppController::loginItem() {
    if (!m_loginItem) {
        m_loginItem = std::make_unique<LoginItemController>(
            *m_settings, dialogs(), m_platform.loginItems,
            [this](const QString& event, const UsageLog::Fields& fields) { usage(event, fields); });
    }
    return *m_loginItem;
}

// MARK: look and keys

void AppController::readShortcutOverrides() {
    Shortcuts::setOverrides(m_settings->value(Setting::shortcuts()));
}

void AppController::registerPanelHotKey() {
    // The old key is given up before the new one is asked for, and also when no new one follows. A
    // shortcut the user has cleared therefore stops working at once, since currentKey() is then
    // empty.
    m_panelHotKey.reset();
    if (testMode())
        return;
    const std::optional<ShortcutKey> key = Shortcuts::currentKey(u"global.togglePanel");
    if (!key)
        return;
    m_panelHotKey =
        std::make_unique<WaitingHotKey>(hotKeys(), clock(), QStringLiteral("global.togglePanel"), *key,
                                        [this] { panel().toggle(PanelOpenReason::shortcut); });
}

// MARK: settings window

void AppController::showSettings(const std::optional<QString>& pane, Qt::KeyboardModifiers modifiers) {
    if (m_settingsWindow)
        m_settingsWindow->show(pane, modifiers);
}

bool AppController::settingsPrewarmWanted() const {
    // All four must hold: the module exists, its window does not, the panel is closed and no mouse
    // button is down. A pressed button may be a drag that building a window would make stutter.
    return m_settingsWindow && !m_settingsWindow->window() && !panelShown() &&
           !m_platform.events->mouseButtonsDown();
}

void AppController::prewarmSettings() {
    // Asked again here, so that a call after the window has been made does nothing.
    if (!m_settingsWindow || m_settingsWindow->window())
        return;
    panel().prewarm();
    m_settingsWindow->prewarm();
}

bool AppController::webPrewarmWanted() const {
    // An engine that cannot be used rules the work out. Otherwise an engine not yet loaded is
    // reason enough, even without a notes column; once it is loaded, only a note editor still
    // lacking its page is.
    if (!WebEngineLoader::unavailableReason().isEmpty())
        return false;
    const auto notesColumn = m_notes ? m_notes->column() : nullptr;
    return !WebEngineLoader::isLoaded() || (notesColumn && !notesColumn->editorView().hasPage());
}

// The engine, and the note editor's page with the open note, so that the first drop-down shows
// them without a wait.
void AppController::prewarmWeb() {
    // The engine is asked for before the notes column is looked at, so it gets loaded even when
    // there is no such column.
    if (!WebEngineLoader::engine())
        return;
    if (const auto notesColumn = m_notes ? m_notes->column() : nullptr)
        notesColumn->editorView().prewarm();
}

void AppController::scheduleSettingsPrewarm(double seconds) {
    // The two waits follow each other: with 5.0, the idle check begins after five seconds, and a
    // user who has been idle for the last three of them gets the window prepared right then.
    // Calling this again replaces the timer.
    m_settingsPrewarm = clock().schedule(seconds, false, 0, [this] {
        // Runs at once when the user has been idle 3 s and it is still wanted, else checks every second.
        userIdle().after(
            3.0, [this] { return settingsPrewarmWanted(); }, [this] { prewarmSettings(); });
    });
}

// MARK: settings observation

void AppController::observeSettings() {
    // Read again because a setting may have changed between the first read in start() and the
    // observations made below, with nobody listening.
    m_look->readIntoTheme();
    // The observations end with this controller, so their reactions need no guard.
    const auto observe = [this](std::initializer_list<AnySettingKey> keys, auto reaction) {
        // Each observation is kept in m_observations, and letting go of it ends it. The reaction
        // gets the controller as an argument, which lets the lambdas below do without captures.
        m_observations.push_back(m_settings->observe(
            QList<AnySettingKey>(keys), [this, reaction](const QString& name) { reaction(*this, name); }));
    };

    // These share one reaction, which passes the name on because lookChanged() has to know which
    // of them changed.
    observe({Setting::panelStyle().erased(), Setting::colourWash().erased(), Setting::highContrast().erased(),
             Setting::textSize().erased()},
            [](AppController& app, const QString& name) { app.lookChanged(name); });
    observe({Setting::theme().erased()},
            [](AppController& app, const QString&) { app.m_look->applyTheme(); });
    // Whatever decides which columns are shown and how wide they are leads to the same full
    // refresh.
    observe({Setting::visibleColumns().erased(), Setting::keepMinimumWidth().erased(),
             Setting::minimumColumnWidth().erased(), Setting::layoutMode().erased(),
             Setting::floatingColumns().erased()},
            [](AppController& app, const QString&) { app.columns().refresh(); });
    observe({Setting::floatingFade().erased(), Setting::floatingFadeOpacity().erased()},
            [](AppController& app, const QString&) {
                if (FloatingController* floating = app.floating())
                    floating->fadeChanged();
            });
    observe({Setting::panelHeight().erased()},
            [](AppController& app, const QString&) { app.panel().refreshLayout(); });
    // Like the look above, the shortcuts are read once more before their changes are observed.
    readShortcutOverrides();
    observe({Setting::shortcuts().erased()},
            [](AppController& app, const QString&) { app.shortcutsChanged(); });
    observe({Setting::profiles().erased(), Setting::activeProfile().erased(),
             Setting::profilesOnlyFitting().erased()},
            [](AppController& app, const QString&) { app.shell().updateSidebarProfiles(); });
    observe({Setting::pageColumns().erased()},
            [](AppController& app, const QString&) { app.pageColumnsChanged(); });
    observe({Setting::showMenuBarIcon().erased()},
            [](AppController& app, const QString&) { app.m_menus->applyStatusItemVisibility(); });
    // Without a list of keys, a change to any setting arrives here. Only the setting's name is
    // recorded, not its value.
    m_observations.push_back(m_settings->observe(std::nullopt, [this](const QString& name) {
        usage(QStringLiteral("setting.changed"), {{QStringLiteral("name"), name}});
    }));
}

// The theme takes the new value in first, since everything after it draws from the theme. A change
// that settingChanged() reports as one of text size sends textSizeChanged before the general
// lookChanged, which goes out last, when shell and columns are up to date.
void AppController::lookChanged(const QString& name) {
    if (m_look->settingChanged(name))
        emit m_events.textSizeChanged();
    shell().applyLook();
    columns().refresh();
    shell().updateSidebarProfiles();
    emit m_events.lookChanged();
}

// The overrides are read before the hot key is registered and before anyone is told, so that all
// of them see the new keys. Headers are updated only for contents already made, and only where a
// content has set the callback.
void AppController::shortcutsChanged() {
    readShortcutOverrides();
    registerPanelHotKey();
    emit m_events.shortcutsChanged();
    for (const auto& [id, content] : m_contents)
        if (content->headerNeedsUpdate)
            content->headerNeedsUpdate();
}

// Contents of removed page columns go before the columns are refreshed. With notes, page A and
// page B made and only A left in the setting, B is dropped, A keeps its content, and notes stays
// because built-in columns are not tested against the setting.
void AppController::pageColumnsChanged() {
    QSet<ColumnID> kept;
    for (const PageColumn& column : m_settings->value(Setting::pageColumns()))
        kept.insert(column.columnID());
    std::erase_if(m_contents,
                  [&](const auto& entry) { return !entry.first.isBuiltIn() && !kept.contains(entry.first); });
    shell().updateSidebarPages();
    columns().refresh();
    emit m_events.pageColumnsChanged();
}

// MARK: column contents and focus

std::shared_ptr<ColumnContent> AppController::columnContent(const ColumnID& id) {
    // Each column's content is made once and then shared, so the panel and the settings window get
    // the same object. It stays in the map until pageColumnsChanged() or the destructor removes
    // it.
    auto found = m_contents.find(id);
    if (found == m_contents.end())
        found = m_contents.emplace(id, makeContent(id)).first;
    return found->second;
}

std::shared_ptr<ColumnContent> AppController::makeContent(const ColumnID& id) {
    // The first module that answers wins, so the order of the add() calls decides should two know
    // the same column. A column no module knows gets a placeholder, and the result is therefore
    // not null.
    for (const auto& module : m_modules)
        if (std::shared_ptr<ColumnContent> content = module->makeContent(id))
            return content;
    const ColumnInfo info = ColumnInfo::of(id);
    return std::make_shared<PlaceholderContent>(info.title,
                                                new PlaceholderView(info.symbol, info.title, QString()));
}

// The title of a page column is read from the setting each time, so a renamed page shows its new
// name. A page column no longer in the setting is simply called "Page".
QString AppController::columnTitle(const ColumnID& id) const {
    if (const std::optional<QString> pageColumnID = PageColumn::pageColumnID(id)) {
        for (const PageColumn& column : m_settings->value(Setting::pageColumns()))
            if (column.id == *pageColumnID)
                return column.title();
        //: A web page column with no name
        return tr("Page");
    }
    return ColumnInfo::of(id).title;
}

// MARK: application actions

QString AppController::aboutCredits() const {
    //: About window: the version, then the build number
    QString credits = tr("Version %1 (%2)").arg(m_buildInfo.version, m_buildInfo.build);
    // Version 1.4, build 210 and commit ab12cd3 give "Version 1.4 (210) · ab12cd3". Without a
    // commit the line ends after the bracket.
    if (m_buildInfo.commit)
        // The dot stays with the version should the line ever wrap.
        credits += QStringLiteral("\u00A0· ") + *m_buildInfo.commit;
    return credits;
}

// A panel that is still opening or closing counts as shown. Asking does not make the panel, which
// is why panelIfMade() is used here and not panel().
bool AppController::panelShown() const {
    const PanelController* panel = m_shell ? m_shell->panelIfMade() : nullptr;
    return panel && panel->state() != PanelController::State::closed;
}

void AppController::closePanel(PanelCloseReason reason) {
    if (panelShown())
        m_shell->panel().close(reason);
}

void AppController::dragOutBegan() {
    if (m_shell)
        m_shell->dragOutBegan();
}

void AppController::dragOutEnded() {
    if (m_shell)
        m_shell->dragOutEnded();
}

// The columns are asked for only when they are ready, so a drag passing by does not cause them to
// be built.
void AppController::dropHover(const ColumnID& id, const std::optional<QString>& label, bool refused) {
    if (m_shell && m_shell->columnsReady())
        m_shell->columns().dropHover(id, label, refused);
}

void AppController::dropEnded() {
    if (m_shell && m_shell->columnsReady())
        m_shell->columns().dropEnded();
}

void AppController::tellNothingOpened(const Alert& alert) {
    // Once the caller is done; the panel stays while the alert shows.
    QMetaObject::invokeMethod(
        this,
        [this, alert] {
            // With no panel made yet there is nothing to hold open, and the alert is shown all the
            // same.
            PanelHoldTracker* holds = panelHolds();
            if (holds)
                holds->begin(PanelHolds::modal);
            // The captured alert is const inside this closure, so the dialog is given a copy of
            // its own.
            Alert shown = alert;
            dialogs().run(shown);
            // Looked up again because the dialog runs an event loop, during which the panel may
            // have gone away; the pointer from before could then be stale.
            if ((holds = panelHolds()))
                holds->end(PanelHolds::modal);
        },
        Qt::QueuedConnection);
}

PanelHoldTracker* AppController::panelHolds() {
    PanelController* panel = m_shell ? m_shell->panelIfMade() : nullptr;
    return panel ? &panel->holds() : nullptr;
}

void AppController::showAbout() {
    closePanel(PanelCloseReason::menu);
    Alert alert;
    alert.style = Alert::Style::informational;
    alert.message = tr("About Brindlet");
    alert.informativeText = aboutCredits();
    dialogs().run(alert);
}

void AppController::checkForUpdates() {
    closePanel(PanelCloseReason::menu);
    if (m_feedback)
        m_feedback->updates().check();
}

// A test run must not open a browser on the desktop.
void AppController::openWebsite() {
    if (testMode())
        return;
    handOff().open({QUrl(QString::fromLatin1(website))});
}

void AppController::sendFeedback() {
    if (m_feedback)
        m_feedback->sendFeedback();
}

// The log exists only in development builds outside test mode, so elsewhere this call records
// nothing.
void AppController::usage(const QString& event, const UsageLog::Fields& fields) {
    if (m_usageLog)
        m_usageLog->record(event, fields);
    // The test mode keeps no usage log; a remote-controlled test copy tells its harness here.
    if (testMode() && m_options.remoteControl) {
        // A change of the theme is written as "usage: setting.changed name=theme", with one
        // key=value for each field.
        QString line = QStringLiteral("usage: ") + event;
        for (auto field = fields.constBegin(); field != fields.constEnd(); ++field)
            line += QLatin1Char(' ') + field.key() + QLatin1Char('=') + field.value();
        std::fprintf(stderr, "%s\n", qPrintable(line));
    }
}

// The request is sent from the event loop, after the caller has returned, so an object that asks
// to quit is not torn down in the middle of its own call. If the controller is gone by then,
// nothing is sent.
void AppController::quit() {
    QPointer<AppController> self(this);
    Dialogs::fromRunLoop([self] {
        if (self)
            emit self->quitRequested();
    });
}

void AppController::openPanelForService() {
    if (!testMode())
        panel().open(PanelOpenReason::menu);
}

void AppController::newNoteFromOutside(const QString& text) {
    // The content may be a placeholder when no notes module answered, in which case the cast gives
    // null and the text is dropped. The plain pointer stays usable because m_contents holds the
    // content.
    auto* notesController = dynamic_cast<NotesController*>(columnContent(ColumnID::notes).get());
    if (!notesController)
        return;
    // With the notes column hidden, the note is still made but the panel stays closed, as opening
    // it would not show the note.
    if (columns().visible().contains(ColumnID::notes) && !testMode())
        panel().open(PanelOpenReason::drop);
    notesController->newNote(text);
}

// MARK: save on quit

QFuture<SaveResult> AppController::settingsFlush() {
    // The promise is shared because the closure finishes it after this method has returned. The
    // store's own kind of result is turned into a SaveResult here, so that callers can treat the
    // settings like every other save step.
    auto promise = std::make_shared<QPromise<SaveResult>>();
    promise->start();
    await<SettingsStore::SaveResult>(
        m_settings->flush(), this, [promise](std::optional<SettingsStore::SaveResult> result) {
            if (!result)
                promise->addResult(std::unexpected(unfinished("settings")));
            else if (!*result)
                promise->addResult(std::unexpected(settingsError(result->error())));
            else
                promise->addResult(SaveResult());
            promise->finish();
        });
    return promise->future();
}

// Without a clipboard module there is nothing to save, which counts as a success.
QFuture<SaveResult> AppController::clipboardFlush() {
    return m_clipboard ? m_clipboard->flush() : readyFuture<SaveResult>({});
}

// Notes first (their checkpoint, then the notes themselves), then the clipboard history and the
// settings, then the logs and the sign-ins on their way to the keyring. Each step answers through
// this controller's event loop, so it is there when they do.
QFuture<SaveResult> AppController::prepareForTermination() {
    // Shared by all the closures below and kept alive by them until the last step has finished,
    // long after this method has returned. The errors are gathered in the order in which the steps
    // are awaited.
    struct Save {
        QPromise<SaveResult> promise;
        std::vector<SaveError> errors;
        QFuture<SaveResult> notes;
        QFuture<SaveResult> clipboard;
        QFuture<SaveResult> settings;
    };
    auto save = std::make_shared<Save>();
    save->promise.start();

    // Runs once, at the very end, since it moves the errors out and finishes the promise. The
    // steps are written from last to first because each closure captures the one that follows it.
    const auto finish = [save] {
        save->promise.addResult(QuitSaveErrors::combine(std::move(save->errors)));
        save->promise.finish();
    };
    const auto collectInto = [save](const std::optional<SaveResult>& result, const char* what) {
        collect(save->errors, result, what);
    };
    // The usage log and then the sign-ins are only waited for. What they answer is not among the
    // errors, so a failure there does not show in the result.
    const auto flushLogs = [this, finish] {
        const auto signIns = [this, finish] {
            if (m_pages)
                await(m_pages->flushSignIns(), this, std::function<void()>(finish));
            else
                finish();
        };
        if (m_usageLog)
            await(m_usageLog->flush(), this, std::function<void()>(signIns));
        else
            signIns();
    };
    // All three flushes are started before the first is awaited, so slow notes do not delay the
    // start of the other two. A failed step does not stop the chain: if only the notes fail,
    // clipboard and settings are still awaited and one error is reported.
    const auto saveAll = [this, save, collectInto, flushLogs] {
        const std::shared_ptr<NotesController> notesColumn = m_notes ? m_notes->column() : nullptr;
        save->notes = notesColumn ? notesColumn->flush() : readyFuture<SaveResult>({});
        // Done before the flush below, so that what is saved no longer has the deleted entries.
        if (m_clipboard)
            m_clipboard->forgetDeleted();
        save->clipboard = clipboardFlush();
        save->settings = settingsFlush();
        await<SaveResult>(
            save->notes, this, [this, save, collectInto, flushLogs](std::optional<SaveResult> notes) {
                collectInto(notes, "notes");
                await<SaveResult>(save->clipboard, this,
                                  [this, save, collectInto, flushLogs](std::optional<SaveResult> clipboard) {
                                      collectInto(clipboard, "clipboard");
                                      await<SaveResult>(
                                          save->settings, this,
                                          [collectInto, flushLogs](std::optional<SaveResult> settings) {
                                              collectInto(settings, "settings");
                                              flushLogs();
                                          });
                                  });
            });
    };

    // A failed checkpoint is noted, and the notes are saved nevertheless. Without a notes column
    // the chain goes straight on to the other saves.
    const auto checkpointNotes = [this, collectInto, saveAll] {
        if (const auto notesColumn = m_notes ? m_notes->column() : nullptr)
            await<SaveResult>(notesColumn->checkpointForTermination(), this,
                              [collectInto, saveAll](std::optional<SaveResult> checkpoint) {
                                  collectInto(checkpoint, "notes checkpoint");
                                  saveAll();
                              });
        else
            saveAll();
    };
    // A name being typed into the files column is kept, as leaving its field would keep it.
    if (const auto filesColumn = m_files ? m_files->column() : nullptr)
        await(filesColumn->endRenaming(), this, std::function<void()>(checkpointNotes));
    else
        checkpointNotes();
    // Handed back while the steps may still be running, so the caller has to keep the event loop
    // going until the future finishes.
    return save->promise.future();
}

// A smaller save than prepareForTermination(): clipboard and settings only, without notes, logs or
// sign-ins. The settings flush starts only after the clipboard has answered, and it starts even
// when the clipboard failed.
QFuture<SaveResult> AppController::persistLocal() {
    auto promise = std::make_shared<QPromise<SaveResult>>();
    promise->start();
    auto errors = std::make_shared<std::vector<SaveError>>();
    // Both steps answer through this controller's event loop, so it is there when they do.
    await<SaveResult>(clipboardFlush(), this, [this, promise, errors](std::optional<SaveResult> clipboard) {
        collect(*errors, clipboard, "clipboard");
        await<SaveResult>(settingsFlush(), this, [promise, errors](std::optional<SaveResult> settings) {
            collect(*errors, settings, "settings");
            promise->addResult(QuitSaveErrors::combine(std::move(*errors)));
            promise->finish();
        });
    });
    return promise->future();
}

// Gives back an empty function when there is no notes column, so a caller must test it before
// calling. The function may be kept and called later; if the module or its column has gone by
// then, there is nothing to save and it answers with success.
std::function<QFuture<SaveResult>()> AppController::notesCheckpoint() {
    if (!m_notes || !m_notes->column())
        return {};
    QPointer<NotesModule> notes(m_notes);
    return [notes]() -> QFuture<SaveResult> {
        const auto column = notes ? notes->column() : nullptr;
        return column ? column->checkpointForTermination() : readyFuture<SaveResult>({});
    };
}

} // namespace brindlet
