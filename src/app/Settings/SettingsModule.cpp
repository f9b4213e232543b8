#include "app/Settings/SettingsModule.h"

#include "app/Calendar/CalendarModule.h"
#include "app/Clipboard/ClipboardModule.h"
#include "app/Environment/AppPlatform.h"
#include "app/Environment/AppShell.h"
#include "app/Feedback/Updates.h"
#include "app/Files/FilesController.h"
#include "app/Files/FilesModule.h"
#include "app/Notes/NotesController.h"
#include "app/Notes/NotesLibrary.h"
#include "app/Pages/PageManager.h"
#include "app/Profiles/ProfilesModule.h"
#include "app/Settings/CalendarPane.h"
#include "app/Settings/CalendarPaneModel.h"
#include "app/Settings/ClipboardPane.h"
#include "app/Settings/ClipboardPaneModel.h"
#include "app/Settings/FilesPane.h"
#include "app/Settings/FilesPaneModel.h"
#include "app/Settings/GeneralPane.h"
#include "app/Settings/GeneralPaneModel.h"
#include "app/Settings/NotesPane.h"
#include "app/Settings/NotesPaneModel.h"
#include "app/Settings/PagesPane.h"
#include "app/Settings/PagesPaneModel.h"
#include "app/Settings/ProfilesPane.h"
#include "app/Settings/ProfilesPaneModel.h"
#include "app/Settings/SettingsPaneList.h"
#include "app/Settings/SettingsWindowController.h"
#include "app/Settings/ShortcutsPane.h"
#include "app/Settings/ShortcutsPaneModel.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Apps/ApplicationIndex.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/HandOff/FrontHandOff.h"
#include "platform/Language/AppLanguage.h"
#include "platform/Memory/PhysicalMemory.h"

#include <QDir>
#include <QStandardPaths>

