#pragma once

#include <QString>

namespace brindlet {

// Access to one chosen folder, held while anyone keeps the lease. On Linux access is always granted,
// so a lease only marks that work is under way in the folder.
class FolderLease {
public:
    explicit FolderLease(QString path) : m_path(std::move(path)) {}
    FolderLease(const FolderLease&) = delete;
    FolderLease& operator=(const FolderLease&) = delete;

    const QString& path() const { return m_path; }
    // Whether starting access worked; always here.
    bool started() const { return true; }

private:
    QString m_path;
};

} // namespace brindlet
