/*
 * Keeps the settings in memory, tells observers which names changed, and writes changes to the
 * file after a delay. A change raises the revision, announces the name and schedules a save;
 * requests then queue so that one write runs at a time. Each answer from the file is merged back
 * into memory, which brings in edits made by other programs. A failed write leaves its revision
 * unsaved and is tried again after growing waits. Changes and observers belong to the store's own
 * thread.
 */
#include "core/Settings/SettingsStore.h"

#include "core/Continuation.h"
#include "core/Log.h"
#include "core/Settings/Setting.h"

#include <QPointer>
#include <QThread>
#include <algorithm>

namespace brindlet {

// Memory and the disk baseline start from the same document, so the first save carries only what
// changed after it. An empty lookup falls back to the registered settings.
SettingsStore::SettingsStore(const SettingsDocument& document, std::shared_ptr<SettingsFile> file,
                             Clock& clock, KeyLookup lookup, QObject* parent)
    : QObject(parent), m_values(document.values), m_onDisk(document.values), m_file(std::move(file)),
      m_clock(clock), m_lookup(lookup ? std::move(lookup)
                                      : KeyLookup([](const QString& name) { return Setting::find(name); })) {}

// Saves still waiting are dropped with their promises, which cancels their futures: a flush never
// reports a save that did not happen as done.
SettingsStore::~SettingsStore() {
    m_pendingSave.stop();
}

std::optional<JSONValue> SettingsStore::rawValue(const QString& name) const {
    const auto stored = m_values.constFind(name);
    if (stored == m_values.cend())
        return std::nullopt;
    return *stored;
}

void SettingsStore::setRawValue(const std::optional<JSONValue>& json, const QString& name) {
    if (rawValue(name) == json)
        return;
    // Must come before the change, which overwrites the stored value that this reads.
    keepRefused(name, json);
    change(name, json);
}

void SettingsStore::replaceAll(const SettingsDocument& document) {
    Q_ASSERT(QThread::currentThread() == thread());
    QSet<QString> names(m_values.keyBegin(), m_values.keyEnd());
    for (auto it = document.values.keyBegin(); it != document.values.keyEnd(); ++it)
        names.insert(*it);
    for (auto it = document.values.cbegin(); it != document.values.cend(); ++it)
        keepRefused(it.key(), it.value());
    // Names missing from the new document are about to be removed, so their refused values are
    // kept too.
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        if (!document.values.contains(it.key()))
            keepRefused(it.key(), std::nullopt);
    }
    // The whole set is swapped before the first announcement, so no handler sees a mix of old and
    // new values.
    m_values = document.values;
    for (const QString& name : std::as_const(names))
        announce(name);
    ++m_revision;
    scheduleSave();
}

// Keeps what is stored under the name for copying aside when its key refuses it or reads only part
// of it, and `next` would replace it.
void SettingsStore::keepRefused(const QString& name, const std::optional<JSONValue>& next) {
    const std::optional<JSONValue> stored = rawValue(name);
    if (!stored || stored == next)
        return;
    const AnySettingKey* key = m_lookup(name);
    if (key && !key->readsWhole(*stored))
        keepAside(name, *stored);
}

void SettingsStore::keepAside(const QString& name, const JSONValue& stored) {
    // Without a file nothing on disk is replaced. The first value is the one the file holds.
    if (m_file && !m_keptAside.contains(name))
        m_keptAside.insert(name, stored);
}

void SettingsStore::change(const QString& name, const std::optional<JSONValue>& json) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (json)
        m_values.insert(name, *json);
    else
        m_values.remove(name);
    ++m_revision;
    announce(name);
    scheduleSave();
}

void SettingsStore::announce(const QString& name) {
    // Observers added or cancelled by a handler count from the next change on.
    const QList<Observer> observers = m_observers.values();
    for (const Observer& observer : observers) {
        if (!observer.names || observer.names->contains(name))
            (*observer.handler)(name);
    }
}

// No key list means every name, while an empty list matches none. The handler is shared so that it
// outlives its own removal during a call, and the guarded pointer lets the handle outlive the
// store.
SettingsObservation SettingsStore::observe(const std::optional<QList<AnySettingKey>>& keys, Handler handler) {
    Q_ASSERT(QThread::currentThread() == thread());
    Observer observer{std::nullopt, std::make_shared<Handler>(std::move(handler))};
    if (keys) {
        observer.names = QSet<QString>();
        for (const AnySettingKey& key : *keys)
            observer.names->insert(key.name());
    }
    const quint64 id = m_nextObserver++;
    m_observers.insert(id, std::move(observer));
    return SettingsObservation([store = QPointer<SettingsStore>(this), id] {
        if (store)
            store->m_observers.remove(id);
    });
}

void SettingsStore::suspendSaving() {
    if (!m_savingSuspended) {
        m_savingSuspended = true;
        emit savingSuspendedChanged();
    }
    m_pendingSave.stop();
    m_retry.stop();
    // The stopped timer can no longer clear this flag itself.
    m_retryWaiting = false;
}

QFuture<bool> SettingsStore::isProtected() const {
    if (!m_file)
        return QtFuture::makeReadyFuture(false);
    return m_file->isWritable().then([](bool writable) { return !writable; });
}

void SettingsStore::scheduleSave() {
    if (!m_file || m_savingSuspended)
        return;
    m_pendingSave = m_clock.schedule(saveDelay, false, 0, [this] { requestSave(); });
}

