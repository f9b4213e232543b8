/*
 * Decides what letting go of a drag over the files column would do, carries the drop out, and
 * moves the column while a drag lingers on a folder or tab. A hover runs from dropOperation()
 * through dropDecision() to an action and a label; performDrop() hands files to the column and
 * turns links and pictures into worker operations. A drag number ties this together:
 * dragHovering() starts a drag, dragLeft() ends it a turn later and dragDropped() ends it at once.
 * Reads of the dragged files are reused only within a drag, so dragHovering() has to come before
 * the hover questions.
 */
#include "app/Files/FilesDropHandler.h"

#include "app/Files/FilesChangeHistory.h"
#include "core/Continuation.h"
#include "core/Timers/Clock.h"
#include "platform/Files/NativePath.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace brindlet {

// The texts keep the controller's translation context, where their translations are.

namespace {

const QString uriList = QStringLiteral("text/uri-list");
const QString mozUrl = QStringLiteral("text/x-moz-url");

// The local paths when every URL dragged is a file; none otherwise.
std::optional<QStringList> filePaths(const QMimeData& data) {
    if (!data.hasUrls())
        return std::nullopt;
    QStringList paths;
    for (const QUrl& url : data.urls()) {
        // One URL that is not a local file turns the whole drag away from the file path: two files
        // and one web address give none, not two paths.
        if (!url.isLocalFile())
            return std::nullopt;
        paths.append(NativePath::fromUrl(url));
    }
    if (paths.isEmpty())
        return std::nullopt;
    return paths;
}

// Links with their titles: text/x-moz-url holds address and title line by line (UTF-16).
QList<std::pair<QUrl, std::optional<QString>>> links(const QMimeData& data) {
    QList<std::pair<QUrl, std::optional<QString>>> result;
    if (data.hasFormat(mozUrl)) {
        const QByteArray bytes = data.data(mozUrl);
        // Two bytes make one UTF-16 unit, so the byte count is halved; an odd last byte falls
        // away.
        const QString text =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
        const QStringList lines = text.split(u'\n');
        // The condition lets a last address through without its title line: the lines u1, t1, u2
        // give u1 with t1, then u2 with no title.
        for (qsizetype i = 0; i + 1 <= lines.size(); i += 2) {
            // Trimming also takes off the carriage return that a CR LF line end leaves after the
            // split.
            const QUrl url(lines[i].trimmed());
            if (!url.isValid() || url.isEmpty())
                continue;
            const QString title = i + 1 < lines.size() ? lines[i + 1].trimmed() : QString();
            result.append({url, title.isEmpty() ? std::nullopt : std::optional(title)});
        }
    }
    // The plain URL list is the fallback, without titles. It also serves when the titled format
    // was present but held no usable address.
    if (result.isEmpty()) {
        for (const QUrl& url : data.urls())
            result.append({url, std::nullopt});
    }
    return result;
}

// QUrl keeps schemes in lower case, so an exact comparison is enough.
bool isWeb(const QUrl& url) {
    return url.scheme() == u"http" || url.scheme() == u"https";
}

// Counts grapheme clusters, not UTF-16 units, so that an accented letter or an emoji is not cut in
// half. With "abc" and 2 the finder stops at position 2 and "ab" comes back; with 5 it runs out of
// boundaries and the whole text is returned.
QString firstCharacters(const QString& text, int count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    while (seen < count && finder.toNextBoundary() != -1)
        ++seen;
    return seen < count ? text : text.left(finder.position());
}

// A desktop entry value on one line.
QString entryValue(const QString& text) {
    QString value;
    // Backslashes are doubled so that one in the text is not read as the start of an escape. A raw
    // line break would end the value and let the rest pass for another key, so it becomes a
    // backslash and an n; control characters without an escape here are dropped.
    for (const QChar c : text) {
        if (c == u'\\')
            value += QStringLiteral("\\\\");
        else if (c == u'\n')
            value += QStringLiteral("\\n");
        else if (c == u'\r')
            value += QStringLiteral("\\r");
        else if (c == u'\t')
            value += QStringLiteral("\\t");
        else if (c.category() != QChar::Other_Control)
            value += c;
    }
    return value;
}

// Falls back to the cleaned path when there is no canonical one, so two spellings of such a folder
// can still compare equal.
QString standardFolder(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    return NativePath::canonical(clean).value_or(clean);
}

// A missing first folder equals nothing, so a spring-loaded move is not held back while the column
// shows no folder.
bool sameFolder(const std::optional<QString>& a, const QString& b) {
    return a && standardFolder(*a) == standardFolder(b);
}

} // namespace

