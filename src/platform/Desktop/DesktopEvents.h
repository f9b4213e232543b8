#pragma once

#include <QObject>
#include <QPointF>
#include <memory>
#include <optional>

namespace brindlet {

// What the panel watches of the rest of the desktop while it is shown: the pointer, mouse
// presses in other applications and other applications becoming active. Only presses are
// reported, never keys or positions beyond the pointer query. Main thread only.
class DesktopEvents : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The pointer in Qt's global coordinates.
    virtual QPointF pointerPosition() const = 0;
    // At least one mouse button is held down, anywhere.
    virtual bool mouseButtonsDown() const = 0;

    // Starts or stops reporting presses in other applications / activations.
    virtual void setWatchingClicks(bool on) = 0;
    virtual void setWatchingActivations(bool on) = 0;

    // The X server's events where there is an X11 display; nothing elsewhere.
    static std::unique_ptr<DesktopEvents> make();

signals:
    // A left, right or other mouse button went down in another application.
    void outsideMouseDown();
    // Another window became active; the pid of its process when known.
    void applicationActivated(std::optional<qint64> pid);
};

} // namespace brindlet
