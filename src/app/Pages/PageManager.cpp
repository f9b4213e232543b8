/*
 * Owns the running web views of the configured pages and decides when each is made, loaded and
 * dropped. view() returns the live one or makes, wires and loads it, then enforceLimit() releases
 * views not seen for longest. release() can keep a view's address and scroll position in
 * m_remembered for the next view(), while tearDown() keeps nothing; both end in discard(). start()
 * must run first, since it records the session and observes the settings that lead to
 * pagesChanged() and enforceLimit(). sessionChanged() swaps the remembered addresses when the
 * pages get another owner, and drops the views, whose data belongs to the former one.
 */
#include "app/Pages/PageManager.h"

#include "app/Environment/AppShell.h"
#include "app/Environment/ServiceTrace.h"
#include "app/Pages/PageIcons.h"
#include "app/Web/PageView.h"
#include "app/Web/PageViews.h"
#include "core/Pages/PageRules.h"
#include "core/Panel/PanelHoldTracker.h"
#include "core/Profiles/Profiles.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/Clock.h"
#include "platform/Dialogs/Alert.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Web/WebDialogGate.h"
#include "platform/Web/WebStoreData.h"

#include <QCryptographicHash>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace brindlet {

namespace {

// Sorts pages with no recorded viewing time behind those that have one.
constexpr double distantPast = -std::numeric_limits<double>::infinity();

} // namespace

PageManager::PageManager(Services services)
    : m_services(std::move(services)),
      m_icons(
          std::make_unique<PageIcons>(m_services.iconFolder, !m_services.loadsWebPages, m_services.clock)),
      m_dialogs(std::make_unique<WebDialogGate>(m_services.clock)),
      m_signIns(m_services.clock, m_services.signInKeeper) {
    m_services.trace.note(QStringLiteral("pages.make"));
    m_services.stores.whenRemovalsWait([self = QPointer<PageManager>(this)](const QString& reason) {
        // Not inside the stores' work.
        if (self)
            QTimer::singleShot(0, self, [self, reason] { self->tellRemovalsWait(reason); });
    });
}

PageManager::~PageManager() {
    m_services.stores.whenRemovalsWait({});
    // Pages go before the profiles they use, so that what they keep reaches the disk.
    for (auto& [id, view] : m_views)
        view->setDelegate(nullptr);
    // Cleared in the destructor's body because the destroyed handlers change m_crashes, m_gaveUp
    // and m_loadTimeouts, which must still exist then.
    m_views.clear();
}

void PageManager::start() {
    m_services.trace.note(QStringLiteral("pages.start"));
    // The starting point for sessionChanged(), which does nothing while the owner equals this.
    m_loadedSession = currentOwner();
    m_observations.push_back(m_services.settings.observe(
        QList<AnySettingKey>{Setting::pageColumns().erased()}, [this](const QString&) { pagesChanged(); }));
    m_observations.push_back(
        m_services.settings.observe(QList<AnySettingKey>{Setting::pagesKeepRunning().erased()},
                                    [this](const QString&) { enforceLimit(); }));
    // Connected before the first fetches are started below, so their results are passed on.
    connect(m_icons.get(), &PageIcons::changed, this, [this](const QString& id) {
        notify(id);
        emit iconChanged();
    });
    // No view is given, so these fetches do not ask the page for its icon and use the fallback
    // address.
    for (const PageEntry& page : allPages())
        m_icons->fetchIfNeeded(page, nullptr, false);
    if (m_services.settings.value(Setting::pagesPreload()) && m_services.loadsWebPages)
        m_preloadTimer =
            m_services.clock.schedule(preloadStartDelay, false, 0, [this] { startPreloading(); });
}

QList<PageEntry> PageManager::allPages() const {
    QList<PageEntry> pages;
    for (const PageColumn& column : m_services.settings.value(Setting::pageColumns()))
        pages.append(column.pages);
    return pages;
}

std::optional<PageEntry> PageManager::page(const QString& id) const {
    for (const PageEntry& page : allPages())
        if (page.id == id)
            return page;
    return std::nullopt;
}

PageView* PageManager::liveView(const QString& id) const {
    const auto found = m_views.find(id);
    return found == m_views.end() ? nullptr : found->second.get();
}

QStringList PageManager::livePages() const {
    QStringList ids;
    for (const auto& [id, view] : m_views)
        ids.append(id);
    return ids;
}

void PageManager::notify(const QString& id) {
    emit pageChanged(id);
}

// MARK: Views

