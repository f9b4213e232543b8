#pragma once

#include "platform/Web/WebStoreData.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QNetworkCookie>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <functional>
#include <optional>

class QWebEngineProfile;

namespace brindlet {

// The website data stores of pages: one persistent web profile per store, named after its
// identifier in upper case, kept in the data folder's Web/<id> with its cache in the cache
// folder's Web/<id>. The default store is the profile "Default", shared with the notes web area.
// A profile opens with the first view that needs it. Main thread only.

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
    void whenRemovalsWait(std::function<void(const QString& reason)> tell) override;

private:
    using Selection = std::function<bool(const QNetworkCookie&)>;
    struct HeldCookie {
        QNetworkCookie identifier;
        bool held = true;
    };
    struct Open {
        QWebEngineProfile* profile = nullptr;
        int users = 0;
        // Every cookie the store may hold, by name, domain and path: those of the engine's
        // database as the store opened and every one the engine reported since. Each is held
        // while the engine's last word on it is that it was added. Values are not kept.
        QHash<QString, HeldCookie> cookies;
        quint64 markers = 0;
        // What waits for the report of each marker set, by its value.
        QHash<QByteArray, std::function<void()>> settling;
    };

    Open& open(const std::optional<QUuid>& store);
    void list(Open& entry, const std::optional<QUuid>& store);
    // The engine's word on a cookie: held or not.
    static void note(Open& entry, const QNetworkCookie& cookie, bool held);
    void close(const QString& name);
    // Calls back once the engine has reported every cookie change it made before.
    void settle(const QString& name, std::function<void()> then);
    void markerReported(const QString& name, const QByteArray& value);
    // Deletes the store's cookies that `selects` picks and calls back once none is left.
    void clearCookies(const std::optional<QUuid>& store, Selection selects, std::function<void()> done);
    void deleteCookies(const QString& name, Selection selects, int round, std::function<void()> done);
    bool exists(const std::optional<QUuid>& store) const;
    // Makes a removal of the store's cookies made until now (of all sites when there is no site)
    // hold across a kill: written down before `clear` runs, and `done` once it has finished and
    // the removal is written down. One that cannot be written down yet is told of, cleared all the
    // same, and written down as soon as it can be.
    void holdRemoval(const std::optional<QUuid>& store, const std::optional<QString>& site,
                     std::function<void(std::function<void()> cleared)> clear, std::function<void()> done);
    // Adds the removals to the store's list; the reason when it could not.
    std::optional<QString> record(const std::optional<QUuid>& store, const QJsonArray& removals);
    void recordWaiting(const std::optional<QUuid>& store);
    // The store's removals not written down need it no more (its folder has gone, or they are).
    void settled(const QString& name);
    // Carries out the removals written down, and those that could not be (`unrecorded`), while
    // the engine has not opened the store: at a start (`afterAnEnd`) those of an earlier run, local
    // storage included. Answers the sites (none for all) whose cookies the engine itself must still
    // delete, while the removals stay written down.
    std::optional<QStringList> finishRemovals(const std::optional<QUuid>& store, bool afterAnEnd,
                                              const QJsonArray& unrecorded = {});
    void clearOrigins(const std::optional<QUuid>& store, QList<QUrl> origins, std::function<void()> done,
                      int pages = 0, int emptyInARow = 0);

    QString m_dataFolder;
    QString m_cacheBase;
    QHash<QString, Open> m_open; // by storage name
    // Stores the engine has opened in this run, by storage name.
    QSet<QString> m_opened;
    std::function<void(const QString&)> m_tellWaiting;
    // Removals that could not be written down yet, by storage name, and what waits for them.
    struct Unrecorded {
        QJsonArray removals;
        QString problem;
        QList<std::function<void()>> written;
    };
    QHash<QString, Unrecorded> m_unrecorded;
};

} // namespace brindlet
