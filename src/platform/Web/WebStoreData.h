#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <optional>

namespace brindlet {

// What pages keep in their website data stores, removed on the user's word. A store is named by
// its identifier; none is the default store that the notes web area shares. Every call ends on the
// main thread through `done`. Main thread only.
class WebStoreData {
public:
    virtual ~WebStoreData() = default;

    // Cookies, caches and site storage of the whole store.
    virtual void removeAll(const std::optional<QUuid>& store, std::function<void()> done) = 0;
    // The cookies of one registrable domain, the store's HTTP cache, and the storage of the given
    // origins.
    virtual void removeSite(const std::optional<QUuid>& store, const QString& site,
                            const QList<QUrl>& origins, std::function<void()> done) = 0;
    // The stores that exist on disk or are open.
    virtual QList<QUuid> storeIDs() const = 0;
    // Removes a store with its folders; refused while a view still uses it.
    virtual bool removeStore(const QUuid& store) = 0;
    // Told, with the reason in words, when a removal cannot yet be made to hold after a restart;
    // the removal keeps trying and calls its `done` only once it holds.
    virtual void whenRemovalsWait(std::function<void(const QString& reason)> tell) { Q_UNUSED(tell); }
};

} // namespace brindlet