FilesDropHandler::FilesDropHandler(Services services, Column& column, FilesChangeHistory& history,
                                   QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_column(column), m_history(history) {}

QStringList FilesDropHandler::acceptedDropTypes() {
    // Built once and shared by later calls. The last entry is the name under which Qt itself
    // offers image data.
    static const QStringList types{uriList,
                                   mozUrl,
                                   QStringLiteral("image/png"),
                                   QStringLiteral("image/tiff"),
                                   QStringLiteral("image/jpeg"),
                                   QStringLiteral("application/x-qt-image")};
    return types;
}

// The lists resolved and volumes run parallel to paths, one entry per file in the same order. For
// a drag that is not all files, paths is none and both stay empty.
FilesDropHandler::DraggedFiles FilesDropHandler::readDraggedFiles(const QMimeData& data) const {
    DraggedFiles files;
    files.paths = filePaths(data);
    if (!files.paths)
        return files;
    // Dragged files mostly share their folder: it is resolved once, and each file only checked for
    // being a link itself.
    QStringList cleanPaths;
    cleanPaths.reserve(files.paths->size());
    for (const QString& path : std::as_const(*files.paths))
        cleanPaths.append(QDir::cleanPath(path));
    QList<VolumeFacts::Entry> entries;
    // Without the volume service the link check is done file by file and every device stays
    // unknown, which transferKind() counts as another volume.
    if (m_services.volumes) {
        entries = m_services.volumes->entries(cleanPaths);
    } else {
        for (const QString& path : std::as_const(cleanPaths))
            entries.append({QFileInfo(path).isSymLink(), std::nullopt});
    }
    QHash<QString, QString> parents;
    for (qsizetype i = 0; i < cleanPaths.size(); ++i) {
        const QString& clean = cleanPaths[i];
        const qsizetype slash = clean.lastIndexOf(u'/');
        QString resolved;
        // A link has to be resolved as a whole, since its target can lie in any folder. A file
        // right under the root has its slash at 0 and no parent text to look up, so it goes the
        // same way.
        if (slash > 0 && !entries.value(i).isLink) {
            const QString parent = clean.left(slash);
            auto known = parents.constFind(parent);
            if (known == parents.constEnd())
                known = parents.insert(parent, DropRules::resolvedPath(parent));
            resolved = known->endsWith(u'/') ? *known + clean.mid(slash + 1) : *known + clean.mid(slash);
        } else {
            resolved = DropRules::resolvedPath(clean);
        }
        files.resolved.append(resolved);
        files.volumes.append(entries.value(i).device);
    }
    return files;
}

// The address of the data alone would not do as a key, since a later drag can get the same one;
// the drag number tells them apart. The reference points at the member, which the next read
// overwrites.
const FilesDropHandler::DraggedFiles& FilesDropHandler::draggedFiles(const QMimeData& data) {
    // Kept only while the drag that read them goes on.
    if (!m_dragGoingOn || m_draggedData != &data || m_draggedNumber != m_dragNumber) {
        m_draggedFiles = readDraggedFiles(data);
        // Outside a drag nothing is remembered, so the next call reads again and dropFolder()
        // keeps no facts either.
        m_draggedData = m_dragGoingOn ? &data : nullptr;
        m_draggedNumber = m_dragNumber;
        m_dropFolders.clear();
    }
    return m_draggedFiles;
}

// Facts are kept per folder, as one drag can pass over many. They are stored only while
// m_draggedData is set, that is, for the drag whose files were read; after dragDropped() each call
// asks again.
FilesDropHandler::DropFolder FilesDropHandler::dropFolder(const QString& folder) {
    if (const auto known = m_dropFolders.constFind(folder);
        known != m_dropFolders.constEnd() && m_draggedData)
        return *known;
    const DropFolder facts{DropRules::resolvedPath(folder),
                           m_services.volumes ? m_services.volumes->device(folder) : std::nullopt};
    if (m_draggedData)
        m_dropFolders.insert(folder, facts);
    return facts;
}

TransferKind FilesDropHandler::transferKind(const DraggedFiles& files, const DropFolder& folder,
                                            const DraggingInfo& info) const {
    // A source that offers no move gets a copy.
    if (!info.possibleActions.testFlag(Qt::MoveAction))
        return TransferKind::copy;
    // The folder's volume must be known and every file must lie on it. One file on another volume,
    // or on an unknown one, makes the whole drop count as crossing volumes.
    const bool sameVolume =
        folder.volume && std::ranges::all_of(files.volumes, [&](const std::optional<quint64>& volume) {
            return volume == folder.volume;
        });
    // Linux file managers: Ctrl copies, Shift moves.
    return DropRules::transfer(sameVolume, info.modifiers.testFlag(Qt::ControlModifier),
                               info.modifiers.testFlag(Qt::ShiftModifier));
}

// Answers the action and, when files may not go there, the reason. No reason comes with an ignored
// drag that has no target folder, no data or nothing usable in it.
std::pair<Qt::DropAction, std::optional<DropRules::Refusal>>
FilesDropHandler::dropDecision(const DraggingInfo& info, const std::optional<QString>& into) {
    const std::optional<QString> folder = into ? into : m_column.shownFolder();
    if (!folder || !info.mimeData)
        return {Qt::IgnoreAction, std::nullopt};
    const DraggedFiles& files = draggedFiles(*info.mimeData);
    if (files.paths) {
        const DropFolder target = dropFolder(*folder);
        const TransferKind kind = transferKind(files, target, info);
        // The first refused file refuses the whole drop: with nine files that may go and one that
        // may not, none goes.
        for (const QString& path : files.resolved) {
            if (const auto refusal = DropRules::refusalOfResolved(path, target.resolved, kind))
                return {Qt::IgnoreAction, refusal};
        }
        return {kind == TransferKind::copy ? Qt::CopyAction : Qt::MoveAction, std::nullopt};
    }
    if (!links(*info.mimeData).isEmpty() || info.mimeData->hasImage())
        return {Qt::CopyAction, std::nullopt};
    return {Qt::IgnoreAction, std::nullopt};
}

// The refusal changes only the label and its flag here; the action returned is the one
// dropDecision() chose.
Qt::DropAction FilesDropHandler::dropOperation(const DraggingInfo& info, const std::optional<QString>& into,
                                               const std::optional<QString>& named) {
    const auto [operation, refusal] = dropDecision(info, into);
    // A given name wins, then the last part of the target folder's path, then the column's own
    // name for the folder shown.
    const QString name = named ? *named : into ? QFileInfo(*into).fileName() : m_column.shownFolderName();
    // Dragging the column's own items over its background would be refused at once, as they are
    // there already. That is how each such drag begins, so no refusal is shown for it.
    const bool ownBackground = !into && info.source && m_ownDragSources.contains(info.source);
    std::optional<QString> label;
    bool refused = false;
    if (refusal == DropRules::Refusal::intoItself && !ownBackground) {
        label = QCoreApplication::translate("brindlet::FilesController", "A folder can’t go into itself");
        refused = true;
    } else if (refusal == DropRules::Refusal::alreadyThere && !ownBackground) {
        //: Drop label: the items are in this folder already
        label = QCoreApplication::translate("brindlet::FilesController", "Already in %1").arg(name);
        refused = true;
    } else if (operation == Qt::MoveAction) {
        //: Drop label: dropping moves the items into this folder
        label = QCoreApplication::translate("brindlet::FilesController", "Move to %1").arg(name);
    } else if (operation == Qt::CopyAction) {
        //: Drop label: dropping copies the items into this folder
        label = QCoreApplication::translate("brindlet::FilesController", "Copy to %1").arg(name);
    }
    // Sent on every hover, also without a label, so that the text of the previous target does not
    // stay.
    emit hovered(label, refused);
    return operation;
}

// Tries files, then the first web link, then a picture, and stops at the first that fits. The
// answer says whether the drop was taken up, not whether its operation succeeded, since that runs
// on afterwards.
bool FilesDropHandler::performDrop(const DraggingInfo& info, const std::optional<QString>& into) {
    // The drag is closed before anything else: the spring origin is dropped so that the column
    // stays where the files land, and the cached reads are gone before the files are read anew
    // below.
    dragDropped();
    emit dropEnded();
    const std::optional<QString> folder = into ? into : m_column.shownFolder();
    if (!folder || !info.mimeData)
        return false;
    emit used(QStringLiteral("files.drop"));
    const QMimeData& data = *info.mimeData;
    if (const DraggedFiles files = readDraggedFiles(data); files.paths) {
        // The column gets the paths as they were dragged; the resolved ones serve only to judge a
        // drop.
        m_column.transferDropped(*files.paths, *folder, transferKind(files, dropFolder(*folder), info));
        return true;
    }
    for (const auto& [url, title] : links(data)) {
        if (isWeb(url)) {
            download(url, title, *folder);
            return true;
        }
    }
    if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        QByteArray png;
        QBuffer buffer(&png);
        // The picture is encoded in memory. A null image or a failed encoding ends here, before an
        // operation is started.
        if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
            return false;
        //: The file name (before .png) of a picture dropped into Files
        saveData(png,
                 QCoreApplication::translate("brindlet::FilesController", "Image") + QStringLiteral(".png"),
                 *folder, QStringLiteral("Save Image"));
        return true;
    }
    return false;
}

