#pragma once

#include "app/Environment/AppContext.h"
#include "app/Environment/AppModule.h"
#include "core/Settings/SettingsObservation.h"

#include <QFuture>
#include <map>
#include <memory>

namespace brindlet {

class PageColumnController;
class PageManager;

// The web page columns: the page manager that hosts their web views, and one column content per
// entry of "pages.columns".
class PagesModule : public AppModule {
    Q_OBJECT

public:
    explicit PagesModule(const AppContext& context);
    ~PagesModule() override;

    void start() override;
    std::shared_ptr<ColumnContent> makeContent(const ColumnID& id) override;

    PageManager& manager() const { return *m_manager; }
    // Waits for the sign-ins still on their way to the keyring.
    QFuture<void> flushSignIns();

private:
    const AppContext m_context;
    std::unique_ptr<PageManager> m_manager;
    std::map<ColumnID, std::weak_ptr<PageColumnController>> m_columns;
    SettingsObservation m_pauseMedia;
};

} // namespace brindlet
