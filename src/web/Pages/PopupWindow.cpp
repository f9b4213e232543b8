#include "web/Pages/PopupWindow.h"

#include "web/Pages/WebPageView.h"

#include <QEvent>
#include <QVBoxLayout>

namespace brindlet {

PopupWindow::PopupWindow(std::unique_ptr<WebPageView> view)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowStaysOnTopHint),
      m_view(std::move(view)) {
    setObjectName(QStringLiteral("page.popup"));
    setAccessibleName(QStringLiteral("page.popup"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view->widget());
}

PopupWindow::~PopupWindow() {
    // The page goes before the window it shows in.
    m_view.reset();
}

bool PopupWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (!m_framed && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        frameGeometry() != geometry()) {
        m_framed = true;
        emit framed();
    }
    return handled;
}

} // namespace brindlet
