#pragma once

#include <QList>
#include <QObject>
#include <memory>

namespace brindlet {

class ApplicationIndex;
class FolderEvents;

// Keeps an application index current: a change in its applications folders or beside its
// mimeapps.list files (an application installed or removed, a default chosen) has it read again on
// its next use. Folders missing at the start are not watched.
class ApplicationIndexWatcher : public QObject {
    Q_OBJECT

public:
    ApplicationIndexWatcher(FolderEvents& events, std::shared_ptr<ApplicationIndex> index,
                            QObject* parent = nullptr);
    ~ApplicationIndexWatcher() override;

private:
    FolderEvents& m_events;
    std::shared_ptr<ApplicationIndex> m_index;
    QList<int> m_watches;
};

} // namespace brindlet
