/*
 * Paints an on/off switch whose knob position is a number apart from the checked state. A click
 * flips the state first and then animates the knob towards it, while a state set from code stops
 * the animation and puts the knob in place. Painting takes the track's colour from the checked
 * state and the knob's place from m_knob, so during an animation the track already shows the new
 * state.
 */
#include "app/Kit/SettingsSwitch.h"

#include "app/Look/Theme.h"
#include "core/Look/SettingsLook.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace brindlet {

namespace {

QColor primary(const QWidget* widget, double alpha) {
    QColor colour = widget->palette().color(QPalette::WindowText);
    colour.setAlphaF(float(alpha));
    return colour;
}

// A soft shadow, 1 px lower and slightly larger, then the white disc with a hairline inset by half
// its pen width.
void drawKnob(QPainter& painter, const QRectF& circle) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(255 * 0.28 * 0.5)));
    painter.drawEllipse(circle.translated(0, 1).adjusted(-0.75, -0.75, 0.75, 0.75));
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(0, 0, 0, int(255 * 0.1)), 0.5));
    painter.drawEllipse(circle.adjusted(0.25, 0.25, -0.25, -0.25));
}

} // namespace

SettingsSwitch::SettingsSwitch(QWidget* parent)
    : QAbstractButton(parent), m_animation(new QVariantAnimation(this)) {
    setCheckable(true);
    // The face plus the margin on each side: 48 × 32.
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    m_animation->setDuration(220);
    // OutBack runs a little past its end before settling, so m_knob briefly leaves the range 0 to
    // 1.
    m_animation->setEasingCurve(QEasingCurve::OutBack);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_knob = value.toDouble();
        update();
    });
}

QSize SettingsSwitch::sizeHint() const {
    return face + QSize(2 * margin, 2 * margin);
}

// A click moves the knob (a click does not go through checkStateSet).
void SettingsSwitch::nextCheckState() {
    // The base class flips the checked state; isChecked() below must be read after it.
    QAbstractButton::nextCheckState();
    const double end = isChecked() ? 1.0 : 0.0;
    m_animation->stop();
    // An unseen switch has nothing to animate, so the knob lands at once, as it does with reduced
    // motion.
    if (Theme::reduceMotion() || !isVisible()) {
        m_knob = end;
        update();
        return;
    }
    // Starts from where the knob is now: a second click halfway turns it back without a jump.
    m_animation->setStartValue(m_knob);
    m_animation->setEndValue(end);
    m_animation->start();
}

// A value shown from elsewhere is simply there.
void SettingsSwitch::checkStateSet() {
    // A running animation would otherwise go on writing m_knob over the value set here.
    m_animation->stop();
    m_knob = isChecked() ? 1 : 0;
    update();
}

// The whole padded widget takes the click, not just the track.
bool SettingsSwitch::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void SettingsSwitch::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

void SettingsSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.45);
    const QRectF track(margin, margin, face.width(), face.height());
    const double radius = track.height() / 2;
    const bool contrast = Theme::highContrast() || Theme::appearance(this).increasedContrast;
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawRoundedRect(track, radius, radius);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(primary(this, contrast ? 0.75 : 0.28));
        painter.drawRoundedRect(track, radius, radius);
        painter.setBrush(Theme::color(SettingsLook::switchTrackOff(), this));
        // Covers all but a 1 px rim of the shape below; the radius shrinks by the same 1 px to
        // keep the rim even.
        painter.drawRoundedRect(track.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
    const double knob = face.height() - 4;
    // The knob is 22 - 4 = 18 wide and travels 38 - 4 - 18 = 16, so its left edge goes from 7
    // (off) to 23 (on).
    const double travel = face.width() - 4 - knob;
    drawKnob(painter, QRectF(track.left() + 2 + travel * m_knob, track.top() + 2, knob, knob));
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // The ring with its pen reaches 3 px beyond the track and so fits in the 5 px margin.
        painter.drawRoundedRect(track.adjusted(-2, -2, 2, 2), radius + 2, radius + 2);
    }
}

} // namespace brindlet
