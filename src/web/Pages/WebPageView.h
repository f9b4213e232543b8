#pragma once

#include "app/Web/PageView.h"
#include "web/Pages/PageWebView.h"

#include <QPointer>
#include <utility>

class QWebEngineProfile;

namespace brindlet {

class Clock;

// A page view over the web engine: a PageWebView in the profile of the page's store.
class WebPageView final : public PageView {
    Q_OBJECT

public:
    WebPageView(const QString& pageID, QWebEngineProfile* profile, const Clock& clock);
    ~WebPageView() override;

    QWidget* widget() override;
    QUrl url() const override;
    // Also while the first response of a load is awaited, when the engine shows no address yet.
    QUrl signInAddress() const override;
    QString title() const override;
    bool isLoading() const override { return m_loading; }
    int progress() const override { return m_progress; }
    bool canGoBack() const override;
    double scrollY() const override;
    void load(const QUrl& url) override;
    void setHtml(const QString& html) override;
    void reload() override;
    void back() override;
    void forward() override;
    void stop() override;
    void runScript(const QString& script, std::function<void(const QVariant&)> done) override;
    void setMediaSuspended(bool suspended) override;
    bool isInWindow() const override;
    bool isWindowVisible() const override;
    bool isInPanel() const override;
    double lastInput() const override;

    PageWebView* webView() const { return m_view.data(); }

    // The website data store the view's profile belongs to (none: the default store).
    std::optional<QUuid> store;

private:
    // The number of pages in the history and the place of the current one.
    std::pair<int, int> historyPlace() const;
    void commitIfArrived();
    void commit();

    // The page column shows the view; should it be deleted along with a column, this one stays
    // safe to call.
    QPointer<PageWebView> m_view;
    bool m_loading = false;
    bool m_committed = false;
    std::pair<int, int> m_historyAtStart;
    int m_progress = 0;
    bool m_showsMessage = false;
};

} // namespace brindlet
