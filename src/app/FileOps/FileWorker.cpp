/*
 * Carries out file operations through m_worker and hands back futures holding the changes made and
 * the error texts. Transfers and placements are jobs held by shared pointer: when a name is taken,
 * the worker task ends once ask has posted the question to this object's thread, and the answer
 * starts a new worker task that goes on with the same job. Replacing goes through a staging name
 * and the Trash, so the existing item is moved away only once the new one lies beside it. revert
 * undoes recorded changes, last first, and its result is again such a record.
 */
#include "app/FileOps/FileWorker.h"

#include "core/Files/DropRules.h"
#include "core/Files/FileNames.h"
#include "core/Files/ZipWriter.h"
#include "platform/Files/FileSystem.h"
#include "platform/Files/Trash.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPromise>
#include <QUuid>

namespace brindlet {

namespace {

QString lastComponent(const QString& path) {
    return QFileInfo(path).fileName();
}

QString parentOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// The root folder already ends in a slash: "/" and "a" give "/a", not "//a".
QString joined(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString newUuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// A name that would reach outside its folder.
bool leavesFolder(const QString& name) {
    // An empty name would join to the folder itself, and a slash would point to a place other than
    // a direct child.
    return name.isEmpty() || name.contains(u'/') || name == QLatin1String(".") || name == QLatin1String("..");
}

} // namespace

// State of one transfer, kept alive across worker tasks while a question is out. next is the index
// of the item in hand and moves on once that item is dealt with. The promise is finished in one of
// two places: at the end of the loop, or in the callback that receives a stop.
struct FileWorker::TransferJob {
    QStringList items;
    QString folder;
    TransferKind kind = TransferKind::move;
    bool keepBoth = false;
    Resolver resolve;
    qsizetype next = 0;
    QString pendingDestination; // of the item whose question is out
    // Set by an answer that applies to all; later taken names are then settled without a question.
    std::optional<ConflictChoice> remembered;
    Result result;
    QPromise<Result> promise;
};

// State of one placement. The destination is fixed before the worker starts, and the answer to a
// conflict acts on that same path.
struct FileWorker::PlaceJob {
    QString source;
    QString name;
    QString folder;
    QString destination;
    Result result;
    QPromise<Result> promise;
};

FileWorker::FileWorker(std::shared_ptr<FileSystem> files, std::shared_ptr<Trash> trash,
                       std::shared_ptr<const TemporaryFolder> temporary, QObject* parent)
    : QObject(parent), m_files(std::move(files)), m_trash(std::move(trash)),
      m_temporary(std::move(temporary)), m_worker(QStringLiteral("File worker")) {}

FileWorker::~FileWorker() = default;

// The text of a failure alone. A system error gives just its message, without saying which item it
// concerns; itemText adds that.
QString FileWorker::ownText(const Failure& failure) {
    if (const auto* own = std::get_if<FileOperationError>(&failure))
        return own->description();
    return QString::fromStdString(std::get<std::error_code>(failure).message());
}

// One of the worker's own errors already names its item, so it is passed through; wrapping it
// would name an item twice. A system error is wrapped: "a.txt" with a permission error reads
// “a.txt” could not be changed, followed by the system's message.
QString FileWorker::itemText(const QString& name, const Failure& failure) {
    if (const auto* own = std::get_if<FileOperationError>(&failure))
        return own->description();
    return FileOperationError::failed(name, ownText(failure)).description();
}

// The staging name lies in the destination folder itself, so the last step of a replacement is a
// rename within one folder. The UUID keeps two replacements there from sharing a name.
QString FileWorker::stagingPath(const QString& folder) const {
    return joined(folder, QStringLiteral(".brindlet-replacing-") + newUuid());
}

// Callers record the path in the Trash for undo, so a success that comes without a path is turned
// into a failure here.
std::expected<QString, FileWorker::Failure> FileWorker::trash(const QString& path) {
    const auto inTrash = m_trash->moveToTrash(path);
    if (!inTrash)
        return std::unexpected(Failure(inTrash.error()));
    if (inTrash->isEmpty())
        return std::unexpected(
            Failure(FileOperationError::failed(lastComponent(path), FileOperationError::notTrashedReason())));
    return *inTrash;
}

// Swaps a staged item in for an existing one and returns where the old one lies in the Trash. The
// old item must go first, because the staged one takes over its path. On failure the staged item
// is not touched further: the caller decides whether to delete it or put it back.
std::expected<QString, FileWorker::Failure> FileWorker::replace(const QString& existing,
                                                                const QString& staged) {
    const auto inTrash = trash(existing);
    if (!inTrash)
        return inTrash;
    const auto moved = m_files->move(staged, existing);
    if (moved)
        return inTrash;
    // The new item did not get in, so the old one returns to its place. Its Trash entry is dropped
    // only when that move succeeds.
    if (m_files->move(*inTrash, existing))
        m_trash->forget(*inTrash);
    return std::unexpected(Failure(moved.error()));
}

// Called from a worker task, which must not wait for the user. The question is posted to this
// object's thread, where the resolver runs and the watcher lives, and resume is then run on the
// worker again.
void FileWorker::ask(const NameConflict& conflict, const Resolver& resolve,
                     std::function<void(ConflictAnswer)> resume) {
    QMetaObject::invokeMethod(this, [this, conflict, resolve, resume = std::move(resume)] {
        auto* watcher = new QFutureWatcher<ConflictAnswer>(this);
        // Connected before setFuture, since a future that is ready already could otherwise finish
        // unnoticed.
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, resume] {
            watcher->deleteLater();
            const QFuture<ConflictAnswer> answered = watcher->future();
            // A question that ends without a result, such as a cancelled one, counts as stop.
            // resume still runs, so the job's promise gets finished.
            const ConflictAnswer answer = answered.isValid() && answered.resultCount() > 0
                                              ? answered.result()
                                              : ConflictAnswer{ConflictChoice::stop, false};
            m_worker.run([resume, answer] { resume(answer); });
        });
        // Without a resolver nothing may be replaced: the item is passed over.
        watcher->setFuture(resolve ? resolve(conflict) : QtFuture::makeReadyFuture(ConflictAnswer{}));
    });
}

