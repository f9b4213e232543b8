#pragma once

#include "app/Web/WebPages.h"

#include <functional>
#include <memory>

namespace brindlet {

class Clock;
class Displays;
class TestPages;
class WindowManager;

// The pages' views and data stores, made by the web module when first needed: the first page view,
// or a change to a store's data. Until then the stores are known from their folders alone.
class LazyWebPages final : public WebPages {
public:
    LazyWebPages(QString dataFolder, QString cacheBase, Clock& clock, const TestPages* testPages,
                 const Displays* displays = nullptr, std::shared_ptr<WindowManager> windowManager = {});
    ~LazyWebPages() override;

    std::unique_ptr<PageView> make(const QString& pageID, const std::optional<QUuid>& store) override;
    void removeAll(const std::optional<QUuid>& store, std::function<void()> done) override;
    void removeSite(const std::optional<QUuid>& store, const QString& site, const QList<QUrl>& origins,
                    std::function<void()> done) override;
    QList<QUuid> storeIDs() const override;
    bool removeStore(const QUuid& store) override;
    void whenRemovalsWait(std::function<void(const QString& reason)> tell) override;

private:
    WebPages& pages();

    const QString m_dataFolder;
    const QString m_cacheBase;
    Clock& m_clock;
    const TestPages* m_testPages;
    const Displays* m_displays;
    std::shared_ptr<WindowManager> m_windowManager;
    std::unique_ptr<WebPages> m_pages;
    std::function<void(const QString&)> m_tellWaiting;
};

} // namespace brindlet
