/*
 * Maps the web apps named in the settings to tabs and shows the chosen one through a single
 * NotesWebArea. show() makes that area once, puts its container in the column and hands it the
 * address; hide() drops the page but keeps the area. Settings are read at each call, so a change
 * counts from the next one.
 */
#include "app/Notes/NotesWebTabs.h"

#include "app/Notes/NotesColumnView.h"
#include "app/Notes/NotesWebArea.h"
#include "app/Web/PageView.h"
#include "core/Notes/NotesWebRules.h"
#include "core/Pages/PageRules.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

namespace brindlet {

// m_view is taken from m_services, not from the moved-from parameter; this relies on m_services
// being declared first.
NotesWebTabs::NotesWebTabs(Services services) : m_services(std::move(services)), m_view(&m_services.view) {}

NotesWebTabs::~NotesWebTabs() = default;

QList<NotesWebApp> NotesWebTabs::apps() const {
    QList<NotesWebApp> apps;
    // Names that match no app are skipped; the stored order is kept, as are duplicates.
    for (const QString& raw : m_services.settings.value(Setting::notesWebApps()))
        if (const std::optional<NotesWebApp> app = enumFromRawValue<NotesWebApp>(raw))
            apps.append(*app);
    return apps;
}

std::optional<QUrl> NotesWebTabs::customAddress() const {
    return NotesWebRules::customAddress(m_services.settings.value(Setting::notesCustomWebApp()));
}

// No address makes the area show its message instead of a page.
std::optional<QUrl> NotesWebTabs::addressOf(NotesWebApp app) const {
    if (app == NotesWebApp::custom)
        return customAddress();
    const std::optional<QString> text = address(app);
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    return url.isValid() ? std::optional(url) : std::nullopt;
}

QString NotesWebTabs::tabTitle(NotesWebApp app) const {
    if (app != NotesWebApp::custom)
        return brindlet::tabTitle(app);
    const std::optional<QUrl> url = customAddress();
    const QString host = url ? url->host(QUrl::FullyEncoded) : QString();
    return host.isEmpty() ? brindlet::title(app) : host;
}

bool NotesWebTabs::isShown() const {
    return m_view && m_view->webView() != nullptr;
}

void NotesWebTabs::show(const QString& id) {
    const std::optional<NotesWebApp> app = enumFromRawValue<NotesWebApp>(id);
    if (!app)
        return;
    // The area is told whether it is a test copy, the opposite of loadsWebPages.
    if (!m_area)
        m_area = std::make_unique<NotesWebArea>(!m_services.loadsWebPages, m_services.signIns,
                                                m_services.clock, m_services.makeWebView);
    // Runs at every show(); without UniqueConnection a link would be passed on once for each time
    // a tab was shown.
    connect(m_area.get(), &NotesWebArea::openElsewhereRequested, this, &NotesWebTabs::openElsewhereRequested,
            Qt::UniqueConnection);
    // The callback is held by the area, so it checks that this object still exists.
    QPointer<NotesWebTabs> self(this);
    m_area->confirmOpening = [self](const QUrl& target, const std::optional<QUrl>& page, bool mainFrame) {
        return self && self->confirmAppLink(target, page, mainFrame);
    };
    m_view->setWebView(m_area->container());
    // The page starts at its final size.
    m_view->layoutNow();
    m_area->show(addressOf(*app));
}

void NotesWebTabs::hide() {
    if (m_area)
        m_area->unload();
    m_view->setWebView(nullptr);
}

bool NotesWebTabs::confirmAppLink(const QUrl& target, const std::optional<QUrl>& page, bool mainFrame) {
    const QSet<QString> webSchemes{QStringLiteral("http"), QStringLiteral("https")};
    // Links the user allowed for good count only from the main frame; an embedded frame gets an
    // empty list.
    const QList<AllowedAppLink> allowed =
        mainFrame ? m_services.settings.value(Setting::pagesAllowedAppLinks()) : QList<AllowedAppLink>();
    if (PageRules::linkAction(page, target, true, false, webSchemes, allowed) ==
        PageRules::LinkAction::openApp)
        return true;
    // Without askAppLink the link is refused.
    return m_services.askAppLink && m_services.askAppLink(target, page, mainFrame);
}

} // namespace brindlet
