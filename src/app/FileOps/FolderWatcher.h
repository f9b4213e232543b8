#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace brindlet {

class FolderEvents;

// Calls its action on the main thread when something changes directly inside one folder or the
// folder itself is renamed, moved or deleted. It only says that something changed; the owner decides
// what to reload. Main thread only.
class FolderWatcher : public QObject {
    Q_OBJECT

public:
    // The names that changed; empty when everything may have (the folder itself, lost notices).
    using Action = std::function<void(const QStringList& names)>;

    FolderWatcher(FolderEvents& events, const QString& path, Action onChange);
    ~FolderWatcher() override;

    // The folder's path with links resolved, fixed at creation.
    const QString& path() const { return m_path; }
    bool isWatching() const { return m_id >= 0; }

    // Does nothing when already watching.
    void start();
    // Safe when not started and when called twice.
    void stop();

private:
    FolderEvents& m_events;
    QString m_path;
    Action m_onChange;
    int m_id = -1;
};

} // namespace brindlet
