#pragma once

#include "core/Columns/ColumnID.h"
#include "core/Columns/LayoutPlacement.h"
#include "core/Displays/DisplayInfo.h"
#include "core/Displays/ScreenCoordinates.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

namespace brindlet {

class Clock;
class ColumnsContainerView;
class FloatingColumnWindow;

// What a column drag asks of the panel, the columns and floating controllers and the screens.
// Points and frames named "screen" are in the application's screen coordinates (bottom-left
// origin); pointer points taken from events are in Qt's global coordinates and are converted
// through `coordinates` only. Empty functions do nothing (or answer nothing).
struct ColumnDragServices {
    Clock* clock = nullptr;

    // The panel.
    std::function<ColumnsContainerView*()> container;
    std::function<bool()> panelClosed;
    std::function<std::optional<DisplayInfo>()> panelDisplay;
    std::function<void(const DisplayInfo&)> openPanelForDrop;
    std::function<void()> stepAside;
    std::function<void(bool)> dragHold; // begin (true) or end (false)

    // The screens.
    std::function<QList<DisplayInfo>()> displays;
    std::function<ScreenCoordinates()> coordinates;

    // The columns controller.
    std::function<void(const ColumnID&, const LayoutPlacement&)> place;
    std::function<void()> refresh;
    std::function<QString(const ColumnID&)> columnTitle;

    // The floating controller (screen frames).
    std::function<void(const ColumnID&, const QRectF&)> floatColumn;
    std::function<void(const ColumnID&, const QPointF&, const QSizeF&)> floatColumnAt;
    std::function<void(const ColumnID&, const QRectF&)> save;
    // The frame of the controller's window for the column, when it has one.
    std::function<std::optional<QRectF>(const ColumnID&)> floatingFrame;

    // A floating column window being dragged (screen frames).
    std::function<QRectF(FloatingColumnWindow*)> windowFrame;
    std::function<void(FloatingColumnWindow*, const QRectF&)> setWindowFrame;
    std::function<void(FloatingColumnWindow*, bool)> userSizing; // begin (true) or end (false)

    // The pointer (Qt global) and whether a mouse button is down, asked of the desktop; used only
    // once the window that took the press is hidden and events no longer come to it.
    std::function<QPointF()> pointer;
    std::function<bool()> buttonsDown;

    // The pointer's point (Qt global) in the container's coordinates, when the panel is not
    // closed and the point lies on the panel window and on the container.
    std::optional<QPointF> containerPoint(const QPointF& global) const;
    // Whether the container's preview tree fits its bounds (0.5 points of slack); true without one.
    bool previewFits() const;
    QPointF toScreen(const QPointF& global) const;
    QRectF toScreen(const QRectF& global) const;
};

} // namespace brindlet
