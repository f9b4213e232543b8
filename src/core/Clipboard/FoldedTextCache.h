#pragma once

#include "core/Clipboard/Clip.h"

#include <QHash>
#include <QString>
#include <memory>
#include <mutex>

namespace brindlet {

// The folded search text of clips, kept between searches: folding every clip again at each
// keystroke costs far more than matching. An entry holds the very text it was made from and is used
// only while the clip still has that text and name, so an edit or a rename never finds a stale one.
// Copies share their entries; safe from any thread. Two caches always compare equal: it is no part
// of the value that holds it.
class FoldedTextCache {
public:
    FoldedTextCache();

    // The folded name and start of the clip's text, as searches match them.
    QString folded(const Clip& clip, qsizetype prefix) const;
    // Lets go of entries of clips that are gone, once they are many.
    void prune(const QList<Clip>& clips) const;

    friend bool operator==(const FoldedTextCache&, const FoldedTextCache&) { return true; }

private:
    struct Entry {
        QString text; // shares the clip's text: its address tells whether the clip still has it
        std::optional<QString> name;
        QString folded;
    };
    struct State {
        std::mutex mutex;
        QHash<QString, Entry> entries;
    };
    std::shared_ptr<State> m_state;
};

} // namespace brindlet
