#include "app/FileOps/FolderWatcher.h"
#include "platform/Files/FolderEvents.h"

#include <QDir>
#include <QFileInfo>

namespace brindlet {

FolderWatcher::FolderWatcher(FolderEvents& events, const QString& path, Action onChange)
    : m_events(events), m_onChange(std::move(onChange)) {
    const QString resolved = QFileInfo(path).canonicalFilePath();
    m_path = resolved.isEmpty() ? QDir::cleanPath(path) : resolved;
}

FolderWatcher::~FolderWatcher() {
    stop();
}

void FolderWatcher::start() {
    if (m_id >= 0)
        return;
    m_id = m_events.watch(m_path);
    if (m_id < 0)
        return;
    connect(&m_events, &FolderEvents::changed, this, [this](int id, const QStringList& names) {
        if (id == m_id)
            m_onChange(names);
    });
    connect(&m_events, &FolderEvents::overflowed, this, [this] { m_onChange({}); });
}

void FolderWatcher::stop() {
    if (m_id < 0)
        return;
    disconnect(&m_events, nullptr, this, nullptr);
    m_events.unwatch(std::exchange(m_id, -1));
}

} // namespace brindlet
