#pragma once

#include "app/Notes/NoteFileError.h"
#include "core/Storage/SerialWorker.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <expected>
#include <optional>

namespace brindlet {

// Checkpoints of the unsaved text of open notes in "Note Checkpoints", so that typing survives a
// failed save, a crash or a quit; text given up as a note moves into "Unsaved Notes". Calls run one
// at a time on the store's own thread.
class NoteRecoveryStore {
    Q_DECLARE_TR_FUNCTIONS(NoteRecoveryStore)
public:
    using MaybePath = std::expected<std::optional<QString>, NoteFileError>;

    explicit NoteRecoveryStore(QString root, QDateTime started = QDateTime::currentDateTimeUtc());

    // The checkpoint file's path; none for a key that was invalidated.
    QFuture<MaybePath> checkpoint(const QUuid& id, const QString& name, const QString& text);
    // Only when the checkpoint holds exactly this text: a checkpoint of newer text survives.
    QFuture<std::optional<NoteFileError>> remove(const QUuid& id, const QString& text);
    // False when the file could not be removed; it is tried again later.
    QFuture<bool> clear(const QUuid& id);
    QFuture<void> invalidate(const QUuid& id);
    QFuture<void> retryCleanups();
    // Moves the checkpoint into the rescue folder; none without a checkpoint.
    QFuture<MaybePath> rescue(const QUuid& id);
    // Moves the checkpoints of earlier runs into the rescue folder; answers their names there.
    QFuture<QStringList> rescueLeftovers();

    static QString checkpointFolder(const QString& root);
    // "Unsaved Notes" in the root (translated unless the untranslated one is there); not made here.
    static QString folder(const QString& root);
    static QString fileName(const QString& noteName);

private:
    struct Entry {
        QString path;
        QString text;
    };

    MaybePath checkpointNow(const QUuid& id, const QString& name, const QString& text);
    bool clearNow(const QUuid& id);
    void retryNow();
    MaybePath rescueNow(const QUuid& id);
    QStringList rescueLeftoversNow();

    QString m_root;
    QDateTime m_started;
    QHash<QUuid, Entry> m_entries;
    QSet<QUuid> m_invalidated;
    QSet<QUuid> m_failedCleanups;
    SerialWorker m_worker; // last
};

} // namespace brindlet
