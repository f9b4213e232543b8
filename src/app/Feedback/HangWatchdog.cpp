#include "app/Feedback/HangWatchdog.h"

#include "core/JSONValue.h"
#include "core/Storage/DataRoot.h"
#include "core/Storage/WholeFile.h"
#include "core/Timers/Clock.h"

#include <QDir>
#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <sys/stat.h>

namespace brindlet {

HangWatchdog::HangWatchdog(Clock& clock, Setup setup, bool ownThread)
    : m_clock(clock), m_setup(std::move(setup)) {
    if (!ownThread)
        return;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("hang watchdog"));
    m_timer = new QTimer;
    m_timer->setInterval(wakeMilliseconds);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->moveToThread(m_thread);
    connect(
        m_timer, &QTimer::timeout, m_timer, [this] { beat(); }, Qt::DirectConnection);
    connect(m_thread, &QThread::finished, m_timer, &QObject::deleteLater);
    // Not of low priority: a watch that wakes late under load would measure a stall short.
    m_thread->start();
}

HangWatchdog::~HangWatchdog() {
    if (!m_thread)
        return;
    QMetaObject::invokeMethod(m_timer, &QTimer::stop, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

void HangWatchdog::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    {
        // Nothing answered while inactive: the first stall after is measured from its heartbeat.
        const std::lock_guard lock(m_lock);
        m_lastAnswer.reset();
    }
    if (m_timer)
        QMetaObject::invokeMethod(m_timer, active ? qOverload<>(&QTimer::start) : &QTimer::stop,
                                  Qt::BlockingQueuedConnection);
}

bool HangWatchdog::isWaking() const {
    if (!m_timer)
        return false;
    bool running = false;
    QMetaObject::invokeMethod(
        m_timer, [this, &running] { running = m_timer->isActive(); }, Qt::BlockingQueuedConnection);
    return running;
}

void HangWatchdog::beat() {
    const std::lock_guard lock(m_lock);
    const double now = m_clock.now();
    if (m_sent) {
        // Still on its way: the report of the stall so far, refreshed once a second.
        const double late = now - *m_sent + m_unseen;
        if (late > thresholdSeconds && (m_report.isEmpty() || now - m_written >= 1))
            record(late);
        return;
    }
    // The main thread answered last about one wake-up before the heartbeat goes and may have
    // stopped right after; a longer gap is the watch's own lateness, and counts no more.
    m_unseen = m_lastAnswer ? std::clamp(now - *m_lastAnswer, 0.0, 2.0 * wakeMilliseconds / 1000.0) : 0;
    m_sent = now;
    QMetaObject::invokeMethod(this, &HangWatchdog::answered, Qt::QueuedConnection);
}

void HangWatchdog::answered() {
    QString ended;
    {
        const std::lock_guard lock(m_lock);
        if (!m_sent)
            return;
        const double now = m_clock.now();
        const double late = now - *m_sent + m_unseen;
        m_sent.reset();
        m_lastAnswer = now;
        if (late > thresholdSeconds && record(late))
            ended = m_report;
        m_report.clear();
    }
    if (!ended.isEmpty())
        emit hangRecorded(ended);
}

bool HangWatchdog::record(double seconds) {
    if (!DataRoot::makePrivateFolder(m_setup.folder))
        return false;
    if (m_report.isEmpty())
        m_report = QDir(m_setup.folder)
                       .filePath(QStringLiteral("hang-%1.json")
                                     .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
    m_written = m_clock.now();
    const QByteArray text = payload(m_setup, seconds);
    // Only the user reads their reports, as the crash handler writes them. Written whole or not at
    // all: a kill in the middle leaves the earlier report.
    return !text.isEmpty() && WholeFile::write(m_report, text, S_IRUSR | S_IWUSR);
}

QByteArray HangWatchdog::payload(const Setup& setup, double seconds) {
    // The main thread's frames would need a signal sent to it while it hangs; without them the
    // report still tells when, how long and in which build.
    JSONValue::Object meta{
        {QStringLiteral("appBuildVersion"), JSONValue(setup.build)},
        {QStringLiteral("appVersion"), JSONValue(setup.version)},
        {QStringLiteral("bundleIdentifier"), JSONValue(setup.bundleIdentifier)},
        {QStringLiteral("hangDuration"), JSONValue(QStringLiteral("%1 sec").arg(seconds, 0, 'f', 1))},
    };
    JSONValue::Object hang{
        {QStringLiteral("callStackTree"),
         JSONValue(JSONValue::Object{{QStringLiteral("callStacks"), JSONValue(JSONValue::Array{})}})},
        {QStringLiteral("diagnosticMetaData"), JSONValue(meta)},
    };
    const JSONValue root(
        JSONValue::Object{{QStringLiteral("hangDiagnostics"), JSONValue(JSONValue::Array{JSONValue(hang)})}});
    return root.encoded().value_or(QByteArray());
}

} // namespace brindlet
