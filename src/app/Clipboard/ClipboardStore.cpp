/*
 * Moves the clipboard history between memory and a ClipStore without blocking, tracking what the
 * file still lacks. Attachment bytes and file names to delete gather in two pending collections; a
 * save takes copies of both and crosses off only what it wrote, so changes made meanwhile stay for
 * the next one. The revision last written tells whether the history itself needs saving. Before
 * load() completes, scheduleSave() does nothing and persist() succeeds without writing.
 */
#include "app/Clipboard/ClipboardStore.h"

#include "core/Await.h"
#include "core/FreedMemory.h"
#include "core/Log.h"
#include "core/Timers/Clock.h"

namespace brindlet {

ClipboardStore::ClipboardStore(Clock& clock, std::unique_ptr<ClipStore> store, RetryDelays delays)
    : m_clock(clock), m_store(std::move(store)), m_delays(delays), m_retryDelay(delays.first) {}

ClipboardStore::~ClipboardStore() = default;

void ClipboardStore::load(qint64 limit, bool keepsRepeats) {
    // Taken before the load starts, so that files written while it runs are dated after the
    // cut-off given to removeOrphans().
    const QDateTime cutOff = m_clock.wallTime();
    await<ClipHistory>(m_store->load(limit, keepsRepeats), this,
                       [this, cutOff, limit, keepsRepeats](std::optional<ClipHistory> stored) {
                           // Clips taken in before the load make way for the stored history.
                           const QList<Clip> before = m_history.clips();
                           // A load without a result leaves an empty history with the same limit,
                           // and the service still counts as loaded.
                           m_history = stored ? std::move(*stored) : ClipHistory({}, limit, keepsRepeats);
                           QList<Clip> replaced;
                           // A clip whose id is also in the stored history is left out, since
                           // discarding it would queue that clip's files for deletion.
                           for (const Clip& clip : before)
                               if (!m_history.clip(clip.id))
                                   replaced.append(clip);
                           discard(replaced);
                           m_loaded = true;
                           m_keptInMemoryOnly = !m_store->isWritable();
                           // The file holds the history as loaded, clips taken in before aside.
                           if (replaced.isEmpty())
                               m_savedRevision = m_history.revision();
                           // Listeners may add clips here; sent before removeOrphans(), so the
                           // attachments of those clips are among the names kept.
                           emit loaded();
                           removeOrphans(cutOff);
                           notify();
                           giveBackFreedMemory();
                       });
}

void ClipboardStore::takeSetAside() {
    await<std::optional<ClipStore::SetAside>>(
        m_store->takeSetAside(), this, [this](std::optional<std::optional<ClipStore::SetAside>> setAside) {
            // The outer optional is empty when the call gave no result, the inner one when nothing
            // was set aside.
            if (!setAside || !*setAside)
                return;
            m_setAside = *setAside;
            // What came back from the damaged file may not have reached a new one.
            if (m_setAside->recovered > 0)
                m_savedRevision.reset();
            notify();
        });
}

void ClipboardStore::forgetSetAside() {
    if (m_setAside) {
        m_setAside.reset();
        notify();
    }
}

void ClipboardStore::notify() {
    emit changed();
}

void ClipboardStore::discard(const QList<Clip>& clips) {
    for (const Clip& clip : clips) {
        m_memoryAttachments.remove(clip.id);
        emit discarded(clip.id);
        if (clip.isConcealed)
            continue; // nothing of it is on disk or waiting to be written
        for (const QString& name : clip.attachments) {
            m_pendingAttachments.remove(name);
            // Queued even if the bytes were never written, because a save now running may be
            // writing them from its own copy.
            m_pendingRemovals.insert(name);
        }
    }
}

void ClipboardStore::remove(const QString& id) {
    if (const std::optional<Clip> removed = m_history.remove(id))
        discard({*removed});
    // Reached for an unknown id too; the save then writes nothing if the revision and the pending
    // collections show no change.
    scheduleSave();
    notify();
}

void ClipboardStore::keepUnwritten(const QString& name, const QByteArray& bytes) {
    m_pendingAttachments.insert(name, bytes);
}

void ClipboardStore::keepInMemory(const Clip& clip, const QMap<QString, QByteArray>& bytesByRole) {
    m_memoryAttachments.insert(clip.id, bytesByRole);
    if (clip.isConcealed)
        return;
    // Once the clip is concealed its bytes must not be written any more, and files from earlier
    // saves go with the next one.
    for (const QString& name : clip.attachments) {
        m_pendingAttachments.remove(name);
        m_pendingRemovals.insert(name);
    }
}

// Counts only bytes waiting to be written; those held in memory for concealed clips are not
// included.
qint64 ClipboardStore::pendingBytes() const {
    qint64 total = 0;
    for (const QByteArray& bytes : m_pendingAttachments)
        total += bytes.size();
    return total;
}

QFuture<std::optional<QByteArray>> ClipboardStore::data(const Clip& clip, const QString& role) {
    // Memory comes first, then bytes not yet written, and the file last, as an attachment still
    // pending may not be on disk.
    const auto memory = m_memoryAttachments.constFind(clip.id);
    if (memory != m_memoryAttachments.cend() && memory->contains(role))
        return readyFuture<std::optional<QByteArray>>(memory->value(role));
    if (clip.isConcealed || !clip.attachments.contains(role))
        return readyFuture<std::optional<QByteArray>>(std::nullopt);
    const QString name = clip.attachments.value(role);
    if (const auto pending = m_pendingAttachments.constFind(name); pending != m_pendingAttachments.cend())
        return readyFuture<std::optional<QByteArray>>(*pending);
    return m_store->read(name);
}

// Saving

void ClipboardStore::scheduleSave() {
    // While a retry waits, new changes need no timer of their own: the retry saves whatever the
    // history holds by then.
    if (m_saveScheduled || !m_loaded || m_retryWaiting)
        return;
    m_saveScheduled = true;
    // The delay runs from the first change and is not extended by later ones: changes at 0, 0.1
    // and 0.2 seconds are all saved at 0.3.
    m_saveTimer = m_clock.schedule(saveDelay, false, 0, [this] {
        m_saveScheduled = false;
        // A save started directly may have failed since the timer was set; its retry then takes
        // over.
        if (!m_retryWaiting)
            persist();
    });
}

QFuture<SaveResult> ClipboardStore::persist() {
    auto promise = std::make_shared<QPromise<SaveResult>>();
    promise->start();
    const QFuture<SaveResult> previous = m_persistenceChain;
    // The new future becomes the end of the chain before anything runs, so each call waits only
    // for the one just before it.
    m_persistenceChain = promise->future();
    if (previous.isValid() && !previous.isFinished())
        await<SaveResult>(previous, this, [this, promise](std::optional<SaveResult>) { runSave(promise); });
    else
        runSave(promise);
    return promise->future();
}

void ClipboardStore::runSave(const std::shared_ptr<QPromise<SaveResult>>& promise) {
    // Every path has to end in this call, or the saves queued behind this one would wait forever.
    const auto finish = [promise](const SaveResult& result) {
        promise->addResult(result);
        promise->finish();
    };
    if (!m_loaded) {
        finish({});
        return;
    }
    // Copies, because clips can come and go while the store is writing.
    const QMap<QString, QByteArray> attachments = m_pendingAttachments;
    const QSet<QString> removing = m_pendingRemovals;
    const quint64 revision = m_history.revision();
    // The file holds this history already: nothing is written.
    if (m_savedRevision == revision && attachments.isEmpty() && removing.isEmpty()) {
        finish({});
        return;
    }
    using StoreResult = ClipStore::Result<ClipStore::SaveOutcome>;
    await<StoreResult>(
        m_store->save(m_history, attachments, removing), this,
        [this, attachments, removing, revision, finish](std::optional<StoreResult> result) {
            // A call that ended without a result is treated as a write failure. The pending
            // collections stay untouched, so the retry writes them again.
            if (!result || !*result) {
                const ClipStore::Failure failure =
                    result ? result->error() : ClipStore::Failure{ClipStore::Failure::Kind::Write, {}, {}};
                const QString description = failure.description();
                qCWarning(Log::clipboard(), "The clipboard history was not saved: %s",
                          qUtf8Printable(description));
                m_saveProblem = description;
                scheduleRetry();
                notify();
                finish(std::unexpected(
                    SaveError{QStringLiteral("ClipStore::Failure"), qint64(failure.kind), description, {}}));
                return;
            }
            if (**result == ClipStore::SaveOutcome::saved) {
                for (auto it = attachments.cbegin(); it != attachments.cend(); ++it) {
                    const auto pending = m_pendingAttachments.constFind(it.key());
                    // Bytes replaced under the same name during the save differ from those written
                    // and stay pending.
                    if (pending != m_pendingAttachments.cend() && *pending == it.value())
                        m_pendingAttachments.erase(pending);
                }
                m_pendingRemovals.subtract(removing);
                m_keptInMemoryOnly = false;
                // The revision from before the save: if the history changed meanwhile, the numbers
                // differ and the next save writes it.
                m_savedRevision = revision;
            } else {
                // The store did not write, so the pending bytes and removals are kept, yet the
                // caller is told of success.
                m_keptInMemoryOnly = true;
            }
            m_saveProblem.reset();
            // A direct persist() can succeed while a retry is still waiting, which makes that
            // retry needless.
            m_retry.stop();
            m_retryWaiting = false;
            m_retryDelay = m_delays.first;
            notify();
            finish({});
        });
}

void ClipboardStore::scheduleRetry() {
    if (m_retryWaiting)
        return;
    const double wait = m_retryDelay;
    // Doubles up to the longest wait: with delays of 15 and 300 the waits are 15, 30, 60, 120, 240
    // and then 300 seconds, until a success starts again at 15.
    m_retryDelay = std::min(m_retryDelay * 2, m_delays.longest);
    m_retryWaiting = true;
    m_retry = m_clock.schedule(wait, false, 0, [this] {
        m_retryWaiting = false;
        persist();
    });
}

void ClipboardStore::removeOrphans(const QDateTime& cutOff) {
    QSet<QString> keeping;
    for (const Clip& clip : m_history.clips())
        for (const QString& name : clip.attachments)
            keeping.insert(name);
    m_store->removeOrphans(keeping, cutOff);
}

} // namespace brindlet
