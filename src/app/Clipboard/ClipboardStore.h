#pragma once

#include "app/System/SaveError.h"
#include "core/Clipboard/ClipHistory.h"
#include "core/Clipboard/ClipStore.h"
#include "core/Timers/TimerHandle.h"

#include <QFuture>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <memory>
#include <optional>

namespace brindlet {

class Clock;

// The clipboard history while the application runs, and its file: it loads the history (a
// damaged file is set aside and what reads whole of it recovered), keeps the bytes of clips that
// are not written yet or never will be, saves shortly after each change, one save after another,
// and retries a save that failed. Main thread only.
class ClipboardStore : public QObject {
    Q_OBJECT

public:
    // Seconds before the first retry of a failed save, and the longest wait between retries.
    struct RetryDelays {
        double first;
        double longest;
    };

    // Seconds.
    static constexpr double saveDelay = 0.3;
    // Attachment bytes that may wait in memory while saving fails.
    static constexpr qint64 pendingLimit = 64LL * 1024 * 1024;

    ClipboardStore(Clock& clock, std::unique_ptr<ClipStore> store, RetryDelays delays);
    ~ClipboardStore() override;

    const ClipHistory& history() const { return m_history; }
    ClipHistory& history() { return m_history; }
    bool isLoaded() const { return m_loaded; }
    std::optional<QString> saveProblem() const { return m_saveProblem; }
    bool keptInMemoryOnly() const { return m_keptInMemoryOnly; }
    // Whether the history cannot be written now and what comes in waits in memory.
    bool isHoldingBack() const { return m_saveProblem || m_keptInMemoryOnly; }
    const std::optional<ClipStore::SetAside>& setAside() const { return m_setAside; }
    void forgetSetAside();

    // Loads the stored history, which takes the place of clips taken in before; tells of it
    // through loaded(), then lets go of attachment files nothing keeps and tells listeners.
    void load(qint64 limit, bool keepsRepeats);
    // Hears once whether the file was set aside at the load.
    void takeSetAside();

    // Lets go of the bytes of clips that left the history.
    void discard(const QList<Clip>& clips);
    // Removes the clip and its bytes.
    void remove(const QString& id);
    // Bytes of a new clip's attachment, kept until they are written under `name`.
    void keepUnwritten(const QString& name, const QByteArray& bytes);
    // The bytes of a concealed clip, which never reach the disk. A clip that was stored before
    // loses its files.
    void keepInMemory(const Clip& clip, const QMap<QString, QByteArray>& bytesByRole);
    qint64 pendingBytes() const;
    // The bytes of the clip's attachment of that role, wherever they are now.
    QFuture<std::optional<QByteArray>> data(const Clip& clip, const QString& role);

    void scheduleSave();
    // Saves now, after any save before it. Succeeds too when the store cannot write (then the
    // history is kept in memory only) and when there is nothing loaded to save.
    QFuture<SaveResult> persist();
    void notify();

signals:
    void changed();
    // The stored history is in place; listeners have not been told yet.
    void loaded();
    // A clip and its bytes left.
    void discarded(const QString& id);

private:
    void runSave(const std::shared_ptr<QPromise<SaveResult>>& promise);
    void scheduleRetry();
    void removeOrphans(const QDateTime& cutOff);

    Clock& m_clock;
    std::shared_ptr<ClipStore> m_store;
    ClipHistory m_history;
    bool m_loaded = false;
    RetryDelays m_delays;
    double m_retryDelay;
    TimerHandle m_retry;
    bool m_retryWaiting = false;
    bool m_keptInMemoryOnly = false;
    std::optional<QString> m_saveProblem;
    std::optional<ClipStore::SetAside> m_setAside;
    QHash<QString, QMap<QString, QByteArray>> m_memoryAttachments;
    bool m_saveScheduled = false;
    TimerHandle m_saveTimer;
    QMap<QString, QByteArray> m_pendingAttachments;
    QSet<QString> m_pendingRemovals;
    QFuture<SaveResult> m_persistenceChain;
    // The history's revision that the file holds; none when unknown.
    std::optional<quint64> m_savedRevision;
};

} // namespace brindlet
