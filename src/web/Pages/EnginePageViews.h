#pragma once

#include "app/Web/PageViews.h"

namespace brindlet {

class Clock;
class PagePopups;
class TestPageScheme;
class WebStores;

// Makes page views over the web engine, each in the profile of its store; in the test mode the
// profile serves the test scheme from memory. With `popups`, the windows its pages ask for go there;
// without, pages open none.
class EnginePageViews final : public PageViews {
public:
    EnginePageViews(WebStores& stores, const Clock& clock, TestPageScheme* testPages,
                    PagePopups* popups = nullptr);
    std::unique_ptr<PageView> make(const QString& pageID, const std::optional<QUuid>& store) override;

private:
    WebStores& m_stores;
    const Clock& m_clock;
    TestPageScheme* m_testPages;
    PagePopups* m_popups;
};

} // namespace brindlet