// Counts as hovering for the drag, so moving from the files up to the header keeps the drag number
// and with it the spring origin.
Qt::DropAction FilesDropHandler::tabDropOperation(const DraggingInfo& info,
                                                  const std::optional<QString>& tab) {
    dragHovering();
    if (!tab)
        return dropOperation(info, std::nullopt, std::nullopt);
    const std::optional<QString> folder = m_column.folderOfTab(*tab);
    if (!folder) {
        // A tab still being resolved may have its folder on a later hover, so the label is left
        // alone; a tab that is not being resolved ends the hover.
        if (!m_column.resolvingTab(*tab))
            emit dropEnded();
        return Qt::IgnoreAction;
    }
    return dropOperation(info, folder, m_column.titleOfTab(*tab));
}

bool FilesDropHandler::dropOnTab(const DraggingInfo& info, const std::optional<QString>& tab) {
    if (!tab)
        return performDrop(info, std::nullopt);
    const std::optional<QString> folder = m_column.folderOfTab(*tab);
    if (!folder) {
        // performDrop() is not reached on this way out, so the end of the drop is reported here.
        emit dropEnded();
        return false;
    }
    return performDrop(info, folder);
}

void FilesDropHandler::saveData(const QByteArray& data, const QString& name, const QString& folder,
                                const QString& title) {
    // The operation can run after this call has returned, so it holds copies of its values and no
    // pointer to the handler; the conflict resolver is fetched now for the same reason. The bytes
    // go to a temporary file first and are then placed under their name. The inner step answers a
    // future itself, which unwrap() flattens.
    m_column.runOperation(
        title, QCoreApplication::translate("brindlet::FilesController", "Adding “%1”…").arg(name),
        [data, name, folder, resolve = m_history.conflictResolver()](FileWorker& worker) {
            return continueOn(worker.temporaryFile(data), &worker,
                              [&worker, name, folder, resolve](const FileWorker::PathOrError& file) {
                                  if (!file)
                                      return QtFuture::makeReadyFuture(FileWorker::Result{
                                          {}, {QString::fromStdString(file.error().message())}, false});
                                  return worker.place(*file, name, folder, resolve);
                              })
                .unwrap();
        });
}

