// Round trips into a running test copy (brindlet-test --test-mode --remote-control): "ping" over
// the remote-control socket beside a D-Bus call of the scripting interface (ClosePanel on a closed
// panel, also answered on the main thread). Median and 99th percentile in milliseconds. Run under
// xvfb-run and dbus-run-session.
#include "remote/LineChannel.h"
#include "remote/RemoteRequest.h"
#include "remote/RemoteResponse.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace brindlet;

namespace {

// The number of timed calls of each kind. measure() first makes a tenth as many, 200, without
// timing them.
constexpr int rounds = 2000;

// Takes its own copy of the times, because the percentiles need them sorted. The vector must not
// be empty. With 2000 times the median is index 1000 and the 99th percentile index 1980, which
// leaves 19 slower calls above it.
void report(const char* name, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-28s median %.3f ms  p99 %.3f ms  (%zu calls)\n", name, times[times.size() / 2],
                times[times.size() * 99 / 100], times.size());
}

// Calls run one after another, each timed alone. An empty result means that a timed call returned
// false, which main tests for before it reports.
template <typename Call> std::vector<double> measure(Call call) {
    std::vector<double> times;
    for (int i = 0; i < rounds / 10; ++i) // warm up
        call();
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        if (!call())
            return {};
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return times;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir home;
    // A copy of this process's environment, so the app inherits the session bus address and the
    // D-Bus calls below can reach it. Only the XDG folders differ.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = home.filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        // The runtime folder must belong to its user with mode 0700, so others get no access to
        // these.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QString::fromLatin1(name), path);
    }
    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QStringLiteral(BRINDLET_TEST_APP),
              {QStringLiteral("--test-mode"), QStringLiteral("--remote-control")});

    // Lies under the XDG_RUNTIME_DIR folder handed to the app above; the two must stay in step.
    const std::string path =
        home.filePath(QStringLiteral("XDG_RUNTIME_DIR/app.brindlet.Brindlet.test/rc.sock")).toStdString();
    std::unique_ptr<LineChannel> channel;
    // The app needs time to start listening. 200 tries with 100 ms after each failed one give it
    // about 20 seconds.
    for (int tries = 0; tries < 200 && !channel; ++tries) {
        channel = LineChannel::connect(path).value_or(nullptr);
        if (!channel)
            QThread::msleep(100);
    }
    if (!channel) {
        std::fprintf(stderr, "The test copy did not listen at %s\n", path.c_str());
        return 1;
    }
    std::int64_t id = 0;
    // Each ping carries a new id and waits for its reply before the next is sent, so this measures
    // latency, not throughput.
    const auto ping = measure([&] {
        if (!channel->writeLine(RemoteRequest{++id, "ping", nullptr}.line()))
            return false;
        const auto line = channel->readLine();
        return line && *line && RemoteResponse::fromLine(**line).value_or(RemoteResponse{}).ok;
    });

    const QDBusMessage close = QDBusMessage::createMethodCall(
        QStringLiteral("app.brindlet.Brindlet.test"), QStringLiteral("/app/brindlet/Brindlet"),
        QStringLiteral("app.brindlet.Brindlet.Scripting"), QStringLiteral("ClosePanel"));
    // A blocking call with a limit of 5 seconds. An error reply or a timeout has another message
    // type, which ends the measurement.
    const auto dbus = measure([&] {
        return QDBusConnection::sessionBus().call(close, QDBus::Block, 5000).type() ==
               QDBusMessage::ReplyMessage;
    });

    // Must come before report(), which indexes into the times.
    if (ping.empty() || dbus.empty()) {
        std::fprintf(stderr, "A call failed (ping %zu, D-Bus %zu)\n", ping.size(), dbus.size());
        return 1;
    }
    report("remote-control ping", ping);
    report("D-Bus ClosePanel", dbus);
    // The wait lets the app end before the destructor of `home` removes the folders it runs in.
    app.terminate();
    app.waitForFinished(10000);
    return 0;
}
