/*
 * Keeps sign-ins in the keyring through a queue of asynchronous steps. A public call copies what
 * it needs into a step and returns a future; enqueue() starts the step or leaves it waiting, and
 * the step's `done` leads runNext() to the one after it. The order protects the index item: keep()
 * and forget() read the list, change it and write it back, and two of them interleaved could lose
 * an entry. The steps work on m_store, which must outlive this object.
 */
#include "app/Web/KeychainSignIns.h"

#include "core/Continuation.h"
#include "core/Log.h"
#include "platform/Keychain/SecretStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QPromise>

namespace brindlet {

namespace {

// Only the verb and the kind of failure: never an account or a secret.
void note(const SecretStore::Error& error, const char* verb) {
    // Finding nothing is an ordinary answer, as for an area with no sign-in yet, and is not
    // logged.
    if (error == SecretStore::Error::notFound)
        return;
    qCWarning(Log::app).noquote() << QStringLiteral("A remembered sign-in could not be %1: %2")
                                         .arg(QLatin1String(verb), errorName(error));
}

// Shared because std::function needs a copyable callable and QPromise can only be moved. If the
// last holder goes before finish(), as with steps still queued when the object is destroyed, the
// future ends cancelled.
template <typename T> std::shared_ptr<QPromise<T>> started() {
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    return promise;
}

} // namespace

KeychainSignIns::KeychainSignIns(SecretStore& store, QString service, QObject* parent)
    : QObject(parent), m_store(store), m_service(std::move(service)) {}

void KeychainSignIns::enqueue(Step step) {
    m_steps.push_back(std::move(step));
    if (!m_running)
        runNext();
}

void KeychainSignIns::runNext() {
    if (m_steps.empty()) {
        m_running = false;
        return;
    }
    m_running = true;
    // Taken off the queue before it runs, so the step itself may enqueue more. It must call `done`
    // exactly once: without the call the queue stops, and a second call would start another step
    // alongside.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    // The answer may come after this object is gone. The call is queued so that steps answering at
    // once do not nest on the stack; m_running stays true meanwhile, so a new step just joins the
    // queue.
    QPointer<KeychainSignIns> self(this);
    step([self] {
        if (self)
            QMetaObject::invokeMethod(self, &KeychainSignIns::runNext, Qt::QueuedConnection);
    });
}

QFuture<std::optional<SavedSignIn>> KeychainSignIns::signIn(const SignInArea& area) {
    auto promise = started<std::optional<SavedSignIn>>();
    enqueue([this, promise, key = area.key()](std::function<void()> done) {
        continueOn(m_store.read(m_service, key), this, [promise, done](const SecretStore::Read& read) {
            if (!read)
                note(read.error(), "read");
            promise->addResult(read ? SavedSignIn::fromData(*read) : std::nullopt);
            promise->finish();
            done();
        });
    });
    return promise->future();
}

QFuture<bool> KeychainSignIns::keep(const SavedSignIn& signIn, const SignInArea& area) {
    auto promise = started<bool>();
    const QString label = QStringLiteral("Brindlet: ") + area.site();
    enqueue([this, promise, key = area.key(), data = signIn.data(), label](std::function<void()> done) {
        continueOn(m_store.write(m_service, key, data, label), this,
                   [this, promise, key, done](const SecretStore::Done& written) {
                       // The caller learns that the item is stored before the index is brought up
                       // to date; settled() waits for the index too.
                       promise->addResult(written.has_value());
                       promise->finish();
                       if (!written) {
                           note(written.error(), "written");
                           done();
                           return;
                       }
                       readIndex([this, key, done](std::optional<QStringList> accounts) {
                           // An index that cannot be read now is not written over.
                           if (!accounts || accounts->contains(key)) {
                               done();
                               return;
                           }
                           writeIndex(*accounts + QStringList{key}, done);
                       });
                   });
    });
    return promise->future();
}

// `test` runs when the step's turn comes, which may be after this call returns, so what it refers
// to must last until the future finishes.
QFuture<void> KeychainSignIns::forget(std::function<bool(const SignInArea&)> test) {
    auto promise = started<void>();
    enqueue([this, promise, test = std::move(test)](std::function<void()> done) {
        auto finish = [promise, done] {
            promise->finish();
            done();
        };
        readIndex([this, test, finish](std::optional<QStringList> accounts) {
            if (!accounts) {
                finish();
                return;
            }
            auto pending = std::make_shared<QStringList>(*accounts);
            auto kept = std::make_shared<QStringList>();
            removeEach(pending, kept, test, [this, accounts, kept, finish] {
                // removeEach keeps the order, so equal lists mean that no entry was dropped and no
                // write is needed. With A, B and C listed and B removed, `kept` is A, C and is
                // written; had B's removal failed, it would be A, B, C again.
                if (*kept == *accounts) {
                    finish();
                } else if (kept->isEmpty()) {
                    continueOn(m_store.remove(m_service, indexAccount), this,
                               [finish](const SecretStore::Done& removed) {
                                   if (!removed)
                                       note(removed.error(), "removed");
                                   finish();
                               });
                } else {
                    writeIndex(*kept, finish);
                }
            });
        });
    });
    return promise->future();
}

// Takes one account per call and goes on from the keyring's answer, so removals run one after
// another; `kept` ends up with the accounts that stay listed.
void KeychainSignIns::removeEach(std::shared_ptr<QStringList> pending, std::shared_ptr<QStringList> kept,
                                 std::function<bool(const SignInArea&)> test, std::function<void()> done) {
    if (pending->isEmpty()) {
        done();
        return;
    }
    const QString account = pending->takeFirst();
    // The index never lists itself; should it, that entry is no sign-in to remove.
    if (account == indexAccount) {
        removeEach(pending, kept, test, done);
        return;
    }
    const std::optional<SignInArea> area = SignInArea::fromKey(account);
    if (area && !test(*area)) {
        kept->append(account);
        removeEach(pending, kept, test, done);
        return;
    }
    continueOn(m_store.remove(m_service, account), this,
               [this, account, pending, kept, test, done](const SecretStore::Done& removed) {
                   // An item already gone counts as removed. A failed removal keeps its entry, so
                   // that a later forget() can try again.
                   if (!removed && removed.error() != SecretStore::Error::notFound) {
                       note(removed.error(), "removed");
                       kept->append(account);
                   }
                   removeEach(pending, kept, test, done);
               });
}

QFuture<void> KeychainSignIns::settled() {
    auto promise = started<void>();
    enqueue([promise](std::function<void()> done) {
        promise->finish();
        done();
    });
    return promise->future();
}

// Gives an empty list when there is no index yet, but nullopt when the keyring fails, which tells
// the callers to leave the index as it is.
void KeychainSignIns::readIndex(std::function<void(std::optional<QStringList>)> then) {
    continueOn(m_store.read(m_service, indexAccount), this, [then](const SecretStore::Read& read) {
        if (!read) {
            note(read.error(), "listed");
            then(read.error() == SecretStore::Error::notFound ? std::optional(QStringList{}) : std::nullopt);
            return;
        }
        const QJsonDocument document = QJsonDocument::fromJson(*read);
        if (!document.isArray()) {
            // The accounts it listed cannot be known any more; a new list starts.
            qCWarning(Log::app) << "The list of remembered sign-ins could not be read";
            then(QStringList{});
            return;
        }
        QStringList accounts;
        for (const QJsonValue& value : document.array())
            if (value.isString() && !accounts.contains(value.toString()))
                accounts.append(value.toString());
        then(accounts);
    });
}

void KeychainSignIns::writeIndex(const QStringList& accounts, std::function<void()> then) {
    const QByteArray data =
        QJsonDocument(QJsonArray::fromStringList(accounts)).toJson(QJsonDocument::Compact);
    continueOn(m_store.write(m_service, indexAccount, data, QStringLiteral("Brindlet: remembered sign-ins")),
               this, [then](const SecretStore::Done& written) {
                   if (!written)
                       note(written.error(), "written");
                   // Called after a failed write too, or the queue would stop here.
                   then();
               });
}

} // namespace brindlet
