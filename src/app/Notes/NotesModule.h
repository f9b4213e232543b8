#pragma once

#include "app/Environment/AppContext.h"
#include "app/Environment/AppModule.h"

#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class AppLanguage;
class NotesController;
class PageView;
class ServerSignIns;

// Markdown notes: the notes column and what the rest of the application asks of it.
class NotesModule : public AppModule {
    Q_OBJECT

public:
    // What the notes web apps share with the page columns: their web engine, sign-ins and
    // app-link question. Left empty, web tabs make no page.
    struct Web {
        std::function<std::unique_ptr<PageView>()> makeView;
        QPointer<ServerSignIns> signIns;
        // Target, the page's address, whether "always allow" may be offered.
        std::function<bool(const QUrl&, const std::optional<QUrl>&, bool)> askAppLink;
    };

    // `language` is the one installed at start.
    NotesModule(const AppContext& context, std::shared_ptr<const AppLanguage> language, Web web = {});

    std::shared_ptr<ColumnContent> makeContent(const ColumnID& id) override;
    SettingsPaneView settingsPane(SettingsPaneHost& host) override;

    // The notes column while it is there.
    std::shared_ptr<NotesController> column() const { return m_column.lock(); }

private:
    AppContext m_context;
    Web m_web;
    ServiceTrace& m_trace;
    SettingsStore& m_settings;
    Clock& m_clock;
    Dialogs& m_dialogs;
    QString m_dataFolder;
    std::shared_ptr<const AppLanguage> m_language;
    std::weak_ptr<NotesController> m_column;
};

} // namespace brindlet
