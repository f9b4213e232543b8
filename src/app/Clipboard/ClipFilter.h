#pragma once

#include "core/Clipboard/Clip.h"
#include "core/Clipboard/ClipHistory.h"

#include <QList>
#include <QObject>
#include <atomic>
#include <memory>
#include <optional>

namespace brindlet {

class SearchQuery;

// The search of the clipboard's lists, for the column and the history window alike: the clips of
// a list (none: of the whole history), in its order, whose name or text holds every word of the
// search. A search that would read much text runs on another thread over a copy of the history,
// so typing never waits for it; a newer search drops the result of the one before. Main thread.
class ClipFilter : public QObject {
    Q_OBJECT

public:
    // Searches reading more UTF-8 bytes than this run on another thread.
    static constexpr qint64 inlineLimit = 524'288;

    explicit ClipFilter(QObject* parent = nullptr);
    ~ClipFilter() override;

    // The matches, found at once on this thread.
    static QList<Clip> matches(const ClipHistory& history, const SearchQuery& query,
                               const std::optional<QString>& listID);
    // Answers through found(): before returning when the search is small, later otherwise. Drops
    // the search under way.
    void search(const ClipHistory& history, const SearchQuery& query, const std::optional<QString>& listID);
    // Drops the search under way: its result never comes.
    void cancel();
    // Whether a search is running on another thread.
    bool isSearching() const { return m_running != nullptr; }

signals:
    void found(const QList<Clip>& clips);

private:
    quint64 m_generation = 0;
    std::shared_ptr<std::atomic_bool> m_running;
};

} // namespace brindlet
