#pragma once

#include "core/Displays/DisplayInfo.h"

#include <QObject>
#include <QRect>
#include <memory>

namespace brindlet {

class DropBand;

// The band over a display's top edge while another application drags something: a drag that
// enters it opens the panel on that display. It is never seen and never takes the drop.
class DropSensorWindow : public QObject {
    Q_OBJECT

public:
    // `frame` is the band in Qt's global coordinates.
    DropSensorWindow(DisplayInfo display, const QRect& frame, std::unique_ptr<DropBand> band);
    ~DropSensorWindow() override;

    const DisplayInfo& display() const { return m_display; }
    QRect geometry() const { return m_frame; }
    DropBand& band() const { return *m_band; }

    // Lays the band above everything, without taking the keyboard.
    void orderFront();
    void orderOut();

signals:
    // A drag entered the band.
    void dragEntered();
    // A button went down on the band: whatever drag it was sensing is over.
    void clicked();

private:
    DisplayInfo m_display;
    QRect m_frame;
    std::unique_ptr<DropBand> m_band;
};

} // namespace brindlet
