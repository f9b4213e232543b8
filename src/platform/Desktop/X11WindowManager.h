#pragma once

#include "platform/Desktop/WindowManager.h"

struct xcb_connection_t;

namespace brindlet {

// The hints through Qt's own xcb connection. Without an X11 display every request does nothing
// and translucent windows count as blended (the platform draws them as it can).
class X11WindowManager : public WindowManager {
public:
    X11WindowManager();

    void prepareSticky(quint64 window) override;
    void requestSticky(quint64 window) override;
    std::optional<quint32> moveToCurrentDesktop(quint64 window) override;
    void present(quint64 window, std::optional<quint32> askedOn) override;
    void stackBelow(quint64 window, quint64 sibling) override;
    void keepAbove(quint64 window, quint64 owner) override;
    bool blendsTranslucency() const override;

private:
    xcb_connection_t* m_connection = nullptr;
};

} // namespace brindlet
