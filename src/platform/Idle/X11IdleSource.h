#pragma once

#include "platform/Idle/IdleSource.h"

namespace brindlet {

// The idle time of the whole X session, from the XScreenSaver extension.
class X11IdleSource final : public IdleSource {
public:
    // Nothing when the session is not X11 or the extension is missing.
    static std::unique_ptr<X11IdleSource> make();
    double secondsSinceLastInput() const override;

private:
    explicit X11IdleSource(void* display) : m_display(display) {}
    void* m_display; // Display*, owned by Qt's xcb connection
};

} // namespace brindlet
