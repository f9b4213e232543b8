/*
 * Runs the save as a chain of asynchronous steps that ends in one result. save() arms the time-out
 * and then queues the full save; whichever reports first settles the outcome in decide(), and the
 * other is ignored. A checkpoint follows, then finish() or, after a failure or time-out,
 * fallBack() with the local save and a second checkpoint. The steps share one Run, kept alive by
 * the callbacks that hold it.
 */
#include "app/System/TerminationSaveCoordinator.h"

#include "app/System/QuitSaveErrors.h"
#include "core/Await.h"
#include "core/Log.h"
#include "core/Timers/Clock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPromise>
#include <memory>
#include <optional>
#include <vector>

namespace brindlet {

namespace {

enum class Outcome { saved, failed, timedOut };

// A step that never reports counts as failed: nothing says it saved anything.
SaveError cancelledStep() {
    SaveError error;
    error.name = QStringLiteral("TerminationSaveCoordinator::stepCancelled");
    error.code = 1;
    error.message =
        QCoreApplication::translate("TerminationSaveCoordinator", "A save was stopped before it ended.");
    return error;
}

// An empty step counts as one that succeeded at once, so the chain goes on without it.
QFuture<SaveResult> runStep(const TerminationSaveCoordinator::Step& step) {
    if (!step)
        return readyFuture<SaveResult>({});
    return step();
}

struct Run : std::enable_shared_from_this<Run> {
    QPointer<QObject> context;
    TerminationSaveCoordinator::Step prepare;
    TerminationSaveCoordinator::Step checkpoint;
    TerminationSaveCoordinator::Step persistLocal;
    QPromise<SaveResult> promise;
    QFuture<SaveResult> fullSave;
    TimerHandle timer;
    bool decided = false;
    std::vector<SaveError> fallbackErrors;

    // Goes on to `next` whatever the step came to: one that ended without a result arrives as the
    // cancelledStep error.
    void then(const TerminationSaveCoordinator::Step& step, std::function<void(SaveResult)> next) {
        await<SaveResult>(runStep(step), context, [next = std::move(next)](std::optional<SaveResult> result) {
            next(result ? *result : SaveResult(std::unexpected(cancelledStep())));
        });
    }

    // Outcome::failed must bring its `failure`, which is read below without a check.
    void decide(Outcome outcome, const std::optional<SaveError>& failure = std::nullopt) {
        if (decided)
            return;
        decided = true;
        auto self = shared_from_this();
        then(checkpoint, [self, outcome, failure](SaveResult checkpointed) {
            // This checkpoint's result counts only after a full save that succeeded; otherwise the
            // fallback checkpoints again and reports that one.
            switch (outcome) {
            case Outcome::saved:
                self->finish(checkpointed);
                return;
            case Outcome::failed:
                qCCritical(Log::app()).noquote() << "Quitting after a save failed:" << failure->logSummary();
                break;
            case Outcome::timedOut:
                break;
            }
            self->fallBack();
        });
    }

    void fallBack() {
        auto self = shared_from_this();
        then(persistLocal, [self](SaveResult persisted) {
            if (!persisted)
                self->fallbackErrors.push_back(persisted.error());
            // Runs even when the local save failed, so that both errors are gathered. The full
            // save's own error is only logged: if both steps here succeed, combine() gets an empty
            // list and the whole save counts as a success.
            self->then(self->checkpoint, [self](SaveResult checkpointed) {
                if (!checkpointed)
                    self->fallbackErrors.push_back(checkpointed.error());
                self->finish(QuitSaveErrors::combine(std::move(self->fallbackErrors)));
            });
        });
    }

    void finish(const SaveResult& result) {
        timer.stop();
        // After a time-out the full save may still be running; a late answer from it finds
        // `decided` set.
        fullSave.cancel();
        promise.addResult(result);
        promise.finish();
    }
};

} // namespace

QFuture<SaveResult> TerminationSaveCoordinator::save(Clock& clock, double timeout, Step prepare,
                                                     Step checkpoint, Step persistLocal, QObject* context) {
    auto run = std::make_shared<Run>();
    run->context = context;
    run->prepare = std::move(prepare);
    run->checkpoint = std::move(checkpoint);
    run->persistLocal = std::move(persistLocal);
    run->promise.start();
    QFuture<SaveResult> result = run->promise.future();

    run->timer = clock.schedule(timeout, false, 0, [run] { run->decide(Outcome::timedOut); });
    // The full save starts from the event loop, after the time-out is already running.
    QMetaObject::invokeMethod(
        context,
        [run] {
            // A time-out that came before this queued call has already begun the fallback, so no
            // full save is started.
            if (run->decided)
                return;
            run->fullSave = runStep(run->prepare);
            await<SaveResult>(run->fullSave, run->context, [run](std::optional<SaveResult> saved) {
                if (!saved)
                    run->decide(Outcome::failed, cancelledStep());
                else if (*saved)
                    run->decide(Outcome::saved);
                else
                    run->decide(Outcome::failed, saved->error());
            });
        },
        Qt::QueuedConnection);
    return result;
}

} // namespace brindlet
