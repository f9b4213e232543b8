#pragma once

#include <QWidget>

namespace brindlet {

class WindowManager;

// The soft shadow band under the panel's bottom edge: a click-through window of its own,
// darkest against the panel and gone 22 points below it. It needs a compositing desktop; without
// one a translucent window would be drawn opaque, so it is not shown there. Main thread only.
class PanelShadowWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int bandHeight = 22;

    explicit PanelShadowWindow(WindowManager& windowManager);

    // Places the band under the panel's bottom edge (Qt's global coordinates), at the panel's
    // opacity.
    void follow(int left, int bottom, int width, double opacity);
    // Shows the band right below the panel window when the desktop can blend it.
    void orderFront(QWidget& panel);
    void orderOut();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WindowManager& m_windowManager;
};

} // namespace brindlet
