/*
 * Runs the downloader against a small HTTP server on this machine and checks both what it delivers
 * and how it refuses. The server sends prepared bytes from the same thread, so the tests wait with
 * the event loop running. Limits, free room and time are handed in, which lets the tests reach a 2
 * GB cap, a full disk and a timeout at once. After a refusal the temporary folder must be empty.
 */
#include "TestFiles.h"
#include "TestRegistry.h"
#include "app/Files/FileDownloader.h"
#include "core/Timers/ManualClock.h"

#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;

// Lets the enum be a column of a data table, whose cells are kept as QVariant.
Q_DECLARE_METATYPE(brindlet::FileDownloader::Problem)

namespace {

// Answers every request with the same bytes; an empty answer keeps the connection silent.
class Server : public QObject {
public:
    explicit Server(QByteArray answer) : m_answer(std::move(answer)) {
        // No port is given, so the system picks a free one; url() has to ask for it afterwards.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n") || m_answer.isEmpty())
                        return;
                    socket->write(m_answer);
                    // Closes once the written bytes are out. For an answer without a
                    // Content-Length, this close is what marks the end of the body.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/file.bin").arg(m_server.serverPort()));
    }

private:
    QTcpServer m_server;
    QByteArray m_answer;
};

// Each header must bring its own line end, since the "\r\n" added after them makes the blank line
// before the body.
QByteArray answer(const QByteArray& status, const QByteArray& headers, const QByteArray& body) {
    return "HTTP/1.1 " + status + "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

FileDownloader::Result await(QFuture<FileDownloader::Result> future) {
    QFutureWatcher<FileDownloader::Result> watcher;
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(future);
    // Waits in the event loop, because the server needs it to answer.
    if (!future.isFinished())
        finished.wait(20000);
    return future.result();
}

} // namespace

class TestFileDownloader : public QObject {
    Q_OBJECT

private slots:
    void downloads() {
        QTemporaryDir temporary;
        ManualClock clock;
        Server server(answer("200 OK", "Content-Length: 5\r\nContent-Type: text/plain\r\n", "hello"));
        FileDownloader downloader(clock, temporary.path());
        const auto result = await(downloader.download(server.url(), temporary.path()));
        QVERIFY(result);
        QCOMPARE(QFileInfo(result->file).path(), temporary.path());
        QVERIFY(QFileInfo(result->file).fileName().startsWith("download-"));
        // "download-" has 9 characters. The total of 45 also shows that nothing of the address's
        // "file.bin" was added.
        QCOMPARE(QFileInfo(result->file).fileName().size(), 9 + 36);
        QCOMPARE(test::readFile(result->file), QByteArray("hello"));
        QCOMPARE(result->status, 200);
        QCOMPARE(result->contentType, QStringLiteral("text/plain"));
    }

    void refused_data() {
        const qint64 cap = qint64(1) << 31;
        const qint64 plenty = qint64(1) << 40;
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<qint64>("maximumBytes");
        QTest::addColumn<qint64>("room");
        QTest::addColumn<FileDownloader::Problem>("problem");
        QTest::addColumn<QString>("message");
        // Just 1000 bytes are sent, far below the cap of 2147483648, so the refusal has to come
        // from the announced 3221225472.
        QTest::newRow("3 GB announced")
            << answer("200 OK", "Content-Length: 3221225472\r\n", QByteArray(1000, 'x')) << cap << plenty
            << FileDownloader::Problem::tooLarge << "It is larger than 2 GB.";
        // No length is announced here, so the 5000 bytes must be counted as they come to notice
        // that they pass 1000.
        QTest::newRow("a stream past a small cap")
            << answer("200 OK", "", QByteArray(5000, 'x')) << qint64(1000) << plenty
            << FileDownloader::Problem::tooLarge << "It is larger than 2 GB.";
        QTest::newRow("404") << answer("404 Not Found", "Content-Length: 9\r\n", "not found") << cap << plenty
                             << FileDownloader::Problem::badServerResponse
                             << "The server answered with status 404.";
        // One byte short: 100 are announced and 99 are free.
        QTest::newRow("no room") << answer("200 OK", "Content-Length: 100\r\n", QByteArray(100, 'x')) << cap
                                 << qint64(99) << FileDownloader::Problem::noRoom
                                 << "There is not enough room on the disk.";
    }

    void refused() {
        QFETCH(QByteArray, answer);
        QFETCH(qint64, maximumBytes);
        QFETCH(qint64, room);
        QFETCH(FileDownloader::Problem, problem);
        QFETCH(QString, message);
        QTemporaryDir temporary;
        QTemporaryDir destination;
        ManualClock clock;
        Server server(answer);
        FileDownloader::Options options = FileDownloader::defaultOptions();
        options.maximumBytes = maximumBytes;
        // Stands in for asking the disk, so the outcome doesn't depend on the machine's free
        // space.
        options.room = [room](const QString&) { return std::optional(room); };
        FileDownloader downloader(clock, temporary.path(), options);
        const auto result = await(downloader.download(server.url(), destination.path()));
        QVERIFY(!result);
        QCOMPARE(result.error().problem, problem);
        QCOMPARE(FileDownloader::description(result.error()), message);
        // A download refused partway must take its partial file with it.
        QCOMPARE(QDir(temporary.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    void silentServerTimesOut() {
        QTemporaryDir temporary;
        ManualClock clock;
        Server server({});
        FileDownloader downloader(clock, temporary.path());
        const auto future = downloader.download(server.url());
        // The downloader goes by the clock it was given, so moving that clock ends the wait
        // without real time passing. The download has to be started first, or there would be no
        // wait to run out.
        clock.advance(30);
        const auto result = await(future);
        QVERIFY(!result);
        QCOMPARE(result.error().problem, FileDownloader::Problem::timedOut);
        QCOMPARE(QDir(temporary.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }
};

BRINDLET_TEST(TestFileDownloader)
#include "tst_FileDownloader.moc"
