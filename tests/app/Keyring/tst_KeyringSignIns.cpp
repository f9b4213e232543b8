#include "Reach.h"
#include "TestRegistry.h"
#include "UnlockedKeyring.h"
#include "app/Pages/KeychainSignIns.h"
#include "platform/Keychain/SecretStore.h"

#include <QDirIterator>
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

// The desktop's keyring through qtkeychain: a gnome-keyring of the test's own.
class TestKeyringSignIns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        BRINDLET_REQUIRE(m_home.isValid(), "no temporary folder for the keyring");
        const std::optional<QString> problem = test::startUnlockedKeyring(m_home);
        BRINDLET_REQUIRE(!problem, qPrintable(problem.value_or(QString())));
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