QFuture<FileWorker::Result> FileWorker::transfer(const QStringList& items, const QString& folder,
                                                 TransferKind kind, bool keepBoth, Resolver resolve) {
    auto job = std::make_shared<TransferJob>();
    job->items = items;
    job->folder = folder;
    job->kind = kind;
    job->keepBoth = keepBoth;
    job->resolve = std::move(resolve);
    job->promise.start();
    QFuture<Result> future = job->promise.future();
    // The task holds the job by shared pointer, because the job outlives this call and may pass
    // through several tasks.
    m_worker.run([this, job] {
        // Runs once for a transfer, before the job stages anything of its own in the folder.
        m_files->removeLeftovers(job->folder);
        continueTransfer(job);
    });
    return future;
}

// A loop that can be left and entered again; next says where it stands. With items a, b, c and the
// name of b taken, a is handled, the question goes out at next = 1 and the method returns. The
// answer settles b, sets next to 2 and calls in again for c.
void FileWorker::continueTransfer(const std::shared_ptr<TransferJob>& job) {
    const auto taken = [this, &job](const QString& name) {
        return m_files->exists(joined(job->folder, name));
    };
    for (; job->next < job->items.size(); ++job->next) {
        const QString& item = job->items.at(job->next);
        // A refused item is passed over silently: it adds neither a change nor an error.
        if (DropRules::refusal(item, job->folder, job->kind))
            continue;
        const QString name = lastComponent(item);
        QString destination = joined(job->folder, name);
        // Copying an item into the folder it already lies in is a wish for a duplicate, not a
        // conflict, so it gets a copy name and no question. Both paths are resolved first, so that
        // two spellings of one folder compare equal.
        const bool ownFolder = job->kind == TransferKind::copy && DropRules::resolvedPath(parentOf(item)) ==
                                                                      DropRules::resolvedPath(job->folder);
        if (ownFolder) {
            destination = joined(job->folder, FileNames::copyName(name, taken));
        } else if (job->keepBoth && m_files->exists(destination)) {
            destination = joined(job->folder, FileNames::unique(name, taken));
        } else if (m_files->exists(destination)) {
            if (job->remembered) {
                // A remembered stop leaves the loop, and the promise is finished below; after skip
                // or replace the loop goes on with the next item.
                if (!settle(*job, *job->remembered))
                    break;
                continue;
            }
            job->pendingDestination = destination;
            // The last field says whether items follow: of three items, true for next = 1 and
            // false for next = 2.
            const NameConflict conflict{name, job->folder, m_files->isDirectory(destination),
                                        job->next < job->items.size() - 1};
            // next still points at the item in question when the answer arrives, so settle acts on
            // the right one and the callback steps on itself. On stop the loop is not entered
            // again, so the promise has to be finished here.
            ask(conflict, job->resolve, [this, job](ConflictAnswer answer) {
                if (answer.applyToAll)
                    job->remembered = answer.choice;
                if (!settle(*job, answer.choice)) {
                    job->promise.addResult(job->result);
                    job->promise.finish();
                    return;
                }
                ++job->next;
                continueTransfer(job);
            });
            // The promise stays open: the callback has taken over the job.
            return;
        }
        if (job->kind == TransferKind::move) {
            const auto done = m_files->move(item, destination);
            if (!done)
                job->result.errors.append(itemText(name, done.error()));
            else
                job->result.changes.append(FileChange::moved(item, destination));
            continue;
        }
        const auto done = m_files->copy(item, destination);
        if (!done) {
            job->result.errors.append(itemText(name, done.error()));
            continue;
        }
        // A copy can succeed and still leave entries out, so one item may add both a change and
        // errors.
        job->result.changes.append(FileChange::created(destination));
        noteLeftOut(job->result, item, *done);
    }
    job->promise.addResult(job->result);
    job->promise.finish();
}

