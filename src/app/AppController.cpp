#include "app/AppController.h"

#include "app/AppScriptingTarget.h"
#include "app/Calendar/CalendarModule.h"
#include "app/Calendar/CalendarService.h"
#include "app/Calendar/MeetingWatcher.h"
#include "app/Clipboard/ClipboardModule.h"
#include "app/Clipboard/ClipboardService.h"
#include "app/Clipboard/HistoryWindowController.h"
#include "app/Columns/ColumnInfo.h"
#include "app/Columns/ColumnsContainerView.h"
#include "app/Columns/ColumnsController.h"
#include "app/Columns/Drag/ColumnDragger.h"
#include "app/Columns/PlaceholderContent.h"
#include "app/Columns/PlaceholderView.h"
#include "app/Feedback/FeedbackModule.h"
#include "app/Feedback/UpdateDriver.h"
#include "app/Feedback/Updates.h"
#include "app/Files/FilesModule.h"
#include "app/Floating/FloatingColumnWindow.h"
#include "app/Floating/FloatingController.h"
#include "app/Login/LoginBarBinding.h"
#include "app/Login/LoginItemController.h"
#include "app/Look/AppLook.h"
#include "app/Look/DesktopLookProvider.h"
#include "app/Look/LookProvider.h"
#include "app/Menu/MainMenu.h"
#include "app/Notes/NotesController.h"
#include "app/Notes/NotesModule.h"
#include "app/Pages/PageManager.h"
#include "app/Pages/PagesModule.h"
#include "app/Panel/DesktopEvents.h"
#include "app/Panel/PanelBodyView.h"
#include "app/Panel/PanelContentView.h"
#include "app/Panel/PanelController.h"
#include "app/Panel/PanelResizeHandle.h"
#include "app/Panel/PanelSurface.h"
#include "app/Panel/PanelWindow.h"
#include "app/Profiles/ProfileManager.h"
#include "app/Profiles/ProfilesModule.h"
#include "app/Scripting/ScriptingService.h"
#include "app/Sensor/EdgeSensor.h"
#include "app/Sensor/X11EdgeInput.h"
#include "app/Settings/SettingsModule.h"
#include "app/Settings/SettingsWindowController.h"
#include "app/Sidebar/ProfileOrder.h"
#include "app/Sidebar/SidebarButton.h"
#include "app/Sidebar/SidebarView.h"
#include "app/StatusItem/AppMenu.h"
#include "app/StatusItem/StatusItemController.h"
#include "app/System/Await.h"
#include "app/System/QuitSaveErrors.h"
#include "core/Log.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Text/KeyPress.h"
#include "core/Text/Reordering.h"
#include "core/Text/Shortcuts.h"
#include "core/Timers/Clock.h"
#include "platform/A11y/A11y.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Displays/Displays.h"
#include "platform/HandOff/FrontHandOff.h"
#include "platform/Headless/Headless.h"
#include "platform/HotKeys/GlobalHotKey.h"
#include "platform/Idle/UserIdle.h"
#include "platform/Keys/KeyEvents.h"
#include "platform/Language/AppRelauncher.h"
#include "platform/Memory/MemoryPressure.h"
#include "platform/Memory/MemoryTrimmer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWidget>

