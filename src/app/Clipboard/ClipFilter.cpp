#include "app/Clipboard/ClipFilter.h"

#include "core/Text/SearchQuery.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace brindlet {

ClipFilter::ClipFilter(QObject* parent) : QObject(parent) {}

ClipFilter::~ClipFilter() {
    cancel();
}

ClipFilter::Among ClipFilter::among(const ClipHistory& history, const SearchQuery& query,
                                    const std::optional<QString>& listID) const {
    // A clip that holds every word of the search holds every word it adds to.
    const auto narrows = [&](const QStringList& before) {
        return std::ranges::all_of(before, [&](const QString& word) {
            return std::ranges::any_of(query.words(), [&](const QString& now) { return now.contains(word); });
        });
    };
    if (!m_last || m_last->revision != history.revision() || m_last->listID != listID ||
        !narrows(m_last->words))
        return {history.search(SearchQuery(), listID), query};
    QStringList left;
    for (const QString& word : query.words())
        if (!m_last->words.contains(word))
            left.append(word);
    // Folded words fold to themselves.
    return {m_last->clips, SearchQuery(left.join(u' '))};
}

ClipFilter::Found ClipFilter::remembered(const ClipHistory& history, const SearchQuery& query,
                                         const std::optional<QString>& listID, QList<Clip> clips) const {
    return Found{history.revision(), listID, query.words(), std::move(clips)};
}

QList<Clip> ClipFilter::matches(const ClipHistory& history, const SearchQuery& query,
                                const std::optional<QString>& listID) {
    const Among among = this->among(history, query, listID);
    QList<Clip> clips = ClipHistory::searchWithin(among.clips, among.query);
    m_last = remembered(history, query, listID, clips);
    return clips;
}

void ClipFilter::cancel() {
    ++m_generation;
    if (m_running) {
        m_running->store(true);
        m_running.reset();
    }
}

void ClipFilter::search(const ClipHistory& history, const SearchQuery& query,
                        const std::optional<QString>& listID) {
    cancel();
    const quint64 generation = m_generation;
    Among among = this->among(history, query, listID);
    if (among.query.isEmpty() || history.searchSize(listID, inlineLimit) <= inlineLimit) {
        QList<Clip> clips = ClipHistory::searchWithin(among.clips, among.query);
        m_last = remembered(history, query, listID, clips);
        emit found(m_last->clips);
        return;
    }
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    m_running = cancelled;
    Found last = remembered(history, query, listID, {});
    // Watched rather than continued: a search that ends at once still reports from the event
    // loop, never inside the caller's refresh.
    auto* watcher = new QFutureWatcher<QList<Clip>>(this);
    connect(watcher, &QFutureWatcher<QList<Clip>>::finished, this,
            [this, watcher, generation, cancelled, last = std::move(last)]() mutable {
                watcher->deleteLater();
                // A newer search means this result is stale (or was cut short when cancelled).
                if (generation != m_generation || cancelled->load())
                    return;
                m_running.reset();
                last.clips = watcher->result();
                m_last = std::move(last);
                emit found(m_last->clips);
            });
    // Copies: the main thread's later changes never reach the search.
    watcher->setFuture(QtConcurrent::run([among = std::move(among), cancelled] {
        return ClipHistory::searchWithin(among.clips, among.query, [cancelled] { return cancelled->load(); });
    }));
}

} // namespace brindlet
