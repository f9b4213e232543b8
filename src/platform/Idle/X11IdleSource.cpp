/*
 * Asks the X server for the session's idle time over Qt's own display connection, after make has
 * checked that both the display and the extension exist.
 */
#include "platform/Idle/X11IdleSource.h"

#include <QGuiApplication>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace brindlet {

std::unique_ptr<X11IdleSource> X11IdleSource::make() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return nullptr;
    int eventBase = 0;
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase))
        return nullptr;
    return std::unique_ptr<X11IdleSource>(new X11IdleSource(display));
}

double X11IdleSource::secondsSinceLastInput() const {
    auto* display = static_cast<Display*>(m_display);
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    // A failed allocation or query gives 0, which reads as a user who is active right now.
    if (!info)
        return 0;
    double seconds = 0;
    // The server counts in milliseconds: 2500 becomes 2.5 seconds.
    if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info))
        seconds = double(info->idle) / 1000.0;
    XFree(info);
    return seconds;
}

} // namespace brindlet
