/*
 * Connects the notes column with the rest of the application. The constructor subscribes to
 * application events and passes them to the column if there is one. makeContent() builds that
 * column around callbacks into the shell, the hand-off and the web services, but keeps only a weak
 * reference, so the column lives as long as its holder wants. settingsPane() describes the
 * settings page, whose model finds the column through the page's host. The callbacks hold plain
 * pointers to the context's objects, which therefore have to outlive the column.
 */
#include "app/Notes/NotesModule.h"

#include "app/Environment/AppEvents.h"
#include "app/Environment/AppPlatform.h"
#include "app/Environment/AppShell.h"
#include "app/Environment/ClipboardWriter.h"
#include "app/Notes/NotesController.h"
#include "app/Notes/NotesLibrary.h"
#include "app/Notes/NotesPane.h"
#include "app/Notes/NotesPaneModel.h"
#include "app/Web/PageView.h"
#include "app/Web/ServerSignIns.h"
#include "core/Panel/PanelHoldTracker.h"
#include "platform/HandOff/FrontHandOff.h"

#include <QDir>

namespace brindlet {

NotesModule::NotesModule(const AppContext& context, std::shared_ptr<const AppLanguage> language, Web web)
    : m_context(context), m_web(std::move(web)), m_trace(context.trace), m_settings(context.settings),
      m_clock(context.clock), m_dialogs(context.dialogs), m_dataFolder(context.dataRoot.path()),
      m_language(std::move(language)) {
    connect(&context.events, &AppEvents::panelClosing, this, [this] {
        if (const auto notes = column())
            notes->saveOpenNote();
    });
    connect(&context.events, &AppEvents::textSizeChanged, this, [this] {
        if (const auto notes = column())
            notes->textSizeChanged();
    });
    connect(&context.events, &AppEvents::selectedTabChanged, this, [this](const QString& area) {
        // Tab changes in other areas are reported here too and are ignored.
        if (const auto notes = column(); notes && area == QLatin1String("notes"))
            notes->showSelectedTab();
    });
    connect(&context.events, &AppEvents::lookChanged, this, [this] {
        if (const auto notes = column())
            notes->reloadList();
    });
}

std::shared_ptr<ColumnContent> NotesModule::makeContent(const ColumnID& id) {
    // Any other column gets an empty pointer.
    if (id != ColumnID::notes)
        return {};
    NotesController::Services services{m_trace, m_settings, m_clock, m_dialogs};
    services.loadsWebPages = m_context.platform.choices->loadsWebPages;
    AppShell* shell = &m_context.shell;
    services.usage = [shell](const QString& event, const UsageLog::Fields& fields) {
        shell->usage(event, fields);
    };
    services.holdModal = [shell](bool hold) {
        // The tracker is asked for at each call and may be absent; the hold is then skipped.
        if (PanelHoldTracker* holds = shell->panelHolds())
            hold ? holds->begin(PanelHolds::modal) : holds->end(PanelHolds::modal);
    };
    FrontHandOff* handOff = &m_context.handOff;
    services.reveal = [handOff](const QList<QUrl>& files) { handOff->reveal(files); };
    services.openOutside = [handOff](const QUrl& url) { return handOff->open({url}); };
    services.stepAside = [shell] {
        if (shell->panelShown())
            shell->closePanel(PanelCloseReason::stepAside);
    };
    services.dropHover = [shell](const std::optional<QString>& label, bool refused) {
        shell->dropHover(ColumnID::notes, label, refused);
    };
    services.dropEnded = [shell] { shell->dropEnded(); };
    services.dragOutBegan = [shell] { shell->dragOutBegan(); };
    services.dragOutEnded = [shell] { shell->dragOutEnded(); };
    services.clipboard = &m_context.clipboard;
    services.makeWebView = m_web.makeView;
    services.signIns = m_web.signIns.data();
    services.askAppLink = m_web.askAppLink;
    auto notes = std::make_shared<NotesController>(std::move(services), m_dataFolder, m_language);
    // Stored in a weak pointer: column() returns null again once the last holder lets go, and the
    // event handlers then do nothing.
    m_column = notes;
    return notes;
}

SettingsPaneView NotesModule::settingsPane(SettingsPaneHost& host) {
    NotesPaneModel::Services services;
    services.settings = &m_settings;
    services.dialogs = &m_dialogs;
    services.notesFolder = QDir(m_dataFolder).filePath(NotesLibrary::standardFolderName);
    services.home = QDir::homePath();
    services.usage = [&shell = m_context.shell](const QString& event) { shell.usage(event); };
    services.window = [&host] { return host.window(); };
    // Looks the column up anew at each use, so the page also works with a column made or replaced
    // after it was opened. The cast gives null for other content, and the action is then dropped.
    const auto notesColumn = [&host] {
        return std::dynamic_pointer_cast<NotesController>(host.columnContent(ColumnID::notes));
    };
    services.removeFolderTab = [notesColumn](const QString& id) {
        if (const auto notes = notesColumn())
            notes->removeFolderTab(id);
    };
    services.showFolder = [notesColumn] {
        if (const auto notes = notesColumn())
            notes->showFolderInFileManager(QStringLiteral("notes"));
    };
    auto model = std::make_shared<NotesPaneModel>(std::move(services));
    SettingsStore& settings = m_settings;
    // The function shares ownership of the model, while NotesPane takes it by reference, so the
    // function has to be kept for as long as a page made by it. Pages made by the same function
    // share one model.
    return {QStringLiteral("notes"), [model, &settings](SettingsNavigation& navigation) -> QWidget* {
                return new NotesPane(*model, settings, navigation);
            }};
}

} // namespace brindlet
