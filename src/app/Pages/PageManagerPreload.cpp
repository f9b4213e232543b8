#include "app/Environment/AppShell.h"
#include "app/Pages/PageManager.h"
#include "app/Web/PageView.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/Clock.h"

#include <QPointer>
#include <QSet>
#include <limits>

namespace brindlet {

void PageManager::startPreloading() {
    QSet<QString> shown;
    if (m_columns.visible)
        for (const ColumnID& column : m_columns.visible())
            if (const std::optional<QString> id = PageColumn::pageColumnID(column))
                shown.insert(*id);
    const QList<PageColumn> columns = m_services.settings.value(Setting::pageColumns());
    QStringList queue;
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
    const double idle =
        m_services.idleSeconds ? m_services.idleSeconds() : std::numeric_limits<double>::infinity();
    if (!panelClosed || idle < preloadIdle) {
        m_preloadTimer = m_services.clock.schedule(panelClosed ? preloadRetryClosed : preloadRetryShown,
                                                   false, 0, [this] { preloadNext(); });
        return;
    }
    const QString id = m_preloadQueue.takeFirst();
    const std::optional<PageEntry> entry = page(id);
    if (!entry || liveView(id)) {
        preloadNext();
        return;
    }
    PageView& made = view(*entry);
    // A page the user has not looked at yet is the first to be let go.
    m_lastViewed.remove(id);
    QPointer<PageManager> self(this);
    made.onFinishedLoading = [self, raw = &made] {
        const QPointer<PageManager> manager = self; // clearing the callback ends this closure
        raw->onFinishedLoading = {};
        if (manager)
            manager->preloadNext();
    };
    QPointer<PageView> loading(&made);
    m_preloadTimer = m_services.clock.schedule(preloadLongest, false, 0, [this, loading] {
        if (!loading || !loading->onFinishedLoading)
            return;
        loading->onFinishedLoading = {};
        preloadNext();
    });
}

} // namespace brindlet