// Acts on the answer for the item at job.next, whose destination is taken; false on stop.
bool FileWorker::settle(TransferJob& job, ConflictChoice choice) {
    switch (choice) {
    case ConflictChoice::skip:
        // The name stays taken and the item stays where it was; the result does not mention it.
        return true;
    case ConflictChoice::stop:
        job.result.stopped = true;
        return false;
    case ConflictChoice::replace: {
        const QString& item = job.items.at(job.next);
        // A remembered answer arrives without a question, so pendingDestination is empty and the
        // path is built from the item's name: "/a/x.txt" into "/b" gives "/b/x.txt". It is cleared
        // after use, so that a later item cannot pick up this one's path.
        const QString destination = job.pendingDestination.isEmpty() ? joined(job.folder, lastComponent(item))
                                                                     : job.pendingDestination;
        job.pendingDestination.clear();
        replaceWith(job, item, destination);
        return true;
    }
    }
    return true;
}

// Stages the new item, swaps it in with replace, then records both steps. Each failure undoes what
// was done so far and ends in an error text, so the transfer can go on with the next item.
void FileWorker::replaceWith(TransferJob& job, const QString& item, const QString& destination) {
    const QString cleanItem = QDir::cleanPath(item);
    // Refuses an item that lies inside the folder it would replace, such as "/b/x/x" onto "/b/x":
    // the original of a copy would go to the Trash with that folder. The added slash keeps "/b/xy"
    // from counting as inside "/b/x".
    if (cleanItem.startsWith(QDir::cleanPath(destination) + u'/')) {
        job.result.errors.append(
            FileOperationError::failed(lastComponent(destination),
                                       FileOperationError::holdsReason(lastComponent(item)))
                .description());
        return;
    }
    const bool copying = job.kind == TransferKind::copy;
    const QString staging = stagingPath(job.folder);
    // After a successful move this keeps its default value, which lists no left-out entries, so
    // the call to noteLeftOut at the end adds nothing.
    FileSystem::Copied staged;
    if (copying) {
        staged = m_files->copy(item, staging);
    } else if (const auto moved = m_files->move(item, staging); !moved) {
        staged = std::unexpected(moved.error());
    }
    if (!staged) {
        // A failed copy may have written part of the item under the staging name.
        if (copying)
            (void)m_files->remove(staging);
        job.result.errors.append(itemText(lastComponent(item), staged.error()));
        return;
    }
    const auto inTrash = replace(destination, staging);
    if (!inTrash) {
        // A staged copy can be deleted because its original is untouched. A moved item exists only
        // under the staging name, so it goes back to its old place.
        if (copying)
            (void)m_files->remove(staging);
        else
            (void)m_files->move(staging, item);
        job.result.errors.append(itemText(lastComponent(destination), inTrash.error()));
        return;
    }
    // The order matters for undo: revert runs backwards, so the new item leaves the destination
    // before the old one returns to it.
    job.result.changes.append(FileChange::trashed(destination, *inTrash));
    job.result.changes.append(copying ? FileChange::created(destination)
                                      : FileChange::moved(item, destination));
    noteLeftOut(job.result, item, *staged);
}

