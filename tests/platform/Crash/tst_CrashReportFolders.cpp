/*
 * Places payload and ".ips" files of chosen ages in a temporary folder and checks which of them
 * CrashReportFolders reads, in what order, and which payloads it deletes. Rows describe files as
 * Placed values; place() writes them and sets their times, versionsRead() reads both folders, and
 * the version in a report tells which file it came from. Further tests cover the choice of folders
 * for a build, the removal of expired payloads without reading, and reading through a future.
 */
#include "TestFiles.h"
#include "TestRegistry.h"
#include "core/Storage/DataRoot.h"
#include "platform/Crash/CrashReportFolders.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;

namespace {

// Payloads and ".ips" texts carry this identifier by default, and the sources ask for it, so a
// file is foreign only where a row says so.
const QString ours = QStringLiteral("app.brindlet.Brindlet.test");

// One file placed before reading: where, its name, its text and its age in days.
struct Placed {
    QString where; // "payloads", "ips" or "ips/Retired"
    QString name;
    QByteArray text;
    int ageDays = 1;
};

// The version doubles as the label by which a row recognizes the file. All three values go into
// one arg() call, so a "%" followed by a digit inside a value would not be replaced again.
QByteArray payload(const char* version, const char* build = "2026.1100.0", const QString& bundle = ours) {
    return QStringLiteral(R"({"crashDiagnostics":[{"diagnosticMetaData":{"appVersion":"%1",)"
                          R"("appBuildVersion":"%2","bundleIdentifier":"%3","signal":11}}]})")
        .arg(QString::fromLatin1(version), QString::fromLatin1(build), bundle)
        .toUtf8();
}

// Two JSON values, a header line and an empty body. The time is converted to UTC first because the
// text ends in a fixed "+0000"; a local time would be off by the zone's offset.
QByteArray ipsText(const char* version, const QDateTime& when) {
    return QStringLiteral(R"({"app_version":"%1","bundleID":"%2","build_version":"2026.1100.0",)"
                          R"("timestamp":"%3"})"
                          "\n{}")
        .arg(QString::fromLatin1(version), ours, when.toUTC().toString("yyyy-MM-dd HH:mm:ss.00 +0000"))
        .toUtf8();
}

// An ".ips" text of exactly size bytes.
QByteArray ipsOfSize(qsizetype size, const QDateTime& when) {
    // Filled up with line ends behind the body, which leaves the JSON as it was: a text of 150
    // bytes asked to be 1000 gets 850 of them. The size must be no smaller than the text itself.
    QByteArray text = ipsText("sized", when);
    text.append(size - text.size(), '\n');
    return text;
}

} // namespace

class TestCrashReportFolders : public QObject {
    Q_OBJECT

private:
    // Taken once per test object, so file times, stamps and the time given to the reader share one
    // clock and the day limits cannot shift between placing and reading.
    QDateTime m_now = QDateTime::currentDateTimeUtc();

    // Keeps the order in which read() returns the reports, since rows compare the order as well.
    QStringList versionsRead(const QTemporaryDir& root) {
        QStringList versions;
        const CrashReportFolders::Sources sources{root.filePath("payloads"), root.filePath("ips"), ours,
                                                  "Brindlet", m_now};
        for (const CrashReport& report : CrashReportFolders::read(sources))
            versions.append(report.version);
        return versions;
    }

    // The order matters: the folder must exist before the file is written, and the time is set
    // last because writing would renew it. ReadWrite opens the file for setFileTime without
    // emptying it, as WriteOnly would. False if any step fails.
    bool place(const QTemporaryDir& root, const Placed& file) {
        const QString folder = root.filePath(file.where);
        const QString path = folder + '/' + file.name;
        QFile written(path);
        return QDir().mkpath(folder) && test::writeFile(path, file.text) &&
               written.open(QIODevice::ReadWrite) &&
               written.setFileTime(m_now.addDays(-file.ageDays), QFileDevice::FileModificationTime);
    }

private slots:
    void entries_data() {
        QTest::addColumn<QList<Placed>>("files");
        QTest::addColumn<QStringList>("read");
        QTest::addColumn<QStringList>("payloadsLeft");
        const QDateTime recent = m_now.addDays(-2);
        // The limit lies between 29 and 31 days. The expired text that is not JSON goes too, so
        // deletion rests on age and not on what the file holds.
        QTest::newRow("29 days kept, 31 days deleted unread")
            << QList<Placed>{{"payloads", "metrickit-A.json", payload("29 days"), 29},
                             {"payloads", "crash-B.json", payload("31 days"), 31},
                             {"payloads", "crash-C.json", "not json", 31}}
            << QStringList{"29 days"} << QStringList{"metrickit-A.json"};
        // Ages of 1, 3 and 5 days give new, ips, old. The second list is sorted by name and covers
        // the payload folder alone.
        QTest::newRow("newest first over both folders")
            << QList<Placed>{{"payloads", "crash-old.json", payload("old"), 5},
                             {"ips", "Brindlet-1.ips", ipsText("ips", m_now.addDays(-3)), 3},
                             {"payloads", "crash-new.json", payload("new"), 1}}
            << QStringList{"new", "ips", "old"} << QStringList{"crash-new.json", "crash-old.json"};
        // Two of these files are 40 days old and still stay: expiry touches just the names that
        // would be read, and the extension is compared with its case.
        QTest::newRow("other names and extensions ignored; .JSON never deleted")
            << QList<Placed>{{"payloads", "notes.txt", payload("txt")},
                             {"payloads", "crash-D.JSON", payload("JSON"), 40},
                             {"payloads", ".crash-E.partial", payload("partial"), 40},
                             {"ips", "Other-1.ips", ipsText("other app", recent)},
                             {"ips", "Brindlet-1.json", payload("json in ips")}}
            << QStringList() << QStringList{".crash-E.partial", "crash-D.JSON", "notes.txt"};
        // The copy in the folder wins over the one in Retired. The third file is stamped one
        // second earlier, which fixes its place behind the first.
        QTest::newRow("one name in the folder and in Retired is read once")
            << QList<Placed>{{"ips", "Brindlet-2.ips", ipsText("folder", recent)},
                             {"ips/Retired", "Brindlet-2.ips", ipsText("retired", recent)},
                             {"ips/Retired", "Brindlet-3.ips", ipsText("retired only", recent.addSecs(-1))}}
            << QStringList{"folder", "retired only"} << QStringList();
        // Both files carry the version "sized", so a single entry in the list shows that one of
        // the two was left out.
        QTest::newRow("5,000,000 bytes skipped, one byte less read")
            << QList<Placed>{{"ips", "Brindlet-big.ips", ipsOfSize(CrashReportFolders::ipsSizeLimit, recent)},
                             {"ips", "Brindlet-fits.ips",
                              ipsOfSize(CrashReportFolders::ipsSizeLimit - 1, recent)}}
            << QStringList{"sized"} << QStringList();
        // Payloads of another bundle or build are passed over but not deleted. The ".ips" file is
        // one day old on disk while the stamp inside is 31 days old, and it is not read: the stamp
        // counts there.
        QTest::newRow("not this build")
            << QList<Placed>{{"payloads", "crash-F.json", payload("other app", "2026.1100.0", "app.other")},
                             {"payloads", "crash-G.json", payload("older build", "2026.1024.9")},
                             {"payloads", "crash-H.json", payload("no build", "")},
                             {"ips", "Brindlet-old.ips", ipsText("old stamp", m_now.addDays(-31)), 1}}
            << QStringList() << QStringList{"crash-F.json", "crash-G.json", "crash-H.json"};
    }

