/*
 * Turns the web engine's signals into the events of a page view and passes its questions
 * (navigation, script dialogs, sign-ins) to a delegate that may be absent. A load start clears the
 * committed state; title, address and progress signals then probe the history for the page's
 * arrival, and the end of the load commits what they did not show. The engine widget can be
 * deleted from outside, so public calls that use it test m_view first and otherwise do nothing or
 * give a neutral answer.
 */
#include "web/Pages/WebPageView.h"

#include "app/Web/PageViewDelegate.h"
#include "core/Log.h"
#include "web/Pages/LoadErrors.h"

#include <QAuthenticator>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <limits>

namespace brindlet {

namespace {

constexpr int abortedCode = -3; // the network layer's "aborted"

} // namespace

WebPageView::WebPageView(const QString& pageID, QWebEngineProfile* profile, const Clock& clock)
    : PageView(pageID), m_view(new PageWebView(profile, clock)) {
    m_view->setObjectName(QStringLiteral("page.web.") + pageID);
    m_view->setAccessibleName(QStringLiteral("page.web.") + pageID);
    // With no delegate the navigation goes ahead, while the confirm below then answers false.
    m_view->decideNavigation = [this](const NavigationRequest& request) {
        return !delegate() || delegate()->decideNavigation(*this, request);
    };
    m_view->alert = [this](const QUrl& frame, const QString& message) {
        if (delegate())
            delegate()->scriptAlert(*this, frame, message);
    };
    m_view->confirm = [this](const QUrl& frame, const QString& message) {
        return delegate() && delegate()->scriptConfirm(*this, frame, message);
    };
    m_view->authenticate = [this](const QUrl& address, QAuthenticator* authenticator) {
        const ServerSignIns::Answer answer =
            delegate() ? delegate()->signInRequested(*this, {address, authenticator->realm(), false})
                       : ServerSignIns::Answer();
        // No sign-in and the engine's own handling both leave the server's refusal page showing.
        if (answer.signIn) {
            authenticator->setUser(answer.signIn->name);
            authenticator->setPassword(answer.signIn->password);
        } else {
            *authenticator = QAuthenticator();
        }
    };
    QWebEnginePage* page = m_view->page();
    // Title, address and progress can each be the first sign of an arrival, so commitIfArrived
    // runs before changed goes out: a listener hears of the commit first.
    connect(page, &QWebEnginePage::titleChanged, this, [this] {
        commitIfArrived();
        emit changed();
    });
    connect(page, &QWebEnginePage::urlChanged, this, [this] {
        commitIfArrived();
        emit changed();
    });
    connect(page, &QWebEnginePage::loadProgress, this, [this](int progress) {
        m_progress = progress;
        commitIfArrived();
        emit changed();
    });
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            m_loading = true;
            m_committed = false;
            // Noted at the start of the load, as the mark that commitIfArrived compares later
            // places with.
            m_historyAtStart = historyPlace();
            emit loadStarted();
            emit changed();
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            // Commits a load whose arrival the history did not show. It has to come before
            // m_loading is cleared, because commit() does nothing outside a load.
            commit();
            m_loading = false;
            emit loadEnded(true, 0, {});
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            m_loading = false;
            emit loadEnded(false, cancelledCode, {});
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus: {
            // The engine fails a load that the server answered with an error status and a body
            // (a 404 page, the page under a sign-in request), but that answer is the site's page.
            if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
                // Ends like a success, with code 0, so a listener sees no difference between an
                // error page of the site and any other page.
                commit();
                m_loading = false;
                emit loadEnded(true, 0, {});
                break;
            }
            m_loading = false;
            // An abort and an address the view reports as refused both end with cancelledCode and
            // without a log line. Any other failure keeps the engine's own code.
            const bool cancelled = info.errorCode() == abortedCode || m_view->wasRefused(info.url());
            if (!cancelled)
                qCInfo(Log::app) << "A page did not load:" << info.errorString();
            emit loadEnded(false, cancelled ? cancelledCode : info.errorCode(),
                           LoadErrors::description(info.errorCode()));
            break;
        }
        }
    });
    // The engine offers a response it cannot show as a download of the profile.
    connect(profile, &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest* download) {
                // The signal comes from the profile, so downloads of its other pages arrive here
                // too and are left to their own views.
                if (!m_view || download->page() != m_view->page())
                    return;
                download->cancel();
                // Saving a page is cancelled as well, but it is no response that failed to show,
                // so the delegate is not told.
                if (!download->isSavePageDownload() && delegate())
                    delegate()->responseNotShown(*this, download->url());
            });
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    emit crashed();
            });
}

