#include "app/Clipboard/HistoryPanel.h"

#include "app/Look/Theme.h"
#include "app/Look/WindowLevels.h"
#include "core/Look/ThemePalette.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace brindlet {

HistoryPanel::HistoryPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("historyWindow"));
    WindowLevels::apply(*this, WindowLevel::floating);
    // It must take the keyboard when shown.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    //: The history window's title, which window lists and screen readers show
    setWindowTitle(tr("Clipboard History"));
    resize(panelWidth, panelHeight);
}

void HistoryPanel::watchSearch(QLineEdit* search) {
    m_search = search;
    search->installEventFilter(this);
}

void HistoryPanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        emit hidden();
}

bool HistoryPanel::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowDeactivate:
        emit deactivated();
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // The search field's keys were offered already; these are the ones it passed on.
        if (focusWidget() != m_search && keyHandler && keyHandler(static_cast<QKeyEvent&>(*event)))
            return true;
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool HistoryPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_search) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return keyHandler && keyHandler(static_cast<QKeyEvent&>(*event));
        case QEvent::ShortcutOverride:
            // Tab, Escape and the arrows belong to the window, not to a shortcut elsewhere.
            if (keyHandler)
                event->accept();
            return false;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && searchPressed)
                searchPressed();
            return false;
        default:
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HistoryPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(Theme::color(ThemePalette::cardBorder(), this));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace brindlet