QString FilesDropHandler::shortcutName(const std::optional<QString>& title, const QUrl& url) {
    QString base;
    if (title && !title->isEmpty())
        base = *title;
    else if (!url.host().isEmpty())
        base = url.host(QUrl::FullyEncoded);
    else
        //: The file name (before .desktop) of a web link without a title or host
        base = QCoreApplication::translate("brindlet::FilesController", "Link");
    // A slash would split the name into folders. The title "a/b: c" becomes "a-b- c.desktop"; the
    // limit of 100 characters does not count the ending.
    base.replace(u'/', u'-').replace(u':', u'-');
    return firstCharacters(base, 100) + QStringLiteral(".desktop");
}

QByteArray FilesDropHandler::linkFile(const QString& name, const QUrl& url) {
    // Both values go into one arg() call, which fills the places in a single pass: a title that
    // contains "%2" stays as it is, where chained calls would put the address into it. The encoded
    // address is plain ASCII, so reading it as Latin-1 loses nothing.
    return QStringLiteral("[Desktop Entry]\nType=Link\nName=%1\nURL=%2\nIcon=text-html\n")
        .arg(entryValue(name), entryValue(QString::fromLatin1(url.toEncoded())))
        .toUtf8();
}

void FilesDropHandler::download(const QUrl& url, const std::optional<QString>& title, const QString& folder) {
    QString shown;
    if (title && !title->isEmpty())
        shown = *title;
    else if (!url.host().isEmpty())
        shown = url.host(QUrl::FullyEncoded);
    else
        //: Files: what a dropped link without a name or host is called in “Downloading “link”…”
        shown = QCoreApplication::translate("brindlet::FilesController", "link");
    if (!m_services.download)
        return;
    // Copied so that the operation keeps its downloader even if setServices() replaces the
    // services meanwhile.
    auto fetch = m_services.download;
    m_column.runOperation(
        QStringLiteral("Download"),
        QCoreApplication::translate("brindlet::FilesController", "Downloading “%1”…").arg(shown),
        [fetch, url, title, shown, folder, resolve = m_history.conflictResolver()](FileWorker& worker) {
            return continueOn(
                       fetch(url, folder), &worker,
                       [&worker, url, title, shown, folder, resolve](const FileDownloader::Result& fetched) {
                           // A failed download becomes a result with a message, not a failed
                           // future, so it is reported like other failed operations.
                           if (!fetched) {
                               //: Files: the second value is the system’s message
                               const QString text =
                                   QCoreApplication::translate("brindlet::FilesController",
                                                               "“%1” could not be downloaded: %2")
                                       .arg(shown, FileDownloader::description(fetched.error()));
                               return QtFuture::makeReadyFuture(FileWorker::Result{{}, {text}, false});
                           }
                           // Only the part before the first semicolon counts: "text/html;
                           // charset=utf-8" is compared as "text/html".
                           if (fetched->contentType.section(u';', 0, 0).trimmed() == u"text/html") {
                               // The page itself is not kept: a link file opens it in the browser.
                               QFile::remove(fetched->file);
                               const QString name = shortcutName(title, url);
                               return continueOn(worker.temporaryFile(linkFile(title.value_or(shown), url)),
                                                 &worker,
                                                 [&worker, name, folder, shown,
                                                  resolve](const FileWorker::PathOrError& file) {
                                                     if (!file) {
                                                         const QString text =
                                                             QCoreApplication::translate(
                                                                 "brindlet::FilesController",
                                                                 "“%1” could not be downloaded: %2")
                                                                 .arg(shown, QString::fromStdString(
                                                                                 file.error().message()));
                                                         return QtFuture::makeReadyFuture(
                                                             FileWorker::Result{{}, {text}, false});
                                                     }
                                                     return worker.place(*file, name, folder, resolve);
                                                 })
                                   .unwrap();
                           }
                           // The address the download reports names the file, and the dropped one
                           // steps in when that path ends in a slash: /a/b.zip gives b.zip, /a/
                           // gives an empty name.
                           QString name = QFileInfo(fetched->url.path()).fileName();
                           if (name.isEmpty())
                               name = QFileInfo(url.path()).fileName();
                           return worker.place(fetched->file, name, folder, resolve);
                       })
                .unwrap();
        });
}