namespace brindlet {

SettingsModule::SettingsModule(const AppContext& context, Reach reach)
    : m_context(context), m_reach(std::move(reach)) {}

SettingsModule::~SettingsModule() = default;

SettingsWindowController& SettingsModule::makeWindow() {
    if (!m_window) {
        makeGeneralModel();
        makeToolModels();
        SettingsPaneList::Views views = paneViews();
        // The Shortcuts pane's model gives the General pane the panel shortcut's switch and keys.
        views.general = [this](SettingsNavigation& navigation) {
            return new GeneralPane(navigation, *m_general, m_shortcuts.get());
        };
        m_window = std::make_unique<SettingsWindowController>(
            SettingsWindowController::Services{m_context.settings, m_context.trace, m_context.build,
                                               m_context.displays, m_reach.windowManager},
            SettingsPaneList::make(views));
        m_shortcuts->setWindow(m_window->window());
        connect(m_window.get(), &SettingsWindowController::closing, this,
                [this] { m_shortcuts->stopRecording(); });
        connect(m_window.get(), &SettingsWindowController::revealsTestVersionsChanged, m_general.get(),
                [this] { m_general->setRevealsTestVersions(m_window->revealsTestVersions()); });
        emit windowMade(m_window.get());
    }
    return *m_window;
}

void SettingsModule::makeGeneralModel() {
    const AppContext& context = m_context;
    const Reach& reach = m_reach;
    GeneralPaneModel::Services services(context.settings, context.dialogs, context.build);
    services.settingsProblem = reach.settingsProblem;
    services.launchesAtLogin = context.platform.choices->launchesAtLogin;
    services.loginItem = reach.loginItem ? reach.loginItem() : nullptr;
    services.language = reach.language;
    services.usage = [&shell = context.shell](const QString& event, const UsageLog::Fields& fields) {
        shell.usage(event, fields);
    };
    services.relaunch = reach.relaunch;
    services.updateKind = [updates = reach.updates] {
        Updates* made = updates ? updates() : nullptr;
        return made ? made->kind() : Updates::Kind{Updates::Kind::Way::none};
    };
    services.updateDriver = [updates = reach.updates]() -> UpdateDriver* {
        Updates* made = updates ? updates() : nullptr;
        return made ? made->driver() : nullptr;
    };
    services.checkUpdates = [updates = reach.updates] {
        if (Updates* made = updates ? updates() : nullptr)
            made->check();
    };
    services.panelShown = [&shell = context.shell] { return shell.panelShown(); };
    services.closePanel = [&shell = context.shell] { shell.closePanel(PanelCloseReason::menu); };
    services.openPanel = reach.openPanel;
    services.allPages = [pages = reach.pages] {
        PageManager* manager = pages ? pages() : nullptr;
        return manager ? manager->allPages() : QList<PageEntry>();
    };
    services.forgetSignIns = [pages = reach.pages](const QString& profile, const QList<PageEntry>& entries) {
        if (PageManager* manager = pages ? pages() : nullptr)
            manager->forgetSignIns(profile, entries);
    };
    services.forgetAllPages = [pages = reach.pages](const QList<PageEntry>& entries,
                                                    const QStringList& profiles) {
        if (PageManager* manager = pages ? pages() : nullptr)
            manager->forgetAllPages(entries, profiles);
    };
    services.window = [this]() -> QWidget* { return m_window ? m_window->window() : nullptr; };
    services.home = QDir::homePath();
    m_general = std::make_unique<GeneralPaneModel>(std::move(services));
}

SettingsPaneList::Views SettingsModule::paneViews() {
    AppShell& shell = m_context.shell;
    m_shortcuts = std::make_unique<ShortcutsPaneModel>(
        m_context.settings, &m_context.hotKeys,
        [&shell](const QString& event, const UsageLog::Fields& fields) { shell.usage(event, fields); });
    SettingsPaneList::Views views;
    if (ProfilesModule* profiles = m_reach.profiles) {
        m_profilesPane = std::make_unique<ProfilesPaneModel>(profiles->manager(), profiles->host());
        views.profiles = [model = m_profilesPane.get()](SettingsNavigation& navigation) {
            return new ProfilesPane(*model, &navigation);
        };
    }
    SettingsStore& settings = m_context.settings;
    views.shortcuts = [model = m_shortcuts.get(), &settings](SettingsNavigation& navigation) {
        return new ShortcutsPane(*model, settings, &navigation);
    };
    if (m_files)
        views.files = [this, &settings](SettingsNavigation& navigation) -> QWidget* {
            return new FilesPane(*m_files, settings, navigation);
        };
    views.notes = [this, &settings](SettingsNavigation& navigation) -> QWidget* {
        return new NotesPane(*m_notes, settings, navigation);
    };
    if (m_clipboard)
        views.clipboard = [this, &settings](SettingsNavigation& navigation) -> QWidget* {
            return new ClipboardPane(*m_clipboard, settings, navigation);
        };
    if (m_pages)
        views.pages = [this](SettingsNavigation& navigation) -> QWidget* {
            return new PagesPane(*m_pages, navigation);
        };
    if (m_calendar)
        views.calendar = [this, &settings](SettingsNavigation& navigation) -> QWidget* {
            return new CalendarPane(*m_calendar, settings, navigation);
        };
    return views;
}

void SettingsModule::makeToolModels() {
    const AppContext& context = m_context;
    FilesPaneModel::Services files;
    files.settings = &context.settings;
    files.dialogs = &context.dialogs;
    files.filesFolder = context.dataRoot.filesFolder();
    files.home = QDir::homePath();
    const auto usage = [&shell = context.shell](const QString& event) { shell.usage(event); };
    const auto window = [this]() -> QWidget* { return m_window ? m_window->window() : nullptr; };
    files.usage = usage;
    files.window = window;
    files.resolvedShelf = [reach = m_reach]() -> std::optional<QString> {
        const auto column = reach.files ? reach.files->column() : nullptr;
        return column ? column->shelfPath() : std::nullopt;
    };
    files.removeFolderTab = [reach = m_reach](const QString& id) {
        if (!reach.columnContent)
            return;
        if (const auto column =
                std::dynamic_pointer_cast<FilesController>(reach.columnContent(ColumnID::files)))
            column->removeFolderTab(id);
    };
    files.reveal = [&handOff = context.handOff](const QList<QUrl>& urls) { handOff.reveal(urls); };
    m_files = std::make_unique<FilesPaneModel>(std::move(files));

    NotesPaneModel::Services notes;
    notes.settings = &context.settings;
    notes.dialogs = &context.dialogs;
    notes.notesFolder = QDir(context.dataRoot.path()).filePath(NotesLibrary::standardFolderName);
    notes.home = QDir::homePath();
    notes.usage = usage;
    notes.window = window;
    const auto notesColumn = [reach = m_reach]() -> std::shared_ptr<NotesController> {
        return reach.columnContent
                   ? std::dynamic_pointer_cast<NotesController>(reach.columnContent(ColumnID::notes))
                   : nullptr;
    };
    notes.removeFolderTab = [notesColumn](const QString& id) {
        if (const auto column = notesColumn())
            column->removeFolderTab(id);
    };
    notes.showFolder = [notesColumn] {
        if (const auto column = notesColumn())
            column->showFolderInFileManager(QStringLiteral("notes"));
    };
    m_notes = std::make_unique<NotesPaneModel>(std::move(notes));
    if (m_reach.clipboard) {
        ClipboardPaneModel::Services clipboard;
        clipboard.settings = &context.settings;
        clipboard.dialogs = &context.dialogs;
        clipboard.clock = &context.clock;
        clipboard.paste = m_reach.paste;
        clipboard.clipboard = &m_reach.clipboard->service();
        clipboard.apps = ApplicationIndex::shared();
        clipboard.applicationFolders =
            QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
        clipboard.windowVisible = [this] { return m_window && m_window->window()->isVisible(); };
        clipboard.window = window;
        m_clipboard = std::make_unique<ClipboardPaneModel>(std::move(clipboard));
    }
    if (PageManager* manager = m_reach.pages ? m_reach.pages() : nullptr) {
        PagesPaneModel::Services pages;
        pages.settings = &context.settings;
        pages.dialogs = &context.dialogs;
        pages.pages = manager;
        pages.holds = [&shell = context.shell] { return shell.panelHolds(); };
        pages.application = [applications = context.platform.applications](
                                const QString& scheme) -> std::optional<std::pair<QString, QIcon>> {
            const auto entry = applications->defaultForScheme(scheme);
            if (!entry)
                return std::nullopt;
            return std::pair(entry->name, ApplicationIndex::icon(*entry));
        };
        pages.physicalMemory = PhysicalMemory::total();
        m_pages = std::make_unique<PagesPaneModel>(std::move(pages));
    }
    if (m_reach.calendar)
        m_calendar = std::make_unique<CalendarPaneModel>(m_reach.calendar->service(), context.settings,
                                                         ApplicationIndex::shared());
}

void SettingsModule::show(const std::optional<QString>& pane, Qt::KeyboardModifiers modifiers) {
    m_context.shell.closePanel(PanelCloseReason::settings);
    SettingsWindowController& window = makeWindow();
    // "option" and "command" are Alt and Ctrl here.
    const bool revealKeys = modifiers.testFlag(Qt::AltModifier) && modifiers.testFlag(Qt::ControlModifier);
    if (revealKeys || m_context.settings.value(Setting::updatesTestChannel()))
        window.setRevealsTestVersions(true);
    if (pane)
        window.select(*pane);
    window.show(m_context.platform.choices->windowsTakeFocus);
    m_context.shell.usage(QStringLiteral("settings.opened"));
}

void SettingsModule::prewarm() {
    makeWindow().layoutIfNeeded();
}

} // namespace brindlet
