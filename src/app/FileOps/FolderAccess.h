#pragma once

#include "app/FileOps/FolderLease.h"
#include "core/Files/FolderReference.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>

namespace brindlet {

// Turns the folder references the user chose into folders, and holds a lease per reference while
// the folder is shown. The bookmark is the folder's path as the kernel takes it (UTF-8 unless the
// names are not) and never goes stale; a bookmark made elsewhere is read through the reference's
// path. Main thread only.
class FolderAccess : public QObject {
    Q_OBJECT

public:
    struct Resolution {
        std::optional<QString> path;            // the folder, when it is there
        std::optional<FolderReference> renewed; // to store in place of the reference passed
    };

    using QObject::QObject;
    ~FolderAccess() override;

    static QByteArray bookmark(const QString& path);

    // Missing when the folder is not there or the reference was stopped while this ran.
    QFuture<Resolution> resolve(const FolderReference& reference);
    // The leases whose folders are or hold one of the paths; every lease without paths.
    QList<std::shared_ptr<FolderLease>> leases(const std::optional<QStringList>& paths = std::nullopt) const;
    // Drops the reference's lease; resolutions under way for it answer missing.
    void stop(const QString& id);
    void keepOnly(const QSet<QString>& ids);

private:
    struct Pending;
    void resolveBookmark(const std::shared_ptr<Pending>& pending);
    bool isCurrent(const Pending& pending) const;

    QHash<QString, std::shared_ptr<FolderLease>> m_accessed;
    QHash<QString, int> m_generations;
};

} // namespace brindlet