PageView& PageManager::view(const PageEntry& page) {
    // Stamped before the limit is enforced, so the page asked for counts as the most recent.
    m_lastViewed[page.id] = m_services.clock.now();
    if (PageView* live = liveView(page.id))
        return *live;
    PageView& made = *m_views.emplace(page.id, makeView(page)).first->second;
    // A page whose data is being removed starts once it is gone (withholding()).
    if (!m_withheld.contains(page.id)) {
        // take() removes the entry, so a remembered address and scroll position serve one new
        // view; without one, the page's configured address is loaded.
        const std::optional<Remembered> remembered =
            m_remembered.contains(page.id) ? std::optional(m_remembered.take(page.id)) : std::nullopt;
        load(made, remembered ? std::optional(remembered->url) : page.url(),
             remembered ? std::optional(remembered->scrollY) : std::nullopt);
    }
    // The page is named as one to keep, since releasing it would leave the returned reference
    // dangling.
    enforceLimit(page.id);
    notify(page.id);
    return made;
}

std::unique_ptr<PageView> PageManager::makeView(const PageEntry& page) {
    std::unique_ptr<PageView> view = m_services.views.make(page.id, dataStore(page));
    view->setDelegate(this);
    view->signIn.store = dataStore(page);
    PageView* raw = view.get();
    m_signIns.follow(*raw);
    connect(raw, &PageView::crashed, this, [raw] { ServerSignIns::removeForm(*raw); });
    // The handlers outlive the `page` reference, so they capture a copy of the id.
    const QString id = page.id;
    connect(raw, &PageView::changed, this, [this, id] { notify(id); });
    connect(raw, &PageView::loadEnded, this, [this, raw](bool ok, int code, const QString& message) {
        loadFinished(*raw, ok, code, message);
    });
    connect(raw, &PageView::crashed, this, [this, raw] { processCrashed(*raw); });
    connect(raw, &PageView::loadStarted, this, [this, raw] {
        m_gaveUp.remove(raw);
        watchLoadTime(*raw);
    });
    // The first response arrived: the page is no longer waiting for an answer.
    connect(raw, &PageView::committed, this, [this, raw] { m_loadTimeouts.erase(raw); });
    // These entries are keyed by the view's address in memory, which a later view could be given;
    // it must not inherit them.
    connect(raw, &QObject::destroyed, this, [this, raw] {
        m_crashes.remove(raw);
        m_gaveUp.remove(raw);
        m_loadTimeouts.erase(raw);
    });
    // A view made while the panel is hidden missed panelVisibilityChanged(), so it is suspended
    // here.
    if (!m_services.shell.panelShown() && m_services.settings.value(Setting::pagesPauseMediaOnClose()))
        view->setMediaSuspended(true);
    return view;
}

QString PageManager::messagePage(const QString& message) const {
    // The message goes in as HTML, so callers must escape their text first; this lets load() put a
    // line break between two escaped parts.
    return QStringLiteral("<p style='font: 13px sans-serif; color: gray; padding: 20px'>") + message +
           QStringLiteral("</p>");
}

void PageManager::load(PageView& view, const std::optional<QUrl>& url, std::optional<double> restoreScroll) {
    if (!url) {
        view.setHtml(messagePage(tr("This address cannot be opened.").toHtmlEscaped()));
        return;
    }
    const QString scheme = url->scheme().toLower();
    // With web pages switched off, about:, data: and the test scheme still load; other addresses
    // get the placeholder.
    if (!m_services.loadsWebPages && scheme != u"about" && scheme != u"data" &&
        scheme != PageRules::testScheme) {
        view.isTestPlaceholder = true;
        //: Shown in place of a web page in a test copy of the app, above the page's host.
        view.setHtml(messagePage(tr("Test copies load no web pages.").toHtmlEscaped() +
                                 QStringLiteral("<br>") + url->host(QUrl::FullyEncoded).toHtmlEscaped()));
        return;
    }
    // Set before the load begins. A load without a position also clears one left from before.
    view.pendingScroll = restoreScroll;
    view.load(*url);
}

void PageManager::reload(const QString& id) {
    PageView* live = liveView(id);
    if (!live)
        return;
    // A placeholder or an empty view has no address worth reloading, so the page's configured one
    // is loaded. If the page is no longer in the settings, the plain reload below is used.
    if (live->isTestPlaceholder || !live->url().isValid() || live->url().isEmpty()) {
        if (const auto found = page(id)) {
            load(*live, found->url(), std::nullopt);
            return;
        }
    }
    live->reload();
}