// Names each entry a copy of the item had to leave out, by its path from the item's folder.
void FileWorker::noteLeftOut(Result& result, const QString& item, const QList<FileSystem::LeftOut>& leftOut) {
    // Length of the path before the item's own name. For "/a/docs" that is 7 - 4 = 3, so an entry
    // "/a/docs/x.txt" is shown as "docs/x.txt".
    const qsizetype folder = item.size() - lastComponent(item).size();
    for (const FileSystem::LeftOut& entry : leftOut)
        result.errors.append(itemText(entry.path.mid(folder), entry.error));
}

QFuture<FileWorker::PathOrError> FileWorker::temporaryFile(const QByteArray& bytes) {
    return m_worker.run([this, bytes]() -> PathOrError {
        // prepare tells only whether it succeeded, so a general permission error stands in for the
        // cause.
        if (!m_temporary->prepare())
            return std::unexpected(std::error_code(EACCES, std::system_category()));
        const QString path = joined(m_temporary->path(), QStringLiteral("save-") + newUuid());
        const auto written = m_files->writeNew(path, bytes);
        if (!written)
            return std::unexpected(written.error());
        return path;
    });
}

// Works as temporaryFile does, but makes an empty folder under a fresh name.
QFuture<FileWorker::PathOrError> FileWorker::temporaryFolder() {
    return m_worker.run([this]() -> PathOrError {
        if (!m_temporary->prepare())
            return std::unexpected(std::error_code(EACCES, std::system_category()));
        const QString path = joined(m_temporary->path(), QStringLiteral("received-") + newUuid());
        const auto made = m_files->makeFolder(path);
        if (!made)
            return std::unexpected(made.error());
        return path;
    });
}

QFuture<FileWorker::Result> FileWorker::rename(const QString& item, const QString& newName) {
    return m_worker.run([this, item, newName] {
        Result result;
        const QString name = lastComponent(item);
        // Confirming the old name is neither a change nor an error, so the result stays empty.
        if (newName == name)
            return result;
        if (leavesFolder(newName)) {
            // The slash is tested first: "a/b" reports the slash, "" the empty name, and "." or
            // ".." a reserved name.
            result.errors.append(FileNames::message(newName.contains(u'/') ? FileNames::NameProblem::slash
                                                    : newName.isEmpty()    ? FileNames::NameProblem::empty
                                                                        : FileNames::NameProblem::reserved));
            return result;
        }
        const QString destination = joined(parentOf(item), newName);
        // Where the file system ignores letter case, "Notes" already exists while "notes" is being
        // renamed to it, because both are the same item. The test would then refuse a harmless
        // rename.
        if (newName.toLower() != name.toLower() && m_files->exists(destination)) {
            result.errors.append(
                tr("The name “%1” is already taken. Please choose a different name.").arg(newName));
            return result;
        }
        // A change of letter case is not tested first; the exclusive move still refuses another
        // item under the new name.
        const auto moved = m_files->move(item, destination);
        if (moved)
            result.changes.append(FileChange::moved(item, destination));
        else
            result.errors.append(itemText(name, moved.error()));
        return result;
    });
}

QFuture<FileWorker::Made> FileWorker::newFolder(const QString& folder, const QString& name) {
    return m_worker.run([this, folder, name] {
        Made made;
        if (leavesFolder(name)) {
            made.result.errors.append(FileNames::message(name.contains(u'/') ? FileNames::NameProblem::slash
                                                         : name.isEmpty()
                                                             ? FileNames::NameProblem::empty
                                                             : FileNames::NameProblem::reserved));
            return made;
        }
        // A taken name is no error here: the folder gets a free variant. Errors below use that
        // variant, since it is the name that was tried.
        const QString free = FileNames::unique(
            name, [&](const QString& candidate) { return m_files->exists(joined(folder, candidate)); });
        const QString path = joined(folder, free);
        const auto done = m_files->makeFolder(path);
        if (!done) {
            made.result.errors.append(itemText(free, done.error()));
            return made;
        }
        made.result.changes.append(FileChange::created(path));
        made.path = path;
        return made;
    });
}

