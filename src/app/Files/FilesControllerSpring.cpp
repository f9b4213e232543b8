/*
 * Lets a drag lead the column into other folders and tabs, and brings the column back if the drag
 * ends without a drop. dragHovering() numbers the drag, and the first spring move saves the
 * selected tab and all tab paths under that number. dragLeft() schedules the end, which hands the
 * number to springDragEnded() to restore them. dragDropped() discards the saved origin instead, so
 * the column stays where the drag led it.
 */
#include "app/Files/FilesController.h"

#include "core/Timers/Clock.h"

#include <QDir>
#include <QFileInfo>

namespace brindlet {

namespace {

QString standardFolder(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    // Resolving links lets two routes to one folder compare equal. The result is empty for a path
    // that doesn't exist, so the cleaned path is used then.
    const QString resolved = QFileInfo(clean).canonicalFilePath();
    return resolved.isEmpty() ? clean : resolved;
}

bool sameFolder(const std::optional<QString>& a, const QString& b) {
    return a && standardFolder(*a) == standardFolder(b);
}

} // namespace

// The origin of a drag is taken once, before its first move.
void FilesController::rememberSpringOrigin(int drag) {
    if (m_springOrigin && m_springOrigin->drag == drag)
        return;
    m_springOrigin = SpringOrigin{selectedTabId(), m_paths, drag};
}

void FilesController::springNavigate(const QString& folder, int drag) {
    if (sameFolder(currentFolder(), folder))
        return;
    rememberSpringOrigin(drag);
    navigate(folder);
    usage(QStringLiteral("files.springPath"));
}

void FilesController::springOpenFolder(const QString& folder, int drag) {
    const std::optional<QString> root = rootPath();
    if (!root || !isInside(folder, *root) || sameFolder(currentFolder(), folder))
        return;
    rememberSpringOrigin(drag);
    showFolder(folder);
    usage(QStringLiteral("files.springFolder"));
}

void FilesController::springOpenTab(const QString& id, int drag) {
    if (id == selectedTabId() || !tabExists(id))
        return;
    rememberSpringOrigin(drag);
    selectTab(id);
    usage(QStringLiteral("files.springTab"));
}

void FilesController::springDragEnded(int drag) {
    if (!m_springOrigin || m_springOrigin->drag != drag)
        return;
    const SpringOrigin origin = *std::exchange(m_springOrigin, std::nullopt);
    const QString selected = selectedTabId();
    if (origin.tab == selected && origin.paths == m_paths)
        return;
    if (!tabExists(origin.tab))
        return;
    // Both sets of tabs are needed: with A at "/x" before and A at "/y" and B at "/z" now, A
    // returns to "/x" and B loses its entry. Tabs closed meanwhile are skipped.
    QSet<QString> ids(m_paths.keyBegin(), m_paths.keyEnd());
    for (auto it = origin.paths.keyBegin(); it != origin.paths.keyEnd(); ++it)
        ids.insert(*it);
    for (const QString& id : std::as_const(ids)) {
        if (!tabExists(id))
            continue;
        if (origin.paths.contains(id))
            m_paths.insert(id, origin.paths.value(id));
        else
            m_paths.remove(id);
    }
    if (origin.tab != selected) {
        selectTab(origin.tab);
        return;
    }
    // The tab is the same and only its path went back, so no tab switch happens here and the
    // folder is loaded directly.
    m_selection.clear();
    m_awaitedSelection.clear();
    later([this] { load(); });
}

void FilesController::springOpenTab(const QString& id, const DraggingInfo&) {
    springOpenTab(id, dragHovering());
}

void FilesController::tabDragEnded(const DraggingInfo&) {
    dragLeft();
}

// A drag moving from one of the column's views to another leaves the first before it enters the
// next: the drag has ended only when none took it up again by the next turn of the event loop.
int FilesController::dragHovering() {
    m_dragEnd = {};
    if (!m_dragGoingOn) {
        m_dragGoingOn = true;
        ++m_dragNumber;
    }
    return m_dragNumber;
}

void FilesController::dragLeft() {
    if (!m_dragGoingOn)
        return;
    QPointer<FilesController> self(this);
    m_dragEnd = m_services.clock->schedule(0, false, 0, [self] {
        if (!self)
            return;
        self->m_dragGoingOn = false;
        self->m_draggedData = nullptr;
        self->m_dropFolders.clear();
        self->springDragEnded(self->m_dragNumber);
    });
}

void FilesController::dragDropped() {
    m_springOrigin.reset();
    m_dragEnd = {};
    m_dragGoingOn = false;
    m_draggedData = nullptr;
    m_dropFolders.clear();
}

} // namespace brindlet
