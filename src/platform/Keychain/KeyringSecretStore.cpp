/*
 * Reads, writes and removes secrets in the desktop keyring through qtkeychain, one job at a time.
 * A public call makes a promise, queues a closure that will fulfil it and returns the future
 * without waiting. The queue goes on only when the running closure calls its `next`, so a path
 * that ends without that call would leave the later jobs waiting. A write also talks to the Secret
 * Service directly over D-Bus, before and after the qtkeychain job, to look up and set the label
 * of the item.
 */
#include "platform/Keychain/KeyringSecretStore.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <QPromise>
#include <qt6keychain/keychain.h>

namespace brindlet {

namespace {

const QString secretsService = QStringLiteral("org.freedesktop.secrets");
const QString itemInterface = QStringLiteral("org.freedesktop.Secret.Item");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// Calls `then` with the reply once it arrives, on the main thread.
void whenAnswered(const QDBusMessage& call, std::function<void(const QDBusMessage&)> then) {
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [then = std::move(then)](QDBusPendingCallWatcher* answered) {
                         // The watcher has no parent, so its handler frees it. The deletion is
                         // deferred because this runs inside the watcher's own signal.
                         answered->deleteLater();
                         // Error replies, such as a timeout, come through here too, so callers
                         // check the message type before they read arguments.
                         then(answered->reply());
                     });
}

// The Secret Service item that qtkeychain keeps for the service and account, found by the
// attributes it gives its items; none on another keyring (KWallet) or when there is none.
void findItem(const QString& service, const QString& account,
              std::function<void(std::optional<QDBusObjectPath>)> then) {
    // Qt D-Bus can only marshal the attribute map once its type is registered; the static does
    // that on the first search.
    static const QMetaType registered = qDBusRegisterMetaType<QMap<QString, QString>>();
    Q_UNUSED(registered);
    QDBusMessage search = QDBusMessage::createMethodCall(
        secretsService, QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    const QMap<QString, QString> attributes{{QStringLiteral("server"), service},
                                            {QStringLiteral("user"), account}};
    search << QVariant::fromValue(attributes);
    whenAnswered(search, [then = std::move(then)](const QDBusMessage& reply) {
        const QList<QVariant> arguments = reply.arguments();
        if (reply.type() != QDBusMessage::ReplyMessage || arguments.isEmpty())
            return then(std::nullopt);
        // SearchItems answers two lists, the unlocked items and then the locked ones. Only the
        // first list is read, so a locked item counts as none, and of several matches the first is
        // taken.
        const auto unlocked = qdbus_cast<QList<QDBusObjectPath>>(arguments.first());
        then(unlocked.isEmpty() ? std::nullopt : std::optional(unlocked.first()));
    });
}

// Chains two calls: the search for the item, then a property Get on its path. No item and an error
// reply both come out as nullopt.
void labelOf(const QString& service, const QString& account,
             std::function<void(std::optional<QString>)> then) {
    findItem(service, account, [then = std::move(then)](std::optional<QDBusObjectPath> item) {
        if (!item)
            return then(std::nullopt);
        QDBusMessage get = QDBusMessage::createMethodCall(secretsService, item->path(), propertiesInterface,
                                                          QStringLiteral("Get"));
        get << itemInterface << QStringLiteral("Label");
        // `then` is copied here, not moved: the enclosing lambda is not mutable, so its captures
        // are const.
        whenAnswered(get, [then](const QDBusMessage& reply) {
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                return then(std::nullopt);
            // Get wraps the property's value in a D-Bus variant, which has to be opened before the
            // string can be read.
            then(qdbus_cast<QDBusVariant>(reply.arguments().first()).variant().toString());
        });
    });
}

// Searches for the item again instead of taking a path from labelOf, since a first write creates
// the item only after labelOf has looked. `then` gets no result: a missing item and a refused Set
// look the same as success.
void setLabel(const QString& service, const QString& account, const QString& label,
              std::function<void()> then) {
    findItem(service, account, [label, then = std::move(then)](std::optional<QDBusObjectPath> item) {
        if (!item)
            return then();
        QDBusMessage set = QDBusMessage::createMethodCall(secretsService, item->path(), propertiesInterface,
                                                          QStringLiteral("Set"));
        // Set takes a variant as its third argument. A bare QString would go out as a plain string
        // and not match the method's signature.
        set << itemInterface << QStringLiteral("Label") << QVariant::fromValue(QDBusVariant(label));
        // The label only helps people who look into the keyring: the secret is kept either way.
        whenAnswered(set, [then](const QDBusMessage&) { then(); });
    });
}

// Call it only for a real error: NoError would fall into the default and come out as failed. Both
// callers test for it first.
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

// The job deletes itself after it has finished, so callers own nothing, but they have to connect
// to it and start it. The account becomes the key within the service.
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
        // Runs after finish(), so this job's future is finished before the following job starts;
        // that keeps results in the order of the calls.
        next();
    };
}

} // namespace

