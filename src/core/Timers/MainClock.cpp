/*
 * Reads time from steady_clock and gives each schedule() call its own heap-allocated QTimer. That
 * QTimer has no parent, so it lives until the returned handle stops it, even after a single shot
 * has fired.
 */
#include "core/Timers/MainClock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cmath>

namespace brindlet {

double MainClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

TimerHandle MainClock::schedule(double seconds, bool repeats, double tolerance, std::function<void()> fire) {
    Q_ASSERT(QCoreApplication::instance() &&
             QThread::currentThread() == QCoreApplication::instance()->thread());
    auto* timer = new QTimer;
    timer->setSingleShot(!repeats);
    timer->setTimerType(tolerance > 0 ? Qt::CoarseTimer : Qt::PreciseTimer);
    // Negative seconds count as zero, and the rest is rounded to whole milliseconds: 0.0166
    // becomes 17.
    timer->setInterval(std::chrono::milliseconds(std::llround(std::max(0.0, seconds) * 1000)));
    QObject::connect(timer, &QTimer::timeout, timer, std::move(fire));
    timer->start();
    // Turns null if the timer is destroyed first, making a later stop do nothing.
    QPointer<QTimer> guarded(timer);
    // deleteLater: the handle may be dropped from inside the timer's own callback.
    return TimerHandle([guarded] {
        if (guarded) {
            guarded->stop();
            guarded->deleteLater();
        }
    });
}

MainClock& MainClock::shared() {
    static MainClock clock;
    return clock;
}

} // namespace brindlet
