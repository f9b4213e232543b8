#include "web/Web/WebStores.h"

#include "core/Log.h"
#include "core/Pages/PageRules.h"
#include "platform/Web/WebStoreFolders.h"
#include "web/Web/CookieIdentifiers.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace brindlet {

namespace {

// Clears what a site keeps in the browser for the origin the page is loaded at, then names itself
// done in the title.
const QString clearOriginScript = QStringLiteral(R"(<script>
(async () => {
  try { localStorage.clear(); } catch (e) {}
  try { sessionStorage.clear(); } catch (e) {}
  try {
    if (indexedDB.databases)
      for (const db of await indexedDB.databases()) indexedDB.deleteDatabase(db.name);
  } catch (e) {}
  try { if (window.caches) for (const key of await caches.keys()) await caches.delete(key); } catch (e) {}
  try {
    if (navigator.serviceWorker)
      for (const r of await navigator.serviceWorker.getRegistrations()) await r.unregister();
  } catch (e) {}
  document.title = 'cleared';
})();
</script>)");

constexpr int originTimeout = 5000; // ms

// A cookie set and removed again as a store closes; no site's, never listed.
const QString markerHost = QStringLiteral("cookies-settled.brindlet.invalid");
constexpr int settleTimeout = 2000; // ms, for each step

// The host a cookie belongs to, without the leading dots of a domain cookie.
QString cookieHost(const QNetworkCookie& cookie) {
    QString host = cookie.domain();
    while (host.startsWith(u'.'))
        host.remove(0, 1);
    return host;
}

bool isMarker(const QNetworkCookie& cookie) {
    return cookieHost(cookie) == markerHost;
}

} // namespace

WebStores::WebStores(QString dataFolder, QString cacheBase, QObject* parent)
    : QObject(parent), m_dataFolder(std::move(dataFolder)), m_cacheBase(std::move(cacheBase)) {}

WebStores::~WebStores() {
    // Views let go with deleteLater() must be gone before their profile.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString& name : m_open.keys()) {
        settleCookies(name);
        close(name);
    }
}

void WebStores::settleCookies(const QString& name) {
    QWebEngineProfile* const profile = m_open.value(name).profile;
    if (!profile)
        return;
    // The engine reports cookie changes some time after they happen, in their order: a cookie a
    // page got just before the quit reaches the disk but could miss the list, and a later sign-out
    // would leave it. Once a marker set now is reported, every earlier change has been.
    QWebEngineCookieStore* cookies = profile->cookieStore();
    QNetworkCookie marker(QByteArrayLiteral("settled"), QByteArrayLiteral("1"));
    marker.setDomain(markerHost);
    marker.setPath(QStringLiteral("/"));
    QUrl origin;
    origin.setScheme(QStringLiteral("http"));
    origin.setHost(markerHost);
    origin.setPath(QStringLiteral("/"));
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto reported = [&](auto signal, const std::function<void()>& change) {
        const QMetaObject::Connection seen =
            connect(cookies, signal, &loop, [&loop](const QNetworkCookie& cookie) {
                if (isMarker(cookie))
                    loop.quit();
            });
        change();
        timeout.start(settleTimeout);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        disconnect(seen);
        return timeout.isActive();
    };
    if (!reported(&QWebEngineCookieStore::cookieAdded, [&] { cookies->setCookie(marker, origin); })) {
        qCWarning(Log::storage, "The engine did not report its cookies before the store closed");
        return;
    }
    // Removed again, so the store does not keep it.
    reported(&QWebEngineCookieStore::cookieRemoved, [&] { cookies->deleteCookie(marker, origin); });
}

QString WebStores::storageName(const std::optional<QUuid>& store) {
    return store ? store->toString(QUuid::WithoutBraces).toUpper() : defaultStoreName;
}

QString WebStores::storagePath(const std::optional<QUuid>& store) const {
    return QDir(WebStoreFolders::storage(m_dataFolder)).filePath(storageName(store));
}

QString WebStores::cachePath(const std::optional<QUuid>& store) const {
    return QDir(WebStoreFolders::cache(m_dataFolder, m_cacheBase)).filePath(storageName(store));
}

WebStores::Open& WebStores::open(const std::optional<QUuid>& store) {
    const QString name = storageName(store);
    Open& entry = m_open[name];
    if (entry.profile)
        return entry;
    QDir().mkpath(storagePath(store));
    // The engine sets a named profile up under the application's data location, and writes
    // there, before it takes the paths given: for that moment the location is our data folder.
    const QString application = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QFileInfo(m_dataFolder).fileName());
    auto* profile = new QWebEngineProfile(name, this);
    profile->setPersistentStoragePath(storagePath(store));
    profile->setCachePath(cachePath(store));
    QCoreApplication::setApplicationName(application);
    profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    // Sessions that sites keep in session cookies survive a restart, as the pages stay signed in.
    profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    // The engine's own user agent, without the name of the toolkit it comes from.
    QString agent = profile->httpUserAgent();
    agent.remove(QRegularExpression(QStringLiteral(" ?QtWebEngine/\\S+")));
    profile->setHttpUserAgent(agent);
    // Pages download nothing: a file a page offers goes to the browser when the user asked for it.
    connect(profile, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest* download) { download->cancel(); });
    entry.profile = profile;
    // The engine tells of the cookies a run sets and removes, not of those already on disk.
    entry.cookies = std::make_shared<CookieIdentifiers>(storagePath(store));
    QWebEngineCookieStore* cookies = profile->cookieStore();
    connect(cookies, &QWebEngineCookieStore::cookieAdded, this, [this, name](const QNetworkCookie& cookie) {
        if (!m_open.contains(name) || isMarker(cookie))
            return;
        m_open[name].cookies->added(cookie);
        saveCookiesSoon(name);
    });
    connect(cookies, &QWebEngineCookieStore::cookieRemoved, this, [this, name](const QNetworkCookie& cookie) {
        if (!m_open.contains(name) || isMarker(cookie))
            return;
        m_open[name].cookies->removed(cookie);
        saveCookiesSoon(name);
    });
    cookies->loadAllCookies();
    return entry;
}

