#include "app/Notes/NotesModule.h"

#include "app/Environment/AppEvents.h"
#include "app/Environment/AppPlatform.h"
#include "app/Environment/AppShell.h"
#include "app/Environment/ClipboardWriter.h"
#include "app/Notes/NotesController.h"
#include "app/Pages/AppLinkQuestion.h"
#include "app/Pages/PageManager.h"
#include "app/Pages/PagesModule.h"
#include "app/Web/PageView.h"
#include "app/Web/PageViews.h"
#include "core/Panel/PanelHoldTracker.h"
#include "platform/HandOff/FrontHandOff.h"

namespace brindlet {

NotesModule::NotesModule(const AppContext& context, std::shared_ptr<const AppLanguage> language,
                         PagesModule* pages)
    : m_context(context), m_pages(pages), m_trace(context.trace), m_settings(context.settings),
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
        if (const auto notes = column(); notes && area == QLatin1String("notes"))
            notes->showSelectedTab();
    });
    connect(&context.events, &AppEvents::lookChanged, this, [this] {
        if (const auto notes = column())
            notes->reloadList();
    });
}

std::shared_ptr<ColumnContent> NotesModule::makeContent(const ColumnID& id) {
    if (id != ColumnID::notes)
        return {};
    NotesController::Services services{m_trace, m_settings, m_clock, m_dialogs};
    services.loadsWebPages = m_context.platform.choices->loadsWebPages;
    AppShell* shell = &m_context.shell;
    services.usage = [shell](const QString& event, const UsageLog::Fields& fields) {
        shell->usage(event, fields);
    };
    services.holdModal = [shell](bool hold) {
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
    ClipboardWriter* clipboard = &m_context.clipboard;
    services.copyText = [clipboard](const QString& text) { clipboard->copyText(text); };
    if (m_pages) {
        QPointer<PagesModule> pages = m_pages;
        services.makeWebView = [pages]() -> std::unique_ptr<PageView> {
            return pages ? pages->views().make(QStringLiteral("notes"), std::nullopt) : nullptr;
        };
        services.signIns = &m_pages->manager().signIns();
        services.askAppLink = [pages](const QUrl& target, const std::optional<QUrl>& page,
                                      bool mayAllowAlways) {
            return pages && pages->appLinks().ask(target, page, mayAllowAlways,
                                                  {QStringLiteral("http"), QStringLiteral("https")});
        };
    }
    auto notes = std::make_shared<NotesController>(std::move(services), m_dataFolder, m_language);
    m_column = notes;
    return notes;
}

} // namespace brindlet
