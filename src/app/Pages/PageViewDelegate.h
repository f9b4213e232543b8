#pragma once

#include "app/Pages/NavigationRequest.h"
#include "app/Pages/ServerSignIns.h"

#include <QString>
#include <QUrl>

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
    // A web server asks the page for a sign-in.
    virtual ServerSignIns::Answer signInRequested(PageView& view, const ServerSignIns::Challenge& challenge) {
        Q_UNUSED(view);
        Q_UNUSED(challenge);
        return {};
    }
};

} // namespace brindlet
