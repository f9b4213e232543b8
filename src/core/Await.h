#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <functional>
#include <optional>

namespace brindlet {

// Runs `done` in `context`'s thread once the future has finished, always from the event loop,
// never during this call. A future cancelled or finished without a result gives nothing.
// Nothing runs when `context` is gone by then.
template <typename T>
void await(QFuture<T> future, QObject* context, std::function<void(std::optional<T>)> done) {
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done = std::move(done)] {
        const QFuture<T> finished = watcher->future();
        watcher->deleteLater();
        if (finished.isCanceled() || finished.resultCount() == 0)
            done(std::nullopt);
        else
            done(finished.result());
    });
    watcher->setFuture(future);
}

inline void await(QFuture<void> future, QObject* context, std::function<void()> done) {
    auto* watcher = new QFutureWatcher<void>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done();
    });
    watcher->setFuture(future);
}

// A future that has its value already.
template <typename T> QFuture<T> readyFuture(T value) {
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

} // namespace brindlet
