#pragma once

#include "app/FileOps/ConflictAnswer.h"
#include "app/FileOps/FileChange.h"
#include "app/FileOps/FileOperationError.h"
#include "app/FileOps/NameConflict.h"
#include "core/Files/TransferKind.h"
#include "core/Storage/SerialWorker.h"
#include "platform/Files/FileSystem.h"
#include "platform/Files/TemporaryFolder.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QStringList>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <variant>

namespace brindlet {

class FileSystem;
class Trash;

// Every change the files column and the notes library make to files: transfers, renames, new
// folders, the Trash, placing received files, aliases and undo. Calls come from the main thread
// and run one at a time on the worker's own thread. A call that meets a taken name asks its
// resolver on the main thread and ends its turn; the answer queues the rest, so other calls run
// meanwhile. Nothing is ever overwritten: a replaced item goes to the Trash.
class FileWorker : public QObject {
    Q_OBJECT

public:
    struct Result {
        QList<FileChange> changes; // in the order done: the operation's undo record
        QStringList errors;        // one text per item that failed
        bool stopped = false;      // the user answered stop
        friend bool operator==(const Result&, const Result&) = default;
    };
    struct Made {
        Result result;
        std::optional<QString> path;
    };
    // Runs on the main thread; may answer whenever the user has chosen.
    using Resolver = std::function<QFuture<ConflictAnswer>(const NameConflict&)>;
    using PathOrError = std::expected<QString, std::error_code>;

    FileWorker(std::shared_ptr<FileSystem> files, std::shared_ptr<Trash> trash,
               std::shared_ptr<const TemporaryFolder> temporary, QObject* parent = nullptr);
    ~FileWorker() override;

    QFuture<Result> transfer(const QStringList& items, const QString& folder, TransferKind kind,
                             bool keepBoth, Resolver resolve);
    // A new file with the bytes in the temporary folder: "save-" + UUID.
    QFuture<PathOrError> temporaryFile(const QByteArray& bytes);
    // A new folder in the temporary folder: "received-" + UUID.
    QFuture<PathOrError> temporaryFolder();
    QFuture<Result> rename(const QString& item, const QString& newName);
    QFuture<Made> newFolder(const QString& folder, const QString& name);
    QFuture<Result> moveToTrash(const QStringList& items);
    // A zip archive of the items in the folder: "<name>.zip" for one item, "Archive.zip" for more.
    QFuture<Made> compress(const QStringList& items, const QString& folder);
    // Puts a received file (which the worker may consume) into the folder under a cleaned name.
    QFuture<Result> place(const QString& source, const QString& name, const QString& folder,
                          Resolver resolve);
    // Symbolic links to the items: "<name> alias".
    QFuture<Result> makeAliases(const QStringList& items, const QString& folder);
    // Undoes the changes, last first, and answers the changes that undo them.
    QFuture<Result> revert(const QList<FileChange>& changes);
    // Removes what earlier runs left: in the temporary folder what is older than a day before `now`,
    // and wherever they were, the hidden copies that a kill or a power cut broke off.
    QFuture<void> removeLeftovers(const QDateTime& now);

private:
    struct TransferJob;
    struct PlaceJob;
    using Failure = std::variant<std::error_code, FileOperationError>;

    static QString itemText(const QString& name, const Failure& failure);
    static void noteLeftOut(Result& result, const QString& item, const QList<FileSystem::LeftOut>& leftOut);
    static QString ownText(const Failure& failure);

    void continueTransfer(const std::shared_ptr<TransferJob>& job);
    bool settle(TransferJob& job, ConflictChoice choice);
    void replaceWith(TransferJob& job, const QString& item, const QString& destination);
    void finishPlace(const std::shared_ptr<PlaceJob>& job, ConflictChoice choice);
    // Puts the question to the resolver on the main thread; `resume` runs on the worker with the answer
    // (stop when the question goes unanswered).
    void ask(const NameConflict& conflict, const Resolver& resolve,
             std::function<void(ConflictAnswer)> resume);

    std::expected<QString, Failure> trash(const QString& path);
    std::expected<QString, Failure> replace(const QString& existing, const QString& staged);
    QString stagingPath(const QString& folder) const;

    std::shared_ptr<FileSystem> m_files;
    std::shared_ptr<Trash> m_trash;
    std::shared_ptr<const TemporaryFolder> m_temporary;
    SerialWorker m_worker; // last: it finishes queued work while the rest still stands
};

} // namespace brindlet
