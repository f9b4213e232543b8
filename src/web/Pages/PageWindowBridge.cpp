/*
 * Carries window geometry between a web page and the desktop in both directions. install() puts a
 * script and a web channel into the page; the script's messages arrive in receive(), which counts
 * them against the window's limit and then moves a popup, resizes a column window or drops the
 * request. The other way, Move, Resize and Show events seen by eventFilter() go through
 * schedulePush() to push(), which calls into the page with the current frame. A view's events lead
 * to pushes only after install() has added it to m_views, and both directions convert around the
 * same origin().
 */
#include "web/Pages/PageWindowBridge.h"

#include "app/Floating/FloatingColumnWindow.h"
#include "core/Pages/PopupPlacement.h"
#include "core/Timers/Clock.h"
#include "platform/Displays/Displays.h"
#include "web/Pages/WindowChannel.h"

#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <cmath>

namespace brindlet {

namespace {

const QString scriptName = QStringLiteral("brindlet-window");
// The name is spliced into the script and also registered on the channel, so both sides must use
// this one constant.
const QString channelObject = QStringLiteral("brindletWindow");

// On failure the text is empty. The script then throws at new QWebChannel, before it replaces
// anything, and its catch leaves the page with its ordinary window functions.
QString channelLibrary() {
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Halves away from zero.
QString whole(double value) {
    return QString::number(std::lround(value));
}

} // namespace

// The channel connects asynchronously, so an early resizeTo(400, 300) waits as ['resizeTo', 400,
// 300] and is sent in order once the handler exists. Until the first push, screenX and the others
// return what the page had before. If the page assigns one of them, the setter turns it into a
// plain value, and later pushes no longer show under that name.
const QString& PageWindowBridge::script() {
    // The channel library runs inside the closure, so the page sees neither it nor the channel.
    static const QString text = QStringLiteral(R"((function () {
try {
  var transport = window.qt && window.qt.webChannelTransport;
  if (!transport) return;
)") + channelLibrary() + QStringLiteral(R"(
  var handler = null, waiting = [];
  var send = function (kind, a, b) {
    var message = [kind, Number(a), Number(b)];
    if (handler) handler.send(message[0], message[1], message[2]); else waiting.push(message);
  };
  new QWebChannel(transport, function (channel) {
    handler = channel.objects.)") +
                                channelObject + QStringLiteral(R"(;
    waiting.forEach(function (m) { handler.send(m[0], m[1], m[2]); });
    waiting = [];
  });
  ['resizeTo', 'resizeBy', 'moveTo', 'moveBy'].forEach(function (kind) {
    Object.defineProperty(window, kind, {
      value: function (a, b) { send(kind, a, b); }, writable: true, configurable: true });
  });
  var frame = null;
  var keys = { screenX: 'x', screenLeft: 'x', screenY: 'y', screenTop: 'y', outerWidth: 'w', outerHeight: 'h' };
  Object.keys(keys).forEach(function (name) {
    var before = Object.getOwnPropertyDescriptor(window, name);
    var earlier = function () {
      if (!before) return 0;
      return before.get ? before.get.call(window) : before.value;
    };
    Object.defineProperty(window, name, {
      get: function () { return frame ? frame[keys[name]] : earlier(); },
      set: function (value) {
        Object.defineProperty(window, name, { value: value, writable: true, configurable: true, enumerable: true });
      },
      configurable: true, enumerable: true });
  });
  Object.defineProperty(window, '__brindletWindowFrame', {
    value: function (f) { frame = f; }, writable: false, enumerable: false, configurable: false });
  send('frame', 0, 0);
} catch (e) {}
})();)");
    return text;
}

// Rounds to whole pixels: x 10.5, y 20.4, 400 by 300 becomes {x: 11, y: 20, w: 400, h: 300}. The
// leading test makes the call do nothing in a document where the script did not finish.
QString PageWindowBridge::frameCall(const QRectF& webFrame) {
    return QStringLiteral("window.__brindletWindowFrame && window.__brindletWindowFrame({x: %1, y: %2, w: "
                          "%3, h: %4})")
        .arg(whole(webFrame.x()), whole(webFrame.y()), whole(webFrame.width()), whole(webFrame.height()));
}

