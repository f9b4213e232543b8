/*
 * Draws the shadow as a gradient in a separate window of fixed height. follow() sets its place and
 * opacity, while orderFront() and orderOut() show and hide it.
 */
#include "app/Panel/PanelShadowWindow.h"

#include "app/Look/WindowLevels.h"
#include "platform/Desktop/WindowManager.h"

#include <QLinearGradient>
#include <QPainter>

namespace brindlet {

PanelShadowWindow::PanelShadowWindow(WindowManager& windowManager)
    : QWidget(nullptr), m_windowManager(windowManager) {
    setObjectName(QStringLiteral("panel.shadow"));
    WindowLevels::apply(*this, WindowLevel::shadow);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedHeight(bandHeight);
}

void PanelShadowWindow::follow(int left, int bottom, int width, double opacity) {
    // A panel width of zero or less still gives a band one pixel wide.
    setGeometry(left, bottom, std::max(1, width), bandHeight);
    setWindowOpacity(opacity);
}

void PanelShadowWindow::orderFront(QWidget& panel) {
    if (!m_windowManager.blendsTranslucency())
        return;
    // winId() creates the native window if there is none yet, so this step has an id to work with
    // before show().
    m_windowManager.prepareSticky(winId());
    show();
    m_windowManager.requestSticky(winId());
    m_windowManager.stackBelow(winId(), panel.winId());
}

void PanelShadowWindow::orderOut() {
    hide();
}

void PanelShadowWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.16f));
    // With the height of 22, this stop lies 7.7 down: the alpha drops quickly from 0.16 to 0.06,
    // then fades slowly to nothing.
    gradient.setColorAt(0.35, QColor::fromRgbF(0, 0, 0, 0.06f));
    gradient.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
    // Source mode replaces the pixels, alpha included, so repainting cannot add up to a darker
    // shadow.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), gradient);
}

} // namespace brindlet
