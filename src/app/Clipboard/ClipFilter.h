#pragma once

#include "core/Clipboard/Clip.h"
#include "core/Clipboard/ClipHistory.h"
#include "core/Text/SearchQuery.h"

#include <QList>
#include <QObject>
#include <atomic>
#include <memory>
#include <optional>

namespace brindlet {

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
    QList<Clip> matches(const ClipHistory& history, const SearchQuery& query,
                        const std::optional<QString>& listID);
    // Answers through found(): before returning when the search is small, later otherwise. Drops
    // the search under way.
    void search(const ClipHistory& history, const SearchQuery& query, const std::optional<QString>& listID);
    // Drops the search under way: its result never comes.
    void cancel();
    // Whether a search is running on another thread.
    bool isSearching() const { return m_running != nullptr; }
    // Lets go of the last matches, which a search that only adds to its words looks among.
    void forget() { m_last.reset(); }

signals:
    void found(const QList<Clip>& clips);

private:
    struct Found {
        quint64 revision;
        std::optional<QString> listID;
        QStringList words;
        QList<Clip> clips;
    };
    // The clips to look among and the words still to look for in them: when the search only adds
    // to the last one's words and the history is as it was, the last matches and the words they
    // were not searched for; else the whole list and every word.
    struct Among {
        QList<Clip> clips;
        SearchQuery query;
    };
    Among among(const ClipHistory& history, const SearchQuery& query,
                const std::optional<QString>& listID) const;
    Found remembered(const ClipHistory& history, const SearchQuery& query,
                     const std::optional<QString>& listID, QList<Clip> clips) const;

    std::optional<Found> m_last;
    quint64 m_generation = 0;
    std::shared_ptr<std::atomic_bool> m_running;
};

} // namespace brindlet
