#pragma once

#include "platform/Web/WebStoreData.h"

#include <QHash>
#include <QNetworkCookie>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <memory>
#include <optional>

class QWebEngineProfile;

namespace brindlet {

// The website data stores of pages: one persistent web profile per store, named after its
// identifier in upper case, kept in the data folder's Web/<id> with its cache in the cache
// folder's Web/<id>. The default store is the profile "Default", shared with the notes web area.
// A profile opens with the first view that needs it. Main thread only.
class CookieIdentifiers;

class WebStores final : public QObject, public WebStoreData {
    Q_OBJECT

public:
    static inline const QString defaultStoreName = QStringLiteral("Default");

    // `cacheBase` is $XDG_CACHE_HOME.
    WebStores(QString dataFolder, QString cacheBase, QObject* parent = nullptr);
    // Profiles go after every page that used them.
    ~WebStores() override;

    // The store's profile, opened when it is not.
    QWebEngineProfile* profile(const std::optional<QUuid>& store);
    // The store counts as in use until `user` (a view of it) is destroyed.
    void addUser(const std::optional<QUuid>& store, QObject* user);
    static QString storageName(const std::optional<QUuid>& store);
    QString storagePath(const std::optional<QUuid>& store) const;
    QString cachePath(const std::optional<QUuid>& store) const;
    // Views that use the store now.
    int users(const std::optional<QUuid>& store) const;

    void removeAll(const std::optional<QUuid>& store, std::function<void()> done) override;
    void removeSite(const std::optional<QUuid>& store, const QString& site, const QList<QUrl>& origins,
                    std::function<void()> done) override;
    QList<QUuid> storeIDs() const override;
    bool removeStore(const QUuid& store) override;

private:
    struct Open {
        QWebEngineProfile* profile = nullptr;
        int users = 0;
        // What cookies the store holds, of this run and of earlier ones.
        std::shared_ptr<CookieIdentifiers> cookies;
    };

    Open& open(const std::optional<QUuid>& store);
    void close(const QString& name);
    // Waits until the engine has reported to the store's list every cookie change made so far.
    void settleCookies(const QString& name);
    // Writes the store's cookie list soon, once for a burst of changes.
    void saveCookiesSoon(const QString& name);
    bool exists(const std::optional<QUuid>& store) const;
    void clearOrigins(const std::optional<QUuid>& store, QList<QUrl> origins, std::function<void()> done);

    QString m_dataFolder;
    QString m_cacheBase;
    QHash<QString, Open> m_open; // by storage name
};

} // namespace brindlet
