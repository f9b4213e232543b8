// Whether a page's request for a window gets one.

#include "app/Pages/PageManager.h"
#include "app/Web/PageView.h"
#include "core/Pages/PageRules.h"
#include "core/Pages/PopupPlacement.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/Clock.h"
#include "platform/Web/WebDialogGate.h"

namespace brindlet {

namespace {

constexpr double inputWindow = 1.5; // seconds since the last click or key press in the page
constexpr double popupShortest = 40;

std::optional<QUrl> shown(const PageView& view) {
    const QUrl current = view.url();
    return current.isEmpty() ? std::nullopt : std::optional(current);
}

} // namespace

QSizeF PageManager::popupMinimum() const {
    const SettingsStore& settings = m_services.settings;
    const double columns = settings.value(Setting::keepMinimumWidth())
                               ? double(settings.value(Setting::minimumColumnWidth()))
                               : 40;
    return {std::max(PopupPlacement::narrowest, columns), popupShortest};
}

bool PageManager::mayResizeWindow(PageView& view) {
    // Only a page of a column, by this very view, not a window that a page opened.
    if (liveView(view.pageID) != &view)
        return false;
    const std::optional<PageEntry> entry = page(view.pageID);
    if (!entry || !entry->resizesWindow)
        return false;
    const std::optional<QUrl> home = PageRules::normalizedURL(entry->address);
    const QUrl current = view.url();
    // Not while it shows a sign-in provider or another site.
    return home && !current.isEmpty() && PageRules::isSameSite(current, *home);
}

bool PageManager::windowRequested(PageView& view, const std::optional<QUrl>& target, bool sized) {
    if (!(m_services.clock.now() - view.lastInput() < inputWindow))
        return false;
    if (!PageRules::mayOpenWindow(target))
        return false;
    if (sized || !target)
        return true;
    if (PageRules::isSignIn(*target, shown(view)) || target->scheme().toLower() == u"about")
        return true;
    // An ordinary link: it stays in the page, or leaves for the browser or another app.
    if (PageRules::linkAction(shown(view), *target, true, false, webSchemes(), {}) ==
        PageRules::LinkAction::stay) {
        view.load(*target);
        return false;
    }
    const std::optional<QUrl> current = shown(view);
    switch (PageRules::linkAction(current, *target, true, true, webSchemes(),
                                  m_services.settings.value(Setting::pagesAllowedAppLinks()))) {
    case PageRules::LinkAction::stay:
        break;
    case PageRules::LinkAction::openInBrowser:
    case PageRules::LinkAction::openMail:
        openElsewhere(*target);
        break;
    case PageRules::LinkAction::ask:
        if (m_dialogs->mayAsk(view.widget(), isOnScreen(view)) && m_askAppLink &&
            m_askAppLink(*target, current.value_or(QUrl()), true))
            openElsewhere(*target);
        break;
    case PageRules::LinkAction::openApp:
        if (m_dialogs->mayAsk(view.widget(), isOnScreen(view)))
            openElsewhere(*target);
        break;
    }
    return false;
}

} // namespace brindlet
