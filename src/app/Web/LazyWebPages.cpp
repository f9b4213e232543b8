#include "app/Web/LazyWebPages.h"

#include "app/Web/PageView.h"
#include "app/Web/UnavailableWebPages.h"
#include "app/Web/WebEngine.h"
#include "app/Web/WebEngineLoader.h"
#include "platform/Web/WebStoreFolders.h"

namespace brindlet {

LazyWebPages::LazyWebPages(QString dataFolder, QString cacheBase, Clock& clock, const TestPages* testPages,
                           const Displays* displays, std::shared_ptr<WindowManager> windowManager)
    : m_dataFolder(std::move(dataFolder)), m_cacheBase(std::move(cacheBase)), m_clock(clock),
      m_testPages(testPages), m_displays(displays), m_windowManager(std::move(windowManager)) {}

LazyWebPages::~LazyWebPages() = default;

WebPages& LazyWebPages::pages() {
    if (!m_pages) {
        WebEngine* engine = WebEngineLoader::engine();
        if (!engine && !WebEngineLoader::unavailableReason().isEmpty()) {
            m_pages =
                std::make_unique<UnavailableWebPages>(WebEngineLoader::unavailableReason(), m_dataFolder);
            return *m_pages;
        }
        // Without its web module the installation is broken: no page could ever show.
        if (!engine)
            qFatal("Brindlet cannot show web pages: its web module is missing or damaged (%s)",
                   qPrintable(WebEngineLoader::modulePath()));
        m_pages =
            engine->makePages(m_dataFolder, m_cacheBase, m_clock, m_testPages, m_displays, m_windowManager);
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

QList<QUuid> LazyWebPages::storeIDs() const {
    if (m_pages)
        return m_pages->storeIDs();
    // No store is open before the engine is loaded: the folders tell them all.
    return WebStoreFolders::storeIDs(m_dataFolder);
}

bool LazyWebPages::removeStore(const QUuid& store) {
    return pages().removeStore(store);
}

} // namespace brindlet
