#include "app/Feedback/Updates.h"

#include "app/Environment/ServiceTrace.h"
#include "app/Feedback/UpdateDriver.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Dialogs/Dialogs.h"

namespace brindlet {

Updates::Updates(SettingsStore& settings, Dialogs& dialogs, ServiceTrace& trace,
                 const std::function<std::unique_ptr<UpdateDriver>()>& makeDriver)
    : m_settings(settings), m_dialogs(dialogs), m_trace(trace) {
    m_trace.note(QStringLiteral("updates.make"));
    if (makeDriver)
        m_driver = makeDriver();
    if (!m_driver)
        m_unavailable = tr("This copy of Brindlet is updated by the package manager it came from.");
}

Updates::~Updates() = default;

void Updates::start() {
    m_trace.note(QStringLiteral("updates.start"));
    if (!m_driver)
        return;
    m_driver->start(m_settings.value(Setting::updatesTestChannel()));
    m_observation = m_settings.observe(
        QList<AnySettingKey>{Setting::updatesTestChannel().erased()}, [this](const QString&) {
            m_driver->setTestChannel(m_settings.value(Setting::updatesTestChannel()));
        });
}

void Updates::check() {
    m_trace.note(QStringLiteral("updates.check"));
    if (m_driver) {
        m_driver->checkNow();
        return;
    }
    Alert alert;
    alert.style = Alert::Style::informational;
    alert.message = tr("Updates");
    alert.informativeText = *m_unavailable;
    m_dialogs.run(alert);
}

} // namespace brindlet
