#include "app/Profiles/ProfilesModule.h"

#include "app/Environment/ServiceTrace.h"
#include "app/Panel/PanelController.h"
#include "app/PanelShell.h"
#include "app/Profiles/AppProfileHost.h"
#include "app/Profiles/ProfileManager.h"

namespace brindlet {

ProfilesModule::ProfilesModule(const AppContext& context, PanelShell& shell)
    : m_shell(shell), m_host(std::make_unique<AppProfileHost>(context, shell)),
      m_manager(std::make_unique<ProfileManager>(*m_host)), m_trace(context.trace) {
    m_trace.note(QStringLiteral("profiles.make"));
}

ProfilesModule::~ProfilesModule() = default;

void ProfilesModule::start() {
    m_trace.note(QStringLiteral("profiles.start"));
    m_manager->start();
    // Before the panel is placed on a display, the profile that fits its width may take over.
    connect(&m_shell.panel(), &PanelController::panelWillOpen, m_manager.get(),
            &ProfileManager::panelWillOpen);
}

} // namespace brindlet
