/*
 * Plays the save made on quitting through its three steps, with scripted answers and a clock moved
 * by hand. A full save that succeeds is followed by one checkpoint, whose result is the final one.
 * When the full save fails or runs out of time, the local fallback runs, the checkpoint count
 * reaches two, and only errors of the fallback and the last checkpoint can reach the caller. The
 * step doubles count their calls, so the tests can tell which path was taken, and the last tests
 * cover how several errors become one.
 */
#include "TestRegistry.h"

#include "app/System/QuitSaveErrors.h"
#include "app/System/TerminationSaveCoordinator.h"
#include "core/Await.h"
#include "core/Timers/ManualClock.h"

#include <QCoreApplication>
#include <QPromise>
#include <QTest>
#include <memory>

using namespace brindlet;

namespace {

// Builds an error without a group. The name "Notes" gives the message "Notes failed", which the
// log writes as "Notes: Notes failed".
SaveError failure(const QString& name, qint64 code = 1) {
    return SaveError{name, code, name + QStringLiteral(" failed"), {}};
}

// A step whose calls are counted and whose answers the test gives: at once, or later by hand.
struct Step {
    int calls = 0;
    QList<SaveResult> answers; // one per call; missing answers succeed
    bool pending = false;      // the first call never ends on its own
    std::shared_ptr<QPromise<SaveResult>> held;

    // The returned function keeps a pointer to this Step, so the Step must stay in place until the
    // save has made its last call.
    TerminationSaveCoordinator::Step make() {
        return [this]() -> QFuture<SaveResult> {
            const int call = calls++;
            // Only the first call hangs; a second one would be answered from the list. The promise
            // is kept in a member because a QPromise destroyed unfinished cancels its future, and
            // because the test ends it later.
            if (pending && call == 0) {
                held = std::make_shared<QPromise<SaveResult>>();
                held->start();
                return held->future();
            }
            // The call number is taken before counting up, so it is the index into the answers:
            // with one answer, call 0 gets it and call 1 succeeds.
            return readyFuture<SaveResult>(call < answers.size() ? answers.at(call) : SaveResult());
        };
    }
};

// Starts a save and turns the event loop until it ends, at most 50 times. The callback runs once,
// after the sixth turn, when the save has had time to reach its pending step; a save that ends
// sooner never runs it.
SaveResult run(ManualClock& clock, Step& prepare, Step& checkpoint, Step& persistLocal,
               std::function<void()> whileRunning = {}) {
    QObject context;
    QFuture<SaveResult> future =
        TerminationSaveCoordinator::save(clock, TerminationSaveCoordinator::timeout, prepare.make(),
                                         checkpoint.make(), persistLocal.make(), &context);
    for (int turn = 0; turn < 50 && !future.isFinished(); ++turn) {
        QCoreApplication::processEvents();
        if (whileRunning && turn == 5)
            whileRunning();
    }
    Q_ASSERT(future.isFinished());
    return future.result();
}

} // namespace

class TestTerminationSaveCoordinator : public QObject {
    Q_OBJECT

private slots:
    void savedCheckpointsOnceAndSkipsTheFallback() {
        ManualClock clock;
        Step prepare, checkpoint, persistLocal;
        const SaveResult result = run(clock, prepare, checkpoint, persistLocal);
        QVERIFY(result.has_value());
        QCOMPARE(prepare.calls, 1);
        QCOMPARE(checkpoint.calls, 1);
        QCOMPARE(persistLocal.calls, 0);
        QCOMPARE(clock.pendingTimers(), 0); // the time-out is gone with the save
    }

    void aCheckpointFailingAfterASaveIsThrownItself() {
        ManualClock clock;
        Step prepare, checkpoint, persistLocal;
        // The full save succeeded, so there is nothing for the fallback to rescue and the
        // checkpoint's error comes back under its own name.
        checkpoint.answers = {std::unexpected(failure(QStringLiteral("Checkpoint")))};
        const SaveResult result = run(clock, prepare, checkpoint, persistLocal);
        QVERIFY(!result);
        QCOMPARE(result.error().name, QStringLiteral("Checkpoint"));
        QVERIFY(!result.error().group);
        QCOMPARE(persistLocal.calls, 0);
    }

