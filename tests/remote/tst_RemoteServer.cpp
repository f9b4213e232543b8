#include "TestRegistry.h"
#include "remote/LineChannel.h"
#include "remote/RemoteServer.h"

#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace brindlet;

namespace {

// Bytes as a client sends them, without a line feed of their own.
bool send(LineChannel& channel, const std::string& bytes) {
    return ::send(channel.fileDescriptor(), bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           ssize_t(bytes.size());
}

std::string answer(LineChannel& channel, const std::string& line) {
    if (!channel.writeLine(line))
        return "write failed";
    const auto read = channel.readLine();
    return read && *read ? **read : "none";
}

const std::string ping = R"({"id":1,"command":"ping","args":null})";
const std::string pong = R"({"id":1,"ok":true,"result":"pong"})";

RemoteResponse pingPong(const RemoteRequest& request) {
    return RemoteResponse::success(request.id, "pong");
}

} // namespace

class TestRemoteServer : public QObject {
    Q_OBJECT

private slots:
    void answersRequestsOneByOne() {
        QTemporaryDir runtime;
        const std::string path = runtime.filePath(QStringLiteral("app/rc.sock")).toStdString();
        RemoteServer server(path, {::geteuid()}, [](const RemoteRequest& request) {
            if (request.command == "ping")
                return RemoteResponse::success(request.id, "pong");
            return RemoteResponse::failure(request.id, "unknown command");
        });
        QVERIFY(server.start());
        auto channel = LineChannel::connect(path).value();
        QCOMPARE(answer(*channel, R"({"id":1,"command":"ping","args":null})"),
                 std::string(R"({"id":1,"ok":true,"result":"pong"})"));
        QCOMPARE(answer(*channel, R"({"id":2,"command":"fly","args":null})"),
                 std::string(R"({"error":"unknown command","id":2,"ok":false,"result":null})"));
        QCOMPARE(answer(*channel, "{"),
                 std::string(R"({"error":"Not a JSON value","id":0,"ok":false,"result":null})"));
        server.stop();
        QVERIFY(::access(path.c_str(), F_OK) != 0);
    }

    // One client holding half a line keeps no other waiting; each connection has its own idle
    // time, on the server's clock.
    void aHalfSentLineHoldsUpNoOne() {
        QTemporaryDir runtime;
        const std::string path = runtime.filePath(QStringLiteral("app/rc.sock")).toStdString();
        std::atomic<double> clock = 0;
        RemoteServer::Options options{::geteuid()};
        options.idleSeconds = 30;
        options.clock = [&clock] { return clock.load(); };
        RemoteServer server(path, options, [](const RemoteRequest& request) {
            return RemoteResponse::success(request.id, "pong");
        });
        QVERIFY(server.start());
        auto a = LineChannel::connect(path).value();
        auto b = LineChannel::connect(path).value();
        QVERIFY(a->setReadTimeout(10));
        QVERIFY(b->setReadTimeout(10));

        QVERIFY(send(*a, "{\"id\":1,\"comm"));
        QCOMPARE(answer(*b, "{\"id\":2,\"command\":\"ping\",\"args\":null}"),
                 std::string("{\"id\":2,\"ok\":true,\"result\":\"pong\"}"));
        QCOMPARE(answer(*a, "and\":\"ping\",\"args\":null}"),
                 std::string("{\"id\":1,\"ok\":true,\"result\":\"pong\"}"));

        // A's last request was at 0, B's at 20: at 31 only A has been idle for 30 seconds.
        QVERIFY(send(*a, "{\"id\":3,"));
        clock = 20;
        QCOMPARE(answer(*b, "{\"id\":4,\"command\":\"ping\",\"args\":null}"),
                 std::string("{\"id\":4,\"ok\":true,\"result\":\"pong\"}"));
        clock = 31;
        server.clockMoved();
        const auto ended = a->readLine();
        QVERIFY(ended.has_value());
        QCOMPARE(*ended, std::optional<std::string>());
        QCOMPARE(answer(*b, "{\"id\":5,\"command\":\"ping\",\"args\":null}"),
                 std::string("{\"id\":5,\"ok\":true,\"result\":\"pong\"}"));
    }

