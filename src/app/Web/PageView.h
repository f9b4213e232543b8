#pragma once

#include "app/Web/SignInState.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace brindlet {

class PageViewDelegate;

// One page's web view as the page manager sees it: the narrow seam between the manager and the
// web engine. PageWebView is the real one; tests use a fake that makes no engine process.
// Main thread only.
class PageView : public QObject {
    Q_OBJECT

public:
    // The error code of a load that was cancelled (an abort, or refused by the page manager).
    static constexpr int cancelledCode = -999;

    explicit PageView(QString pageID) : pageID(std::move(pageID)) {}

    const QString pageID;
    // A vertical offset to restore when the next load finishes.
    std::optional<double> pendingScroll;
    // The message of the last failed load, shown by the page column.
    std::optional<QString> lastError;
    // Shows the test placeholder instead of its page (never cleared).
    bool isTestPlaceholder = false;
    // What ServerSignIns keeps of this view.
    SignInState signIn;

    // The widget that shows the page; the page column puts it in place.
    virtual QWidget* widget() = 0;
    virtual QUrl url() const = 0;
    // The page's address as a server asking for a sign-in sees it.
    virtual QUrl signInAddress() const { return url(); }
    virtual QString title() const = 0;
    virtual bool isLoading() const = 0;
    virtual int progress() const = 0; // 0 to 100
    virtual bool canGoBack() const = 0;
    virtual double scrollY() const = 0;

    virtual void load(const QUrl& url) = 0;
    // An HTML text without a base URL.
    virtual void setHtml(const QString& html) = 0;
    virtual void reload() = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void stop() = 0;
    virtual void runScript(const QString& script, std::function<void(const QVariant&)> done = {}) = 0;
    virtual void setMediaSuspended(bool suspended) = 0;
    // Whether the view sits in a window now (the panel's columns or a floating column).
    virtual bool isInWindow() const = 0;
    // Whether the user can see the view now (its window shown).
    virtual bool isWindowVisible() const = 0;
    // Whether the view's window is the panel.
    virtual bool isInPanel() const = 0;
    // Clock time of the user's last click or key press in the view.
    virtual double lastInput() const = 0;

    void setDelegate(PageViewDelegate* delegate) { m_delegate = delegate; }
    PageViewDelegate* delegate() const { return m_delegate; }

signals:
    // Title, address, progress, loading or back history changed.
    void changed();
    void loadStarted();
    // The load shows its first response (once per load).
    void committed();
    // ok false with the engine's error code and its message.
    void loadEnded(bool ok, int errorCode, const QString& message);
    // The page's renderer process ended abnormally.
    void crashed();
    // Sent by the page manager once it has dealt with a finished or failed load; preloading
    // waits on it.
    void finishedLoading();

private:
    PageViewDelegate* m_delegate = nullptr;
};

} // namespace brindlet
