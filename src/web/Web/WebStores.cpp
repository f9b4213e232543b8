#include "web/Web/WebStores.h"

#include "core/Log.h"
#include "core/Pages/PageRules.h"
#include "platform/Web/WebStoreFolders.h"
#include "web/Web/CookieDatabase.h"
#include "web/Web/RemovalRecord.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <algorithm>
#include <cstring>
#include <leveldb/db.h>
#include <leveldb/write_batch.h>
#include <memory>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace brindlet {

namespace {

// Clears what a site keeps in the browser for the origin the page is loaded at, then names itself
// done in the title, with the number of local storage entries it found.
const QString clearOriginScript = QStringLiteral(R"(<script>
(async () => {
  let found = 0;
  try { found = localStorage.length; localStorage.clear(); } catch (e) {}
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
  document.title = 'cleared ' + found;
})();
</script>)");

constexpr int originTimeout = 5000; // ms
constexpr int originPages = 5;      // loaded at one origin at most

// A cookie set and removed again to learn that the engine has reported every change before it; no
// site's, never listed.
const QString markerHost = QStringLiteral("cookies-settled.brindlet.invalid");
const QByteArray markerName = QByteArrayLiteral("settled");
constexpr int settleTimeout = 2000; // ms
// Deletions of what is left before giving up, and the pause after each: the engine may hold back
// the work on a site's cookies for some seconds while it loads them.
constexpr int deletionRounds = 12;
constexpr int deletionPause = 500; // ms
// The list of cookies that an earlier version kept beside the engine.
const QString formerList = QStringLiteral("cookie-identifiers.json");

constexpr int removalRetry = 2000; // ms

// How long a quit waits for the engine to let go of a store's files.
constexpr int closeWait = 3000; // ms

// Whether this process has a file open in one of the folders: the engine closes a store's
// databases some time after its profile has gone.
bool holdsFileUnder(const QStringList& folders) {
    QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& descriptor :
         descriptors.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(descriptors.filePath(descriptor));
        for (const QString& folder : folders)
            if (!target.isEmpty() && target.startsWith(QDir(folder).absolutePath() + u'/'))
                return true;
    }
    return false;
}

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

QUrl markerOrigin() {
    QUrl origin;
    origin.setScheme(QStringLiteral("http"));
    origin.setHost(markerHost);
    origin.setPath(QStringLiteral("/"));
    return origin;
}

QNetworkCookie marker(const QByteArray& value) {
    QNetworkCookie cookie(markerName, value);
    cookie.setDomain(markerHost);
    cookie.setPath(QStringLiteral("/"));
    return cookie;
}

// The engine deletes the cookie of that name that it would send to the address, also from disk;
// the scheme decides whether a secure one would be sent. At times it leaves a deletion undone: an
// expired cookie of the same name, domain and path in its place ends it as well.
void deleteCookie(QWebEngineCookieStore& cookies, const QNetworkCookie& cookie) {
    for (const QString& scheme : {QStringLiteral("http"), QStringLiteral("https")}) {
        QUrl address;
        address.setScheme(scheme);
        address.setHost(cookieHost(cookie));
        address.setPath(cookie.path().isEmpty() ? QStringLiteral("/") : cookie.path());
        cookies.deleteCookie(cookie, address);
        QNetworkCookie expired(cookie.name(), QByteArray());
        // A cookie of the host alone is named by its address, one of a domain by its domain.
        if (cookie.domain().startsWith(u'.'))
            expired.setDomain(cookie.domain());
        expired.setPath(address.path());
        expired.setSecure(scheme == u"https");
        expired.setHttpOnly(true);
        expired.setExpirationDate(QDateTime::fromSecsSinceEpoch(86400, Qt::UTC));
        cookies.setCookie(expired, address);
    }
}

QString key(const QNetworkCookie& cookie) {
    return QString::fromLatin1(cookie.name()) + u'\n' + cookie.domain() + u'\n' + cookie.path();
}

// The origin a key of the engine's local storage database belongs to: "_<origin>\0<key>" for an
// entry, "META:<origin>" and "METAACCESS:<origin>" for what it keeps about the origin.
std::optional<QString> localStorageOrigin(std::string_view key) {
    if (key.starts_with('_')) {
        const std::size_t end = key.find('\0');
        if (end == std::string_view::npos)
            return std::nullopt;
        return QString::fromLatin1(key.substr(1, end - 1));
    }
    for (const std::string_view prefix : {std::string_view("META:"), std::string_view("METAACCESS:")})
        if (key.starts_with(prefix))
            return QString::fromLatin1(key.substr(prefix.size()));
    return std::nullopt;
}

