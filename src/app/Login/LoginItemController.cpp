/*
 * Caches the login status and brings it up to date through refresh(), which the constructor,
 * turning on or off and the first-start question all use. Turning on or off calls the service
 * first and then reads the status back, so what the desktop reports counts, not what was
 * requested. showsBar() decides from that cached status, the service's availability and the stored
 * dismissal, and changed() tells listeners to ask again.
 */
#include "app/Login/LoginItemController.h"

#include "app/Login/LoginItemService.h"
#include "core/Log.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Dialogs/Dialogs.h"

namespace brindlet {
namespace {

// A failure goes no further than the log; the callers go on to refresh() and work with the status
// it reads back.
void logFailure(const std::expected<void, LoginItemError>& result) {
    if (!result)
        qCCritical(Log::login, "Login item change failed: %s", qUtf8Printable(logSummary(result.error())));
}

} // namespace

LoginItemController::LoginItemController(SettingsStore& settings, Dialogs& dialogs,
                                         std::shared_ptr<LoginItemService> service, Usage usage,
                                         QObject* parent)
    : QObject(parent), m_settings(settings), m_dialogs(dialogs), m_service(std::move(service)),
      m_usage(std::move(usage)) {
    refresh();
}

LoginItemController::~LoginItemController() = default;

// Without a service the status is notRegistered, and showsBar() then depends on the dismissal
// setting alone.
LoginItemStatus LoginItemController::currentStatus() const {
    return m_service ? m_service->status() : LoginItemStatus::notRegistered;
}

bool LoginItemController::showsBar() const {
    if (m_service && !m_service->isAvailable())
        return false;
    if (m_status == LoginItemStatus::enabled)
        return false;
    return !m_settings.value(Setting::loginBarDismissed());
}

void LoginItemController::refresh() {
    const LoginItemStatus current = currentStatus();
    // Once the application opens at login, by whatever route, the bar never comes back.
    if (current == LoginItemStatus::enabled && !m_settings.value(Setting::loginBarDismissed()))
        m_settings.set(Setting::loginBarDismissed(), true);
    if (current == m_status)
        return;
    // Stored before the signal, so that a slot reading status() or showsBar() gets the new state.
    m_status = current;
    emit changed();
}

void LoginItemController::askAtFirstStart() {
    if (m_settings.value(Setting::loginQuestionAsked()))
        return;
    // Set before the dialog runs, so that quitting while it is open still counts as asked. It also
    // counts when the item turns out to be enabled and no question appears.
    m_settings.set(Setting::loginQuestionAsked(), true);
    refresh();
    if (m_status == LoginItemStatus::enabled)
        return;

    Alert alert;
    alert.style = Alert::Style::question;
    alert.message = tr("Open Brindlet when you log in?");
    alert.informativeText = tr("Brindlet works from the system tray, so it only helps while it is running. "
                               "You can change this any time in Settings → General.");
    // The order matters: the answer is compared with Dialogs::firstButton, so the button that
    // turns it on comes first.
    alert.buttons = {
        //: Button: opens Brindlet when you log in, as desktops word their autostart settings
        tr("Open at Login"),
        tr("Not Now"),
    };
    recordUsage(QStringLiteral("loginItem.asked"));
    if (m_dialogs.run(alert) == Dialogs::firstButton)
        turnOn(QStringLiteral("question"), true);
    else
        recordUsage(QStringLiteral("loginItem.declined"));
}

void LoginItemController::turnOn(const QString& source, bool opensSettings) {
    if (m_service)
        logFailure(m_service->registerItem());
    refresh();
    recordUsage(QStringLiteral("loginItem.changed"),
                {{QStringLiteral("on"), QStringLiteral("true")}, {QStringLiteral("from"), source}});
    if (m_status == LoginItemStatus::requiresApproval && opensSettings)
        openLoginItemSettings();
}

void LoginItemController::turnOff() {
    if (m_service)
        logFailure(m_service->unregisterItem());
    refresh();
    recordUsage(QStringLiteral("loginItem.changed"), {{QStringLiteral("on"), QStringLiteral("false")},
                                                      {QStringLiteral("from"), QStringLiteral("settings")}});
}

void LoginItemController::dismissBar() {
    m_settings.set(Setting::loginBarDismissed(), true);
    recordUsage(QStringLiteral("loginItem.barDismissed"));
    // Dismissing leaves the status as it was, so refresh() would emit nothing; the signal is sent
    // here instead.
    emit changed();
}

void LoginItemController::openLoginItemSettings() {
    if (m_service)
        m_service->showAutostartEntries();
}

void LoginItemController::recordUsage(const QString& event, const UsageLog::Fields& fields) const {
    if (m_usage)
        m_usage(event, fields);
}

} // namespace brindlet
