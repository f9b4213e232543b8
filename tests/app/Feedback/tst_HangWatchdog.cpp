#include "TestRegistry.h"
#include "app/Feedback/HangWatchdog.h"
#include "core/Feedback/CrashReport.h"
#include "core/Timers/MainClock.h"
#include "core/Timers/ManualClock.h"
#include "platform/Crash/CrashReportFolders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;

class TestHangWatchdog : public QObject {
    Q_OBJECT

private slots:
    // The main thread here stalls by not running its event loop while the test's clock moves on:
    // a heartbeat answered in time leaves nothing, one answered past the threshold one payload,
    // which the feedback summary counts as one hang.
    void aLateHeartbeatIsAHang() {
        QTemporaryDir data;
        const QString folder = data.filePath(QStringLiteral("Diagnostics"));
        const QString identifier = QStringLiteral("app.brindlet.Brindlet");
        ManualClock clock;
        HangWatchdog watchdog(
            clock, {folder, QStringLiteral("1.2"), QStringLiteral("2026.1101.0"), identifier}, false);
        QSignalSpy recorded(&watchdog, &HangWatchdog::hangRecorded);

        watchdog.beat();
        clock.advance(HangWatchdog::thresholdSeconds - 0.5);
        QCoreApplication::processEvents();
        QVERIFY(recorded.isEmpty());

        watchdog.beat();
        clock.advance(2);
        // Still unanswered: the next wake-up sends no second heartbeat.
        watchdog.beat();
        clock.advance(1);
        QCoreApplication::processEvents();
        QCOMPARE(recorded.size(), 1);
        const QStringList written = QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files);
        QCOMPARE(written.size(), 1);
        // Only the user reads it, as a crash report.
        QCOMPARE(QFileInfo(QDir(folder).filePath(written.first())).permissions(),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                     QFileDevice::WriteUser);

        const QList<CrashReport> reports =
            CrashReportFolders::read({folder, std::nullopt, identifier, CrashReportFolders::appName(),
                                      QDateTime::currentDateTimeUtc()});
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.first().kind, CrashReport::Kind::hang);
        QCOMPARE(reports.first().exception, QStringLiteral("3.0 sec"));
        QCOMPARE(CrashReport::summary(reports, 0), QStringLiteral("1 hang"));
    }

    // The watch's wake-ups during a stall: past the threshold the report is on disk already, with
    // the length so far, refreshed once a second; the late answer completes that same report.
    void aStallIsOnDiskBeforeItEnds() {
        QTemporaryDir data;
        const QString folder = data.filePath(QStringLiteral("Diagnostics"));
        const QString identifier = QStringLiteral("app.brindlet.Brindlet");
        ManualClock clock;
        HangWatchdog watchdog(
            clock, {folder, QStringLiteral("1.2"), QStringLiteral("2026.1101.0"), identifier}, false);
        QSignalSpy recorded(&watchdog, &HangWatchdog::hangRecorded);
        const auto shown = [&] {
            QStringList lengths;
            for (const CrashReport& report :
                 CrashReportFolders::read({folder, std::nullopt, identifier, CrashReportFolders::appName(),
                                           QDateTime::currentDateTimeUtc()}))
                lengths << report.exception;
            return lengths;
        };

        watchdog.beat();
        clock.advance(HangWatchdog::thresholdSeconds - 0.1);
        watchdog.beat();
        QCOMPARE(shown(), QStringList());
        clock.advance(0.6);
        watchdog.beat();
        QCOMPARE(shown(), QStringList{QStringLiteral("2.5 sec")});
        // Not yet a second later: left as it is.
        clock.advance(0.5);
        watchdog.beat();
        QCOMPARE(shown(), QStringList{QStringLiteral("2.5 sec")});
        clock.advance(0.5);
        watchdog.beat();
        QCOMPARE(shown(), QStringList{QStringLiteral("3.5 sec")});
        QVERIFY(recorded.isEmpty());

        clock.advance(0.3);
        QCoreApplication::processEvents();
        QCOMPARE(shown(), QStringList{QStringLiteral("3.8 sec")});
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files).size(), 1);

        // The next stall has a report of its own.
        watchdog.beat();
        clock.advance(3);
        watchdog.beat();
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files).size(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(recorded.size(), 2);
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files).size(), 2);
    }

    // The watch thread wakes only while the application is active.
    void wakesOnlyWhileActive() {
        MainClock clock;
        HangWatchdog watchdog(clock, {QDir::tempPath(), {}, {}, {}});
        QVERIFY(!watchdog.isWaking());
        watchdog.setActive(true);
        QVERIFY(watchdog.isWaking());
        watchdog.setActive(false);
        QVERIFY(!watchdog.isWaking());
    }
};

BRINDLET_TEST(TestHangWatchdog)
#include "tst_HangWatchdog.moc"
