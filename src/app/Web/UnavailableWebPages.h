#pragma once

#include "app/Web/WebPages.h"

namespace brindlet {

// Stands in for the web module where this process may make no web view: every page shows why, in
// its place, and the stores on disk are left as they are.
class UnavailableWebPages final : public WebPages {
public:
    UnavailableWebPages(QString reason, QString dataFolder);

    std::unique_ptr<PageView> make(const QString& pageID, const std::optional<QUuid>& store) override;
    void removeAll(const std::optional<QUuid>& store, std::function<void()> done) override;
    void removeSite(const std::optional<QUuid>& store, const QString& site, const QList<QUrl>& origins,
                    std::function<void()> done) override;
    QList<QUuid> storeIDs() const override;
    bool removeStore(const QUuid& store) override;

private:
    const QString m_reason;
    const QString m_dataFolder;
};

} // namespace brindlet
