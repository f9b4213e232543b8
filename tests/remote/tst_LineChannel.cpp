/*
 * Checks how LineChannel cuts a byte stream into lines, what it reports when the stream ends,
 * stalls or overruns, and how it opens, joins and accepts sockets by path. The stream tests use
 * Pair, which puts a channel on one end of a socket pair and raw bytes on the other, so each test
 * decides where writes are cut and when the peer leaves. The path tests work on real sockets in a
 * temporary folder. Where a test writes more than the socket may hold, a second thread does the
 * writing while the test reads.
 */
#include "TestFiles.h"
#include "TestRegistry.h"
#include "remote/LineChannel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace brindlet;

namespace {

// A channel on one end of a connected pair; the test writes raw bytes into the other.
struct Pair {
    // If the pair cannot be made, QVERIFY records the failure and leaves the constructor, with
    // channel null and peer still -1.
    Pair() {
        int ends[2];
        QVERIFY(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0);
        channel = std::make_unique<LineChannel>(ends[0]);
        peer = ends[1];
    }
    ~Pair() {
        if (peer >= 0)
            ::close(peer);
    }
    void write(const std::string& bytes) const {
        std::size_t done = 0;
        // A stream socket may take only part of the bytes, so the rest is offered again from where
        // the last call stopped.
        while (done < bytes.size()) {
            // MSG_NOSIGNAL turns a write to a closed end into an ordinary error; SIGPIPE would by
            // default end the whole test program.
            const ssize_t count = ::send(peer, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (count <= 0)
                return;
            done += std::size_t(count);
        }
    }
    void closePeer() {
        ::close(peer);
        // Keeps the destructor from closing the same number twice, by which time it could belong
        // to another descriptor.
        peer = -1;
    }
    std::unique_ptr<LineChannel> channel;
    int peer = -1;
};

// Linux lists one link for each open descriptor here. QDir::System is needed for links such as
// those of sockets, whose targets are not real paths. Listing the folder may itself take a
// descriptor, so only the difference between two counts means anything.
int openDescriptors() {
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// Folds the three outcomes of a read into one string: a line as it is, "none" for the end of the
// stream, and "error: " with the description for a failure. A line whose text is "none" would look
// like the end, so callers must not send one.
std::string readAnswer(LineChannel& channel) {
    const auto line = channel.readLine();
    if (!line)
        return "error: " + line.error().description();
    return line->has_value() ? **line : "none";
}

} // namespace

Q_DECLARE_METATYPE(std::string)

class TestLineChannel : public QObject {
    Q_OBJECT

private slots:
    // Each chunk is written whole before the reading starts; the stream then ends.
    void readsLines_data() {
        QTest::addColumn<QStringList>("chunks");
        // One entry for each successive readLine call; the closing "none" shows that nothing is
        // left over.
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("two lines in one packet") << QStringList{"a\nb\n"} << QStringList{"a", "b", "none"};
        QTest::newRow("a line over several reads")
            << QStringList{"ab", "c", "d\n"} << QStringList{"abcd", "none"};
        QTest::newRow("an empty line is not the end") << QStringList{"\n"} << QStringList{"", "none"};
        QTest::newRow("the end without a line feed") << QStringList{"abc"} << QStringList{"abc", "none"};
        QTest::newRow("a carriage return stays") << QStringList{"x\r\n"} << QStringList{"x\r", "none"};
    }
    void readsLines() {
        QFETCH(QStringList, chunks);
        QFETCH(QStringList, lines);
        Pair pair;
        for (const QString& chunk : chunks)
            pair.write(chunk.toStdString());
        // Bytes already queued stay readable after the close, and the end of the stream follows
        // them, so the last read returns instead of waiting.
        pair.closePeer();
        for (const QString& expected : lines)
            QCOMPARE(QString::fromStdString(readAnswer(*pair.channel)), expected);
    }

    void paths_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("fits");
        // On Linux sun_path holds 108 bytes including the closing null, so 107 bytes of path are
        // the most that fit.
        QTest::newRow("107 bytes") << 107 << true;
        QTest::newRow("108 bytes") << 108 << false;
    }
    void paths() {
        QFETCH(int, length);
        QFETCH(bool, fits);
        const std::string path = "/" + std::string(std::size_t(length - 1), 'p');
        const auto address = LineChannel::address(path);
        QCOMPARE(address.has_value(), fits);
        if (fits) {
            // Built from a C string, so this also shows that a null byte follows the 107th
            // character.
            QCOMPARE(std::string(address->sun_path), path);
            return;
        }
        QCOMPARE(address.error().description(), "Socket path too long: " + path);
        QCOMPARE(LineChannel::connect(path).error().kind, SocketError::Kind::pathTooLong);
    }

