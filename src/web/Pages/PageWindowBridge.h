#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <functional>
#include <optional>

class QWebEngineView;
class QWidget;

namespace brindlet {

class Clock;
class Displays;
class FloatingColumnWindow;
struct WindowRequest;

// Lets pages move and resize the windows they may change (the popups they opened, and the column
// windows of pages the user allowed to resize theirs, which only grow or shrink) and read where
// their window is. A script at document creation, in the main frame, replaces the page's
// window.moveTo, moveBy, resizeTo and resizeBy by messages over a web channel to one small object
// per view, and makes screenX, screenY, outerWidth and outerHeight read the frame pushed into the
// page. Frames are in screen coordinates (y up); the page reads them from the top-left of the
// main screen down. Main thread only.
class PageWindowBridge final : public QObject {
    Q_OBJECT

public:
    static constexpr int requestsPerSecond = 30;

    struct Parts {
        const Displays& displays;
        const Clock& clock;
        // The popup window whose content is this very view, or null.
        std::function<QWidget*(const QWebEngineView*)> popupOf;
        // The smallest content size of a popup.
        std::function<QSizeF()> minimumContent;
        // A page request changed the popup's frame.
        std::function<void(QWidget*)> onPopupChange;
        // Whether the view's page may resize the column window it shows in.
        std::function<bool(const QWebEngineView*)> mayResizeWindow;
    };

    explicit PageWindowBridge(Parts parts, QObject* parent = nullptr);

    // Adds the script and the channel to the view's page, once.
    void install(QWebEngineView& view);
    // Pushes the view's frame on a later turn of the event loop, once however often asked.
    void schedulePush(QWebEngineView* view);
    // The frame of the view's window when it is a popup, else the view's own rectangle on
    // screen; none when the view shows in no window.
    std::optional<QRectF> windowFrame(const QWebEngineView& view) const;
    // Drops the window's request counter.
    void forget(const QWidget* window);

    // A top-level window's frame, title bar included, and setting it.
    QRectF frameOf(const QWidget* window) const;
    void setFrame(QWidget* window, const QRectF& frame) const;
    // The point of screen coordinates that the page reads as (0, 0).
    QPointF origin() const;

    // The call that hands a frame in page coordinates to the page.
    static QString frameCall(const QRectF& webFrame);
    static const QString& script();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void receive(QWebEngineView* view, const QString& kind, double a, double b);
    void resizeFloating(FloatingColumnWindow* window, QWebEngineView* view, const WindowRequest& request);
    bool allowsRequest(const QWidget* window);
    void push(QWebEngineView* view);
    void watchWindow(QWidget* window);

    Parts m_parts;
    QList<QPointer<QWebEngineView>> m_views;
    QSet<QObject*> m_windows;
    // Per window: the whole second of the clock and the requests counted in it.
    QHash<const QWidget*, std::pair<qint64, int>> m_requests;
    QSet<const QWebEngineView*> m_pushPending;
};

} // namespace brindlet
