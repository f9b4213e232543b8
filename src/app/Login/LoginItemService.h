#pragma once

#include "app/Login/LoginItemError.h"
#include "app/Login/LoginItemStatus.h"

#include <expected>

namespace brindlet {

// The desktop's side of opening at login: the XDG autostart entry (AutostartLoginItem), or a
// stand-in in tests. Main thread only.
class LoginItemService {
public:
    virtual ~LoginItemService() = default;

    virtual LoginItemStatus status() const = 0;
    virtual std::expected<void, LoginItemError> registerItem() = 0;
    virtual std::expected<void, LoginItemError> unregisterItem() = 0;
    // Shows the user where the desktop lists the programs it opens at login.
    virtual void showAutostartEntries() = 0;
};

} // namespace brindlet
