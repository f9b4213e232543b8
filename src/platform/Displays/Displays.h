#pragma once

#include "core/Displays/DisplayInfo.h"
#include "core/Displays/ScreenCoordinates.h"
#include "core/LaunchOptions.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <memory>
#include <optional>

namespace brindlet {

// The one place the application asks about screens. Everything it answers is in the application's
// screen coordinates; coordinates() converts to and from Qt's for placing real windows.
// Main thread only.
class Displays : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The screens, the main one first; empty when there is none.
    virtual QList<DisplayInfo> all() const = 0;
    // The first display whose frame holds the point, edges included.
    virtual std::optional<DisplayInfo> displayContaining(const QPointF& point) const = 0;
    // Where windows may be placed, one rectangle per display.
    virtual QList<QRectF> windowAreas() const = 0;
    // Always a display: under the pointer, else the main screen, else a 1440 x 900 stand-by.
    virtual DisplayInfo displayUnderPointer() const = 0;
    virtual ScreenCoordinates coordinates() const = 0;
    virtual bool isVirtual() const = 0;

    // The test mode's virtual display when `virtualSize` is given, else the real screens.
    static std::unique_ptr<Displays> make(std::optional<QSizeF> virtualSize, bool notch);
    // From the launch options: in the test mode a virtual display of the "--screen" size
    // (1512 x 982 without one), else the real screens.
    static std::unique_ptr<Displays> make(const LaunchOptions& options);

signals:
    // The screens changed: one came or went, the main one changed, or one moved or changed its
    // size or work area.
    void changed();
};

} // namespace brindlet
