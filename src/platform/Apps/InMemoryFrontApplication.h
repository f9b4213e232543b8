#pragma once

#include "platform/Apps/FrontApplication.h"

namespace brindlet {

// The front application as a test sets it.
class InMemoryFrontApplication final : public FrontApplication {
    Q_OBJECT

public:
    using FrontApplication::FrontApplication;

    App current() const override { return m_app; }
    void setCurrent(const App& app) {
        if (app == m_app)
            return;
        m_app = app;
        emit changed(m_app);
    }

private:
    App m_app;
};

} // namespace brindlet
