/*
 * Animates the panel's body by two numbers, a lift and an opacity, that setMotion() stores,
 * applies and announces. slide() stops the running motion, notes where the new one is headed and
 * starts one of two animations, whose steps come back through setMotion(). At the end finish()
 * sets the target values exactly and runs the completion. A generation counter, raised by slide()
 * and removeSlideAnimation(), lets finish() tell a current ending from an outdated one.
 */
#include "app/Panel/PanelContentView.h"

#include "app/Look/Motion.h"
#include "app/Look/TimingCurve.h"

#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <cmath>

namespace brindlet {
PanelContentView::PanelContentView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("panel.content"));
    setAttribute(Qt::WA_NoSystemBackground);
    m_slide = new QVariantAnimation(this);
    m_fade = new QVariantAnimation(this);
    // Each animation drives one value and passes the other on unchanged, so both can share
    // setMotion().
    connect(m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setMotion(value.toDouble(), m_opacity); });
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setMotion(m_lift, value.toDouble()); });
}

PanelContentView::~PanelContentView() {
    ++m_generation;
}

void PanelContentView::setBody(QWidget* body) {
    if (m_body == body)
        return;
    if (m_body)
        m_body->deleteLater();
    m_body = body;
    if (m_body) {
        m_body->setParent(this);
        placeBody();
        m_body->show();
    }
}

void PanelContentView::setFullHeight(int height) {
    m_fullHeight = std::max(1, height);
    // A panel that is hidden stays a full height up at its new height.
    if (m_targetLift > 0 && !isSliding())
        m_targetLift = m_lift = m_fullHeight;
    placeBody();
}

void PanelContentView::prepareHidden() {
    stop();
    if (m_body && m_body->layout())
        m_body->layout()->activate();
    m_targetLift = m_fullHeight;
    m_targetOpacity = 1;
    setMotion(m_fullHeight, 1);
}

bool PanelContentView::isSliding() const {
    return m_slide->state() == QAbstractAnimation::Running || m_fade->state() == QAbstractAnimation::Running;
}

void PanelContentView::slide(bool shown, double duration, bool reduceMotion,
                             std::function<void()> completion) {
    // The starting values are read before stop(). A fade interrupted at 0.4 goes on from 0.4; a
    // fade in with none running starts at 0, because the body may stand at opacity 1 after a slide
    // or prepareHidden().
    const bool fadeRunning = m_fade->state() == QAbstractAnimation::Running;
    const double startLift = m_lift;
    const double startOpacity = fadeRunning ? m_opacity : (shown ? 0.0 : m_opacity);
    stop();
    const quint64 generation = ++m_generation;
    if (!Motion::runs())
        duration = 0;
    // A quarter of a second gives 250; anything below half a millisecond rounds to 0 and takes the
    // path without animation.
    const int milliseconds = int(std::lround(duration * 1000));

    QVariantAnimation* animation = nullptr;
    if (reduceMotion) {
        // Fade in place: the body stands in its shown position at once.
        m_targetLift = 0;
        m_targetOpacity = shown ? 1 : 0;
        setMotion(0, startOpacity);
        animation = m_fade;
        animation->setEasingCurve(QEasingCurve::Linear);
        animation->setStartValue(startOpacity);
        animation->setEndValue(m_targetOpacity);
    } else {
        // An interrupted slide turns back from where the body is.
        m_targetLift = shown ? 0 : m_fullHeight;
        m_targetOpacity = 1;
        setMotion(startLift, 1);
        animation = m_slide;
        const double(&curve)[4] = shown ? showCurve : hideCurve;
        // Single precision, as the curves were tuned.
        animation->setEasingCurve(
            TimingCurve::bezier(float(curve[0]), float(curve[1]), float(curve[2]), float(curve[3])));
        animation->setStartValue(startLift);
        animation->setEndValue(m_targetLift);
    }

    if (milliseconds <= 0) {
        setMotion(m_targetLift, m_targetOpacity);
        // Even without animation the completion comes from the event loop, after slide() has
        // returned; with this as context, the timer's call is dropped if the view is destroyed
        // first.
        QTimer::singleShot(0, this, [this, generation, completion = std::move(completion)] {
            finish(generation, completion);
        });
        return;
    }
    animation->setDuration(milliseconds);
    disconnect(animation, &QAbstractAnimation::finished, this, nullptr);
    connect(animation, &QAbstractAnimation::finished, this,
            [this, generation, completion = std::move(completion)] { finish(generation, completion); });
    animation->start();
}

void PanelContentView::finish(quint64 generation, std::function<void()> completion) {
    // After two slides with generations 3 and 4, an ending that carries 3 is ignored.
    if (generation != m_generation)
        return;
    setMotion(m_targetLift, m_targetOpacity);
    if (completion)
        completion();
}

void PanelContentView::removeSlideAnimation() {
    stop();
    // stop() cuts the finished connection but cannot recall a zero-duration timer already queued;
    // the raised generation makes its finish() return early.
    ++m_generation;
    setMotion(m_targetLift, m_targetOpacity);
}

void PanelContentView::stop() {
    for (QVariantAnimation* animation : {m_slide, m_fade}) {
        // Disconnecting first keeps the stop from running the completion of the abandoned motion.
        disconnect(animation, &QAbstractAnimation::finished, this, nullptr);
        animation->stop();
    }
}

void PanelContentView::setMotion(double lift, double opacity) {
    // Repeated values end here, so a finish() that follows a last step at the target sends no
    // second signal.
    if (lift == m_lift && opacity == m_opacity)
        return;
    m_lift = lift;
    m_opacity = opacity;
    placeBody();
    emit motionChanged();
}

void PanelContentView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBody();
}

void PanelContentView::placeBody() {
    // The body keeps the full height and is lifted by the slide; the window, which grows and
    // shrinks with it, clips what is above its top edge.
    if (m_body)
        m_body->setGeometry(0, -int(std::lround(m_lift)), width(), m_fullHeight);
}

} // namespace brindlet