    // A socket left by an earlier run is replaced by one only its owner may reach; a file of
    // another kind at the path stays as it was.
    void listensInPlaceOfAStaleSocketOnly() {
        QTemporaryDir folder;
        const std::string path = folder.filePath(QStringLiteral("rc.sock")).toStdString();
        // Closing a listening socket does not remove its file, so the second listen call finds the
        // path already taken.
        const int stale = LineChannel::listen(path).value();
        ::close(stale);
        const auto fresh = LineChannel::listen(path);
        QVERIFY(fresh);
        struct stat info {};
        QCOMPARE(::stat(path.c_str(), &info), 0);
        // The mask drops the file type bits and leaves the permissions alone.
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
        ::close(*fresh);

        const QString plain = folder.filePath(QStringLiteral("notes.txt"));
        QVERIFY(brindlet::test::writeFile(plain, "keep"));
        const auto refused = LineChannel::listen(plain.toStdString());
        QCOMPARE(refused.error().kind, SocketError::Kind::notASocket);
        QCOMPARE(brindlet::test::readFile(plain), QByteArray("keep"));
    }

    void connectingToNothingLeavesNoDescriptor() {
        QTemporaryDir folder;
        // A connect that fails must still close the socket it opened; comparing counts before and
        // after reveals one left behind.
        const int before = openDescriptors();
        const auto channel = LineChannel::connect(folder.filePath(QStringLiteral("none.sock")).toStdString());
        QCOMPARE(channel.error(), SocketError::system("connect", ENOENT));
        QCOMPARE(openDescriptors(), before);
    }

    // A peer of another user is closed before a byte of it is read.
    void refusesAnotherUser() {
        QTemporaryDir folder;
        const std::string path = folder.filePath(QStringLiteral("rc.sock")).toStdString();
        const int listening = LineChannel::listen(path).value();
        auto stranger = LineChannel::connect(path).value();
        QVERIFY(stranger->writeLine("{\"id\":1}"));
        // The connection really comes from this process, so asking for the next user id makes it a
        // stranger without a second account. Connecting and writing before the accept works in one
        // thread because the listening socket queues both.
        const auto refused = LineChannel::accept(listening, ::geteuid() + 1);
        QCOMPARE(refused.error().kind, SocketError::Kind::peerRefused);
        // Closed with its bytes unread, the connection is reset rather than ended.
        QCOMPARE(stranger->readLine().error(), SocketError::system("read", ECONNRESET));

        // The refused connection has already left the queue, so the next accept meets this one.
        auto ours = LineChannel::connect(path).value();
        QVERIFY(ours->writeLine("hello"));
        auto accepted = LineChannel::accept(listening, ::geteuid());
        QVERIFY(accepted);
        QCOMPARE(readAnswer(**accepted), std::string("hello"));
        ::close(listening);
    }

    void timeouts_data() {
        QTest::addColumn<std::optional<double>>("seconds");
        QTest::addColumn<long>("wholeSeconds");
        QTest::addColumn<long>("microseconds");
        // 1.5 splits into 1 whole second and 500000 microseconds. In the row below, both parts are
        // zero, which the socket options take as no limit.
        QTest::newRow("1.5 s") << std::optional<double>(1.5) << 1L << 500000L;
        QTest::newRow("none waits without limit") << std::optional<double>() << 0L << 0L;
    }
    void timeouts() {
        QFETCH(std::optional<double>, seconds);
        QFETCH(long, wholeSeconds);
        QFETCH(long, microseconds);
        Pair pair;
        QVERIFY(pair.channel->setReadTimeout(seconds));
        QVERIFY(pair.channel->setWriteTimeout(seconds));
        // Read back from the kernel, so the test sees what is really in force on the socket for
        // each direction.
        for (const int option : {SO_RCVTIMEO, SO_SNDTIMEO}) {
            timeval time{};
            socklen_t length = sizeof(time);
            QCOMPARE(::getsockopt(pair.channel->fileDescriptor(), SOL_SOCKET, option, &time, &length), 0);
            QCOMPARE(long(time.tv_sec), wholeSeconds);
            QCOMPARE(long(time.tv_usec), microseconds);
        }
        QCOMPARE(pair.channel->setReadTimeout(-1).error(), SocketError::system("setsockopt", EINVAL));
    }

    // A time-out loses nothing: the bytes read before it open the next line.
    void aTimeOutKeepsThePartialLine() {
        Pair pair;
        // One microsecond is the smallest step a timeval holds; zero would mean waiting for ever.
        QVERIFY(pair.channel->setReadTimeout(0.000001));
        pair.write("par");
        // "par" has no line feed, so the channel goes on waiting for more until the time runs out.
        QCOMPARE(readAnswer(*pair.channel), std::string("error: No answer in time"));
        pair.write("tial\n");
        QCOMPARE(readAnswer(*pair.channel), std::string("partial"));
    }

