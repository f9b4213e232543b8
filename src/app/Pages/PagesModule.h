#pragma once

#include "app/Environment/AppContext.h"
#include "app/Environment/AppModule.h"
#include "core/Settings/SettingsObservation.h"

#include <QFuture>
#include <map>
#include <memory>
#include <vector>

namespace brindlet {

class AppLinkQuestion;
class IdleSource;
class KeychainSignIns;
class LazyWebPages;
class PageColumnController;
class PageManager;
class PageViews;
class SecretStore;
class TestPages;
class WindowManager;

// The web page columns: the page manager that hosts their web views, and one column content per
// entry of "pages.columns".
class PagesModule : public AppModule {
    Q_OBJECT

public:
    // With `windowManager`, the windows that pages open stay above the window of their opener.
    explicit PagesModule(const AppContext& context, std::shared_ptr<WindowManager> windowManager = {});
    ~PagesModule() override;

    void start() override;
    std::shared_ptr<ColumnContent> makeContent(const ColumnID& id) override;
    SettingsPaneView settingsPane(SettingsPaneHost& host) override;

    PageManager& manager() const { return *m_manager; }
    AppLinkQuestion& appLinks() const { return *m_appLinks; }
    // Page views over the web engine, for web pages outside the page columns.
    PageViews& views() const;
    // Waits for the sign-ins still on their way to the keyring.
    QFuture<void> flushSignIns();

    // The keychain service that holds the page sign-ins of this build.
    static QString signInService(const QString& bundleIdentifier);
    // Forgets every page sign-in kept under that service (a new-user start); runs before any
    // module exists.
    static void forgetSignIns(const QString& service);

private:
    const AppContext m_context;
    // Declared so that pages go first, then the views and stores, then the test pages they serve.
    std::unique_ptr<TestPages> m_testPages;
    std::unique_ptr<LazyWebPages> m_web;
    std::unique_ptr<IdleSource> m_idle;
    std::unique_ptr<SecretStore> m_secrets;
    std::unique_ptr<KeychainSignIns> m_signInKeeper;
    std::unique_ptr<PageManager> m_manager;
    std::unique_ptr<AppLinkQuestion> m_appLinks;
    std::map<ColumnID, std::weak_ptr<PageColumnController>> m_columns;
    SettingsObservation m_pauseMedia;
};

} // namespace brindlet
