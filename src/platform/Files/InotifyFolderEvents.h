#pragma once

#include "platform/Files/FolderEvents.h"

#include <QHash>
#include <memory>

class QSocketNotifier;

namespace brindlet {

// One inotify instance for all folders (each instance costs one of the user's few), read when the
// main loop sees it ready. Sees writes in place and moves of the folder itself, and volumes
// mounted and unmounted.
class InotifyFolderEvents : public FolderEvents {
    Q_OBJECT

public:
    explicit InotifyFolderEvents(QObject* parent = nullptr);
    ~InotifyFolderEvents() override;

    int watch(const QString& path) override;
    void unwatch(int id) override;

    // Reads what is waiting; the notifier calls it, a benchmark may too.
    void readEvents();

private:
    void readMounts();

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    // The mount table, which wakes its reader when a volume comes or goes (inotify does not see it).
    int m_mountsFd = -1;
    std::unique_ptr<QSocketNotifier> m_mountsNotifier;
    QHash<int, int> m_holders; // watch descriptor -> watches handed out
};

} // namespace brindlet
