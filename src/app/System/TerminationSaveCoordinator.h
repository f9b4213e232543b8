#pragma once

#include "app/System/SaveError.h"

#include <QFuture>
#include <functional>

class QObject;

namespace brindlet {

class Clock;

// The save on quit: the full save races a time-out; the notes are checkpointed after it, and when
// it failed or ran out of time, what lives only in the data folder is saved again and the notes
// checkpointed once more. Main thread only.
struct TerminationSaveCoordinator {
    using Step = std::function<QFuture<SaveResult>()>;

    static constexpr double timeout = 20.0;

    // Succeeds when everything needed was saved; otherwise the one error, or a QuitSaveErrors of
    // several, to show the user. An empty `checkpoint` is a checkpoint with nothing to write.
    // The steps' continuations run in `context`'s thread.
    static QFuture<SaveResult> save(Clock& clock, double timeout, Step prepare, Step checkpoint,
                                    Step persistLocal, QObject* context);
};

} // namespace brindlet
