/*
 * Shows a line of text in a rounded box beside the pointer. Each show() fits the window to the
 * text and moves it; paintEvent() draws only the box, and the child label draws the text over it.
 */
#include "app/Columns/Drag/DragLabelWindow.h"

#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "app/Look/WindowLevels.h"
#include "platform/Headless/WindowChoice.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace brindlet {

DragLabelWindow::DragLabelWindow() : m_label(new QLabel(this)) {
    setObjectName(QStringLiteral("drag.label"));
    WindowLevels::apply(*this, WindowLevel::dropSensor);
    // The level sets the flags afresh; the window still stays where it is put.
    setWindowFlags(WindowChoice::staying(windowFlags()));
    // The window flag lets input through at the window system, the attribute below only among Qt's
    // own widgets.
    setWindowFlag(Qt::WindowTransparentForInput);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without this the corners outside the rounded box would not be see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    resize(200, 24);
    QFont font = m_label->font();
    font.setPointSizeF(fontPoints(11));
    font.setWeight(QFont::Medium);
    m_label->setFont(font);
    m_label->setForegroundRole(QPalette::ToolTipText);
}

void DragLabelWindow::show(const std::optional<QString>& text, const QPointF& pointer) {
    if (!text) {
        hide();
        return;
    }
    m_label->setText(*text);
    const int width = m_label->sizeHint().width();
    // A text 100 wide gives a window 116 wide, with 8 free on either side; in height, 4 + 16 + 4
    // makes the 24.
    m_label->setGeometry(8, 4, width, 16);
    // Ten points below and fourteen to the right of the pointer.
    setGeometry(int(std::lround(pointer.x())) + 14, int(std::lround(pointer.y())) + 10, width + 16, 24);
    QWidget::show();
}

void DragLabelWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(path, palette().color(QPalette::ToolTipBase));
}

} // namespace brindlet
