#include "web/Pages/PagePopups.h"

#include "app/Web/PageViewDelegate.h"
#include "core/Columns/FloatingPlacement.h"
#include "core/Pages/PopupPlacement.h"
#include "core/Timers/Clock.h"
#include "platform/Desktop/WindowManager.h"
#include "platform/Displays/Displays.h"
#include "web/Pages/PageWindowBridge.h"
#include "web/Pages/PopupWindow.h"
#include "web/Pages/WebPageView.h"
#include "web/Web/WebStores.h"

#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWindow>
#include <functional>
#include <utility>

namespace brindlet {
namespace {

// Calls back once a window is on the screen again after each showing, when the window manager
// has taken it in.
class ShownAgainWatch final : public QObject {
public:
    ShownAgainWatch(QWindow* watched, QObject* parent, std::function<void()> shown)
        : QObject(parent), m_shown(std::move(shown)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            m_pending = true;
        else if (event->type() == QEvent::Expose && m_pending &&
                 static_cast<QWindow*>(watched)->isExposed()) {
            m_pending = false;
            m_shown();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_shown;
    bool m_pending = false;
};

} // namespace

PagePopups::PagePopups(const Displays* displays, Clock& clock, WebStores* stores,
                       std::shared_ptr<WindowManager> windowManager, QObject* parent)
    : QObject(parent), m_ownDisplays(displays ? nullptr : Displays::make(std::nullopt, false)),
      m_displays(displays ? displays : m_ownDisplays.get()), m_clock(clock), m_stores(stores),
      m_windowManager(std::move(windowManager)), m_minimum(PopupPlacement::narrowest, 40) {
    m_bridge = std::make_unique<PageWindowBridge>(PageWindowBridge::Parts{
        .displays = *m_displays,
        .clock = m_clock,
        .popupOf = [this](const QWebEngineView* view) -> QWidget* { return popupShowing(view); },
        .minimumContent = [this] { return m_minimum; },
        .onPopupChange =
            [this](QWidget* window) { revealSoon(static_cast<PopupWindow*>(window), revealAfterRequest); },
        .mayResizeWindow =
            [this](const QWebEngineView* view) {
                WebPageView* page = m_views.value(view);
                return page && page->delegate() && page->delegate()->mayResizeWindow(*page);
            },
    });
    connect(m_displays, &Displays::changed, this, &PagePopups::screensChanged);
}

PagePopups::~PagePopups() {
    // Each window's end takes it out of the list (closed()), so the list is taken first.
    for (const QPointer<QWidget>& window : std::exchange(m_popups, {}))
        delete window.data();
}

const Displays& PagePopups::displays() const {
    return *m_displays;
}

QList<PopupWindow*> PagePopups::popups() const {
    QList<PopupWindow*> open;
    for (const QPointer<QWidget>& window : m_popups)
        if (window)
            open.append(static_cast<PopupWindow*>(window.data()));
    return open;
}

PopupWindow* PagePopups::popupShowing(const QObject* view) const {
    for (PopupWindow* window : popups())
        if (window->view().webView() == view)
            return window;
    return nullptr;
}

void PagePopups::adopt(WebPageView& view) {
    PageWebView* web = view.webView();
    m_bridge->install(*web);
    m_views.insert(web, &view);
    connect(web, &QObject::destroyed, this, [this, web] { m_views.remove(web); });
    QPointer<WebPageView> opener(&view);
    connect(web->page(), &QWebEnginePage::newWindowRequested, this,
            [this, opener](QWebEngineNewWindowRequest& request) {
                if (opener)
                    requested(*opener, request);
            });
}

void PagePopups::requested(WebPageView& opener, QWebEngineNewWindowRequest& request) {
    PageViewDelegate* delegate = opener.delegate();
    if (!delegate || !opener.webView())
        return;
    const QUrl url = request.requestedUrl();
    const std::optional<QUrl> target = url.isEmpty() ? std::nullopt : std::optional(url);
    // The engine gives no size as 0.
    const QRect asked = request.requestedGeometry();
    const std::optional<double> width =
        asked.width() > 0 ? std::optional<double>(asked.width()) : std::nullopt;
    const std::optional<double> height =
        asked.height() > 0 ? std::optional<double>(asked.height()) : std::nullopt;
    if (!delegate->windowRequested(opener, target, width || height))
        return;
    if (popups().size() >= most)
        return;
    PopupWindow* window = make(opener, *delegate, url, width, height);
    request.openIn(window->view().webView()->page());
}

PopupWindow* PagePopups::make(WebPageView& opener, PageViewDelegate& delegate, const QUrl& target,
                              std::optional<double> width, std::optional<double> height) {
    auto view = std::make_unique<WebPageView>(QString(), opener.webView()->page()->profile(), m_clock);
    view->store = opener.store;
    view->setDelegate(&delegate);
    if (m_stores)
        m_stores->addUser(opener.store, view.get());
    WebPageView& content = *view;
    adopt(content);
    auto* window = new PopupWindow(std::move(view));
    m_popups.append(window);
    connect(window, &QObject::destroyed, this, &PagePopups::closed);
    // A page manager that goes first leaves its popups without answers rather than with a dangling one.
    if (auto* owner = dynamic_cast<QObject*>(&delegate))
        connect(owner, &QObject::destroyed, &content, [&content] { content.setDelegate(nullptr); });

    m_minimum = delegate.popupMinimum();
    window->setMinimumSize(m_minimum.toSize());
    const std::optional<QRectF> beside = m_bridge->windowFrame(*opener.webView());
    const QList<QRectF> areas = displays().windowAreas();
    std::optional<QRectF> area = beside ? FloatingPlacement::screen(*beside, areas) : std::nullopt;
    if (!area && !areas.isEmpty())
        area = areas.first();
    // The title bar is unknown until the window manager frames the window: placed again then.
    const QSizeF room = area ? area->size() : PopupPlacement::standardSize;
    window->resize(PopupPlacement::contentSize(width, height, m_minimum, room).toSize());

    const QString openerHost = opener.url().host(QUrl::FullyEncoded);
    window->setWindowTitle(popupTitle(target, openerHost));
    QPointer<PopupWindow> guarded(window);
    connect(content.webView()->page(), &QWebEnginePage::urlChanged, window,
            [guarded, openerHost](const QUrl& url) {
                if (guarded)
                    guarded->setWindowTitle(popupTitle(url, openerHost));
            });
    connect(&content, &PageView::loadEnded, window, [this, guarded] {
        if (guarded)
            revealSoon(guarded, revealAfterLoad);
    });
    connect(content.webView()->page(), &QWebEnginePage::windowCloseRequested, window, &QWidget::close);
    // Also when already shown (a slow window manager frames it after the page has loaded): the
    // frame comes with the mapping, before anyone can have moved the window.
    connect(window, &PopupWindow::framed, this, [this, guarded, beside, area] {
        if (guarded)
            place(guarded, beside, area);
    });

    place(window, beside, area);
    window->setWindowOpacity(0);
    // The test mode's virtual display: nothing takes the user's focus.
    if (displays().isVirtual())
        window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->show();
    // Over the window that shows its opener (the panel among them), also once that one is clicked
    // and raised.
    const QPointer<QWidget> owner(opener.widget()->window());
    const auto keepAbove = [this, guarded, owner] {
        if (m_windowManager && guarded && guarded->isVisible() && owner && owner->isVisible())
            m_windowManager->keepAbove(guarded->winId(), owner->winId());
    };
    keepAbove();
    connect(window, &PopupWindow::nativeWindowChanged, this, keepAbove);
    // A window manager forgets what belonged to a window that was hidden: the panel shown again
    // would come up over the popup.
    if (owner && owner->windowHandle())
        new ShownAgainWatch(owner->windowHandle(), window, [guarded, keepAbove] {
            keepAbove();
            if (guarded)
                guarded->raise();
        });
    // The window manager gives a new window the keyboard as it maps it, in the order of the user's
    // input. Qt would ask for it only once it has seen the window mapped, and so after a click back
    // into the panel that came in the meantime.
    window->raise();
    m_lastResort[window] = m_clock.schedule(lastResortReveal, false, 0, [this, guarded] {
        if (guarded)
            reveal(guarded);
    });
    return window;
}

void PagePopups::place(PopupWindow* window, const std::optional<QRectF>& beside,
                       const std::optional<QRectF>& area) {
    if (!area)
        return;
    const QRectF frame = m_bridge->frameOf(window);
    if (beside) {
        m_bridge->setFrame(window, PopupPlacement::frame(frame.size(), *beside, *area));
        return;
    }
    QRectF centred(QPointF(), frame.size());
    centred.moveCenter(area->center());
    m_bridge->setFrame(window, centred);
}

void PagePopups::revealSoon(PopupWindow* window, double seconds) {
    if (window->windowOpacity() >= 1)
        return;
    QPointer<PopupWindow> guarded(window);
    m_reveals[window] = m_clock.schedule(seconds, false, 0, [this, guarded] {
        if (guarded)
            reveal(guarded);
    });
}

void PagePopups::reveal(PopupWindow* window) {
    m_reveals.erase(window);
    if (window->windowOpacity() < 1)
        window->setWindowOpacity(1);
}

void PagePopups::closed(QObject* window) {
    m_popups.removeIf([window](const QPointer<QWidget>& open) { return !open || open == window; });
    m_bridge->forget(static_cast<QWidget*>(window));
    m_reveals.erase(window);
    m_lastResort.erase(window);
}

void PagePopups::screensChanged() {
    const QList<QRectF> areas = displays().windowAreas();
    for (PopupWindow* window : popups()) {
        const QRectF frame = m_bridge->frameOf(window);
        if (!window->isVisible() || FloatingPlacement::inSight(frame, areas))
            continue;
        const QSizeF margins = frame.size() - QSizeF(window->size());
        m_bridge->setFrame(window, PopupPlacement::frame(WindowRequest{WindowRequest::Kind::moveBy, 0, 0},
                                                         frame, QPointF(), m_minimum + margins, areas));
    }
}

QString PagePopups::popupTitle(const QUrl& url, const QString& openerHost) {
    const QString host = url.host(QUrl::FullyEncoded);
    if (!host.isEmpty())
        return host;
    if (!openerHost.isEmpty())
        return openerHost;
    return tr("Window Opened by a Page");
}

} // namespace brindlet
