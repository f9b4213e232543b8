/*
 * Checks that continueOn runs a function with a future's value on the thread of a context object,
 * and how the future it returns ends when that can't happen. The first test lets a pool thread
 * produce the value; the others drive a QPromise by hand, so that the context can go or the work
 * be cancelled before anything finishes. A flag set by the function shows whether it ran.
 */
#include "TestRegistry.h"
#include "core/Continuation.h"

#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QtConcurrent>

using namespace brindlet;

class TestContinuation : public QObject {
    Q_OBJECT

private slots:
    void runsOnTheContextsThreadWithTheValue() {
        QObject context;
        QThread* ranOn = nullptr;
        QFuture<int> doubled =
            continueOn(QtConcurrent::run([] { return 21; }), &context, [&ranOn](int value) {
                ranOn = QThread::currentThread();
                return value * 2;
            });
        // The function is due on this thread, so the event loop has to turn while waiting, which
        // QTRY_VERIFY does.
        QTRY_VERIFY(doubled.isFinished());
        QCOMPARE(ranOn, QThread::currentThread());
        QCOMPARE(doubled.result(), 42);
    }

    // The work goes on; only what was to follow it in the gone object is dropped, and whoever
    // waits on that hears it was cancelled.
    void aContextGoneFirstRunsNothing() {
        QPromise<int> work;
        work.start();
        bool ran = false;
        auto context = std::make_unique<QObject>();
        QFuture<void> after = continueOn(work.future(), context.get(), [&ran](int) { ran = true; });
        context.reset();
        QThread* worker = QThread::create([&work] {
            work.addResult(1);
            work.finish();
        });
        worker->start();
        // Blocks without turning the event loop, so anything the worker queued for this thread is
        // still waiting afterwards.
        QVERIFY(worker->wait());
        delete worker;
        // Delivers such queued calls now; without this a late run of the function would go
        // unnoticed by the check of the flag.
        QCoreApplication::sendPostedEvents();
        QVERIFY(!ran);
        QVERIFY(after.isFinished());
        QVERIFY(after.isCanceled());
    }

    void aCancelledFutureCancelsWhatFollows() {
        QObject context;
        QPromise<int> work;
        work.start();
        bool ran = false;
        QFuture<int> after = continueOn(work.future(), &context, [&ran](int value) {
            ran = true;
            return value;
        });
        work.future().cancel();
        work.finish();
        QTRY_VERIFY(after.isFinished());
        QVERIFY(after.isCanceled());
        QVERIFY(!ran);
    }
};

BRINDLET_TEST(TestContinuation)
#include "tst_Continuation.moc"
