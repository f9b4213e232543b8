#pragma once

#include "app/FileOps/ConflictAnswer.h"
#include "app/FileOps/FileChange.h"
#include "app/FileOps/FileWorker.h"
#include "app/FileOps/NameConflict.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace brindlet {

class FilesColumnSurface;

// The files column's undoable changes and its questions about taken names. Undo and redo run
// through the column, which owns the file operations; questions show in the column's surface one
// at a time, in the order they came. Main thread only.
class FilesChangeHistory : public QObject {
    Q_OBJECT

public:
    // One undoable operation: what it did, in order.
    struct Record {
        QString title;
        QList<FileChange> changes;
    };

    // What the history asks of its column.
    class Column {
    public:
        virtual ~Column() = default;
        // Undo and redo wait while an operation runs.
        virtual bool busy() const = 0;
        // Runs the record's changes backwards; `then` gets what that changed.
        virtual void revert(const Record& record, std::function<void(const Record&)> then) = 0;
        // Where questions show; none before the column has its views.
        virtual FilesColumnSurface* surface() const = 0;
    };

    static constexpr qsizetype undoLimit = 100;

    explicit FilesChangeHistory(Column& column, QObject* parent = nullptr);
    // Open questions are answered stop, so their operations end.
    ~FilesChangeHistory() override;

    void record(const Record& record);
    bool canUndo() const { return !m_undoStack.isEmpty(); }
    bool canRedo() const { return !m_redoStack.isEmpty(); }
    // Whether a change is being taken back.
    bool undo();
    bool redo();
    const QList<Record>& undoStack() const { return m_undoStack; }
    const QList<Record>& redoStack() const { return m_redoStack; }

    FileWorker::Resolver conflictResolver();
    QFuture<ConflictAnswer> askAboutConflict(const NameConflict& conflict);
    void answerConflict(ConflictChoice choice, bool applyToAll);
    // The column left its window: an open question is answered stop.
    void columnLeftWindow();
    bool asking() const { return m_pendingConflict.has_value(); }
    // The taken names passed over while the column was off screen, since the last call.
    QStringList takeSkipped() { return std::exchange(m_skippedConflicts, {}); }

signals:
    // The panel's automatic closes wait while a question is open.
    void questionBegan();
    void questionEnded();

private:
    struct Question {
        NameConflict conflict;
        std::shared_ptr<QPromise<ConflictAnswer>> answer;
    };

    void askNextConflict();

    Column& m_column;
    QList<Record> m_undoStack;
    QList<Record> m_redoStack;
    std::optional<Question> m_pendingConflict;
    QList<Question> m_waitingConflicts;
    QStringList m_skippedConflicts;
};

} // namespace brindlet
