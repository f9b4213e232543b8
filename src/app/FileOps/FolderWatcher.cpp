#include "app/FileOps/FolderWatcher.h"
#include "platform/Files/FolderEvents.h"
#include "platform/Files/NativePath.h"

#include <QDir>
#include <sys/stat.h>

namespace brindlet {

namespace {

// By the path's own bytes throughout: Qt's file names lose those of a name that is not UTF-8.
std::optional<struct stat> statusOf(const QString& path, bool followLink) {
    const auto native = NativePath::encode(path);
    struct stat status {};
    if (!native || (followLink ? ::stat : ::lstat)(native->constData(), &status) != 0)
        return std::nullopt;
    return status;
}

// The volume and inode of the folder at the path, links followed; none when nothing is there.
std::optional<std::pair<quint64, quint64>> folderAt(const QString& path) {
    const auto status = statusOf(path, true);
    if (!status)
        return std::nullopt;
    return std::pair{quint64(status->st_dev), quint64(status->st_ino)};
}

bool isLink(const QString& path) {
    const auto status = statusOf(path, false);
    return status && S_ISLNK(status->st_mode);
}

QString resolved(const QString& path) {
    return NativePath::canonical(path).value_or(path);
}

// The folder that holds the path, by its text alone; "/" holds itself.
QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString nameOf(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

FolderWatcher::FolderWatcher(FolderEvents& events, const QString& path, Action onChange)
    : m_events(events), m_named(QDir::cleanPath(path)), m_onChange(std::move(onChange)) {
    m_path = resolved(m_named);
}

FolderWatcher::~FolderWatcher() {
    stop();
}

void FolderWatcher::start() {
    if (m_started)
        return;
    m_started = true;
    connect(&m_events, &FolderEvents::changed, this, &FolderWatcher::folderChanged);
    connect(&m_events, &FolderEvents::overflowed, this, [this] {
        // A notice of the folder itself may be among those lost.
        disarm();
        arm();
        m_onChange({});
    });
    // A volume mounted on the path or above it, or taken away, puts another folder there.
    connect(&m_events, &FolderEvents::mountsChanged, this, [this] {
        if (folderAt(m_named) == m_folder)
            return;
        disarm();
        arm();
        m_onChange({});
    });
    arm();
}

void FolderWatcher::stop() {
    if (!m_started)
        return;
    m_started = false;
    disconnect(&m_events, nullptr, this, nullptr);
    disarm();
}

void FolderWatcher::arm() {
    m_path = resolved(m_named);
    m_folder = folderAt(m_named);
    // Each link on the path, watched in its folder: another target or a folder in its place
    // changes what the path names.
    for (QString at = m_named; parentOf(at) != at; at = parentOf(at)) {
        if (!isLink(at))
            continue;
        if (const int id = m_events.watch(parentOf(at)); id >= 0)
            m_linkWatches.append({id, nameOf(at)});
    }
    m_id = m_events.watch(m_path);
    if (m_id >= 0)
        return;
    for (QString below = m_path;;) {
        const QString above = parentOf(below);
        if (above == below)
            break;
        if (const int id = m_events.watch(above); id >= 0) {
            m_aboveId = id;
            m_awaited = nameOf(below);
            break;
        }
        below = above;
    }
    // The folder may have come back before the watch above began.
    m_id = m_events.watch(m_path);
    if (m_id >= 0 && m_aboveId >= 0)
        m_events.unwatch(std::exchange(m_aboveId, -1));
}

void FolderWatcher::disarm() {
    if (m_id >= 0)
        m_events.unwatch(std::exchange(m_id, -1));
    if (m_aboveId >= 0)
        m_events.unwatch(std::exchange(m_aboveId, -1));
    for (const auto& [id, name] : std::exchange(m_linkWatches, {}))
        m_events.unwatch(id);
}

void FolderWatcher::folderChanged(int id, const QStringList& names) {
    for (const auto& [linkId, name] : std::as_const(m_linkWatches)) {
        if (linkId == id && (names.isEmpty() || names.contains(name))) {
            disarm();
            arm();
            m_onChange({});
            return;
        }
    }
    if (id == m_id && m_id >= 0) {
        if (names.isEmpty()) {
            // The folder itself changed. A watch of the path answers the same watch while the same
            // folder is there; after a delete, a move or a replacing rename another folder or none.
            const int now = m_events.watch(m_path);
            m_events.unwatch(id);
            if (now != id) {
                m_id = now;
                if (now < 0)
                    arm();
            }
        }
        m_onChange(names);
        return;
    }
    if (id != m_aboveId || m_aboveId < 0 || !(names.isEmpty() || names.contains(m_awaited)))
        return;
    disarm();
    arm();
    // Quiet while the path is still empty: only a step on the way to it came back.
    if (m_id >= 0)
        m_onChange({});
}

} // namespace brindlet
