#pragma once

#include "app/Notes/NoteFile.h"
#include "app/Notes/NoteRecoveryStore.h"
#include "core/Notes/NoteSummary.h"
#include "core/Timers/TimerHandle.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class Clock;
class FolderLease;
class NotesLibrary;

// One note while it is open in the editor: the text known to be in its file, and when and how edits
// reach the disk. A save follows 0.8 s after the last edit and a checkpoint 0.4 s after it, or 2 s
// after the first edit not yet kept while edits keep coming; saves run one at a time in the order
// asked; a new note gets its file on its first save with text. Text handed in always gets LF breaks
// here; the file's own breaks come back when it is written. Main thread only.
class OpenNote : public QObject {
    Q_OBJECT

public:
    using MaybePath = NoteRecoveryStore::MaybePath;

    static constexpr double saveDelay = 0.8;
    static constexpr double checkpointDelay = 0.4;
    static constexpr double checkpointLimit = 2.0;
    // A failed save is tried again after these waits, doubling, as the other stores do.
    static constexpr double firstRetryDelay = 15;
    static constexpr double longestRetryDelay = 300;
    static constexpr qint64 largeSize = 300'000;
    // How long an emptied file must stay empty before the editor shows it so.
    static constexpr double emptySettleDelay = 1.0;

    OpenNote(NotesLibrary& library, Clock& clock, std::optional<QString> path,
             std::optional<NoteFileContents> contents, QObject* parent = nullptr);
    ~OpenNote() override;

    const std::optional<QString>& path() const { return m_path; }
    const QDateTime& created() const { return m_created; }
    const QString& savedText() const { return m_savedText; }
    const std::optional<QDateTime>& diskModified() const { return m_diskModified; }
    const std::optional<qint64>& diskSize() const { return m_diskSize; }
    const NoteEncoding& encoding() const { return m_encoding; }
    const LineBreaks& lineBreaks() const { return m_lineBreaks; }
    bool changedThisVisit() const { return m_changedThisVisit; }
    bool createdThisVisit() const { return m_createdThisVisit; }
    bool isLarge() const { return m_isLarge; }
    bool isDiscarded() const { return m_isDiscarded; }
    bool isLeft() const { return m_isLeft; }
    const std::optional<QString>& saveFailure() const { return m_saveFailure; }
    const QUuid& recoveryID() const { return m_recoveryID; }

    // The editor's live text; until the column sets it, the saved text (so that nothing is lost).
    void setCurrentText(std::function<QString()> currentText) { m_currentText = std::move(currentText); }
    QString currentText() const;

    // Asks the editor to show a newer version from disk; it answers whether it took it.
    std::function<void(const QString& text, std::function<void(bool taken)> answer)> showDiskVersion;

    // Set by the column while it renames or moves the note's file: saves asked for meanwhile wait
    // and then write under the new name.
    bool isMoving() const { return m_isMoving; }
    void setMoving(bool moving);
    // Set by the column while the file is missing from its folder for a moment (another program
    // saving by renaming it aside): saves asked for meanwhile wait until it is back.
    void setAway(bool away);

    // The live text with keys typed that the editor has not reported yet: what a checkpoint keeps.
    void setTypedText(std::function<QString()> typedText) { m_typedText = std::move(typedText); }
    QString typedText() const;
    void textDidChange();
    // A key went to the editor ahead of its report of the change: a checkpoint follows in time.
    void keyTyped();
    void save();
    QFuture<void> flush();
    QFuture<bool> flush(const QString& confirming);
    // None when nothing needed a checkpoint.
    QFuture<MaybePath> checkpoint(const std::optional<QString>& text = std::nullopt);
    QFuture<MaybePath> rescue(const QString& text);
    void discard();
    void moved(const QString& path);
    void left(const QString& text);
    // Ends once the note has looked at the file's new version.
    QFuture<void> fileChangedOnDisk(const NoteSummary& summary);

    std::optional<NoteFileContents> fileContents() const;
    bool hasUnsavedText() const;

signals:
    // A message for the editor's status line.
    void reported(const QString& message, bool isError);
    // A save succeeded after this failure was reported: a status that still tells of it goes.
    void recovered(const QString& failure);
    void saved();

private:
    void scheduleCheckpoint();
    void enqueueSave(bool heldWhileMoving);
    void resumeHeldSaves();
    void performSave(bool heldWhileMoving, std::function<void()> done);
    void saveText(const QString& text, std::function<void()> done);
    void failed(const NoteFileError& error);
    QString checkpointName() const;
    bool isSaved(const QString& text) const;
    // A future of its own each time: the chain's end, for one waiter.
    QFuture<void> saveChainEnd();
    QFuture<void> lookAtDisk(const QString& path, bool settled);
    void diskVersionRead(const QString& path, const NoteFileContents& read, bool settled);
    void takeDiskVersion(const NoteFileContents& contents);
    void replaceAnswered(const NoteFileContents& contents, bool taken);
    void keepDiskVersion(const NoteFileContents& contents);

    NotesLibrary& m_library;
    Clock& m_clock;
    std::optional<QString> m_path;
    QDateTime m_created;
    QString m_savedText;
    std::optional<QDateTime> m_diskModified;
    std::optional<qint64> m_diskSize;
    NoteEncoding m_encoding;
    LineBreaks m_lineBreaks;
    bool m_changedThisVisit = false;
    bool m_createdThisVisit = false;
    bool m_isLarge = false;
    std::optional<QString> m_folder;
    TimerHandle m_saveTimer;
    bool m_savePending = false;
    double m_retryDelay = firstRetryDelay;
    QFuture<void> m_saveChain;
    TimerHandle m_checkpointTimer;
    std::optional<double> m_firstUnkeptEdit;
    NoteRecoveryStore& m_recovery;
    QUuid m_recoveryID;
    QList<std::shared_ptr<FolderLease>> m_folderLeases;
    bool m_isDiscarded = false;
    bool m_isLeft = false;
    std::function<QString()> m_currentText;
    std::function<QString()> m_typedText;
    bool m_isMoving = false;
    bool m_isAway = false;
    QList<std::function<void()>> m_afterMove;
    std::optional<QString> m_saveFailure;
    std::optional<QString> m_confirming;
    TimerHandle m_settleTimer;
    bool m_isReplacing = false;
    bool m_looksAgain = false;
};

} // namespace brindlet
