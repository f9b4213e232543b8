/*
 * Follows a server's sign-in challenge from the page view through remembered and typed answers to
 * the keyring. navigationStarted() opens a load, answer() is asked for a challenge within it, and
 * arrived() reports that the page came. A second challenge for the same area in one load means
 * that the sign-in just sent was refused, so the tests must mark a new load between tries that are
 * not refusals. A typed sign-in is written only once it has answered a challenge and the page
 * arrived, some seconds passed or a flush was asked for.
 */
#include "TestRegistry.h"
#include "app/Pages/FakePageViews.h"
#include "app/Web/KeychainSignIns.h"
#include "app/Web/ServerSignIns.h"
#include "app/Web/SignInForm.h"
#include "core/Timers/ManualClock.h"
#include "platform/Keychain/InMemorySecretStore.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace brindlet;
using namespace brindlet::test;
using Kind = ServerSignIns::Answer::Kind;

namespace {

const QString service = QStringLiteral("test.page-sign-ins");
const QUrl page(QStringLiteral("https://intra.example.com/app/"));
const QString realm = QStringLiteral("Staff");

// The path plays no part, so the page, its images and its frames on one host share an area. An
// address without a port counts as 443: the page above gives intra.example.com, 443, https and
// Staff.
SignInArea areaOf(const QUrl& url, const std::optional<QUuid>& store = std::nullopt) {
    return SignInArea::make(store, url.host(), url.port(443), url.scheme(), realm);
}

// One page view under a ServerSignIns with an in-memory keyring.
struct Fixture {
    // The order matters: the keeper refers to the store, and the sign-ins refer to the clock and
    // the keeper. Members are destroyed in reverse, so what is referred to outlives its user.
    ManualClock clock;
    InMemorySecretStore store;
    KeychainSignIns keeper{store, service};
    ServerSignIns signIns{clock, &keeper};
    FakePageView view{QStringLiteral("p-1"), std::nullopt};

    // Opens the first load, so a test's first challenge is a fresh one and its second, with no new
    // load between, a refusal.
    Fixture() {
        view.current = page;
        signIns.navigationStarted(view);
    }
    ServerSignIns::Answer challenge(const QUrl& address = page, const QString& inRealm = realm) {
        return signIns.answer({address, inRealm, false}, view);
    }
    // Read anew on each use: there is no form before a challenge asks for one, and none after a
    // cancel or an arrival.
    SignInForm* form() const { return view.signIn.form; }
    // Writes through the keeper, past the object under test, as if an earlier run had left the
    // sign-in. It waits for the write, so a challenge that follows can find it.
    void remember(const QUrl& url, const SavedSignIn& signIn) {
        QFuture<bool> written = keeper.keep(signIn, areaOf(url));
        QVERIFY(QTest::qWaitFor([&] { return written.isFinished(); }));
    }
    // The sign-ins the keyring holds, by server, once every call asked for has run.
    QMap<QString, QString> kept() {
        QFuture<void> settled = keeper.settled();
        if (!QTest::qWaitFor([&] { return settled.isFinished(); }))
            qFatal("the keyring never settled");
        QMap<QString, QString> result;
        // The index is skipped because its key names no area. Data that cannot be read still lists
        // its server, with an empty password.
        const auto items = store.items(service);
        for (auto it = items.begin(); it != items.end(); ++it)
            if (const auto area = SignInArea::fromKey(it.key()))
                result.insert(area->server, SavedSignIn::fromData(it->data).value_or(SavedSignIn{}).password);
        return result;
    }
    // Once the refused page has arrived, as it has unless the user is quicker than the engine.
    void typeIn(const QString& name, const QString& password, bool remember) {
        QVERIFY(form());
        // With the refused page in place, sending the form reloads it; without this call the
        // page's address would be loaded instead.
        signIns.arrived(view);
        form()->nameField()->setText(name);
        form()->passwordField()->setText(password);
        form()->rememberBox()->setChecked(remember);
        form()->signIn();
        // Without a new load the next challenge would count as a refusal of what was just typed.
        signIns.navigationStarted(view); // the reload
    }
};

const SavedSignIn ann{QStringLiteral("ann"), QStringLiteral("right")};

} // namespace

