#pragma once

#include "core/Settings/SettingsObservation.h"

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class Dialogs;
class ServiceTrace;
class SettingsStore;
class UpdateDriver;

// How this copy updates: through the update framework's driver, or not at all, with the reason.
class Updates {
    Q_DECLARE_TR_FUNCTIONS(Updates)

public:
    Updates(SettingsStore& settings, Dialogs& dialogs, ServiceTrace& trace,
            const std::function<std::unique_ptr<UpdateDriver>()>& makeDriver);
    ~Updates();

    // Starts the driver on the channel of "updates.testChannel" and follows that setting.
    void start();
    // Checks now, or explains why this copy cannot.
    void check();
    // Why this copy does not update itself, or nothing when it does.
    const std::optional<QString>& unavailableReason() const { return m_unavailable; }

private:
    SettingsStore& m_settings;
    Dialogs& m_dialogs;
    ServiceTrace& m_trace;
    std::unique_ptr<UpdateDriver> m_driver;
    std::optional<QString> m_unavailable;
    SettingsObservation m_observation;
};

} // namespace brindlet