// Jobs still queued go with the store, and the destructor of an unfinished QPromise cancels its
// future. A job already started holds its own share of the promise and carries on.
KeyringSecretStore::~KeyringSecretStore() = default;

void KeyringSecretStore::enqueue(Job job) {
    m_jobs.push_back(std::move(job));
    if (!m_running)
        runNext();
}

// With a read and a write called in a row, the read starts at once and the write waits in m_jobs.
// The read's `next` posts another runNext, which starts the write; the one after that finds the
// queue empty and clears m_running.
void KeyringSecretStore::runNext() {
    if (m_jobs.empty()) {
        m_running = false;
        return;
    }
    // Set before the job is called, so an enqueue made from within the job only appends and does
    // not start a second one.
    m_running = true;
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    // A job can outlive the store, and its `next` then finds a null pointer and does nothing.
    QPointer<KeyringSecretStore> self(this);
    job([self] {
        // Queued, so the next job starts from the event loop and not inside the finished job's
        // signal handler. m_running stays true until then, and calls made in between wait their
        // turn.
        if (self)
            QMetaObject::invokeMethod(self, &KeyringSecretStore::runNext, Qt::QueuedConnection);
    });
}

QFuture<SecretStore::Read> KeyringSecretStore::read(const QString& service, const QString& account) {
    // Shared because std::function needs a copyable closure and QPromise can only be moved.
    auto promise = std::make_shared<QPromise<Read>>();
    promise->start();
    enqueue([promise, service, account](std::function<void()> next) {
        auto* job = makeJob<QKeychain::ReadPasswordJob>(service, account);
        // The job itself is the context object, so the connection lasts as long as the job, not
        // the store.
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

// Takes one place in the queue for three steps: read the old label, write the secret, set the
// label. `next` is handed through all of them and called at the end, so no other job of this store
// comes in between.
QFuture<SecretStore::Done> KeyringSecretStore::write(const QString& service, const QString& account,
                                                     const QByteArray& data, const QString& label) {
    auto promise = std::make_shared<QPromise<Done>>();
    promise->start();
    enqueue([promise, service, account, data, label](std::function<void()> next) {
        // qtkeychain names every item after the service, also one it replaces: the label the item
        // had is read first and given back after the write.
        labelOf(service, account, [=](std::optional<QString> before) {
            auto* job = makeJob<QKeychain::WritePasswordJob>(service, account);
            job->setBinaryData(data);
            QObject::connect(job, &QKeychain::Job::finished, job, [=](QKeychain::Job* finished) {
                // finishDone returns a handler, which is called on the spot with the finished job.
                // This covers a failed write and one that has no label to set.
                if (finished->error() != QKeychain::NoError || label.isEmpty())
                    return finishDone(promise, next)(finished);
                // A label equal to the service counts as the automatic one and is replaced. With
                // service "app" and label "Mail login", an old label "app" or none gives "Mail
                // login", while "My mail" stays.
                const bool named = before && !before->isEmpty() && *before != service;
                setLabel(service, account, named ? *before : label, [promise, next] {
                    promise->addResult(Done());
                    promise->finish();
                    next();
                });
            });
            job->start();
        });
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
