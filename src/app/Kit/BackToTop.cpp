/*
 * Shows a button over a scroll area once it is scrolled far enough, and scrolls back up when the
 * button is activated. Scroll bar changes and setOn() both lead to update(), which compares the
 * wanted state with the button's own and fades or switches it. Resizes of the viewport reach
 * place() through the event filter.
 */
#include "app/Kit/BackToTop.h"

#include "app/Kit/BackToTopButton.h"
#include "app/Look/Motion.h"
#include "app/Look/TimingCurve.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVariantAnimation>
#include <cmath>

namespace brindlet {
namespace {

constexpr double threshold = 80;
constexpr int buttonSide = 28;
constexpr int buttonInset = 8;
constexpr int fadeMilliseconds = 150;
constexpr int scrollMilliseconds = 300;

} // namespace

BackToTop::BackToTop(QAbstractScrollArea* area) : QObject(area), m_area(area), m_viewport(area->viewport()) {
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_on)
            update(true);
    });
    m_viewport->installEventFilter(this);
}

double BackToTop::scrolledDown() const {
    const QScrollBar* bar = m_area->verticalScrollBar();
    // The bar's range need not start at 0, so the distance is taken from its minimum.
    return bar->value() - bar->minimum();
}

bool BackToTop::animates() const {
    if (!Motion::runs() || (mayAnimate && !mayAnimate()))
        return false;
    return m_area->isVisible();
}

void BackToTop::setOn(bool on) {
    if (on == m_on)
        return;
    m_on = on;
    // Created on first use and then kept; turning the feature off only hides it.
    if (on && !m_button) {
        m_button = new BackToTopButton(m_area);
        connect(m_button, &BackToTopButton::activated, this, &BackToTop::scrollToTop);
        place();
    }
    update(false);
}

void BackToTop::scrollToTop() {
    QScrollBar* bar = m_area->verticalScrollBar();
    const int target = bar->minimum();
    // A glide still running would go on writing its own values to the bar.
    if (m_scroll)
        m_scroll->stop();
    if (!animates()) {
        bar->setValue(target);
        return;
    }
    auto* scroll = new QPropertyAnimation(bar, "value", this);
    scroll->setDuration(scrollMilliseconds);
    scroll->setEasingCurve(TimingCurve::easeInEaseOut());
    scroll->setEndValue(target);
    m_scroll = scroll;
    scroll->start(QAbstractAnimation::DeleteWhenStopped);
}

void BackToTop::place() {
    if (!m_button)
        return;
    const QRect port = m_viewport->geometry();
    const double centre = port.x() + port.width() / 2.0;
    // Rounded to whole pixels: a viewport at x 0 and 301 wide has its centre at 150.5, so the
    // button starts at 137.
    m_button->setGeometry(int(std::round(centre - buttonSide / 2.0)), port.top() + buttonInset, buttonSide,
                          buttonSide);
    m_button->raise();
}

bool BackToTop::eventFilter(QObject* watched, QEvent* event) {
    // Never asks the area: while it is being destroyed its viewport still sends events here (its
    // children leaving), and by then it is no scroll area any more.
    if (event->type() == QEvent::Resize && watched == m_viewport)
        place();
    return QObject::eventFilter(watched, event);
}

void BackToTop::update(bool animated) {
    if (!m_button)
        return;
    // Exactly 80 still counts as near the top; 81 shows the button.
    const bool wanted = m_on && scrolledDown() > threshold;
    // Scrolling calls this for each change of value, and without the check a running fade would
    // start over each time.
    if (wanted == m_button->wanted)
        return;
    m_button->wanted = wanted;
    if (wanted)
        m_button->show();
    if (m_fade)
        m_fade->stop();
    BackToTopButton* button = m_button;
    // Hiding waits for the end of the fade, and wanted is read at that moment, not when the fade
    // began.
    const auto settle = [button] {
        if (!button->wanted)
            button->hide();
    };
    if (!animated || !animates()) {
        button->setAlpha(wanted ? 1 : 0);
        settle();
        return;
    }
    auto* fade = new QVariantAnimation(this);
    fade->setDuration(fadeMilliseconds);
    // Starts from the current alpha, so turning back in the middle of a fade does not jump.
    fade->setStartValue(button->alpha());
    fade->setEndValue(wanted ? 1.0 : 0.0);
    connect(fade, &QVariantAnimation::valueChanged, button,
            [button](const QVariant& value) { button->setAlpha(value.toDouble()); });
    connect(fade, &QVariantAnimation::finished, button, settle);
    // The animation deletes itself once stopped, and the QPointer then becomes null.
    m_fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace brindlet
