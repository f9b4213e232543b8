// The page manager's answers to the engine: navigations, loads, crashes and page dialogs.

#include "app/Environment/AppShell.h"
#include "app/Pages/PageIcons.h"
#include "app/Pages/PageManager.h"
#include "app/Web/PageView.h"
#include "app/Web/SignInForm.h"
#include "core/Pages/PageRules.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/Clock.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/HandOff/FrontHandOff.h"
#include "platform/Web/WebDialogGate.h"

#include <charconv>

namespace brindlet {

namespace {

constexpr double userActionWindow = 1.5; // seconds since the last input
// A file the user asked for may take a while to be answered: it goes to the browser this long
// after the click.
constexpr double downloadWindow = 15;
constexpr double crashWindow = 60;
constexpr int crashesBeforeGivingUp = 3;
constexpr qsizetype longestMessage = 1000;

const QSet<QString> pageOnlySchemes{QStringLiteral("about"), QStringLiteral("data"), QStringLiteral("blob"),
                                    QStringLiteral("javascript")};

// The shortest decimal form that reads back to the same value, always with a fraction.
QString scrollOffset(double y) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, y).ptr;
    QString text = QString::fromLatin1(buffer, end - buffer);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

QSet<QString> PageManager::webSchemes() const {
    QSet<QString> schemes{QStringLiteral("http"), QStringLiteral("https")};
    if (!m_services.loadsWebPages)
        schemes.insert(PageRules::testScheme);
    return schemes;
}

bool PageManager::isOnScreen(const PageView& view) const {
    if (!view.isWindowVisible())
        return false;
    if (view.isInPanel())
        return m_services.shell.panelShown();
    return true;
}

void PageManager::openElsewhere(const QUrl& url) {
    // When nothing opened, the hand-off tells the user and the page stays in sight.
    if (m_services.handOff.open({url}) && m_services.shell.panelShown())
        m_services.shell.closePanel(PanelCloseReason::stepAside);
}

bool PageManager::decideNavigation(PageView& view, const NavigationRequest& request) {
    const QUrl& target = request.url;
    if (target.isEmpty())
        return true;
    const QString scheme = target.scheme().toLower();
    // Web content never hands a local path to the desktop, nor loads one in the page.
    if (scheme == u"file")
        return false;
    // Frames load what they like, but no frame opens another app: the engine would launch it
    // without asking.
    if (!request.isMainFrame)
        return webSchemes().contains(scheme) || pageOnlySchemes.contains(scheme);
    const bool userActed = m_services.clock.now() - view.lastInput() < userActionWindow;
    const bool isUserClick = userActed && request.type == NavigationRequest::Type::linkClicked;
    const QUrl current = view.url();
    const std::optional<QUrl> page = current.isEmpty() ? std::nullopt : std::optional(current);
    const PageRules::LinkAction action =
        PageRules::linkAction(page, target, isUserClick, userActed, webSchemes(),
                              m_services.settings.value(Setting::pagesAllowedAppLinks()));
    switch (action) {
    case PageRules::LinkAction::stay:
        return true;
    case PageRules::LinkAction::openInBrowser:
        if (isUserClick)
            openElsewhere(target);
        break;
    case PageRules::LinkAction::openMail:
        if (userActed)
            openElsewhere(target);
        break;
    case PageRules::LinkAction::ask:
        if (userActed && m_dialogs->mayAsk(view.widget(), isOnScreen(view)) && m_askAppLink &&
            m_askAppLink(target, current, request.isMainFrame))
            openElsewhere(target);
        break;
    case PageRules::LinkAction::openApp:
        if (userActed && m_dialogs->mayAsk(view.widget(), isOnScreen(view)))
            openElsewhere(target);
        break;
    }
    return false;
}

void PageManager::responseNotShown(PageView& view, const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return;
    if (m_services.clock.now() - view.lastInput() < downloadWindow)
        openElsewhere(url);
}

void PageManager::loadFinished(PageView& view, bool ok, int errorCode, const QString& message) {
    m_loadTimeouts.erase(&view);
    if (ok) {
        if (const std::optional<double> y = std::exchange(view.pendingScroll, std::nullopt))
            view.runScript(QStringLiteral("window.scrollTo(0, ") + scrollOffset(*y) + u')');
        view.lastError.reset();
    } else if (errorCode != PageView::cancelledCode && !m_gaveUp.contains(&view)) {
        // After the last crash the load that died with it ends too; the reason stays why it died.
        view.lastError = message;
    }
    emit view.finishedLoading();
    if (ok)
        if (const auto found = page(view.pageID))
            m_icons->fetchIfNeeded(*found, &view, false);
    notify(view.pageID);
}

void PageManager::processCrashed(PageView& view) {
    const double now = m_services.clock.now();
    QList<double> recent;
    for (double time : m_crashes.value(&view))
        if (now - time < crashWindow)
            recent.append(time);
    recent.append(now);
    m_crashes.insert(&view, recent);
    if (recent.size() < crashesBeforeGivingUp) {
        QUrl address = view.url();
        if (address.isEmpty())
            if (const auto found = page(view.pageID))
                address = found->url().value_or(QUrl());
        if (!address.isEmpty())
            view.load(address);
        return;
    }
    m_loadTimeouts.erase(&view);
    m_gaveUp.insert(&view);
    view.lastError = tr("This page stopped working. Reload to try again.");
    // The engine may carry the load on in a new renderer, or never end it: given up, it loads no more.
    view.stop();
    notify(view.pageID);
}

void PageManager::watchLoadTime(PageView& view) {
    PageView* watched = &view;
    m_loadTimeouts[watched] =
        m_services.clock.schedule(loadTimeout, false, 0, [this, watched] { loadTimedOut(*watched); });
}

void PageManager::loadTimedOut(PageView& view) {
    // A server's sign-in request waits on the user at the form, not on the server.
    if (view.signIn.form && view.signIn.form->asksInThisLoad) {
        watchLoadTime(view);
        return;
    }
    m_loadTimeouts.erase(&view);
    view.stop();
    //: Shown under "This page could not load." when the site did not answer in time.
    loadFinished(view, false, timedOutCode, tr("The request timed out."));
}

void PageManager::scriptAlert(PageView& view, const QUrl& frame, const QString& message) {
    if (!m_dialogs->mayAsk(view.widget(), isOnScreen(view)))
        return;
    Alert alert;
    alert.message = frame.host().isEmpty() ? tr("This page says") : frame.host();
    alert.informativeText = message.left(longestMessage);
    alert.style = Alert::Style::informational;
    askHeld(alert);
}

bool PageManager::scriptConfirm(PageView& view, const QUrl& frame, const QString& message) {
    if (!m_dialogs->mayAsk(view.widget(), isOnScreen(view)))
        return false;
    Alert alert;
    alert.message = frame.host().isEmpty() ? tr("This page asks") : frame.host();
    alert.informativeText = message.left(longestMessage);
    alert.buttons = {tr("OK"), tr("Cancel")};
    alert.style = Alert::Style::informational;
    return askHeld(alert) == Dialogs::firstButton;
}

ServerSignIns::Answer PageManager::signInRequested(PageView& view,
                                                   const ServerSignIns::Challenge& challenge) {
    return m_signIns.answer(challenge, view);
}

} // namespace brindlet
