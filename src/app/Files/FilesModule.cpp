/*
 * Builds the files column and its settings pane, and ties both to the rest of the application. One
 * object owns the file worker, the temporary folder, the folder events and a downloader made when
 * first needed, and lends them to the column as a set of callbacks, so the controller reaches the
 * shell, the dialogs and the hand-off through functions it is given. Signals from the controller
 * travel the other way, to the shell. Application events reach the column through a lookup made at
 * each event, which may find none.
 */
#include "app/Files/FilesModule.h"

#include "app/Environment/AppEvents.h"
#include "app/Environment/AppPlatform.h"
#include "app/Environment/AppShell.h"
#include "app/Environment/ClipboardWriter.h"
#include "app/Environment/ServiceTrace.h"
#include "app/FileOps/FileWorker.h"
#include "app/FileOps/FolderAccess.h"
#include "app/FileOps/FolderWatcher.h"
#include "app/Files/FileDownloader.h"
#include "app/Files/FilesColumnView.h"
#include "app/Files/FilesController.h"
#include "app/Files/FilesPane.h"
#include "app/Files/FilesPaneModel.h"
#include "app/Files/FolderLister.h"
#include "app/Files/ShelfServices.h"
#include "app/Files/ThumbnailCache.h"
#include "core/Panel/PanelHoldTracker.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Apps/ApplicationIndex.h"
#include "platform/Apps/ApplicationIndexWatcher.h"
#include "platform/Dialogs/Alert.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Files/FileItemReader.h"
#include "platform/Files/FolderEvents.h"
#include "platform/Files/LocalFileSystem.h"
#include "platform/Files/LocalVolumeFacts.h"
#include "platform/Files/SystemTrash.h"
#include "platform/Files/TemporaryFolder.h"
#include "platform/HandOff/FrontHandOff.h"
#include "platform/Pasteboard/Pasteboard.h"

#include <QDateTime>
#include <QDir>
#include <QMimeDatabase>
#include <QtConcurrent>