class TestServerSignIns : public QObject {
    Q_OBJECT

private slots:
    void defaultHandling_data() {
        QTest::addColumn<QUrl>("pageURL");
        QTest::addColumn<QUrl>("address");
        QTest::addColumn<bool>("proxy");
        // The rows each break one condition: the challenge must not come from a proxy and must
        // match the page in host, scheme and port. The address without a port stands for 443, so
        // 8443 is another server.
        QTest::newRow("proxy") << page << page << true;
        QTest::newRow("another host") << page << QUrl("https://cdn.example.com/a.png") << false;
        QTest::newRow("another scheme") << page << QUrl("http://intra.example.com/app/") << false;
        QTest::newRow("another port") << page << QUrl("https://intra.example.com:8443/") << false;
        QTest::newRow("no page address") << QUrl() << page << false;
    }
    void defaultHandling() {
        QFETCH(QUrl, pageURL);
        QFETCH(QUrl, address);
        QFETCH(bool, proxy);
        Fixture f;
        f.view.current = pageURL;
        QCOMPARE(f.signIns.answer({address, realm, proxy}, f.view).kind, Kind::defaultHandling);
        QVERIFY(!f.form());
    }

    void rememberedAnswersWithoutForm() {
        Fixture f;
        f.remember(page, ann);
        const auto answer = f.challenge();
        QCOMPARE(answer.kind, Kind::signIn);
        QCOMPARE(answer.signIn, std::optional(ann));
        QVERIFY(!f.form());
        // Another store asks anew.
        FakePageView own(QStringLiteral("p-2"), std::nullopt);
        own.current = page;
        // A store of its own makes another area of the same address, so the sign-in remembered
        // above does not apply and the form has to ask.
        own.signIn.store = QUuid::createUuid();
        QCOMPARE(f.signIns.answer({page, realm, false}, own).kind, Kind::withoutSignIn);
        QVERIFY(own.signIn.form);
    }

    void refusedRememberedIsForgotten() {
        Fixture f;
        f.remember(page, ann);
        QCOMPARE(f.challenge().kind, Kind::signIn);
        QCOMPARE(f.challenge().kind, Kind::withoutSignIn); // asked again in the same load: refused
        QVERIFY(f.form());
        // The refused name is offered again with the box still ticked, though the sign-in itself
        // has left the keyring.
        QCOMPARE(f.form()->nameField()->text(), QStringLiteral("ann"));
        QVERIFY(f.form()->rememberBox()->isChecked());
        QVERIFY(f.kept().isEmpty());
    }

    void typedIsKeptOnCommit_data() {
        QTest::addColumn<bool>("remember");
        QTest::addColumn<bool>("written");
        QTest::newRow("remember") << true << true;
        QTest::newRow("not remembered") << false << false;
    }
    void typedIsKeptOnCommit() {
        QFETCH(bool, remember);
        QFETCH(bool, written);
        Fixture f;
        QCOMPARE(f.challenge().kind, Kind::withoutSignIn);
        QVERIFY(!f.form()->nameField()->text().size());
        f.typeIn(QStringLiteral("bob"), QStringLiteral("pw"), remember);
        QCOMPARE(f.view.asked, QStringList{"reload"});
        // The typed sign-in answers the reload's challenge, but that alone does not prove it
        // right, so nothing is written until the page arrives.
        QCOMPARE(f.challenge().signIn,
                 std::optional(SavedSignIn{QStringLiteral("bob"), QStringLiteral("pw")}));
        QVERIFY(f.kept().isEmpty());
        f.signIns.arrived(f.view);
        QVERIFY(!f.form());
        QCOMPARE(f.kept().contains(QStringLiteral("intra.example.com")), written);
        // Either way it answers for the rest of the run.
        f.signIns.navigationStarted(f.view);
        // A new load with no form: the sign-in is held in memory, whether or not the keyring got
        // it.
        QCOMPARE(f.challenge().kind, Kind::signIn);
    }

