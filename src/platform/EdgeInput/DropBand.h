#pragma once

#include <QObject>
#include <QRect>

namespace brindlet {

// A band along a screen's top edge that notices a drag entering it and is never seen: it paints
// nothing and refuses every drop. Main thread only.
class DropBand : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Lays the band over `frame` (Qt's global coordinates), above every window.
    virtual void show(const QRect& frame) = 0;
    // Takes it away; showing it again is allowed.
    virtual void hide() = 0;
    virtual bool isShown() const = 0;
    virtual QRect frame() const = 0;

signals:
    // A drag of any application entered the band.
    void dragEntered();
    // A button was pressed on the band: no drag holds the pointer any more.
    void clicked();
};

} // namespace brindlet
