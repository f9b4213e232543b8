/*
 * Connects folder notifications to the application index: it watches the folders the index depends
 * on and marks the index stale when one changes. The scan itself is left to the index's next
 * question. The event source is held by reference and must outlive this object, which gives its
 * watches back on destruction.
 */
#include "platform/Apps/ApplicationIndexWatcher.h"

#include "platform/Apps/ApplicationIndex.h"
#include "platform/Files/FolderEvents.h"

#include <QFileInfo>
#include <QSet>

namespace brindlet {

ApplicationIndexWatcher::ApplicationIndexWatcher(FolderEvents& events,
                                                 std::shared_ptr<ApplicationIndex> index, QObject* parent)
    : QObject(parent), m_events(events), m_index(std::move(index)) {
    QStringList folders = m_index->folders();
    // The folder is watched rather than the file, so a list created or replaced later is noticed
    // as well.
    for (const QString& list : m_index->mimeApps())
        folders.append(QFileInfo(list).absolutePath());
    QSet<QString> seen;
    for (const QString& folder : std::as_const(folders)) {
        if (seen.contains(folder) || !QFileInfo(folder).isDir())
            continue;
        seen.insert(folder);
        const int id = m_events.watch(folder);
        // A negative id is not kept, and a repeated one is stored once so that it is given back
        // once.
        if (id >= 0 && !m_watches.contains(id))
            m_watches.append(id);
    }
    connect(&m_events, &FolderEvents::changed, this, [this](int id, const QStringList&) {
        if (m_watches.contains(id))
            m_index->markStale();
    });
    // An overflow carries no watch id, so a change in one of our folders may have been missed and
    // the index is taken as stale.
    connect(&m_events, &FolderEvents::overflowed, this, [this] { m_index->markStale(); });
}

ApplicationIndexWatcher::~ApplicationIndexWatcher() {
    for (const int id : std::as_const(m_watches))
        m_events.unwatch(id);
}

} // namespace brindlet
