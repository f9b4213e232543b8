#pragma once

#include "app/Environment/AppContext.h"
#include "app/Environment/AppModule.h"

#include <memory>

namespace brindlet {

class ProfileManager;

// Profiles: arrangements of the panel and which one is active.
class ProfilesModule : public AppModule {
    Q_OBJECT

public:
    explicit ProfilesModule(const AppContext& context);
    ~ProfilesModule() override;

    void start() override;

    ProfileManager& manager() const { return *m_manager; }

private:
    std::unique_ptr<ProfileManager> m_manager;
};

} // namespace brindlet
