#pragma once

#include "app/Login/LoginItemStatus.h"
#include "core/Storage/UsageLog.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class Dialogs;
class LoginItemService;
class SettingsStore;

// Keeps the state of opening at login as the desktop reports it, turns it on and off, asks once
// at the first start whether to turn it on, and decides whether the panel shows the login bar.
// Every change is announced by changed(). Main thread only.
class LoginItemController : public QObject {
    Q_OBJECT

public:
    using Usage = std::function<void(const QString& event, const UsageLog::Fields& fields)>;

    // Reads the status at once. `usage` records usage events (it may drop them).
    LoginItemController(SettingsStore& settings, Dialogs& dialogs, std::shared_ptr<LoginItemService> service,
                        Usage usage, QObject* parent = nullptr);
    ~LoginItemController() override;

    LoginItemStatus status() const { return m_status; }
    // Whether the panel shows the login bar.
    bool showsBar() const;

    // Reads the status again, keeps the bar setting in step, announces a change.
    void refresh();
    // Asks the first-start question, once in the lifetime of the settings.
    void askAtFirstStart();
    // `source` is "question", "bar" or "settings". When the desktop wants the user's approval
    // and `opensSettings` is set, shows where to give it.
    void turnOn(const QString& source, bool opensSettings);
    void turnOff();
    // Hides the login bar for good.
    void dismissBar();
    // Shows the desktop's login-item settings.
    void openLoginItemSettings();

signals:
    // "app.brindlet.loginItem.changed": the status changed or the bar was dismissed.
    void changed();

private:
    LoginItemStatus currentStatus() const;
    void recordUsage(const QString& event, const UsageLog::Fields& fields = {}) const;

    SettingsStore& m_settings;
    Dialogs& m_dialogs;
    std::shared_ptr<LoginItemService> m_service;
    Usage m_usage;
    LoginItemStatus m_status = LoginItemStatus::notRegistered;
};

} // namespace brindlet
