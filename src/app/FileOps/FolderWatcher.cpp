#include "app/FileOps/FolderWatcher.h"
#include "platform/Files/FolderEvents.h"
#include "platform/Files/NativePath.h"

#include <QDir>
#include <algorithm>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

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

QString joined(const QString& folder, const QString& name) {
    return folder == u"/" ? u'/' + name : folder + u'/' + name;
}

std::optional<QString> linkTarget(const QString& path) {
    const auto native = NativePath::encode(path);
    if (!native)
        return std::nullopt;
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = ::readlink(native->constData(), target.data(), size_t(target.size()));
    if (length < 0 || length >= target.size())
        return std::nullopt;
    target.truncate(length);
    return NativePath::decode(target);
}

// What a path names now, step by step as the kernel walks it, every link followed, also those
// reached through another link's target.
struct Resolution {
    QString path;        // with links resolved as far as the path exists, the rest as written
    bool exists = false; // every step of it is there
    // Where nothing is yet: the folder and the name the walk stopped at.
    QString missingIn;
    QString missingName;
    QList<std::pair<QString, QString>> links; // each link on the way: its folder and its name
};

Resolution resolve(const QString& named) {
    constexpr int mostLinks = 40; // as the kernel's own limit
    Resolution walk;
    QStringList steps = named.split(u'/', Qt::SkipEmptyParts);
    QString at = named.startsWith(u'/') ? QStringLiteral("/") : QStringLiteral(".");
    while (!steps.isEmpty()) {
        const QString step = steps.takeFirst();
        if (step == u".")
            continue;
        if (step == u"..") {
            at = parentOf(at);
            continue;
        }
        const QString next = joined(at, step);
        const auto status = statusOf(next, false);
        const auto target = status && S_ISLNK(status->st_mode) && walk.links.size() < mostLinks
                                ? linkTarget(next)
                                : std::nullopt;
        if (!status || (S_ISLNK(status->st_mode) && !target)) {
            walk.missingIn = at;
            walk.missingName = step;
            walk.path = steps.isEmpty() ? next : next + u'/' + steps.join(u'/');
            return walk;
        }
        if (target) {
            walk.links.append({at, step});
            if (target->startsWith(u'/'))
                at = QStringLiteral("/");
            steps = target->split(u'/', Qt::SkipEmptyParts) + steps;
            continue;
        }
        at = next;
    }
    walk.path = at;
    walk.exists = true;
    return walk;
}

} // namespace

FolderWatcher::FolderWatcher(FolderEvents& events, const QString& path, Action onChange)
    : m_events(events), m_named(QDir::cleanPath(path)), m_onChange(std::move(onChange)) {
    m_path = resolve(m_named).path;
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
    // A volume mounted on the path or above it, or taken away, puts another folder there, or
    // under a folder the watch waits in or a link's folder.
    connect(&m_events, &FolderEvents::mountsChanged, this, [this] {
        if (sameFolders())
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
    // The step awaited may come while the watch for it begins: then the path is walked again.
    for (int round = 0;; ++round) {
        armOnce();
        if (m_aboveId < 0 || round == 3 || !statusOf(joined(m_abovePath, m_awaited), false))
            return;
        disarm();
    }
}

void FolderWatcher::armOnce() {
    const Resolution walk = resolve(m_named);
    m_path = walk.path;
    m_folder = folderAt(m_named);
    // Each link on the way, watched in its folder: another target or a folder in its place changes
    // what the path names.
    for (const auto& [folder, name] : walk.links) {
        if (const int id = m_events.watch(folder); id >= 0) {
            m_linkWatches.append({id, name});
            m_held.append({folder, folderAt(folder)});
        }
    }
    m_id = m_events.watch(m_path);
    if (m_id >= 0)
        return;
    // Nothing at the path (or nothing watchable): the nearest folder above where its next step
    // would appear, a link's target included.
    for (QString below = walk.exists ? m_path : joined(walk.missingIn, walk.missingName);;) {
        const QString above = parentOf(below);
        if (above == below)
            break;
        if (const int id = m_events.watch(above); id >= 0) {
            m_aboveId = id;
            m_abovePath = above;
            m_awaited = nameOf(below);
            m_held.append({above, folderAt(above)});
            break;
        }
        below = above;
    }
}

bool FolderWatcher::sameFolders() const {
    if (folderAt(m_named) != m_folder)
        return false;
    return std::ranges::all_of(m_held, [](const auto& held) { return folderAt(held.first) == held.second; });
}

void FolderWatcher::disarm() {
    if (m_id >= 0)
        m_events.unwatch(std::exchange(m_id, -1));
    if (m_aboveId >= 0)
        m_events.unwatch(std::exchange(m_aboveId, -1));
    for (const auto& [id, name] : std::exchange(m_linkWatches, {}))
        m_events.unwatch(id);
    m_held.clear();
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
                if (now < 0) {
                    disarm();
                    arm();
                }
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
