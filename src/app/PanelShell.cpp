/*
 * Builds the parts of the panel on demand and joins them with callbacks and signals. panel(),
 * columns() and dragger() create their object on first use and return the same one afterwards;
 * makeFloating() builds on columns(), which makes the sidebar and the body and puts the body on
 * the panel's surface. Since the parts appear at different times, many of the lambdas look up the
 * shared members when they run and test them for null. Key presses arrive in keyDown(), pass
 * through panelKey() and end in a move of the focus between columns or a change of profile.
 */
#include "app/PanelShell.h"

#include "app/Columns/ColumnContent.h"
#include "app/Columns/ColumnsContainerView.h"
#include "app/Columns/ColumnsController.h"
#include "app/Columns/Drag/ColumnDragger.h"
#include "app/Environment/AppPlatform.h"
#include "app/Environment/AppShell.h"
#include "app/Environment/ServiceTrace.h"
#include "app/Floating/FloatingColumnWindow.h"
#include "app/Floating/FloatingController.h"
#include "app/Kit/SidebarButton.h"
#include "app/Login/LoginBarBinding.h"
#include "app/Look/Motion.h"
#include "app/Menu/MainMenu.h"
#include "app/Pages/PageIcons.h"
#include "app/Pages/PageManager.h"
#include "app/Panel/PanelBodyView.h"
#include "app/Panel/PanelContentView.h"
#include "app/Panel/PanelController.h"
#include "app/Panel/PanelResizeHandle.h"
#include "app/Panel/PanelSurface.h"
#include "app/Panel/PanelWindow.h"
#include "app/Profiles/ProfileManager.h"
#include "app/Sensor/EdgeSensor.h"
#include "app/Sidebar/SidebarView.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Text/KeyPress.h"
#include "core/Text/Shortcuts.h"
#include "platform/A11y/A11y.h"
#include "platform/Desktop/DesktopEvents.h"
#include "platform/Displays/Displays.h"
#include "platform/EdgeInput/EdgeInput.h"
#include "platform/Keys/KeyEvents.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace brindlet {

PanelShell::PanelShell(const AppContext& context, AppPlatform& platform, Hooks hooks, QObject* parent)
    : QObject(parent), m_context(context), m_platform(platform), m_hooks(std::move(hooks)) {}

PanelShell::~PanelShell() = default;

void PanelShell::dragOutBegan() {
    // Tests the member instead of calling panel(), so that a drag does not build a panel that
    // nobody has asked for yet.
    if (m_panel)
        m_panel->dragOutBegan();
}

void PanelShell::dragOutEnded() {
    if (m_panel)
        m_panel->dragOutEnded();
}

// Makes the controller on the first call and hands it the platform's surface, which columns(),
// installKeys() and the focus methods later get back through surface(). The platform's focus and
// events must be set by then, as both are dereferenced here.
PanelController& PanelShell::panel() {
    if (m_panel)
        return *m_panel;
    PanelController::Services services{m_context.settings, m_context.displays, m_context.clock,
                                       *m_platform.focus, *m_platform.events};
    PanelController::Hooks hooks;
    hooks.reduceMotion = m_hooks.reduceMotion;
    hooks.statusItemContains = m_hooks.statusItemContains;
    m_panel = std::make_unique<PanelController>(services, m_platform.makePanelSurface(), std::move(hooks));
    connect(m_panel.get(), &PanelController::usage, this, &PanelShell::usage);
    connect(m_panel.get(), &PanelController::contentFocusRequested, this, &PanelShell::focusPanelContent);
    // The panel can exist before makeFloating() and columns() have run, so this handler and the
    // next one test their target each time instead of capturing it.
    connect(m_panel.get(), &PanelController::displaysChanged, this, [this] {
        if (m_floating)
            m_floating->screensChanged();
    });
    connect(m_panel.get(), &PanelController::noteCloseRequested, this, [this] {
        if (m_columns)
            m_columns->closeNote();
    });
    return *m_panel;
}

