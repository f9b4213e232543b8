#pragma once

#include "platform/Files/Trash.h"

#include <QHash>
#include <QSet>
#include <mutex>

namespace brindlet {

// A Trash in a folder of the test's choosing, laid out like the freedesktop one ("files" and
// "info"), with faults on request.
class FolderTrash : public Trash {
public:
    explicit FolderTrash(const QString& folder);

    std::expected<QString, std::error_code> moveToTrash(const QString& path) override;
    void forget(const QString& inTrash) override;
    bool holds(const QString& path) const override;

    // Moving this path to the Trash fails with the error.
    void failOn(const QString& path, int error);
    // This path is taken without a location being answered.
    void loseLocationOf(const QString& path);

    QString filesPath() const;
    QString infoPath() const;

private:
    QString m_folder;
    std::mutex m_mutex;
    QHash<QString, int> m_failures;
    QSet<QString> m_lost;
};

} // namespace brindlet
