#include "platform/Desktop/DisplayPlatform.h"

#include "platform/Desktop/X11Windows.h"

#include <QByteArray>
#include <QCoreApplication>
#include <cstdlib>
#include <xcb/xcb.h>

namespace brindlet {

std::optional<QString> DisplayPlatform::prepare() {
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (!chosen.isEmpty() && !chosen.startsWith("xcb"))
        return std::nullopt;
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        if (!qgetenv("WAYLAND_DISPLAY").isEmpty())
            return QStringLiteral(
                "Brindlet needs X11: this Wayland session offers no XWayland display (DISPLAY is "
                "not set).");
        return QStringLiteral(
            "Brindlet needs a graphical session: no display is set (DISPLAY is empty). Start it "
            "from your desktop session.");
    }
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool reachable = connection && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    if (!reachable)
        return QStringLiteral("Brindlet cannot reach the display \"%1\".")
            .arg(QString::fromLocal8Bit(display));
    qputenv("QT_QPA_PLATFORM", "xcb");
    return std::nullopt;
}

void DisplayPlatform::takeInDeliveredInput() {
    // A round trip: once its answer is in, every event the server sent before it has been read
    // off the connection, and the event loop's next pass hands them out.
    if (const X11Windows windows = X11Windows::session(); windows.isValid())
        std::free(xcb_get_input_focus_reply(windows.connection(), xcb_get_input_focus(windows.connection()),
                                            nullptr));
    QCoreApplication::processEvents();
}

} // namespace brindlet
