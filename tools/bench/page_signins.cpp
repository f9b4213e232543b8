// A remembered server sign-in from the desktop's keyring: the time from a server's challenge to
// the answer, for a fresh start of the sign-ins (nothing known in this run) against a keyring
// that is running and unlocked (warm), with 1 and with 100 sign-ins kept. Run under
// dbus-run-session: it starts a gnome-keyring of its own there.
#include "app/Web/KeychainSignIns.h"
#include "app/Web/PageView.h"
#include "app/Web/ServerSignIns.h"
#include "core/Timers/MainClock.h"
#include "platform/Keychain/SecretStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>

using namespace brindlet;

namespace {

// A page that shows the address a server challenges.
class StubView final : public PageView {
public:
    // Nothing is loaded here. The view has the address it was given and fixed answers for the
    // rest.
    explicit StubView(QUrl address) : PageView(QStringLiteral("p-bench")), m_address(std::move(address)) {}
    QWidget* widget() override { return &m_widget; }
    QUrl url() const override { return m_address; }
    QString title() const override { return {}; }
    // Together with the progress of 10, this presents a page in the middle of loading, as it is
    // when a server's challenge arrives.
    bool isLoading() const override { return true; }
    int progress() const override { return 10; }
    bool canGoBack() const override { return false; }
    double scrollY() const override { return 0; }
    void load(const QUrl&) override {}
    void setHtml(const QString&) override {}
    void reload() override {}
    void back() override {}
    void forward() override {}
    void stop() override {}
    // The callback is dropped without being called, so code under test must not wait for a
    // script's result.
    void runScript(const QString&, std::function<void(const QVariant&)>) override {}
    void setMediaSuspended(bool) override {}
    bool isInWindow() const override { return true; }
    bool isWindowVisible() const override { return true; }
    bool isInPanel() const override { return false; }
    double lastInput() const override { return 0; }

private:
    QUrl m_address;
    QWidget m_widget;
};

// Waits for a future while the event loop runs, so work that needs this thread can go on. A
// finished future skips the loop. The signal is connected before setFuture(), so the end cannot be
// missed.
template <typename T> T awaited(QFuture<T> future) {
    if (!future.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<T> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        loop.exec();
    }
    // A QFuture<void> has no result to return.
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

bool startKeyring(const QString& home) {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (daemon.isEmpty())
        return false;
    // The daemon keeps the session's own environment, with the bus address in it, but its data,
    // config and cache folders move under home. The user's own keyring files are not touched.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* folder : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.insert(QLatin1String(folder), home + QLatin1Char('/') + QLatin1String(folder));
    QProcess keyring;
    keyring.setProcessEnvironment(environment);
    keyring.start(daemon, {QStringLiteral("--unlock"), QStringLiteral("--components=secrets"),
                           QStringLiteral("--daemonize")});
    if (!keyring.waitForStarted())
        return false;
    // With --unlock the daemon reads the password from standard input up to its end, so the
    // channel has to be closed or it would go on waiting.
    keyring.write("bench-unlock-password");
    keyring.closeWriteChannel();
    // With --daemonize the started process exits once the daemon runs in the background. Finishing
    // with code 0 therefore means the keyring is up, not that it has stopped.
    if (!keyring.waitForFinished(20000) || keyring.exitCode() != 0)
        return false;
    // The service may appear on the bus a little later: up to 100 pauses of 100 ms, about 10
    // seconds. The pause is an event loop, not a sleep, so events are still handled meanwhile.
    for (int i = 0; i < 100 && !SecretStore::desktopKeyringReachable(); ++i) {
        QEventLoop wait;
        QTimer::singleShot(100, &wait, &QEventLoop::quit);
        wait.exec();
    }
    return SecretStore::desktopKeyringReachable();
}

// The areas differ in the port alone. Host, scheme and the realm "Staff" have to agree with the
// address and the challenge used in main(), or the kept sign-in would not be found.
SignInArea area(int port) {
    return SignInArea::make(std::nullopt, QStringLiteral("127.0.0.1"), port, QStringLiteral("http"),
                            QStringLiteral("Staff"));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir home;
    // A keyring the bus would start on demand stays locked and asks for a password: ours is open.
    if (!startKeyring(home.path())) {
        std::fprintf(stderr, "gnome-keyring-daemon did not start an open keyring on the session bus\n");
        return 1;
    }
    const std::unique_ptr<SecretStore> store = SecretStore::desktop();
    MainClock& clock = MainClock::shared();
    constexpr int runs = 20;
    std::printf("challenge to answer from the keyring, fresh sign-ins, warm keyring, %d runs\n", runs);
    for (const int items : {1, 100}) {
        // A service name for each count keeps the two sets of sign-ins apart in the keyring.
        const QString service = QStringLiteral("app.brindlet.bench.page-sign-ins-%1").arg(items);
        {
            // This keeper lives just for the filling and is gone before the timed runs, which make
            // their own and so start with nothing known from here.
            KeychainSignIns keeper(*store, service);
            for (int i = 0; i < items; ++i)
                awaited(
                    keeper.keep({QStringLiteral("ann"), QStringLiteral("secret-%1").arg(i)}, area(8000 + i)));
            // Waits for outstanding work before the keeper is destroyed at the end of the block.
            awaited(keeper.settled());
        }
        // The address of the last sign-in kept: port 8000 with one, port 8099 with 100.
        const QUrl address(QStringLiteral("http://127.0.0.1:%1/").arg(8000 + items - 1));
        QList<double> times;
        for (int run = 0; run < runs; ++run) {
            // New for every run, so that the answer has to come from the keyring and not from an
            // earlier run. All three objects are made before the timer starts, so making them is
            // not counted.
            KeychainSignIns keeper(*store, service);
            ServerSignIns signIns(clock, &keeper);
            StubView view(address);
            QElapsedTimer timer;
            timer.start();
            // The answer is returned directly, so the time on the next line spans the whole
            // lookup.
            const ServerSignIns::Answer answer =
                signIns.answer({address, QStringLiteral("Staff"), false}, view);
            times.append(double(timer.nsecsElapsed()) / 1e6);
            if (!answer.signIn) {
                std::fprintf(stderr, "the keyring gave no answer\n");
                return 1;
            }
            // Lets the keeper finish its work before it is destroyed, so nothing carries over into
            // the next run's time.
            awaited(keeper.settled());
        }
        // Sorting puts the fastest first and the slowest last. The median of 20 is index 10, the
        // upper of the two middle values.
        std::sort(times.begin(), times.end());
        std::printf("  %3d kept: median %.1f ms, slowest %.1f ms, fastest %.1f ms\n", items, times[runs / 2],
                    times.last(), times.first());
        // Removes what this round stored: the predicate accepts every area, and the keeper is
        // bound to this round's service name.
        KeychainSignIns keeper(*store, service);
        awaited(keeper.forget([](const SignInArea&) { return true; }));
    }
    return 0;
}