// Removes the local storage of the sites (every site for an empty name) from the engine's database
// while the engine does not have it open. The engine writes its own removal some seconds after it
// made it, so a run that ended before may have left the site's storage on disk.
bool removeLocalStorage(const QString& storeFolder, const QStringList& sites) {
    const QString path = QDir(storeFolder).filePath(QStringLiteral("Local Storage/leveldb"));
    if (!QFileInfo::exists(path))
        return true;
    leveldb::DB* opened = nullptr;
    if (!leveldb::DB::Open(leveldb::Options(), QFile::encodeName(path).toStdString(), &opened).ok())
        return false;
    const std::unique_ptr<leveldb::DB> database(opened);
    const bool everySite = sites.contains(QString());
    QHash<QString, bool> removed; // by origin, as an origin has many entries
    leveldb::WriteBatch removals;
    const std::unique_ptr<leveldb::Iterator> entry(database->NewIterator(leveldb::ReadOptions()));
    for (entry->SeekToFirst(); entry->Valid(); entry->Next()) {
        const std::optional<QString> origin =
            localStorageOrigin(std::string_view(entry->key().data(), entry->key().size()));
        if (!origin)
            continue;
        auto goes = removed.find(*origin);
        if (goes == removed.end())
            goes = removed.insert(*origin, everySite || sites.contains(PageRules::registrableDomain(
                                                            QUrl(*origin).host(QUrl::FullyEncoded))));
        if (*goes)
            removals.Delete(entry->key());
    }
    if (!entry->status().ok())
        return false;
    leveldb::WriteOptions durably;
    durably.sync = true;
    return database->Write(durably, &removals).ok();
}

} // namespace

WebStores::WebStores(QString dataFolder, QString cacheBase, QObject* parent)
    : QObject(parent), m_dataFolder(std::move(dataFolder)), m_cacheBase(std::move(cacheBase)) {}

WebStores::~WebStores() {
    // Views let go with deleteLater() must be gone before their profile.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString& name : m_open.keys())
        close(name);
    // What the engine left undone of a removal is done as soon as it has let go of the store's
    // files, so that the store on disk holds none of it also before the next start.
    QDeadlineTimer deadline(closeWait);
    for (const QString& name : std::as_const(m_opened)) {
        const std::optional<QUuid> store =
            name == defaultStoreName ? std::nullopt : std::optional(QUuid(name));
        // Those not written down are carried out now or never.
        const QJsonArray unrecorded = m_unrecorded.value(name).removals;
        if (unrecorded.isEmpty() && RemovalRecord::read(storagePath(store)).value_or(QJsonArray()).isEmpty())
            continue;
        while (holdsFileUnder({storagePath(store), cachePath(store)}) && !deadline.hasExpired())
            QThread::msleep(10);
        if (holdsFileUnder({storagePath(store), cachePath(store)}))
            qCWarning(Log::storage, "The engine kept its files open: removals wait for the next start");
        else
            finishRemovals(store, false, unrecorded);
    }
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
    std::optional<QStringList> unfinished;
    if (!m_opened.contains(name)) {
        m_opened.insert(name);
        unfinished = finishRemovals(store, true);
    }
    // Taken while there is room, also after a Sign Out of All removed the folder with it.
    RemovalRecord::keepRoom(storagePath(store));
    // Read before the engine opens it: the cookies the store holds from earlier runs.
    list(entry, store);
    // It named sites the user has signed out of; the engine's database has taken its place.
    QFile::remove(QDir(storagePath(store)).filePath(formerList));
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
    QWebEngineCookieStore* cookies = profile->cookieStore();
    connect(cookies, &QWebEngineCookieStore::cookieAdded, this, [this, name](const QNetworkCookie& cookie) {
        if (!m_open.contains(name))
            return;
        if (isMarker(cookie))
            markerReported(name, cookie.value());
        else
            note(m_open[name], cookie, true);
    });
    connect(cookies, &QWebEngineCookieStore::cookieRemoved, this, [this, name](const QNetworkCookie& cookie) {
        if (m_open.contains(name) && !isMarker(cookie))
            note(m_open[name], cookie, false);
    });
    if (unfinished && !unfinished->isEmpty()) {
        // The database could not be changed: the engine deletes them once it has loaded them, and
        // the removals stay written down.
        const QStringList sites = *unfinished;
        clearCookies(
            store,
            [sites](const QNetworkCookie& cookie) {
                return sites.contains(QString()) ||
                       sites.contains(PageRules::registrableDomain(cookieHost(cookie)));
            },
            [] {});
    }
    return entry;
}