// Parts holds references to the displays and the clock, so both must outlive the bridge.
PageWindowBridge::PageWindowBridge(Parts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts)) {}

void PageWindowBridge::install(QWebEngineView& view) {
    QWebEnginePage* page = view.page();
    // The script's name marks the page as done. Without this return, a second call would add
    // another channel and list the view twice.
    if (!page->scripts().find(scriptName).isEmpty())
        return;
    QWebEngineScript script;
    script.setName(scriptName);
    script.setSourceCode(PageWindowBridge::script());
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    page->scripts().insert(script);

    auto* channel = new QWebChannel(page);
    // The channel belongs to the page and can outlive the bridge, so the callback checks both
    // pointers before it uses them.
    QPointer<PageWindowBridge> self(this);
    QPointer<QWebEngineView> target(&view);
    channel->registerObject(channelObject, new WindowChannel(
                                               [self, target](const QString& kind, double a, double b) {
                                                   if (self && target)
                                                       self->receive(target, kind, a, b);
                                               },
                                               channel));
    page->setWebChannel(channel, QWebEngineScript::MainWorld);
    m_views.append(&view);
    view.installEventFilter(this);
    if (view.isWindow())
        watchWindow(&view);
    else
        watchWindow(view.window());
}

void PageWindowBridge::watchWindow(QWidget* window) {
    // Several views can share a window; the early return keeps the connections below from being
    // made twice.
    if (m_windows.contains(window))
        return;
    m_windows.insert(window);
    window->installEventFilter(this);
    // After the user resized a column window, its pages hear of the new size as a browser's would.
    if (auto* floating = qobject_cast<FloatingColumnWindow*>(window))
        connect(floating, &FloatingColumnWindow::didEndUserSizing, this, [this, floating](bool resized) {
            if (!resized)
                return;
            m_views.removeAll(nullptr);
            for (const QPointer<QWebEngineView>& view : std::as_const(m_views))
                if (view->window() == floating) {
                    // The frame goes first, so that a resize handler reading outerWidth finds the
                    // new size.
                    push(view);
                    view->page()->runJavaScript(QStringLiteral("window.dispatchEvent(new Event('resize'))"),
                                                QWebEngineScript::MainWorld);
                }
        });
    // The pointer serves only as a key here. A stale entry would make a new window at the same
    // address look watched already, and it would get no event filter.
    connect(window, &QObject::destroyed, this, [this](QObject* gone) {
        m_windows.remove(gone);
        m_requests.remove(static_cast<QWidget*>(gone));
    });
}

bool PageWindowBridge::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A view can move to another window after install(), so the window it has now is watched as
    // well.
    if (type == QEvent::ParentChange || type == QEvent::Show) {
        if (auto* view = qobject_cast<QWebEngineView*>(watched))
            watchWindow(view->window());
    }
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) {
        m_views.removeAll(nullptr);
        // A child view gets no Move event when its window moves, so events of the window count as
        // well as the view's own.
        for (const QPointer<QWebEngineView>& view : std::as_const(m_views))
            if (view == watched || (view->window() == watched && m_windows.contains(watched)))
                schedulePush(view);
    }
    return QObject::eventFilter(watched, event);
}

bool PageWindowBridge::allowsRequest(const QWidget* window) {
    const auto second = static_cast<qint64>(std::floor(m_parts.clock.now()));
    // A new window starts at {0, 0}. Times 12.3 and 12.9 both fall in second 12, where the 31st
    // request is refused; at 13.0 the count starts again at 1. Refused requests are counted too.
    auto& [counted, count] = m_requests[window];
    count = counted == second ? count + 1 : 1;
    counted = second;
    return count <= requestsPerSecond;
}

