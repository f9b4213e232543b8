#pragma once

#include "app/Web/NavigationRequest.h"
#include "web/Web/InputAwareWebView.h"

#include <functional>
#include <optional>

class QAuthenticator;
class QWebEngineProfile;

namespace brindlet {

// The web view of one page of a page column or of a window a page opened, in the profile of its
// website data store: media waits for a gesture, links to other apps decided by the owner,
// capture and other permissions denied, full screen accepted. It hands every decision to the
// functions its owner sets. Main thread only.
class PageWebView : public InputAwareWebView {
    Q_OBJECT

public:
    PageWebView(QWebEngineProfile* profile, const Clock& clock, QWidget* parent = nullptr);

    std::function<bool(const NavigationRequest&)> decideNavigation;
    std::function<void(const QUrl& frame, const QString& message)> alert;
    std::function<bool(const QUrl& frame, const QString& message)> confirm;
    // A web server's sign-in request; left unanswered, the authenticator is nulled (no sign-in).
    std::function<void(const QUrl& address, QAuthenticator* authenticator)> authenticate;

    // Whether the last refusal was of this address (its failed load counts as cancelled).
    bool wasRefused(const QUrl& url) const { return m_refused == url; }
    void noteRefusal(const QUrl& url) { m_refused = url; }

    // Reload, back and forward by the user's keys while the focus is in the page.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);
    // The page action of a key press, or none.
    std::optional<int> pageAction(QEvent* event) const;

    QUrl m_refused;
};

} // namespace brindlet
