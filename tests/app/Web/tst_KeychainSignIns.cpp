/*
 * Exercises the store of remembered page sign-ins against an in-memory keyring. A sign-in is one
 * item under the key of its area, and a further item, the index, lists those keys as a JSON array.
 * The calls answer through futures, so the tests wait for them and then look at the raw items, or
 * plant raw items first to see how damaged or stale data is treated. Calls take effect in the
 * order they were asked for, even while the keyring is held up.
 */
#include "TestRegistry.h"
#include "app/Web/KeychainSignIns.h"
#include "platform/Keychain/InMemorySecretStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace brindlet;

namespace {

const QString service = QStringLiteral("app.brindlet.test.page-sign-ins");

// Areas made with the same server and port are equal here, since the other parts are fixed; this
// lets a test build the key anew wherever it needs it.
SignInArea area(const QString& server, qint64 port = 443) {
    return SignInArea::make(std::nullopt, server, port, QStringLiteral("https"), QStringLiteral("Staff"));
}

// Turns the event loop until the future ends and hands back its value, or nothing for a void
// future. A time-out aborts the run, because QVERIFY returns without a value and so cannot be used
// in a function that has one.
template <typename T> T awaited(QFuture<T> future) {
    if (!QTest::qWaitFor([&] { return future.isFinished(); }))
        qFatal("a keyring call never finished");
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// Reads the list straight from the keyring, in its stored order. A missing index and an empty one
// both give an empty list, so a test that cares must also look for the item itself.
QStringList index(const InMemorySecretStore& store) {
    QStringList accounts;
    for (const QJsonValue& value :
         QJsonDocument::fromJson(store.items(service).value(KeychainSignIns::indexAccount).data).array())
        accounts.append(value.toString());
    return accounts;
}

} // namespace

class TestKeychainSignIns : public QObject {
    Q_OBJECT

private slots:
    void keepReplaceAndRead() {
        InMemorySecretStore store;
        KeychainSignIns signIns(store, service);
        const SignInArea odd = area(QStringLiteral("intra.example.com"), 8443);
        // Nothing is kept yet, so the read succeeds with no sign-in.
        QVERIFY(!awaited(signIns.signIn(odd)));
        QVERIFY(awaited(signIns.keep({QStringLiteral("ann"), QStringLiteral("one")}, odd)));
        // The same area again: the second password takes the place of the first, and the index
        // still names the area once.
        QVERIFY(awaited(signIns.keep({QStringLiteral("ann"), QStringLiteral("two")}, odd)));
        QCOMPARE(awaited(signIns.signIn(odd)),
                 std::optional(SavedSignIn{QStringLiteral("ann"), QStringLiteral("two")}));
        const auto items = store.items(service);
        QCOMPARE(items.size(), 2); // the sign-in and the index, never a second item
        QCOMPARE(items.value(odd.key()).label, QStringLiteral("Brindlet: intra.example.com:8443"));
        QCOMPARE(index(store), QStringList{odd.key()});
    }

    // The first row cannot be parsed at all; the second is valid JSON that lacks a part. Both must
    // read as no sign-in.
    void badData_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("not JSON") << QByteArray("ann:one");
        QTest::newRow("no password") << QByteArray("{\"name\":\"ann\"}");
    }
    void badData() {
        QFETCH(QByteArray, data);
        InMemorySecretStore store;
        KeychainSignIns signIns(store, service);
        store.put(service, area(QStringLiteral("a.example")).key(), data);
        QVERIFY(!awaited(signIns.signIn(area(QStringLiteral("a.example")))));
    }