void WebStores::saveCookiesSoon(const QString& name) {
    const std::weak_ptr<CookieIdentifiers> cookies = m_open.value(name).cookies;
    QTimer::singleShot(0, this, [cookies] {
        if (const auto list = cookies.lock())
            list->save();
    });
}

void WebStores::close(const QString& name) {
    // The engine reports the cookie changes it has not reported yet while its profile goes: the
    // store stays listed until then, so those reach the list too.
    delete m_open.value(name).profile;
    const Open entry = m_open.take(name);
    if (entry.cookies)
        entry.cookies->save();
}

QWebEngineProfile* WebStores::profile(const std::optional<QUuid>& store) {
    return open(store).profile;
}

void WebStores::addUser(const std::optional<QUuid>& store, QObject* user) {
    ++open(store).users;
    const QString name = storageName(store);
    connect(user, &QObject::destroyed, this, [this, name] {
        if (m_open.contains(name))
            m_open[name].users = std::max(0, m_open[name].users - 1);
    });
}

int WebStores::users(const std::optional<QUuid>& store) const {
    return m_open.value(storageName(store)).users;
}

bool WebStores::exists(const std::optional<QUuid>& store) const {
    return m_open.contains(storageName(store)) || QFileInfo::exists(storagePath(store));
}

void WebStores::removeAll(const std::optional<QUuid>& store, std::function<void()> done) {
    if (!exists(store)) {
        if (done)
            done();
        return;
    }
    Open& entry = open(store);
    entry.profile->cookieStore()->deleteAllCookies();
    entry.cookies->clear();
    entry.cookies->save();
    entry.profile->clearHttpCache();
    // Views let go of just now are deleted on the next turn of the event loop.
    QTimer::singleShot(0, this, [this, store, done = std::move(done)] {
        if (users(store) == 0) {
            close(storageName(store));
            QDir(storagePath(store)).removeRecursively();
            QDir(cachePath(store)).removeRecursively();
        }
        if (done)
            done();
    });
}

void WebStores::removeSite(const std::optional<QUuid>& store, const QString& site, const QList<QUrl>& origins,
                           std::function<void()> done) {
    if (!exists(store)) {
        if (done)
            done();
        return;
    }
    Open& entry = open(store);
    QWebEngineCookieStore* cookies = entry.profile->cookieStore();
    const QList<QNetworkCookie> known = entry.cookies->cookies();
    for (const QNetworkCookie& cookie : known) {
        const QString host = cookieHost(cookie);
        if (PageRules::registrableDomain(host) != site)
            continue;
        // The engine deletes the cookie of that name that it would send to the address, also from
        // disk; the scheme decides whether a secure one would be sent.
        for (const QString& scheme : {QStringLiteral("http"), QStringLiteral("https")}) {
            QUrl address;
            address.setScheme(scheme);
            address.setHost(host);
            address.setPath(cookie.path().isEmpty() ? QStringLiteral("/") : cookie.path());
            cookies->deleteCookie(cookie, address);
        }
        entry.cookies->removed(cookie);
    }
    entry.cookies->save();
    entry.profile->clearHttpCache();
    clearOrigins(store, origins, std::move(done));
}

void WebStores::clearOrigins(const std::optional<QUuid>& store, QList<QUrl> origins,
                             std::function<void()> done) {
    if (origins.isEmpty()) {
        if (done)
            done();
        return;
    }
    const QUrl origin = origins.takeFirst();
    // A hidden page of the store at that origin, so its script reaches the origin's storage.
    auto* page = new QWebEnginePage(profile(store), this);
    addUser(store, page);
    auto* timeout = new QTimer(page);
    timeout->setSingleShot(true);
    auto next = [this, page, store, origins, done]() mutable {
        if (!page->property("brindlet.done").toBool()) {
            page->setProperty("brindlet.done", true);
            page->deleteLater();
            clearOrigins(store, origins, done);
        }
    };
    connect(page, &QWebEnginePage::titleChanged, this, [next](const QString& title) mutable {
        if (title == u"cleared")
            next();
    });
    connect(timeout, &QTimer::timeout, this, next);
    timeout->start(originTimeout);
    QUrl base = origin.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    base.setPath(QStringLiteral("/"));
    page->setHtml(clearOriginScript, base);
}

QList<QUuid> WebStores::storeIDs() const {
    QList<QUuid> ids = WebStoreFolders::storeIDs(m_dataFolder);
    for (const QString& name : m_open.keys()) {
        const QUuid id(name);
        if (!id.isNull() && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

bool WebStores::removeStore(const QUuid& store) {
    if (users(store) > 0)
        return false;
    close(storageName(store));
    const bool storage = QDir(storagePath(store)).removeRecursively();
    const bool cache = QDir(cachePath(store)).removeRecursively();
    return storage && cache;
}

} // namespace brindlet
