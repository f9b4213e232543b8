#include "LivePageManager.h"
#include "LoopbackSite.h"
#include "TestRegistry.h"
#include "app/Pages/PageManager.h"
#include "app/Web/KeychainSignIns.h"
#include "app/Web/SignInForm.h"
#include "platform/Keychain/InMemorySecretStore.h"
#include "web/Pages/EnginePageViews.h"
#include "web/Pages/PageWebView.h"
#include "web/Pages/WebPageView.h"
#include "web/Web/WebStores.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// A loopback site behind HTTP Basic sign-in: realm "Staff", user ann, password right. `sent`, when
// given, gets the sign-in each page request came with.
LoopbackSite basicSite(QList<QByteArray>* sent = nullptr) {
    return LoopbackSite([sent](const LoopbackSite::Request& request, const LoopbackSite::Reply& reply) {
        const QByteArray authorization = request.header("authorization");
        if (sent && request.path() == "/")
            sent->append(authorization);
        const QByteArray who =
            authorization.startsWith("Basic ") ? QByteArray::fromBase64(authorization.mid(6)) : QByteArray();
        if (who == "ann:right")
            reply(LoopbackSite::page("<html><head><title>welcome ann</title></head><body>hi</body></html>"));
        else
            reply(LoopbackSite::page("<html><head><title>refused</title></head><body>401</body></html>",
                                     "401 Unauthorized", "WWW-Authenticate: Basic realm=\"Staff\"\r\n"));
    });
}

struct LiveSignIns : LivePageManager {
    LiveSignIns() : LivePageManager({.signIns = true}) {}

    WebPageView& show(const PageEntry& entry) {
        auto& view = static_cast<WebPageView&>(manager.view(entry));
        view.widget()->resize(360, 480);
        view.widget()->show();
        return view;
    }
    static SignInForm* form(WebPageView& view) { return view.signIn.form; }
};

} // namespace

class TestPageSignInsOnX11 : public QObject {
    Q_OBJECT

private slots:
    void basicSignIn() {
        const LoopbackSite site = basicSite();
        const QString address = site.address({}, QStringLiteral("localhost"));
        LiveSignIns pages;
        const PageEntry entry = page(QStringLiteral("p-1"), address);
        const PageEntry own = page(QStringLiteral("p-2"), address, true);
        pages.settings.set(Setting::pageColumns(), {PageColumn(QStringLiteral("c-1"), {entry, own})});

        WebPageView& view = pages.show(entry);
        QTRY_VERIFY_WITH_TIMEOUT(LiveSignIns::form(view), 20000);
        SignInForm* form = LiveSignIns::form(view);
        QCOMPARE(form->area()->site(), QStringLiteral("localhost:%1").arg(QUrl(address).port()));

        form->nameField()->setText(QStringLiteral("ann"));
        form->passwordField()->setText(QStringLiteral("wrong"));
        form->signIn();
        // The refused page may arrive before the engine asks again: the form asking then is a new one.
        const auto detail = [&view] {
            SignInForm* shown = LiveSignIns::form(view);
            const auto* label =
                shown ? shown->findChild<QLabel*>(QStringLiteral("page.signIn.detail")) : nullptr;
            return label ? label->text() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(detail(), QStringLiteral("The user name or password is not correct."),
                                  20000);
        form = LiveSignIns::form(view);
        QCOMPARE(form->nameField()->text(), QStringLiteral("ann"));
        QVERIFY(form->passwordField()->text().isEmpty());

        form->passwordField()->setText(QStringLiteral("right"));
        form->rememberBox()->setChecked(true);
        form->signIn();
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), QStringLiteral("welcome ann"), 20000);
        // Written at the commit, or once it has answered for a while unrefused.
        pages.clock.advance(ServerSignIns::keepDelay);
        QFuture<void> settled = pages.keeper.settled();
        QTRY_VERIFY(settled.isFinished());
        QCOMPARE(pages.secrets.items(QStringLiteral("test.page-sign-ins")).size(),
                 2); // the item and the index

        // A page with a store of its own is asked anew.
        WebPageView& second = pages.show(own);
        QTRY_VERIFY_WITH_TIMEOUT(LiveSignIns::form(second), 20000);
    }

    // The engine keeps a server's sign-in for the requests that follow: signing out ends it before
    // the page, shown again at once, asks the server anew.
    void signingOutEndsTheEnginesSignIn() {
        QList<QByteArray> sent;
        const LoopbackSite site = basicSite(&sent);
        LiveSignIns pages;
        const PageEntry entry = page(QStringLiteral("p-1"), site.address());
        pages.settings.set(Setting::pageColumns(), {PageColumn(QStringLiteral("c-1"), {entry})});
        WebPageView& view = pages.show(entry);
        QTRY_VERIFY_WITH_TIMEOUT(LiveSignIns::form(view), 20000);
        LiveSignIns::form(view)->nameField()->setText(QStringLiteral("ann"));
        LiveSignIns::form(view)->passwordField()->setText(QStringLiteral("right"));
        LiveSignIns::form(view)->signIn();
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), QStringLiteral("welcome ann"), 20000);
        // As a page column does, the page is shown again as soon as it is let go.
        connect(&pages.manager, &PageManager::pageChanged, &pages.manager,
                [&pages, entry](const QString& id) {
                    if (id == entry.id && !pages.manager.liveView(id))
                        pages.show(entry);
                });

        sent.clear();
        bool done = false;
        pages.manager.signOut(entry, [&done] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done && !sent.isEmpty(), 20000);
        QCOMPARE(sent.first(), QByteArray());
    }
};

BRINDLET_TEST(TestPageSignInsOnX11)
#include "tst_PageSignInsOnX11.moc"