// Items stand on their own: one that fails adds an error and the rest still go, so the result can
// hold both changes and errors.
QFuture<FileWorker::Result> FileWorker::moveToTrash(const QStringList& items) {
    return m_worker.run([this, items] {
        Result result;
        for (const QString& item : items) {
            const auto inTrash = trash(item);
            if (inTrash)
                result.changes.append(FileChange::trashed(item, *inTrash));
            else
                result.errors.append(itemText(lastComponent(item), inTrash.error()));
        }
        return result;
    });
}

// Builds the archive in the temporary folder and moves it over once complete, so the destination
// folder does not show a half-written file. The path in Made stays empty unless that last move
// succeeds.
QFuture<FileWorker::Made> FileWorker::compress(const QStringList& items, const QString& folder) {
    return m_worker.run([this, items, folder] {
        Made made;
        if (items.isEmpty())
            return made;
        //: The file name (before .zip) of several items compressed together
        const QString base = items.size() == 1 ? lastComponent(items.first()) : tr("Archive");
        // One item "a.txt" becomes "a.txt.zip"; several share the general name. The name is picked
        // before the archive is built, because the errors below mention it.
        const QString name = FileNames::unique(base + QStringLiteral(".zip"), [&](const QString& candidate) {
            return m_files->exists(joined(folder, candidate));
        });
        if (!m_temporary->prepare()) {
            made.result.errors.append(itemText(name, std::error_code(EACCES, std::system_category())));
            return made;
        }
        const QString archive =
            joined(m_temporary->path(), QStringLiteral("compress-") + newUuid() + QStringLiteral(".zip"));
        const QString destination = joined(folder, name);
        const auto written = ZipWriter::compress(items, archive);
        if (!written) {
            (void)m_files->remove(archive);
            made.result.errors.append(
                FileOperationError::failed(name, ZipWriter::description(written.error())).description());
            return made;
        }
        const auto moved = m_files->move(archive, destination);
        if (!moved) {
            (void)m_files->remove(archive);
            made.result.errors.append(itemText(name, moved.error()));
            return made;
        }
        made.result.changes.append(FileChange::created(destination));
        made.path = destination;
        return made;
    });
}

// Brings a finished file, such as a download, into a folder under a usable name. A free name is
// settled within the first worker task; a taken one goes through ask and finishPlace, which then
// finishes the promise.
QFuture<FileWorker::Result> FileWorker::place(const QString& source, const QString& name,
                                              const QString& folder, Resolver resolve) {
    auto job = std::make_shared<PlaceJob>();
    job->source = source;
    //: File name for a download whose own name is unusable
    job->name = FileNames::received(name, tr("Download"));
    job->folder = folder;
    job->destination = joined(folder, job->name);
    job->promise.start();
    QFuture<Result> future = job->promise.future();
    m_worker.run([this, job, resolve = std::move(resolve)] {
        if (!m_files->exists(job->destination)) {
            // Recorded as created although it is a move, so that undo sends the file to the Trash
            // and not back to its source path.
            const auto moved = m_files->move(job->source, job->destination);
            if (moved)
                job->result.changes.append(FileChange::created(job->destination));
            else
                job->result.errors.append(itemText(job->name, moved.error()));
            job->promise.addResult(job->result);
            job->promise.finish();
            return;
        }
        // There is one item only, so the last field is false and the callback reads just the
        // choice, not applyToAll.
        const NameConflict conflict{job->name, job->folder, m_files->isDirectory(job->destination), false};
        ask(conflict, resolve, [this, job](ConflictAnswer answer) { finishPlace(job, answer.choice); });
    });
    return future;
}