// Builds from the inside out: sidebar, body around it, body onto the surface, and last the
// controller that works on the body's columns container. m_columns stays null until that last
// step, so nothing that runs during the build may call columns(): it would start a second build.
ColumnsController& PanelShell::columns() {
    if (m_columns)
        return *m_columns;
    ColumnsContainerView::Services views;
    views.content = m_hooks.content;
    // Read from the settings on each call, so pages added or removed later are seen without
    // rebuilding the container. The built-in columns come first, then the pages in their stored
    // order.
    views.allColumns = [this] {
        QList<ColumnID> all = ColumnID::builtIn;
        for (const PageColumn& column : m_context.settings.value(Setting::pageColumns()))
            all.append(column.columnID());
        return all;
    };
    views.layoutMode = [this] { return m_context.settings.value(Setting::layoutMode()); };
    views.mayAnimate = [this] { return Motion::runs() && !m_hooks.reduceMotion(); };
    views.clock = &m_context.clock;
    SidebarView* sidebar = makeSidebar();
    auto* body = new PanelBodyView(m_context.settings, std::move(views), sidebar);
    // The sidebar has to exist before the body that takes it, yet its style comes from the body,
    // so it is set only now. applyLook() repeats this step when the look changes.
    sidebar->setStyle(body->style());
    connectCards(body->columns());
    connect(body, &PanelBodyView::columnsResized, this, [this](const QSizeF& size) {
        // Sizes are passed on only after makeFloating() has set m_columnsReady; resizes during the
        // build do not reach the controller.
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
    // Only a PanelWindow has a content view to take the body. With any other surface the shell
    // keeps the body itself in m_ownedBody, so that it still has an owner.
    if (auto* window = dynamic_cast<PanelWindow*>(&panel().surface()))
        window->content().setBody(body);
    else
        m_ownedBody.reset(body);

    ColumnsController::Services services;
    services.columnTitle = [this](const ColumnID& id) { return m_context.shell.columnTitle(id); };
    // The controller's services keep this lambda, while the sidebar is a widget that can be
    // deleted with its parent. The QPointer turns null then, and the anchor becomes null instead
    // of a dangling pointer.
    QPointer<SidebarView> strip(sidebar);
    services.sidebarAnchor = [strip](const ColumnID& id) { return strip ? strip->noteAnchor(id) : nullptr; };
    // Null when the column has no floating window, which includes the time before makeFloating().
    services.floatingCard = [this](const ColumnID& id) -> ColumnCardView* {
        FloatingColumnWindow* window = m_floating ? m_floating->windows().value(id) : nullptr;
        return window ? window->card() : nullptr;
    };
    // Without a real pointer, drops end when the test says.
    services.pointer = m_platform.pointer;
    services.buttonsDown = m_platform.buttonsDown;
    m_columns = std::make_unique<ColumnsController>(m_context.settings, body->columns(), std::move(services));
    connect(m_columns.get(), &ColumnsController::usage, this, &PanelShell::usage);
    connect(m_columns.get(), &ColumnsController::columnsUpdated, sidebar, &SidebarView::updateColumns);
    // Each refresh of the columns also brings the floating windows into step, once there is a
    // floating controller.
    connect(m_columns.get(), &ColumnsController::refreshed, this, [this] {
        if (m_floating)
            m_floating->sync();
    });
    return *m_columns;
}

// Gives the sidebar its data as callbacks and turns its signals into calls on the managers.
// pages() and profiles() are asked anew each time and may return null; the lists, icons and menus
// are then empty and the requests do nothing.
SidebarView* PanelShell::makeSidebar() {
    SidebarView::Services bar;
    // Uses m_columns directly, because columns() calls makeSidebar() before that member is set. A
    // sidebar that asks while it is being built gets an empty list.
    bar.visibleColumns = [this] { return m_columns ? m_columns->visible() : QList<ColumnID>(); };
    bar.columnTitle = [this](const ColumnID& id) { return m_context.shell.columnTitle(id); };
    bar.dragFromSidebar = [this](const ColumnID& id, const QPointF& at, std::function<void(bool)> done) {
        dragger().dragFromSidebar(id, at, std::move(done));
    };
    bar.shownProfiles = [this] {
        const ProfileManager* manager = profiles();
        return manager ? manager->shown(manager->screenWidth()) : QList<Profile>();
    };
    bar.activeProfileID = [this] {
        const ProfileManager* manager = profiles();
        return manager ? manager->active().id : QString();
    };
    bar.pageIcon = [this](const PageColumn& column) {
        PageManager* manager = pages();
        return manager ? manager->icons().icon(column) : QIcon();
    };
    bar.pageMenu = [this](const QString& id) -> std::unique_ptr<QMenu> {
        PageManager* manager = pages();
        return manager ? manager->sidebarMenu(id) : nullptr;
    };
    bar.profileMenu = [this](const QString& id) -> std::unique_ptr<QMenu> {
        ProfileManager* manager = profiles();
        return manager ? manager->menu(id) : nullptr;
    };
    // With no profile manager the answer is true, unlike the callbacks above, which fall back to
    // an empty value.
    bar.canAddProfile = [this] {
        const ProfileManager* manager = profiles();
        return !manager || manager->canAdd();
    };
    bar.appMenu = m_hooks.appMenu;
    bar.majorVersion = m_context.build.majorVersion();
    auto* sidebar = new SidebarView(m_context.settings, std::move(bar));
    connect(sidebar, &SidebarView::columnToggleRequested, this,
            [this](const ColumnID& id) { columns().sidebarClicked(id); });
    connect(sidebar, &SidebarView::pageColumnMoved, this, [this](int from, int to) {
        if (PageManager* manager = pages())
            manager->moveColumn(from, to);
    });
    connect(sidebar, &SidebarView::pagesGrouped, this, [this](const QString& id, const QString& onto) {
        if (PageManager* manager = pages())
            manager->group(id, onto);
    });
    connect(sidebar, &SidebarView::addPageFormRequested, this, [this](QWidget* anchor) {
        // Noted before the manager is looked up, so the trace has the request even when there is
        // no page manager to show the form.
        m_context.trace.note(QStringLiteral("pages.showAddForm"));
        if (PageManager* manager = pages())
            manager->showAddForm(anchor, std::nullopt);
    });
    connect(sidebar, &SidebarView::profileSwitchRequested, this, [this](const QString& id) {
        if (ProfileManager* manager = profiles())
            manager->switchTo(id, true);
    });
    connect(sidebar, &SidebarView::addProfileFormRequested, this, [this](QWidget* anchor) {
        if (ProfileManager* manager = profiles())
            manager->showAddForm(anchor);
    });
    connect(sidebar, &SidebarView::profilesReordered, this, [this](const QStringList& ids) {
        if (ProfileManager* manager = profiles())
            manager->reorder(ids);
    });
    connect(sidebar, &SidebarView::settingsRequested, this, &PanelShell::settingsRequested);
    connect(sidebar, &SidebarView::feedbackRequested, this, &PanelShell::feedbackRequested);
    return sidebar;
}

// The header signals of every column card, in the panel (the columns container) or in a floating
// window (the floating controller).
template <typename Cards> void PanelShell::connectCards(Cards* cards) {
    // `Cards` can be any QObject that has these three card signals with matching arguments; the
    // template spares the two sources a common base class.
    connect(cards, &Cards::cardCloseRequested, this, [this](const ColumnID& id, QWidget* from) {
        if (m_columns)
            m_columns->closeColumnClicked(id, from);
    });
    // One button works both ways: a floating card is docked, a docked one floats. The new window
    // starts from the card's place on the screen, its global Qt rectangle converted to the
    // coordinates that the displays use.
    connect(cards, &Cards::cardWindowButtonClicked, this, [this](ColumnCardView* card) {
        if (!m_floating || !card)
            return;
        if (card->isFloating())
            m_floating->dock(card->column());
        else
            m_floating->floatColumnFrom(card->column(), m_context.displays.coordinates().fromQt(QRectF(
                                                            card->mapToGlobal(QPointF(0, 0)), card->size())));
    });
    connect(cards, &Cards::cardDragStarted, this, [this](ColumnCardView* card, QMouseEvent* event) {
        if (!card || event->button() != Qt::LeftButton)
            return;
        // Stays null for a card in the panel, which tells the dragger that there is no window to
        // move. For a floating card it is the window found under the card's column.
        FloatingColumnWindow* window = nullptr;
        if (card->isFloating()) {
            if (!m_floating)
                return;
            window = m_floating->windows().value(card->column());
        }
        dragger().drag(card->column(), card, event->globalPosition(), window);
    });
}

// columns() must come first: it makes the body that noteAnchor looks into and the controller that
// the floating services refer to. Call this once at start-up, as each call makes a new floating
// controller.
void PanelShell::makeFloating() {
    columns();
    m_columnsReady = true;
    FloatingController::Services floating{m_context.settings, m_context.displays, m_context.clock, columns()};
    floating.content = m_hooks.content;
    floating.noteAnchor = [this](const ColumnID& id) -> QWidget* {
        return m_body ? m_body->columns()->cards().value(id) : nullptr;
    };
    floating.menuKey = m_hooks.menuKey;
    floating.windowManager = m_platform.windowManager;
    // Where motion is switched off altogether, windows appear at once instead of fading in.
    if (!Motion::runs())
        floating.windowFadeInDuration = 0;
    m_floating = std::make_unique<FloatingController>(std::move(floating));
    connectCards(m_floating.get());
    connect(m_floating.get(), &FloatingController::usage, this, &PanelShell::usage);
}

ColumnDragger& PanelShell::dragger() {
    if (m_dragger)
        return *m_dragger;
    // The dragger lives as long as this shell, so its services reach it without a guard.
    ColumnDragger::Services services;
    // Nothing below needs the floating controller to exist yet. The callbacks that use it test
    // m_floating when they run, so a drag started earlier simply floats nothing.
    services.clock = &m_context.clock;
    services.container = [this]() -> ColumnsContainerView* { return m_body ? m_body->columns() : nullptr; };
    services.panelClosed = [this] { return panel().state() == PanelController::State::closed; };
    services.panelDisplay = [this] { return panel().display(); };
    services.openPanelForDrop = [this](const DisplayInfo& display) {
        panel().open(PanelOpenReason::drop, display);
    };
    services.stepAside = [this] { panel().close(PanelCloseReason::stepAside); };
    // Begin and end go under the same `drag` hold, so each call with true has to be followed by
    // one with false, or the hold stays on the panel.
    services.dragHold = [this](bool on) {
        if (on)
            panel().holds().begin(PanelHolds::drag);
        else
            panel().holds().end(PanelHolds::drag);
    };
    services.displays = [this] { return m_context.displays.all(); };
    services.coordinates = [this] { return m_context.displays.coordinates(); };
    services.place = [this](const ColumnID& id, const LayoutPlacement& placement) {
        columns().place(id, placement);
    };
    services.refresh = [this] { columns().refresh(); };
    services.columnTitle = [this](const ColumnID& id) { return m_context.shell.columnTitle(id); };
    services.floatColumn = [this](const ColumnID& id, const QRectF& frame) {
        if (m_floating)
            m_floating->floatColumn(id, frame);
    };
    services.floatColumnAt = [this](const ColumnID& id, const QPointF& point, const QSizeF& size) {
        if (m_floating)
            m_floating->floatColumnAt(id, point, size);
    };
    services.save = [this](const ColumnID& id, const QRectF& frame) {
        if (m_floating)
            m_floating->save(id, frame);
    };
    services.floatingFrame = [this](const ColumnID& id) -> std::optional<QRectF> {
        FloatingColumnWindow* window = m_floating ? m_floating->windows().value(id) : nullptr;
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
    // The pointer position and the button state are set together or not at all, so the dragger
    // does not mix a position from the platform with buttons from elsewhere.
    if (m_platform.pointer && m_platform.events) {
        services.pointer = m_platform.pointer;
        services.buttonsDown = [this] { return m_platform.events->mouseButtonsDown(); };
    }
    m_dragger = std::make_unique<ColumnDragger>(std::move(services));
    return *m_dragger;
}

// Goes with buildColumnViews(): this one defers the column views and that one makes the deferred
// ones. Both do nothing until columns() has made the body, so call this after it.
void PanelShell::holdColumnViews() {
    if (m_body)
        m_body->columns()->holdUntilNeeded();
}

void PanelShell::buildColumnViews() {
    if (m_body)
        m_body->columns()->buildHeld();
}

void PanelShell::startEdgeSensor() {
    EdgeSensor::Actions actions;
    actions.openByScrollKey = [this](EdgeModifier key, std::optional<DisplayInfo> display) {
        ProfileManager* manager = profiles();
        return manager && manager->openByScrollKey(key, display);
    };
    // Kept in a local until it is wired and started, then moved into m_sensor, which keeps it
    // alive after this method returns.
    auto sensor = std::make_shared<EdgeSensor>(m_context.settings, m_context.displays, EdgeInput::make(),
                                               std::move(actions));
    connect(sensor.get(), &EdgeSensor::openByScrollRequested, this,
            [this](std::optional<DisplayInfo> display) { panel().open(PanelOpenReason::scroll, display); });
    connect(sensor.get(), &EdgeSensor::closeByScrollRequested, this,
            [this] { panel().requestClose(PanelCloseReason::scrollUp); });
    connect(sensor.get(), &EdgeSensor::openByDropRequested, this,
            [this](const DisplayInfo& display) { panel().open(PanelOpenReason::drop, display); });
    // The sensor is also the context object of the connection, so Qt drops the connection when the
    // sensor is destroyed and the raw pointer in the lambda is not used after that.
    connect(&panel(), &PanelController::stateChanged, sensor.get(),
            [sensor = sensor.get()](PanelController::State state) {
                // Every state but `closed` counts as shown, so a panel that is still on its way in
                // or out is already, or still, shown to the sensor.
                sensor->setPanelShown(state != PanelController::State::closed);
            });
    // Started after the connections, since a request emitted before them would reach nobody.
    sensor->start();
    m_sensor = std::move(sensor);
}

SidebarView* PanelShell::sidebar() const {
    return m_body ? qobject_cast<SidebarView*>(m_body->sidebar()) : nullptr;
}

void PanelShell::installKeys(MainMenu* menu) {
    // Key handling needs the real window; with any other surface no handler, modifier signal or
    // menu is attached.
    auto* window = dynamic_cast<PanelWindow*>(&panel().surface());
    if (!window)
        return;
    window->setKeyHandler(this);
    connect(window, &PanelWindow::modifiersChanged, this, &PanelShell::modifiersChanged);
    if (menu)
        menu->addTo(window);
}

bool PanelShell::keyDown(QKeyEvent& event) {
    // PanelWindow's event filter calls this before the focused widget gets the press. True ends
    // the event there, so a shortcut handled here does not also type into a note.
    return panelKey(KeyEvents::press(event));
}

void PanelShell::setUpLoginBar(LoginItemController& loginItem) {
    // The binding wires the bar's buttons and keeps its words and place in step with the login item
    // and "general.loginBarDismissed".
    if (!m_body || !m_body->loginBar())
        return;
    // The callback can run after the body has been deleted, so it holds a QPointer and not m_body
    // through `this`.
    QPointer<PanelBodyView> body(m_body);
    m_loginBar = std::make_shared<LoginBarBinding>(loginItem, m_context.settings, *m_body->loginBar(),
                                                   [body](bool shows) {
                                                       if (!body)
                                                           return;
                                                       body->showsLoginBar = shows;
                                                       body->updateBars();
                                                   });
}

void PanelShell::usage(const QString& event, const UsageLog::Fields& fields) {
    m_context.shell.usage(event, fields);
}

void PanelShell::applyLook() {
    if (!m_body)
        return;
    // The body goes first, because the sidebar then takes its style from it.
    m_body->applyLook();
    if (auto* sidebar = qobject_cast<SidebarView*>(m_body->sidebar()))
        sidebar->setStyle(m_body->style());
}

void PanelShell::attachPages(PageManager& manager) {
    connect(&manager, &PageManager::iconChanged, this, &PanelShell::updateSidebarPages);
    // Calling columns() here builds the columns if need be, so the page manager can be attached
    // before anything else has asked for them.
    connect(&columns(), &ColumnsController::columnsShown, &manager, &PageManager::columnsShown);
    manager.setShownColumns(PageManager::ShownColumns{
        .visible = [this] { return columns().visible(); },
        .setVisible = [this](const QList<ColumnID>& ids) { columns().setVisible(ids); },
        .refresh = [this] { columns().refresh(); },
        .sidebarButton = [this](const ColumnID& id) -> QWidget* {
            const SidebarView* bar = sidebar();
            return bar ? bar->columnButtons().value(id) : nullptr;
        },
    });
}

void PanelShell::updateSidebarPages() {
    m_context.trace.note(QStringLiteral("sidebar.updatePages"));
    if (SidebarView* bar = sidebar())
        bar->updatePages();
}

void PanelShell::updateSidebarProfiles() {
    m_context.trace.note(QStringLiteral("sidebar.updateProfiles"));
    SidebarView* bar = sidebar();
    if (!bar)
        return;
    // Set before the update, so that the profile buttons are refreshed with the current choice of
    // numbers.
    bar->showsProfileNumbers = m_showsProfileNumbers;
    bar->updateProfiles();
}

// Tries the column shortcuts, then the profile ones, then the profile numbers, and the first match
// wins. A match returns true even if there is no profile manager or no column to focus, so the key
// does not fall through to the focused widget.
bool PanelShell::panelKey(const KeyPress& event) {
    if (Shortcuts::matches(u"panel.nextColumn", event)) {
        focusColumn(+1);
        return true;
    }
    if (Shortcuts::matches(u"panel.previousColumn", event)) {
        focusColumn(-1);
        return true;
    }
    // Goes through next and then previous; `backwards` picks the shortcut's name and is also the
    // direction given to step().
    for (const bool backwards : {false, true}) {
        if (!Shortcuts::matches(backwards ? u"profiles.previous" : u"profiles.next", event))
            continue;
        if (ProfileManager* manager = profiles())
            manager->step(backwards);
        return true;
    }
    // The profile numbers go with the key named "control", which is Super here.
    if (KeyPress::shortcutModifiers(event.modifiers) == Qt::MetaModifier) {
        // Holding a modifier can change or empty the text of a key, so the text without modifiers
        // is preferred and the plain text is only the fallback.
        const QString characters = event.unmodifiedText.isEmpty() ? event.text : event.unmodifiedText;
        bool isNumber = false;
        const int number = characters.toInt(&isNumber);
        // The length check matters because toInt() accepts more than bare digits: "05" gives 5,
        // which is in range, but has two characters and is refused. "0" fails the range, and text
        // that is no number leaves isNumber false.
        if (isNumber && number >= 1 && number <= 9 && characters.size() == 1) {
            if (ProfileManager* manager = profiles())
                manager->select(number);
            return true;
        }
    }
    return false;
}

void PanelShell::modifiersChanged(Qt::KeyboardModifiers modifiers) {
    const bool showsNumbers = KeyPress::shortcutModifiers(modifiers) == Qt::MetaModifier;
    // The window reports every press and release of a modifier key, so most reports change nothing
    // here. Only a real change goes on to the sidebar, which is then updated once.
    if (showsNumbers == m_showsProfileNumbers)
        return;
    m_showsProfileNumbers = showsNumbers;
    updateSidebarProfiles();
}

void PanelShell::focusPanelContent() {
    QWidget* window = panel().surface().window();
    if (!window)
        return;
    // Focus that already sits on a part of the panel is kept, so opening the panel again returns
    // to the same place. Focus on the window itself counts as none.
    if (QWidget* focused = window->focusWidget(); focused && focused != window)
        return;
    const QList<ColumnID> shown = columns().fit().shown;
    if (shown.isEmpty())
        return;
    // Only the first shown column is tried; if it has no preferred widget, the focus stays as it
    // is. The content hook must return an object for each shown column, since the result is used
    // unchecked here and in focusColumn().
    if (QWidget* preferred = m_hooks.content(shown.first())->preferredFocusWidget())
        preferred->setFocus(Qt::OtherFocusReason);
}

// Moves the focus by one column, +1 or -1, wrapping at the ends and passing over columns that
// cannot take it.
void PanelShell::focusColumn(int step) {
    QWidget* window = panel().surface().window();
    const QList<ColumnID> shown = columns().fit().shown;
    if (!window || shown.isEmpty())
        return;
    const qsizetype count = shown.size();
    QWidget* focused = window->focusWidget();
    // Used when no shown column has the focus. It lies one step outside the row: with three
    // columns, +1 starts from -1 and lands on 0, while -1 starts from 3 and lands on 2.
    qsizetype position = step > 0 ? -1 : count;
    for (qsizetype index = 0; focused && index < count; ++index) {
        QWidget* view = m_hooks.content(shown.at(index))->view();
        // The focus is usually deep inside a column, so a column counts as focused when its view
        // is the focused widget or an ancestor of it.
        if (view && (view == focused || view->isAncestorOf(focused))) {
            position = index;
            break;
        }
    }
    // As many attempts as columns, so the loop ends even if none can take the focus. If one had
    // it, the last attempt comes back to that column.
    for (qsizetype attempt = 0; attempt < count; ++attempt) {
        // The remainder of a negative number is negative in C++, so count is added before the
        // second one. From 0 with step -1 and three columns: -1 % 3 is -1, plus 3 is 2, the last
        // column.
        position = ((position + step) % count + count) % count;
        const ColumnID& id = shown.at(position);
        QWidget* preferred = m_hooks.content(id)->preferredFocusWidget();
        // The window test leaves out content that currently sits in another window, such as a
        // floating one; focusing it would not move the focus within the panel.
        if (!preferred || preferred->window() != window || preferred->focusPolicy() == Qt::NoFocus ||
            !preferred->isEnabled())
            continue;
        preferred->setFocus(Qt::OtherFocusReason);
        // setFocus() reports no failure, so the window is asked where the focus went. If it is not
        // on this widget, the next column is tried and nothing is announced for this one.
        if (window->focusWidget() != preferred)
            continue;
        A11y::announce(m_context.shell.columnTitle(id), 0.15);
        return;
    }
}

} // namespace brindlet
