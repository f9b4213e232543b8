// What the user does to the files column's items: the file operations, undo and redo, the keys,
// menu validation and the menus.

#include "app/Files/FilesActions.h"

#include "app/Environment/ClipboardWriter.h"
#include "app/Files/FilesColumnSurface.h"
#include "app/Files/FilesColumnView.h"
#include "app/Files/FilesListing.h"
#include "app/Files/QuickPreview.h"
#include "app/Kit/ClosureMenuItem.h"
#include "app/Look/Theme.h"
#include "core/Continuation.h"
#include "core/Files/FileNames.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Text/Shortcuts.h"
#include "core/Timers/Clock.h"
#include "core/Timers/TimerHandle.h"
#include "platform/Apps/ApplicationIndex.h"
#include "platform/Dialogs/Alert.h"
#include "platform/Files/NativePath.h"
#include "platform/Keys/KeyEvents.h"
#include "platform/Keys/ShortcutActions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QtConcurrent>
#include <array>
#include <utility>

namespace brindlet {

namespace {

QStringList pathsOf(const QList<FileItem>& items) {
    QStringList paths;
    for (const FileItem& item : items)
        paths.append(item.path);
    return paths;
}

} // namespace

// The column, the listing and the history are held as references and must outlive this object. The
// callbacks of file operations check a QPointer to it, because a worker may answer after it has
// gone.
FilesActions::FilesActions(Services services, Column& column, FilesListing& listing,
                           FilesChangeHistory& history, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_column(column), m_listing(listing),
      m_history(history) {}

void FilesActions::usage(const QString& event, const UsageLog::Fields& fields) const {
    if (m_services.usage)
        m_services.usage(event, fields);
}

// One item gives its name, several give their number: for three items, “Moving %1 items…” gets a
// 3. first() is reached with exactly one item.
QString FilesActions::countedStatus(const QList<FileItem>& items, const QString& one,
                                    const QString& several) const {
    return items.size() == 1 ? one.arg(items.first().displayName) : several.arg(items.size());
}

void FilesActions::showInFileManager(const QStringList& paths) {
    usage(QStringLiteral("files.showInFinder"));
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(NativePath::url(path));
    if (m_services.reveal)
        m_services.reveal(urls);
}

// The operation gets its own copy of the paths, since it may run after the caller's list has
// changed or gone. run() records the changes in the history.
void FilesActions::moveToTrash(const QList<FileItem>& items) {
    if (items.isEmpty())
        return;
    run(QStringLiteral("Move to Trash"),
        countedStatus(
            items, QCoreApplication::translate("brindlet::FilesController", "Moving “%1” to the Trash…"),
            QCoreApplication::translate("brindlet::FilesController", "Moving %1 items to the Trash…")),
        [paths = pathsOf(items)](FileWorker& worker) { return worker.moveToTrash(paths); });
}

void FilesActions::compress(const QList<FileItem>& items) {
    // The folder shown now is copied into the operation, so browsing elsewhere meanwhile does not
    // change it.
    const auto folder = m_column.shownFolder();
    if (items.isEmpty() || !folder)
        return;
    QPointer<FilesActions> self(this);
    run(
        QStringLiteral("Compress"),
        countedStatus(items, QCoreApplication::translate("brindlet::FilesController", "Compressing “%1”…"),
                      QCoreApplication::translate("brindlet::FilesController", "Compressing %1 items…")),
        [paths = pathsOf(items), folder = *folder](FileWorker& worker) {
            // The worker's compress() and newFolder() answer with a Made; run() wants a plain
            // Result, so the result is taken out of it.
            return worker.compress(paths, folder).then([](const FileWorker::Made& made) {
                return made.result;
            });
        },
        [self](const FileWorker::Result& result) {
            if (self && !result.changes.isEmpty() && result.changes.first().kind == FileChange::Kind::created)
                self->m_column.select({result.changes.first().path});
        });
}

void FilesActions::transfer(const QStringList& paths, const QString& folder, TransferKind kind,
                            const Leases& retaining) {
    if (paths.isEmpty())
        return;
    const bool copy = kind == TransferKind::copy;
    const QString name = QFileInfo(paths.first()).fileName();
    QString status;
    if (paths.size() == 1)
        status = copy ? QCoreApplication::translate("brindlet::FilesController", "Copying “%1”…").arg(name)
                      : QCoreApplication::translate("brindlet::FilesController", "Moving “%1”…").arg(name);
    else
        status = copy ? QCoreApplication::translate("brindlet::FilesController", "Copying %1 items…")
                            .arg(paths.size())
                      : QCoreApplication::translate("brindlet::FilesController", "Moving %1 items…")
                            .arg(paths.size());
    QPointer<FilesActions> self(this);
    // The conflict resolver is fetched here, on the calling side, and copied into the operation.
    // retaining is passed on to run(), which holds it until the result has been handled.
    run(
        copy ? QStringLiteral("Copy") : QStringLiteral("Move"), status,
        [paths, folder, kind, resolve = m_history.conflictResolver()](FileWorker& worker) {
            return worker.transfer(paths, folder, kind, false, resolve);
        },
        [self, folder](const FileWorker::Result& result) {
            // The user may have gone to another folder while the files were copied; the items
            // placed are not in it, so nothing is selected there.
            if (!self || self->m_column.shownFolder() != folder)
                return;
            // Where an item now stands is in path after a creation and in other after a move.
            // Changes of other kinds place nothing.
            QSet<QString> placed;
            for (const FileChange& change : result.changes) {
                if (change.kind == FileChange::Kind::created)
                    placed.insert(change.path);
                else if (change.kind == FileChange::Kind::moved)
                    placed.insert(change.other);
            }
            if (!placed.isEmpty())
                self->m_column.select(placed);
        },
        retaining);
}

void FilesActions::copyToPasteboard(const QList<FileItem>& items) {
    if (!items.isEmpty() && m_services.clipboard)
        m_services.clipboard->copyFiles(pathsOf(items));
}

void FilesActions::pasteFiles() {
    // The folder is settled before the clipboard answers, so that the files land where the user
    // was when pasting.
    const auto folder = m_column.shownFolder();
    if (!folder || !m_services.clipboard)
        return;
    // Held through the wait for the clipboard and then handed to transfer(), so there is no gap
    // without a lease between the two steps. With no files pasted, transfer() returns at once and
    // the lease goes with this callback.
    const Leases leases = lease(QStringList{*folder});
    // The wait counts as work, which keeps undo and redo disabled. The count is lowered just
    // before transfer() raises it again through run(), within one callback, so a menu is not
    // validated in between.
    ++m_busyCount;
    QPointer<FilesActions> self(this);
    continueOn(m_services.clipboard->pastedFiles(), this,
               [self, folder = *folder, leases](const QStringList& paths) {
                   if (!self)
                       return;
                   --self->m_busyCount;
                   self->transfer(paths, folder, TransferKind::copy, leases);
               });
}

void FilesActions::toggleQuickPreview() {
    const QList<FileItem> selected = m_column.selectedItems();
    if (m_services.preview) {
        m_services.preview(pathsOf(selected));
        return;
    }
    QuickPreview::Owner owner;
    if (const auto* view = qobject_cast<const FilesColumnView*>(m_column.columnWidget())) {
        owner.itemView = view->itemViewInUse();
        if (!selected.isEmpty())
            owner.from = view->iconOnScreen(selected.first().path);
    }
    owner.reduceMotion = Theme::reduceMotion();
    owner.shownChanged = m_services.previewShown;
    QuickPreview::toggle(pathsOf(selected), owner);
}

// ---- Running operations

FilesActions::Leases FilesActions::lease(const std::optional<QStringList>& folders) const {
    // The lease function is optional; without it an empty list is returned, which callers carry
    // around like any other.
    const auto& leases = m_listing.services().leases;
    return leases ? leases(folders) : Leases{};
}

// The common path of the operations that are recorded for undo: take leases, count as busy, start
// the worker, and on its answer record the changes, show errors, refresh the listing and call
// done. title names the step in the history and in the usage log; status is the text shown while
// longer work lasts, and may be left out.
void FilesActions::run(const QString& title, const std::optional<QString>& status, Operation operation,
                       std::function<void(const FileWorker::Result&)> done, const Leases& retaining) {
    // The callback below captures the leases, so they last until the answer has been handled and
    // not just until this function returns.
    auto leases = lease(std::nullopt);
    leases.append(retaining);
    ++m_busyCount;
    // Shared, because the handle has to outlive this function and the callback has to reach it.
    auto statusTimer = std::make_shared<TimerHandle>();
    // The text appears after statusDelay, so that quick operations do not flash a message. Without
    // a clock there is no status at all.
    if (status && m_services.clock) {
        QPointer<FilesActions> self(this);
        *statusTimer = m_services.clock->schedule(statusDelay, false, 0, [self, text = *status] {
            if (self && self->m_column.surface())
                self->m_column.surface()->showStatus(text, false, true);
        });
    }
    usage(QStringLiteral("files.operation"), {{QStringLiteral("title"), title}});
    QPointer<FilesActions> self(this);
    continueOn(operation(*m_services.worker), this,
               [self, leases, statusTimer, title, done](const FileWorker::Result& result) {
                   // Stopped before the check of self, and before hideStatus(), or the text could
                   // appear after the work is done.
                   statusTimer->stop();
                   if (!self)
                       return;
                   --self->m_busyCount;
                   // Comes before the errors are shown, since it would take them away again.
                   if (self->m_column.surface())
                       self->m_column.surface()->hideStatus();
                   // Recorded also when there were errors, so that the part that did succeed can
                   // be undone.
                   self->m_history.record({title, result.changes});
                   const QStringList errors = result.errors + self->m_history.takeSkipped();
                   if (!errors.isEmpty() && self->m_column.surface())
                       self->m_column.surface()->showStatus(errors.join(u'\n'), true, false);
                   self->m_listing.refresh();
                   // Last, so that a selection or a rename editor set by done comes after the
                   // status and the refresh have been dealt with.
                   if (done)
                       done(result);
               });
}

void FilesActions::open(const QList<FileItem>& items) {
    if (items.isEmpty())
        return;
    // A single folder opens in the column. Several items go to other applications, folders among
    // them included.
    if (items.size() == 1 && items.first().isFolder()) {
        m_column.openFolder(items.first().path);
        return;
    }
    QList<QUrl> urls;
    for (const FileItem& item : items)
        urls.append(NativePath::url(item.path));
    openInOtherApp(urls);
}

void FilesActions::openInOtherApp(const QList<QUrl>& urls, const QString& application) {
    usage(QStringLiteral("files.open"), {{QStringLiteral("count"), QString::number(urls.size())}});
    if (m_services.open)
        m_services.open(urls, application);
}

// Opens the name editor and notes which file it is for. name carries a typed name back after it
// was refused or the rename failed; listed carries what the listing knew of the item, as a first
// identity until the disk has been read.
void FilesActions::showEditor(const QString& path, const std::optional<QString>& name,
                              const std::optional<FileItem>& listed) {
    FilesColumnSurface* surface = m_column.surface();
    if (!surface)
        return;
    surface->beginRename(path, name);
    // An inode of 0 means the listing has no number for the file, so there is nothing yet to
    // compare with.
    m_renaming =
        Renaming{path, listed && listed->inode != 0
                           ? std::optional(FileIdentity{listed->device, listed->inode, {}, listed->created})
                           : std::nullopt};
    // Read at once, so that the item is found again if another program renames it meanwhile, and is
    // told from a file that took its number after it was deleted. What the listing read stands where
    // the item changed before this read.
    continueOn(QtConcurrent::run([path] { return FileIdentity::of(path); }), this,
               [this, path](const std::optional<FileIdentity>& identity) {
                   // The answer may come late. It is dropped if the edit has ended or moved to
                   // another path, or if nothing stood at the path.
                   if (!m_renaming || m_renaming->path != path || !identity)
                       return;
                   // With no identity noted, the one read is taken. Otherwise it has to be the
                   // same file: if another has taken the path since the listing, the listing's
                   // identity stays for rename() to search by.
                   if (!m_renaming->identity || m_renaming->identity->isSameFile(*identity))
                       m_renaming->identity = identity;
               });
}

void FilesActions::newFolder() {
    const auto folder = m_column.shownFolder();
    if (!folder)
        return;
    QPointer<FilesActions> self(this);
    //: The name of a new folder, as in Finder (lowercase there)
    const QString name = QCoreApplication::translate("brindlet::FilesController", "untitled folder");
    run(
        QStringLiteral("New Folder"), std::nullopt,
        [folder = *folder, name](FileWorker& worker) {
            return worker.newFolder(folder, name).then([](const FileWorker::Made& made) {
                return made.result;
            });
        },
        [self](const FileWorker::Result& result) {
            if (!self || result.changes.isEmpty() || result.changes.first().kind != FileChange::Kind::created)
                return;
            // Taken from the change rather than put together from the folder and the name, so it
            // is where the new folder really stands.
            const QString made = result.changes.first().path;
            self->m_column.select({made});
            self->showEditor(made, std::nullopt);
        });
}

void FilesActions::rename(const QString& path, const QString& typed, bool byReturn) {
    const QString newName = NativePath::restored(QFileInfo(path).fileName(), typed);
    // Tells whether the editor opened by showEditor() was for this path. The identity is copied
    // out before the reset, which ends the edit; showEditor() further down may begin a new one.
    const bool edited = m_renaming && m_renaming->path == path;
    const std::optional<FileIdentity> identity = edited ? m_renaming->identity : std::nullopt;
    m_renaming.reset();
    // An unchanged name is no rename, and nothing goes into the history.
    if (newName == QFileInfo(path).fileName())
        return;
    if (const auto problem = FileNames::problem(newName)) {
        // After Return the reason is shown and the editor comes back with what was typed. When the
        // edit ended some other way, the name is dropped without a word, so the editor does not
        // pull the user back.
        if (byReturn) {
            if (FilesColumnSurface* surface = m_column.surface())
                surface->showStatus(FileNames::message(*problem), true, false);
            showEditor(path, newName);
        }
        return;
    }
    // Without an edit there is no identity to search by, so the path is taken as it is.
    if (!edited) {
        m_renamed = renameAt(path, newName, byReturn);
        return;
    }
    // Runs off this thread, as it reads the disk. If a.txt became b.txt during the edit, nothing
    // stands at a.txt any more, findIn() searches its folder, and b.txt is what gets the typed
    // name.
    const auto found = QtConcurrent::run([path, identity]() -> std::optional<QString> {
        // Whatever stands at the path now is renamed: the item itself, or the file an editor saved
        // over it (a new file renamed into its place). Else the item is looked for under another name.
        if (FileIdentity::of(path))
            return path;
        return identity ? FileIdentity::findIn(QFileInfo(path).absolutePath(), *identity) : std::nullopt;
    });
    auto renamed =
        continueOn(found, this, [this, path, newName, byReturn](const std::optional<QString>& now) {
            if (!now) {
                if (FilesColumnSurface* surface = m_column.surface())
                    surface->showStatus(
                        //: Files: the item whose name was being edited was moved away or deleted by
                        //: another program
                        QCoreApplication::translate("brindlet::FilesController",
                                                    "“%1” was moved or deleted by another program.")
                            .arg(NativePath::readable(QFileInfo(path).fileName())),
                        true, false);
                // A default QFuture counts as finished and cancelled, so whoever waits on the
                // rename is not left hanging.
                return QFuture<void>();
            }
            // The other program may have given the item the very name that was typed; then it is
            // just selected.
            if (QFileInfo(*now).fileName() != newName)
                return renameAt(*now, newName, byReturn);
            m_column.select({*now});
            return QFuture<void>();
        });
    // renamed ends with the search and holds the future of the rename; unwrapped, m_renamed ends
    // when the rename itself does.
    m_renamed = renamed.unwrap();
}

QFuture<void> FilesActions::renameAt(const QString& path, const QString& newName, bool byReturn) {
    QPointer<FilesActions> self(this);
    // Ends with the operation; cancelled as it goes when the operation's answer never comes.
    auto renamed = std::make_shared<QPromise<void>>();
    // Behind a shared pointer because run() takes a std::function, which needs a callback that can
    // be copied, and a QPromise can only be moved.
    renamed->start();
    run(
        QStringLiteral("Rename"), std::nullopt,
        [path, newName](FileWorker& worker) { return worker.rename(path, newName); },
        [self, path, newName, byReturn, renamed](const FileWorker::Result& result) {
            renamed->finish();
            if (!self)
                return;
            if (!result.changes.isEmpty() && result.changes.first().kind == FileChange::Kind::moved) {
                self->m_column.select({result.changes.first().other});
                return;
            }
            // run() has shown the errors by now. The editor returns with the typed name after
            // Return, and stays closed when the edit ended by other means.
            if (!result.errors.isEmpty() && byReturn)
                self->showEditor(path, newName);
        });
    return renamed->future();
}

// ---- Undo and redo

void FilesActions::undo() {
    if (m_history.undo())
        usage(QStringLiteral("files.undo"));
}

void FilesActions::redo() {
    if (m_history.redo())
        usage(QStringLiteral("files.redo"));
}

// Puts a recorded step back. Unlike run() it records nothing itself: the changes that were really
// made go to then, under the same title, and the caller decides what becomes of them.
void FilesActions::revert(const FilesChangeHistory::Record& record,
                          std::function<void(const FilesChangeHistory::Record&)> then) {
    const Leases leases = lease(std::nullopt);
    ++m_busyCount;
    QPointer<FilesActions> self(this);
    continueOn(m_services.worker->revert(record.changes), this,
               [self, leases, title = record.title, then](const FileWorker::Result& result) {
                   if (!self)
                       return;
                   --self->m_busyCount;
                   // If nothing could be put back, then is not called; after a partial success it
                   // gets just the changes that were made.
                   if (!result.changes.isEmpty())
                       then({title, result.changes});
                   if (!result.errors.isEmpty() && self->m_column.surface())
                       self->m_column.surface()->showStatus(result.errors.join(u'\n'), true, false);
                   self->m_listing.refresh();
               });
}

// ---- Keys, validation and menus

void FilesActions::beginRenameOfSelection() {
    const QList<FileItem> selected = m_column.selectedItems();
    if (selected.size() == 1)
        showEditor(selected.first().path, std::nullopt, selected.first());
}

// Tells whether the key was used. A key that claimsKey() accepts may still give false here, as the
// left and right arrows do when openOrCloseInPlace() returns false.
bool FilesActions::handleKey(const QKeyEvent& event) {
    const std::function<bool()> action = keyAction(event);
    return action && action();
}

bool FilesActions::claimsKey(const QKeyEvent& event) const {
    return bool(keyAction(event));
}

// What a key would do, without doing it yet: the column claims the key before the application's
// shortcuts see it and acts on its press, so that what the action focuses does not get that press.
std::function<bool()> FilesActions::keyAction(const QKeyEvent& event) const {
    // Lets claimsKey() stay const: looking up an action changes nothing, running it does. The
    // functions hold a bare pointer, so they are to be called or dropped at once, not stored.
    auto* self = const_cast<FilesActions*>(this);
    const auto run = [self](void (FilesActions::*member)()) -> std::function<bool()> {
        return [self, member] {
            (self->*member)();
            return true;
        };
    };
    const KeyPress press = KeyEvents::press(event);
    const auto matches = [&](const char16_t* id) { return Shortcuts::matches(id, press); };
    // The changeable shortcuts first: a key the user gave one of them is theirs.
    if (matches(u"files.rename")) {
        // Returning empty ends the lookup: with no item or several selected, the key is left to
        // others and is not tried against the rest below.
        if (m_column.selectedItems().size() != 1)
            return {};
        return run(&FilesActions::beginRenameOfSelection);
    }
    if (matches(u"files.quickLook"))
        return run(&FilesActions::toggleQuickPreview);
    if (matches(u"files.open"))
        return [self] {
            self->open(self->m_column.selectedItems());
            return true;
        };
    // The first match wins, so the order counts if two of these have the same key.
    const std::pair<const char16_t*, std::function<void()>> changeable[] = {
        {u"files.up", [self] { self->m_column.goUp(); }},
        {u"files.trash", [self] { self->moveToTrash(self->m_column.selectedItems()); }},
        {u"files.newFolder", [self] { self->newFolder(); }},
        {u"files.icons", [self] { self->m_column.setViewMode(FilesViewMode::icons); }},
        {u"files.list", [self] { self->m_column.setViewMode(FilesViewMode::list); }},
        {u"files.bigger", [self] { self->m_column.changeIconSize(1); }},
        {u"files.smaller", [self] { self->m_column.changeIconSize(-1); }},
        {u"files.search", [self] { self->m_column.enterSearch(); }},
    };
    for (const auto& [id, action] : changeable) {
        // The action is copied, since the table it stands in ends with this call.
        if (matches(id))
            return [action] {
                action();
                return true;
            };
    }

    const Qt::KeyboardModifiers modifiers = KeyPress::shortcutModifiers(press.modifiers);
    // With Ctrl held, the text of a key can be a control character, so the text without modifiers
    // is preferred. Lower case lets one comparison with z serve with and without Shift.
    const QString text = (press.unmodifiedText.isEmpty() ? press.text : press.unmodifiedText).toLower();
    const bool none = modifiers == Qt::NoModifier;
    const bool ctrl = modifiers == Qt::ControlModifier;
    const bool shiftCtrl = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    if (press.key == Qt::Key_Escape && none) {
        // Escape closes one thing at a time: the preview first, then on another press the search.
        // With neither, the key is not claimed.
        if (QuickPreview::isShowing())
            return [] {
                QuickPreview::close();
                return true;
            };
        if (!m_column.searching())
            return {};
        return [self] {
            self->m_column.exitSearch();
            return true;
        };
    }
    // Alt as well: the arrows with Alt open and close in place like the plain ones.
    if ((press.key == Qt::Key_Right || press.key == Qt::Key_Left) && (none || modifiers == Qt::AltModifier))
        return [self, open = press.key == Qt::Key_Right] { return self->m_listing.openOrCloseInPlace(open); };
    if (press.key == Qt::Key_Down && ctrl)
        return [self] {
            self->open(self->m_column.selectedItems());
            return true;
        };
    // Plus may be a key of its own or, as on US keyboards, Shift with the equals key; the text
    // without modifiers is then an equals sign.
    if ((text == u"+" && ctrl) || (text == u"=" && shiftCtrl))
        return [self] {
            self->m_column.changeIconSize(1);
            return true;
        };
    if (text == u"c" && ctrl)
        return [self] {
            self->copyToPasteboard(self->m_column.selectedItems());
            return true;
        };
    if (text == u"v" && ctrl)
        return run(&FilesActions::pasteFiles);
    if (text == u"z" && ctrl)
        return run(&FilesActions::undo);
    if (text == u"z" && shiftCtrl)
        return run(&FilesActions::redo);
    return {};
}

bool FilesActions::validate(Command command) const {
    switch (command) {
    case Command::undo:
        // While an operation or a paste is under way, its changes are not in the history yet, so
        // undo would act on an older step.
        return m_history.canUndo() && m_busyCount == 0;
    case Command::redo:
        return m_history.canRedo() && m_busyCount == 0;
    case Command::copy:
        return !m_column.selectedItems().isEmpty();
    case Command::paste:
        return m_services.clipboard && m_services.clipboard->hasFiles() && m_column.shownFolder().has_value();
    case Command::none:
    case Command::other:
        break;
    }
    return true;
}

QList<DesktopEntry> FilesActions::applications(const QList<QUrl>& urls) const {
    if (urls.isEmpty() || !m_services.applicationsFor)
        return {};
    // The order of the first item's applications is kept, because openWithMenu() labels the first
    // one left as the default. If one item can be opened by A, B and C and the next by C and A,
    // the result is A, C.
    QList<DesktopEntry> result = m_services.applicationsFor(NativePath::fromUrl(urls.first()));
    for (qsizetype i = 1; i < urls.size() && !result.isEmpty(); ++i) {
        QSet<QString> able;
        for (const DesktopEntry& entry : m_services.applicationsFor(NativePath::fromUrl(urls[i])))
            able.insert(entry.id);
        result.removeIf([&](const DesktopEntry& entry) { return !able.contains(entry.id); });
    }
    return result;
}

std::unique_ptr<QMenu> FilesActions::openWithMenu(const QList<QUrl>& urls) {
    auto menu = std::make_unique<QMenu>();
    QPointer<FilesActions> self(this);
    const QList<DesktopEntry> found = applications(urls).mid(0, openWithLimit);
    for (qsizetype i = 0; i < found.size(); ++i) {
        const DesktopEntry& entry = found[i];
        //: Open With menu: the app that opens the items by default; the value is its name
        const QString title =
            i == 0 ? QCoreApplication::translate("brindlet::FilesController", "%1 (default)").arg(entry.name)
                   : entry.name;
        auto* item = new ClosureMenuItem(
            title,
            [self, urls, application = entry.path] {
                if (self)
                    self->openInOtherApp(urls, application);
            },
            menu.get());
        const QIcon icon = ApplicationIndex::icon(entry);
        if (!icon.isNull())
            item->setIcon(icon);
        menu->addAction(item);
        // Sets the default apart from the others; if it stands alone, the separator after the loop
        // does that.
        if (i == 0 && found.size() > 1)
            menu->addSeparator();
    }
    if (!found.isEmpty())
        menu->addSeparator();
    //: Open With menu: choose another app
    menu->addAction(new ClosureMenuItem(
        QCoreApplication::translate("brindlet::FilesController", "Other…"),
        [self, urls] {
            if (self)
                self->chooseApplication(urls);
        },
        menu.get()));
    return menu;
}

void FilesActions::chooseApplication(const QList<QUrl>& urls) {
    if (!m_services.chooseFolder)
        return;
    // The folder chooser serves for picking a file here: the filter limits it to .desktop files,
    // and the chosen path is passed on as the application.
    OpenPanel panel;
    panel.directory = QStringLiteral("/usr/share/applications");
    panel.nameFilters = {
        QCoreApplication::translate("brindlet::FilesController", "Applications (*.desktop)")};
    //: Button: open the items with the chosen app
    panel.prompt = QCoreApplication::translate("brindlet::FilesController", "Open");
    if (const auto chosen = m_services.chooseFolder(panel))
        openInOtherApp(urls, *chosen);
}

namespace {

// An item at the end of the menu that runs `run` on the actions while they last.
ClosureMenuItem* addMenuItem(QMenu& menu, FilesActions& actions, const QString& title,
                             std::function<void(FilesActions&)> run) {
    QPointer<FilesActions> self(&actions);
    auto* item = new ClosureMenuItem(
        title,
        [self, run = std::move(run)] {
            if (self)
                run(*self);
        },
        &menu);
    menu.addAction(item);
    return item;
}

} // namespace

// With no items this is the menu of the folder itself; else it is that of the items, whose entries
// work on the copy taken here even if the selection changes meanwhile. Quick Look is the
// exception: toggleQuickPreview() reads the selection when chosen.
std::unique_ptr<QMenu> FilesActions::contextMenu(const QList<FileItem>& items) {
    auto menu = std::make_unique<QMenu>();
    const auto add = [&](const QString& title, std::function<void(FilesActions&)> run,
                         QStringView shortcut = {}) {
        ClosureMenuItem* item = addMenuItem(*menu, *this, title, std::move(run));
        if (!shortcut.isEmpty())
            ShortcutActions::showsShortcut(item, shortcut);
        return item;
    };
    if (items.isEmpty()) {
        add(
            QCoreApplication::translate("brindlet::FilesController", "New Folder"),
            [](FilesActions& c) { c.newFolder(); }, u"files.newFolder");
        QAction* paste = add(QCoreApplication::translate("brindlet::FilesController", "Paste Items"),
                             [](FilesActions& c) { c.pasteFiles(); });
        // Settled as the menu is built; a later change of the clipboard does not reach an open
        // menu.
        paste->setEnabled(validate(Command::paste));
        paste->setShortcut(QKeySequence::Paste);
        // Limits the shortcut to its widget having the focus, so that it is shown here without
        // taking the key from keyAction().
        paste->setShortcutContext(Qt::WidgetShortcut);
        menu->addSeparator();
        const auto addSubmenu = [&](const QString& title, std::unique_ptr<QMenu> submenu) {
            submenu->setTitle(title);
            // setParent() without flags would turn the popup into a plain child widget, so its own
            // flags are given back. The parent owns the submenu from here on, which is why the
            // pointer may be released.
            submenu->setParent(menu.get(), submenu->windowFlags());
            menu->addMenu(submenu.release());
        };
        //: Files header button and menu: how the files show
        addSubmenu(QCoreApplication::translate("brindlet::FilesController", "View"), viewMenu());
        addSubmenu(QCoreApplication::translate("brindlet::FilesController", "Sort By"), sortMenu());
        menu->addSeparator();
        //: Menu item; the value is the folder shown in Files
        add(QCoreApplication::translate("brindlet::FilesController", "Show “%1” in File Manager")
                .arg(m_column.shownFolderName()),
            [](FilesActions& c) {
                if (const auto folder = c.m_column.shownFolder())
                    c.showInFileManager({*folder});
            });
        return menu;
    }
    const QStringList paths = pathsOf(items);
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(NativePath::url(path));
    //: Menu item: opens the selected items
    add(
        QCoreApplication::translate("brindlet::FilesController", "Open"),
        [items](FilesActions& c) { c.open(items); }, u"files.open");
    //: Menu: the apps that can open the selected items
    QMenu* openWith = openWithMenu(urls).release();
    openWith->setTitle(QCoreApplication::translate("brindlet::FilesController", "Open With"));
    openWith->setParent(menu.get(), openWith->windowFlags());
    menu->addMenu(openWith);
    //: Menu item: previews the selected items
    add(
        QCoreApplication::translate("brindlet::FilesController", "Quick Look"),
        [](FilesActions& c) { c.toggleQuickPreview(); }, u"files.quickLook");
    menu->addSeparator();
    add(QCoreApplication::translate("brindlet::FilesController", "Show in File Manager"),
        [paths](FilesActions& c) { c.showInFileManager(paths); });
    menu->addSeparator();
    const bool one = items.size() == 1;
    // The editor takes one item, so several items get no Rename. The item goes along, so that its
    // identity from the listing is known as the editor opens.
    if (one) {
        //: Menu item: rename the selected item
        add(
            QCoreApplication::translate("brindlet::FilesController", "Rename"),
            [item = items.first()](FilesActions& c) { c.showEditor(item.path, std::nullopt, item); },
            u"files.rename");
    }
    //: Menu item; the value is the item’s name
    add(one ? QCoreApplication::translate("brindlet::FilesController", "Compress “%1”")
                  .arg(items.first().displayName)
            : QCoreApplication::translate("brindlet::FilesController", "Compress %1 Items").arg(items.size()),
        [items](FilesActions& c) { c.compress(items); });
    //: Menu item: copies the items to the clipboard; the value is the name or the number of items
    QAction* copy =
        add(one ? QCoreApplication::translate("brindlet::FilesController", "Copy “%1”")
                      .arg(items.first().displayName)
                : QCoreApplication::translate("brindlet::FilesController", "Copy %1 Items").arg(items.size()),
            [items](FilesActions& c) { c.copyToPasteboard(items); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    menu->addSeparator();
    add(
        QCoreApplication::translate("brindlet::FilesController", "Move to Trash"),
        [items](FilesActions& c) { c.moveToTrash(items); }, u"files.trash");
    return menu;
}

std::unique_ptr<QMenu> FilesActions::viewMenu() {
    auto menu = std::make_unique<QMenu>();
    const FilesView v = m_column.shownView();
    const auto add = [&](const QString& title, bool checked, bool enabled,
                         std::function<void(FilesActions&)> run) {
        ClosureMenuItem* item = addMenuItem(*menu, *this, title, std::move(run));
        // Just the current entry is made checkable, so the others have no empty check mark to
        // draw. The state is that of the moment the menu is built.
        item->setCheckable(checked);
        item->setChecked(checked);
        item->setEnabled(enabled);
    };
    //: View menu: show files as icons
    add(QCoreApplication::translate("brindlet::FilesController", "as Icons"), v.mode == FilesViewMode::icons,
        true, [](FilesActions& c) { c.m_column.setViewMode(FilesViewMode::icons); });
    //: View menu: show files as a list
    add(QCoreApplication::translate("brindlet::FilesController", "as List"), v.mode == FilesViewMode::list,
        true, [](FilesActions& c) { c.m_column.setViewMode(FilesViewMode::list); });
    menu->addSeparator();
    const bool icons = v.mode == FilesViewMode::icons;
    add(QCoreApplication::translate("brindlet::FilesController", "Bigger Icons"), false, icons,
        [](FilesActions& c) { c.m_column.changeIconSize(1); });
    add(QCoreApplication::translate("brindlet::FilesController", "Smaller Icons"), false, icons,
        [](FilesActions& c) { c.m_column.changeIconSize(-1); });
    return menu;
}

std::unique_ptr<QMenu> FilesActions::sortMenu() {
    auto menu = std::make_unique<QMenu>();
    const FilesView v = m_column.shownView();
    QPointer<FilesActions> self(this);
    static const std::array keys{FileSortKey::name, FileSortKey::kind, FileSortKey::dateModified,
                                 FileSortKey::dateAdded, FileSortKey::size};
    for (FileSortKey key : keys) {
        auto* item = new ClosureMenuItem(
            brindlet::title(key),
            [self, key] {
                if (self)
                    self->m_column.sort(key);
            },
            menu.get());
        item->setCheckable(v.sortKey == key);
        item->setChecked(v.sortKey == key);
        menu->addAction(item);
    }
    menu->addSeparator();
    // The directions are entries of their own, not a toggle, so choosing the current one again
    // leaves it as it is. changeView() is given a function that sets this single field.
    for (bool ascending : {true, false}) {
        //: Sort menu: order
        auto* item = new ClosureMenuItem(
            ascending ? QCoreApplication::translate("brindlet::FilesController", "Ascending")
                      : QCoreApplication::translate("brindlet::FilesController", "Descending"),
            [self, ascending] {
                if (self)
                    self->m_column.changeView([ascending](FilesView& view) { view.ascending = ascending; });
            },
            menu.get());
        item->setCheckable(v.ascending == ascending);
        item->setChecked(v.ascending == ascending);
        menu->addAction(item);
    }
    menu->addSeparator();
    SettingsStore* settings = m_listing.services().settings;
    // The store is used without a check, unlike the optional services, so the listing must have
    // one.
    const bool onTop = settings->value(Setting::filesFoldersOnTop());
    auto* top = new ClosureMenuItem(
        QCoreApplication::translate("brindlet::FilesController", "Folders on Top"),
        [settings] {
            // The value is read again on the click, so the entry flips what is set then and not
            // what was set when the menu was built. The captured store has to outlive the menu.
            settings->set(Setting::filesFoldersOnTop(), !settings->value(Setting::filesFoldersOnTop()));
        },
        menu.get());
    top->setCheckable(onTop);
    top->setChecked(onTop);
    menu->addAction(top);
    return menu;
}

} // namespace brindlet
