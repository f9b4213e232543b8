#include "app/Profiles/ProfilesModule.h"

#include "app/Profiles/ProfileManager.h"

namespace brindlet {

ProfilesModule::ProfilesModule(const AppContext& context)
    : m_manager(std::make_unique<ProfileManager>(context.settings, context.displays, context.trace)) {}

ProfilesModule::~ProfilesModule() = default;

void ProfilesModule::start() {
    m_manager->start();
}

} // namespace brindlet
