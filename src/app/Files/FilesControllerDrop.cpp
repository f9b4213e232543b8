// The files controller's drops: what letting go would do while a drag hovers, taking the drop,
// and turning links and pictures into files.

#include "app/Files/FilesColumnSurface.h"
#include "app/Files/FilesController.h"
#include "core/Continuation.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTextBoundaryFinder>
#include <QWidget>
#include <algorithm>

namespace brindlet {

namespace {

const QString uriList = QStringLiteral("text/uri-list");
const QString mozUrl = QStringLiteral("text/x-moz-url");

// The local paths when every URL dragged is a file; none otherwise.
std::optional<QStringList> filePaths(const QMimeData& data) {
    // One URL that is not a local file makes the whole answer none. A drag of one file and one web
    // address is therefore treated as links, never as a partial file transfer.
    if (!data.hasUrls())
        return std::nullopt;
    QStringList paths;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            return std::nullopt;
        paths.append(url.toLocalFile());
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
        // The format holds two-byte units, so the byte count is halved to get the length in
        // characters; an odd byte at the end is left out.
        const QString text =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
        const QStringList lines = text.split(u'\n');
        // Steps over address and title pairs. With three lines, i is 0 and then 2; the second
        // address has no line after it and gets no title. The blank line after a final line break
        // is skipped as an empty URL.
        for (qsizetype i = 0; i + 1 <= lines.size(); i += 2) {
            const QUrl url(lines[i].trimmed());
            if (!url.isValid() || url.isEmpty())
                continue;
            const QString title = i + 1 < lines.size() ? lines[i + 1].trimmed() : QString();
            result.append({url, title.isEmpty() ? std::nullopt : std::optional(title)});
        }
    }
    // Only when no titled link was found are the plain URLs used, so a drag offering both formats
    // does not list its links twice.
    if (result.isEmpty()) {
        for (const QUrl& url : data.urls())
            result.append({url, std::nullopt});
    }
    return result;
}

bool isWeb(const QUrl& url) {
    return url.scheme() == u"http" || url.scheme() == u"https";
}

// Counts grapheme clusters, not UTF-16 units, so an emoji or an accented letter is never cut in
// half. If the text ends before count is reached, it is returned whole.
QString firstCharacters(const QString& text, int count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    while (seen < count && finder.toNextBoundary() != -1)
        ++seen;
    return seen < count ? text : text.left(finder.position());
}

// A desktop entry value on one line.
QString entryValue(const QString& text) {
    // Line breaks, tabs and backslashes become two-character escapes, and other control characters
    // are dropped. A raw line break in a title would end the value and let the rest be read as
    // another line of the entry.
    QString value;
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

} // namespace

QStringList FilesController::acceptedDropTypes() {
    static const QStringList types{uriList,
                                   mozUrl,
                                   QStringLiteral("image/png"),
                                   QStringLiteral("image/tiff"),
                                   QStringLiteral("image/jpeg"),
                                   QStringLiteral("application/x-qt-image")};
    return types;
}

// Collects the facts that the drop rules need about each dragged file. When paths is set, resolved
// and volumes run parallel to it, one entry per path in the same order; otherwise both stay empty.
FilesController::DraggedFiles FilesController::readDraggedFiles(const QMimeData& data) const {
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
    // The entries service answers for all paths in one call. Without it, each file is checked for
    // being a link and its volume is asked for separately; with no volume service either, the
    // volume stays unknown.
    if (m_services.entries) {
        entries = m_services.entries(cleanPaths);
    } else {
        for (qsizetype i = 0; i < cleanPaths.size(); ++i)
            entries.append({QFileInfo(cleanPaths[i]).isSymLink(),
                            m_services.volume ? m_services.volume(files.paths->at(i)) : std::nullopt});
    }
    QHash<QString, QString> parents;
    for (qsizetype i = 0; i < cleanPaths.size(); ++i) {
        const QString& clean = cleanPaths[i];
        const qsizetype slash = clean.lastIndexOf(u'/');
        QString resolved;
        // Only the parent is resolved for an ordinary file, and the name is put back on. A link
        // has to be resolved as a whole, as does a path directly under the root, where the slash
        // is at 0 and no parent is left to cut off.
        if (slash > 0 && !entries.value(i).isLink) {
            const QString parent = clean.left(slash);
            auto known = parents.constFind(parent);
            if (known == parents.constEnd())
                known = parents.insert(parent, DropRules::resolvedPath(parent));
            // Avoids a doubled slash. If /a resolves to /data, /a/b.txt becomes /data plus /b.txt;
            // if it resolves to /, only b.txt is added, giving /b.txt.
            resolved = known->endsWith(u'/') ? *known + clean.mid(slash + 1) : *known + clean.mid(slash);
        } else {
            resolved = DropRules::resolvedPath(clean);
        }
        files.resolved.append(resolved);
        files.volumes.append(entries.value(i).device);
    }
    return files;
}

const FilesController::DraggedFiles& FilesController::draggedFiles(const QMimeData& data) {
    // Kept only while the drag that read them goes on.
    if (!m_dragGoingOn || m_draggedData != &data || m_draggedNumber != m_dragNumber) {
        // Hovering asks again and again, so the files are read once per drag. The drag number is
        // compared besides the address, because a later drag's data may lie at the same address.
        // The returned reference holds until the next reading.
        m_draggedFiles = readDraggedFiles(data);
        // A null pointer here marks the reading as not reusable. dropFolder() checks the same
        // pointer and then neither uses nor fills its own cache, which is emptied along with each
        // new reading.
        m_draggedData = m_dragGoingOn ? &data : nullptr;
        m_draggedNumber = m_dragNumber;
        m_dropFolders.clear();
    }
    return m_draggedFiles;
}

FilesController::DropFolder FilesController::dropFolder(const QString& folder) {
    if (const auto known = m_dropFolders.constFind(folder);
        known != m_dropFolders.constEnd() && m_draggedData)
        return *known;
    // Resolving the folder and asking for its volume touch the file system, so the answer is kept
    // per folder for as long as the drag's files are.
    const DropFolder facts{DropRules::resolvedPath(folder),
                           m_services.volume ? m_services.volume(folder) : std::nullopt};
    if (m_draggedData)
        m_dropFolders.insert(folder, facts);
    return facts;
}

TransferKind FilesController::transferKind(const DraggedFiles& files, const DropFolder& folder,
                                           const DraggingInfo& info) const {
    // A source that offers no move gets a copy.
    if (!info.possibleActions.testFlag(Qt::MoveAction))
        return TransferKind::copy;
    // An unknown volume counts as a different one: without the folder's volume the result is
    // false, and a file whose volume is unknown never equals a known one.
    const bool sameVolume =
        folder.volume && std::ranges::all_of(files.volumes, [&](const std::optional<quint64>& volume) {
            return volume == folder.volume;
        });
    // Linux file managers: Ctrl copies, Shift moves.
    return DropRules::transfer(sameVolume, info.modifiers.testFlag(Qt::ControlModifier),
                               info.modifiers.testFlag(Qt::ShiftModifier));
}

// Decides what a drop would do, without side effects on the label. Files are judged first, and a
// single refused path refuses the whole drag. Anything else that carries links or a picture is a
// copy, as a new file is made from it.
std::pair<Qt::DropAction, std::optional<DropRules::Refusal>>
FilesController::dropDecision(const DraggingInfo& info, const std::optional<QString>& into) {
    const std::optional<QString> folder = into ? into : currentFolder();
    if (!folder || !info.mimeData)
        return {Qt::IgnoreAction, std::nullopt};
    const DraggedFiles& files = draggedFiles(*info.mimeData);
    if (files.paths) {
        const DropFolder target = dropFolder(*folder);
        const TransferKind kind = transferKind(files, target, info);
        // The kind is settled before this check because the rules take it into account: the same
        // path and folder may be judged differently for a copy and for a move.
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

Qt::DropAction FilesController::dropOperation(const DraggingInfo& info, const std::optional<QString>& into,
                                              const std::optional<QString>& named) {
    const auto [operation, refusal] = dropDecision(info, into);
    // The given name wins, since a tab's title may differ from its folder's name. Next comes the
    // name of the folder hovered, and last that of the folder shown.
    const QString name = named ? *named : into ? QFileInfo(*into).fileName() : currentFolderName();
    // Items dragged from this column over its own background usually are already in the folder
    // shown. Such a refusal gets no label, so merely starting a drag does not look like an error.
    const bool ownBackground = !into && info.source && m_ownDragSources.contains(info.source);
    std::optional<QString> label;
    bool refused = false;
    if (refusal == DropRules::Refusal::intoItself && !ownBackground) {
        label = tr("A folder can’t go into itself");
        refused = true;
    } else if (refusal == DropRules::Refusal::alreadyThere && !ownBackground) {
        //: Drop label: the items are in this folder already
        label = tr("Already in %1").arg(name);
        refused = true;
    } else if (operation == Qt::MoveAction) {
        //: Drop label: dropping moves the items into this folder
        label = tr("Move to %1").arg(name);
    } else if (operation == Qt::CopyAction) {
        //: Drop label: dropping copies the items into this folder
        label = tr("Copy to %1").arg(name);
    }
    // Reported on every call, also with no label, so a label from the previous position disappears
    // when a drop here would do nothing.
    if (m_services.dropHover)
        m_services.dropHover(label, refused);
    return operation;
}

bool FilesController::performDrop(const DraggingInfo& info, const std::optional<QString>& into) {
    // The drag is ended and the hover label withdrawn before anything can return early, so neither
    // outlasts a drop that is not taken.
    dragDropped();
    if (m_services.dropEnded)
        m_services.dropEnded();
    const std::optional<QString> folder = into ? into : currentFolder();
    if (!folder || !info.mimeData)
        return false;
    usage(QStringLiteral("files.drop"));
    const QMimeData& data = *info.mimeData;
    // Files come first because their URLs would also turn up among the links. They are read afresh
    // here instead of through the hover cache, and the transfer gets the paths as dragged, not the
    // resolved ones.
    if (const DraggedFiles files = readDraggedFiles(data); files.paths) {
        transfer(*files.paths, *folder, transferKind(files, dropFolder(*folder), info));
        return true;
    }
    // The first http or https link is downloaded and ends the drop; links after it are not
    // fetched.
    for (const auto& [url, title] : links(data)) {
        if (isWeb(url)) {
            download(url, title, *folder);
            return true;
        }
    }
    if (data.hasImage()) {
        // The picture is encoded anew as PNG in memory, whatever format it was offered in, which
        // is why its name can always end in .png. A picture that cannot be decoded or encoded
        // leaves the drop untaken.
        const QImage image = qvariant_cast<QImage>(data.imageData());
        QByteArray png;
        QBuffer buffer(&png);
        if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
            return false;
        //: The file name (before .png) of a picture dropped into Files
        saveData(png, tr("Image") + QStringLiteral(".png"), *folder, QStringLiteral("Save Image"));
        return true;
    }
    return false;
}

Qt::DropAction FilesController::tabDropOperation(const DraggingInfo& info,
                                                 const std::optional<QString>& tab) {
    dragHovering();
    if (!tab)
        return dropOperation(info, std::nullopt, std::nullopt);
    const std::optional<QString> folder = tabFolder(*tab);
    if (!folder) {
        // A tab still being resolved may have a folder in a moment, so the hover state is kept for
        // it. For a tab that has none, the label is withdrawn.
        if (!m_resolvingTabs.contains(*tab) && m_services.dropEnded)
            m_services.dropEnded();
        return Qt::IgnoreAction;
    }
    std::optional<QString> name;
    for (const HeaderTab& header : tabs()) {
        if (header.id == *tab) {
            name = header.title;
            break;
        }
    }
    return dropOperation(info, folder, name);
}

bool FilesController::dropOnTab(const DraggingInfo& info, const std::optional<QString>& tab) {
    if (!tab)
        return performDrop(info, std::nullopt);
    const std::optional<QString> folder = tabFolder(*tab);
    if (!folder) {
        // performDrop() would end the hover state, but it is not reached without a folder, so that
        // happens here.
        if (m_services.dropEnded)
            m_services.dropEnded();
        return false;
    }
    return performDrop(info, folder);
}

void FilesController::saveData(const QByteArray& data, const QString& name, const QString& folder,
                               const QString& title) {
    run(title, tr("Adding “%1”…").arg(name),
        [data, name, folder, resolve = conflictResolver()](FileWorker& worker) {
            // The data goes to a temporary file first and is then placed in the folder, where a
            // taken name is settled by the resolver. Both branches return a future so that their
            // types match, and unwrap() flattens the nested one.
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

QString FilesController::shortcutName(const std::optional<QString>& title, const QUrl& url) {
    QString base;
    if (title && !title->isEmpty())
        base = *title;
    else if (!url.host().isEmpty())
        base = url.host(QUrl::FullyEncoded);
    else
        //: The file name (before .desktop) of a web link without a title or host
        base = tr("Link");
    // A slash would be read as a folder separator in a file name. “News: 1/2” becomes “News-
    // 1-2.desktop”; the ending is added after the cut to 100 characters, so a long title cannot
    // lose it.
    base.replace(u'/', u'-').replace(u':', u'-');
    return firstCharacters(base, 100) + QStringLiteral(".desktop");
}

QByteArray FilesController::linkFile(const QString& name, const QUrl& url) {
    // Both values go in with a single arg() call, so a “%2” inside a page title stays as text and
    // is not replaced by the address. The encoded URL is pure ASCII, so reading it as Latin-1
    // loses nothing.
    return QStringLiteral("[Desktop Entry]\nType=Link\nName=%1\nURL=%2\nIcon=text-html\n")
        .arg(entryValue(name), entryValue(QString::fromLatin1(url.toEncoded())))
        .toUtf8();
}

// Fetches the link through the download service and places the outcome in the folder: the fetched
// file itself, or a link file if it was a web page. Without the service nothing happens.
void FilesController::download(const QUrl& url, const std::optional<QString>& title, const QString& folder) {
    QString shown;
    if (title && !title->isEmpty())
        shown = *title;
    else if (!url.host().isEmpty())
        shown = url.host(QUrl::FullyEncoded);
    else
        //: Files: what a dropped link without a name or host is called in “Downloading “link”…”
        shown = tr("link");
    if (!m_services.download)
        return;
    QPointer<FilesController> self(this);
    // The service is copied so that the operation holds its own and does not reach into the
    // controller while the worker runs it.
    auto fetch = m_services.download;
    run(QStringLiteral("Download"), tr("Downloading “%1”…").arg(shown),
        [fetch, url, title, shown, folder, resolve = conflictResolver()](FileWorker& worker) {
            return continueOn(
                       fetch(url, folder), &worker,
                       [&worker, url, title, shown, folder, resolve](const FileDownloader::Result& fetched) {
                           if (!fetched) {
                               //: Files: the second value is the system’s message
                               const QString text =
                                   tr("“%1” could not be downloaded: %2")
                                       .arg(shown, FileDownloader::description(fetched.error()));
                               return QtFuture::makeReadyFuture(FileWorker::Result{{}, {text}, false});
                           }
                           // Parameters after the semicolon are cut off before comparing, so
                           // “text/html; charset=utf-8” counts as a page too.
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
                                                             tr("“%1” could not be downloaded: %2")
                                                                 .arg(shown, QString::fromStdString(
                                                                                 file.error().message()));
                                                         return QtFuture::makeReadyFuture(
                                                             FileWorker::Result{{}, {text}, false});
                                                     }
                                                     return worker.place(*file, name, folder, resolve);
                                                 })
                                   .unwrap();
                           }
                           // The name comes from the address reported with the download, and from
                           // the dropped one if that path ends in a slash and yields no name. A
                           // path such as /files/a.zip gives a.zip; any query is not part of it.
                           QString name = QFileInfo(fetched->url.path()).fileName();
                           if (name.isEmpty())
                               name = QFileInfo(url.path()).fileName();
                           return worker.place(fetched->file, name, folder, resolve);
                       })
                .unwrap();
        });
}

} // namespace brindlet