void WebStores::list(Open& entry, const std::optional<QUuid>& store) {
    const std::optional<QList<QNetworkCookie>> stored =
        CookieDatabase::read(QDir(storagePath(store)).filePath(CookieDatabase::fileName));
    if (!stored)
        return;
    // What the engine has reported stands; the file may lag behind it, or be written by a profile
    // of the store that closed only just now.
    for (const QNetworkCookie& cookie : *stored)
        if (!isMarker(cookie) && !entry.cookies.contains(key(cookie)))
            note(entry, cookie, true);
}

void WebStores::note(Open& entry, const QNetworkCookie& cookie, bool held) {
    if (cookie.domain().isEmpty())
        return;
    QNetworkCookie identifier(cookie.name());
    identifier.setDomain(cookie.domain());
    identifier.setPath(cookie.path());
    entry.cookies.insert(key(identifier), HeldCookie{identifier, held});
}

void WebStores::settle(const QString& name, std::function<void()> then) {
    const auto found = m_open.find(name);
    if (found == m_open.end()) {
        then();
        return;
    }
    // The engine reports its cookie changes some time after they happen, in their order: once a
    // marker set now is reported, every change before it has been.
    const QByteArray value = QByteArray::number(++found->markers);
    found->settling.insert(value, std::move(then));
    found->profile->cookieStore()->setCookie(marker(value), markerOrigin());
    QTimer::singleShot(settleTimeout, this, [this, name, value] {
        if (m_open.contains(name) && m_open[name].settling.contains(value)) {
            qCWarning(Log::storage, "The engine did not report its cookies in time");
            markerReported(name, value);
        }
    });
}

void WebStores::markerReported(const QString& name, const QByteArray& value) {
    const auto found = m_open.find(name);
    if (found == m_open.end())
        return;
    std::function<void()> then = found->settling.take(value);
    if (!then)
        return;
    found->profile->cookieStore()->deleteCookie(marker(value), markerOrigin());
    // Not inside the engine's report.
    QTimer::singleShot(0, this, std::move(then));
}

std::optional<QStringList> WebStores::finishRemovals(const std::optional<QUuid>& store, bool afterAnEnd,
                                                     const QJsonArray& unrecorded) {
    const QString folder = storagePath(store);
    const QJsonArray recorded = RemovalRecord::read(folder).value_or(QJsonArray());
    QJsonArray removals = recorded;
    for (const QJsonValue& removal : unrecorded)
        removals.append(removal);
    if (removals.isEmpty())
        return std::nullopt;
    QList<std::pair<QString, qint64>> pending; // site (empty for all), made at or before
    QStringList sites;
    for (const QJsonValue& value : std::as_const(removals)) {
        const QString site = value[QStringLiteral("site")].toString();
        pending.append({site, qint64(value[QStringLiteral("before")].toDouble())});
        if (!sites.contains(site))
            sites.append(site);
    }
    // A removal that is nowhere written down is lost unless it is made now: on a full disk even
    // without a journal on disk, where the database is changed in place.
    const bool removed = CookieDatabase::remove(
        QDir(folder).filePath(CookieDatabase::fileName),
        [&](const QString& host, qint64 made) {
            const QString site = PageRules::registrableDomain(host);
            return std::any_of(pending.cbegin(), pending.cend(), [&](const auto& removal) {
                return (removal.first.isEmpty() || removal.first == site) && made <= removal.second;
            });
        },
        unrecorded.isEmpty() ? CookieDatabase::Journal::onDisk : CookieDatabase::Journal::inMemoryOnFailure);
    // The HTTP cache the engine was clearing, whole as it clears it.
    QDir(cachePath(store)).removeRecursively();
    // Removals still written down at a start were made in a run that did not end as it should:
    // their local storage goes too, with whatever the site stored after the removal.
    const bool storage = !afterAnEnd || removeLocalStorage(folder, sites);
    if (!storage)
        qCWarning(Log::storage, "The local storage of signed-out sites could not be removed: it is tried "
                                "again at the next start");
    if (!removed || !storage)
        return sites;
    if (!recorded.isEmpty())
        RemovalRecord::write(folder, {});
    return std::nullopt;
}