    void writingToAGonePeerFailsWithoutASignal() {
        Pair pair;
        pair.closePeer();
        QCOMPARE(pair.channel->writeLine("x").error(), SocketError::system("write", EPIPE));
    }

    void lineLimit_data() {
        // Bytes beyond the limit. The line feed is not counted: with 0 extra, the limit's worth of
        // bytes plus a line feed is still read.
        QTest::addColumn<int>("extra");
        QTest::addColumn<bool>("read");
        QTest::newRow("1 MiB") << 0 << true;
        QTest::newRow("1 MiB + 1") << 1 << false;
    }
    // A peer that never ends its line cannot make the buffer grow without bound.
    void lineLimit() {
        QFETCH(int, extra);
        QFETCH(bool, read);
        Pair pair;
        const std::string line(LineChannel::maximumLineLength + std::size_t(extra), 'x');
        // The line can exceed what the socket buffers, so a write from the reading thread could
        // block with nobody left to drain it.
        std::thread writer([&] { pair.write(line + "\nnext\n"); });
        const auto answer = pair.channel->readLine();
        if (read) {
            QCOMPARE(answer.value()->size(), line.size());
            QCOMPARE(readAnswer(*pair.channel), std::string("next"));
        } else {
            QCOMPARE(answer.error().kind, SocketError::Kind::lineTooLong);
            // The oversized line is dropped, not kept for a later call, and the read after it
            // reports the channel as closed.
            QCOMPARE(pair.channel->buffered(), std::size_t(0));
            QCOMPARE(pair.channel->readLine().error().kind, SocketError::Kind::closed);
            // Only reading ends: the channel can still say why.
            QVERIFY(pair.channel->writeLine("refused"));
            // Zero filled and longer than the 8 bytes of "refused" and its line feed, so the text
            // ends in a null when it is made a string.
            char said[16] = {};
            QCOMPARE(::recv(pair.peer, said, sizeof said, 0), ssize_t(8));
            QCOMPARE(std::string(said), std::string("refused\n"));
        }
        pair.closePeer();
        // The writer holds pair and line by reference, so it must finish before they go out of
        // scope.
        writer.join();
    }

    // Lines of every length, cut into chunks at random places, come out whole and in order;
    // the buffer never holds more than one line's limit and one read.
    void randomChunkings() {
        // A fixed seed gives the same lines in each run, so a failure can be repeated.
        std::mt19937 random(20261216);
        for (int round = 0; round < 40; ++round) {
            std::vector<std::string> lines;
            std::string stream;
            const int count = int(random() % 30);
            for (int i = 0; i < count; ++i) {
                // About one line in four may reach 199999 bytes, well under the limit of 1 MiB;
                // the others stay below 40 and may be empty.
                const std::size_t length = random() % 4 == 0 ? random() % 200000 : random() % 40;
                std::string line(length, '\0');
                for (char& byte : line) {
                    byte = char(random() % 256);
                    // A line feed inside the line would split it in two; other byte values, null
                    // included, must pass through unchanged.
                    if (byte == '\n')
                        byte = ' ';
                }
                lines.push_back(line);
                stream += line + "\n";
            }
            Pair pair;
            std::thread writer([&] {
                // The writer has a generator of its own because one generator must not be used
                // from two threads at once; the round as seed keeps its cuts repeatable.
                std::mt19937 cuts{std::uint32_t(round)};
                for (std::size_t at = 0; at < stream.size();) {
                    // Chunks run from 1 to 70000 bytes, and the last is cut to what remains, so
                    // one chunk may hold many lines or a piece of one.
                    const std::size_t size = std::min<std::size_t>(1 + cuts() % 70000, stream.size() - at);
                    pair.write(stream.substr(at, size));
                    at += size;
                }
                ::shutdown(pair.peer, SHUT_WR);
            });
            for (const std::string& expected : lines) {
                const auto line = pair.channel->readLine();
                QVERIFY(line && line->has_value());
                QVERIFY(**line == expected);
                QVERIFY(pair.channel->buffered() <= LineChannel::maximumLineLength + LineChannel::readSize);
            }
            QCOMPARE(readAnswer(*pair.channel), std::string("none"));
            writer.join();
        }
    }
};

// The class has Q_OBJECT inside a source file, so the moc output must be included after it.
BRINDLET_TEST(TestLineChannel)
#include "tst_LineChannel.moc"
