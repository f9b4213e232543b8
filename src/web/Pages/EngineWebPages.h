#pragma once

#include "app/Web/WebPages.h"

#include <memory>

namespace brindlet {

class Clock;
class Displays;
class EnginePageViews;
class PagePopups;
class TestPageScheme;
class TestPages;
class WebStores;
class WindowManager;

// The page views of the web engine with the profiles of their stores.
class EngineWebPages final : public WebPages {
public:
    EngineWebPages(const QString& dataFolder, const QString& cacheBase, Clock& clock,
                   const TestPages* testPages, const Displays* displays,
                   std::shared_ptr<WindowManager> windowManager);
    ~EngineWebPages() override;

    std::unique_ptr<PageView> make(const QString& pageID, const std::optional<QUuid>& store) override;
    void removeAll(const std::optional<QUuid>& store, std::function<void()> done) override;
    void removeSite(const std::optional<QUuid>& store, const QString& site, const QList<QUrl>& origins,
                    std::function<void()> done) override;
    QList<QUuid> storeIDs() const override;
    bool removeStore(const QUuid& store) override;
    void whenRemovalsWait(std::function<void(const QString& reason)> tell) override;

private:
    // Declared so that pages go first, then profiles, then the test pages they serve.
    std::unique_ptr<TestPageScheme> m_testPages;
    std::unique_ptr<WebStores> m_stores;
    std::unique_ptr<PagePopups> m_popups;
    std::unique_ptr<EnginePageViews> m_views;
};

} // namespace brindlet
