#include "app/StatusItem/StatusItemController.h"

#include "app/Look/LookProvider.h"
#include "app/StatusItem/AppMenu.h"
#include "app/StatusItem/Brand.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace brindlet {
namespace {

// A window with its top third filled, for when the mark cannot be drawn.
QIcon fallbackMark(bool forDarkPanel) {
    const QColor ink = forDarkPanel ? QColor(0xe8, 0xe8, 0xe8) : QColor(0x2b, 0x2b, 0x2b);
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 1.5));
    painter.drawRoundedRect(QRectF(2.75, 2.75, 16.5, 16.5), 3, 3);
    painter.fillRect(QRectF(5, 5, 12, 5), ink);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

StatusItemController::StatusItemController(AppMenuHooks hooks, DistributionChannel channel,
                                           const LookProvider* desktop, QObject* parent)
    : QObject(parent), m_menu(AppMenu::make(std::move(hooks), channel)),
      m_item(std::make_unique<QSystemTrayIcon>()), m_desktop(desktop) {
    updateMark();
    // The mark sits on the desktop's panel: it follows the desktop's look, never Brindlet's own theme.
    if (desktop)
        connect(desktop, &LookProvider::changed, this, &StatusItemController::updateMark);
    m_item->setToolTip(standardToolTip());
    m_item->setContextMenu(m_menu.get());
    m_menu->setAccessibleName(QStringLiteral("Brindlet"));
    // Most trays show the context menu on their own; where a click only activates the icon,
    // the menu opens all the same, as it does for a click on the icon elsewhere.
    connect(m_item.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger && !m_menu->isVisible())
                    m_menu->popup(QCursor::pos());
            });
}

StatusItemController::~StatusItemController() {
    m_item->setContextMenu(nullptr);
}

void StatusItemController::updateMark() {
    const bool dark = !m_desktop || m_desktop->dark();
    QIcon mark = Brand::menuBarMark(dark);
    if (mark.isNull())
        mark = fallbackMark(dark);
    // A tray that tints its icons may colour the mark as its own.
    mark.setIsMask(true);
    m_item->setIcon(mark);
}

QString StatusItemController::standardToolTip() {
    return tr("Brindlet: scroll down at the top edge of the screen to open the panel.");
}

AppMenu& StatusItemController::appMenu() const {
    return *AppMenu::of(*m_menu);
}

void StatusItemController::setMeeting(const std::optional<QString>& text) {
    m_meeting = text && !text->isEmpty() ? text : std::nullopt;
    appMenu().setMeetingText(m_meeting);
    m_item->setToolTip(m_meeting ? *m_meeting + u'\n' + standardToolTip() : standardToolTip());
}

void StatusItemController::setVisible(bool visible) {
    m_item->setVisible(visible);
}

bool StatusItemController::isVisible() const {
    return m_item->isVisible();
}

bool StatusItemController::contains(const QPointF& globalPoint) const {
    if (!m_item->isVisible())
        return false;
    const QRect frame = m_item->geometry();
    return frame.isValid() && QRectF(frame).contains(globalPoint);
}

} // namespace brindlet
