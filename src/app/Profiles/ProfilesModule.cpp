#include "app/Profiles/ProfilesModule.h"

#include "app/Environment/ServiceTrace.h"
#include "app/Profiles/ProfileHost.h"
#include "app/Profiles/ProfileManager.h"

namespace brindlet {

ProfilesModule::ProfilesModule(const AppContext& context, std::unique_ptr<ProfileHost> host)
    : m_host(std::move(host)), m_manager(std::make_unique<ProfileManager>(*m_host)), m_trace(context.trace) {
    m_trace.note(QStringLiteral("profiles.make"));
}

ProfilesModule::~ProfilesModule() = default;

void ProfilesModule::start() {
    m_trace.note(QStringLiteral("profiles.start"));
    m_manager->start();
}

} // namespace brindlet
