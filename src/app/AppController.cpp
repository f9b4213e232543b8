#include "app/AppController.h"

#include "app/Columns/ColumnInfo.h"
#include "app/Columns/ColumnsContainerView.h"
#include "app/Columns/ColumnsController.h"
#include "app/Columns/Drag/ColumnDragger.h"
#include "app/Columns/PlaceholderContent.h"
#include "app/Columns/PlaceholderView.h"
#include "app/Environment/CalendarController.h"
#include "app/Environment/CalendarService.h"
#include "app/Environment/ClipboardController.h"
#include "app/Environment/ClipboardService.h"
#include "app/Environment/Diagnostics.h"
#include "app/Environment/FeedbackLink.h"
#include "app/Environment/FilesController.h"
#include "app/Environment/HistoryWindowController.h"
#include "app/Environment/MeetingWatcher.h"
#include "app/Environment/NotesController.h"
#include "app/Environment/PageColumnController.h"
#include "app/Environment/PageManager.h"
#include "app/Environment/Pasteboard.h"
#include "app/Environment/ProfileManager.h"
#include "app/Environment/SettingsWindowController.h"
#include "app/Environment/ShelfServices.h"
#include "app/Environment/UpdateDriver.h"
#include "app/Environment/Updates.h"
#include "app/Floating/FloatingColumnWindow.h"
#include "app/Floating/FloatingController.h"
#include "app/Login/LoginBarBinding.h"
#include "app/Login/LoginItemController.h"
#include "app/Look/DesktopLookProvider.h"
#include "app/Look/LookProvider.h"
#include "app/Look/Theme.h"
#include "app/Menu/MainMenu.h"
#include "app/Panel/DesktopEvents.h"
#include "app/Panel/PanelBodyView.h"
#include "app/Panel/PanelContentView.h"
#include "app/Panel/PanelController.h"
#include "app/Panel/PanelResizeHandle.h"
#include "app/Panel/PanelSurface.h"
#include "app/Panel/PanelWindow.h"
#include "app/Scripting/ScriptingService.h"
#include "app/Sensor/EdgeSensor.h"
#include "app/Sensor/X11EdgeInput.h"
#include "app/Sidebar/ProfileOrder.h"
#include "app/Sidebar/SidebarButton.h"
#include "app/Sidebar/SidebarView.h"
#include "app/StatusItem/AppMenu.h"
#include "app/StatusItem/StatusItemController.h"
#include "app/System/AppScriptingTarget.h"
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
#include <QPalette>
#include <QResizeEvent>
#include <QStyle>
#include <QWidget>

