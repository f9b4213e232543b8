/*
 * Runs the crashing child as a separate process and judges it from outside: by the signal that
 * ended it, by the files left in its folder and by what CrashReportFolders::read makes of them.
 * The child prints the offset of its failing function before it fails, and the first test holds
 * the report's innermost frame against that number. The second test repeats the null write on a
 * full volume and expects an empty folder.
 */
#include "TestFiles.h"
#include "TestRegistry.h"
#include "platform/Crash/CrashReportFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/stat.h>

using namespace brindlet;

class TestCrashHandler : public QObject {
    Q_OBJECT

private slots:
    void childLeavesOnePayload_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("signal");
        QTest::newRow("null pointer") << "null" << SIGSEGV;
        QTest::newRow("abort") << "abort" << SIGABRT;
        QTest::newRow("out of stack: the handler runs on its own") << "overflow" << SIGSEGV;
    }

    void childLeavesOnePayload() {
        QFETCH(QString, how);
        QFETCH(int, signal);
        QTemporaryDir root;
        // Not created here, so the permissions checked below are those it got while the child ran.
        const QString folder = root.filePath("Diagnostics");
        QProcess child;
        child.start(QStringLiteral(BRINDLET_CRASHING_CHILD), {folder, how});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(child.exitCode(), signal); // the signal that ended it, raised again
        bool printed = false;
        // A decimal number and a line end. If the child returned before printing, the text is
        // empty, the conversion fails and the test stops here.
        const qulonglong functionOffset = child.readAllStandardOutput().trimmed().toULongLong(&printed);
        QVERIFY(printed);

        QCOMPARE(QFileInfo(folder).permissions() & QFileDevice::ReadOther, QFileDevice::Permissions());
        // Hidden files count too, so a partly written file under a dot name would make this two.
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left.size(), 1);
        QVERIFY(QRegularExpression("^crash-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.json$")
                    .match(left[0])
                    .hasMatch());

        // The child takes its appName from argv[0], which is this same path, so both sides agree
        // on the name that locations begin with.
        const QString appName = QFileInfo(QStringLiteral(BRINDLET_CRASHING_CHILD)).fileName();
        const QList<CrashReport> reports = CrashReportFolders::read(
            {folder, std::nullopt, "app.brindlet.Brindlet.test", appName, QDateTime::currentDateTimeUtc()});
        QCOMPARE(reports.size(), 1);
        const CrashReport& report = reports.first();
        QCOMPARE(report.kind, CrashReport::Kind::crash);
        QCOMPARE(report.exception, QStringLiteral("signal %1").arg(signal));
        QCOMPARE(report.version, "1.0");
        QVERIFY(!report.locations.isEmpty());
        const QString prefix = appName + "+0x";
        for (const QString& location : report.locations)
            QVERIFY2(location.startsWith(prefix), qPrintable(location));
        // The innermost own frame lies in the function that failed.
        bool isHex = false;
        // With the prefix cut off, "name+0x1a2b" leaves "1a2b", read in base 16 as 6699.
        const qulonglong offset = report.locations.first().mid(prefix.size()).toULongLong(&isHex, 16);
        QVERIFY(isHex);
        // For a function at 0x1200 the offsets 0x1200 to 0x123f pass.
        QVERIFY2(offset >= functionOffset && offset < functionOffset + 64,
                 qPrintable(QStringLiteral("%1 not in the function at 0x%2")
                                .arg(report.locations.first())
                                .arg(functionOffset, 0, 16)));
    }

    // A disk with no room left: the report cannot be written whole, and nothing of it stays.
    void aFullDiskLeavesNothing() {
        test::TemporaryVolume volume;
        BRINDLET_NEEDS_VOLUME(volume);
        const QString folder = volume.filePath(QStringLiteral("Diagnostics"));
        QVERIFY(QDir().mkpath(folder));
        // Filled after the folder is made, since making a folder can need room itself.
        QVERIFY(volume.fill());
        QProcess child;
        child.start(QStringLiteral(BRINDLET_CRASHING_CHILD), {folder, QStringLiteral("null")});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(child.exitCode(), SIGSEGV);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

BRINDLET_TEST(TestCrashHandler)
#include "tst_CrashHandler.moc"