// Takes the place of the delayed save. While saving is suspended the answer is an immediate
// success with nothing written.
QFuture<SettingsStore::SaveResult> SettingsStore::flush() {
    m_pendingSave.stop();
    if (m_savingSuspended)
        return QtFuture::makeReadyFuture(SaveResult());
    return requestSave();
}

// Saves never overlap: each request waits for the write before it, then writes only when
// something is still unsaved.
QFuture<SettingsStore::SaveResult> SettingsStore::requestSave() {
    auto request = std::make_shared<QPromise<SaveResult>>();
    request->start();
    QFuture<SaveResult> future = request->future();
    m_saveRequests.append(std::move(request));
    if (!m_writing)
        runNextSave();
    return future;
}

void SettingsStore::runNextSave() {
    // Requests with nothing to write are answered at once; a started write ends the loop, and its
    // continuation resumes the queue. After one change and three flushes, the first writes and, if
    // that succeeds, the other two finish without a write.
    while (!m_saveRequests.isEmpty() && !m_writing) {
        const Pending request = m_saveRequests.takeFirst();
        // Values waiting to be copied aside call for a save even when the revision is already
        // saved.
        if (m_savingSuspended || !m_file || (m_revision == m_savedRevision && m_keptAside.isEmpty())) {
            request->addResult(SaveResult());
            request->finish();
            continue;
        }
        m_writing = true;
        // These snapshots mark what this write covers. If revision 5 is being written and a change
        // makes it 6, only 5 is recorded as saved, so the next request writes again.
        const quint64 revision = m_revision;
        const SettingsDocument::Values keptAside = m_keptAside;
        const SettingsDocument::Values copy = m_values;
        continueOn(m_file->saveChanges(document(), m_onDisk, keptAside), this,
                   [this, request, revision, keptAside, copy](const SettingsFile::Saved& saved) {
                       m_writing = false;
                       if (saved.setAside)
                           noteFileProblem(*saved.setAside);
                       // The baseline is the copy taken when the write began, so changes made in
                       // memory during the write still count as newer than the file.
                       if (saved.written)
                           takeIn(*saved.written, copy);
                       finishSave(revision, keptAside, saved.result);
                       request->addResult(saved.result);
                       request->finish();
                       runNextSave();
                   });
    }
}

void SettingsStore::takeInOutsideChanges() {
    if (!m_file || m_savingSuspended)
        return;
    continueOn(m_file->readChange(), this, [this](const std::optional<SettingsDocument>& outside) {
        if (outside)
            takeIn(outside->values, m_onDisk);
    });
}

// Merges the file's values with the changes made in memory since `since`. The revision stays as it
// is, so taking in outside edits does not by itself ask for a save.
void SettingsStore::takeIn(const SettingsDocument::Values& onDisk, const SettingsDocument::Values& since) {
    const SettingsDocument::Values before =
        std::exchange(m_values, SettingsDocument::overlaid(onDisk, m_values, since));
    m_onDisk = onDisk;
    QSet<QString> names(before.keyBegin(), before.keyEnd());
    for (auto it = m_values.keyBegin(); it != m_values.keyEnd(); ++it)
        names.insert(*it);
    for (const QString& name : std::as_const(names)) {
        // A missing name and a stored default value look alike through value(), so presence is
        // compared as well.
        if (before.value(name) != m_values.value(name) || before.contains(name) != m_values.contains(name))
            announce(name);
    }
}

void SettingsStore::finishSave(quint64 revision, const SettingsDocument::Values& keptAside,
                               const SaveResult& result) {
    // On failure the saved revision and the kept values stay untouched, which is what makes the
    // retry write again.
    if (!result) {
        setSaveProblem(result.error().description());
        qCCritical(Log::settings(), "Saving settings failed: %s",
                   qUtf8Printable(result.error().logSummary()));
        scheduleRetry();
        return;
    }
    m_retry.stop();
    m_retryWaiting = false;
    m_retryDelay = firstRetryDelay;
    m_savedRevision = revision;
    // Values kept while the write was running were not part of it and stay for the next one.
    for (auto it = keptAside.cbegin(); it != keptAside.cend(); ++it) {
        if (m_keptAside.contains(it.key()) && m_keptAside.value(it.key()) == it.value())
            m_keptAside.remove(it.key());
    }
    setSaveProblem(std::nullopt);
}

// Until a save succeeds (a full disk may get room again), without a change to set it off.
void SettingsStore::scheduleRetry() {
    // One retry waits at a time, so failures of other requests meanwhile neither add timers nor
    // lengthen the wait.
    if (m_retryWaiting || m_savingSuspended)
        return;
    const double wait = m_retryDelay;
    // Each scheduled retry doubles the next wait up to the longest; a successful save goes back to
    // the first.
    m_retryDelay = std::min(m_retryDelay * 2, longestRetryDelay);
    m_retryWaiting = true;
    m_retry = m_clock.schedule(wait, false, 0, [this] {
        // Cleared before the request, or another failure could not schedule the next retry.
        m_retryWaiting = false;
        requestSave();
    });
}

void SettingsStore::noteFileProblem(const SettingsFile::LoadResult& found) {
    if (!found.problem)
        return;
    const FileProblem problem{*found.problem, found.setAsideAt.has_value()};
    // The same problem found again, with the same outcome for the file, is not signalled twice.
    if (m_fileProblem == problem)
        return;
    m_fileProblem = problem;
    emit fileProblemChanged();
}

void SettingsStore::setSaveProblem(const std::optional<QString>& problem) {
    if (m_saveProblem == problem)
        return;
    m_saveProblem = problem;
    emit saveProblemChanged();
}

} // namespace brindlet