// Both numbers are needed. From {3, 2} a new page gives {4, 3}, but going back gives {3, 1} with
// the same count, and a link followed from the first of two pages turns {2, 0} into {2, 1}.
std::pair<int, int> WebPageView::historyPlace() const {
    return {m_view->history()->count(), m_view->history()->currentItemIndex()};
}

void WebPageView::commitIfArrived() {
    // The engine tells of no commit. The address it shows says nothing: it shows the one asked
    // for while a page's first load still waits for its answer. The history takes in a page only
    // once it arrived; a reload's arrival shows in its end alone.
    if (m_loading && !m_committed && historyPlace() != m_historyAtStart)
        commit();
}

// Emits committed at most once per load: m_committed stays set until the next load starts, so
// later signals of the same load change nothing.
void WebPageView::commit() {
    if (!m_loading || m_committed)
        return;
    m_committed = true;
    emit committed();
}

// The widget may sit in another widget's layout. If that parent went first, the QPointer is null
// and the delete does nothing.
WebPageView::~WebPageView() {
    delete m_view;
}

QWidget* WebPageView::widget() {
    return m_view;
}

QUrl WebPageView::url() const {
    if (!m_view)
        return {};
    // A message page is no place to come back to.
    if (m_showsMessage)
        return {};
    return m_view->url();
}

QUrl WebPageView::signInAddress() const {
    if (!m_view || m_showsMessage)
        return {};
    const QUrl shown = m_view->url();
    return shown.isEmpty() ? m_view->page()->requestedUrl() : shown;
}

QString WebPageView::title() const {
    if (!m_view)
        return {};
    return m_view->title();
}

bool WebPageView::canGoBack() const {
    if (!m_view)
        return false;
    return m_view->history()->canGoBack();
}

double WebPageView::scrollY() const {
    if (!m_view)
        return 0;
    return m_view->page()->scrollPosition().y();
}

void WebPageView::load(const QUrl& url) {
    if (!m_view)
        return;
    // Cleared before the load begins, so that a listener asking for url() during it is not given
    // the empty address of a message page.
    m_showsMessage = false;
    m_view->load(url);
}

void WebPageView::setHtml(const QString& html) {
    if (!m_view)
        return;
    m_showsMessage = true;
    m_view->setHtml(html);
}

void WebPageView::reload() {
    if (!m_view)
        return;
    m_view->reload();
}

void WebPageView::back() {
    if (!m_view)
        return;
    m_view->back();
}

void WebPageView::forward() {
    if (!m_view)
        return;
    m_view->forward();
}

void WebPageView::stop() {
    if (!m_view)
        return;
    m_view->stop();
}

// When the widget is gone `done` is never called, so a caller must not depend on it. An empty
// `done` takes the overload without a callback, since calling an empty std::function would throw.
void WebPageView::runScript(const QString& script, std::function<void(const QVariant&)> done) {
    if (!m_view)
        return;
    if (done)
        m_view->page()->runJavaScript(script, [done](const QVariant& result) { done(result); });
    else
        m_view->page()->runJavaScript(script);
}

void WebPageView::setMediaSuspended(bool suspended) {
    if (!m_view)
        return;
    // Silences the page's sound; the media itself is not paused.
    m_view->page()->setAudioMuted(suspended);
}

bool WebPageView::isInWindow() const {
    if (!m_view)
        return false;
    // A widget without a parent is its own window(), so the first test rules out a view that was
    // not placed anywhere. A view hidden inside a visible window still counts here, unlike in
    // isWindowVisible().
    return m_view->window() != m_view && m_view->window()->isVisible();
}

bool WebPageView::isWindowVisible() const {
    if (!m_view)
        return false;
    return m_view->isVisible() && m_view->window()->isVisible();
}

bool WebPageView::isInPanel() const {
    if (!m_view)
        return false;
    // Rests on the object name of the top-level window: giving that window another name changes
    // the answer.
    return m_view->window()->objectName() == u"panel";
}

double WebPageView::lastInput() const {
    // Minus infinity lies before any real time, so a view that is gone looks as if it never had
    // input.
    if (!m_view)
        return -std::numeric_limits<double>::infinity();
    return m_view->lastInput();
}

} // namespace brindlet
