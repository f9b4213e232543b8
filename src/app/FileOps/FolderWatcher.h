#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace brindlet {

class FolderEvents;

// Calls its action on the main thread when something changes directly inside one folder or the
// folder itself is renamed, moved or deleted. It watches the path, not the folder first found
// there: while nothing is at the path it watches the nearest folder above, and calls the action
// again once a folder is back under that name (made anew, or renamed into place). Every symbolic
// link on the way, those in links' targets too, is followed to wherever it points now: re-pointed,
// removed or replaced, the folder at the path is watched anew; a link whose target is not there
// yet waits for it. It only says that something changed; the owner decides what to
// reload. A volume mounted or unmounted on the path, or above it, counts as the folder replaced.
// Main thread only.
class FolderWatcher : public QObject {
    Q_OBJECT

public:
    // The names that changed; empty when everything may have (the folder itself, lost notices).
    using Action = std::function<void(const QStringList& names)>;

    FolderWatcher(FolderEvents& events, const QString& path, Action onChange);
    ~FolderWatcher() override;

    // The folder's path with links resolved as they point now.
    const QString& path() const { return m_path; }
    bool isWatching() const { return m_started; }
    // Whether a folder is at the path now, as far as the watch knows.
    bool seesFolder() const { return m_id >= 0; }

    // Does nothing when already watching.
    void start();
    // Safe when not started and when called twice.
    void stop();

private:
    // Watches the folder at the path, else the nearest folder above it that exists.
    void arm();
    void armOnce();
    void disarm();
    // Whether the path and the folders watched on its way hold the folders they held when watched.
    bool sameFolders() const;
    void folderChanged(int id, const QStringList& names);

    FolderEvents& m_events;
    QString m_named; // the path as given, links and all
    QString m_path;
    Action m_onChange;
    bool m_started = false;
    int m_id = -1;      // the folder at the path
    int m_aboveId = -1; // while the path is empty: the nearest folder above that exists
    QString m_abovePath;
    QString m_awaited; // the name in that folder that leads to the path
    // The volume and inode of the folder at the path when it was watched.
    std::optional<std::pair<quint64, quint64>> m_folder;
    // The folders holding the symbolic links on the way, each with the link's name.
    QList<std::pair<int, QString>> m_linkWatches;
    // Each folder watched on the way (links' folders, the one above), with its volume and inode then.
    QList<std::pair<QString, std::optional<std::pair<quint64, quint64>>>> m_held;
};

} // namespace brindlet