void PageWindowBridge::receive(QWebEngineView* view, const QString& kind, double a, double b) {
    if (!view->isVisible())
        return;
    QWidget* window = view->window();
    if (!allowsRequest(window))
        return;
    // A new document has no frame yet and asks for one. This uses up one request of the window's
    // limit like the others.
    if (kind == u"frame") {
        schedulePush(view);
        return;
    }
    const std::optional<WindowRequest> request = WindowRequest::make(kind, a, b);
    if (!request)
        return;
    // Only a popup's own page moves it; a page in a column window may resize it; pages in the
    // panel change nothing.
    QWidget* popup = m_parts.popupOf(view);
    if (!popup) {
        if (auto* floating = qobject_cast<FloatingColumnWindow*>(window))
            resizeFloating(floating, view, *request);
        return;
    }
    const QRectF current = frameOf(popup);
    // The minimum is given for the content, but placement works on whole frames. With a title bar
    // 28 high, a minimum content of 200 by 100 becomes a frame of 200 by 128.
    const QSizeF margins = current.size() - QSizeF(popup->size());
    const QRectF next = PopupPlacement::frame(*request, current, origin(), m_parts.minimumContent() + margins,
                                              m_parts.displays.windowAreas());
    setFrame(popup, next);
    // push() reads the frame back from the window, so the page learns what the window reports and
    // not merely what was requested.
    push(view);
    m_parts.onPopupChange(popup);
}

void PageWindowBridge::resizeFloating(FloatingColumnWindow* window, QWebEngineView* view,
                                      const WindowRequest& request) {
    // A page's request gives way while the user is sizing the window, and otherwise needs the
    // owner's consent.
    if (window->userSizing() > 0 || !m_parts.mayResizeWindow(view))
        return;
    const QRectF current = window->frame();
    const std::optional<QRectF> next = PopupPlacement::floatingFrame(
        request, current, window->minimumFrameSize(), m_parts.displays.windowAreas());
    if (!next || *next == current)
        return;
    window->setFrame(*next);
    push(view);
    // The column remembers its frame.
    window->moved();
}

void PageWindowBridge::schedulePush(QWebEngineView* view) {
    if (!view || m_pushPending.contains(view))
        return;
    m_pushPending.insert(view);
    // The raw key clears the pending mark even if the view is gone by then; otherwise a new view
    // at that address would never get a scheduled push.
    QTimer::singleShot(0, this, [this, target = QPointer<QWebEngineView>(view), key = view] {
        m_pushPending.remove(key);
        if (target)
            push(target);
    });
}

void PageWindowBridge::push(QWebEngineView* view) {
    const std::optional<QRectF> frame = windowFrame(*view);
    // Without a frame, as for a hidden view, the page keeps the last numbers it was given.
    if (!frame)
        return;
    view->page()->runJavaScript(frameCall(PopupPlacement::webFrame(*frame, origin())),
                                QWebEngineScript::MainWorld);
}

std::optional<QRectF> PageWindowBridge::windowFrame(const QWebEngineView& view) const {
    if (!view.isVisible())
        return std::nullopt;
    if (QWidget* popup = m_parts.popupOf(&view))
        return frameOf(popup);
    // A column window's frame() is already in screen coordinates, while the other two cases are
    // converted from Qt's.
    if (auto* floating = qobject_cast<const FloatingColumnWindow*>(view.window()))
        return floating->frame();
    const QRect onScreen(view.mapToGlobal(QPoint(0, 0)), view.size());
    return m_parts.displays.coordinates().fromQt(QRectF(onScreen));
}

void PageWindowBridge::forget(const QWidget* window) {
    m_requests.remove(window);
}

QRectF PageWindowBridge::frameOf(const QWidget* window) const {
    return m_parts.displays.coordinates().fromQt(QRectF(window->frameGeometry()));
}

void PageWindowBridge::setFrame(QWidget* window, const QRectF& frame) const {
    const QRect qt = m_parts.displays.coordinates().toQt(frame).toRect();
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    // setGeometry() takes the area inside the decorations, so their thickness is removed first.
    // With an outer top of 100 and an inner top of 128, the top margin is 28.
    const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(),
                           outer.right() - inner.right(), outer.bottom() - inner.bottom());
    window->setGeometry(qt.marginsRemoved(margins));
}

QPointF PageWindowBridge::origin() const {
    const QList<DisplayInfo> all = m_parts.displays.all();
    if (all.isEmpty())
        return {0, 0};
    // With y pointing up, the top edge is y plus height: a first screen at (0, 0), 1440 by 900,
    // gives (0, 900). Only virtual displays take x from the screen.
    const QRectF first = all.first().frame;
    if (m_parts.displays.isVirtual())
        return {first.x(), first.y() + first.height()};
    return {0, first.y() + first.height()};
}

} // namespace brindlet
