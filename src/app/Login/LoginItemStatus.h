#pragma once

namespace brindlet {

// Whether the application opens when the user logs in, as the desktop reports it. The numbers
// are the ones the settings pane and the scripting side compare with.
enum class LoginItemStatus {
    notRegistered = 0,
    enabled = 1,
    // Registered, but the user still has to allow it in the desktop's settings.
    requiresApproval = 2,
    // Registered for a program that is no longer there.
    notFound = 3,
};

} // namespace brindlet
