#include "Reach.h"
#include "TestRegistry.h"
#include "app/Pages/KeychainSignIns.h"
#include "platform/Keychain/SecretStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;

namespace {

const QString service = QStringLiteral("app.brindlet.test.page-sign-ins");
const QByteArray password = "kept-only-in-the-keyring-7f3a";

template <typename T> T awaited(QFuture<T> future) {
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
        qFatal("the keyring never answered");
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

SignInArea area(const QString& server) {
    return SignInArea::make(std::nullopt, server, 80, QStringLiteral("http"), QStringLiteral("Staff"));
}

} // namespace

// The desktop's keyring through qtkeychain: a gnome-keyring of the test's own, on the private
// session bus the test runs on, unlocked with a password given on its standard input.
class TestKeyringSignIns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        BRINDLET_REQUIRE(m_home.isValid(), "no temporary folder for the keyring");
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        BRINDLET_REQUIRE(!daemon.isEmpty(), "gnome-keyring-daemon is not installed (scripts/install-deps)");
        BRINDLET_REQUIRE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), "no private session bus");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* folder : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            environment.insert(QLatin1String(folder), m_home.filePath(QLatin1String(folder)));
        QProcess keyring;
        keyring.setProcessEnvironment(environment);
        keyring.start(daemon, {QStringLiteral("--unlock"), QStringLiteral("--components=secrets"),
                               QStringLiteral("--daemonize")});
        BRINDLET_REQUIRE(keyring.waitForStarted(), "gnome-keyring-daemon did not start");
        keyring.write("test-unlock-password");
        keyring.closeWriteChannel();
        BRINDLET_REQUIRE(keyring.waitForFinished(20000) && keyring.exitCode() == 0,
                         "gnome-keyring-daemon did not unlock a keyring");
        // Owned, not merely activatable: a request before the unlocked daemon has the name would
        // start a locked one that waits for a password prompt nobody answers.
        const auto owned = [] {
            QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
            return bus && bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
        };
        BRINDLET_REQUIRE(QTest::qWaitFor(owned, 10000), "the keyring did not appear on the session bus");
        m_store = SecretStore::desktop();
        QVERIFY(m_store);
    }

    void keepReadReplaceForget() {
        KeychainSignIns signIns(*m_store, service);
        const SignInArea first = area(QStringLiteral("localhost"));
        const SignInArea second = area(QStringLiteral("127.0.0.1"));
        QVERIFY(!awaited(signIns.signIn(first)));
        QVERIFY(awaited(signIns.keep({QStringLiteral("ann"), QStringLiteral("old")}, first)));
        QVERIFY(awaited(signIns.keep({QStringLiteral("ann"), QString::fromLatin1(password)}, first)));
        QVERIFY(awaited(signIns.keep({QStringLiteral("bob"), QStringLiteral("other")}, second)));
        QCOMPARE(awaited(signIns.signIn(first)),
                 std::optional(SavedSignIn{QStringLiteral("ann"), QString::fromLatin1(password)}));

        // A new keeper of the same service (a restart) finds them.
        KeychainSignIns again(*m_store, service);
        awaited(again.forget([](const SignInArea& a) { return a.server == u"127.0.0.1"; }));
        QVERIFY(!awaited(again.signIn(second)));
        QVERIFY(awaited(again.signIn(first)));

        awaited(again.settled());
        QDirIterator files(m_home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(password), qPrintable(file.fileName()));
        }

        awaited(again.forget([](const SignInArea&) { return true; }));
        QVERIFY(!awaited(again.signIn(first)));
    }

private:
    QTemporaryDir m_home;
    std::unique_ptr<SecretStore> m_store;
};

BRINDLET_TEST(TestKeyringSignIns)
#include "tst_KeyringSignIns.moc"
