#pragma once

#include "app/Environment/AppContext.h"
#include "app/Environment/AppModule.h"
#include "core/Profiles/ProfileArea.h"

#include <memory>

namespace brindlet {

class ProfileHost;
class ProfileManager;
class ServiceTrace;

// Profiles: arrangements of the panel, which one is active, and the menu and form that edit them.
class ProfilesModule : public AppModule {
    Q_OBJECT

public:
    // The host is how the profiles reach the panel and the rest of the application.
    ProfilesModule(const AppContext& context, std::unique_ptr<ProfileHost> host);
    ~ProfilesModule() override;

    void start() override;
    SettingsPaneView settingsPane(SettingsPaneHost& host) override;

    ProfileManager& manager() const { return *m_manager; }
    ProfileHost& host() const { return *m_host; }

private:
    std::unique_ptr<ProfileHost> m_host;
    std::unique_ptr<ProfileManager> m_manager;
    ServiceTrace& m_trace;
};

} // namespace brindlet
