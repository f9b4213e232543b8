/*
 * Logs each removal request as text and finishes at once: a given done runs before the call
 * returns.
 */
#include "platform/Web/InMemoryWebStoreData.h"

namespace brindlet {

QString InMemoryWebStoreData::name(const std::optional<QUuid>& store) {
    return store ? store->toString(QUuid::WithoutBraces).toUpper() : QStringLiteral("default");
}

void InMemoryWebStoreData::removeAll(const std::optional<QUuid>& store, std::function<void()> done) {
    record.append(QStringLiteral("all ") + name(store));
    if (done)
        done();
}

void InMemoryWebStoreData::removeSite(const std::optional<QUuid>& store, const QString& site,
                                      const QList<QUrl>& origins, std::function<void()> done) {
    Q_UNUSED(origins);
    record.append(QStringLiteral("site ") + name(store) + u' ' + site);
    if (done)
        done();
}

bool InMemoryWebStoreData::removeStore(const QUuid& store) {
    // Logged before the check, so a refused removal shows in the record too.
    record.append(QStringLiteral("remove ") + name(store));
    if (inUse.contains(store))
        return false;
    // An id that is not listed still counts as removed and returns true.
    stores.removeAll(store);
    return true;
}

} // namespace brindlet