std::optional<QString> WebStores::record(const std::optional<QUuid>& store, const QJsonArray& removals) {
    const QString folder = storagePath(store);
    if (!QDir().mkpath(folder))
        return QStringLiteral("the folder %1 cannot be made").arg(folder);
    std::expected<QJsonArray, QString> list = RemovalRecord::read(folder);
    if (!list)
        return list.error();
    for (const QJsonValue& removal : removals)
        list->append(removal);
    return RemovalRecord::write(folder, *list);
}

void WebStores::holdRemoval(const std::optional<QUuid>& store, const std::optional<QString>& site,
                            std::function<void(std::function<void()>)> clear, std::function<void()> done) {
    const QString name = storageName(store);
    QJsonObject removal{{QStringLiteral("before"), double(QDateTime::currentMSecsSinceEpoch() + 1)}};
    if (site)
        removal.insert(QStringLiteral("site"), *site);
    std::optional<QString> problem;
    if (const auto waiting = m_unrecorded.constFind(name); waiting != m_unrecorded.cend())
        problem = waiting->problem;
    else
        problem = record(store, {removal});
    if (!problem) {
        clear(std::move(done));
        return;
    }
    qCWarning(Log::storage, "A website data removal could not be written down: %s", qUtf8Printable(*problem));
    if (!m_unrecorded.contains(name))
        QTimer::singleShot(removalRetry, this, [this, store] { recordWaiting(store); });
    // Cleared all the same, so that a quit meanwhile still ends in the removal (against the closed
    // store, when the run ends); the caller hears of it once it is written down too.
    Unrecorded& waiting = m_unrecorded[name];
    waiting.problem = *problem;
    waiting.removals.append(removal);
    auto left = std::make_shared<int>(2);
    auto finished = [left, done = std::move(done)] {
        if (--*left == 0 && done)
            done();
    };
    waiting.written.append(finished);
    if (m_tellWaiting)
        m_tellWaiting(*problem);
    clear(finished);
}

void WebStores::recordWaiting(const std::optional<QUuid>& store) {
    const QString name = storageName(store);
    const auto waiting = m_unrecorded.find(name);
    if (waiting == m_unrecorded.end())
        return;
    if (const std::optional<QString> problem = record(store, waiting->removals)) {
        waiting->problem = *problem;
        QTimer::singleShot(removalRetry, this, [this, store] { recordWaiting(store); });
        return;
    }
    settled(name);
}

void WebStores::settled(const QString& name) {
    const QList<std::function<void()>> written = m_unrecorded.take(name).written;
    for (const std::function<void()>& then : written)
        then();
}

void WebStores::whenRemovalsWait(std::function<void(const QString& reason)> tell) {
    m_tellWaiting = std::move(tell);
}

void WebStores::clearCookies(const std::optional<QUuid>& store, Selection selects,
                             std::function<void()> done) {
    Open& entry = open(store);
    list(entry, store);
    // The engine takes up cookie work only once a page of the profile has loaded something.
    auto* page = new QWebEnginePage(entry.profile, this);
    addUser(store, page);
    auto start = std::make_shared<std::function<void()>>([this, page, name = storageName(store),
                                                          selects = std::move(selects),
                                                          done = std::move(done)]() mutable {
        deleteCookies(name, std::move(selects), 0, [this, page, done = std::move(done)] {
            // Told once the page is gone and no longer uses the store: a deferred delete may wait
            // past a zero timer (when asked for from outside Qt's event handling).
            connect(page, &QObject::destroyed, this, done, Qt::QueuedConnection);
            page->deleteLater();
        });
    });
    const auto once = [start] {
        if (const std::function<void()> begin = std::exchange(*start, {}))
            begin();
    };
    connect(page, &QWebEnginePage::loadFinished, this, once);
    QTimer::singleShot(originTimeout, page, once);
    page->setHtml(QString(), markerOrigin());
}

void WebStores::deleteCookies(const QString& name, Selection selects, int round, std::function<void()> done) {
    settle(name, [this, name, selects = std::move(selects), round, done = std::move(done)]() mutable {
        const auto found = m_open.find(name);
        if (found == m_open.end()) {
            done();
            return;
        }
        // Every cookie of the selection the store may hold goes again: the engine reports the end of
        // one it deletes some time after, and not always before the marker.
        QList<QNetworkCookie> selected;
        qsizetype held = 0;
        for (const HeldCookie& cookie : std::as_const(found->cookies))
            if (selects(cookie.identifier)) {
                selected.append(cookie.identifier);
                held += cookie.held;
            }
        if (held == 0) {
            done();
            return;
        }
        if (round == deletionRounds) {
            qCCritical(Log::app) << "Website data could not be removed:" << held << "cookies are left";
            done();
            return;
        }
        for (const QNetworkCookie& cookie : std::as_const(selected))
            deleteCookie(*found->profile->cookieStore(), cookie);
        QTimer::singleShot(
            round == 0 ? 0 : deletionPause, this,
            [this, name, selects = std::move(selects), round, done = std::move(done)]() mutable {
                deleteCookies(name, std::move(selects), round + 1, std::move(done));
            });
    });
}

