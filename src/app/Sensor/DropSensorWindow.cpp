/*
 * Passes show and hide calls down to the DropBand it owns, and passes the band's drag and click
 * signals up unchanged. The frame kept here is handed to the band at each orderFront().
 */
#include "app/Sensor/DropSensorWindow.h"

#include "platform/EdgeInput/DropBand.h"

namespace brindlet {

DropSensorWindow::DropSensorWindow(DisplayInfo display, const QRect& frame, std::unique_ptr<DropBand> band)
    : m_display(std::move(display)), m_frame(frame), m_band(std::move(band)) {
    setObjectName(QStringLiteral("dropSensor"));
    connect(m_band.get(), &DropBand::dragEntered, this, &DropSensorWindow::dragEntered);
    connect(m_band.get(), &DropBand::clicked, this, &DropSensorWindow::clicked);
}

DropSensorWindow::~DropSensorWindow() = default;

void DropSensorWindow::orderFront() {
    m_band->show(m_frame);
}

void DropSensorWindow::orderOut() {
    m_band->hide();
}

} // namespace brindlet
