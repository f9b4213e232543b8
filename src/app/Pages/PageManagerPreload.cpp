/*
 * Loads pages in the background, one at a time, while the panel is closed and the user is idle.
 * startPreloading builds the queue and preloadNext works it off, calling itself again after each
 * load, skipped page or retry delay. Low power empties the queue, which ends the run until
 * startPreloading is called again.
 */
#include "app/Environment/AppShell.h"
#include "app/Pages/PageManager.h"
#include "app/Web/PageView.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/Clock.h"

#include <QSet>
#include <limits>
#include <memory>

namespace brindlet {

void PageManager::startPreloading() {
    QSet<QString> shown;
    if (m_columns.visible)
        for (const ColumnID& column : m_columns.visible())
            if (const std::optional<QString> id = PageColumn::pageColumnID(column))
                shown.insert(*id);
    const QList<PageColumn> columns = m_services.settings.value(Setting::pageColumns());
    QStringList queue;
    // Two passes put the pages of shown columns first, each pass in stored order. With columns A,
    // B and C and only B shown, the order is B, A, C, and limit() then cuts the tail.
    for (const bool visible : {true, false})
        for (const PageColumn& column : columns)
            if (shown.contains(column.id) == visible)
                for (const PageEntry& page : column.pages)
                    queue.append(page.id);
    m_preloadQueue = queue.mid(0, limit());
    preloadNext();
}

void PageManager::preloadNext() {
    if (m_preloadQueue.isEmpty())
        return;
    if (m_services.lowPower && m_services.lowPower()) {
        m_preloadQueue.clear();
        return;
    }
    const bool panelClosed = !m_services.shell.panelShown();
    // Without an idle source the user counts as idle forever, so only an open panel holds the
    // preload back.
    const double idle =
        m_services.idleSeconds ? m_services.idleSeconds() : std::numeric_limits<double>::infinity();
    // Nothing has left the queue yet, so the retry starts with the same page.
    if (!panelClosed || idle < preloadIdle) {
        m_preloadTimer = m_services.clock.schedule(panelClosed ? preloadRetryClosed : preloadRetryShown,
                                                   false, 0, [this] { preloadNext(); });
        return;
    }
    const QString id = m_preloadQueue.takeFirst();
    const std::optional<PageEntry> entry = page(id);
    // A page that was removed since the queue was built, or that already has a view, is skipped at
    // once.
    if (!entry || liveView(id)) {
        preloadNext();
        return;
    }
    PageView& made = view(*entry);
    // A page the user has not looked at yet is the first to be let go.
    m_lastViewed.remove(id);
    // Whichever comes first, the load's end or the longest wait, goes on; a discarded view ends
    // the connection and so the wait.
    auto waiting = std::make_shared<QMetaObject::Connection>();
    *waiting = connect(&made, &PageView::finishedLoading, this, [this, waiting] {
        disconnect(*waiting);
        preloadNext();
    });
    // disconnect returns true only while the connection still exists, so a timer that fires after
    // the load ended does not advance the queue a second time.
    m_preloadTimer = m_services.clock.schedule(preloadLongest, false, 0, [this, waiting] {
        if (disconnect(*waiting))
            preloadNext();
    });
}

} // namespace brindlet
