#include "platform/Desktop/DisplayPlatform.h"

#include <QByteArray>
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

} // namespace brindlet