// ---- Spring-loaded navigation

// The origin of a drag is taken once, before its first move.
void FilesDropHandler::rememberSpringOrigin(int drag) {
    // Later moves of the same drag keep the first origin; a drag with another number replaces it.
    if (m_springOrigin && m_springOrigin->drag == drag)
        return;
    m_springOrigin = SpringOrigin{m_column.place(), drag};
}

void FilesDropHandler::springNavigate(const QString& folder, int drag) {
    if (sameFolder(m_column.shownFolder(), folder))
        return;
    // The origin has to be taken before the column moves, or the drag would return to the folder
    // it sprang to.
    rememberSpringOrigin(drag);
    m_column.moveAlongPath(folder);
    emit used(QStringLiteral("files.springPath"));
}

void FilesDropHandler::springOpenFolder(const QString& folder, int drag) {
    // Only folders inside the shown tab spring open; the one already shown would leave a needless
    // origin behind.
    if (!m_column.inShownTab(folder) || sameFolder(m_column.shownFolder(), folder))
        return;
    rememberSpringOrigin(drag);
    m_column.moveIntoFolder(folder);
    emit used(QStringLiteral("files.springFolder"));
}

void FilesDropHandler::springOpenTab(const QString& id, int drag) {
    // The tab must still exist and not be the one shown. Both are checked before the origin is
    // taken, so a hover that moves nothing leaves none.
    if (id == m_column.place().tab || !m_column.titleOfTab(id))
        return;
    rememberSpringOrigin(drag);
    m_column.moveToTab(id);
    emit used(QStringLiteral("files.springTab"));
}