    void forget_data() {
        QTest::addColumn<bool>("everything");
        QTest::addColumn<QStringList>("left");
        // The test's picker takes c.example in both rows, so even the row named for picking
        // nothing leaves only b.example.
        QTest::newRow("nothing picked") << false << QStringList{"b.example"};
        QTest::newRow("everything") << true << QStringList{};
    }
    void forget() {
        QFETCH(bool, everything);
        QFETCH(QStringList, left);
        InMemorySecretStore store;
        KeychainSignIns signIns(store, service);
        for (const QString& server : {QStringLiteral("b.example"), QStringLiteral("c.example")})
            QVERIFY(awaited(signIns.keep({QStringLiteral("n"), QStringLiteral("p")}, area(server))));
        // An account that names no area goes whatever the test says; one listed but gone leaves the
        // list once it is picked.
        store.put(service, QStringLiteral("not an area"), "{}");
        // Replaces the index that the two keeps wrote with five entries: two real areas, one that
        // names no area, one whose item is gone, and the index's own name. Forgetting c.example
        // alone must leave b.example and gone.example, in that order.
        store.put(
            service, KeychainSignIns::indexAccount,
            QJsonDocument(QJsonArray{area(QStringLiteral("b.example")).key(), QStringLiteral("not an area"),
                                     area(QStringLiteral("gone.example")).key(),
                                     area(QStringLiteral("c.example")).key(), KeychainSignIns::indexAccount})
                .toJson());
        awaited(signIns.forget(
            [everything](const SignInArea& a) { return everything || a.server == u"c.example"; }));
        // The index's own key names no area, so it drops out here and only servers of sign-ins are
        // compared.
        QStringList servers;
        for (const QString& account : store.items(service).keys())
            if (const auto a = SignInArea::fromKey(account))
                servers.append(a->server);
        QCOMPARE(servers, left);
        QVERIFY(!store.items(service).contains(QStringLiteral("not an area")));
        // With nothing left to list, the index item is removed as well and not kept as an empty
        // array.
        if (left.isEmpty())
            QVERIFY(!store.items(service).contains(KeychainSignIns::indexAccount));
        else
            QCOMPARE(index(store), (QStringList{area(QStringLiteral("b.example")).key(),
                                                area(QStringLiteral("gone.example")).key()}));
    }

    void unreachableKeyring() {
        InMemorySecretStore store;
        KeychainSignIns signIns(store, service);
        QVERIFY(awaited(
            signIns.keep({QStringLiteral("n"), QStringLiteral("p")}, area(QStringLiteral("b.example")))));
        // The keep answers once the sign-in is written; its index follows.
        awaited(signIns.settled());
        // From here on the keyring refuses its calls. The first keep had to settle before this, or
        // its index might have been left unwritten.
        store.setFailure(SecretStore::Error::unavailable);
        QTest::ignoreMessage(QtWarningMsg, "A remembered sign-in could not be written: keyring unavailable");
        QVERIFY(!awaited(
            signIns.keep({QStringLiteral("n"), QStringLiteral("q")}, area(QStringLiteral("c.example")))));
        QTest::ignoreMessage(QtWarningMsg, "A remembered sign-in could not be listed: keyring unavailable");
        // The picker would take everything, but without a readable list nothing is removed.
        awaited(signIns.forget([](const SignInArea&) { return true; }));
        store.setFailure(std::nullopt);
        // Nothing was lost while the keyring could not be reached.
        QCOMPARE(index(store), QStringList{area(QStringLiteral("b.example")).key()});
    }

    void oneAtATime() {
        // A forget asked for after a keep removes what the keep wrote.
        InMemorySecretStore store;
        KeychainSignIns signIns(store, service);
        // While the store is held, all three calls are asked for before the first can run, so
        // their order is up to the keeper and not to the speed of the test.
        store.hold();
        QFuture<bool> kept =
            signIns.keep({QStringLiteral("n"), QStringLiteral("p")}, area(QStringLiteral("b.example")));
        QFuture<void> forgotten = signIns.forget([](const SignInArea&) { return true; });
        QFuture<std::optional<SavedSignIn>> read = signIns.signIn(area(QStringLiteral("b.example")));
        store.release();
        QVERIFY(awaited(kept));
        awaited(forgotten);
        // The keep reports success although its item is gone by now; the read, asked for last,
        // sees the state after the forget. An index written late by the keep would show up in the
        // next check.
        QVERIFY(!awaited(read));
        QVERIFY(store.items(service).isEmpty());
    }
};

BRINDLET_TEST(TestKeychainSignIns)
#include "tst_KeychainSignIns.moc"
