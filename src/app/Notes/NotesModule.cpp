#include "app/Notes/NotesModule.h"

#include "app/Environment/AppEvents.h"
#include "app/Notes/NotesController.h"

namespace brindlet {

NotesModule::NotesModule(const AppContext& context)
    : m_trace(context.trace), m_settings(context.settings), m_clock(context.clock),
      m_dialogs(context.dialogs), m_testMode(context.options.testMode), m_dataFolder(context.dataRoot.path()),
      m_bundleIdentifier(context.build.bundleIdentifier) {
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
    auto notes = std::make_shared<NotesController>(
        NotesController::Services{m_trace, m_settings, m_clock, m_dialogs, m_testMode}, m_dataFolder,
        m_bundleIdentifier);
    m_column = notes;
    return notes;
}

} // namespace brindlet
