/*
 * Ties the profile host, the manager and the settings pane together. The manager is built on the
 * host at construction but set going only by start(), and the pane is made later through a
 * factory.
 */
#include "app/Profiles/ProfilesModule.h"

#include "app/Environment/ServiceTrace.h"
#include "app/Profiles/ProfileHost.h"
#include "app/Profiles/ProfileManager.h"
#include "app/Profiles/ProfilesPane.h"
#include "app/Profiles/ProfilesPaneModel.h"

namespace brindlet {

// The manager works on the host by reference, so m_host must stay declared before m_manager: it is
// then built first and destroyed last.
ProfilesModule::ProfilesModule(const AppContext& context, std::unique_ptr<ProfileHost> host)
    : m_host(std::move(host)), m_manager(std::make_unique<ProfileManager>(*m_host)), m_trace(context.trace) {
    m_trace.note(QStringLiteral("profiles.make"));
}

// Defaulted here, where both held types are complete, as unique_ptr needs to delete them.
ProfilesModule::~ProfilesModule() = default;

void ProfilesModule::start() {
    m_trace.note(QStringLiteral("profiles.start"));
    m_manager->start();
}

SettingsPaneView ProfilesModule::settingsPane(SettingsPaneHost& host) {
    Q_UNUSED(host);
    // The pane takes the model by reference, so the factory's lambda shares ownership and keeps it
    // alive.
    auto model = std::make_shared<ProfilesPaneModel>(*m_manager, *m_host);
    return {QStringLiteral("profiles"), [model](SettingsNavigation& navigation) -> QWidget* {
                return new ProfilesPane(*model, &navigation);
            }};
}

} // namespace brindlet