namespace brindlet {

namespace {

SaveError settingsError(const SettingsFile::Error& error) {
    return SaveError{
        QStringLiteral("BrindletCore.SettingsFile.Error"), qint64(error.kind), error.description(), {}};
}

// A step that ended without telling whether it saved counts as failed.
SaveError unfinished(const char* what) {
    return SaveError{QStringLiteral("BrindletApp.AppController"),
                     1,
                     QCoreApplication::translate("AppController", "A save was stopped before it ended: %1")
                         .arg(QString::fromLatin1(what)),
                     {}};
}

// Adds a step's failure to the errors of a save; a step that gave no answer counts as failed.
void collect(std::vector<SaveError>& errors, const std::optional<SaveResult>& result, const char* what) {
    if (!result)
        errors.push_back(unfinished(what));
    else if (!*result)
        errors.push_back(result->error());
}

using WeakApp = QPointer<AppController>;

// The closures that several components take from the controller; each holds it weakly.
auto usageHook(WeakApp self) {
    return [self](const QString& event, const UsageLog::Fields& fields) {
        if (self)
            self->usage(event, fields);
    };
}

auto columnTitleHook(WeakApp self) {
    return [self](const ColumnID& id) { return self ? self->columnTitle(id) : id.rawValue; };
}

auto contentHook(WeakApp self) {
    return [self](const ColumnID& id) {
        return self ? self->columnContent(id) : std::shared_ptr<ColumnContent>();
    };
}

FloatingColumnWindow* floatingWindow(const AppController* app, const ColumnID& id) {
    return app && app->floating() ? app->floating()->windows().value(id) : nullptr;
}

// The header signals of every column card, in the panel (the columns container) or in a floating
// window (the floating controller).
template <typename Cards> void connectCards(AppController* self, Cards* cards) {
    QObject::connect(cards, &Cards::cardCloseRequested, self, [self](const ColumnID& id, QWidget* from) {
        if (self->columnsIfMade())
            self->columnsIfMade()->closeColumnClicked(id, from);
    });
    QObject::connect(cards, &Cards::cardWindowButtonClicked, self, [self](ColumnCardView* card) {
        FloatingController* floating = self->floating();
        if (!floating || !card)
            return;
        if (card->isFloating())
            floating->dock(card->column());
        else
            floating->floatColumnFrom(card->column(), self->displays().coordinates().fromQt(QRectF(
                                                          card->mapToGlobal(QPointF(0, 0)), card->size())));
    });
    QObject::connect(cards, &Cards::cardDragStarted, self, [self](ColumnCardView* card, QMouseEvent* event) {
        if (!card || event->button() != Qt::LeftButton)
            return;
        FloatingColumnWindow* window = nullptr;
        if (card->isFloating()) {
            if (!self->floating())
                return;
            window = floatingWindow(self, card->column());
        }
        self->dragger().drag(card->column(), card, event->globalPosition(), window);
    });
}

} // namespace

AppController::AppController(BuildInfo buildInfo, LaunchOptions options, DataRoot dataRoot,
                             std::unique_ptr<SettingsStore> settings, std::optional<QString> settingsProblem,
                             MakeUpdateDriver makeUpdateDriver, std::shared_ptr<PasteDriver> paste,
                             AppPlatform platform, QObject* parent)
    : QObject(parent), m_buildInfo(std::move(buildInfo)), m_options(std::move(options)),
      m_dataRoot(std::move(dataRoot)), m_settings(std::move(settings)),
      m_settingsProblem(std::move(settingsProblem)), m_displays(Displays::make(m_options)),
      m_makeUpdateDriver(std::move(makeUpdateDriver)), m_paste(std::move(paste)),
      m_platform(std::move(platform)) {
    Q_ASSERT(m_settings);
    m_platform.complete(m_buildInfo, m_options);
}

AppController::~AppController() {
    // Contents and windows first: they reach back into the services.
    m_contents.clear();
    m_statusItem.reset();
    m_sensor.reset();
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

AppRelauncher& AppController::relauncher() {
    if (!m_relauncher) {
        QPointer<AppController> self(this);
        m_relauncher = std::make_unique<AppRelauncher>(*m_platform.launcher, clock(), [self] {
            if (self)
                self->quit();
        });
    }
    return *m_relauncher;
}

// MARK: start

void AppController::start() {
    qCInfo(Log::app()).noquote() << QStringLiteral("Started %1 %2 (%3)")
                                        .arg(m_buildInfo.bundleIdentifier, m_buildInfo.version,
                                             m_buildInfo.build);
    m_look = std::make_unique<AppLook>(*m_settings, m_options,
                                       testMode() ? std::make_unique<LookProvider>()
                                                  : std::make_unique<DesktopLookProvider>());
    m_look->readIntoTheme();
    if (m_buildInfo.flavor == BuildFlavor::dev && !testMode())
        m_usageLog = std::make_unique<UsageLog>(m_dataRoot.usageLogFolder());
    Headless::setOn(testMode());
    m_look->applyTheme();
    makeMainMenu();
    readShortcutOverrides();
    m_feedback = add<FeedbackModule>(m_makeUpdateDriver);
    loginItem();
    m_files = add<FilesModule>();

    QPointer<AppController> self(this);
    connect(&panel(), &PanelController::stateChanged, this,
            [this](PanelController::State state) { panelStateChanged(int(state)); });

    memory().start();
    m_pages = add<PagesModule>();
    connect(&m_pages->manager(), &PageManager::iconChanged, this, &AppController::updateSidebarPages);
    m_clipboard = add<ClipboardModule>();
    registerPanelHotKey();
    m_calendar = add<CalendarModule>();
    connect(m_calendar, &CalendarModule::meetingTextChanged, this, &AppController::meetingTextChanged);
    m_notes = add<NotesModule>();

    columns();
    m_columnsReady = true;
    FloatingController::Services floating{*m_settings, *m_displays, clock(), columns()};
    floating.content = contentHook(self);
    floating.noteAnchor = [self](const ColumnID& id) -> QWidget* {
        return self && self->m_body ? self->m_body->columns()->cards().value(id) : nullptr;
    };
    floating.menuKey = [self](const QKeyEvent& event, QWidget* window) {
        return self && self->m_mainMenu && self->m_mainMenu->performForPanel(event, window);
    };
    floating.testMode = testMode();
    m_floating = std::make_unique<FloatingController>(std::move(floating));
    connectCards(this, m_floating.get());
    connect(m_floating.get(), &FloatingController::usage, this, &AppController::usage);
    m_profiles = add<ProfilesModule>();
    m_settingsWindow = add<SettingsModule>();
    connect(m_settingsWindow, &SettingsModule::windowMade, this, [this](SettingsWindowController* window) {
        if (m_mainMenu)
            m_mainMenu->addTo(window->window());
        emit settingsWindowMade();
    });
    updateSidebarPages();
    updateSidebarProfiles();

    installPanelKeys();

    columns().refresh();
    observeSettings();
    setUpLoginBar();

    if (!testMode()) {
        startEdgeSensor();
        makeStatusItem();
        m_calendar->meetings()->update();
    }

    m_panelPrewarm = clock().schedule(1.0, false, 0, [self] {
        if (self)
            self->panel().prewarm();
    });

    if (!testMode()) {
        if (m_settings->value(Setting::welcomeShown())) {
            scheduleSettingsPrewarm(5.0);
        } else {
            Dialogs::fromRunLoop([self] {
                if (!self)
                    return;
                self->loginItem().askAtFirstStart();
                self->showSettings(std::nullopt, QGuiApplication::queryKeyboardModifiers());
            });
        }
    }

    for (const auto& module : m_modules)
        module->appStarted();
    usage(QStringLiteral("app.launched"));
}

AppContext AppController::context() {
    return AppContext{m_buildInfo, m_options, m_dataRoot, *m_settings, *m_displays, dialogs(),
                      clock(),     hotKeys(), handOff(),  m_trace,     m_events,    *this};
}

template <typename Module, typename... Arguments> Module* AppController::add(Arguments&&... arguments) {
    auto module = std::make_unique<Module>(context(), std::forward<Arguments>(arguments)...);
    Module* made = module.get();
    m_modules.push_back(std::move(module));
    made->start();
    return made;
}

void AppController::publishScripting() {
    if (m_scripting)
        return;
    m_scriptingTarget = std::make_unique<AppScriptingTarget>(*this);
    m_scripting = std::make_unique<ScriptingService>(m_scriptingTarget.get());
    m_scripting->publish(QDBusConnection::sessionBus(), m_buildInfo.bundleIdentifier);
}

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

void AppController::meetingTextChanged(const std::optional<QString>& text) {
    m_meetingText = text;
    applyMeetingText();
}

// MARK: services made on first use

PanelController& AppController::panel() {
    if (!m_panel) {
        PanelController::Services services{*m_settings,       *m_displays,        clock(),
                                           *m_platform.focus, *m_platform.events, testMode()};
        QPointer<AppController> self(this);
        PanelController::Hooks hooks;
        hooks.reduceMotion = [self] { return self && self->m_look && self->m_look->reduceMotion(); };
        hooks.statusItemContains = [self](const QPointF& point) {
            return self && self->statusItemContains(point);
        };
        m_panel =
            std::make_unique<PanelController>(services, m_platform.makePanelSurface(), std::move(hooks));
        connect(m_panel.get(), &PanelController::usage, this, &AppController::usage);
        connect(m_panel.get(), &PanelController::contentFocusRequested, this,
                &AppController::focusPanelContent);
        connect(m_panel.get(), &PanelController::displaysChanged, this, [this] {
            if (m_floating)
                m_floating->screensChanged();
            emit m_events.screensChanged();
        });
        connect(m_panel.get(), &PanelController::noteCloseRequested, this, [this] {
            if (m_columns)
                m_columns->closeNote();
        });
    }
    return *m_panel;
}

ColumnsController& AppController::columns() {
    if (m_columns)
        return *m_columns;
    QPointer<AppController> self(this);
    ColumnsContainerView::Services views;
    views.content = contentHook(self);
    views.allColumns = [self] {
        QList<ColumnID> all = ColumnID::builtIn;
        if (self)
            for (const PageColumn& column : self->m_settings->value(Setting::pageColumns()))
                all.append(column.columnID());
        return all;
    };
    views.layoutMode = [self] {
        return self ? self->m_settings->value(Setting::layoutMode()) : LayoutMode::columns;
    };
    views.mayAnimate = [self] {
        return self && !Headless::isOn() && !(self->m_look && self->m_look->reduceMotion());
    };
    SidebarView* sidebar = makeSidebar();
    auto* body = new PanelBodyView(*m_settings, std::move(views), sidebar);
    connectCards(this, body->columns());
    connect(body, &PanelBodyView::columnsResized, this, [this](const QSizeF& size) {
        if (m_columnsReady && m_columns)
            m_columns->setAvailable(size);
    });
    connect(body->resizeHandle(), &PanelResizeHandle::resizeRequested, this,
            [this](double height, bool isFinal) { panel().resize(height, isFinal); });
    connect(body->resizeHandle(), &PanelResizeHandle::resetRequested, this,
            [this] { panel().resetHeight(); });
    connect(body->resizeHandle(), &PanelResizeHandle::draggingChanged, this,
            [this](bool dragging) { panel().resizeDragging(dragging); });
    m_body = body;
    if (auto* window = dynamic_cast<PanelWindow*>(&panel().surface()))
        window->content().setBody(body);
    else
        m_ownedBody.reset(body);

    ColumnsController::Services services;
    services.columnTitle = columnTitleHook(self);
    QPointer<SidebarView> strip(sidebar);
    services.sidebarAnchor = [strip](const ColumnID& id) { return strip ? strip->noteAnchor(id) : nullptr; };
    services.floatingCard = [self](const ColumnID& id) -> ColumnCardView* {
        FloatingColumnWindow* window = floatingWindow(self, id);
        return window ? window->card() : nullptr;
    };
    services.testMode = testMode();
    m_columns = std::make_unique<ColumnsController>(*m_settings, body->columns(), std::move(services));
    connect(m_columns.get(), &ColumnsController::usage, this, &AppController::usage);
    connect(m_columns.get(), &ColumnsController::columnsUpdated, sidebar, &SidebarView::updateColumns);
    connect(m_columns.get(), &ColumnsController::refreshed, this, [this] {
        if (m_floating)
            m_floating->sync();
    });
    return *m_columns;
}

SidebarView* AppController::makeSidebar() {
    QPointer<AppController> self(this);
    SidebarView::Services bar;
    bar.visibleColumns = [self] {
        return self && self->m_columns ? self->m_columns->visible() : QList<ColumnID>();
    };
    bar.columnTitle = columnTitleHook(self);
    bar.dragFromSidebar = [self](const ColumnID& id, const QPointF& at, std::function<void(bool)> done) {
        if (self)
            self->dragger().dragFromSidebar(id, at, std::move(done));
        else
            done(false);
    };
    bar.shownProfiles = [self] {
        if (!self || !self->m_profiles)
            return QList<Profile>();
        const ProfileManager& manager = self->m_profiles->manager();
        return manager.shown(manager.screenWidth());
    };
    bar.activeProfileID = [self] {
        return self && self->m_profiles ? self->m_profiles->manager().active().id : QString();
    };
    bar.appMenu = [self]() -> std::unique_ptr<QMenu> {
        if (!self)
            return nullptr;
        std::unique_ptr<QMenu> menu = AppMenu::make(self->appMenuHooks(), self->m_buildInfo.channel);
        self->connectAppMenu(*AppMenu::of(*menu));
        return menu;
    };
    bar.majorVersion = m_buildInfo.majorVersion();
    auto* sidebar = new SidebarView(*m_settings, std::move(bar));
    connect(sidebar, &SidebarView::columnToggleRequested, this,
            [this](const ColumnID& id) { columns().sidebarClicked(id); });
    // The page manager's moves are plain moves within "pages.columns"; adding and grouping pages,
    // site icons and the pages' own menus come with the page columns.
    connect(sidebar, &SidebarView::pageColumnMoved, this, [this](int from, int to) {
        m_settings->modify(Setting::pageColumns(),
                           [&](QList<PageColumn>& all) { all = moving(all, from, to); });
    });
    connect(sidebar, &SidebarView::pagesGrouped, this, [this](const QString& id, const QString& onto) {
        m_trace.note(QStringLiteral("pages.group ") + id + u' ' + onto);
    });
    connect(sidebar, &SidebarView::addPageFormRequested, this,
            [this] { m_trace.note(QStringLiteral("pages.showAddForm")); });
    connect(sidebar, &SidebarView::profileSwitchRequested, this, [this](const QString& id) {
        if (!m_profiles)
            return;
        ProfileManager& manager = m_profiles->manager();
        for (const Profile& profile : manager.shown(manager.screenWidth()))
            if (profile.id == id)
                return manager.switchTo(profile, true);
    });
    connect(sidebar, &SidebarView::addProfileFormRequested, this,
            [this] { m_trace.note(QStringLiteral("profiles.showAddForm")); });
    connect(sidebar, &SidebarView::profilesReordered, this,
            [this](const QStringList& ids) { ProfileOrder::store(*m_settings, ids); });
    connect(sidebar, &SidebarView::settingsRequested, this,
            [this](Qt::KeyboardModifiers modifiers) { showSettings(std::nullopt, modifiers); });
    connect(sidebar, &SidebarView::feedbackRequested, this, &AppController::sendFeedback);
    return sidebar;
}

MemoryTrimmer& AppController::memory() {
    if (!m_memory) {
        QPointer<AppController> self(this);
        m_memory = std::make_unique<MemoryTrimmer>(clock(), m_platform.makePressure(), [self] {
            if (self)
                emit self->m_events.memoryLow();
        });
    }
    return *m_memory;
}

ColumnDragger& AppController::dragger() {
    if (m_dragger)
        return *m_dragger;
    QPointer<AppController> self(this);
    ColumnDragger::Services services;
    services.clock = &clock();
    services.container = [self]() -> ColumnsContainerView* {
        return self && self->m_body ? self->m_body->columns() : nullptr;
    };
    services.panelClosed = [self] {
        return !self || self->panel().state() == PanelController::State::closed;
    };
    services.panelDisplay = [self] { return self ? self->panel().display() : std::nullopt; };
    services.openPanelForDrop = [self](const DisplayInfo& display) {
        if (self)
            self->panel().open(PanelOpenReason::drop, display);
    };
    services.stepAside = [self] {
        if (self)
            self->panel().close(PanelCloseReason::stepAside);
    };
    services.dragHold = [self](bool on) {
        if (!self)
            return;
        if (on)
            self->panel().holds().begin(PanelHolds::drag);
        else
            self->panel().holds().end(PanelHolds::drag);
    };
    services.displays = [self] { return self ? self->displays().all() : QList<DisplayInfo>(); };
    services.coordinates = [self] {
        return self ? self->displays().coordinates() : ScreenCoordinates(QRectF());
    };
    services.place = [self](const ColumnID& id, const LayoutPlacement& placement) {
        if (self)
            self->columns().place(id, placement);
    };
    services.refresh = [self] {
        if (self)
            self->columns().refresh();
    };
    services.columnTitle = columnTitleHook(self);
    services.floatColumn = [self](const ColumnID& id, const QRectF& frame) {
        if (self && self->m_floating)
            self->m_floating->floatColumn(id, frame);
    };
    services.floatColumnAt = [self](const ColumnID& id, const QPointF& point, const QSizeF& size) {
        if (self && self->m_floating)
            self->m_floating->floatColumnAt(id, point, size);
    };
    services.save = [self](const ColumnID& id, const QRectF& frame) {
        if (self && self->m_floating)
            self->m_floating->save(id, frame);
    };
    services.floatingFrame = [self](const ColumnID& id) -> std::optional<QRectF> {
        FloatingColumnWindow* window = floatingWindow(self, id);
        return window ? std::optional<QRectF>(window->frame()) : std::nullopt;
    };
    services.windowFrame = [](FloatingColumnWindow* window) { return window->frame(); };
    services.setWindowFrame = [](FloatingColumnWindow* window, const QRectF& frame) {
        window->setFrame(frame);
    };
    services.userSizing = [](FloatingColumnWindow* window, bool begin) {
        if (begin)
            window->beginUserSizing();
        else
            window->endUserSizing();
    };
    if (!testMode() && m_platform.events) {
        services.pointer = [] { return QPointF(QCursor::pos()); };
        services.buttonsDown = [self] { return self && self->m_platform.events->mouseButtonsDown(); };
    }
    m_dragger = std::make_unique<ColumnDragger>(std::move(services));
    return *m_dragger;
}

LoginItemController& AppController::loginItem() {
    if (!m_loginItem) {
        QPointer<AppController> self(this);
        m_loginItem = std::make_unique<LoginItemController>(*m_settings, dialogs(), testMode(),
                                                            m_platform.loginItems, usageHook(self));
    }
    return *m_loginItem;
}

// MARK: look and keys

void AppController::readShortcutOverrides() {
    Shortcuts::setOverrides(m_settings->value(Setting::shortcuts()));
}

void AppController::registerPanelHotKey() {
    m_panelHotKey.reset();
    if (testMode())
        return;
    const std::optional<ShortcutKey> key = Shortcuts::currentKey(u"global.togglePanel");
    if (!key)
        return;
    QPointer<AppController> self(this);
    auto made = GlobalHotKey::create(hotKeys(), *key, [self] {
        if (self)
            self->panel().toggle(PanelOpenReason::shortcut);
    });
    if (made)
        m_panelHotKey = std::move(*made);
}

bool AppController::panelKey(const KeyPress& event) {
    if (Shortcuts::matches(u"panel.nextColumn", event)) {
        focusColumn(+1);
        return true;
    }
    if (Shortcuts::matches(u"panel.previousColumn", event)) {
        focusColumn(-1);
        return true;
    }
    for (const bool backwards : {false, true}) {
        if (!Shortcuts::matches(backwards ? u"profiles.previous" : u"profiles.next", event))
            continue;
        if (!m_profiles)
            return true;
        ProfileManager& manager = m_profiles->manager();
        const QList<Profile> shown = manager.shown(manager.screenWidth());
        if (const std::optional<Profile> next = ProfileManager::next(manager.active().id, shown, backwards))
            manager.switchTo(*next, true);
        return true;
    }
    // The profile numbers go with the key named "control", which is Super here.
    if (KeyPress::shortcutModifiers(event.modifiers) == Qt::MetaModifier) {
        const QString characters = event.unmodifiedText.isEmpty() ? event.text : event.unmodifiedText;
        bool isNumber = false;
        const int number = characters.toInt(&isNumber);
        if (isNumber && number >= 1 && number <= 9 && characters.size() == 1) {
            if (m_profiles)
                m_profiles->manager().select(number);
            return true;
        }
    }
    return false;
}

void AppController::panelFlagsChanged(Qt::KeyboardModifiers modifiers) {
    const bool showsNumbers = KeyPress::shortcutModifiers(modifiers) == Qt::MetaModifier;
    if (showsNumbers == m_showsProfileNumbers)
        return;
    m_showsProfileNumbers = showsNumbers;
    updateSidebarProfiles();
}

// MARK: settings window

void AppController::showSettings(const std::optional<QString>& pane, Qt::KeyboardModifiers modifiers) {
    if (!m_settingsWindow)
        return;
    closePanel(PanelCloseReason::settings);
    SettingsWindowController& window = m_settingsWindow->makeWindow();
    // "option" and "command" are Alt and Ctrl here.
    const bool revealKeys = modifiers.testFlag(Qt::AltModifier) && modifiers.testFlag(Qt::ControlModifier);
    if (revealKeys || m_settings->value(Setting::updatesTestChannel()))
        window.setRevealsTestVersions(true);
    if (pane)
        window.select(*pane);
    window.show(!testMode());
    usage(QStringLiteral("settings.opened"));
}

bool AppController::settingsPrewarmWanted() const {
    return m_settingsWindow && !m_settingsWindow->window() &&
           (!m_panel || m_panel->state() == PanelController::State::closed) &&
           !m_platform.events->mouseButtonsDown();
}

void AppController::prewarmSettings() {
    if (!m_settingsWindow || m_settingsWindow->window())
        return;
    panel().prewarm();
    m_settingsWindow->makeWindow().layoutIfNeeded();
}

void AppController::scheduleSettingsPrewarm(double seconds) {
    QPointer<AppController> self(this);
    m_settingsPrewarm = clock().schedule(seconds, false, 0, [self] {
        if (!self)
            return;
        // Runs at once when the user has been idle 3 s and it is still wanted, else checks every second.
        self->userIdle().after(
            3.0, [self] { return self && self->settingsPrewarmWanted(); },
            [self] {
                if (self)
                    self->prewarmSettings();
            });
    });
}

// MARK: login bar

void AppController::setUpLoginBar() {
    // The binding wires the bar's buttons and keeps its words and place in step with the login item
    // and "general.loginBarDismissed".
    if (!m_body || !m_body->loginBar())
        return;
    QPointer<PanelBodyView> body(m_body);
    m_loginBar =
        std::make_shared<LoginBarBinding>(loginItem(), *m_settings, *m_body->loginBar(), [body](bool shows) {
            if (!body)
                return;
            body->showsLoginBar = shows;
            body->updateBars();
        });
}

// MARK: settings observation

void AppController::observeSettings() {
    m_look->readIntoTheme();
    // The observations end with this controller, so their reactions need no guard.
    const auto observe = [this](std::initializer_list<AnySettingKey> keys, auto reaction) {
        m_observations.push_back(m_settings->observe(
            QList<AnySettingKey>(keys), [this, reaction](const QString& name) { reaction(*this, name); }));
    };

    observe({Setting::panelStyle().erased(), Setting::colourWash().erased(), Setting::highContrast().erased(),
             Setting::textSize().erased()},
            [](AppController& app, const QString& name) { app.lookChanged(name); });
    observe({Setting::theme().erased()},
            [](AppController& app, const QString&) { app.m_look->applyTheme(); });
    observe({Setting::visibleColumns().erased(), Setting::keepMinimumWidth().erased(),
             Setting::minimumColumnWidth().erased(), Setting::layoutMode().erased(),
             Setting::floatingColumns().erased()},
            [](AppController& app, const QString&) { app.columns().refresh(); });
    observe({Setting::floatingFade().erased(), Setting::floatingFadeOpacity().erased()},
            [](AppController& app, const QString&) {
                if (app.m_floating)
                    app.m_floating->fadeChanged();
            });
    observe({Setting::panelHeight().erased()}, [](AppController& app, const QString&) {
        if (app.m_panel)
            app.m_panel->refreshLayout();
    });
    readShortcutOverrides();
    observe({Setting::shortcuts().erased()},
            [](AppController& app, const QString&) { app.shortcutsChanged(); });
    observe({Setting::profiles().erased(), Setting::activeProfile().erased(),
             Setting::profilesOnlyFitting().erased()},
            [](AppController& app, const QString&) { app.updateSidebarProfiles(); });
    observe({Setting::pageColumns().erased()},
            [](AppController& app, const QString&) { app.pageColumnsChanged(); });
    observe({Setting::showMenuBarIcon().erased()},
            [](AppController& app, const QString&) { app.applyStatusItemVisibility(); });
    m_observations.push_back(m_settings->observe(std::nullopt, [this](const QString& name) {
        usage(QStringLiteral("setting.changed"), {{QStringLiteral("name"), name}});
    }));
}

void AppController::lookChanged(const QString& name) {
    if (m_look->settingChanged(name))
        emit m_events.textSizeChanged();
    if (m_body)
        m_body->applyLook();
    columns().refresh();
    updateSidebarProfiles();
    emit m_events.lookChanged();
}

void AppController::shortcutsChanged() {
    readShortcutOverrides();
    registerPanelHotKey();
    emit m_events.shortcutsChanged();
    for (const auto& [id, content] : m_contents)
        if (content->headerNeedsUpdate)
            content->headerNeedsUpdate();
}

void AppController::pageColumnsChanged() {
    QSet<ColumnID> kept;
    for (const PageColumn& column : m_settings->value(Setting::pageColumns()))
        kept.insert(column.columnID());
    std::erase_if(m_contents,
                  [&](const auto& entry) { return !entry.first.isBuiltIn() && !kept.contains(entry.first); });
    updateSidebarPages();
    columns().refresh();
    emit m_events.pageColumnsChanged();
}

// MARK: column contents and focus

std::shared_ptr<ColumnContent> AppController::columnContent(const ColumnID& id) {
    auto found = m_contents.find(id);
    if (found == m_contents.end())
        found = m_contents.emplace(id, makeContent(id)).first;
    return found->second;
}

std::shared_ptr<ColumnContent> AppController::makeContent(const ColumnID& id) {
    for (const auto& module : m_modules)
        if (std::shared_ptr<ColumnContent> content = module->makeContent(id))
            return content;
    const ColumnInfo info = ColumnInfo::of(id);
    return std::make_shared<PlaceholderContent>(info.title,
                                                new PlaceholderView(info.symbol, info.title, QString()));
}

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

void AppController::focusPanelContent() {
    QWidget* window = panel().surface().window();
    if (!window)
        return;
    if (QWidget* focused = window->focusWidget(); focused && focused != window)
        return;
    const QList<ColumnID> shown = columns().fit().shown;
    if (shown.isEmpty())
        return;
    if (QWidget* preferred = columnContent(shown.first())->preferredFirstResponder())
        preferred->setFocus(Qt::OtherFocusReason);
}

void AppController::focusColumn(int step) {
    QWidget* window = panel().surface().window();
    const QList<ColumnID> shown = columns().fit().shown;
    if (!window || shown.isEmpty())
        return;
    const qsizetype count = shown.size();
    QWidget* focused = window->focusWidget();
    qsizetype position = step > 0 ? -1 : count;
    for (qsizetype index = 0; focused && index < count; ++index) {
        QWidget* view = columnContent(shown.at(index))->view();
        if (view && (view == focused || view->isAncestorOf(focused))) {
            position = index;
            break;
        }
    }
    for (qsizetype attempt = 0; attempt < count; ++attempt) {
        position = ((position + step) % count + count) % count;
        const ColumnID& id = shown.at(position);
        QWidget* preferred = columnContent(id)->preferredFirstResponder();
        if (!preferred || preferred->window() != window || preferred->focusPolicy() == Qt::NoFocus ||
            !preferred->isEnabled())
            continue;
        preferred->setFocus(Qt::OtherFocusReason);
        if (window->focusWidget() != preferred)
            continue;
        A11y::announce(columnTitle(id), 0.15);
        return;
    }
}

// MARK: application actions

QString AppController::aboutCredits() const {
    //: About window: the version, then the build number
    QString credits = tr("Version %1 (%2)").arg(m_buildInfo.version, m_buildInfo.build);
    if (m_buildInfo.commit)
        credits += QStringLiteral(" · ") + *m_buildInfo.commit;
    return credits;
}

bool AppController::panelShown() const {
    return m_panel && m_panel->state() != PanelController::State::closed;
}

void AppController::closePanel(PanelCloseReason reason) {
    if (panelShown())
        m_panel->close(reason);
}

PanelHoldTracker* AppController::panelHolds() {
    return m_panel ? &m_panel->holds() : nullptr;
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

void AppController::openWebsite() {
    if (testMode())
        return;
    handOff().open({QUrl(QString::fromLatin1(website))});
}

void AppController::sendFeedback() {
    if (m_feedback)
        m_feedback->sendFeedback();
}

void AppController::usage(const QString& event, const UsageLog::Fields& fields) {
    if (m_usageLog)
        m_usageLog->record(event, fields);
}

void AppController::quit() {
    QPointer<AppController> self(this);
    Dialogs::fromRunLoop([self] {
        if (self)
            emit self->quitRequested();
    });
}

void AppController::newNoteFromOutside(const QString& text) {
    auto* notesController = dynamic_cast<NotesController*>(columnContent(ColumnID::notes).get());
    if (!notesController)
        return;
    if (columns().visible().contains(ColumnID::notes) && !testMode())
        panel().open(PanelOpenReason::drop);
    notesController->newNote(text);
}

// MARK: save on quit

QFuture<SaveResult> AppController::settingsFlush() {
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

QFuture<SaveResult> AppController::clipboardFlush() {
    return m_clipboard ? m_clipboard->flush() : readyFuture<SaveResult>({});
}

// Notes first (their checkpoint, then the notes themselves), then the clipboard history and the
// settings, then the logs and the sign-ins on their way to the keyring. Each step answers through
// this controller's event loop, so it is there when they do.
QFuture<SaveResult> AppController::prepareForTermination() {
    struct Save {
        QPromise<SaveResult> promise;
        std::vector<SaveError> errors;
        QFuture<SaveResult> notes;
        QFuture<SaveResult> clipboard;
        QFuture<SaveResult> settings;
    };
    auto save = std::make_shared<Save>();
    save->promise.start();

    const auto finish = [save] {
        save->promise.addResult(QuitSaveErrors::combine(std::move(save->errors)));
        save->promise.finish();
    };
    const auto collectInto = [save](const std::optional<SaveResult>& result, const char* what) {
        collect(save->errors, result, what);
    };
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
    const auto saveAll = [this, save, collectInto, flushLogs] {
        const std::shared_ptr<NotesController> notesColumn = m_notes ? m_notes->column() : nullptr;
        save->notes = notesColumn ? notesColumn->flush() : readyFuture<SaveResult>({});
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

    if (const auto notesColumn = m_notes ? m_notes->column() : nullptr)
        await<SaveResult>(notesColumn->checkpointForTermination(), this,
                          [collectInto, saveAll](std::optional<SaveResult> checkpoint) {
                              collectInto(checkpoint, "notes checkpoint");
                              saveAll();
                          });
    else
        saveAll();
    return save->promise.future();
}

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

// MARK: the panel's look, the sidebar, the edge sensor, the menus and the status item

namespace brindlet {

void AppController::makeMainMenu() {
    m_mainMenu = std::make_unique<MainMenu>(MainMenuHooks{}, m_buildInfo.channel);
    connect(m_mainMenu.get(), &MainMenu::aboutRequested, this, &AppController::showAbout);
    connect(m_mainMenu.get(), &MainMenu::updateCheckRequested, this, &AppController::checkForUpdates);
    connect(m_mainMenu.get(), &MainMenu::feedbackRequested, this, &AppController::sendFeedback);
    connect(m_mainMenu.get(), &MainMenu::settingsRequested, this,
            [this] { showSettings(std::nullopt, QGuiApplication::queryKeyboardModifiers()); });
    connect(m_mainMenu.get(), &MainMenu::quitRequested, this, &AppController::quit);
}

void AppController::installPanelKeys() {
    auto* window = dynamic_cast<PanelWindow*>(&panel().surface());
    if (!window)
        return;
    QPointer<AppController> self(this);
    window->onKeyDown = [self](QKeyEvent& event) { return self && self->panelKey(KeyEvents::press(event)); };
    connect(window, &PanelWindow::modifiersChanged, this, &AppController::panelFlagsChanged);
    if (m_mainMenu)
        m_mainMenu->addTo(window);
}

void AppController::updateSidebarPages() {
    m_trace.note(QStringLiteral("sidebar.updatePages"));
    if (auto* sidebar = m_body ? qobject_cast<SidebarView*>(m_body->sidebar()) : nullptr)
        sidebar->updatePages();
}

void AppController::updateSidebarProfiles() {
    m_trace.note(QStringLiteral("sidebar.updateProfiles"));
    auto* sidebar = m_body ? qobject_cast<SidebarView*>(m_body->sidebar()) : nullptr;
    if (!sidebar)
        return;
    sidebar->showsProfileNumbers = m_showsProfileNumbers;
    sidebar->updateProfiles();
}

void AppController::startEdgeSensor() {
    auto sensor = std::make_shared<EdgeSensor>(*m_settings, *m_displays, std::make_unique<X11EdgeInput>());
    connect(sensor.get(), &EdgeSensor::openByScrollRequested, this,
            [this](std::optional<DisplayInfo> display) { panel().open(PanelOpenReason::scroll, display); });
    connect(sensor.get(), &EdgeSensor::closeByScrollRequested, this,
            [this] { panel().requestClose(PanelCloseReason::scrollUp); });
    connect(sensor.get(), &EdgeSensor::openByDropRequested, this,
            [this](const DisplayInfo& display) { panel().open(PanelOpenReason::drop, display); });
    sensor->start();
    m_sensor = std::move(sensor);
}

AppMenuHooks AppController::appMenuHooks() {
    QPointer<AppController> self(this);
    AppMenuHooks hooks;
    hooks.panelShowsOpen = [self] {
        if (!self || !self->m_panel)
            return false;
        const PanelController::State state = self->m_panel->state();
        return state == PanelController::State::opening || state == PanelController::State::open;
    };
    hooks.meeting = [self]() -> std::optional<MeetingMenuItems> {
        MeetingWatcher* meetings = self && self->m_calendar ? self->m_calendar->meetings() : nullptr;
        if (!meetings || !meetings->shown())
            return std::nullopt;
        MeetingMenuItems items;
        items.title = meetings->shown()->title;
        if (const auto& joinable = meetings->joinableMeeting())
            items.joinTitle = joinable->title;
        QPointer<CalendarModule> calendar(self->m_calendar);
        items.hide = [calendar] {
            if (calendar)
                calendar->meetings()->hideShown();
        };
        items.join = [calendar] {
            if (!calendar)
                return;
            if (const auto& joinable = calendar->meetings()->joinableMeeting())
                calendar->service().join(joinable->callLink);
        };
        return items;
    };
    hooks.pagesMenu = [self]() -> std::unique_ptr<QMenu> {
        auto* sidebar = self && self->m_body ? qobject_cast<SidebarView*>(self->m_body->sidebar()) : nullptr;
        if (!sidebar || !sidebar->pagesCollapsed() || !sidebar->pagesButton()->isHidden())
            return nullptr;
        return sidebar->pagesMenu(sidebar->settingsButton());
    };
    return hooks;
}

void AppController::connectAppMenu(AppMenu& menu) {
    connect(&menu, &AppMenu::togglePanelRequested, this, [this] { panel().toggle(PanelOpenReason::menu); });
    connect(&menu, &AppMenu::closePanelRequested, this, [this] { closePanel(PanelCloseReason::menu); });
    connect(&menu, &AppMenu::settingsRequested, this,
            [this](Qt::KeyboardModifiers modifiers) { showSettings(std::nullopt, modifiers); });
    connect(&menu, &AppMenu::aboutRequested, this, &AppController::showAbout);
    connect(&menu, &AppMenu::updateCheckRequested, this, [this] {
        if (m_feedback)
            m_feedback->updates().check();
    });
    connect(&menu, &AppMenu::feedbackRequested, this, &AppController::sendFeedback);
    connect(&menu, &AppMenu::quitRequested, this, &AppController::quit);
}

void AppController::makeStatusItem() {
    m_statusItem = std::make_shared<StatusItemController>(appMenuHooks(), m_buildInfo.channel);
    // The status item's menu lives as long as the status item.
    connectAppMenu(m_statusItem->appMenu());
    applyStatusItemVisibility();
    applyMeetingText();
}

void AppController::applyStatusItemVisibility() {
    if (m_statusItem)
        m_statusItem->setVisible(m_settings->value(Setting::showMenuBarIcon()));
}

void AppController::applyMeetingText() {
    if (m_statusItem)
        m_statusItem->setMeeting(m_meetingText);
}

bool AppController::statusItemContains(const QPointF& point) const {
    if (!m_statusItem)
        return false;
    return m_statusItem->contains(m_displays->coordinates().toQt(point));
}

} // namespace brindlet
