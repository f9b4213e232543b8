/*
 * Draws a round button by hand and turns a left press straight into the activated signal,
 * bypassing the press-and-release cycle of QAbstractButton. Since the base class sees neither the
 * left press nor the release, clicked comes from other routes such as accessibility, and the
 * constructor forwards it to the same signal. The opacity lives in a graphics effect that the
 * alpha accessors read and write; the button starts out both transparent and hidden.
 */
#include "app/Kit/BackToTopButton.h"

#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace brindlet {
namespace {

const AdaptiveColor& buttonFill() {
    static const AdaptiveColor fill{ThemeColor::white(0.96), ThemeColor{{0.24, 0.24, 0.24}, 0.96}, {}, {}};
    return fill;
}

} // namespace

BackToTopButton::BackToTopButton(QWidget* parent)
    : QAbstractButton(parent), m_opacity(new QGraphicsOpacityEffect(this)) {
    setObjectName(QStringLiteral("backToTop"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    //: Tooltip of the round button that scrolls a list back to its top.
    setToolTip(tr("Back to the top"));
    setAccessibleName(tr("Back to the top"));
    m_opacity->setOpacity(0);
    setGraphicsEffect(m_opacity);
    resize(sizeHint());
    makeArrow();
    // An accessibility press clicks the button.
    connect(this, &QAbstractButton::clicked, this, &BackToTopButton::activated);
    // An explicit hide keeps the button hidden when its parent is shown, so an owner must show it
    // as well as raise its alpha from 0.
    hide();
}

double BackToTopButton::alpha() const {
    return m_opacity->opacity();
}

void BackToTopButton::setAlpha(double alpha) {
    m_opacity->setOpacity(alpha);
}

void BackToTopButton::makeArrow() {
    const QIcon arrow = Theme::symbol(QStringLiteral("chevron.up"), 11, QFont::DemiBold, {},
                                      Theme::color(ThemePalette::secondaryIcon(), this));
    setIcon(arrow);
    setIconSize(Theme::symbolSize(arrow));
}

void BackToTopButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::color(ThemePalette::divider(), this), 1));
    painter.setBrush(Theme::color(buttonFill(), this));
    // The pen is centred on the path, so half a unit of inset keeps the outline inside the widget:
    // at 28 × 28 the stroke runs from 0 to 28.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    icon().paint(&painter, QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, iconSize(), rect()));
}

void BackToTopButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    event->accept();
    emit activated();
}

void BackToTopButton::mouseReleaseEvent(QMouseEvent* event) {
    // The press did the work.
    event->accept();
}

void BackToTopButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    // The tint is drawn into the symbol: a new appearance needs a new one.
    if (event->type() == QEvent::PaletteChange)
        makeArrow();
}

} // namespace brindlet
