#pragma once

#include "app/Login/LoginItemService.h"

#include <optional>

namespace brindlet {

class Dialogs;

// Opening at login in the test mode and tests: the status is whatever the harness sets, or
// unknown, in which case nothing is offered and every request leaves it alone. Showing the
// settings is written to the dialog record.
class InMemoryLoginItemService final : public LoginItemService {
public:
    // The line the dialog record gets in place of the desktop's login-item settings.
    static constexpr const char* settingsRecord = "System Settings: Login Items";

    explicit InMemoryLoginItemService(Dialogs& dialogs) : m_dialogs(dialogs) {}

    std::optional<LoginItemStatus> current;

    bool isAvailable() const override { return current.has_value(); }
    LoginItemStatus status() const override { return current.value_or(LoginItemStatus::notRegistered); }
    // Registering waits for an approval that never comes.
    std::expected<void, LoginItemError> registerItem() override {
        if (current && *current != LoginItemStatus::requiresApproval)
            current = LoginItemStatus::enabled;
        return {};
    }
    std::expected<void, LoginItemError> unregisterItem() override {
        if (current)
            current = LoginItemStatus::notRegistered;
        return {};
    }
    void showAutostartEntries() override;

private:
    Dialogs& m_dialogs;
};

} // namespace brindlet
