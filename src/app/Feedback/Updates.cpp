/*
 * Decides once, in the constructor, how a copy gets new versions, and routes later checks by that
 * decision. Development and test builds are ruled out first, then store builds, and what remains
 * may make a driver. The way is framework exactly when a driver exists, so check can call the
 * driver without testing for it, while start does nothing without one. Where there is no way,
 * check shows the stored reason in a dialog.
 */
#include "app/Feedback/Updates.h"

#include "app/Environment/AppShell.h"
#include "app/Environment/ServiceTrace.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/HandOff/FrontHandOff.h"

#include <QUrl>

namespace brindlet {
namespace {

Updates::Kind none(const QString& reason) {
    return {Updates::Kind::Way::none, reason};
}

} // namespace

Updates::Updates(const AppContext& context, const UpdateSource& source, const MakeUpdateDriver& makeDriver)
    : m_context(context), m_kind{Kind::Way::none}, m_driverLinked(bool(makeDriver)) {
    m_context.trace.note(QStringLiteral("updates.make"));
    const QString domain = QString::fromLatin1(websiteDomain);
    switch (context.build.flavor) {
    case BuildFlavor::dev:
        m_kind = none(tr("Brindlet Dev does not update itself: it is rebuilt from the source."));
        return;
    case BuildFlavor::new_:
        m_kind = none(tr("Brindlet New does not update itself: it is rebuilt from the source."));
        return;
    case BuildFlavor::test:
        m_kind = none(tr("Test copies do not update."));
        return;
    case BuildFlavor::release:
        break;
    }
    if (context.build.channel == DistributionChannel::appStore) {
        m_kind = {Kind::Way::appStore};
        return;
    }
    // Without a feed or a key no driver is made, even when one is linked in. The factory may also
    // hand back null, so the way is chosen by m_driver itself.
    if (makeDriver && !source.feedURL.isEmpty() && !source.publicKey.isEmpty())
        m_driver = makeDriver(context, source);
    if (m_driver)
        m_kind = {Kind::Way::framework};
    else
        m_kind = none(tr("This copy of Brindlet cannot update itself. Download the newest version from %1.")
                          .arg(domain));
}

Updates::~Updates() = default;

QUrl Updates::appStoreUpdatesURL() {
    return QUrl(QStringLiteral("appstream://") + QString::fromLatin1(BuildInfo::releaseBundleIdentifier));
}

void Updates::start() {
    m_context.trace.note(QStringLiteral("updates.start"));
    if (!m_driver)
        return;
    SettingsStore& settings = m_context.settings;
    m_driver->start(settings.value(Setting::updatesTestChannel()));
    UpdateDriver* driver = m_driver.get();
    // Passes later changes of the channel on to the running driver. The callback holds the bare
    // driver pointer, and m_observation is declared after m_driver so that it is destroyed first;
    // keep that order.
    m_observation = settings.observe(
        QList<AnySettingKey>{Setting::updatesTestChannel().erased()}, [driver, &settings](const QString&) {
            driver->setTestChannel(settings.value(Setting::updatesTestChannel()));
        });
}

void Updates::check() {
    m_context.trace.note(QStringLiteral("updates.check"));
    m_context.shell.usage(QStringLiteral("updates.checked"));
    switch (m_kind.way) {
    case Kind::Way::framework:
        m_lastAction = QStringLiteral("framework");
        m_driver->checkForUpdates();
        return;
    case Kind::Way::appStore:
        m_lastAction = QStringLiteral("app store");
        m_context.handOff.open({appStoreUpdatesURL()});
        return;
    case Kind::Way::none:
        break;
    }
    m_lastAction = QStringLiteral("none");
    Alert alert;
    alert.style = Alert::Style::informational;
    alert.message = tr("No updates here");
    alert.informativeText = m_kind.reason;
    alert.buttons.append(tr("OK"));
    const bool release = m_context.build.flavor == BuildFlavor::release;
    // Release copies alone are offered the website, because their reason tells the user to
    // download from there.
    if (release) {
        //: Button: opens the website
        alert.buttons.append(tr("Open %1").arg(QString::fromLatin1(websiteDomain)));
    }
    const int response = m_context.dialogs.run(alert);
    // The second button exists in release copies alone, hence both tests.
    if (release && response == Dialogs::secondButton)
        m_context.handOff.open({QUrl(QStringLiteral("https://") + QString::fromLatin1(websiteDomain))});
}

} // namespace brindlet
