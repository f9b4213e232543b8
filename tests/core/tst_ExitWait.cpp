/*
 * Checks the loop that waits for a process to end, without real processes or real time. The waiter
 * is built from three functions: one tests whether a process is alive, one tells the time and one
 * sleeps until a given time. FakeProcess supplies all three and counts the tests and sleeps, so
 * the results are exact and no test has to wait. The last test uses the system's own functions.
 */
#include "TestRegistry.h"
#include "core/ExitWait.h"

#include <QCoreApplication>
#include <QTest>

using namespace brindlet;
using namespace std::chrono_literals;

namespace {

// A process that ends at a given time on a clock that moves only when the waiter sleeps.
struct FakeProcess {
    ExitWait::TimePoint start{std::chrono::hours(1)};
    ExitWait::TimePoint now = start;
    // Left empty, the process never ends.
    std::optional<std::chrono::milliseconds> endsAfter;
    int tests = 0;
    int sleeps = 0;

    // The three functions keep a pointer to this object, so it must stay in place for as long as
    // the waiter is used.
    ExitWait waiter() {
        return ExitWait{
            [this](qint64) {
                ++tests;
                // True means still running. With a limit of 0 ms the very first test gives 0 < 0,
                // so the process counts as ended before any sleep.
                return !endsAfter || now - start < *endsAfter;
            },
            [this] { return now; },
            [this](ExitWait::TimePoint until) {
                ++sleeps;
                // A time already past leaves the clock where it is, so it can't run backwards.
                now = std::max(now, until);
            },
        };
    }
    std::chrono::milliseconds elapsed() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
    }
};

} // namespace

class TestExitWait : public QObject {
    Q_OBJECT

private slots:
    void alreadyEnded() {
        FakeProcess process;
        process.endsAfter = 0ms;
        QCOMPARE(process.waiter().waitForExit(4242, 120s), ExitWait::Result::exited);
        QCOMPARE(process.sleeps, 0);
    }

    void endsWhileWaiting() {
        FakeProcess process;
        process.endsAfter = 120ms;
        QCOMPARE(process.waiter().waitForExit(4242, 120s), ExitWait::Result::exited);
        // The tests fall at 0, 50, 100 and 150 ms, so an end at 120 ms is first seen at 150.
        QCOMPARE(process.elapsed(), 150ms); // tested every 50 ms
    }

    void timesOut() {
        FakeProcess process;
        QCOMPARE(process.waiter().waitForExit(4242, 1s), ExitWait::Result::timedOut);
        QCOMPARE(process.elapsed(), 1000ms);
        QCOMPARE(process.tests, 21); // 20 polls and the last look after the deadline
    }

    void zeroLimitTestsOnce() {
        FakeProcess process;
        QCOMPARE(process.waiter().waitForExit(4242, 0ms), ExitWait::Result::timedOut);
        QCOMPARE(process.tests, 1);
        QCOMPARE(process.sleeps, 0);
    }

    void noOtherProcess_data() {
        QTest::addColumn<qint64>("pid");
        QTest::newRow("0: the process group") << qint64(0);
        QTest::newRow("-1: every process") << qint64(-1);
        QTest::newRow("1: init") << qint64(1);
        QTest::newRow("ourselves") << QCoreApplication::applicationPid();
    }
    void noOtherProcess() {
        QFETCH(qint64, pid);
        FakeProcess process; // would run forever
        QCOMPARE(process.waiter().waitForExit(pid, 120s), ExitWait::Result::exited);
        // These ids are turned away before the process is tested: the fake one would never end,
        // yet the answer is that it exited.
        QCOMPARE(process.tests, 0);
    }

    void realProcessTest() {
        // A process id beyond the kernel's limit belongs to nobody.
        QCOMPARE(ExitWait::system().waitForExit(0x3fffffff, 0ms), ExitWait::Result::exited);
        const ExitWait::Result result = ExitWait::waitInBackground(0x3fffffff, 10s).result();
        QCOMPARE(result, ExitWait::Result::exited);
    }
};

BRINDLET_TEST(TestExitWait)
#include "tst_ExitWait.moc"
