#pragma once

#include "app/Environment/AppContext.h"
#include "app/Environment/AppModule.h"

#include <QPointer>
#include <memory>

namespace brindlet {

class AppLanguage;
class NotesController;
class PagesModule;

// Markdown notes: the notes column and what the rest of the application asks of it.
class NotesModule : public AppModule {
    Q_OBJECT

public:
    // The notes web apps use the page columns' web engine, sign-ins and app-link question.
    // `language` is the one installed at start.
    NotesModule(const AppContext& context, std::shared_ptr<const AppLanguage> language,
                PagesModule* pages = nullptr);

    std::shared_ptr<ColumnContent> makeContent(const ColumnID& id) override;

    // The notes column while it is there.
    std::shared_ptr<NotesController> column() const { return m_column.lock(); }

private:
    AppContext m_context;
    QPointer<PagesModule> m_pages;
    ServiceTrace& m_trace;
    SettingsStore& m_settings;
    Clock& m_clock;
    Dialogs& m_dialogs;
    QString m_dataFolder;
    std::shared_ptr<const AppLanguage> m_language;
    std::weak_ptr<NotesController> m_column;
};

} // namespace brindlet
