#pragma once

#include "app/Web/NavigationRequest.h"
#include "app/Web/ServerSignIns.h"

#include <QSizeF>
#include <QString>
#include <QUrl>
#include <optional>

namespace brindlet {

class PageView;

// The page manager's answers to a page's engine. Main thread only.
class PageViewDelegate {
public:
    virtual ~PageViewDelegate() = default;
    // Whether the page loads the target itself.
    virtual bool decideNavigation(PageView& view, const NavigationRequest& request) = 0;
    virtual void scriptAlert(PageView& view, const QUrl& frame, const QString& message) = 0;
    virtual bool scriptConfirm(PageView& view, const QUrl& frame, const QString& message) = 0;
    // The page was answered with something it cannot show (a file to download); the engine saves
    // nothing itself.
    virtual void responseNotShown(PageView& view, const QUrl& url) {
        Q_UNUSED(view);
        Q_UNUSED(url);
    }
    // A web server asks the page for a sign-in.
    virtual ServerSignIns::Answer signInRequested(PageView& view, const ServerSignIns::Challenge& challenge) {
        Q_UNUSED(view);
        Q_UNUSED(challenge);
        return {};
    }
    // A page asks for a window (window.open, a link to a new window): whether a window is made
    // for it. When not, the target may have been loaded in the page or handed out instead.
    virtual bool windowRequested(PageView& view, const std::optional<QUrl>& target, bool sized) {
        Q_UNUSED(view);
        Q_UNUSED(target);
        Q_UNUSED(sized);
        return false;
    }
    // Whether the page may resize the column window it shows in: the user allows it and the
    // page shows its own site.
    virtual bool mayResizeWindow(PageView& view) {
        Q_UNUSED(view);
        return false;
    }
    // The smallest content size of a window that a page opened.
    virtual QSizeF popupMinimum() const { return {120, 40}; }
};

} // namespace brindlet
