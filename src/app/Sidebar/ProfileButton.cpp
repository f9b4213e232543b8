/*
 * Paints a profile's badge and turns mouse input on it into clicks, drags or a menu. configure()
 * copies what is needed from the profile into the button's text, names and active flag, then asks
 * for a repaint; paintEvent() draws from that state and chosenColor. A press goes to m_press
 * first, and while that follows the press, moves and releases stop here.
 */
#include "app/Sidebar/ProfileButton.h"

#include "app/Kit/SidebarButton.h"
#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"
#include "core/Profiles/Profile.h"
#include "platform/Headless/Headless.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <cmath>

namespace brindlet {

ProfileButton::ProfileButton(QWidget* parent) : QAbstractButton(parent) {
    resize(SidebarButton::side, SidebarButton::side);
    setFocusPolicy(Qt::TabFocus);
    setObjectName(QStringLiteral("sidebar.profile"));
    // Starting colour from the palette, used until the owner assigns another.
    chosenColor = palette().color(QPalette::Highlight);
}

void ProfileButton::configure(const Profile& profile, bool isActive, std::optional<int> number) {
    profileID = profile.id;
    m_active = isActive;
    const QString name = profile.displayName();
    // A given number replaces the initials.
    setText(number ? QString::number(*number) : profile.initials());
    //: The name of the profile in use
    setToolTip(isActive ? tr("%1 (in use)").arg(name) : name);
    //: Accessibility: a profile's button, with its name
    setAccessibleName(tr("Profile %1").arg(name));
    //: Accessibility: the profile in use
    setAccessibleDescription(isActive ? tr("In use") : QString());
    setObjectName(QStringLiteral("sidebar.profile.") + profile.id);
    update();
}

void ProfileButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(5, 5, -5, -5);
    if (m_active) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(chosenColor);
    } else {
        QColor stroke = Theme::color(ThemePalette::secondaryIcon(), this);
        // Scales the theme colour's own alpha instead of replacing it: 0.5 becomes 0.3.
        stroke.setAlphaF(stroke.alphaF() * 0.6f);
        painter.setPen(QPen(stroke, 1.2));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawEllipse(circle);
    QFont font = this->font();
    // A single character gets the larger size; two or more get 10 so that they fit the circle.
    font.setPointSizeF(fontPoints(text().size() < 2 ? 12 : 10));
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(m_active ? QColor(Qt::white) : Theme::color(ThemePalette::quietText(), this));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
}

void ProfileButton::mousePressEvent(QMouseEvent* event) {
    // Only a press that m_press declines reaches QAbstractButton and its usual click handling.
    if (!m_press.press(*this, *event))
        QAbstractButton::mousePressEvent(event);
}

void ProfileButton::mouseMoveEvent(QMouseEvent* event) {
    if (m_press.isFollowing())
        event->accept();
    else
        QAbstractButton::mouseMoveEvent(event);
}

void ProfileButton::mouseReleaseEvent(QMouseEvent* event) {
    if (m_press.isFollowing())
        event->accept();
    else
        QAbstractButton::mouseReleaseEvent(event);
}

void ProfileButton::contextMenuEvent(QContextMenuEvent* event) {
    // The provider hands over ownership, so the menu is destroyed when this handler returns.
    std::unique_ptr<QMenu> menu = menuProvider ? menuProvider() : nullptr;
    if (!menu)
        return;
    event->accept();
    Headless::popUpUnlessHeadless(*menu, event->globalPos());
}

} // namespace brindlet
