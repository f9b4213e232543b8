#include "TestRegistry.h"
#include "remote/LineChannel.h"
#include "remote/RemoteServer.h"

#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <sys/socket.h>
#include <unistd.h>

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
