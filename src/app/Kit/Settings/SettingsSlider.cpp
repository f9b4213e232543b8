/*
 * Draws a slider and turns pointer positions and arrow keys into stepped values. User input goes
 * through set(), which applies the step rule, stores, repaints and emits; setValue() is the silent
 * way in for values from elsewhere. Pointer mapping and painting both take the current widget
 * width and the same bounds, so a resize needs no stored positions.
 */
#include "app/Kit/Settings/SettingsSlider.h"

#include "app/Look/Theme.h"
#include "core/Look/SettingsLook.h"
#include "core/Settings/SettingsFormRules.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace brindlet {

SettingsSlider::SettingsSlider(double lower, double upper, double step, QWidget* parent)
    : QWidget(parent), m_lower(lower), m_upper(upper), m_step(step), m_value(lower) {
    setFixedHeight(26);
    setMinimumWidth(120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
}

QSize SettingsSlider::sizeHint() const {
    return {200, 26};
}

// Stores the value as given: neither the bounds nor the step are applied here, unlike in set().
void SettingsSlider::setValue(double value) {
    if (value == m_value)
        return;
    m_value = value;
    update();
}

void SettingsSlider::set(double candidate) {
    const double value = SettingsFormRules::sliderValue(candidate, m_lower, m_upper, m_step);
    // Dragging within one step gives the same value again and again; stopping here keeps listeners
    // from being called for each move.
    if (value == m_value)
        return;
    // Stored before the signal, so a listener that hands the value back through setValue() returns
    // early and starts no loop.
    m_value = value;
    update();
    emit valueEdited(value);
}

void SettingsSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    set(SettingsFormRules::sliderCandidate(event->position().x(), m_lower, m_upper, width()));
}

void SettingsSlider::mouseMoveEvent(QMouseEvent* event) {
    // With mouse tracking on, moves arrive without a button held too; those must not change the
    // value.
    if (event->buttons() & Qt::LeftButton)
        set(SettingsFormRules::sliderCandidate(event->position().x(), m_lower, m_upper, width()));
}

void SettingsSlider::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        set(m_value + m_step);
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        set(m_value - m_step);
        break;
    default:
        // Other keys go to the base class, so Tab, Escape and shortcuts keep working in the
        // window.
        QWidget::keyPressEvent(event);
    }
}

void SettingsSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.45);
    const bool contrast = Theme::highContrast() || Theme::appearance(this).increasedContrast;
    const double middle = height() / 2.0;
    QColor rim = palette().color(QPalette::WindowText);
    rim.setAlphaF(contrast ? 0.75f : 0.28f);
    painter.setPen(Qt::NoPen);
    // The rim is a 6 px bar; the 4 px track painted over it leaves a 1 px edge, darker under
    // increased contrast.
    painter.setBrush(rim);
    painter.drawRoundedRect(QRectF(0, middle - 3, width(), 6), 3, 3);
    painter.setBrush(Theme::color(SettingsLook::switchTrackOff(), this));
    painter.drawRoundedRect(QRectF(1, middle - 2, width() - 2, 4), 2, 2);
    const double offset = SettingsFormRules::sliderThumbOffset(m_value, m_lower, m_upper, width());
    painter.setBrush(palette().color(QPalette::Highlight));
    // The fill ends under the middle of the 20 px thumb: at offset 40 it reaches 50, and the thumb
    // covers 40 to 60.
    painter.drawRoundedRect(QRectF(0, middle - 3, offset + 10, 6), 3, 3);
    const QRectF thumb(offset, middle - 10, 20, 20);
    painter.setBrush(QColor(0, 0, 0, int(255 * 0.28 * 0.5)));
    painter.drawEllipse(thumb.translated(0, 1).adjusted(-0.75, -0.75, 0.75, 0.75));
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(0, 0, 0, int(255 * 0.1)), 0.5));
    // Inset by half the 0.5 px pen, so the outline stays within the 20 px circle.
    painter.drawEllipse(thumb.adjusted(0.25, 0.25, -0.25, -0.25));
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // The ring and its 2 px pen reach 3 px beyond the thumb, which just fills the fixed
        // height: 20 + 2 × 3 = 26.
        painter.drawEllipse(thumb.adjusted(-2, -2, 2, 2));
    }
}

} // namespace brindlet