// The source is used up whatever the answer: skip and stop delete it, replace moves it. Only stop
// marks the result as stopped.
void FileWorker::finishPlace(const std::shared_ptr<PlaceJob>& job, ConflictChoice choice) {
    if (choice != ConflictChoice::replace) {
        (void)m_files->remove(job->source);
        job->result.stopped = choice == ConflictChoice::stop;
    } else {
        const QString staging = stagingPath(job->folder);
        // Needs some value to start with; both branches below overwrite it.
        std::expected<QString, Failure> inTrash = std::unexpected(Failure(std::error_code()));
        const auto staged = m_files->move(job->source, staging);
        if (staged)
            inTrash = replace(job->destination, staging);
        else
            inTrash = std::unexpected(Failure(staged.error()));
        // On success the old item's step comes first, as in replaceWith, so that undo frees the
        // name before the old item returns. On failure the file lies at the source or the staging
        // path, depending on which move failed, so both are removed.
        if (inTrash) {
            job->result.changes.append(FileChange::trashed(job->destination, *inTrash));
            job->result.changes.append(FileChange::created(job->destination));
        } else {
            (void)m_files->remove(staging);
            (void)m_files->remove(job->source);
            job->result.errors.append(itemText(job->name, inTrash.error()));
        }
    }
    job->promise.addResult(job->result);
    job->promise.finish();
}

QFuture<FileWorker::Result> FileWorker::makeAliases(const QStringList& items, const QString& folder) {
    return m_worker.run([this, items, folder] {
        Result result;
        for (const QString& item : items) {
            //: The name of an alias (a symbolic link) made to an item in the shelf
            const QString wanted = tr("%1 alias").arg(lastComponent(item));
            // The free name is looked up for each item after the links before it were made, so two
            // items with the same name do not settle on one alias name.
            const QString name = FileNames::unique(
                wanted, [&](const QString& candidate) { return m_files->exists(joined(folder, candidate)); });
            const QString path = joined(folder, name);
            const auto made = m_files->makeLink(path, item);
            if (made)
                result.changes.append(FileChange::created(path));
            else
                result.errors.append(itemText(lastComponent(item), made.error()));
        }
        return result;
    });
}

// Goes backwards, because a later step may occupy a place an earlier one needs. A replacement
// recorded as old "/b/x" trashed, then "/a/x" moved to "/b/x", is undone by moving "/b/x" back to
// "/a/x" and then taking the old one out of the Trash. A step that fails adds an error and the
// others are still tried.
QFuture<FileWorker::Result> FileWorker::revert(const QList<FileChange>& changes) {
    return m_worker.run([this, changes] {
        Result result;
        for (auto change = changes.crbegin(); change != changes.crend(); ++change) {
            switch (change->kind) {
            case FileChange::Kind::created: {
                // The item is already gone, so there is nothing to undo and no error.
                if (!m_files->exists(change->path))
                    break;
                const auto inTrash = trash(change->path);
                if (inTrash)
                    result.changes.append(FileChange::trashed(change->path, *inTrash));
                else
                    result.errors.append(ownText(inTrash.error()));
                break;
            }
            // An old place inside the Trash comes from reverting a trashed item: that revert
            // recorded a move from the Trash to the original place. Undoing it again means
            // trashing the item once more.
            case FileChange::Kind::moved:
                // Back into the Trash goes through the Trash, which writes the record its views need.
                if (m_trash->holds(change->path)) {
                    const auto inTrash = trash(change->other);
                    if (inTrash)
                        result.changes.append(FileChange::trashed(change->other, *inTrash));
                    else
                        result.errors.append(ownText(inTrash.error()));
                    break;
                }
                [[fallthrough]];
            // For both kinds path is the old place and other the present one, so the same steps
            // serve a plain move and a trashed item.
            case FileChange::Kind::trashed: {
                const QString& back = change->path;
                const QString& now = change->other;
                // Another item has the name by now. It is left alone and this step is skipped with
                // an error.
                if (m_files->exists(back)) {
                    result.errors.append(FileOperationError::undoBlocked(lastComponent(back)).description());
                    break;
                }
                const auto moved = m_files->move(now, back);
                if (!moved) {
                    result.errors.append(ownText(moved.error()));
                    break;
                }
                // The item has left the Trash, so its entry there goes too; a plain move has none.
                if (change->kind == FileChange::Kind::trashed)
                    m_trash->forget(now);
                // Recorded as a move from the present place to the old one, so that reverting this
                // result does the step again.
                result.changes.append(FileChange::moved(now, back));
                break;
            }
            }
        }
        return result;
    });
}

// Clears the temporary folder and the leftovers m_files has on record, whereas transfer clears
// just the folder it is about to fill.
QFuture<void> FileWorker::removeLeftovers(const QDateTime& now) {
    return m_worker.run([this, now] {
        m_temporary->removeLeftovers(now);
        m_files->removeRecordedLeftovers();
    });
}

} // namespace brindlet
