// The notes column's web app tabs: the apps of the settings, their addresses, the web area that
// shows them and the links their pages hand out.
#include "app/Notes/NotesColumnView.h"
#include "app/Notes/NotesController.h"
#include "app/Notes/NotesWebArea.h"
#include "app/Web/PageView.h"
#include "core/Notes/NotesWebRules.h"
#include "core/Pages/PageRules.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

#include <QPointer>

namespace brindlet {

QList<NotesWebApp> NotesController::webApps() const {
    QList<NotesWebApp> apps;
    // A stored value that matches no known app is passed over and gives no tab.
    for (const QString& raw : m_services.settings.value(Setting::notesWebApps()))
        if (const std::optional<NotesWebApp> app = enumFromRawValue<NotesWebApp>(raw))
            apps.append(*app);
    return apps;
}

std::optional<QUrl> NotesController::customAddress() const {
    return NotesWebRules::customAddress(m_services.settings.value(Setting::notesCustomWebApp()));
}

// The custom app's address comes from the settings and the others from a built-in list. There is
// no address when none is set or when the text is not strictly valid.
std::optional<QUrl> NotesController::addressOf(NotesWebApp app) const {
    if (app == NotesWebApp::custom)
        return customAddress();
    const std::optional<QString> text = address(app);
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    return url.isValid() ? std::optional(url) : std::nullopt;
}

QString NotesController::webTabTitle(NotesWebApp app) const {
    if (app != NotesWebApp::custom)
        return brindlet::tabTitle(app);
    const std::optional<QUrl> url = customAddress();
    // The host is taken in its encoded form, so "bücher.example" shows as "xn--bcher-kva.example".
    // Without a host the app's general title is used.
    const QString host = url ? url->host(QUrl::FullyEncoded) : QString();
    return host.isEmpty() ? brindlet::title(app) : host;
}

bool NotesController::showsWebApp() const {
    // The column itself is the record of what is shown, so there is no separate flag to keep in
    // step.
    return m_columnView->webView() != nullptr;
}

void NotesController::showWebTab(const QString& id) {
    const std::optional<NotesWebApp> app = enumFromRawValue<NotesWebApp>(id);
    if (!app)
        return;
    // Made at the first web tab and then used again for each later one.
    if (!m_webArea)
        m_webArea = std::make_unique<NotesWebArea>(!m_services.loadsWebPages, m_services.signIns,
                                                   m_services.clock, m_services.makeWebView);
    // This runs at each showing, and the unique connection keeps one click from being handled
    // several times.
    connect(m_webArea.get(), &NotesWebArea::openElsewhereRequested, this, &NotesController::outside,
            Qt::UniqueConnection);
    QPointer<NotesController> self(this);
    m_webArea->confirmOpening = [self](const QUrl& target, const std::optional<QUrl>& page, bool mainFrame) {
        // Once the controller is gone the answer is no.
        return self && self->confirmAppLink(target, page, mainFrame);
    };
    m_columnView->setWebView(m_webArea->container());
    // The page starts at its final size.
    m_columnView->layoutNow();
    m_webArea->show(addressOf(*app));
}

void NotesController::webAppsChanged() {
    const QString tab = selectedTab().value_or(notesTabID);
    if (isFolderTab(tab)) {
        // The page is unloaded as well as taken out of the column, since the web area itself lives
        // on.
        if (showsWebApp()) {
            m_webArea->unload();
            m_columnView->setWebView(nullptr);
        }
    } else {
        showWebTab(tab);
    }
    headerChanged();
}

bool NotesController::confirmAppLink(const QUrl& target, const std::optional<QUrl>& page, bool mainFrame) {
    const QSet<QString> webSchemes{QStringLiteral("http"), QStringLiteral("https")};
    // The links the user has allowed count for the main frame alone. A frame inside the page gets
    // an empty list.
    const QList<AllowedAppLink> allowed =
        mainFrame ? m_services.settings.value(Setting::pagesAllowedAppLinks()) : QList<AllowedAppLink>();
    if (PageRules::linkAction(page, target, true, false, webSchemes, allowed) ==
        PageRules::LinkAction::openApp)
        return true;
    // Whatever the rules do not open by themselves is put to the user. If no way to ask is set,
    // the link is refused.
    return m_services.askAppLink && m_services.askAppLink(target, page, mainFrame);
}

} // namespace brindlet