void PageManager::discard(std::unique_ptr<PageView> view) {
    view->stop();
    view->setDelegate(nullptr);
    // This also cuts the destroyed handler, which is why the three removals below are done by
    // hand.
    disconnect(view.get(), nullptr, this, nullptr);
    m_crashes.remove(view.get());
    m_gaveUp.remove(view.get());
    m_loadTimeouts.erase(view.get());
    // Deletion waits for the event loop, and until then the widget would stay visible.
    if (QWidget* widget = view->widget())
        widget->hide();
    // The engine may still be inside a call of this view.
    view.release()->deleteLater();
}

void PageManager::tearDown(const QString& id) {
    auto found = m_views.find(id);
    if (found == m_views.end())
        return;
    std::unique_ptr<PageView> view = std::move(found->second);
    // Out of the map before discard() and notify(), so a listener that calls liveView() finds
    // nothing.
    m_views.erase(found);
    discard(std::move(view));
    notify(id);
}

void PageManager::pagesChanged() {
    const QList<PageEntry> pages = allPages();
    QSet<QString> ids;
    for (const PageEntry& page : pages)
        ids.insert(page.id);
    // livePages() returns a copy of the ids, so tearDown() can erase from m_views during the loop.
    for (const QString& id : livePages())
        if (!ids.contains(id))
            tearDown(id);
    for (const PageEntry& page : pages)
        m_icons->fetchIfNeeded(page, nullptr, false);
}

// MARK: Stores and sessions

QUuid PageManager::storeID(const QString& name) {
    // The same name gives the same id at every start, so changing the names or this computation
    // would cut pages off from their stored data. The two masks set the UUID's version to 5 and
    // its variant: 0xAB in byte 6 becomes 0x5B, and 0xFF in byte 8 becomes 0xBF.
    QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).left(16);
    digest[6] = char((quint8(digest[6]) & 0x0F) | 0x50);
    digest[8] = char((quint8(digest[8]) & 0x3F) | 0x80);
    return QUuid::fromRfc4122(digest);
}

QUuid PageManager::dataStoreID(const QString& pageID, const std::optional<QString>& profile) {
    QString name = ownStorePrefix + pageID;
    // A page with its own sign-in gets a separate store per owning profile; without an owner the
    // name ends after the page id.
    if (profile)
        name += QStringLiteral("-profile-") + *profile;
    return storeID(name);
}

std::optional<QUuid> PageManager::sharedStore(const std::optional<QString>& profile) const {
    if (!profile)
        return std::nullopt;
    return storeID(sharedStorePrefix + *profile);
}

std::optional<QUuid> PageManager::dataStore(const PageEntry& page) const {
    const std::optional<QString> owner = currentOwner();
    // The page's own sign-in takes precedence over the store shared by the owner's pages.
    if (page.ownSignIn)
        return dataStoreID(page.id, owner);
    return sharedStore(owner);
}

namespace {

QList<Profile> storedProfiles(const SettingsStore& settings) {
    QList<Profile> profiles = settings.value(Setting::profiles());
    // Guarantees at least one profile, which currentOwner() needs for first().
    if (profiles.isEmpty())
        profiles.append(Profiles::standardDefault());
    return profiles;
}

} // namespace

std::optional<QString> PageManager::currentOwner() const {
    const QList<Profile> profiles = storedProfiles(m_services.settings);
    const QString activeID = m_services.settings.value(Setting::activeProfile());
    const auto active = std::find_if(profiles.begin(), profiles.end(),
                                     [&](const Profile& profile) { return profile.id == activeID; });
    // An active id that matches no stored profile falls back to the first one. The result is empty
    // when the profile does not keep pages of its own.
    const Profile& profile = active == profiles.end() ? profiles.first() : *active;
    if (profile.own.contains(ProfileArea::pages))
        return profile.id;
    return std::nullopt;
}

QList<std::optional<QString>> PageManager::ownerList() const {
    // The first entry stands for pages without an owning profile; a profile id that is stored
    // twice is listed once.
    QList<std::optional<QString>> owners{std::nullopt};
    QSet<QString> seen;
    for (const Profile& profile : storedProfiles(m_services.settings))
        if (profile.own.contains(ProfileArea::pages) && !seen.contains(profile.id)) {
            seen.insert(profile.id);
            owners.append(profile.id);
        }
    return owners;
}

