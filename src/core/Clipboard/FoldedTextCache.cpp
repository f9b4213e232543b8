/*
 * Keeps one folded text per clip id in a mutex-guarded table, filled on a miss and trimmed by
 * prune().
 */
#include "core/Clipboard/FoldedTextCache.h"

#include "core/Text/SearchQuery.h"

#include <QSet>

namespace brindlet {

FoldedTextCache::FoldedTextCache() : m_state(std::make_shared<State>()) {}

QString FoldedTextCache::folded(const Clip& clip, qsizetype prefix) const {
    {
        std::lock_guard lock(m_state->mutex);
        const auto found = m_state->entries.constFind(clip.id);
        if (found != m_state->entries.cend() && found->text.constData() == clip.text.constData() &&
            found->text.size() == clip.text.size() && found->name == clip.name)
            return found->folded;
    }
    // Folding runs outside the lock so other threads need not wait for it. Two may fold the same
    // clip at once; the later insert replaces the earlier.
    QString folded = SearchQuery::fold(clip.name.value_or(QString()) + u'\n' + clip.text.left(prefix));
    std::lock_guard lock(m_state->mutex);
    m_state->entries.insert(clip.id, Entry{clip.text, clip.name, folded});
    return folded;
}

void FoldedTextCache::prune(const QList<Clip>& clips) const {
    std::lock_guard lock(m_state->mutex);
    // With 100 clips nothing is scanned until there are 165 entries, which spares most calls the
    // set of ids.
    if (m_state->entries.size() <= clips.size() + 64)
        return;
    QSet<QString> ids;
    ids.reserve(clips.size());
    for (const Clip& clip : clips)
        ids.insert(clip.id);
    m_state->entries.removeIf([&](const auto& entry) { return !ids.contains(entry.key()); });
}

} // namespace brindlet
