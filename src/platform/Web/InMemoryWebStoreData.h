#pragma once

#include "platform/Web/WebStoreData.h"

#include <QSet>
#include <QStringList>

namespace brindlet {

// Website data stores that only record what was asked of them, in order: "all <id>",
// "site <id> <site>", "remove <id>" (the default store's id is "default").
class InMemoryWebStoreData final : public WebStoreData {
public:
    void removeAll(const std::optional<QUuid>& store, std::function<void()> done) override;
    void removeSite(const std::optional<QUuid>& store, const QString& site, const QList<QUrl>& origins,
                    std::function<void()> done) override;
    QList<QUuid> storeIDs() const override { return stores; }
    bool removeStore(const QUuid& store) override;

    static QString name(const std::optional<QUuid>& store);

    QStringList record;
    QList<QUuid> stores;
    // Stores that refuse removal, as if a view still used them.
    QSet<QUuid> inUse;
};

} // namespace brindlet
