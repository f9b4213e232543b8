#include "app/Pages/ServerSignIns.h"

#include <QPromise>

namespace brindlet {

QFuture<void> ServerSignIns::flush() {
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

void ServerSignIns::forget(const std::optional<QUuid>& store, const std::optional<QString>& domain) {
    // Nothing is remembered yet: sign-ins are answered by the engine's own prompt only.
    Q_UNUSED(store);
    Q_UNUSED(domain);
}

void ServerSignIns::forgetAll() {}

} // namespace brindlet
