#pragma once

#include "core/Panel/ScrollSample.h"
#include "platform/EdgeInput/DropBand.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <memory>

namespace brindlet {

// Which wheel steps over the top strips the edge sensor acts on: steps up (X button 4, or 6 with
// Shift) and down (5, or 7 with Shift), plain (no modifier but Caps Lock and Num Lock) or with
// one modifier alone of those given.
struct WheelSteps {
    bool up = false;
    bool down = false;
    Qt::KeyboardModifiers upAlone;
    Qt::KeyboardModifiers downAlone;

    bool any() const { return up || down || upAlone || downAlone; }
    friend bool operator==(const WheelSteps&, const WheelSteps&) = default;
};

// Where the edge sensor's events come from: scroll steps and the primary button of every
// application on the desktop, and drags that another application starts. Main thread only.
class EdgeInput : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts listening; false, with the reason in the log, when this desktop offers nothing.
    virtual bool start() = 0;
    // The pointer in Qt's global coordinates, and the modifier keys held now.
    virtual QPointF pointer() const = 0;
    virtual Qt::KeyboardModifiers modifiers() const = 0;
    // A band for the top edge of a screen, of the same desktop as these events.
    virtual std::unique_ptr<DropBand> makeDropBand() = 0;
    // Keeps those of the wheel steps over these strips (Qt's global coordinates) that the sensor
    // acts on from every window, so that they move nothing else; every other step, those with
    // other modifiers, and clicks, drags and motion there, still reach the windows below. No
    // strips: all steps reach them. Nothing of the pointer ever waits for this process.
    virtual void takeWheelStepsAt(const QList<QRect>& strips, const WheelSteps& steps) = 0;
    // Another program holds some of those steps, which then also reach the windows below.
    bool wheelStepsRefused() const { return m_wheelStepsRefused; }

    // The X server's raw input; its start() fails outside an X11 session.
    static std::unique_ptr<EdgeInput> make();

signals:
    // One scroll event of any application, with its modifiers.
    void scrolled(const brindlet::ScrollSample& sample, Qt::KeyboardModifiers modifiers);
    // The primary button is held and an application has just started a drag (a new owner of
    // the drag-and-drop selection). At most once per drag.
    void dragStarted();
    // The primary button went up, anywhere.
    void primaryReleased();
    // The drag-and-drop selection lost its owner: a drag is over, whether or not its release
    // was seen.
    void dragEnded();
    void wheelStepsRefusedChanged(bool refused);

protected:
    void setWheelStepsRefused(bool refused);

private:
    bool m_wheelStepsRefused = false;
};

} // namespace brindlet
