#include "app/Pages/ServerSignIns.h"

#include <QPromise>

namespace brindlet {

QFuture<void> ServerSignIns::flush() {
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

} // namespace brindlet
