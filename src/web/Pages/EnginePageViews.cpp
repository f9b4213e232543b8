/*
 * Makes each page view in the profile of the store asked for, registers it with the stores as a
 * user of that store and, if there is a PagePopups, lets that adopt it.
 */
#include "web/Pages/EnginePageViews.h"

#include "core/Pages/PageRules.h"
#include "web/Pages/PagePopups.h"
#include "web/Pages/TestPageScheme.h"
#include "web/Pages/WebPageView.h"
#include "web/Web/WebStores.h"

#include <QWebEngineProfile>

namespace brindlet {

EnginePageViews::EnginePageViews(WebStores& stores, const Clock& clock, TestPageScheme* testPages,
                                 PagePopups* popups)
    : m_stores(stores), m_clock(clock), m_testPages(testPages), m_popups(popups) {}

std::unique_ptr<PageView> EnginePageViews::make(const QString& pageID, const std::optional<QUuid>& store) {
    QWebEngineProfile* profile = m_stores.profile(store);
    // An earlier view may already have equipped this profile, so the handler is installed only if
    // none is there.
    if (m_testPages && !profile->urlSchemeHandler(PageRules::testScheme.toLatin1()))
        profile->installUrlSchemeHandler(PageRules::testScheme.toLatin1(), m_testPages);
    auto view = std::make_unique<WebPageView>(pageID, profile, m_clock);
    view->store = store;
    m_stores.addUser(store, view.get());
    if (m_popups)
        m_popups->adopt(*view);
    return view;
}

} // namespace brindlet