namespace brindlet {

namespace {

SaveError settingsError(const SettingsFile::Error& error) {
    return SaveError{QString::fromLatin1(error.name()), qint64(error.kind), error.description(), {}};
}

// A step that ended without telling whether it saved counts as failed.
SaveError unfinished(const char* what) {
    return SaveError{QStringLiteral("AppController::stepUnfinished"),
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

// The header hooks of every column card, in the panel or in a floating window.
ColumnCardView::Hooks cardHooks(WeakApp self) {
    ColumnCardView::Hooks hooks;
    hooks.close = [self](const ColumnID& id, QWidget* from) {
        if (self && self->columnsIfMade())
            self->columnsIfMade()->closeColumnClicked(id, from);
    };
    hooks.windowButton = [self](ColumnCardView* card) {
        FloatingController* floating = self ? self->floating() : nullptr;
        if (!floating || !card)
            return;
        if (card->isFloating())
            floating->dock(card->column());
        else
            floating->floatColumnFrom(card->column(), self->displays().coordinates().fromQt(QRectF(
                                                          card->mapToGlobal(QPointF(0, 0)), card->size())));
    };
    hooks.drag = [self](ColumnCardView* card, QMouseEvent* event) {
        if (!self || !card || event->button() != Qt::LeftButton)
            return;
        FloatingColumnWindow* window = nullptr;
        if (card->isFloating()) {
            if (!self->floating())
                return;
            window = floatingWindow(self, card->column());
        }
        self->dragger().drag(card->column(), card, event->globalPosition(), window);
    };
    return hooks;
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
    m_settingsWindow.reset();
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
    readLookIntoTheme();
    if (m_buildInfo.flavor == BuildFlavor::dev && !testMode())
        m_usageLog = std::make_unique<UsageLog>(m_dataRoot.usageLogFolder());
    Headless::setOn(testMode());
    applyTheme();
    makeMainMenu();
    updates();
    loginItem();
    diagnostics();
    services();

    QPointer<AppController> self(this);
    PanelController& panelController = panel();
    panelController.onStateChange =
        [self, chained = std::move(panelController.onStateChange)](PanelController::State state) {
            if (chained)
                chained(state);
            if (self)
                self->panelStateChanged(int(state));
        };

    memory().start();
    pages().start();
    pages().onIconChange = [self] {
        if (self)
            self->updateSidebarPages();
    };
    clipboard().start();
    readShortcutOverrides();
    m_historyWindow = std::make_unique<HistoryWindowController>(*this, clipboard());
    registerPanelHotKey();
    calendar().start();

    auto watcher = std::make_unique<MeetingWatcher>(*this, calendar());
    watcher->onStatusChange = [self](const std::optional<QString>& text) {
        if (self)
            self->meetingTextChanged(text);
    };
    watcher->start();
    m_meetings = std::move(watcher);

    columns();
    m_columnsReady = true;
    FloatingController::Services floating{*m_settings, *m_displays, clock(), columns()};
    floating.content = contentHook(self);
    floating.cardHooks = cardHooks(self);
    floating.usage = usageHook(self);
    floating.noteAnchor = [self](const ColumnID& id) -> QWidget* {
        return self && self->m_body ? self->m_body->columns()->cards().value(id) : nullptr;
    };
    floating.menuKey = [self](const QKeyEvent& event, QWidget* window) {
        return self && self->m_mainMenu && self->m_mainMenu->performForPanel(event, window);
    };
    floating.testMode = testMode();
    m_floating = std::make_unique<FloatingController>(std::move(floating));
    profiles().start();
    updateSidebarPages();
    updateSidebarProfiles();

    installPanelKeys();

    columns().refresh();
    observeSettings();
    setUpLoginBar();

    if (!testMode()) {
        startEdgeSensor();
        makeStatusItem();
        m_meetings->update();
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

    updates().start();
    usage(QStringLiteral("app.launched"));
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
    if (state == State::closed || state == State::opening)
        pages().panelVisibilityChanged(state == State::opening);
    if (state == State::closing)
        if (NotesController* notesController = notes())
            notesController->saveOpenNote();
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
        hooks.usage = usageHook(self);
        hooks.focusPanelContent = [self] {
            if (self)
                self->focusPanelContent();
        };
        hooks.screensChanged = [self] {
            if (!self)
                return;
            if (self->m_floating)
                self->m_floating->screensChanged();
            if (self->m_pages)
                self->m_pages->screensChanged();
        };
        hooks.closeNote = [self] {
            if (self && self->m_columns)
                self->m_columns->closeNote();
        };
        hooks.reduceMotion = [self] { return self && self->m_look && self->m_look->reduceMotion(); };
        hooks.statusItemContains = [self](const QPointF& point) {
            return self && self->statusItemContains(point);
        };
        m_panel =
            std::make_unique<PanelController>(services, m_platform.makePanelSurface(), std::move(hooks));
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
    views.cardHooks = cardHooks(self);
    views.clock = &clock();
    SidebarView* sidebar = makeSidebar();
    auto* body = new PanelBodyView(*m_settings, std::move(views), sidebar);
    body->onColumnsSize = [self](const QSizeF& size) {
        if (self && self->m_columnsReady && self->m_columns)
            self->m_columns->setAvailable(size);
    };
    body->resizeHandle()->onResize = [self](double height, bool isFinal) {
        if (self)
            self->panel().resize(height, isFinal);
    };
    body->resizeHandle()->onReset = [self] {
        if (self)
            self->panel().resetHeight();
    };
    body->resizeHandle()->onDragging = [self](bool dragging) {
        if (self)
            self->panel().resizeDragging(dragging);
    };
    m_body = body;
    if (auto* window = dynamic_cast<PanelWindow*>(&panel().surface()))
        window->content().setBody(body);
    else
        m_ownedBody.reset(body);

    ColumnsController::Services services;
    services.usage = usageHook(self);
    services.columnTitle = columnTitleHook(self);
    QPointer<SidebarView> strip(sidebar);
    services.sidebarUpdate = [strip](const QSet<ColumnID>& visible, const QSet<ColumnID>& waiting) {
        if (strip)
            strip->updateColumns(visible, waiting);
    };
    services.sidebarAnchor = [strip](const ColumnID& id) { return strip ? strip->noteAnchor(id) : nullptr; };
    services.floatingSync = [self] {
        if (self && self->m_floating)
            self->m_floating->sync();
    };
    services.floatingCard = [self](const ColumnID& id) -> ColumnCardView* {
        FloatingColumnWindow* window = floatingWindow(self, id);
        return window ? window->card() : nullptr;
    };
    services.testMode = testMode();
    m_columns = std::make_unique<ColumnsController>(*m_settings, body->columns(), std::move(services));
    return *m_columns;
}

SidebarView* AppController::makeSidebar() {
    QPointer<AppController> self(this);
    SidebarView::Services bar;
    bar.toggleColumn = [self](const ColumnID& id) {
        if (self)
            self->columns().sidebarClicked(id);
    };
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
    // The page manager's moves are plain moves within "pages.columns"; adding and grouping pages,
    // site icons and the pages' own menus come with the page columns.
    bar.movePageColumn = [self](int from, int to) {
        if (self)
            self->m_settings->modify(Setting::pageColumns(),
                                     [&](QList<PageColumn>& all) { all = moving(all, from, to); });
    };
    bar.groupPages = [self](const QString& id, const QString& onto) {
        if (self)
            self->m_trace.note(QStringLiteral("pages.group ") + id + u' ' + onto);
    };
    bar.showAddPageForm = [self](QWidget*) {
        if (self)
            self->m_trace.note(QStringLiteral("pages.showAddForm"));
    };
    bar.shownProfiles = [self] {
        return self ? self->profiles().shown(self->profiles().screenWidth()) : QList<Profile>();
    };
    bar.activeProfileID = [self] { return self ? self->profiles().active().id : QString(); };
    bar.switchProfile = [self](const QString& id) {
        if (!self)
            return;
        for (const Profile& profile : self->profiles().shown(self->profiles().screenWidth()))
            if (profile.id == id)
                return self->profiles().switchTo(profile, true);
    };
    bar.showAddProfileForm = [self](QWidget*) {
        if (self)
            self->m_trace.note(QStringLiteral("profiles.showAddForm"));
    };
    bar.reorderProfiles = [self](const QStringList& ids) {
        if (self)
            ProfileOrder::store(*self->m_settings, ids);
    };
    bar.showSettings = [self](Qt::KeyboardModifiers modifiers) {
        if (self)
            self->showSettings(std::nullopt, modifiers);
    };
    bar.sendFeedback = [self] {
        if (self)
            self->sendFeedback();
    };
    bar.appMenu = [self] {
        return self ? AppMenu::make(self->appMenuHooks(), self->m_buildInfo.channel) : nullptr;
    };
    bar.majorVersion = m_buildInfo.majorVersion();
    return new SidebarView(*m_settings, std::move(bar));
}

ShelfServices& AppController::services() {
    if (!m_services)
        m_services = std::make_unique<ShelfServices>(*this);
    return *m_services;
}

ClipboardService& AppController::clipboard() {
    if (!m_clipboard)
        m_clipboard = std::make_unique<ClipboardService>(*this, pasteboard());
    return *m_clipboard;
}

MemoryTrimmer& AppController::memory() {
    if (!m_memory) {
        QPointer<AppController> self(this);
        m_memory = std::make_unique<MemoryTrimmer>(clock(), m_platform.makePressure(), [self] {
            if (!self)
                return;
            if (self->m_clipboard)
                self->m_clipboard->emptyCaches();
            if (FilesController* filesController = self->files())
                filesController->emptyThumbnails();
        });
    }
    return *m_memory;
}

CalendarService& AppController::calendar() {
    if (!m_calendar) {
        QPointer<AppController> self(this);
        CalendarService::Callbacks callbacks;
        callbacks.recordUsage = usageHook(self);
        callbacks.openURLs = [self](const QList<QUrl>& urls) {
            if (self)
                self->handOff().open(urls);
        };
        callbacks.openApplication = [self](const QString& application) {
            if (self)
                self->handOff().openApplication(application);
        };
        callbacks.stepAside = [self] {
            if (self && self->m_panel && self->m_panel->state() != PanelController::State::closed)
                self->m_panel->close(PanelCloseReason::stepAside);
        };
        m_calendar =
            std::make_unique<CalendarService>(*m_settings, testMode(), std::move(callbacks), m_trace);
    }
    return *m_calendar;
}

PageManager& AppController::pages() {
    if (!m_pages)
        m_pages = std::make_unique<PageManager>(*this);
    return *m_pages;
}

ProfileManager& AppController::profiles() {
    if (!m_profiles)
        m_profiles = std::make_unique<ProfileManager>(*this);
    return *m_profiles;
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

Updates& AppController::updates() {
    if (!m_updates)
        m_updates = std::make_unique<Updates>(*this, m_makeUpdateDriver);
    return *m_updates;
}

Diagnostics& AppController::diagnostics() {
    if (!m_diagnostics)
        m_diagnostics = std::make_unique<Diagnostics>(*this);
    return *m_diagnostics;
}

Pasteboard& AppController::pasteboard() {
    if (!m_pasteboard) {
        if (testMode()) {
            m_pasteboard = std::make_unique<Pasteboard>(QStringLiteral("app.brindlet.test.") +
                                                        QString::number(QCoreApplication::applicationPid()));
            m_pasteboard->clearContents();
        } else {
            m_pasteboard = std::make_unique<Pasteboard>();
        }
    }
    return *m_pasteboard;
}

// MARK: look and keys

void AppController::readLookIntoTheme() {
    applyLookToTheme();
    Theme::setTextScale(brindlet::scale(m_settings->value(Setting::textSize())));
}

void AppController::applyTheme() {
    if (m_options.appearance == QStringLiteral("light"))
        applyAppearance(ThemeChoice::light);
    else if (m_options.appearance == QStringLiteral("dark"))
        applyAppearance(ThemeChoice::dark);
    else
        applyAppearance(m_settings->value(Setting::theme()));
}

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
        ProfileManager& manager = profiles();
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
            profiles().select(number);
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
    if (m_panel && m_panel->state() != PanelController::State::closed)
        m_panel->close(PanelCloseReason::settings);
    if (!m_settingsWindow) {
        m_settingsWindow = std::make_unique<SettingsWindowController>(*this);
        if (m_mainMenu)
            m_mainMenu->addTo(m_settingsWindow->window());
        emit settingsWindowMade();
    }
    // "option" and "command" are Alt and Ctrl here.
    const bool revealKeys = modifiers.testFlag(Qt::AltModifier) && modifiers.testFlag(Qt::ControlModifier);
    if (revealKeys || m_settings->value(Setting::updatesTestChannel()))
        m_settingsWindow->setRevealsTestVersions(true);
    if (pane)
        m_settingsWindow->select(*pane);
    m_settingsWindow->show(!testMode());
    usage(QStringLiteral("settings.opened"));
}

bool AppController::settingsPrewarmWanted() const {
    return !m_settingsWindow && (!m_panel || m_panel->state() == PanelController::State::closed) &&
           !m_platform.events->mouseButtonsDown();
}

void AppController::prewarmSettings() {
    if (m_settingsWindow)
        return;
    panel().prewarm();
    m_settingsWindow = std::make_unique<SettingsWindowController>(*this);
    m_settingsWindow->layoutIfNeeded();
    emit settingsWindowMade();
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
    readLookIntoTheme();
    QPointer<AppController> self(this);
    const auto observe = [this, self](std::initializer_list<AnySettingKey> keys, auto reaction) {
        m_observations.push_back(
            m_settings->observe(QList<AnySettingKey>(keys), [self, reaction](const QString& name) {
                if (self)
                    reaction(*self, name);
            }));
    };

    observe({Setting::panelStyle().erased(), Setting::colourWash().erased(), Setting::highContrast().erased(),
             Setting::textSize().erased()},
            [](AppController& app, const QString& name) { app.lookChanged(name); });
    observe({Setting::theme().erased()}, [](AppController& app, const QString&) { app.applyTheme(); });
    observe({Setting::visibleColumns().erased(), Setting::keepMinimumWidth().erased(),
             Setting::minimumColumnWidth().erased(), Setting::layoutMode().erased(),
             Setting::floatingColumns().erased()},
            [](AppController& app, const QString&) { app.columns().refresh(); });
    observe({Setting::pagesPauseMediaOnClose().erased()}, [](AppController& app, const QString&) {
        if (app.m_panel && app.m_panel->state() != PanelController::State::closed)
            app.pages().panelVisibilityChanged(true);
    });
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
    m_observations.push_back(m_settings->observe(std::nullopt, [self](const QString& name) {
        if (self)
            self->usage(QStringLiteral("setting.changed"), {{QStringLiteral("name"), name}});
    }));
}

void AppController::lookChanged(const QString& name) {
    if (name == Setting::textSize().name())
        textSizeChanged();
    applyLookToTheme(name == Setting::highContrast().name());
    if (m_body)
        m_body->applyLook();
    columns().refresh();
    updateSidebarProfiles();
    if (NotesController* notesController = notes())
        notesController->reloadList();
    if (auto* clipboardColumn = contentAs<ClipboardController>(ColumnID::clipboard))
        clipboardColumn->refresh();
}

void AppController::textSizeChanged() {
    const double oldScale = Theme::textScale();
    const double newScale = brindlet::scale(m_settings->value(Setting::textSize()));
    Theme::setTextScale(newScale);
    Theme::rescaleText(oldScale, newScale);
    if (FilesController* filesController = files())
        filesController->textSizeChanged();
    if (NotesController* notesController = notes())
        notesController->textSizeChanged();
    if (auto* calendarColumn = contentAs<CalendarController>(ColumnID::calendar))
        calendarColumn->reload();
}

void AppController::shortcutsChanged() {
    readShortcutOverrides();
    registerPanelHotKey();
    if (m_historyWindow)
        m_historyWindow->registerHotKey();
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
    for (const auto& [id, content] : m_contents)
        if (auto* pageColumn = dynamic_cast<PageColumnController*>(content.get()))
            pageColumn->refresh();
}

// MARK: column contents and focus

std::shared_ptr<ColumnContent> AppController::columnContent(const ColumnID& id) {
    auto found = m_contents.find(id);
    if (found == m_contents.end())
        found = m_contents.emplace(id, makeContent(id)).first;
    return found->second;
}

std::shared_ptr<ColumnContent> AppController::makeContent(const ColumnID& id) {
    if (id == ColumnID::files)
        return std::make_shared<FilesController>(*this);
    if (id == ColumnID::notes)
        return std::make_shared<NotesController>(*this);
    if (id == ColumnID::clipboard)
        return std::make_shared<ClipboardController>(*this, clipboard());
    if (id == ColumnID::calendar)
        return std::make_shared<CalendarController>(*this, calendar());
    if (const std::optional<QString> pageColumn = PageColumn::pageColumnID(id))
        return std::make_shared<PageColumnController>(*this, *pageColumn);
    const ColumnInfo info = ColumnInfo::of(id);
    return std::make_shared<PlaceholderContent>(info.title,
                                                new PlaceholderView(info.symbol, info.title, QString()));
}

template <typename T> T* AppController::contentAs(const ColumnID& id) const {
    const auto found = m_contents.find(id);
    return found == m_contents.end() ? nullptr : dynamic_cast<T*>(found->second.get());
}

FilesController* AppController::files() const {
    return contentAs<FilesController>(ColumnID::files);
}

NotesController* AppController::notes() const {
    return contentAs<NotesController>(ColumnID::notes);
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

void AppController::closePanelForMenu() {
    if (m_panel && m_panel->state() != PanelController::State::closed)
        m_panel->close(PanelCloseReason::menu);
}

void AppController::showAbout() {
    closePanelForMenu();
    Alert alert;
    alert.style = Alert::Style::informational;
    alert.message = tr("About Brindlet");
    alert.informativeText = aboutCredits();
    dialogs().run(alert);
}

void AppController::checkForUpdates() {
    closePanelForMenu();
    updates().check();
}

void AppController::openWebsite() {
    if (testMode())
        return;
    handOff().open({QUrl(QString::fromLatin1(website))});
}

void AppController::sendFeedback() {
    closePanelForMenu();
    if (m_buildInfo.channel == DistributionChannel::appStore) {
        usage(QStringLiteral("feedback.opened"), {{QStringLiteral("details"), QStringLiteral("no")}});
        openFeedbackForm(FeedbackLink::base());
        return;
    }
    Alert alert;
    alert.message = tr("Send feedback");
    alert.informativeText = tr("The feedback form opens in your browser with the model, processor, system "
                               "version and screen sizes of "
                               "this computer, and Brindlet’s own crashes and hangs of the last 30 days, to "
                               "help find what went wrong. "
                               "Never your notes, files, clipboard or calendars.");
    //: Button: opens the feedback form
    alert.buttons.append(tr("Open Form"));
    //: Button: opens the feedback form without the details of this computer
    alert.buttons.append(tr("Without Details"));
    alert.buttons.append(tr("Cancel"));
    PanelHoldTracker* holds = m_panel ? &m_panel->holds() : nullptr;
    if (holds)
        holds->begin(PanelHolds::modal);
    const int response = dialogs().run(alert);
    if (holds)
        holds->end(PanelHolds::modal);
    if (response != Dialogs::firstButton && response != Dialogs::secondButton)
        return;
    const bool details = response == Dialogs::firstButton;
    usage(QStringLiteral("feedback.opened"),
          {{QStringLiteral("details"), details ? QStringLiteral("yes") : QStringLiteral("no")}});
    if (!details) {
        openFeedbackForm(FeedbackLink::base());
        return;
    }
    QPointer<AppController> self(this);
    await<std::optional<QUrl>>(feedbackURL(), this, [self](std::optional<std::optional<QUrl>> url) {
        if (self && url)
            self->openFeedbackForm(*url);
    });
}

QFuture<std::optional<QUrl>> AppController::feedbackURL() {
    if (m_buildInfo.channel == DistributionChannel::appStore)
        return readyFuture<std::optional<QUrl>>(FeedbackLink::base());
    auto promise = std::make_shared<QPromise<std::optional<QUrl>>>();
    promise->start();
    QPointer<AppController> self(this);
    await<QStringList>(diagnostics().reports(), this, [self, promise](std::optional<QStringList> reports) {
        std::optional<QUrl> url;
        if (self) {
            const QStringList newest = reports ? reports->mid(0, 3) : QStringList();
            url = FeedbackLink::url(self->m_buildInfo, self->diagnostics().machine(), newest);
        }
        promise->addResult(url);
        promise->finish();
    });
    return promise->future();
}

void AppController::openFeedbackForm(const std::optional<QUrl>& url) {
    if (!url)
        return;
    if (testMode()) {
        m_lastFeedbackURL = url;
        return;
    }
    handOff().open({*url});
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
    if (!m_clipboard || !m_clipboard->isLoaded() || m_clipboard->savingSuspended())
        return readyFuture<SaveResult>({});
    return m_clipboard->persist();
}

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
    QPointer<AppController> self(this);

    const auto finish = [save] {
        save->promise.addResult(QuitSaveErrors::combine(std::move(save->errors)));
        save->promise.finish();
    };
    const auto collectInto = [save](const std::optional<SaveResult>& result, const char* what) {
        collect(save->errors, result, what);
    };
    const auto flushLogs = [self, finish] {
        if (!self)
            return finish();
        const auto signIns = [self, finish] {
            if (!self)
                return finish();
            await(self->pages().signIns().flush(), self.data(), std::function<void()>(finish));
        };
        if (self->m_usageLog)
            await(self->m_usageLog->flush(), self.data(), std::function<void()>(signIns));
        else
            signIns();
    };
    const auto saveAll = [self, save, collectInto, flushLogs, finish] {
        if (!self)
            return finish();
        NotesController* notesController = self->notes();
        save->notes = notesController ? notesController->flush() : readyFuture<SaveResult>({});
        if (auto* clipboardColumn = self->contentAs<ClipboardController>(ColumnID::clipboard))
            clipboardColumn->forgetDeleted();
        save->clipboard = self->clipboardFlush();
        save->settings = self->settingsFlush();
        await<SaveResult>(
            save->notes, self.data(), [self, save, collectInto, flushLogs](std::optional<SaveResult> notes) {
                collectInto(notes, "notes");
                await<SaveResult>(save->clipboard, self.data(),
                                  [self, save, collectInto, flushLogs](std::optional<SaveResult> clipboard) {
                                      collectInto(clipboard, "clipboard");
                                      await<SaveResult>(
                                          save->settings, self.data(),
                                          [collectInto, flushLogs](std::optional<SaveResult> settings) {
                                              collectInto(settings, "settings");
                                              flushLogs();
                                          });
                                  });
            });
    };

    if (NotesController* notesController = notes())
        await<SaveResult>(notesController->checkpointForTermination(), this,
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
    if (!notes())
        return {};
    QPointer<AppController> self(this);
    return [self]() -> QFuture<SaveResult> {
        NotesController* notesController = self ? self->notes() : nullptr;
        if (!notesController)
            return readyFuture<SaveResult>({});
        return notesController->checkpointForTermination();
    };
}

} // namespace brindlet

// MARK: the panel's look, the sidebar, the edge sensor, the menus and the status item

namespace brindlet {

namespace {

QPalette darkPalette() {
    QPalette palette;
    const QColor window(0x2b, 0x2b, 0x2e);
    const QColor base(0x1e, 0x1e, 0x20);
    const QColor text(0xea, 0xea, 0xec);
    const QColor disabled(0x80, 0x80, 0x84);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabled);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(0x3d, 0x7e, 0xdb));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x6c, 0xa8, 0xf5));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

} // namespace

void AppController::makeLookProvider() {
    if (m_look)
        return;
    if (testMode())
        m_look = std::make_unique<LookProvider>();
    else
        m_look = std::make_unique<DesktopLookProvider>();
    Theme::setLookProvider(m_look.get());
    connect(m_look.get(), &LookProvider::changed, this, [this] {
        if (m_appearance == ThemeChoice::automatic)
            applyAppearance(ThemeChoice::automatic);
    });
}

void AppController::applyLookToTheme(bool refreshAllWindows) {
    Theme::setChosenWash(m_settings->value(Setting::colourWash()));
    Theme::setHighContrast(m_settings->value(Setting::highContrast()));
    if (refreshAllWindows)
        Theme::refreshAllWindows();
}

void AppController::applyAppearance(ThemeChoice choice) {
    makeLookProvider();
    m_appearance = choice;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (!m_desktopPalette)
        m_desktopPalette = QApplication::palette();
    const bool dark = choice == ThemeChoice::dark || (choice == ThemeChoice::automatic && m_look->dark());
    if (choice == ThemeChoice::automatic && !m_look->dark())
        QApplication::setPalette(*m_desktopPalette);
    else
        QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
}

void AppController::makeMainMenu() {
    QPointer<AppController> self(this);
    MainMenuHooks hooks;
    hooks.showAbout = [self] {
        if (self)
            self->showAbout();
    };
    hooks.checkForUpdates = [self] {
        if (self)
            self->checkForUpdates();
    };
    hooks.sendFeedback = [self] {
        if (self)
            self->sendFeedback();
    };
    hooks.showSettings = [self] {
        if (self)
            self->showSettings(std::nullopt, QGuiApplication::queryKeyboardModifiers());
    };
    hooks.quit = [self] {
        if (self)
            self->quit();
    };
    m_mainMenu = std::make_unique<MainMenu>(std::move(hooks), m_buildInfo.channel);
}

void AppController::installPanelKeys() {
    auto* window = dynamic_cast<PanelWindow*>(&panel().surface());
    if (!window)
        return;
    QPointer<AppController> self(this);
    window->onKeyDown = [self](QKeyEvent& event) { return self && self->panelKey(KeyEvents::press(event)); };
    window->onFlagsChanged = [self](Qt::KeyboardModifiers modifiers) {
        if (self)
            self->panelFlagsChanged(modifiers);
    };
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
    QPointer<AppController> self(this);
    EdgeSensor::Actions actions;
    actions.openByScroll = [self](std::optional<DisplayInfo> display) {
        if (self)
            self->panel().open(PanelOpenReason::scroll, display);
    };
    actions.closeByScroll = [self] {
        if (self)
            self->panel().requestClose(PanelCloseReason::scrollUp);
    };
    actions.openByDrop = [self](const DisplayInfo& display) {
        if (self)
            self->panel().open(PanelOpenReason::drop, display);
    };
    auto sensor = std::make_shared<EdgeSensor>(*m_settings, *m_displays, std::make_unique<X11EdgeInput>(),
                                               std::move(actions));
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
    hooks.togglePanel = [self] {
        if (self)
            self->panel().toggle(PanelOpenReason::menu);
    };
    hooks.closePanel = [self] {
        if (self)
            self->closePanelForMenu();
    };
    hooks.openSettings = [self](Qt::KeyboardModifiers modifiers) {
        if (self)
            self->showSettings(std::nullopt, modifiers);
    };
    hooks.openAbout = [self] {
        if (self)
            self->showAbout();
    };
    hooks.checkForUpdates = [self] {
        if (self)
            self->updates().check();
    };
    hooks.sendFeedback = [self] {
        if (self)
            self->sendFeedback();
    };
    hooks.quit = [self] {
        if (self)
            self->quit();
    };
    hooks.meeting = [self]() -> std::optional<MeetingMenuItems> {
        if (!self || !self->m_meetings || !self->m_meetings->shown())
            return std::nullopt;
        MeetingWatcher* meetings = self->m_meetings.get();
        MeetingMenuItems items;
        items.title = meetings->shown()->title;
        if (const auto& joinable = meetings->joinableMeeting())
            items.joinTitle = joinable->title;
        items.hide = [self] {
            if (self && self->m_meetings)
                self->m_meetings->hideShown();
        };
        items.join = [self] {
            if (!self || !self->m_meetings)
                return;
            if (const auto& joinable = self->m_meetings->joinableMeeting())
                self->calendar().join(joinable->callLink);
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

void AppController::makeStatusItem() {
    m_statusItem = std::make_shared<StatusItemController>(appMenuHooks(), m_buildInfo.channel);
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
