#include "app/Look/Motion.h"

#include "app/Look/Theme.h"
#include "app/Look/TimingCurve.h"
#include "platform/Headless/Headless.h"

#include <QEvent>
#include <QLayout>
#include <QPropertyAnimation>
#include <QVariantAnimation>
#include <QWidget>
#include <cmath>
#include <utility>

namespace brindlet {

const char* Motion::slideName = "motion.slide";
const char* Motion::resizeName = "motion.resize";

namespace {

template <typename Animation> void stopRunning(QWidget* widget, const char* name) {
    for (auto* running :
         widget->findChildren<Animation*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
        running->stop();
}

// Lays a resizing widget's content out at the height it is going to have, so that the height
// under way only clips it: a layout following every step would squeeze the controls into each
// other. Its layout rests meanwhile; a change of the content or of the width is laid out again.
class Reveal final : public QObject {
public:
    Reveal(QWidget* widget, std::function<int()> target, QObject* parent)
        : QObject(parent), m_widget(widget), m_target(std::move(target)) {
        if (QLayout* layout = widget->layout())
            layout->setEnabled(false);
        widget->installEventFilter(this);
    }

    void step(int fromHeight, double progress) {
        const int to = m_target();
        m_widget->setFixedHeight(int(std::lround(fromHeight + (to - fromHeight) * progress)));
        place(to);
    }

    void end() {
        m_widget->removeEventFilter(this);
        if (QLayout* layout = m_widget->layout()) {
            layout->setEnabled(true);
            layout->invalidate();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_widget &&
            (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            place(m_target());
        return false;
    }

private:
    void place(int height) {
        QLayout* layout = m_widget->layout();
        if (!layout)
            return;
        const QRect whole(0, 0, m_widget->width(), std::max(height, 0));
        layout->setGeometry(whole.marginsRemoved(m_widget->contentsMargins()));
    }

    QWidget* m_widget;
    std::function<int()> m_target;
};

} // namespace

int Motion::heightFor(const QWidget* widget, int width) {
    const int height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : -1;
    return height >= 0 ? height : widget->sizeHint().height();
}

Motion Motion::easeOut(int milliseconds) {
    return {milliseconds, TimingCurve::easeOut()};
}

Motion Motion::easeInOut(int milliseconds) {
    return {milliseconds, TimingCurve::easeInEaseOut()};
}

bool Motion::allowed(const QWidget* widget) {
    return !Theme::reduceMotion() && widget && widget->isVisible();
}

bool Motion::runs() {
    return !Headless::isOn();
}

QPropertyAnimation* Motion::slide(QWidget* view, const QRect& frame) const {
    // Already on its way there: it goes on as it was.
    if (auto* running =
            view->findChild<QPropertyAnimation*>(QString::fromLatin1(slideName), Qt::FindDirectChildrenOnly);
        running && running->state() == QAbstractAnimation::Running && running->endValue() == QVariant(frame))
        return running;
    stopRunning<QPropertyAnimation>(view, slideName);
    if (milliseconds <= 0 || !allowed(view) || view->geometry() == frame) {
        view->setGeometry(frame);
        return nullptr;
    }
    // Owned by the view: it ends with the view.
    auto* animation = new QPropertyAnimation(view, "geometry", view);
    animation->setObjectName(QString::fromLatin1(slideName));
    animation->setDuration(milliseconds);
    animation->setEasingCurve(curve);
    animation->setEndValue(frame);
    QObject::connect(animation, &QAbstractAnimation::stateChanged, animation,
                     [animation](QAbstractAnimation::State state) {
                         if (state == QAbstractAnimation::Stopped)
                             animation->deleteLater();
                     });
    animation->start();
    return animation;
}

QVariantAnimation* Motion::resize(QWidget* widget, int fromHeight, std::function<int()> target) const {
    // A change under way lets the height go (see below) before this one takes it.
    stopRunning<QVariantAnimation>(widget, resizeName);
    if (milliseconds <= 0 || !allowed(widget) || fromHeight <= 0)
        return nullptr;
    auto* animation = new QVariantAnimation(widget);
    animation->setObjectName(QString::fromLatin1(resizeName));
    animation->setDuration(milliseconds);
    animation->setEasingCurve(curve);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    auto* reveal = new Reveal(widget, std::move(target), animation);
    QObject::connect(
        animation, &QVariantAnimation::valueChanged, reveal,
        [reveal, fromHeight](const QVariant& progress) { reveal->step(fromHeight, progress.toDouble()); });
    // Free again at the end (or when a newer change stops it): the content decides the height.
    QObject::connect(animation, &QAbstractAnimation::stateChanged, widget,
                     [widget, animation, reveal](QAbstractAnimation::State state) {
                         if (state != QAbstractAnimation::Stopped)
                             return;
                         reveal->end();
                         widget->setMinimumHeight(0);
                         widget->setMaximumHeight(QWIDGETSIZE_MAX);
                         animation->deleteLater();
                     });
    reveal->step(fromHeight, 0);
    animation->start();
    return animation;
}

} // namespace brindlet
