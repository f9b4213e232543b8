#pragma once

#include "platform/Paste/PasteDriver.h"

namespace brindlet {

// The paste driver of tests and the test mode: it counts the pastes it would have posted.
class InMemoryPasteDriver : public PasteDriver {
public:
    bool isAllowed() const override { return m_allowed; }
    bool ask() override {
        ++m_asked;
        m_allowed = m_allowed || m_grantsWhenAsked;
        return m_allowed;
    }
    void pasteIntoFront() override { ++m_pastes; }
    QString settingsAddress() const override { return {}; }

    void setAllowed(bool allowed) { m_allowed = allowed; }
    void setGrantsWhenAsked(bool grants) { m_grantsWhenAsked = grants; }
    int pastes() const { return m_pastes; }
    int timesAsked() const { return m_asked; }

private:
    bool m_allowed = true;
    bool m_grantsWhenAsked = false;
    int m_pastes = 0;
    int m_asked = 0;
};

} // namespace brindlet