    void lineAtTheLimit_data() {
        QTest::addColumn<int>("extra");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("servedOn");
        QTest::newRow("1 MiB") << 0
                               << QByteArray(
                                      R"({"error":"Not a JSON value","id":0,"ok":false,"result":null})")
                               << true;
        QTest::newRow("1 MiB + 1") << 1
                                   << QByteArray(
                                          R"({"error":"Line too long","id":0,"ok":false,"result":null})")
                                   << false;
    }
    // A line over the limit is answered with its error, as any other bad message is, before the
    // connection ends; one at the limit is read and the connection goes on.
    void lineAtTheLimit() {
        QFETCH(int, extra);
        QFETCH(QByteArray, reply);
        QFETCH(bool, servedOn);
        QTemporaryDir runtime;
        const std::string path = runtime.filePath(QStringLiteral("app/rc.sock")).toStdString();
        RemoteServer server(path, {::geteuid()}, pingPong);
        QVERIFY(server.start());
        auto channel = LineChannel::connect(path).value();
        QVERIFY(channel->setReadTimeout(10));
        const std::string line(LineChannel::maximumLineLength + std::size_t(extra), 'x');
        // The server stops reading a refused line part way: the rest fails on this side.
        std::thread writer([&] { send(*channel, line + "\n"); });
        const auto answered = channel->readLine();
        writer.join();
        QVERIFY(answered.has_value());
        QCOMPARE(answered->value_or("none"), reply.toStdString());
        if (servedOn) {
            QCOMPARE(answer(*channel, ping), pong);
        } else {
            const auto after = channel->readLine();
            QVERIFY(!after.has_value() || !after->has_value());
        }
    }

    // Idle connections past the bound hold up no new client: the ones silent the longest make
    // room, whether they last spoke or only connected; a recent one stays.
    void idleConnectionsHoldUpNoNewClient() {
        QTemporaryDir runtime;
        const std::string path = runtime.filePath(QStringLiteral("app/rc.sock")).toStdString();
        std::atomic<double> clock = 0;
        RemoteServer::Options options{::geteuid()};
        options.clock = [&clock] { return clock.load(); };
        QCOMPARE(options.maximumClients, std::size_t(8));
        RemoteServer server(path, options, pingPong);
        QVERIFY(server.start());
        std::vector<std::unique_ptr<LineChannel>> idle;
        const auto connect = [&](double at) {
            clock = at;
            auto channel = LineChannel::connect(path).value();
            // Answered: the server took the connection at this time.
            if (!channel->setReadTimeout(10) || answer(*channel, ping) != pong)
                channel.reset();
            return channel;
        };
        for (int i = 0; i < 7; ++i) {
            idle.push_back(connect(i));
            QVERIFY2(idle.back(), qPrintable(QStringLiteral("connection %1 unanswered").arg(i)));
        }
        // The first connection speaks again at 7; the next five silent the longest are 1 to 5.
        clock = 7;
        QCOMPARE(answer(*idle[0], ping), pong);
        for (int i = 7; i < 12; ++i) {
            idle.push_back(connect(i + 1));
            QVERIFY2(idle.back(), qPrintable(QStringLiteral("connection %1 unanswered").arg(i)));
        }
        const auto latest = connect(13);
        QVERIFY2(latest, "a client after twelve idle ones unanswered");
        QCOMPARE(answer(*idle[0], ping), pong);
        QCOMPARE(answer(*idle[6], ping), pong);
        for (int i = 1; i <= 5; ++i) {
            const auto ended = idle[std::size_t(i)]->readLine();
            QVERIFY2(ended.has_value() && !ended->has_value(),
                     qPrintable(QStringLiteral("connection %1 still open").arg(i)));
        }
    }

    // Another user's connection is closed unread: its request never reaches the handler.
    void closesAnotherUsersConnectionUnread() {
        QTemporaryDir runtime;
        const std::string path = runtime.filePath(QStringLiteral("app/rc.sock")).toStdString();
        std::atomic<int> handled = 0;
        std::atomic<int> refused = 0;
        RemoteServer server(
            path, {::geteuid() + 1},
            [&](const RemoteRequest& request) {
                ++handled;
                return RemoteResponse::success(request.id);
            },
            [&](const SocketError& error) { refused += error.kind == SocketError::Kind::peerRefused; });
        QVERIFY(server.start());
        auto channel = LineChannel::connect(path).value();
        QCOMPARE(answer(*channel, R"({"id":1,"command":"ping","args":null})"), std::string("none"));
        // The server's thread reports the refusal after it has closed the connection.
        QTRY_COMPARE(refused.load(), 1);
        QCOMPARE(handled.load(), 0);
    }
};

BRINDLET_TEST(TestRemoteServer)
#include "tst_RemoteServer.moc"
