#pragma once

#include "platform/Keychain/SecretStore.h"

#include <QMap>
#include <QPromise>
#include <deque>
#include <functional>
#include <optional>

namespace brindlet {

// The keyring of tests and the test mode. Calls finish on the next turn of the event loop, or
// stay queued while held.
class InMemorySecretStore final : public SecretStore {
    Q_OBJECT

public:
    struct Item {
        QByteArray data;
        QString label;
    };
    using SecretStore::SecretStore;

    QFuture<Read> read(const QString& service, const QString& account) override;
    QFuture<Done> write(const QString& service, const QString& account, const QByteArray& data,
                        const QString& label) override;
    QFuture<Done> remove(const QString& service, const QString& account) override;

    // Queued calls wait until `release`.
    void hold() { m_held = true; }
    void release();
    qsizetype queued() const { return static_cast<qsizetype>(m_queue.size()); }
    // Every call fails with this until cleared.
    void setFailure(std::optional<Error> error) { m_failure = error; }

    QMap<QString, Item> items(const QString& service) const { return m_items.value(service); }
    void put(const QString& service, const QString& account, const QByteArray& data) {
        m_items[service][account] = {data, {}};
    }
    // How many calls ran.
    int calls() const { return m_calls; }

private:
    template <typename T> QFuture<T> enqueue(std::function<T()> work);
    void runSoon();

    QMap<QString, QMap<QString, Item>> m_items;
    std::deque<std::function<void()>> m_queue;
    std::optional<Error> m_failure;
    bool m_held = false;
    int m_calls = 0;
};

} // namespace brindlet