    // Sent before the refused page arrived, the engine has no page to reload: the page's address is
    // loaded anew, and the sign-in answers it.
    void typedBeforeTheRefusalArrivesLoadsThePage() {
        Fixture f;
        QCOMPARE(f.challenge().kind, Kind::withoutSignIn);
        f.form()->nameField()->setText(QStringLiteral("bob"));
        f.form()->passwordField()->setText(QStringLiteral("pw"));
        f.form()->signIn();
        QCOMPARE(f.view.asked, QStringList{"load " + page.toString()});
        f.signIns.navigationStarted(f.view);
        QCOMPARE(f.challenge().signIn,
                 std::optional(SavedSignIn{QStringLiteral("bob"), QStringLiteral("pw")}));
    }

    void typedRefusedIsNeverWritten() {
        Fixture f;
        f.challenge();
        f.typeIn(QStringLiteral("bob"), QStringLiteral("wrong"), true);
        QCOMPARE(f.challenge().kind, Kind::signIn);
        // The second challenge in the reload refuses "wrong". The form keeps the name and clears
        // the password.
        QCOMPARE(f.challenge().kind, Kind::withoutSignIn);
        QCOMPARE(f.form()->nameField()->text(), QStringLiteral("bob"));
        QVERIFY(f.form()->passwordField()->text().isEmpty());
        f.signIns.arrived(f.view);
        // Ten seconds are well past the 3 s after which a used sign-in is written, so neither the
        // arrival nor the delay may save a refused one.
        f.clock.advance(10);
        QVERIFY(f.kept().isEmpty());
    }

    void keptSoonOffThePage() {
        const QUrl image(QStringLiteral("https://intra.example.com/logo.png"));
        Fixture f;
        f.challenge();
        f.typeIn(QStringLiteral("bob"), QStringLiteral("first"), true);
        // The challenge is for an image and not for the page, so the write waits for the clock.
        QCOMPARE(f.challenge(image).kind, Kind::signIn);
        f.clock.advance(2);
        // A new sign-in within the 3 s stops the first one's write.
        f.form()->ask(areaOf(page), false, true, std::nullopt, std::nullopt, true);
        f.typeIn(QStringLiteral("bob"), QStringLiteral("second"), true);
        QCOMPARE(f.challenge(image).kind, Kind::signIn);
        // The clock is at 3.5 s: the first write would have been due at 3 s, and the second, used
        // at 2 s, is due at 5 s. The next step reaches 5 s and only "second" is found.
        f.clock.advance(1.5);
        QVERIFY(f.kept().isEmpty());
        f.clock.advance(1.5);
        QCOMPARE(f.kept().value(QStringLiteral("intra.example.com")), QStringLiteral("second"));
    }

    void flush() {
        Fixture f;
        const QUrl other(QStringLiteral("https://other.example.com/"));
        f.challenge();
        f.typeIn(QStringLiteral("bob"), QStringLiteral("used"), true);
        // The sign-in has now answered a challenge, but the page has not arrived; the flush writes
        // it without waiting for that.
        f.challenge();
        FakePageView second(QStringLiteral("p-2"), std::nullopt);
        second.current = other;
        f.signIns.answer({other, realm, false}, second);
        second.signIn.form->nameField()->setText(QStringLiteral("eve"));
        second.signIn.form->rememberBox()->setChecked(true);
        second.signIn.form->signIn(); // never answers a challenge
        QFuture<void> flushed = f.signIns.flush();
        QTRY_VERIFY(flushed.isFinished());
        QCOMPARE(f.kept().keys(), QStringList{"intra.example.com"});
        // A keyring that does not answer holds the quit back for one second only.
        f.store.hold();
        // This write stays queued in the held store, so the flush has something that cannot finish
        // until the clock moves.
        f.keeper.keep(ann, areaOf(page));
        QFuture<void> stuck = f.signIns.flush();
        // One turn of the event loop gives the flush its chance to end too early.
        QTest::qWait(0);
        QVERIFY(!stuck.isFinished());
        f.clock.advance(ServerSignIns::flushWait);
        QTRY_VERIFY(stuck.isFinished());
    }

