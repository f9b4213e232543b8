/*
 * Builds the description of a real or simulated screen and answers from it where windows may go
 * and whether a point lies on it. The two makers reduce their input to a menu bar height and dock
 * widths, and windowArea() later takes those numbers off the frame. As y grows upwards, Qt's
 * bottom() is the upper edge here and top() the lower one.
 */
#include "core/Displays/DisplayInfo.h"

#include <QDebug>
#include <algorithm>

namespace brindlet {

DisplayInfo DisplayInfo::fromScreen(quint32 id, const QRectF& frame, const QRectF& visibleFrame) {
    DisplayInfo info;
    info.id = id;
    info.frame = frame;
    // y grows upwards: the top of a rectangle is y + height.
    info.menuBarHeight = std::max(0.0, frame.bottom() - visibleFrame.bottom());
    // On a screen 1440 points wide a gap of 70 stays 70, while one of 500 is cut to 360.
    auto dockWidth = [&](double gap) { return gap <= 8 ? 0.0 : std::min(gap, frame.width() / 4); };
    info.dockLeft = dockWidth(visibleFrame.left() - frame.left());
    info.dockRight = dockWidth(frame.right() - visibleFrame.right());
    return info;
}

DisplayInfo DisplayInfo::makeVirtual(const QSizeF& size, bool notch, DockSide dock) {
    DisplayInfo info;
    info.frame = QRectF(QPointF(-20000, -20000), size);
    if (notch) {
        info.menuBarHeight = 38;
        // The notch is kept in global x: a width of 1440 puts the middle at -19280 and the notch
        // at -19380 to -19180.
        const double mid = info.frame.center().x();
        info.notch = std::pair(mid - 100, mid + 100);
    } else {
        info.menuBarHeight = 24;
    }
    const double dockWidth = std::min(70.0, size.width() / 4);
    if (dock == DockSide::left)
        info.dockLeft = dockWidth;
    else if (dock == DockSide::right)
        info.dockRight = dockWidth;
    info.isVirtual = true;
    return info;
}

QRectF DisplayInfo::windowArea() const {
    // The origin keeps the frame's y, its lower edge, so the lost height comes off at the menu
    // bar's side.
    return QRectF(frame.left() + dockLeft, frame.top(), frame.width() - dockLeft - dockRight,
                  frame.height() - menuBarHeight);
}

bool DisplayInfo::contains(const QPointF& point) const {
    return point.x() >= frame.left() && point.x() <= frame.right() && point.y() >= frame.top() &&
           point.y() <= frame.bottom();
}

QDebug operator<<(QDebug debug, const DisplayInfo& display) {
    const QDebugStateSaver saver(debug);
    debug.nospace() << "DisplayInfo(" << display.id << ", " << display.frame << ", menu bar "
                    << display.menuBarHeight;
    if (display.notch)
        debug << ", notch " << display.notch->first << ".." << display.notch->second;
    if (display.dockLeft != 0 || display.dockRight != 0)
        debug << ", dock " << display.dockLeft << '/' << display.dockRight;
    if (display.isVirtual)
        debug << ", virtual";
    debug << ')';
    return debug;
}

} // namespace brindlet
