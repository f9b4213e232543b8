#pragma once

#include "platform/Files/Trash.h"

#include <QHash>
#include <QSet>
#include <memory>
#include <mutex>

namespace brindlet {

// A Trash with faults on request, for tests: a chosen path fails with a chosen error, or is taken
// without its new location being answered. Everything else goes to the Trash it wraps.
class FaultyTrash : public Trash {
public:
    explicit FaultyTrash(std::shared_ptr<Trash> trash);

    std::expected<QString, std::error_code> moveToTrash(const QString& path) override;
    void forget(const QString& inTrash) override;
    bool holds(const QString& path) const override;

    void failOn(const QString& path, int error);
    void loseLocationOf(const QString& path);

private:
    std::shared_ptr<Trash> m_trash;
    std::mutex m_mutex;
    QHash<QString, int> m_failures;
    QSet<QString> m_lost;
};

} // namespace brindlet
