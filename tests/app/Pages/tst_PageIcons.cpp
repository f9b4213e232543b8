/*
 * Checks how page icons are fetched, bounded in size, scaled, named and drawn as letters. The
 * fetching tests use real HTTP on the loopback: the fake view answers with the icon's address, a
 * small server sends the body, and an accepted icon ends as a file in a temporary folder. Time
 * limits follow a ManualClock, but network progress needs the real event loop, so these tests wait
 * with the QTRY macros. Thumbnails, file names and letter icons are tested through static
 * functions and need no server.
 */
#include "FakePageViews.h"
#include "TestRegistry.h"
#include "app/Pages/PageIcons.h"
#include "core/Timers/ManualClock.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;
using namespace brindlet::test;

namespace {

QByteArray pngOf(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Answers every request on the loopback with one body; announced with its length or streamed
// until the connection closes.
class IconServer : public QObject {
public:
    IconServer(QByteArray body, bool announce, QByteArray type = "image/png")
        : m_body(std::move(body)), m_announce(announce), m_type(std::move(type)) {
        // No port is given, so the system picks a free one, which url() reads back.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // The blank line ends the request head; a chunk without it is neither answered nor
                // counted.
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                ++requests;
                QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: " + m_type + "\r\nConnection: close\r\n";
                // Without this header the receiver cannot know the size beforehand and has to
                // count bytes as they arrive.
                if (m_announce)
                    head += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n";
                socket->write(head + "\r\n");
                socket->write(m_body);
                // Closes after the pending writes have gone out, so the whole body is still sent.
                socket->disconnectFromHost();
            });
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/icon").arg(m_server.serverPort()); }
    int requests = 0;

private:
    QTcpServer m_server;
    QByteArray m_body;
    bool m_announce;
    QByteArray m_type;
};

// Adds zero bytes behind the image, so the body has an exact size while the PNG at its front still
// decodes. The size must not be below that of the PNG, since the difference is the number of bytes
// added.
QByteArray padded(QByteArray png, qsizetype size) {
    png.append(QByteArray(size - png.size(), '\0'));
    return png;
}

} // namespace

