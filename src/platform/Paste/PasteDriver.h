#pragma once

#include <QString>

namespace brindlet {

// Pastes into whatever application is in front by a synthetic Ctrl+V.
class PasteDriver {
public:
    virtual ~PasteDriver() = default;

    // Whether this process can post keyboard events now.
    virtual bool isAllowed() const = 0;
    // Asks for the permission where the desktop has one; answers whether it is granted.
    virtual bool ask() = 0;
    // Posts Ctrl+V to the focused window; it does not test the permission itself.
    virtual void pasteIntoFront() = 0;
    // Where the user grants the permission; empty where there is nothing to grant.
    virtual QString settingsAddress() const = 0;
};

} // namespace brindlet
