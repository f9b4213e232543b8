#pragma once

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QThread>
#include <memory>
#include <type_traits>
#include <utility>

namespace brindlet {

// One worker thread that runs its work strictly in the order it was asked for; the work of a
// file actor. Not QtConcurrent on a one-thread pool: waiting on such a future may run queued work
// on the waiting thread, out of order and beside the worker.
class SerialWorker {
public:
    explicit SerialWorker(const QString& name) : m_context(new QObject) {
        m_thread.setObjectName(name);
        m_context->moveToThread(&m_thread);
        m_thread.start();
    }
    // Runs the work already asked for, then stops.
    ~SerialWorker() {
        QMetaObject::invokeMethod(
            m_context.get(), [this] { m_thread.quit(); }, Qt::QueuedConnection);
        m_thread.wait();
    }
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    template <typename Work> auto run(Work work) -> QFuture<std::invoke_result_t<Work>> {
        using Result = std::invoke_result_t<Work>;
        auto promise = std::make_shared<QPromise<Result>>();
        promise->start();
        QFuture<Result> future = promise->future();
        QMetaObject::invokeMethod(
            m_context.get(),
            [promise, work = std::move(work)]() mutable {
                if constexpr (std::is_void_v<Result>) {
                    work();
                } else {
                    promise->addResult(work());
                }
                promise->finish();
            },
            Qt::QueuedConnection);
        return future;
    }

private:
    QThread m_thread;
    std::unique_ptr<QObject> m_context; // lives on m_thread
};

} // namespace brindlet
