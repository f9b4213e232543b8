/*
 * Supplies the state word and the chevron that the settings' disclosures share, so they read and
 * look alike.
 */
#include "app/Kit/Settings/Disclosure.h"

#include "app/Look/Theme.h"
#include "core/Look/SettingsLook.h"

#include <QCoreApplication>
#include <QPainter>

namespace brindlet {

QString disclosureValue(bool open) {
    //: Settings: the state of an expanded row, not the verb
    return open ? QCoreApplication::translate("Disclosure", "Open", "an expanded row")
                //: Settings: the state of a collapsed row
                : QCoreApplication::translate("Disclosure", "Closed");
}

void drawDisclosureChevron(QPainter& painter, const QRectF& box, double turn, const QWidget* widget) {
    const QIcon chevron = Theme::symbol(QStringLiteral("chevron.down"), 11, QFont::DemiBold, {},
                                        Theme::color(SettingsLook::detail(), widget));
    QSize size = Theme::symbolSize(chevron);
    // An icon without a usable size still needs a rectangle to be painted in.
    if (!size.isValid())
        size = QSize(12, 12);
    painter.save();
    painter.translate(box.center());
    // The symbol points down by itself: turn 0 rotates it by -90 degrees to point right, 0.5 by
    // -45, and 1 leaves it as it is. The origin is already at the box's centre, so it spins in
    // place.
    painter.rotate(-90 * (1 - turn));
    chevron.paint(&painter, QRect(QPoint(-size.width() / 2, -size.height() / 2), size));
    painter.restore();
}

} // namespace brindlet
