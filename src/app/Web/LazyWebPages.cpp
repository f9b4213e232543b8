/*
 * Puts off loading the web engine until a call needs it. Calls that make a view or change stored
 * data go through pages(), which on first use builds m_pages from the values kept by the
 * constructor, and are then forwarded to it. storeIDs() and whenRemovalsWait() manage without it,
 * so listing the stores or setting the callback loads nothing.
 */
#include "app/Web/LazyWebPages.h"

#include "app/Web/PageView.h"
#include "app/Web/UnavailableWebPages.h"
#include "app/Web/WebEngine.h"
#include "app/Web/WebEngineLoader.h"
#include "platform/Web/WebStoreFolders.h"

#include <QCoreApplication>

namespace brindlet {

LazyWebPages::LazyWebPages(QString dataFolder, QString cacheBase, Clock& clock, const TestPages* testPages,
                           const Displays* displays, std::shared_ptr<WindowManager> windowManager)
    : m_dataFolder(std::move(dataFolder)), m_cacheBase(std::move(cacheBase)), m_clock(clock),
      m_testPages(testPages), m_displays(displays), m_windowManager(std::move(windowManager)) {}

LazyWebPages::~LazyWebPages() = default;

// Decided once: after a failed load the UnavailableWebPages object stays for the life of this one,
// and the loader is not asked again.
WebPages& LazyWebPages::pages() {
    if (!m_pages) {
        WebEngine* engine = WebEngineLoader::engine();
        if (engine) {
            m_pages = engine->makePages(m_dataFolder, m_cacheBase, m_clock, m_testPages, m_displays,
                                        m_windowManager);
        } else {
            // Without its web module (logged by the loader) the pages say why in their columns and
            // the rest of the program goes on.
            QString reason = WebEngineLoader::unavailableReason();
            if (reason.isEmpty())
                reason = QCoreApplication::translate(
                    "LazyWebPages", "Brindlet cannot show web pages: its web module is missing or damaged.");
            m_pages = std::make_unique<UnavailableWebPages>(reason, m_dataFolder);
        }
        // A callback set before the pages existed is handed over now.
        if (m_tellWaiting)
            m_pages->whenRemovalsWait(m_tellWaiting);
    }
    return *m_pages;
}

std::unique_ptr<PageView> LazyWebPages::make(const QString& pageID, const std::optional<QUuid>& store) {
    return pages().make(pageID, store);
}

void LazyWebPages::removeAll(const std::optional<QUuid>& store, std::function<void()> done) {
    pages().removeAll(store, std::move(done));
}

void LazyWebPages::removeSite(const std::optional<QUuid>& store, const QString& site,
                              const QList<QUrl>& origins, std::function<void()> done) {
    pages().removeSite(store, site, origins, std::move(done));
}

// Being const, this cannot call pages(), so it does not cause the engine to load.
QList<QUuid> LazyWebPages::storeIDs() const {
    if (m_pages)
        return m_pages->storeIDs();
    // No store is open before the engine is loaded: the folders tell them all.
    return WebStoreFolders::storeIDs(m_dataFolder);
}

// Can be the call that loads the engine, even when no view was ever made.
bool LazyWebPages::removeStore(const QUuid& store) {
    return pages().removeStore(store);
}

void LazyWebPages::whenRemovalsWait(std::function<void(const QString& reason)> tell) {
    // Kept as well as passed on, because pages() reads it if the pages are made after this call.
    m_tellWaiting = std::move(tell);
    // Stores made later get it as they are made.
    if (m_pages)
        m_pages->whenRemovalsWait(m_tellWaiting);
}

} // namespace brindlet
