#include "LivePageManager.h"
#include "LoopbackSite.h"
#include "TestRegistry.h"
#include "app/Environment/ServiceTrace.h"
#include "app/Pages/PageColumnController.h"
#include "app/Pages/PageManager.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/HandOff/InMemoryHandOff.h"
#include "web/Pages/EnginePageViews.h"
#include "web/Pages/PageWebView.h"
#include "web/Pages/WebPageView.h"
#include "web/Web/WebStores.h"

#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// A site on the loopback with an HTML form sign-in: POST /login sets a session cookie, and every
// page says who is signed in.
LoopbackSite signInSite() {
    return LoopbackSite([](const LoopbackSite::Request& request, const LoopbackSite::Reply& reply) {
        QByteArray who = "nobody";
        const QByteArray cookie = request.header("cookie");
        if (cookie.contains("session="))
            who = cookie.mid(cookie.indexOf("session=") + 8).split(';').first().trimmed();
        QByteArray extra;
        if (request.head.startsWith("POST /login")) {
            who = request.body.mid(request.body.indexOf("user=") + 5).split('&').first();
            extra = "Set-Cookie: session=" + who + "; Path=/\r\n";
        }
        reply(LoopbackSite::page(
            "<html><head><title>" + who +
                "</title></head><body>"
                "<a href='zoommtg://join' style='display:block;height:150px'>app</a>"
                "<a href='http://localhost/elsewhere' style='display:block;height:150px'>away</a>"
                "<form method=post action=/login><input name=user value=ada></form>"
                "</body></html>",
            "200 OK", extra));
    });
}

// The real engine behind the page manager, in private folders.
struct LivePages : LivePageManager {
    QWebEnginePage& load(const PageEntry& entry) {
        auto& view = static_cast<WebPageView&>(manager.view(entry));
        QWebEnginePage* page = view.webView()->page();
        if (page->isLoading() || page->url().isEmpty()) {
            QSignalSpy finished(page, &QWebEnginePage::loadFinished);
            finished.wait(20000);
        }
        return *page;
    }

    static QString title(QWebEnginePage& page) {
        QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
        page.triggerAction(QWebEnginePage::Reload);
        finished.wait(20000);
        return page.title();
    }
};

} // namespace

