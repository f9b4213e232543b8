/*
 * Runs a UsageLog against a temporary folder with a clock and time zone set by the test, and then
 * reads the JSON lines it wrote. Events are handed to the log's worker thread and give a future,
 * so a test has to wait for that future, flush, or destroy the log before it looks at the files.
 * The test thread sets the clock and the worker reads it through a shared atomic. Day changes are
 * made by moving the clock, which decides the file an event goes to and when old files are
 * removed.
 */
#include "TestFiles.h"
#include "TestRegistry.h"
#include "core/Storage/UsageLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>

#include <sys/stat.h>

using namespace brindlet;

namespace {

// Two hours east of UTC, so local midnight is 22:00 UTC.
const QTimeZone localZone(2 * 3600);

// The year is fixed at 2026, so the expected file names and timestamps can be written out
// literally.
QDateTime local(int month, int day, int hour, int minute, int second = 0, int ms = 0) {
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second, ms), localZone);
}

// A clock the test sets; read on the log's worker thread.
class TestClock {
public:
    void set(const QDateTime& instant) { m_msecs->store(instant.toMSecsSinceEpoch()); }
    // The lambda holds its own share of the counter, so it stays valid for the worker whatever
    // happens to this object. The instant is given in UTC, which leaves the step to the local day
    // to the log.
    UsageLog::Clock function() const {
        return [msecs = m_msecs] { return QDateTime::fromMSecsSinceEpoch(msecs->load(), QTimeZone::utc()); };
    }

private:
    std::shared_ptr<std::atomic<qint64>> m_msecs = std::make_shared<std::atomic<qint64>>(0);
};