void FilesDropHandler::springDragEnded(int drag) {
    if (!m_springOrigin || m_springOrigin->drag != drag)
        return;
    // The origin is cleared before the column moves, so a second end of the same drag finds
    // nothing to undo.
    const Place origin = std::exchange(m_springOrigin, std::nullopt)->place;
    if (origin == m_column.place())
        return;
    m_column.returnTo(origin);
}

// A drag moving from one of the column's views to another leaves the first before it enters the
// next: the drag has ended only when none took it up again by the next turn of the event loop.
int FilesDropHandler::dragHovering() {
    // Letting go of the handle gives up the end that dragLeft() scheduled, and the drag goes on
    // under its old number. Only after a real end or a drop does the number go up.
    m_dragEnd = {};
    if (!m_dragGoingOn) {
        m_dragGoingOn = true;
        ++m_dragNumber;
    }
    return m_dragNumber;
}

void FilesDropHandler::dragLeft() {
    if (!m_dragGoingOn)
        return;
    QPointer<FilesDropHandler> self(this);
    // The handler may be gone when the callback runs, hence the guarded pointer. The data pointer
    // is cleared because the data belongs to the drag and must not be matched later.
    m_dragEnd = m_services.clock->schedule(0, false, 0, [self] {
        if (!self)
            return;
        self->m_dragGoingOn = false;
        self->m_draggedData = nullptr;
        self->m_dropFolders.clear();
        self->springDragEnded(self->m_dragNumber);
    });
}

// Unlike the end in dragLeft(), this forgets the origin without going back to it.
void FilesDropHandler::dragDropped() {
    m_springOrigin.reset();
    m_dragEnd = {};
    m_dragGoingOn = false;
    m_draggedData = nullptr;
    m_dropFolders.clear();
}

} // namespace brindlet