namespace brindlet {

// The worker gets the same temporary folder object that downloader() later takes its path from, so
// both work in one place.
FilesModule::FilesModule(const AppContext& context)
    : m_trace(context.trace), m_clock(context.clock), m_context(context),
      m_services(std::make_unique<ShelfServices>(context.trace)),
      m_temporary(std::make_shared<TemporaryFolder>(TemporaryFolder::standardPath())),
      m_worker(std::make_unique<FileWorker>(std::make_shared<LocalFileSystem>(),
                                            std::make_shared<SystemTrash>(), m_temporary)) {
    m_worker->removeLeftovers(QDateTime::currentDateTimeUtc());
    // Passing this as the context ends these connections with the module, so the captured pointer
    // is never used after it.
    connect(&context.events, &AppEvents::memoryLow, this, [this] {
        if (const auto files = column())
            files->emptyThumbnails();
    });
    // A profile switch changed the selected tab.
    connect(&context.events, &AppEvents::selectedTabChanged, this, [this](const QString& area) {
        if (const auto files = column(); files && area == QLatin1String("files"))
            files->showSelectedTab();
    });
    connect(&context.events, &AppEvents::textSizeChanged, this, [this] {
        if (const auto files = column())
            files->textSizeChanged();
    });
}

// Defined here because the unique_ptr members need complete types to delete what they own.
FilesModule::~FilesModule() = default;

// The first call prepares the temporary folder before a downloader is given its path; later calls
// return that same downloader. The module keeps ownership, so the reference must not outlive it.
FileDownloader& FilesModule::downloader() {
    if (!m_downloader) {
        m_temporary->prepare();
        m_downloader = std::make_unique<FileDownloader>(m_clock, m_temporary->path());
    }
    return *m_downloader;
}

// Answers an empty pointer for any other column. Each call for the files column builds a new
// controller, view, thumbnail cache and folder access, while the worker, folder events and
// applications watcher are shared between calls.
std::shared_ptr<ColumnContent> FilesModule::makeContent(const ColumnID& id) {
    if (id != ColumnID::files)
        return {};
    const AppContext& context = m_context;
    if (!m_folderEvents) {
        m_folderEvents = context.platform.makeFolderEvents();
        m_applicationsWatcher =
            std::make_unique<ApplicationIndexWatcher>(*m_folderEvents, context.platform.applications);
    }
    auto thumbnails = std::make_unique<ThumbnailCache>();
    // Taken before the unique_ptr is moved into the controller: the move leaves the cache at the
    // same address, so the view can still be given this reference.
    ThumbnailCache& cache = *thumbnails;
    FilesController::Services services;
    services.settings = &context.settings;
    services.clock = &context.clock;
    services.worker = m_worker.get();
    services.dataFolder = context.dataRoot.path();
    // The folders the column resolves and holds, for as long as the column lives.
    auto access = std::make_shared<FolderAccess>();
    // These three callbacks share one FolderAccess, so access gained by resolving can be stopped
    // by id or leased later. It goes when the last callback holding it does.
    services.resolve = [access](const FolderReference& reference) { return access->resolve(reference); };
    services.stopAccess = [access](const QString& id) { access->stop(id); };
    services.leases = [access](const std::optional<QStringList>& paths) { return access->leases(paths); };
    services.list = [](const QString& path) { return FolderLister::list(path); };
    // The path is copied into the task, since the caller's string may be gone by the time a pool
    // thread runs it.
    services.readItem = [](const QString& path) {
        return QtConcurrent::run([path] { return FileItemReader::read(path); });
    };
    // mkpath also answers true when the folder is already there, so callers need not check first.
    services.makeFolder = [](const QString& path) {
        return QtConcurrent::run([path] { return QDir().mkpath(path); });
    };
    FolderEvents* events = m_folderEvents.get();
    // The watcher is already started when handed over, and the caller owns it: destroying the
    // returned object destroys the watcher. The callback uses a plain pointer to the folder
    // events, so it must not be called once the module is gone.
    services.watch = [events](const QString& path, FolderWatcher::Action action) -> std::unique_ptr<QObject> {
        auto watcher = std::make_unique<FolderWatcher>(*events, path, std::move(action));
        watcher->start();
        return watcher;
    };
    AppShell* shell = &context.shell;
    services.usage = [shell](const QString& event, const UsageLog::Fields& fields) {
        shell->usage(event, fields);
    };
    Dialogs* dialogs = &context.dialogs;
    // The tracker is looked up once, so the hold is begun and ended on the same one around the
    // dialog.
    services.chooseFolder = [dialogs, shell](const OpenPanel& panel) {
        PanelHoldTracker* holds = shell->panelHolds();
        if (holds)
            holds->begin(PanelHolds::modal);
        const auto chosen = dialogs->choose(panel);
        if (holds)
            holds->end(PanelHolds::modal);
        return chosen;
    };
    FrontHandOff* handOff = &context.handOff;
    // The open is always tried first, and the panel closes only if it succeeded and the panel is
    // showing. Reveal, below, closes a showing panel without such a test.
    services.open = [handOff, shell](const QList<QUrl>& urls, const QString& application) {
        if (handOff->open(urls, application) && shell->panelShown())
            shell->closePanel(PanelCloseReason::stepAside);
    };
    services.reveal = [handOff, shell](const QList<QUrl>& urls) {
        handOff->reveal(urls);
        if (shell->panelShown())
            shell->closePanel(PanelCloseReason::stepAside);
    };
    // The file's own type comes first, then its ancestors, so a C++ source file also finds
    // applications for text/plain. The type lookup may read the file's content, and does so on the
    // caller's thread.
    services.applicationsFor = [](const QString& path) {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
        return ApplicationIndex::shared()->applicationsFor(QStringList{type.name()} + type.allAncestors());
    };
    // Each true must be followed by a false, or the popover hold stays. Without a tracker neither
    // has an effect.
    services.previewShown = [shell](bool shown) {
        if (PanelHoldTracker* holds = shell->panelHolds())
            shown ? holds->begin(PanelHolds::popover) : holds->end(PanelHolds::popover);
    };
    services.clipboard = &context.clipboard;
    services.volumes = std::make_shared<LocalVolumeFacts>();
    // Asking through downloader() at each call delays preparing the temporary folder until
    // something is downloaded.
    services.download = [this](const QUrl& url, const QString& folder) {
        return downloader().download(url, folder);
    };
    // The services are moved from here, so every callback has to be set above this line.
    auto files = std::make_shared<FilesController>(std::move(services), std::move(thumbnails));
    FilesController* controller = files.get();
    connect(controller, &FilesController::dragOutBegan, this, [shell] { shell->dragOutBegan(); });
    connect(controller, &FilesController::dragOutEnded, this, [shell] { shell->dragOutEnded(); });
    // Dialogs the controller announces itself are held as a sheet, apart from the modal hold of
    // the folder chooser.
    connect(controller, &FilesController::dialogBegan, this, [shell] {
        if (PanelHoldTracker* holds = shell->panelHolds())
            holds->begin(PanelHolds::sheet);
    });
    connect(controller, &FilesController::dialogEnded, this, [shell] {
        if (PanelHoldTracker* holds = shell->panelHolds())
            holds->end(PanelHolds::sheet);
    });
    connect(controller, &FilesController::dropHover, this,
            [shell](const std::optional<QString>& label, bool refused) {
                shell->dropHover(ColumnID::files, label, refused);
            });
    connect(controller, &FilesController::dropEnded, this, [shell] { shell->dropEnded(); });
    auto* view = new FilesColumnView(cache, context.clock);
    controller->connectView(view);
    m_trace.note(QStringLiteral("files.make"));
    m_column = files;
    return files;
}

// The returned factory shares ownership of the model, while the pane only gets a reference to it,
// so the factory must be kept as long as a pane it made. The host is captured by reference and
// must outlive the model.
SettingsPaneView FilesModule::settingsPane(SettingsPaneHost& host) {
    FilesPaneModel::Services services;
    services.settings = &m_context.settings;
    services.dialogs = &m_context.dialogs;
    services.filesFolder = m_context.dataRoot.filesFolder();
    services.home = QDir::homePath();
    services.usage = [&shell = m_context.shell](const QString& event) { shell.usage(event); };
    services.window = [&host] { return host.window(); };
    // Looked up at each call, as the column may be made after the pane; without one there is no
    // path.
    services.resolvedShelf = [this]() -> std::optional<QString> {
        const auto files = column();
        return files ? files->shelfPath() : std::nullopt;
    };
    // When the host has no files content, or content of another type, the cast gives null and the
    // call does nothing.
    services.removeFolderTab = [&host](const QString& id) {
        if (const auto files =
                std::dynamic_pointer_cast<FilesController>(host.columnContent(ColumnID::files)))
            files->removeFolderTab(id);
    };
    services.reveal = [&handOff = m_context.handOff](const QList<QUrl>& urls) { handOff.reveal(urls); };
    auto model = std::make_shared<FilesPaneModel>(std::move(services));
    SettingsStore& settings = m_context.settings;
    return {QStringLiteral("files"), [model, &settings](SettingsNavigation& navigation) -> QWidget* {
                return new FilesPane(*model, settings, navigation);
            }};
}

} // namespace brindlet
