#include "app/Look/Motion.h"

#include "app/Look/Theme.h"
#include "app/Look/TimingCurve.h"
#include "platform/Headless/Headless.h"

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
    QObject::connect(animation, &QVariantAnimation::valueChanged, widget,
                     [widget, fromHeight, target = std::move(target)](const QVariant& progress) {
                         const double to = target();
                         widget->setFixedHeight(
                             int(std::lround(fromHeight + (to - fromHeight) * progress.toDouble())));
                     });
    // Free again at the end (or when a newer change stops it): the content decides the height.
    QObject::connect(animation, &QAbstractAnimation::stateChanged, widget,
                     [widget, animation](QAbstractAnimation::State state) {
                         if (state != QAbstractAnimation::Stopped)
                             return;
                         widget->setMinimumHeight(0);
                         widget->setMaximumHeight(QWIDGETSIZE_MAX);
                         animation->deleteLater();
                     });
    widget->setFixedHeight(fromHeight);
    animation->start();
    return animation;
}

} // namespace brindlet
