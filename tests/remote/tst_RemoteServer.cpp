#include "TestRegistry.h"
#include "remote/LineChannel.h"
#include "remote/RemoteServer.h"

#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <unistd.h>

using namespace brindlet;

namespace {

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
