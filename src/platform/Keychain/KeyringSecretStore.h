#pragma once

#include "platform/Keychain/SecretStore.h"

#include <deque>
#include <functional>

namespace brindlet {

// The desktop's keyring through qtkeychain (the Secret Service through libsecret, or KWallet),
// with its insecure fallback off: no secret is ever written to a file in the clear. One job runs
// at a time, in the order of the calls. A locked keyring may show the desktop's unlock prompt.
class KeyringSecretStore final : public SecretStore {
    Q_OBJECT

public:
    using SecretStore::SecretStore;
    ~KeyringSecretStore() override;

    QFuture<Read> read(const QString& service, const QString& account) override;
    QFuture<Done> write(const QString& service, const QString& account, const QByteArray& data,
                        const QString& label) override;
    QFuture<Done> remove(const QString& service, const QString& account) override;

private:
    // A job starts its keyring call and calls `next` once it has finished.
    using Job = std::function<void(std::function<void()> next)>;
    void enqueue(Job job);
    void runNext();

    std::deque<Job> m_jobs;
    bool m_running = false;
};

} // namespace brindlet