class TestPagesOnX11 : public QObject {
    Q_OBJECT

private slots:
    void signInStaysWithItsStore() {
        const LoopbackSite site = signInSite();
        LivePages pages;
        const PageEntry shared = page(QStringLiteral("p-1"), site.address());
        const PageEntry second = page(QStringLiteral("p-2"), site.address() + QStringLiteral("inbox"));
        const PageEntry own = page(QStringLiteral("p-3"), site.address(), true);
        pages.settings.set(Setting::pageColumns(),
                           {PageColumn(QStringLiteral("c-1"), {shared, second, own})});

        QWebEnginePage& sharedPage = pages.load(shared);
        QCOMPARE(sharedPage.title(), QStringLiteral("nobody"));
        QSignalSpy signedIn(&sharedPage, &QWebEnginePage::loadFinished);
        sharedPage.runJavaScript(QStringLiteral("document.forms[0].submit()"));
        QVERIFY(signedIn.wait(20000));
        QCOMPARE(sharedPage.title(), QStringLiteral("ada"));

        QCOMPARE(pages.load(second).title(), QStringLiteral("ada"));
        QCOMPARE(pages.load(own).title(), QStringLiteral("nobody"));
        QSignalSpy ownSignedIn(&pages.load(own), &QWebEnginePage::loadFinished);
        pages.load(own).runJavaScript(QStringLiteral("document.forms[0].user.value = 'grace'; "
                                                     "document.forms[0].submit()"));
        QVERIFY(ownSignedIn.wait(20000));

        bool done = false;
        pages.manager.signOut(shared, [&] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        QVERIFY(!pages.manager.liveView(second.id));
        QCOMPARE(pages.load(second).title(), QStringLiteral("nobody"));
        QCOMPARE(LivePages::title(pages.load(own)), QStringLiteral("grace"));
    }

    void releasedRendererExits() {
        const LoopbackSite site = signInSite();
        LivePages pages;
        pages.settings.set(Setting::pagesKeepRunning(), qint64(1));
        // Own stores, so the two pages never share a renderer.
        const PageEntry first = page(QStringLiteral("p-1"), site.address(), true);
        const PageEntry second = page(QStringLiteral("p-2"), site.address(), true);
        pages.settings.set(Setting::pageColumns(), {PageColumn(QStringLiteral("c-1"), {first, second})});
        const qint64 pid = pages.load(first).renderProcessPid();
        QVERIFY(pid > 0);
        QVERIFY(QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)));
        pages.clock.advance(1);
        pages.load(second);
        QVERIFY(!pages.manager.liveView(first.id));
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)), 20000);
    }

    void reloadKeyStaysInThePage() {
        const LoopbackSite site = signInSite();
        LivePages pages;
        const PageEntry entry = page(QStringLiteral("p-1"), site.address());
        pages.settings.set(Setting::pageColumns(), {PageColumn(QStringLiteral("c-1"), {entry})});
        QWebEnginePage& loaded = pages.load(entry);
        QWidget* view = pages.manager.liveView(entry.id)->widget();
        view->resize(400, 300);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QTRY_VERIFY(view->focusProxy());
        QSignalSpy started(&loaded, &QWebEnginePage::loadStarted);
        QTest::keyClick(view->focusProxy(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(started.count() > 0 || started.wait(5000));
    }

    // A server's error answer with a body is the site's page; only a load that brought no page
    // shows the column's error.
    void httpAnswersArePages_data() {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("refused");
        QTest::newRow("404 with a body") << QByteArray("404 Not Found") << false;
        QTest::newRow("500 with a body") << QByteArray("500 Internal Server Error") << false;
        QTest::newRow("refused connection") << QByteArray() << true;
    }
    void httpAnswersArePages() {
        QFETCH(QByteArray, status);
        QFETCH(bool, refused);
        const LoopbackSite site([status](const LoopbackSite::Request&, const LoopbackSite::Reply& reply) {
            reply(LoopbackSite::page("<html><head><title>site's own " + status + "</title></head></html>",
                                     status));
        });
        QString address = site.address();
        if (refused) {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            address = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
        }
        LivePages pages;
        const PageEntry entry = page(QStringLiteral("p-1"), address);
        pages.settings.set(Setting::pageColumns(), {PageColumn(QStringLiteral("c-1"), {entry})});
        PageView& view = pages.manager.view(entry);
        QSignalSpy ended(&view, &PageView::loadEnded);
        const auto column = std::make_shared<PageColumnController>(pages.manager, pages.settings, pages.shell,
                                                                   QStringLiteral("c-1"));
        QWidget window;
        window.resize(400, 300);
        column->view()->setParent(&window);
        column->view()->resize(400, 300);
        window.show();
        QVERIFY(ended.wait(20000));

        const auto* error = column->view()->findChild<QLabel*>(QStringLiteral("page.error"));
        QVERIFY(error);
        QCOMPARE(error->isVisible(), refused);
        QCOMPARE(view.widget()->isVisible(), !refused);
        if (!refused)
            QCOMPARE(view.title(), QStringLiteral("site's own ") + QString::fromLatin1(status));
    }

    void clicksReachTheHandOff_data() {
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("opened");
        QTest::newRow("allowed app link") << 40 << "open: zoommtg://join";
        QTest::newRow("another host") << 190 << "open: http://localhost/elsewhere";
    }
    void clicksReachTheHandOff() {
        QFETCH(int, y);
        QFETCH(QString, opened);
        const LoopbackSite site = signInSite();
        LivePages pages;
        const QString origin = site.address().chopped(1);
        pages.settings.set(Setting::pagesAllowedAppLinks(),
                           {AllowedAppLink(origin, QStringLiteral("zoommtg"))});
        const PageEntry entry = page(QStringLiteral("p-1"), site.address());
        pages.settings.set(Setting::pageColumns(), {PageColumn(QStringLiteral("c-1"), {entry})});
        QWebEnginePage& loaded = pages.load(entry);
        QWidget* view = pages.manager.liveView(entry.id)->widget();
        view->resize(400, 400);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QTRY_VERIFY(view->focusProxy());
        // App links come to our decision although the engine launches no other app itself.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(40, y));
                return !pages.handOff.opened().isEmpty();
            }(),
            10000);
        QCOMPARE(pages.handOff.opened().first(), opened);
        QCOMPARE(loaded.url(), QUrl(site.address()));
    }
};

BRINDLET_TEST(TestPagesOnX11)
#include "tst_PagesOnX11.moc"
