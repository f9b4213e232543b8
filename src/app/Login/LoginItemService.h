#pragma once

#include "app/Login/LoginItemError.h"
#include "app/Login/LoginItemStatus.h"

#include <expected>

namespace brindlet {

// The desktop's side of opening at login: the XDG autostart entry (AutostartLoginItem), or the
// in-memory one of the test mode and tests. Main thread only.
class LoginItemService {
public:
    virtual ~LoginItemService() = default;

    // The desktop tells the status at all; without it the panel offers no login bar.
    virtual bool isAvailable() const { return true; }

    virtual LoginItemStatus status() const = 0;
    virtual std::expected<void, LoginItemError> registerItem() = 0;
    virtual std::expected<void, LoginItemError> unregisterItem() = 0;
    // Shows the user where the desktop lists the programs it opens at login.
    virtual void showAutostartEntries() = 0;
};

} // namespace brindlet
