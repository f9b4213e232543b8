/*
 * Turns changes of the clipboard into outcomes that the rest of the application receives by
 * signal. A change signal or a tick of the empty timer calls look(), which queues lookOnWorker()
 * on the serial worker; its result is posted back to finishLook(), which emits the outcome and
 * starts or ends the timer. The change count decides whether there is anything new to read. State
 * used by both threads is guarded by m_mutex, while m_writeMutex keeps a look from judging a
 * change during one of our own writes.
 */
#include "app/Clipboard/ClipboardMonitor.h"

#include "core/Log.h"
#include "core/Timers/Clock.h"
#include "platform/Apps/ApplicationIndex.h"

#include <QPromise>
#include <QThread>

namespace brindlet {

ClipboardMonitor::ClipboardMonitor(Pasteboard& pasteboard, Clock& clock,
                                   std::shared_ptr<const ApplicationIndex> apps)
    : m_pasteboard(pasteboard), m_clock(clock), m_apps(std::move(apps)) {
    // Signals that come while stopped are dropped; the look made by start() catches up with what
    // the clipboard holds by then.
    connect(&m_pasteboard, &Pasteboard::changed, this, [this] {
        if (m_running)
            look();
    });
}

ClipboardMonitor::~ClipboardMonitor() {
    // The worker is the first member destroyed and finishes its queue then. With the flag set,
    // looks still waiting there return before they touch the clipboard.
    m_stopping = true;
}

void ClipboardMonitor::start() {
    if (m_running)
        return;
    if (!m_pasteboard.canWatch())
        qCInfo(Log::clipboard)
            << "Other applications' copies cannot be seen here: the clipboard history keeps nothing";
    m_running = true;
    look();
}

void ClipboardMonitor::stop() {
    m_running = false;
    m_emptyTimer = {};
}

QFuture<void> ClipboardMonitor::checkNow() {
    return look();
}

QFuture<void> ClipboardMonitor::look() {
    // Both times are read here, before queueing, so time spent waiting on the worker does not
    // shift them.
    const double now = m_clock.now();
    const QDateTime date = m_clock.wallTime();
    // Each look hands its result back from the worker, so the results arrive in the order the
    // looks ran, and a look is finished once its result and every earlier one is handed on. (A
    // continuation of the worker's future runs at once when that future has finished already,
    // which on a busy machine put a later look's result before an earlier one's.)
    auto finished = std::make_shared<QPromise<void>>();
    finished->start();
    QFuture<void> done = finished->future();
    m_worker.run([this, now, date, finished] {
        QMetaObject::invokeMethod(
            this,
            [this, result = lookOnWorker(now, date), finished] {
                finishLook(result);
                finished->finish();
            },
            Qt::QueuedConnection);
    });
    return done;
}

ClipboardMonitor::LookResult ClipboardMonitor::lookOnWorker(double now, const QDateTime& date) {
    if (m_stopping || !m_pasteboard.canWatch())
        return {};
    // The last count starts at -1, so the first look takes a count of 0 or more as new. Later an
    // unchanged count ends the look, unless that change came empty and is still awaited.
    const qint64 count = m_pasteboard.changeCount();
    const bool newChange = count != m_lastChangeCount;
    if (!newChange && !m_emptySince)
        return {};
    // One deadline covers the formats, the file paths and the contents, so the steps share 2000 ms
    // instead of getting that much each.
    const QDeadlineTimer deadline(lookTimeoutMs);
    const auto formats = m_pasteboard.formats(deadline);
    if (!formats) {
        if (formats.error() == PasteboardError::timedOut)
            qCWarning(Log::clipboard)
                << "Gave up reading the clipboard: its owner did not answer within" << lookTimeoutMs << "ms";
        // Recording the count gives this change up: the next look at the same count returns early.
        m_lastChangeCount = count;
        m_emptySince.reset();
        return {};
    }
    updateHasFiles(*formats, deadline);

    if (newChange) {
        m_lastChangeCount = count;
        if (formats->isEmpty()) {
            // Emptied at 10.0 s, the clipboard is looked at again every 0.1 s until a look finds
            // formats or is stamped later than 13.0 s.
            m_emptySince = now;
            return {std::nullopt, true};
        }
        m_emptySince.reset();
    } else {
        // An application that emptied the clipboard and fills it a little later is read once it did.
        if (now - *m_emptySince > emptyWait) {
            m_emptySince.reset();
            return {};
        }
        if (formats->isEmpty())
            return {std::nullopt, true};
        m_emptySince.reset();
    }

    bool paused = false;
    Limits limits;
    ClipboardReader::Frontmost frontmost;
    {
        // Waits for a write in progress, so that its mark can be in place before the count is
        // checked. Taking both mutexes in one scoped_lock avoids a deadlock over their order.
        std::scoped_lock lock(m_writeMutex, m_mutex);
        const bool own = m_ownChangeCounts.remove(count);
        if (own)
            return {};
        // The count is already recorded, so a copy skipped while paused is not picked up after
        // resuming.
        paused = m_paused;
        limits = m_limits;
        frontmost = m_frontmost;
    }
    if (paused)
        return {};

    std::optional<Outcome> outcome =
        ClipboardReader::read(m_pasteboard, *formats, limits, frontmost, m_apps.get(), deadline, date);
    // What was read may belong to a newer change, ours among them: that change gets its own look.
    if (!outcome || m_pasteboard.changeCount() != count)
        return {};
    {
        // The locks were free during the read, so a mark may have been added since the first
        // check.
        std::scoped_lock lock(m_writeMutex, m_mutex);
        if (m_ownChangeCounts.remove(count))
            return {};
    }
    if (outcome->capture)
        outcome->capture->changeCount = count;
    return {std::move(outcome), false};
}

// Runs before the checks for pause and own writes, so hasFiles() covers those changes too.
void ClipboardMonitor::updateHasFiles(const QStringList& formats, QDeadlineTimer deadline) {
    bool hasFiles = false;
    if (formats.contains(QLatin1String("text/uri-list")) ||
        formats.contains(QLatin1String("x-special/gnome-copied-files"))) {
        const std::optional<QStringList> paths = ClipboardReader::filePaths(m_pasteboard, formats, deadline);
        hasFiles = paths && !paths->isEmpty();
    }
    // Locked only after the paths are read, so hasFiles() never waits for the clipboard's owner.
    std::lock_guard lock(m_mutex);
    m_hasFiles = hasFiles;
}

void ClipboardMonitor::finishLook(const LookResult& result) {
    if (result.awaitingEmpty && m_running) {
        // A running timer is kept, as replacing it on each empty look would start its interval
        // anew.
        if (!m_emptyTimer)
            m_emptyTimer = m_clock.schedule(emptyInterval, true, 0, [this] { look(); });
    } else if (!result.awaitingEmpty) {
        m_emptyTimer = {};
    }
    if (result.outcome)
        emit outcome(*result.outcome);
}

void ClipboardMonitor::enqueueWrite(std::function<void(Pasteboard&)> write) {
    writing(std::move(write));
}

void ClipboardMonitor::noteOwnWrite(qint64 changeCount) {
    if (changeCount < 0)
        return;
    // Takes m_mutex alone, so a write that already holds m_writeMutex can call this.
    std::lock_guard lock(m_mutex);
    m_ownChangeCounts.insert(changeCount);
}

void ClipboardMonitor::setPaused(bool paused) {
    std::lock_guard lock(m_mutex);
    m_paused = paused;
}

void ClipboardMonitor::setLimits(const Limits& limits) {
    std::lock_guard lock(m_mutex);
    m_limits = limits;
}

void ClipboardMonitor::setFrontmost(std::optional<QString> id, std::optional<QString> name) {
    std::lock_guard lock(m_mutex);
    m_frontmost = {std::move(id), std::move(name)};
}

QFuture<QStringList> ClipboardMonitor::filePaths() {
    // Leaves the recorded change count alone, so asking for paths does not use up a change that a
    // look has yet to read.
    return m_worker.run([this] {
        const QDeadlineTimer deadline(lookTimeoutMs);
        const auto formats = m_pasteboard.formats(deadline);
        if (!formats)
            return QStringList();
        return ClipboardReader::filePaths(m_pasteboard, *formats, deadline).value_or(QStringList());
    });
}

bool ClipboardMonitor::hasFiles() const {
    std::lock_guard lock(m_mutex);
    return m_hasFiles;
}

} // namespace brindlet