// A failed QVERIFY here marks the test as failed but returns only from this helper, so the calling
// test runs on.
void touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// The permission bits, or -1 if the path cannot be examined, which equals no real mode.
int mode(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// Sorted by name, so expected lists must be written in that order.
QStringList files(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestUsageLog : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_temporary;
    QString m_folder;
    TestClock m_clock;
    std::unique_ptr<UsageLog> m_log;

    // Waits until the event has been handled, so that the file can be read at once and the next
    // change of the clock cannot affect this event.
    void record(const QDateTime& at, const QString& event, const UsageLog::Fields& fields = {}) {
        m_clock.set(at);
        m_log->record(event, fields).waitForFinished();
    }

private slots:
    // Runs before each test and each data row. Neither "Data" nor the folder in it exists yet, so
    // the log has to create the whole path unless a test does so first.
    void init() {
        m_temporary = std::make_unique<QTemporaryDir>();
        QVERIFY(m_temporary->isValid());
        m_folder = m_temporary->filePath(u"Data/Usage Log"_qs);
        m_log = std::make_unique<UsageLog>(m_folder, m_clock.function(), localZone);
    }
    void cleanup() {
        // The log goes first: its destructor finishes queued writes, which still need the folder.
        m_log.reset();
        m_temporary.reset();
    }

    void firstEventMakesTheFolderAndTheDayFile() {
        QVERIFY(!QFile::exists(m_folder));
        // 11:05 local is 09:05 UTC. The file is named after the local day, while "t" is written in
        // UTC with milliseconds. Keys come out in alphabetical order, which is why "t" stands
        // last.
        record(local(10, 25, 11, 5, 0, 123), u"panel.open"_qs, {{u"reason"_qs, u"scroll"_qs}});
        QCOMPARE(mode(m_folder), 0700);
        QCOMPARE(files(m_folder), QStringList{u"2026-10-25.jsonl"_qs});
        QCOMPARE(mode(m_folder + u"/2026-10-25.jsonl"_qs), 0600);
        QCOMPARE(
            test::readFile(m_folder + u"/2026-10-25.jsonl"_qs),
            QByteArray("{\"event\":\"panel.open\",\"reason\":\"scroll\",\"t\":\"2026-10-25T09:05:00.123Z\"}"
                       "\n"));
    }

    void lines_data() {
        QTest::addColumn<QString>("event");
        QTest::addColumn<UsageLog::Fields>("fields");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("no fields") << u"app.launched"_qs << UsageLog::Fields{}
                                   << QByteArray(
                                          "{\"event\":\"app.launched\",\"t\":\"2026-10-25T09:05:00.000Z\"}");
        // The log's own event name and time win over fields of the same name; other fields are
        // kept.
        QTest::newRow("t and event replaced")
            << u"files.open"_qs
            << UsageLog::Fields{{u"t"_qs, u"mine"_qs}, {u"event"_qs, u"mine"_qs}, {u"count"_qs, u"3"_qs}}
            << QByteArray("{\"count\":\"3\",\"event\":\"files.open\",\"t\":\"2026-10-25T09:05:00.000Z\"}");
        // The newline must be escaped, since a raw one would split the event over two lines of the
        // file.
        QTest::newRow("slash and quote")
            << u"setting.changed"_qs << UsageLog::Fields{{u"name"_qs, u"a/b \"c\"\n"_qs}}
            << QByteArray("{\"event\":\"setting.changed\",\"name\":\"a/b "
                          "\\\"c\\\"\\n\",\"t\":\"2026-10-25T09:05:00.000Z\"}");
    }
    void lines() {
        QFETCH(QString, event);
        QFETCH(UsageLog::Fields, fields);
        QFETCH(QByteArray, line);
        record(local(10, 25, 11, 5), event, fields);
        QCOMPARE(test::readFile(m_folder + u"/2026-10-25.jsonl"_qs), line + '\n');
    }

    // Queues 200 events without waiting between them. A finished flush means that everything
    // queued before it is finished too, including the last event's future.
    void linesKeepTheirOrder() {
        m_clock.set(local(10, 25, 11, 5));
        QFuture<void> last;
        for (int n = 0; n < 200; ++n)
            last = m_log->record(u"panel.open"_qs, {{u"n"_qs, QString::number(n)}});
        m_log->flush().waitForFinished();
        QVERIFY(last.isFinished());
        const QList<QByteArray> written = test::readFile(m_folder + u"/2026-10-25.jsonl"_qs).split('\n');
        // Each line ends in a newline, so splitting leaves an empty piece after the 200 lines. The
        // quotes in the search below keep 1 from matching 10 or 100.
        QCOMPARE(written.size(), 201);
        for (int n = 0; n < 200; ++n)
            QVERIFY(written[n].contains("\"n\":\"" + QByteArray::number(n) + '"'));
    }

    // Nothing is waited for here, so the lines can be complete only if the destructor handles the
    // whole queue.
    void closingFinishesQueuedWork() {
        m_clock.set(local(10, 25, 11, 5));
        for (int n = 0; n < 50; ++n)
            m_log->record(u"panel.open"_qs);
        m_log.reset();
        QCOMPARE(test::readFile(m_folder + u"/2026-10-25.jsonl"_qs).count('\n'), 50);
    }

    // 00:30 local on 9 January is still 8 January in UTC: the day follows the local calendar.
    void rollsOverAtLocalMidnightAndPrunes() {
        QVERIFY(QDir().mkpath(m_folder));
        // On 8 January the log keeps seven days counting today, so 2 January stays while 1 January
        // and the older file go. The other names must survive because they are not a zero-padded,
        // existing date followed by ".jsonl": 2026-1-1 lacks the zeros and 30 February does not
        // exist.
        for (const char* name :
             {"2025-12-31.jsonl", "2026-01-01.jsonl", "2026-01-02.jsonl", "2026-01-07.jsonl", "notes.txt",
              "2026-01-01.log", "backup.jsonl", "2026-1-1.jsonl", "2026-02-30.jsonl"})
            touch(m_folder + QLatin1Char('/') + QString::fromLatin1(name));

        record(local(1, 8, 10, 0), u"app.launched"_qs);
        QCOMPARE(files(m_folder),
                 (QStringList{u"2026-01-01.log"_qs, u"2026-01-02.jsonl"_qs, u"2026-01-07.jsonl"_qs,
                              u"2026-01-08.jsonl"_qs, u"2026-02-30.jsonl"_qs, u"2026-1-1.jsonl"_qs,
                              u"backup.jsonl"_qs, u"notes.txt"_qs}));

        // The same day appends and does not prune.
        touch(m_folder + u"/2025-06-01.jsonl"_qs);
        record(local(1, 8, 23, 59, 59), u"panel.close"_qs);
        QVERIFY(QFile::exists(m_folder + u"/2025-06-01.jsonl"_qs));
        QCOMPARE(test::readFile(m_folder + u"/2026-01-08.jsonl"_qs).count('\n'), 2);

        // Just after local midnight: a new file, and 2 January is now more than seven days ago.
        const QDateTime afterMidnight = local(1, 9, 0, 0, 1);
        // 00:00:01 local on 9 January is 22:00:01 UTC on 8 January. This confirms that the two
        // dates differ, without which the test could not tell a local rollover from a UTC one.
        QCOMPARE(afterMidnight.toUTC().date(), QDate(2026, 1, 8));
        record(afterMidnight, u"panel.open"_qs);
        QVERIFY(QFile::exists(m_folder + u"/2026-01-09.jsonl"_qs));
        QCOMPARE(test::readFile(m_folder + u"/2026-01-09.jsonl"_qs).count('\n'), 1);
        QCOMPARE(test::readFile(m_folder + u"/2026-01-08.jsonl"_qs).count('\n'), 2);
        QVERIFY(!QFile::exists(m_folder + u"/2025-06-01.jsonl"_qs));
        QVERIFY(!QFile::exists(m_folder + u"/2026-01-02.jsonl"_qs));
        QVERIFY(QFile::exists(m_folder + u"/2026-01-07.jsonl"_qs));
        QVERIFY(QFile::exists(m_folder + u"/2026-01-01.log"_qs));
    }

    // A day whose file cannot be opened drops its events; the next day tries again.
    void unopenableDay() {
        QVERIFY(QDir().mkpath(QFileInfo(m_folder).path()));
        touch(m_folder); // the folder's name is taken by a file
        record(local(3, 1, 9, 0), u"app.launched"_qs);
        // The obstacle is gone, yet the next event of the same day must not create the folder: a
        // failed day is not tried again.
        QVERIFY(QFile::remove(m_folder));
        record(local(3, 1, 10, 0), u"panel.open"_qs);
        QVERIFY(!QFile::exists(m_folder));

        record(local(3, 2, 9, 0), u"panel.open"_qs);
        QCOMPARE(files(m_folder), QStringList{u"2026-03-02.jsonl"_qs});
        // One line only, so the events of the failed day were dropped and not held back for later.
        QCOMPARE(test::readFile(m_folder + u"/2026-03-02.jsonl"_qs).count('\n'), 1);
    }

    void existingDayFileIsAppendedTo() {
        QVERIFY(QDir().mkpath(m_folder));
        QFile earlier(m_folder + u"/2026-10-25.jsonl"_qs);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("{\"event\":\"earlier\"}\n");
        // Closing writes out the buffered line before the log appends to the file.
        earlier.close();
        record(local(10, 25, 12, 0), u"panel.open"_qs);
        m_log->flush().waitForFinished();
        QVERIFY(test::readFile(earlier.fileName())
                    .startsWith("{\"event\":\"earlier\"}\n{\"event\":\"panel.open\""));
    }
};

BRINDLET_TEST(TestUsageLog)
#include "tst_UsageLog.moc"
