#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <utility>

class QDebug;

namespace brindlet {

// One screen in the application's screen coordinates: points, origin at the bottom-left corner
// of the main screen, y growing upwards.
struct DisplayInfo {
    enum class DockSide { none, left, right };

    quint32 id = 0;
    QRectF frame;
    double menuBarHeight = 0;
    // Global x range hidden by a camera housing; never present on Linux screens.
    std::optional<std::pair<double, double>> notch;
    double dockLeft = 0;
    double dockRight = 0;
    bool isVirtual = false;

    // A real screen from its whole and its usable area (both in application coordinates).
    // A side strip of 8 points or less is no dock; a dock is at most a quarter of the width.
    static DisplayInfo fromScreen(quint32 id, const QRectF& frame, const QRectF& visibleFrame);

    // The display of the test mode, at (-20000, -20000), far from any real desktop.
    static DisplayInfo makeVirtual(const QSizeF& size, bool notch, DockSide dock = DockSide::none);

    // Where windows may go: the frame without the docks and the menu bar band at the top.
    QRectF windowArea() const;

    // All four edges included.
    bool contains(const QPointF& point) const;

    friend bool operator==(const DisplayInfo&, const DisplayInfo&) = default;
};

QDebug operator<<(QDebug debug, const DisplayInfo& display);

} // namespace brindlet
