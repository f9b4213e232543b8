#pragma once

#include "app/Login/LoginItemService.h"

namespace brindlet::test {

// The desktop's login items as a test sets them up: registering turns `afterRegister` into the
// status, unless `failure` says the request fails.
class FakeLoginItemService final : public LoginItemService {
public:
    LoginItemStatus current = LoginItemStatus::notRegistered;
    LoginItemStatus afterRegister = LoginItemStatus::enabled;
    std::optional<LoginItemError> failure;
    int registered = 0;
    int unregistered = 0;
    int settingsShown = 0;

    LoginItemStatus status() const override { return current; }
    std::expected<void, LoginItemError> registerItem() override {
        ++registered;
        if (failure)
            return std::unexpected(*failure);
        current = afterRegister;
        return {};
    }
    std::expected<void, LoginItemError> unregisterItem() override {
        ++unregistered;
        if (failure)
            return std::unexpected(*failure);
        current = LoginItemStatus::notRegistered;
        return {};
    }
    void showAutostartEntries() override { ++settingsShown; }
};

} // namespace brindlet::test
