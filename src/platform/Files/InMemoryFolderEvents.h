/*
 * Hands out one id per path and counts its holders, so that a test's change() reaches listeners
 * only while at least one watch on that path is still held.
 */
#pragma once

#include "platform/Files/FolderEvents.h"

#include <QHash>

namespace brindlet {

// Watches nothing real: tests say what changed.
class InMemoryFolderEvents : public FolderEvents {
    Q_OBJECT

public:
    using FolderEvents::FolderEvents;

    int watch(const QString& path) override {
        // Ids start at 1, and a path keeps its id after its last unwatch, so watching it again
        // returns the same number.
        if (!m_ids.contains(path))
            m_ids.insert(path, int(m_ids.size()) + 1);
        ++m_holders[m_ids.value(path)];
        return m_ids.value(path);
    }
    void unwatch(int id) override {
        if (--m_holders[id] <= 0)
            m_holders.remove(id);
    }

    bool isWatched(const QString& path) const { return m_holders.contains(m_ids.value(path, -1)); }
    void change(const QString& path, const QStringList& names) {
        if (isWatched(path))
            emit changed(m_ids.value(path), names);
    }
    void overflow() { emit overflowed(); }
    void remount() { emit mountsChanged(); }

private:
    QHash<QString, int> m_ids;
    QHash<int, int> m_holders;
};

} // namespace brindlet
