#pragma once

#include "app/Clipboard/ClipboardReader.h"
#include "core/Storage/SerialWorker.h"
#include "core/Timers/TimerHandle.h"
#include "platform/Pasteboard/Pasteboard.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QSet>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace brindlet {

class ApplicationIndex;
class Clock;

// Watches the clipboard and reads each change of another application (or of the application's own
// writes that are not marked) into a capture or a skip. Every change signal makes one look; the
// looks and all reading run in order on a worker, so the event loop never waits for the owner of
// the clipboard. Every write of the clipboard that the application makes goes through
// enqueueWrite() or writing(); the clipboard service marks its own with noteOwnWrite().
class ClipboardMonitor : public QObject {
    Q_OBJECT

public:
    using Limits = ClipboardReader::Limits;
    using Outcome = ClipboardReader::Outcome;
    enum class Access { allowed, notAllowed };

    // A look waits this long for the owner of the clipboard, then gives the change up.
    static constexpr int lookTimeoutMs = 2000;
    // How often a change that came empty is looked at again, and for how long.
    static constexpr double emptyInterval = 0.1;
    static constexpr double emptyWait = 3.0;

    // `apps` tells which applications exist, for a source that the contents name.
    ClipboardMonitor(Pasteboard& pasteboard, Clock& clock, std::shared_ptr<const ApplicationIndex> apps = {});
    ~ClipboardMonitor() override;

    // No desktop here asks the user before an application reads the clipboard.
    bool checksAccess() const { return false; }
    Access access() const { return Access::allowed; }
    // Whether other applications' copies can be seen at all.
    bool canWatch() const { return m_pasteboard.canWatch(); }

    // Starts looking at every change, with one look at once at what the clipboard holds now.
    void start();
    void stop();
    bool isRunning() const { return m_running; }
    // One look, running or not; finishes after its outcome, if any, was reported.
    QFuture<void> checkNow();

    // Runs the write on the main thread after the writes asked for before it.
    void enqueueWrite(std::function<void(Pasteboard&)> write);
    // As enqueueWrite(), answering what the write answers.
    template <typename Write> auto writing(Write write) -> QFuture<std::invoke_result_t<Write, Pasteboard&>>;
    // The change of that count is the clipboard service's own: never captured. -1 is ignored.
    void noteOwnWrite(qint64 changeCount);

    void setPaused(bool paused);
    void setLimits(const Limits& limits);
    void setFrontmost(std::optional<QString> id, std::optional<QString> name);
    // The clipboard holds at least one file.
    bool hasFiles() const;
    // The file paths the clipboard offers now, read on the worker; empty when it offers none.
    QFuture<QStringList> filePaths();

signals:
    void outcome(const ClipboardMonitor::Outcome& outcome);

private:
    struct LookResult {
        std::optional<Outcome> outcome;
        bool awaitingEmpty = false;
    };
    QFuture<void> look();
    LookResult lookOnWorker(double now, const QDateTime& date);
    void finishLook(const LookResult& result);
    void updateHasFiles(const QStringList& formats, QDeadlineTimer deadline);

    Pasteboard& m_pasteboard;
    Clock& m_clock;
    std::shared_ptr<const ApplicationIndex> m_apps;
    bool m_running = false;
    TimerHandle m_emptyTimer;

    // On the worker only.
    qint64 m_lastChangeCount = -1;
    std::optional<double> m_emptySince;

    // Shared between the worker and the main thread.
    std::mutex m_writeMutex; // held by the main thread through each write
    mutable std::mutex m_mutex;
    bool m_paused = false;
    Limits m_limits;
    QSet<qint64> m_ownChangeCounts;
    ClipboardReader::Frontmost m_frontmost;
    bool m_hasFiles = false;
    std::atomic<bool> m_stopping = false;

    SerialWorker m_worker{QStringLiteral("clipboard-monitor")}; // last: it finishes its work first
};

template <typename Write>
auto ClipboardMonitor::writing(Write write) -> QFuture<std::invoke_result_t<Write, Pasteboard&>> {
    using Result = std::invoke_result_t<Write, Pasteboard&>;
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> future = promise->future();
    QMetaObject::invokeMethod(
        this,
        [this, promise, write = std::move(write)]() mutable {
            {
                // A look that sees this write's change waits until the write is noted as ours.
                std::lock_guard lock(m_writeMutex);
                if constexpr (std::is_void_v<Result>)
                    write(m_pasteboard);
                else
                    promise->addResult(write(m_pasteboard));
            }
            promise->finish();
        },
        Qt::QueuedConnection);
    return future;
}

} // namespace brindlet
