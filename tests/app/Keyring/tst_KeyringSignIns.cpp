/*
 * Runs KeychainSignIns against a live Secret Service: sign-ins are kept, replaced, found by a
 * second keeper, looked for in the files on disk and forgotten. initTestCase starts a keyring in a
 * temporary home and opens the one store both tests share, so nothing works unless it succeeds
 * first. The keeper answers with futures, which awaited waits for. labelOf and rename go round the
 * keeper and reach the same items through secret-tool and D-Bus, searching by the service name and
 * the area's key.
 */
#include "Reach.h"
#include "TestRegistry.h"
#include "UnlockedKeyring.h"
#include "app/Web/KeychainSignIns.h"
#include "platform/Keychain/SecretStore.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;

namespace {

const QString service = QStringLiteral("app.brindlet.test.page-sign-ins");
// Distinctive, so that finding these bytes in a file means the password was written there. They
// are ASCII, so the QString made from them encodes back to the same bytes in UTF-8.
const QByteArray password = "kept-only-in-the-keyring-7f3a";

// qWaitFor keeps the event loop running, so answers delivered through it can arrive. QVERIFY would
// return without a value and does not fit a function returning T, hence the fatal stop after 20
// seconds.
template <typename T> T awaited(QFuture<T> future) {
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
        qFatal("the keyring never answered");
    // A QFuture<void> has no result to hand back, so for it the wait is all there is.
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

SignInArea area(const QString& server) {
    return SignInArea::make(std::nullopt, server, 80, QStringLiteral("http"), QStringLiteral("Staff"));
}

// The label of an area's item, as the keyring's own client reads it; none without an item.
std::optional<QString> labelOf(const SignInArea& area) {
    QProcess tool;
    // Both output streams are read as one, so the label line is found whichever of them carries
    // it.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral("secret-tool"), {QStringLiteral("search"), QStringLiteral("server"), service,
                                               QStringLiteral("user"), area.key()});
    // Also false when secret-tool could not be started, so a missing tool gives the same empty
    // answer as a missing item.
    if (!tool.waitForFinished(20000))
        return std::nullopt;
    // The prefix "label = " is eight characters long, so "label = Work intranet" yields "Work
    // intranet". The first such line wins.
    for (const QString& line : QString::fromUtf8(tool.readAll()).split(u'\n'))
        if (line.startsWith(QLatin1String("label = ")))
            return line.mid(8);
    return std::nullopt;
}

// Renames an area's item as a keyring manager does, through the Secret Service.
bool rename(const SignInArea& area, const QString& label) {
    // Qt must know the map type before it can marshal it as the string dictionary that SearchItems
    // takes.
    qDBusRegisterMetaType<QMap<QString, QString>>();
    QDBusMessage search = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    search << QVariant::fromValue(
        QMap<QString, QString>{{QStringLiteral("server"), service}, {QStringLiteral("user"), area.key()}});
    const QDBusMessage found = QDBusConnection::sessionBus().call(search);
    // SearchItems answers with the unlocked items first and the locked ones second. Only the first
    // list is read, so a locked item counts as not found.
    const auto items = found.arguments().isEmpty()
                           ? QList<QDBusObjectPath>()
                           : qdbus_cast<QList<QDBusObjectPath>>(found.arguments().first());
    // Exactly one match is required, so a replacement that left a second item behind would make
    // the rename fail.
    if (items.size() != 1)
        return false;
    QDBusMessage set = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), items.first().path(),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    // Properties.Set expects its value as a variant. A bare string would give the call the wrong
    // signature.
    set << QStringLiteral("org.freedesktop.Secret.Item") << QStringLiteral("Label")
        << QVariant::fromValue(QDBusVariant(label));
    return QDBusConnection::sessionBus().call(set).type() == QDBusMessage::ReplyMessage;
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
        // The second keep for the same area must replace the first: the read below expects the new
        // password and not "old".
        QVERIFY(awaited(signIns.keep({QStringLiteral("ann"), QStringLiteral("old")}, first)));
        QVERIFY(awaited(signIns.keep({QStringLiteral("ann"), QString::fromLatin1(password)}, first)));
        QVERIFY(awaited(signIns.keep({QStringLiteral("bob"), QStringLiteral("other")}, second)));
        QCOMPARE(awaited(signIns.signIn(first)),
                 std::optional(SavedSignIn{QStringLiteral("ann"), QString::fromLatin1(password)}));

        // A new keeper of the same service (a restart) finds them.
        KeychainSignIns again(*m_store, service);
        // Both areas belong to one service, so this shows that the predicate takes the matching
        // area and leaves the other.
        awaited(again.forget([](const SignInArea& a) { return a.server == u"127.0.0.1"; }));
        QVERIFY(!awaited(again.signIn(second)));
        QVERIFY(awaited(again.signIn(first)));

        // The files are searched once the keeper has settled and while the first sign-in is still
        // kept. After the forget below, a clean result would prove nothing.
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

    // An item is named after its site when it is added; replacing its sign-in keeps the name it
    // has, also one the user gave it.
    void itemsAreNamedAfterTheirSite() {
        KeychainSignIns signIns(*m_store, service);
        const SignInArea named = area(QStringLiteral("intranet.example.org"));
        // Typed as an optional because QCOMPARE needs the same type on both sides, and labelOf
        // returns one.
        const std::optional<QString> site = QStringLiteral("Brindlet: ") + named.site();
        QVERIFY(awaited(signIns.keep({QStringLiteral("ann"), QStringLiteral("first")}, named)));
        QCOMPARE(labelOf(named), site);
        QVERIFY(awaited(signIns.keep({QStringLiteral("ann"), QStringLiteral("second")}, named)));
        QCOMPARE(labelOf(named), site);

        QVERIFY(rename(named, QStringLiteral("Work intranet")));
        QCOMPARE(labelOf(named), std::optional(QStringLiteral("Work intranet")));
        QVERIFY(awaited(signIns.keep({QStringLiteral("ann"), QStringLiteral("third")}, named)));
        QCOMPARE(labelOf(named), std::optional(QStringLiteral("Work intranet")));
        // The label stayed, so the secret is read as well to show that the third keep did take
        // effect.
        QCOMPARE(awaited(signIns.signIn(named)),
                 std::optional(SavedSignIn{QStringLiteral("ann"), QStringLiteral("third")}));
        awaited(signIns.forget([](const SignInArea&) { return true; }));
    }

private:
    // Members are destroyed in reverse order, so the store goes before the folder its keyring was
    // started in.
    QTemporaryDir m_home;
    std::unique_ptr<SecretStore> m_store;
};

BRINDLET_TEST(TestKeyringSignIns)
#include "tst_KeyringSignIns.moc"
