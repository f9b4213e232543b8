#include "app/Sensor/DropSensorWindow.h"

#include "app/Look/WindowLevels.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPainter>

namespace brindlet {

DropSensorWindow::DropSensorWindow(DisplayInfo display, const QRect& frame)
    : QWidget(nullptr), m_display(std::move(display)) {
    setObjectName(QStringLiteral("dropSensor"));
    WindowLevels::apply(*this, WindowLevel::dropSensor);
    // Nearly clear, never quite: a fully clear window lets the drag fall through on some desktops.
    setAttribute(Qt::WA_TranslucentBackground);
    setAcceptDrops(true);
    setGeometry(frame);
}

void DropSensorWindow::orderFront() {
    show();
    raise();
}

void DropSensorWindow::dragEnterEvent(QDragEnterEvent* event) {
    emit dragEntered();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DropSensorWindow::dropEvent(QDropEvent* event) {
    // The sensor only opens the panel; the drop belongs to a column.
    event->ignore();
}

void DropSensorWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), QColor(255, 255, 255, 1));
}

} // namespace brindlet
