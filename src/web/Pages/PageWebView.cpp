#include "web/Pages/PageWebView.h"

#include "core/Text/Shortcuts.h"
#include "platform/Keys/KeyEvents.h"

#include <QAuthenticator>
#include <QChildEvent>
#include <QKeyEvent>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace brindlet {

namespace {

NavigationRequest::Type typeOf(QWebEnginePage::NavigationType type) {
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return NavigationRequest::Type::linkClicked;
    case QWebEnginePage::NavigationTypeTyped:
        return NavigationRequest::Type::typed;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return NavigationRequest::Type::formSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
        return NavigationRequest::Type::backForward;
    case QWebEnginePage::NavigationTypeReload:
        return NavigationRequest::Type::reload;
    case QWebEnginePage::NavigationTypeRedirect:
        return NavigationRequest::Type::redirect;
    default:
        return NavigationRequest::Type::other;
    }
}

class PageWebPage : public QWebEnginePage {
public:
    PageWebPage(QWebEngineProfile* profile, PageWebView* view)
        : QWebEnginePage(profile, view), m_view(view) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (!m_view->decideNavigation)
            return true;
        const bool allowed = m_view->decideNavigation(NavigationRequest{url, typeOf(type), isMainFrame});
        if (!allowed)
            m_view->noteRefusal(url);
        return allowed;
    }

    void javaScriptAlert(const QUrl& origin, const QString& message) override {
        if (m_view->alert)
            m_view->alert(origin, message);
    }

    bool javaScriptConfirm(const QUrl& origin, const QString& message) override {
        return m_view->confirm && m_view->confirm(origin, message);
    }

    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& initial,
                          QString* result) override {
        Q_UNUSED(origin);
        Q_UNUSED(message);
        Q_UNUSED(initial);
        Q_UNUSED(result);
        return false;
    }

private:
    PageWebView* m_view;
};

} // namespace

PageWebView::PageWebView(QWebEngineProfile* profile, const Clock& clock, QWidget* parent)
    : InputAwareWebView(clock, parent) {
    auto* page = new PageWebPage(profile, this);
    QWebEngineSettings* settings = page->settings();
    // Off, the engine refuses a script's window without a user gesture before the script gets
    // one, so window.open answers null; with a gesture the request reaches the owner, which
    // decides by the user's last input and closes a refused window at once.
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    // Links to other apps reach the page manager's decision, which refuses every one of them and
    // hands it out itself; the engine never launches another app on its own.
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    // Camera, microphone, screen capture and the rest: a page of the panel asks for none of them.
    connect(page, &QWebEnginePage::featurePermissionRequested, page,
            [page](const QUrl& origin, QWebEnginePage::Feature feature) {
                page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
    connect(page, &QWebEnginePage::fullScreenRequested, page,
            [](QWebEngineFullScreenRequest request) { request.accept(); });
    connect(page, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl& address, QAuthenticator* authenticator) {
                if (authenticate)
                    authenticate(address, authenticator);
                else
                    *authenticator = QAuthenticator();
            });
    setPage(page);
    watch(this);
}

void PageWebView::watch(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType())
            watch(child);
}

std::optional<int> PageWebView::pageAction(QEvent* event) const {
    const KeyPress press = KeyEvents::press(*static_cast<QKeyEvent*>(event));
    if (Shortcuts::matches(u"pages.reload", press))
        return QWebEnginePage::Reload;
    if (Shortcuts::matches(u"pages.back", press))
        return QWebEnginePage::Back;
    if (Shortcuts::matches(u"pages.forward", press))
        return QWebEnginePage::Forward;
    return std::nullopt;
}

bool PageWebView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            watch(child);
        break;
    case QEvent::ShortcutOverride:
        // The page's keys win over the application's own while the page has the focus.
        if (pageAction(event)) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (const std::optional<int> action = pageAction(event)) {
            // Back and forward count as used even without history in that direction.
            page()->triggerAction(QWebEnginePage::WebAction(*action));
            return true;
        }
        break;
    default:
        break;
    }
    return InputAwareWebView::eventFilter(watched, event);
}

} // namespace brindlet
