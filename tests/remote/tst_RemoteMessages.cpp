/*
 * Checks the JSON lines that requests and responses are read from and written to, and the place
 * where the socket is kept. The parsing tests are tables: a row gives a raw line and what must
 * come of it, and valid requests are also written out and read back. The folder test works on a
 * real temporary directory, since its rules concern permissions and links.
 */
#include "TestRegistry.h"
#include "remote/RemoteEndpoint.h"
#include "remote/RemoteRequest.h"
#include "remote/RemoteResponse.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace brindlet;

class TestRemoteMessages : public QObject {
    Q_OBJECT

private slots:
    void requests_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("expected"); // command and args, or the error

        // The expected text is the id, the command and the args encoded again, parted by spaces.
        // An args of null counts as present, unlike the row where the key is missing.
        QTest::newRow("plain") << QByteArray(R"({"id":7,"command":"ping","args":null})") << "7 ping null";
        QTest::newRow("other keys are passed over")
            << QByteArray(R"({"extra":[1],"args":{"name":"a"},"command":"x","id":1})")
            << R"(1 x {"name":"a"})";
        QTest::newRow("no args") << QByteArray(R"({"id":1,"command":"ping"})") << "Missing \"args\"";
        QTest::newRow("a fractional id")
            << QByteArray(R"({"id":1.5,"command":"ping","args":0})") << "\"id\" is not a whole number";
        QTest::newRow("a command of another kind")
            << QByteArray(R"({"id":1,"command":3,"args":0})") << "\"command\" is not a string";
        QTest::newRow("not an object") << QByteArray("[1]") << "Not a JSON object";
    }
    void requests() {
        QFETCH(QByteArray, line);
        QFETCH(QString, expected);
        const auto request = RemoteRequest::fromLine(line.toStdString());
        // Both outcomes become one string so that a single column can hold either. The command and
        // args go into one arg call, which fills both places in one pass; in separate calls, a
        // "%3" within the command would be taken for a place to fill.
        const QString read = request ? QStringLiteral("%1 %2 %3")
                                           .arg(request->id)
                                           .arg(QString::fromStdString(request->command),
                                                QString::fromUtf8(request->args.encoded().value()))
                                     : QString::fromStdString(request.error());
        QCOMPARE(read, expected);
        // Writing and reading again must give an equal request, which ties line and fromLine
        // together without fixing the order of keys.
        if (request)
            QCOMPARE(RemoteRequest::fromLine(request->line()), request);
    }

    void responses_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<std::optional<QString>>("error");
        // A null error and a missing one both mean that there is none, so the two rows expect the
        // same empty optional.
        QTest::newRow("error null is none")
            << QByteArray(R"({"id":1,"ok":true,"result":null,"error":null})") << std::optional<QString>();
        QTest::newRow("no error") << QByteArray(R"({"id":1,"ok":true,"result":[]})")
                                  << std::optional<QString>();
        QTest::newRow("an error") << QByteArray(R"({"id":1,"ok":false,"result":null,"error":"no"})")
                                  << std::optional<QString>("no");
    }
    void responses() {
        QFETCH(QByteArray, line);
        QFETCH(std::optional<QString>, error);
        const auto response = RemoteResponse::fromLine(line.toStdString());
        QVERIFY(response);
        // Converted by hand because the column holds a QString, while an absent error must stay
        // apart from an empty one.
        QCOMPARE(response->error ? std::optional<QString>(QString::fromStdString(*response->error))
                                 : std::optional<QString>(),
                 error);
    }

    // An answer without an error has no "error" key; an empty error is still sent.
    void writesTheErrorOnlyWhenThereIsOne() {
        // The lines are compared byte for byte, so the keys must come out in alphabetical order,
        // as in error, id, ok, result below.
        QCOMPARE(RemoteResponse::success(3, JSONValue("open")).line(),
                 R"({"id":3,"ok":true,"result":"open"})");
        RemoteResponse empty{4, false, nullptr, std::string()};
        QCOMPARE(empty.line(), R"({"error":"","id":4,"ok":false,"result":null})");
        // The empty error must survive the round trip as an empty string, not turn into no error.
        QCOMPARE(RemoteResponse::fromLine(empty.line()), empty);
        // Only a JSON boolean will do for "ok", and the message must name the key at fault.
        QVERIFY(RemoteResponse::fromLine(R"({"id":1,"ok":"yes","result":0})").error().find("ok") !=
                std::string::npos);
    }

    void socketPath() {
        QCOMPARE(RemoteEndpoint::socketPath("app.brindlet.Brindlet.test", "/run/user/1000"),
                 std::string("/run/user/1000/app.brindlet.Brindlet.test/rc.sock"));
    }

    // The socket's folder is made private; a folder others may enter, or a link, is refused.
    void preparesOnlyAPrivateFolder() {
        QTemporaryDir runtime;
        const std::string made = runtime.filePath(QStringLiteral("made")).toStdString();
        QVERIFY(RemoteEndpoint::prepareFolder(made));
        struct stat info {};
        // lstat looks at the path itself, where stat would follow a link to its target.
        QCOMPARE(::lstat(made.c_str(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0700));
        // A second call finds the folder already there with mode 0700 and accepts it, so preparing
        // can be repeated.
        QVERIFY(RemoteEndpoint::prepareFolder(made));

        const std::string open = runtime.filePath(QStringLiteral("open")).toStdString();
        QCOMPARE(::mkdir(open.c_str(), 0755), 0);
        // mkdir's mode is reduced by the umask: under 077, 0755 would become 0700 and the folder
        // would count as private. chmod sets the exact mode.
        QCOMPARE(::chmod(open.c_str(), 0755), 0);
        QCOMPARE(RemoteEndpoint::prepareFolder(open).error().kind, SocketError::Kind::folderNotOurs);

        const std::string link = runtime.filePath(QStringLiteral("link")).toStdString();
        // The link leads to the folder accepted above, so the refusal can only come from its being
        // a link.
        QVERIFY(QFile::link(QString::fromStdString(made), QString::fromStdString(link)));
        QCOMPARE(RemoteEndpoint::prepareFolder(link).error().kind, SocketError::Kind::folderNotOurs);
    }
};

BRINDLET_TEST(TestRemoteMessages)
#include "tst_RemoteMessages.moc"
