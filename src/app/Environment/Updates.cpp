/*
 * Passes update requests on to a driver that is made once, in the constructor. Either the driver
 * or the text explaining its absence is set, and the other methods choose by that. A start hands
 * over the test channel setting and then follows its changes.
 */
#include "app/Environment/Updates.h"

#include "app/AppController.h"
#include "app/Environment/UpdateDriver.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Dialogs/Dialogs.h"
#include <QPointer>

namespace brindlet {

Updates::Updates(AppController& app, const std::function<std::unique_ptr<UpdateDriver>()>& makeDriver)
    : m_app(app) {
    m_app.trace().note(QStringLiteral("updates.make"));
    if (makeDriver)
        m_driver = makeDriver();
    if (!m_driver)
        m_unavailable = tr("This copy of Brindlet is updated by the package manager it came from.");
}

Updates::~Updates() = default;

void Updates::start() {
    m_app.trace().note(QStringLiteral("updates.start"));
    if (!m_driver)
        return;
    m_driver->start(m_app.settings().value(Setting::updatesTestChannel()));
    // The observer checks this guarded pointer, so a settings change that arrives after the
    // controller is gone is ignored.
    QPointer<AppController> app(&m_app);
    m_observation = m_app.settings().observe(
        QList<AnySettingKey>{Setting::updatesTestChannel().erased()}, [this, app](const QString&) {
            if (app)
                m_driver->setTestChannel(app->settings().value(Setting::updatesTestChannel()));
        });
}

void Updates::check() {
    m_app.trace().note(QStringLiteral("updates.check"));
    if (m_driver) {
        m_driver->checkNow();
        return;
    }
    Alert alert;
    alert.message = tr("Updates");
    // Reached only without a driver, the case in which the constructor filled this text.
    alert.informativeText = *m_unavailable;
    m_app.dialogs().run(alert);
}

} // namespace brindlet
