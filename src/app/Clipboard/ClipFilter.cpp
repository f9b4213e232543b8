#include "app/Clipboard/ClipFilter.h"

#include "core/Text/SearchQuery.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace brindlet {

ClipFilter::ClipFilter(QObject* parent) : QObject(parent) {}

ClipFilter::~ClipFilter() {
    cancel();
}

QList<Clip> ClipFilter::matches(const ClipHistory& history, const SearchQuery& query,
                                const std::optional<QString>& listID) {
    return history.search(query, listID);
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
    if (query.isEmpty() || history.searchSize(listID, inlineLimit) <= inlineLimit) {
        emit found(matches(history, query, listID));
        return;
    }
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    m_running = cancelled;
    // A copy: the main thread's later changes never reach the search.
    const ClipHistory copy = history;
    // Watched rather than continued: a search that ends at once still reports from the event
    // loop, never inside the caller's refresh.
    auto* watcher = new QFutureWatcher<QList<Clip>>(this);
    connect(watcher, &QFutureWatcher<QList<Clip>>::finished, this, [this, watcher, generation, cancelled] {
        watcher->deleteLater();
        // A newer search means this result is stale (or was cut short when cancelled).
        if (generation != m_generation || cancelled->load())
            return;
        m_running.reset();
        emit found(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([copy, query, listID, cancelled] {
        return copy.search(query, listID, [cancelled] { return cancelled->load(); });
    }));
}

} // namespace brindlet