    void entries() {
        QFETCH(QList<Placed>, files);
        QFETCH(QStringList, read);
        QFETCH(QStringList, payloadsLeft);
        QTemporaryDir root;
        for (const Placed& file : files)
            QVERIFY(place(root, file));
        // Reading comes before the listing, because it is the reading that deletes expired
        // payloads.
        QCOMPARE(versionsRead(root), read);
        QCOMPARE(QDir(root.filePath("payloads")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 payloadsLeft);
    }

    // First neither folder exists, then "ips" does without Retired or a payload folder. Missing
    // folders count as empty and do not stop the others from being read.
    void missingFolders() {
        QTemporaryDir root;
        QVERIFY(versionsRead(root).isEmpty());
        QVERIFY(place(root, {"ips", "Brindlet-1.ips", ipsText("no Retired", m_now.addDays(-1))}));
        QCOMPARE(versionsRead(root), QStringList{"no Retired"});
    }

    void whichFoldersAreRead_data() {
        QTest::addColumn<DistributionChannel>("channel");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("testMode");
        QTest::addColumn<bool>("readsIps");
        // The three rows that expect false each change one thing against this one: the version,
        // the channel or the mode. So each condition is shown to matter by itself.
        QTest::newRow("direct 0.9 in test mode") << DistributionChannel::direct << "0.9" << true << true;
        QTest::newRow("direct beta in test mode") << DistributionChannel::direct << "beta" << true << true;
        QTest::newRow("direct 1.0") << DistributionChannel::direct << "1.0" << true << false;
        QTest::newRow("store build") << DistributionChannel::appStore << "0.9" << true << false;
        QTest::newRow("outside test mode") << DistributionChannel::direct << "0.9" << false << false;
    }

    void whichFoldersAreRead() {
        QFETCH(DistributionChannel, channel);
        QFETCH(QString, version);
        QFETCH(bool, testMode);
        QFETCH(bool, readsIps);
        const BuildInfo build(channel, ours, version, "2026.1100.0");
        const CrashReportFolders::Sources sources =
            CrashReportFolders::sourcesFor(build, testMode, DataRoot("/data"), m_now);
        QCOMPARE(sources.payloadFolder, "/data/Diagnostics");
        // No folder at all, rather than an empty path, stands for ".ips" files not being read.
        QCOMPARE(sources.ipsFolder,
                 readsIps ? std::optional<QString>("/data/Test Crash Reports") : std::nullopt);
        QCOMPARE(sources.bundleIdentifier, ours);
    }

    void removedAtStart() {
        QTemporaryDir root;
        QVERIFY(place(root, {"payloads", "crash-A.json", payload("31 days"), 31}));
        QVERIFY(place(root, {"payloads", "crash-B.json", payload("29 days"), 29}));
        // Called without any read, so the deletion seen here is the work of removeExpired alone.
        CrashReportFolders::removeExpired(root.filePath("payloads"), m_now);
        QCOMPARE(QDir(root.filePath("payloads")).entryList(QDir::Files), QStringList{"crash-B.json"});
    }

    void offTheCallingThread() {
        QTemporaryDir root;
        QVERIFY(place(root, {"payloads", "crash-A.json", payload("async")}));
        QFuture<QList<CrashReport>> future =
            CrashReportFolders::reports({root.filePath("payloads"), std::nullopt, ours, "Brindlet", m_now});
        // result() waits until the reading is done, and can be asked again for the same list.
        QCOMPARE(future.result().size(), 1);
        QCOMPARE(future.result().first().version, "async");
    }
};

BRINDLET_TEST(TestCrashReportFolders)
#include "tst_CrashReportFolders.moc"
