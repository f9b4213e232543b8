#include "app/Panel/PanelShadowWindow.h"

#include "app/Look/WindowLevels.h"
#include "app/Look/X11Desktop.h"

#include <QLinearGradient>
#include <QPainter>

namespace brindlet {

PanelShadowWindow::PanelShadowWindow() : QWidget(nullptr) {
    setObjectName(QStringLiteral("panel.shadow"));
    WindowLevels::apply(*this, WindowLevel::shadow);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedHeight(bandHeight);
}

void PanelShadowWindow::follow(int left, int bottom, int width, double opacity) {
    setGeometry(left, bottom, std::max(1, width), bandHeight);
    setWindowOpacity(opacity);
}

void PanelShadowWindow::orderFront(QWidget& panel) {
    if (X11Desktop::available() && !X11Desktop::compositing())
        return;
    X11Desktop::prepareSticky(winId());
    show();
    X11Desktop::requestSticky(winId());
    X11Desktop::stackBelow(winId(), panel.winId());
}

void PanelShadowWindow::orderOut() {
    hide();
}

void PanelShadowWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.16f));
    gradient.setColorAt(0.35, QColor::fromRgbF(0, 0, 0, 0.06f));
    gradient.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), gradient);
}

} // namespace brindlet
