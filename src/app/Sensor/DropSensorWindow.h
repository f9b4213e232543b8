#pragma once

#include "core/Displays/DisplayInfo.h"

#include <QWidget>

namespace brindlet {

// A thin, all but invisible window over a display's top band while another application drags
// something: a drag that enters it opens the panel on that display. It never takes the drop.
class DropSensorWindow : public QWidget {
    Q_OBJECT

public:
    // `frame` is the band in Qt's global coordinates.
    DropSensorWindow(DisplayInfo display, const QRect& frame);

    const DisplayInfo& display() const { return m_display; }

    // Shows it above everything, without taking the keyboard.
    void orderFront();

signals:
    // A drag entered the band.
    void dragEntered();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DisplayInfo m_display;
};

} // namespace brindlet
