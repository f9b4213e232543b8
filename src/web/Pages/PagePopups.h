#pragma once

#include "core/Timers/TimerHandle.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QUrl>
#include <map>
#include <memory>
#include <optional>

class QWebEngineNewWindowRequest;

namespace brindlet {

class Clock;
class Displays;
class PageViewDelegate;
class PageWindowBridge;
class PopupWindow;
class WebPageView;
class WebStores;
class WindowManager;

// The windows that pages open: at most three at a time, each beside the page that opened it,
// transparent until its page has settled, moved back onto a screen when the screens change. The
// page's delegate decides whether a request gets a window. Main thread only.
class PagePopups final : public QObject {
    Q_OBJECT

public:
    static constexpr int most = 3;
    static constexpr double lastResortReveal = 0.6;
    static constexpr double revealAfterRequest = 0.08;
    static constexpr double revealAfterLoad = 0.12;

    // Without `displays`, the real screens. With `windowManager`, each popup is kept above the
    // window that shows its opener.
    PagePopups(const Displays* displays, Clock& clock, WebStores* stores,
               std::shared_ptr<WindowManager> windowManager = {}, QObject* parent = nullptr);
    ~PagePopups() override;

    // Gives the view's page the window bridge and sends its window requests here.
    void adopt(WebPageView& view);
    QList<PopupWindow*> popups() const;
    PageWindowBridge& bridge() { return *m_bridge; }
    // Makes the popup opaque after `seconds`, unless asked again before.
    void revealSoon(PopupWindow* window, double seconds);

    // The host the popup shows, else the opener's host, else a text of its own.
    static QString popupTitle(const QUrl& url, const QString& openerHost);

private:
    void requested(WebPageView& opener, QWebEngineNewWindowRequest& request);
    PopupWindow* make(WebPageView& opener, PageViewDelegate& delegate, const QUrl& target,
                      std::optional<double> width, std::optional<double> height);
    void place(PopupWindow* window, const std::optional<QRectF>& beside, const std::optional<QRectF>& area);
    void reveal(PopupWindow* window);
    void closed(QObject* window);
    void screensChanged();
    PopupWindow* popupShowing(const QObject* view) const;
    const Displays& displays() const;

    std::unique_ptr<Displays> m_ownDisplays;
    const Displays* m_displays;
    Clock& m_clock;
    WebStores* m_stores;
    std::shared_ptr<WindowManager> m_windowManager;
    QSizeF m_minimum;
    // Held as widgets: closed() runs while a window's own part is already gone.
    QList<QPointer<QWidget>> m_popups;
    std::map<const QObject*, TimerHandle> m_reveals;
    std::map<const QObject*, TimerHandle> m_lastResort;
    // The page view of each adopted web view.
    QHash<const QObject*, QPointer<WebPageView>> m_views;
    std::unique_ptr<PageWindowBridge> m_bridge;
};

} // namespace brindlet
