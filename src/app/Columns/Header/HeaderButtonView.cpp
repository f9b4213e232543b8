/*
 * Draws one header button and runs its action or opens its menu on a click. configure() stores the
 * spec and rebuilds the widget's look when something visible differs; paintEvent() leaves symbol
 * buttons to QToolButton and draws pills itself, with the same font and width sums that
 * pillTitleWidth() gives to callers who measure. A palette change and makeAnew() both go back
 * through configure() with the stored spec, because the icon's tint is fixed there.
 */
#include "app/Columns/Header/HeaderButtonView.h"

#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"
#include "platform/Headless/Headless.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace brindlet {

HeaderButtonView::HeaderButtonView(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, &HeaderButtonView::clickedButton);
}

QFont HeaderButtonView::pillFont() {
    QFont font;
    font.setPointSizeF(fontPoints(10.5));
    font.setWeight(QFont::DemiBold);
    return font;
}

// The dot scales with the font in whole pixels: a 14 pixel font gives 7.7, rounded to 8.
static double dotSide(const QFont& font) {
    return std::round(QFontInfo(font).pixelSize() * 0.55);
}

double HeaderButtonView::pillTitleWidth(const HeaderButton::Pill& pill) {
    const QFont font = pillFont();
    const QFontMetricsF metrics(font);
    double width = metrics.horizontalAdvance(pill.text);
    if (pill.dot)
        width += dotSide(font) + metrics.horizontalAdvance(QLatin1Char(' '));
    return width;
}

void HeaderButtonView::configure(const HeaderButton& button, bool again) {
    // Has to be worked out before the assignment below, after which the two specs would be equal.
    const bool changes = !m_spec || !button.showsTheSame(*m_spec);
    m_spec = button;
    if (!again && !changes)
        return;
    ++m_redraws;
    if (button.pill) {
        setIcon(QIcon());
        setToolButtonStyle(Qt::ToolButtonTextOnly);
        setText(button.pill->text);
    } else {
        setText(QString());
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        const QColor tint = button.isOn ? palette().color(QPalette::Highlight)
                                        : Theme::color(ThemePalette::secondaryIcon(), this);
        const QIcon icon = Theme::symbol(button.symbol, 13, QFont::Medium, button.title, tint);
        setIcon(icon);
        const QSize size = Theme::symbolSize(icon);
        if (size.isValid())
            setIconSize(size);
    }
    setToolTip(button.tooltip);
    setAccessibleName(button.title);
    setObjectName(QStringLiteral("header.button.") + button.id);
    update();
}

void HeaderButtonView::makeAnew() {
    if (m_spec)
        configure(*m_spec, true);
}

void HeaderButtonView::changeEvent(QEvent* event) {
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_spec)
        configure(*m_spec, true);
}

void HeaderButtonView::paintEvent(QPaintEvent* event) {
    if (!m_spec || !m_spec->pill) {
        QToolButton::paintEvent(event);
        return;
    }
    const HeaderButton::Pill& pill = *m_spec->pill;
    const QColor tint = pill.tint ? *pill.tint : Theme::color(ThemePalette::quietText(), this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = tint;
    border.setAlphaF(tint.alphaF() * 0.5);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    // The half pixel inset puts the middle of the 1 wide pen on pixel centres and keeps the
    // outline inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Gives full half-circle ends up to a frame height of 18: a height of 17 gives 8.5, a height
    // of 30 stays at 9.
    const double radius = std::min(9.0, frame.height() / 2);
    painter.drawRoundedRect(frame, radius, radius);

    const QFont font = pillFont();
    const QFontMetricsF metrics(font);
    double x = (width() - pillTitleWidth(pill)) / 2;
    // Centres the capitals rather than the whole line: height 20 and cap height 8 put the baseline
    // at 14, with the capitals from 6 to 14.
    const double baseline = (height() + metrics.capHeight()) / 2;
    if (pill.dot) {
        const double d = dotSide(font);
        // Halfway between the middle of a capital and that of a small letter: cap height 8 and
        // x-height 6 put it 3.5 above the baseline.
        const double centre = baseline - (metrics.capHeight() + metrics.xHeight()) / 4;
        painter.setPen(Qt::NoPen);
        painter.setBrush(*pill.dot);
        painter.drawEllipse(QRectF(x, centre - d / 2, d, d));
        x += d + metrics.horizontalAdvance(QLatin1Char(' '));
    }
    painter.setFont(font);
    painter.setPen(tint);
    painter.drawText(QPointF(x, baseline), pill.text);
}

void HeaderButtonView::clickedButton() {
    if (!m_spec)
        return;
    if (const auto* action = std::get_if<HeaderButton::Action>(&m_spec->kind)) {
        if (action->run)
            action->run(this);
        return;
    }
    const auto& menuKind = std::get<HeaderButton::Menu>(m_spec->kind);
    if (!menuKind.make)
        return;
    std::unique_ptr<QMenu> menu = menuKind.make();
    if (menu)
        Headless::popUpUnlessHeadless(*menu, mapToGlobal(QPoint(0, height() + 4)));
}

} // namespace brindlet
