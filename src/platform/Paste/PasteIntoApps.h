#pragma once

#include "platform/Paste/PasteDriver.h"

namespace brindlet {

// The desktop's paste driver: Ctrl+V through XTest to the window that has the keyboard focus.
// X11 needs no permission to post events, so it is allowed wherever XTest is present.
class PasteIntoApps : public PasteDriver {
public:
    explicit PasteIntoApps(QString settingsAddress = {});

    bool isAllowed() const override;
    bool ask() override;
    void pasteIntoFront() override;
    QString settingsAddress() const override { return m_settingsAddress; }

private:
    QString m_settingsAddress;
};

} // namespace brindlet