// QtTest runs the private slots; one ending in _data supplies the rows for the slot it is named
// after.
class TestPageIcons : public QObject {
    Q_OBJECT

private slots:
    void fetches_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("announce");
        QTest::addColumn<bool>("stored");
        const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
                               "<rect width='64' height='64' fill='red'/></svg>";
        QTest::newRow("512 x 256") << pngOf({512, 256}) << true << true;
        // The next three rows pin the limit: 1,999,999 bytes are stored and 2,000,000 are refused,
        // whether the size was announced or found out while streaming.
        QTest::newRow("1,999,999 streamed") << padded(pngOf({32, 32}), 1'999'999) << false << true;
        QTest::newRow("2,000,000 streamed") << padded(pngOf({32, 32}), 2'000'000) << false << false;
        QTest::newRow("2,000,000 announced") << padded(pngOf({32, 32}), 2'000'000) << true << false;
        // Sent under the server's default type image/png, so the declared type alone does not get
        // a body stored.
        QTest::newRow("svg") << svg << true << false;
        QTest::newRow("1 pixel wide") << pngOf({1, 1}) << true << false;
    }
    void fetches() {
        QFETCH(QByteArray, body);
        QFETCH(bool, announce);
        QFETCH(bool, stored);
        IconServer server(body, announce);
        QTemporaryDir folder;
        ManualClock clock;
        PageIcons icons(folder.path(), false, clock);
        FakePageView view(QStringLiteral("p-1"), std::nullopt);
        // The page names its icon on the loopback; the https favicon after it finds no server.
        view.otherAnswer = server.url();
        const PageEntry page{QStringLiteral("p-1"), QStringLiteral("http://127.0.0.1/"), {}, false, true};
        QSignalSpy changed(&icons, &PageIcons::changed);
        icons.fetchIfNeeded(page, &view, false);
        // Asked again while the first fetch is running; the single request counted below shows
        // that no second one starts.
        icons.fetchIfNeeded(page, &view, false);
        QVERIFY(icons.isFetching(page.id));
        QTRY_VERIFY_WITH_TIMEOUT(!icons.isFetching(page.id), 20000);
        QCOMPARE(server.requests, 1);
        QCOMPARE(changed.count(), stored ? 1 : 0);
        QCOMPARE(QFile::exists(icons.file(page.id)), stored);
        if (stored) {
            const QImage file(icons.file(page.id));
            // The file is square whatever came in: 512 x 256 and 32 x 32 both end as 64 x 64.
            QCOMPARE(file.size(), QSize(64, 64));
        }
    }

    void thumbnailsKeepTheirShape() {
        // The longer side comes down to 256 and the other follows: 512 x 256 is halved to 256 x
        // 128. Smaller images are not enlarged, and bytes that do not decode give no result.
        QCOMPARE(PageIcons::thumbnail(pngOf({512, 256}))->size(), QSize(256, 128));
        QCOMPARE(PageIcons::thumbnail(pngOf({16, 16}))->size(), QSize(16, 16));
        QVERIFY(!PageIcons::thumbnail("not an image"));
    }

    void offlineFetchesNothing() {
        IconServer server(pngOf({32, 32}), true);
        QTemporaryDir folder;
        ManualClock clock;
        PageIcons icons(folder.path(), true, clock);
        FakePageView view(QStringLiteral("p-1"), std::nullopt);
        view.otherAnswer = server.url();
        icons.fetchIfNeeded({QStringLiteral("p-1"), QStringLiteral("http://127.0.0.1/"), {}, false, true},
                            &view, true);
        QVERIFY(!icons.isFetching(QStringLiteral("p-1")));
        // Being offline is settled before the page is even asked for its icon.
        QVERIFY(view.asked.isEmpty());
    }

    void silentServerTimesOut() {
        QTcpServer silent;
        silent.listen(QHostAddress::LocalHost);
        QTemporaryDir folder;
        ManualClock clock;
        PageIcons icons(folder.path(), false, clock);
        FakePageView view(QStringLiteral("p-1"), std::nullopt);
        view.otherAnswer = QStringLiteral("http://127.0.0.1:%1/icon").arg(silent.serverPort());
        icons.fetchIfNeeded({QStringLiteral("p-1"), QStringLiteral("http://127.0.0.1/"), {}, false, true},
                            &view, false);
        // The clock moves once the connection has arrived, so the limit runs out during a request
        // that is under way. Nothing ever answers it.
        QTRY_VERIFY(silent.hasPendingConnections());
        clock.advance(PageIcons::requestTimeout);
        QTRY_VERIFY(!icons.isFetching(QStringLiteral("p-1")));
    }

    void fileNames_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("page id") << "p-1a2b3c4d"
                                 << "p-1a2b3c4d.png";
        // Dots, slashes and the accented letter drop out and the underscore stays, which leaves
        // px_y.
        QTest::newRow("dots, slashes, accents") << "../p.é/x_y"
                                                << "px_y.png";
        QTest::newRow("long") << QString(70, u'a') << QString(64, u'a') + ".png";
        QTest::newRow("nothing left") << "./é"
                                      << ".png";
    }
    void fileNames() {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QCOMPARE(PageIcons::fileName(id), name);
    }

    void letterColoursAreStable() {
        // The values fit a hash that starts at 5381 and for each character multiplies by 33 and
        // adds its code: 177670 after a, 5863208 after b, 193485963 after c. Empty text keeps the
        // start value.
        QCOMPARE(PageIcons::stableHash(QStringLiteral("abc")), 193485963);
        QCOMPARE(PageIcons::stableHash(QString()), 5381);
        const QImage a = PageIcons::letterIcon(QStringLiteral("  mail")).pixmap(40, 40).toImage();
        const QImage b = PageIcons::letterIcon(QStringLiteral("  mail")).pixmap(40, 40).toImage();
        QCOMPARE(a, b);
        QCOMPARE(a.size(), QSize(40, 40));
    }
};

BRINDLET_TEST(TestPageIcons)
#include "tst_PageIcons.moc"