    void loadChangedDuringTheRead() {
        Fixture f;
        f.remember(page, ann);
        f.store.hold();
        // The challenge turns the event loop while it waits for the keyring, so this runs inside
        // the call below: a new load starts first, and only then does the read get its answer.
        QTimer::singleShot(0, [&f] {
            f.signIns.navigationStarted(f.view);
            f.store.release();
        });
        QCOMPARE(f.challenge().kind, Kind::withoutSignIn);
        // The answer belongs to a load that is over, so no form may open for it. The next
        // challenge is the new load's first and gets the sign-in, not a refusal.
        QVERIFY(!f.form());
        QCOMPARE(f.challenge().signIn, std::optional(ann));
    }

    void slowKeyringLetsTheFormAsk() {
        Fixture f;
        f.remember(page, ann);
        f.store.hold();
        // Fires while the challenge waits and uses up the whole reading time, with the store still
        // held.
        QTimer::singleShot(0, [&f] { f.clock.advance(ServerSignIns::readWait); });
        QCOMPARE(f.challenge().kind, Kind::withoutSignIn);
        QVERIFY(f.form());
        f.store.release();
        // The queue empties first, and one more turn lets the result reach the keeper's caller
        // before the new load asks.
        QTRY_COMPARE(f.store.queued(), 0);
        QTest::qWait(0);
        f.signIns.navigationStarted(f.view);
        QCOMPARE(f.challenge().signIn, std::optional(ann)); // the late read still counts
    }

    void declined() {
        Fixture f;
        const QUrl frame(QStringLiteral("https://intra.example.com/frame"));
        f.challenge();
        f.form()->cancel();
        QVERIFY(!f.form());
        // After a cancel, other addresses of the area go without a sign-in in the same load and do
        // not bring the form back. Asking for the page itself does.
        QCOMPARE(f.challenge(frame).kind, Kind::withoutSignIn);
        QVERIFY(!f.form());
        f.challenge();
        QVERIFY(f.form());
        // While the form asks for one area, another area's challenge leaves it alone.
        f.challenge(page, QStringLiteral("Other"));
        QCOMPARE(f.form()->area(), std::optional(areaOf(page)));
    }

    void forgetByStoreAndDomain() {
        Fixture f;
        f.remember(page, ann);
        f.remember(QUrl("https://mail.other.org/"), ann);
        // A domain covers its subdomains: example.com takes intra.example.com and leaves
        // mail.other.org. The call is not waited for here, as kept() lets the keyring settle
        // first.
        f.signIns.forget(std::nullopt, QStringLiteral("example.com"));
        QCOMPARE(f.kept().keys(), QStringList{"mail.other.org"});
        f.signIns.forgetAll();
        QVERIFY(f.kept().isEmpty());
    }

    void withoutKeeper() {
        ManualClock clock;
        ServerSignIns signIns(clock, nullptr);
        FakePageView view(QStringLiteral("p-1"), std::nullopt);
        view.current = page;
        QCOMPARE(signIns.answer({page, realm, false}, view).kind, Kind::withoutSignIn);
        QVERIFY(view.signIn.form);
        view.signIn.form->rememberBox()->setChecked(true);
        // Without a keyring the choice to remember is hidden even when ticked. isVisibleTo() is
        // asked because isVisible() is false for any widget whose window is not shown.
        QVERIFY(!view.signIn.form->rememberBox()->isVisibleTo(view.signIn.form));
        // There is no write to wait for, so the flush has ended by the time it returns, without
        // the clock or the event loop.
        QVERIFY(signIns.flush().isFinished());
    }

    void samePage_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("same");
        // Fragment and user information do not make another page, nor does an empty path in place
        // of "/". A different query or path does.
        QTest::newRow("fragment") << "https://a.example/x#top"
                                  << "https://a.example/x" << true;
        QTest::newRow("user") << "https://u:p@a.example/"
                              << "https://a.example" << true;
        QTest::newRow("query") << "https://a.example/x?a"
                               << "https://a.example/x" << false;
        QTest::newRow("path") << "https://a.example/y"
                              << "https://a.example/x" << false;
    }
    void samePage() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, same);
        QCOMPARE(ServerSignIns::samePage(QUrl(first), QUrl(second)), same);
    }
};

BRINDLET_TEST(TestServerSignIns)
#include "tst_ServerSignIns.moc"