void WebStores::close(const QString& name) {
    const Open entry = m_open.take(name);
    delete entry.profile;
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
    // Written down before the engine starts: a quit or a kill while it clears still ends in the
    // removal, finished against the closed store.
    holdRemoval(
        store, std::nullopt,
        [this, store](std::function<void()> cleared) {
            QWebEngineProfile* profile = open(store).profile;
            // The HTTP cache goes with the engine's sign-ins to web servers, before any page loads again.
            profile->clearHttpCache();
            profile->cookieStore()->deleteAllCookies();
            clearCookies(
                store, [](const QNetworkCookie&) { return true; },
                [this, store, cleared = std::move(cleared)] {
                    if (users(store) == 0) {
                        close(storageName(store));
                        QDir(storagePath(store)).removeRecursively();
                        QDir(cachePath(store)).removeRecursively();
                        // Nothing is left that a removal still waiting could name.
                        if (!QFileInfo::exists(storagePath(store)))
                            settled(storageName(store));
                    }
                    if (cleared)
                        cleared();
                });
        },
        std::move(done));
}

void WebStores::removeSite(const std::optional<QUuid>& store, const QString& site, const QList<QUrl>& origins,
                           std::function<void()> done) {
    if (!exists(store)) {
        if (done)
            done();
        return;
    }
    // Written down first, as in removeAll().
    holdRemoval(
        store, site,
        [this, store, site, origins](std::function<void()> cleared) {
            open(store).profile->clearHttpCache();
            clearCookies(
                store,
                [site](const QNetworkCookie& cookie) {
                    return PageRules::registrableDomain(cookieHost(cookie)) == site;
                },
                [this, store, origins, cleared = std::move(cleared)]() mutable {
                    clearOrigins(store, origins, std::move(cleared));
                });
        },
        std::move(done));
}

void WebStores::clearOrigins(const std::optional<QUuid>& store, QList<QUrl> origins,
                             std::function<void()> done, int pages, int emptyInARow) {
    if (origins.isEmpty()) {
        if (done)
            done();
        return;
    }
    const QUrl origin = origins.first();
    // A hidden page of the store at that origin, so its script reaches the origin's storage.
    auto* page = new QWebEnginePage(profile(store), this);
    addUser(store, page);
    auto* timeout = new QTimer(page);
    timeout->setSingleShot(true);
    // A page just loaded at the origin may find its local storage empty while the next page there
    // finds it all the same. The origin counts as cleared once a page finds nothing after one that
    // found something (and cleared it), or three pages in a row find nothing.
    auto next = [this, page, store, origin, origins, done, pages,
                 emptyInARow](std::optional<int> found) mutable {
        if (page->property("brindlet.done").toBool())
            return;
        page->setProperty("brindlet.done", true);
        page->deleteLater();
        const int loaded = pages + 1;
        const int empty = found == 0 ? emptyInARow + 1 : 0;
        const bool cleared = empty > 0 && (loaded > empty || empty >= 3);
        if (!cleared && loaded < originPages) {
            clearOrigins(store, origins, done, loaded, empty);
            return;
        }
        if (!cleared)
            qCWarning(Log::storage) << "Website data of" << origin.toString()
                                    << "may stay until the next start";
        origins.removeFirst();
        clearOrigins(store, origins, done);
    };
    connect(page, &QWebEnginePage::titleChanged, this, [next, origin, pages](const QString& title) mutable {
        static const QRegularExpression cleared(QStringLiteral("^cleared (\\d+)$"));
        if (const QRegularExpressionMatch match = cleared.match(title); match.hasMatch()) {
            const int found = match.captured(1).toInt();
            qCDebug(Log::storage) << "Local storage of" << origin.toString() << "held" << found
                                  << "entries for page" << pages + 1;
            next(found);
        }
    });
    // A page that does not answer counts as one that found something: the next one looks again.
    connect(timeout, &QTimer::timeout, this, [next]() mutable { next(std::nullopt); });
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
    if (storage)
        settled(storageName(store));
    return storage && cache;
}

} // namespace brindlet
