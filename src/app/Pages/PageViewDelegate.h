#pragma once

#include "app/Pages/NavigationRequest.h"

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
};

} // namespace brindlet
