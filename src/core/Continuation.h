#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThread>
#include <memory>
#include <type_traits>
#include <utility>

namespace brindlet {

namespace detail {

template <typename T, typename Next> constexpr bool takesFuture = std::is_invocable_v<Next, QFuture<T>>;

template <typename T, typename Next> auto continuationResult() {
    if constexpr (takesFuture<T, Next>)
        return std::type_identity<std::invoke_result_t<Next, QFuture<T>>>{};
    else if constexpr (std::is_void_v<T>)
        return std::type_identity<std::invoke_result_t<Next>>{};
    else
        return std::type_identity<std::invoke_result_t<Next, T>>{};
}

} // namespace detail

// `future.then(context, next)` bound to the context's life: `next` runs on the context's thread
// once the future has finished (at once when it has already), and its value becomes the returned
// future's. When the context is destroyed first, nothing runs and the returned future is
// cancelled; Qt 6.4's own then() asserts on that in debug builds. A future cancelled or finished
// without a value cancels the returned one, unless `next` takes the QFuture itself.
// Call it on the context's thread.
template <typename T, typename Next> auto continueOn(QFuture<T> future, QObject* context, Next next) {
    using Result = typename decltype(detail::continuationResult<T, Next>())::type;
    Q_ASSERT(context && context->thread() == QThread::currentThread());
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> continued = promise->future();
    auto run = [promise, next = std::move(next)](const QFuture<T>& done) mutable {
        if constexpr (!detail::takesFuture<T, Next>) {
            bool missing = done.isCanceled();
            if constexpr (!std::is_void_v<T>)
                missing = missing || done.resultCount() == 0;
            if (missing) {
                promise->future().cancel();
                promise->finish();
                return;
            }
        }
        const auto call = [&] {
            if constexpr (detail::takesFuture<T, Next>)
                return next(done);
            else if constexpr (std::is_void_v<T>)
                return next();
            else
                return next(done.result());
        };
        if constexpr (std::is_void_v<Result>)
            call();
        else
            promise->addResult(call());
        promise->finish();
    };
    if (future.isFinished()) {
        run(future);
        return continued;
    }
    // The watcher is the context's child: destroyed with it, it takes `next` and the promise along,
    // and the promise cancels the returned future as it goes.
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, run = std::move(run)]() mutable {
                         watcher->deleteLater();
                         run(watcher->future());
                     });
    watcher->setFuture(std::move(future));
    return continued;
}

} // namespace brindlet
