/*
 * Holds secrets in nested maps, by service and then account, and answers through futures. Each
 * read, write or remove becomes a job in one queue, run in call order from a zero timer, so no
 * result is ready when the call returns. Holding stops the queue between jobs, and release starts
 * it again.
 */
#include "platform/Keychain/InMemorySecretStore.h"

#include <QTimer>

namespace brindlet {

template <typename T> QFuture<T> InMemorySecretStore::enqueue(std::function<T()> work) {
    // Shared because std::function needs a copyable callable and QPromise can only be moved.
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    m_queue.push_back([this, promise, work = std::move(work)] {
        ++m_calls;
        promise->addResult(work());
        promise->finish();
    });
    runSoon();
    return future;
}

void InMemorySecretStore::runSoon() {
    if (m_held)
        return;
    QTimer::singleShot(0, this, [this] {
        // Checked before each job, since finishing one may run code that holds the store; several
        // timers may be pending, and a late one finds the queue empty.
        while (!m_held && !m_queue.empty()) {
            // Taken off the queue before it runs, so a job that leads to new calls finds the queue
            // consistent.
            auto job = std::move(m_queue.front());
            m_queue.pop_front();
            job();
        }
    });
}

void InMemorySecretStore::release() {
    m_held = false;
    runSoon();
}

QFuture<SecretStore::Read> InMemorySecretStore::read(const QString& service, const QString& account) {
    return enqueue<Read>([this, service, account]() -> Read {
        // Read when the job runs, so a failure set after the call but before its turn still
        // applies.
        if (m_failure)
            return std::unexpected(*m_failure);
        const auto items = m_items.value(service);
        if (!items.contains(account))
            return std::unexpected(Error::notFound);
        return items.value(account).data;
    });
}

QFuture<SecretStore::Done> InMemorySecretStore::write(const QString& service, const QString& account,
                                                      const QByteArray& data, const QString& label) {
    return enqueue<Done>([this, service, account, data, label]() -> Done {
        if (m_failure)
            return std::unexpected(*m_failure);
        auto& items = m_items[service];
        // Overwriting replaces the data only; the item keeps its first label.
        if (items.contains(account))
            items[account].data = data;
        else
            items.insert(account, {data, label});
        return {};
    });
}

QFuture<SecretStore::Done> InMemorySecretStore::remove(const QString& service, const QString& account) {
    return enqueue<Done>([this, service, account]() -> Done {
        if (m_failure)
            return std::unexpected(*m_failure);
        if (m_items[service].remove(account) == 0)
            return std::unexpected(Error::notFound);
        return {};
    });
}

} // namespace brindlet
