#include "platform/Keychain/KeyringSecretStore.h"

#include <QPointer>
#include <QPromise>
#include <qt6keychain/keychain.h>

namespace brindlet {

namespace {

SecretStore::Error errorOf(QKeychain::Error error) {
    switch (error) {
    case QKeychain::EntryNotFound:
        return SecretStore::Error::notFound;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return SecretStore::Error::unavailable;
    default:
        return SecretStore::Error::failed;
    }
}

template <typename JobType> JobType* makeJob(const QString& service, const QString& account) {
    auto* job = new JobType(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(account);
    return job;
}

// Ends a write or a removal with the job's outcome, then lets the next queued job start.
auto finishDone(std::shared_ptr<QPromise<SecretStore::Done>> promise, std::function<void()> next) {
    return [promise = std::move(promise), next = std::move(next)](QKeychain::Job* finished) {
        promise->addResult(finished->error() == QKeychain::NoError
                               ? SecretStore::Done()
                               : SecretStore::Done(std::unexpected(errorOf(finished->error()))));
        promise->finish();
        next();
    };
}

} // namespace

KeyringSecretStore::~KeyringSecretStore() = default;

void KeyringSecretStore::enqueue(Job job) {
    m_jobs.push_back(std::move(job));
    if (!m_running)
        runNext();
}

void KeyringSecretStore::runNext() {
    if (m_jobs.empty()) {
        m_running = false;
        return;
    }
    m_running = true;
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    QPointer<KeyringSecretStore> self(this);
    job([self] {
        if (self)
            QMetaObject::invokeMethod(self, &KeyringSecretStore::runNext, Qt::QueuedConnection);
    });
}

QFuture<SecretStore::Read> KeyringSecretStore::read(const QString& service, const QString& account) {
    auto promise = std::make_shared<QPromise<Read>>();
    promise->start();
    enqueue([promise, service, account](std::function<void()> next) {
        auto* job = makeJob<QKeychain::ReadPasswordJob>(service, account);
        QObject::connect(job, &QKeychain::Job::finished, job, [promise, next](QKeychain::Job* finished) {
            auto* readJob = static_cast<QKeychain::ReadPasswordJob*>(finished);
            if (finished->error() == QKeychain::NoError)
                promise->addResult(Read(readJob->binaryData()));
            else
                promise->addResult(Read(std::unexpected(errorOf(finished->error()))));
            promise->finish();
            next();
        });
        job->start();
    });
    return promise->future();
}

QFuture<SecretStore::Done> KeyringSecretStore::write(const QString& service, const QString& account,
                                                     const QByteArray& data, const QString& label) {
    // qtkeychain names the items itself.
    Q_UNUSED(label);
    auto promise = std::make_shared<QPromise<Done>>();
    promise->start();
    enqueue([promise, service, account, data](std::function<void()> next) {
        auto* job = makeJob<QKeychain::WritePasswordJob>(service, account);
        job->setBinaryData(data);
        QObject::connect(job, &QKeychain::Job::finished, job, finishDone(promise, std::move(next)));
        job->start();
    });
    return promise->future();
}

QFuture<SecretStore::Done> KeyringSecretStore::remove(const QString& service, const QString& account) {
    auto promise = std::make_shared<QPromise<Done>>();
    promise->start();
    enqueue([promise, service, account](std::function<void()> next) {
        auto* job = makeJob<QKeychain::DeletePasswordJob>(service, account);
        QObject::connect(job, &QKeychain::Job::finished, job, finishDone(promise, std::move(next)));
        job->start();
    });
    return promise->future();
}

} // namespace brindlet
