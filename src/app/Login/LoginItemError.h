#pragma once

namespace brindlet {

// Why opening at login could not be turned on or off.
enum class LoginItemError {
    cannotWrite,  // the autostart entry could not be written
    cannotRemove, // the autostart entry could not be removed
    badProgram,   // the program's path cannot be written into a desktop entry
};

constexpr const char* errorName(LoginItemError error) {
    switch (error) {
    case LoginItemError::cannotWrite:
        return "LoginItemError::cannotWrite";
    case LoginItemError::cannotRemove:
        return "LoginItemError::cannotRemove";
    case LoginItemError::badProgram:
        return "LoginItemError::badProgram";
    }
    return "LoginItemError";
}

} // namespace brindlet
