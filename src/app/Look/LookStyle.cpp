/*
 * Adjusts the base style in two places on dark grounds: unchecked boxes get a lighter outline
 * painted over the finished drawing, and disabled text is not etched.
 */
#include "app/Look/LookStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

namespace brindlet {

namespace {

// The option's palette comes first, then the widget's, then the application's, so both pointers
// may be null. A window colour of 0x2b2b2e has a lightness of about 44 and counts as dark.
bool onDark(const QStyleOption* option, const QWidget* widget) {
    const QPalette& palette = option ? option->palette : widget ? widget->palette() : QApplication::palette();
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace

QColor LookStyle::darkBoxBorder() {
    // 4.3:1 against the dark window colour.
    return QColor(0x8e, 0x8e, 0x93);
}

void LookStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    const bool box = element == PE_IndicatorCheckBox || element == PE_IndicatorItemViewItemCheck;
    if (!box || !option || !onDark(option, widget) || !(option->state & State_Off))
        return;
    // The base style outlines the box a shade darker than its ground: on a dark ground it all
    // but vanishes.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor border = darkBoxBorder();
    if (!(option->state & State_Enabled))
        border.setAlphaF(0.5f);
    painter->setPen(QPen(border, 1));
    painter->setBrush(Qt::NoBrush);
    // A 1-pixel pen is centred on its path, so the half-pixel inset keeps the line inside the box:
    // one from 0 to 16 is drawn from 0.5 to 15.5, and the line covers 0 to 1 and 15 to 16.
    painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter->restore();
}

int LookStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returned) const {
    if (hint == SH_EtchDisabledText && onDark(option, widget))
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
}

} // namespace brindlet
