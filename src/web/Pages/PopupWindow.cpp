#include "web/Pages/PopupWindow.h"

#include "web/Pages/WebPageView.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QWindow>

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
    const QEvent::Type type = event->type();
    // A deferred delete (the window was closed) ends this object inside QWidget::event: nothing of it
    // may be read afterwards.
    if (type == QEvent::DeferredDelete)
        return QWidget::event(event);
    const bool handled = QWidget::event(event);
    // A window manager that keeps the asked position moves nothing when it frames the window: the
    // frame shows up with the first paint after mapping.
    // Queued: Qt shows the new window after telling of it, and clears the owner hint each time it
    // shows it, after telling of that too. A new native window is framed anew.
    if (type == QEvent::WinIdChange) {
        m_framed = false;
        QMetaObject::invokeMethod(this, &PopupWindow::nativeWindowChanged, Qt::QueuedConnection);
        if (QWindow* native = windowHandle())
            connect(native, &QWindow::visibleChanged, this, &PopupWindow::nativeShown,
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    }
    const bool mayHaveFrame = type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show ||
                              type == QEvent::UpdateRequest || type == QEvent::WindowActivate;
    if (!m_framed && mayHaveFrame && frameGeometry() != geometry()) {
        m_framed = true;
        emit framed();
    }
    return handled;
}

void PopupWindow::nativeShown(bool visible) {
    if (visible)
        emit nativeWindowChanged();
}

} // namespace brindlet