void PageManager::sessionChanged() {
    const std::optional<QString> owner = currentOwner();
    if (owner == m_loadedSession)
        return;
    // Must happen before the views are torn down, since their addresses are read here. A live view
    // replaces an older entry for the same page and is remembered at the top, with scroll position
    // 0.
    RememberedMap leaving = m_remembered;
    for (const auto& [id, view] : m_views)
        if (!view->url().isEmpty())
            leaving.insert(id, Remembered{view->url(), 0});
    // An absent owner is filed under the empty string. Going from no owner to "p1" files the
    // current entries under "" and takes out those of "p1".
    m_rememberedInSessions.insert(m_loadedSession.value_or(QString()), leaving);
    m_remembered = m_rememberedInSessions.take(owner.value_or(QString()));
    m_loadedSession = owner;
    for (const QString& id : livePages())
        tearDown(id);
    m_services.shell.usage(QStringLiteral("pages.session"));
}

// MARK: Live-page limit and media

int PageManager::limit() const {
    const qint64 chosen = m_services.settings.value(Setting::pagesKeepRunning());
    // A positive setting wins; zero or less leaves the number to the computer's memory.
    if (chosen > 0)
        return int(chosen);
    return PageRules::automaticLimit(m_services.physicalMemory);
}

void PageManager::enforceLimit(const std::optional<QString>& keeping) {
    QStringList live = livePages();
    const int kept = limit();
    if (live.size() <= kept)
        return;
    // Most recently viewed first, so the ones past the limit are the oldest. With 5 live and a
    // limit of 3, the last two are candidates, and either one stays if it is in a window or is the
    // one to keep. More views than the limit can therefore remain.
    std::stable_sort(live.begin(), live.end(), [this](const QString& a, const QString& b) {
        return m_lastViewed.value(a, distantPast) > m_lastViewed.value(b, distantPast);
    });
    for (const QString& id : live.sliced(kept)) {
        if (id == keeping)
            continue;
        if (const PageView* view = liveView(id); view && view->isInWindow())
            continue;
        release(id, true);
    }
}

void PageManager::release(const QString& id, bool remember) {
    auto found = m_views.find(id);
    if (found == m_views.end())
        return;
    std::unique_ptr<PageView> view = std::move(found->second);
    m_views.erase(found);
    // Address and scroll position are read before discard() stops the view.
    if (remember && !view->url().isEmpty())
        m_remembered.insert(id, Remembered{view->url(), view->scrollY()});
    discard(std::move(view));
    notify(id);
}

void PageManager::columnsShown(const QList<ColumnID>& columns) {
    const QList<PageColumn> pageColumns = m_services.settings.value(Setting::pageColumns());
    for (const ColumnID& column : columns) {
        const std::optional<QString> id = PageColumn::pageColumnID(column);
        if (!id)
            continue;
        const auto found = std::find_if(pageColumns.begin(), pageColumns.end(),
                                        [&](const PageColumn& candidate) { return candidate.id == *id; });
        if (found == pageColumns.end())
            continue;
        // Only the column's selected page counts as viewed; the others in a group keep their older
        // times.
        if (const auto selected = found->selectedPage())
            m_lastViewed[selected->id] = m_services.clock.now();
    }
    // Waits for the event loop, so that no view is released inside the caller's work.
    QTimer::singleShot(0, this, [this] { enforceLimit(); });
}

void PageManager::panelVisibilityChanged(bool visible) {
    m_services.trace.note(visible ? QStringLiteral("pages.visible") : QStringLiteral("pages.hidden"));
    const bool pause = !visible && m_services.settings.value(Setting::pagesPauseMediaOnClose());
    for (const auto& [id, view] : m_views) {
        // The elements are paused before the suspension. Showing the panel again lifts the
        // suspension, but no script here starts what was paused.
        if (pause)
            view->runScript(
                QStringLiteral("document.querySelectorAll('video, audio').forEach(m => m.pause())"));
        view->setMediaSuspended(pause);
    }
}

void PageManager::screensChanged() {
    m_services.trace.note(QStringLiteral("pages.screensChanged"));
}

int PageManager::askHeld(Alert& alert) {
    // The panel stays open while the question is up.
    PanelHoldTracker* holds = m_services.shell.panelHolds();
    if (holds)
        holds->begin(PanelHolds::modal);
    const int response = m_services.dialogs.run(alert);
    // Uses the pointer fetched before the question, so begin() and end() reach the same tracker;
    // without a tracker the question is asked with no hold.
    if (holds)
        holds->end(PanelHolds::modal);
    return response;
}

} // namespace brindlet
