/*
 * Builds the clipboard feature from the application context and the platform, and ties its parts
 * to application events. The constructor creates the pasteboard, the front application watcher and
 * the service that uses both; start() then runs the service and adds the history window. The
 * column and the settings pane are made on request around that same service. The module holds the
 * column weakly, so events and forgetDeleted() reach it only while someone else keeps it alive.
 */
#include "app/Clipboard/ClipboardModule.h"

#include "app/Clipboard/ClipboardController.h"
#include "app/Clipboard/ClipboardPane.h"
#include "app/Clipboard/ClipboardPaneModel.h"
#include "app/Clipboard/ClipboardService.h"
#include "app/Clipboard/HistoryWindowController.h"
#include "app/Environment/AppEvents.h"
#include "app/Environment/AppPlatform.h"
#include "app/Environment/ServiceTrace.h"
#include "core/Await.h"
#include "core/Clipboard/ClipStore.h"
#include "platform/Apps/ApplicationIndex.h"
#include "platform/Apps/FrontApplication.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Language/AppLanguage.h"
#include "platform/Pasteboard/Pasteboard.h"

#include <QStandardPaths>
#include <QWidget>

namespace brindlet {

namespace {

// The service is given the pasteboard and the front application without owning them, so both must
// outlive it. The initializer is positional: its order has to follow the fields of Services. The
// clips live in the "Clipboard" folder under the data root.
std::unique_ptr<ClipboardService> makeService(const AppContext& context, Pasteboard& pasteboard,
                                              FrontApplication& front) {
    const ClipboardService::Services services{
        context.trace,
        context.settings,
        context.clock,
        pasteboard,
        &front,
        &context.shell,
        ApplicationIndex::shared(),
        context.platform.choices->firstStartSamples,
        std::make_shared<const AppLanguage>(AppLanguage::preferencesFolder(context.build.bundleIdentifier))};
    return std::make_unique<ClipboardService>(
        services, std::make_unique<ClipStore>(context.dataRoot.path() + QStringLiteral("/Clipboard")));
}

} // namespace

// m_service is built from *m_pasteboard and *m_front, so both must be declared before it in the
// class; members are initialized in declaration order, whatever the order written here. Neither
// may be null.
ClipboardModule::ClipboardModule(const AppContext& context, const AppPlatform& platform, PasteDriver* paste)
    : m_context(context), m_platform(platform), m_paste(paste), m_trace(context.trace),
      m_pasteboard(platform.makePasteboard()), m_front(platform.makeFrontApplication()),
      m_service(makeService(context, *m_pasteboard, *m_front)) {
    connect(&context.events, &AppEvents::memoryLow, this, [this] { m_service->emptyCaches(); });
    // Without a living column there is nothing to refresh.
    connect(&context.events, &AppEvents::lookChanged, this, [this] {
        if (const auto column = m_column.lock())
            column->refresh();
    });
    // The history window does not exist before start(), and shortcuts may change earlier than
    // that.
    connect(&context.events, &AppEvents::shortcutsChanged, this, [this] {
        if (m_historyWindow)
            m_historyWindow->registerHotKey();
    });
}

// Defaulted here rather than in the header because the unique pointers need the complete types,
// which this file includes.
ClipboardModule::~ClipboardModule() = default;

// The service is started before the history window is built on top of it. The window takes
// m_service by reference, so the service has to stay alive as long as the window does.
void ClipboardModule::start() {
    m_service->start();
    const HistoryWindowController::Services services{m_trace,
                                                     m_context.settings,
                                                     m_context.clock,
                                                     m_context.displays,
                                                     m_context.hotKeys,
                                                     *m_platform.focus,
                                                     m_platform.windowManager.get(),
                                                     m_paste,
                                                     &m_context.shell,
                                                     m_platform.choices->pastesIntoFront,
                                                     m_platform.heldModifiers,
                                                     m_platform.choices->globalShortcuts};
    m_historyWindow = std::make_unique<HistoryWindowController>(services, *m_service);
}

// Returns an empty pointer for any column but the clipboard. The caller owns the result; a second
// call makes a new column, and from then on m_column follows that one.
std::shared_ptr<ColumnContent> ClipboardModule::makeContent(const ColumnID& id) {
    if (id != ColumnID::clipboard)
        return {};
    m_trace.note(QStringLiteral("clipboardColumn.make"));
    ClipboardController::Services services{*m_service,
                                           m_context.settings,
                                           m_context.dialogs,
                                           &m_context.shell,
                                           &m_context.handOff,
                                           &m_context.events,
                                           {}};
    // The column's request for settings leaves the module as a signal. The closure holds this, so
    // the column must not ask for settings after the module is gone.
    services.showSettings = [this](Qt::KeyboardModifiers modifiers) { emit settingsRequested(modifiers); };
    auto column = std::make_shared<ClipboardController>(services);
    m_column = column;
    return column;
}

void ClipboardModule::forgetDeleted() {
    if (const auto column = m_column.lock())
        column->forgetDeleted();
}

// Before the history has loaded nothing is written, and the caller gets a finished future with a
// default result instead of one to wait on.
QFuture<SaveResult> ClipboardModule::flush() {
    if (!m_service->isLoaded())
        return readyFuture<SaveResult>({});
    return m_service->persist();
}

// The pane is not built here: the result pairs its id with a factory that creates it on demand.
// The model's closures refer to host, which therefore has to outlive the model.
SettingsPaneView ClipboardModule::settingsPane(SettingsPaneHost& host) {
    ClipboardPaneModel::Services services;
    services.settings = &m_context.settings;
    services.dialogs = &m_context.dialogs;
    services.clock = &m_context.clock;
    services.paste = m_paste;
    services.clipboard = m_service.get();
    services.apps = ApplicationIndex::shared();
    services.applicationFolders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    // The window is asked for at each call, since the host may have none yet; no window counts as
    // not visible.
    services.windowVisible = [&host] {
        const QWidget* window = host.window();
        return window && window->isVisible();
    };
    services.window = [&host] { return host.window(); };
    auto model = std::make_shared<ClipboardPaneModel>(std::move(services));
    // A reference to the store itself, so the factory can capture it and still use it after this
    // function has returned.
    SettingsStore& settings = m_context.settings;
    // The factory shares ownership of the model, while the pane is handed a plain reference. Each
    // pane made by this factory works on the same model.
    return {QStringLiteral("clipboard"), [model, &settings](SettingsNavigation& navigation) -> QWidget* {
                return new ClipboardPane(*model, settings, navigation);
            }};
}

} // namespace brindlet
