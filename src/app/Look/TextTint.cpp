/*
 * Writes an adaptive colour into a widget's palette and, as an event filter owned by that widget,
 * resolves it again at every palette change. apply() reuses the tint it finds among the widget's
 * direct children.
 */
#include "app/Look/TextTint.h"

#include "app/Look/Theme.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>

namespace brindlet {

TextTint::TextTint(QWidget* widget, const AdaptiveColor& colour)
    : QObject(widget), m_widget(widget), m_colour(colour) {
    widget->installEventFilter(this);
}

void TextTint::apply(QWidget* widget, const AdaptiveColor& colour) {
    TextTint* tint = widget->findChild<TextTint*>(QString(), Qt::FindDirectChildrenOnly);
    if (tint)
        tint->m_colour = colour;
    else
        tint = new TextTint(widget, colour);
    tint->resolve();
}

void TextTint::clear(QWidget* widget) {
    // The tint goes first: still listening, it would answer the palette reset by writing its
    // colour back.
    delete widget->findChild<TextTint*>(QString(), Qt::FindDirectChildrenOnly);
    widget->setPalette(QPalette());
}

void TextTint::resolve() {
    const QColor colour = Theme::color(m_colour, m_widget);
    // Setting the palette sends another change; an unchanged colour ends it there.
    if (m_widget->palette().color(QPalette::WindowText) == colour &&
        m_widget->palette().color(QPalette::Text) == colour)
        return;
    // Starting from the present palette keeps its other roles.
    QPalette palette = m_widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    m_widget->setPalette(palette);
}

bool TextTint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_widget && event->type() == QEvent::PaletteChange)
        resolve();
    return QObject::eventFilter(watched, event);
}

} // namespace brindlet