    void aFailedSaveFallsBackAndQuitsWhenTheFallbackSaves() {
        ManualClock clock;
        Step prepare, checkpoint, persistLocal;
        prepare.answers = {std::unexpected(failure(QStringLiteral("Notes"), 4))};
        // The first checkpoint's error is dropped once the fallback runs.
        checkpoint.answers = {std::unexpected(failure(QStringLiteral("Checkpoint")))};
        // The failed full save no longer decides the result and shows up only in this log line.
        // The test fails if the message never comes.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
                                                "Quitting after a save failed: Notes: Notes failed")));
        const SaveResult result = run(clock, prepare, checkpoint, persistLocal);
        QVERIFY(result.has_value());
        QCOMPARE(persistLocal.calls, 1);
        QCOMPARE(checkpoint.calls, 2);
    }

    void aTimedOutSaveFallsBackWithoutWaitingForIt() {
        ManualClock clock;
        Step prepare, checkpoint, persistLocal;
        prepare.pending = true;
        persistLocal.answers = {std::unexpected(failure(QStringLiteral("Settings")))};
        // The clock stands still until the callback moves it by exactly the time-out, so it is the
        // time-out and no answer of the full save that starts the fallback.
        const SaveResult result = run(clock, prepare, checkpoint, persistLocal,
                                      [&] { clock.advance(TerminationSaveCoordinator::timeout); });
        QVERIFY(!result);
        QCOMPARE(result.error().name, QStringLiteral("Settings")); // one error: not wrapped
        QCOMPARE(checkpoint.calls, 2);
        QVERIFY(prepare.held->future().isCanceled()); // the full save is asked to stop
        // A full save that ends after the time-out changes nothing.
        prepare.held->addResult(SaveResult());
        prepare.held->finish();
        QCoreApplication::processEvents();
        QCOMPARE(checkpoint.calls, 2);
    }

    void nothingHappensBeforeTheTimeOut() {
        ManualClock clock;
        Step prepare, checkpoint, persistLocal;
        prepare.pending = true;
        QObject context;
        QFuture<SaveResult> future = TerminationSaveCoordinator::save(
            clock, 20, prepare.make(), checkpoint.make(), persistLocal.make(), &context);
        // These turns let the save call its first step, which creates the promise that is used
        // further down.
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
        // Just short of the limit of 20, so neither the fallback nor a checkpoint may have
        // started.
        clock.advance(19.9);
        QCoreApplication::processEvents();
        QVERIFY(!future.isFinished());
        QCOMPARE(checkpoint.calls, 0);
        prepare.held->addResult(SaveResult());
        prepare.held->finish();
        for (int turn = 0; turn < 10 && !future.isFinished(); ++turn)
            QCoreApplication::processEvents();
        QVERIFY(future.isFinished() && future.result().has_value());
        QCOMPARE(persistLocal.calls, 0);
        // This brings the clock to 20.9, past the limit, but the save has already ended and the
        // checkpoint count must stay at one.
        clock.advance(1); // the late timer changes nothing
        QCOMPARE(checkpoint.calls, 1);
    }

    void fallbackErrorsNest() {
        ManualClock clock;
        Step prepare, checkpoint, persistLocal;
        prepare.answers = {std::unexpected(failure(QStringLiteral("Notes")))};
        // Two errors combined make a group, and that group is then handed over as the fallback's
        // single answer.
        const SaveResult both = QuitSaveErrors::combine(
            {failure(QStringLiteral("Clipboard")), failure(QStringLiteral("Settings"))});
        persistLocal.answers = {both};
        // The first checkpoint succeeds and the second fails, so the last error comes from the one
        // that belongs to the fallback.
        checkpoint.answers = {SaveResult(), std::unexpected(failure(QStringLiteral("Checkpoint")))};
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("Quitting after a save failed")));
        const SaveResult result = run(clock, prepare, checkpoint, persistLocal);
        QVERIFY(!result);
        QVERIFY(result.error().group);
        // Two members and not three: the group of Clipboard and Settings, then Checkpoint. The
        // description flattens them into one line per error, while the log summary keeps the
        // nesting in brackets.
        QCOMPARE(result.error().group->errors.size(), size_t(2));
        QVERIFY(result.error().group->errors.front().group); // the fallback's own group stays one member
        QCOMPARE(result.error().description(),
                 QStringLiteral("Clipboard failed\nSettings failed\nCheckpoint failed"));
        QCOMPARE(
            result.error().logSummary(),
            QStringLiteral("QuitSaveErrors (QuitSaveErrors (Clipboard: Clipboard failed; Settings: Settings "
                           "failed); Checkpoint: Checkpoint failed)"));
    }

    // No error means success, a single error is passed on as it is, and only from two on is there
    // a group around them.
    void combiningRule_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<bool>("grouped");
        QTest::newRow("none") << 0 << true << false;
        QTest::newRow("one") << 1 << false << false;
        QTest::newRow("two") << 2 << false << true;
    }

    void combiningRule() {
        QFETCH(int, count);
        QFETCH(bool, succeeds);
        QFETCH(bool, grouped);
        std::vector<SaveError> errors;
        for (int index = 0; index < count; ++index)
            errors.push_back(failure(QStringLiteral("E%1").arg(index)));
        const SaveResult result = QuitSaveErrors::combine(errors);
        QCOMPARE(result.has_value(), succeeds);
        // The error may be read only when there is one; asking a successful result for it is
        // undefined.
        if (!succeeds)
            QCOMPARE(bool(result.error().group), grouped);
        // A group without members describes itself as an empty text.
        QCOMPARE(QuitSaveErrors{}.description(), QString());
    }
};

BRINDLET_TEST(TestTerminationSaveCoordinator)
#include "tst_TerminationSaveCoordinator.moc"
