#pragma once

#include "app/Environment/AppContext.h"
#include "app/Feedback/UpdateDriver.h"
#include "app/Feedback/UpdateSource.h"
#include "core/Settings/SettingsObservation.h"

#include <QCoreApplication>
#include <QString>
#include <memory>
#include <optional>

namespace brindlet {

// How this copy gets new versions: through its feed and driver, from the store, or not at all
// (with the reason). Decided once when it is made. Main thread only.
class Updates {
    Q_DECLARE_TR_FUNCTIONS(Updates)

public:
    struct Kind {
        enum class Way { none, framework, appStore };
        Way way;
        // Why this copy does not update itself; only for none.
        QString reason{};
        bool operator==(const Kind&) const = default;
    };

    static constexpr const char* websiteDomain = "brindlet.app";

    Updates(const AppContext& context, const UpdateSource& source, const MakeUpdateDriver& makeDriver);
    ~Updates();

    // Starts the driver on the channel of "updates.testChannel" and follows that setting.
    void start();
    // Checks now, or explains why this copy does not update itself.
    void check();

    const Kind& kind() const { return m_kind; }
    UpdateDriver* driver() const { return m_driver.get(); }
    bool driverLinked() const { return m_driverLinked; }
    // "framework", "app store" or "none" after a check.
    const std::optional<QString>& lastAction() const { return m_lastAction; }

    // The address of the software centre's page for this application.
    static QUrl appStoreUpdatesURL();

private:
    AppContext m_context;
    std::unique_ptr<UpdateDriver> m_driver;
    Kind m_kind;
    bool m_driverLinked;
    std::optional<QString> m_lastAction;
    SettingsObservation m_observation;
};

} // namespace brindlet
