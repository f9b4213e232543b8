/*
 * Turns the kernel's inotify records into one changed signal per watched folder, and changes of
 * the mount table into mountsChanged. Socket notifiers on the two descriptors drive it from the
 * event loop; readEvents drains the queue, groups names by watch descriptor and emits only
 * afterwards. Those descriptors double as the ids given to callers, and m_holders counts how often
 * each was handed out. Without an inotify instance, watch returns -1 and mounts are not followed
 * either.
 */
#include "platform/Files/InotifyFolderEvents.h"
#include "core/Log.h"
#include "platform/Files/NativePath.h"

#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace brindlet {

namespace {

// IN_ONLYDIR makes adding a watch fail for anything but a folder, and IN_EXCL_UNLINK ends the
// events of files that were unlinked but are still open.
constexpr uint32_t watchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                   IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR |
                                   IN_EXCL_UNLINK;

} // namespace

InotifyFolderEvents::InotifyFolderEvents(QObject* parent)
    : FolderEvents(parent), m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (m_fd < 0) {
        qCWarning(Log::app()) << "Folders cannot be watched:" << qt_error_string(errno);
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &InotifyFolderEvents::readEvents);
    // A change of the table shows as an exceptional condition until the table is read again.
    m_mountsFd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (m_mountsFd < 0)
        return;
    readMounts();
    m_mountsNotifier = std::make_unique<QSocketNotifier>(m_mountsFd, QSocketNotifier::Exception);
    connect(m_mountsNotifier.get(), &QSocketNotifier::activated, this, [this] {
        readMounts();
        emit mountsChanged();
    });
}

InotifyFolderEvents::~InotifyFolderEvents() {
    // The notifiers go first, while the descriptors they listen on are still open.
    m_notifier.reset();
    m_mountsNotifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_mountsFd >= 0)
        ::close(m_mountsFd);
}

void InotifyFolderEvents::readMounts() {
    char buffer[16 * 1024];
    if (::lseek(m_mountsFd, 0, SEEK_SET) != 0)
        return;
    for (;;) {
        const ssize_t length = ::read(m_mountsFd, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            return;
    }
}

int InotifyFolderEvents::watch(const QString& path) {
    if (m_fd < 0)
        return -1;
    // For a folder already watched the kernel returns the same descriptor, hence the count below.
    // A path that cannot be encoded is passed as an empty one, which the kernel refuses.
    const int wd =
        ::inotify_add_watch(m_fd, NativePath::encode(path).value_or(QByteArray()).constData(), watchedEvents);
    if (wd < 0)
        return -1;
    ++m_holders[wd];
    return wd;
}

void InotifyFolderEvents::unwatch(int id) {
    // An id whose watch the kernel already dropped has no count left, so a late unwatch of it does
    // nothing.
    const auto holders = m_holders.find(id);
    if (holders == m_holders.end())
        return;
    if (--*holders > 0)
        return;
    m_holders.erase(holders);
    ::inotify_rm_watch(m_fd, id);
}

void InotifyFolderEvents::readEvents() {
    QHash<int, QStringList> batch;
    QList<int> order;
    bool overflow = false;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            break;
        for (const char* at = buffer; at < buffer + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // Steps past the record and its padded name before any of the branches below can
            // continue the loop.
            at += sizeof(inotify_event) + event->len;
            if (event->mask & IN_Q_OVERFLOW) {
                overflow = true;
                continue;
            }
            if (event->mask & IN_IGNORED) {
                // The kernel dropped the watch (the folder is gone); its holders learn it below.
                m_holders.remove(event->wd);
                continue;
            }
            if (!batch.contains(event->wd))
                order.append(event->wd);
            QStringList& names = batch[event->wd];
            // An empty name stands for the folder itself. A record without a name, such as a
            // change of the folder's own attributes, adds nothing, yet the folder is already in
            // the batch and is reported with an empty list.
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF))
                names.append(QString());
            else if (event->len > 0)
                names.append(NativePath::decode(event->name));
        }
    }
    // Records were lost, so the batch is incomplete: it is dropped whole in favour of this one
    // signal.
    if (overflow) {
        emit overflowed();
        return;
    }
    for (int wd : std::as_const(order)) {
        QStringList names = batch.value(wd);
        // The folder itself changed: its owner lists it anew, whatever else was seen.
        if (names.contains(QString()))
            names.clear();
        else
            names.removeDuplicates();
        emit changed(wd, names);
    }
}

} // namespace brindlet
