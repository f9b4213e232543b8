/*
 * Drives real engine pages against small sites on the loopback and checks what the page manager
 * does with their sign-ins, keys, downloads, failed loads, crashes and links. A test first builds
 * its site from a reply function, then the pages, and enters its page in the page-column setting
 * before it asks for a view, either directly or through a column. The manager's own limits run on
 * a clock the test moves by hand, while whatever the engine does takes real time and is awaited
 * with signal spies or polling. A title usually tells what the site answered, as the sign-in site
 * puts the user's name there.
 */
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

#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>
#include <csignal>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// A site on the loopback with an HTML form sign-in: POST /login sets a session cookie, and every
// page says who is signed in.
LoopbackSite signInSite() {
    // The site keeps no state: the cookie's value is the user's name itself, so a page is signed
    // in exactly as long as its store still sends the cookie.
    return LoopbackSite([](const LoopbackSite::Request& request, const LoopbackSite::Reply& reply) {
        QByteArray who = "nobody";
        const QByteArray cookie = request.header("cookie");
        // Skips the 8 characters of "session=" and cuts at the next semicolon: "session=ada; x=1"
        // gives "ada".
        if (cookie.contains("session="))
            who = cookie.mid(cookie.indexOf("session=") + 8).split(';').first().trimmed();
        QByteArray extra;
        if (request.head.startsWith("POST /login")) {
            // The sign-in request comes without the new cookie, so the name is taken from the
            // form: "user=ada" gives "ada", and the reply to the POST already has the right title.
            who = request.body.mid(request.body.indexOf("user=") + 5).split('&').first();
            extra = "Set-Cookie: session=" + who + "; Path=/\r\n";
        }
        // The two links are blocks of 150 pixels stacked from the top, and clicksReachTheHandOff
        // relies on their heights and order to hit them by position. The form has no button; tests
        // submit it by script, with "ada" unless they change the field.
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
    using LivePageManager::LivePageManager;
    // Makes or finds the page's view and waits until its load has ended. A page that is already
    // loaded comes back at once without a new request, so repeated calls give the same page. The
    // result of the wait is dropped: after 20 seconds the page is returned as it is, and the
    // caller's check of the title has to notice.
    QWebEnginePage& load(const PageEntry& entry) {
        auto& view = static_cast<WebPageView&>(manager.view(entry));
        QWebEnginePage* page = view.webView()->page();
        // An empty address means that the first load has not got going yet, which isLoading()
        // alone would take for a finished one.
        if (page->isLoading() || page->url().isEmpty()) {
            QSignalSpy finished(page, &QWebEnginePage::loadFinished);
            finished.wait(20000);
        }
        return *page;
    }

    // Reloads before reading the title. The old title would still name the user after the cookie
    // is gone; only a fresh answer shows what the store sends now.
    static QString title(QWebEnginePage& page) {
        QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
        page.triggerAction(QWebEnginePage::Reload);
        finished.wait(20000);
        return page.title();
    }
};

// A page column's view over the page manager, in a window of its own.
struct ShownColumn {
    ShownColumn(LivePages& pages, const QString& columnID)
        : controller(
              std::make_shared<PageColumnController>(pages.manager, pages.settings, pages.shell, columnID)) {
        window.resize(400, 300);
        // The window becomes the parent of the column's view; without a shown parent the view and
        // its error label would never count as visible.
        controller->view()->setParent(&window);
        controller->view()->resize(400, 300);
        window.show();
    }
    // Looks the label up by its object name and gives null if the column has none of that name, so
    // the name here must match the column's.
    const QLabel* error() const {
        return controller->view()->findChild<QLabel*>(QStringLiteral("page.error"));
    }

    std::shared_ptr<PageColumnController> controller;
    // Declared after the controller and so destroyed before it, taking along the column's view,
    // which is its child by then.
    QWidget window;
};

} // namespace

// Each test has its own site and its own pages, so cookies, settings and opened addresses do not
// carry over from one to the next.
class TestPagesOnX11 : public QObject {
    Q_OBJECT

private slots:
    void signInStaysWithItsStore() {
        const LoopbackSite site = signInSite();
        LivePages pages;
        // The first two pages use the common store; the third, with true as its last argument, has
        // one of its own.
        const PageEntry shared = page(QStringLiteral("p-1"), site.address());
        const PageEntry second = page(QStringLiteral("p-2"), site.address() + QStringLiteral("inbox"));
        const PageEntry own = page(QStringLiteral("p-3"), site.address(), true);
        pages.settings.set(Setting::pageColumns(),
                           {PageColumn(QStringLiteral("c-1"), {shared, second, own})});

        QWebEnginePage& sharedPage = pages.load(shared);
        QCOMPARE(sharedPage.title(), QStringLiteral("nobody"));
        // The spy has to exist before the script submits the form, as it counts only the loads
        // that end after it was made.
        QSignalSpy signedIn(&sharedPage, &QWebEnginePage::loadFinished);
        sharedPage.runJavaScript(QStringLiteral("document.forms[0].submit()"));
        QVERIFY(signedIn.wait(20000));
        QCOMPARE(sharedPage.title(), QStringLiteral("ada"));

        // The second page is first loaded after the sign-in and is signed in too, because the
        // cookie belongs to the store and its path covers the whole site.
        QCOMPARE(pages.load(second).title(), QStringLiteral("ada"));
        QCOMPARE(pages.load(own).title(), QStringLiteral("nobody"));
        QSignalSpy ownSignedIn(&pages.load(own), &QWebEnginePage::loadFinished);
        // Another name than in the common store, so that a mix-up of the two stores would show in
        // the title.
        pages.load(own).runJavaScript(QStringLiteral("document.forms[0].user.value = 'grace'; "
                                                     "document.forms[0].submit()"));
        QVERIFY(ownSignedIn.wait(20000));

        bool done = false;
        pages.manager.signOut(shared, [&] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        // Signing out one page also lets go of the other page on the same store. The load below
        // therefore makes a new view and asks the site again, instead of finding the old title.
        QVERIFY(!pages.manager.liveView(second.id));
        QCOMPARE(pages.load(second).title(), QStringLiteral("nobody"));
        QCOMPARE(LivePages::title(pages.load(own)), QStringLiteral("grace"));
    }

    void releasedRendererExits() {
        const LoopbackSite site = signInSite();
        LivePages pages;
        // With room for one running page, loading the second makes the manager let go of the
        // first.
        pages.settings.set(Setting::pagesKeepRunning(), qint64(1));
        // Own stores, so the two pages never share a renderer.
        const PageEntry first = page(QStringLiteral("p-1"), site.address(), true);
        const PageEntry second = page(QStringLiteral("p-2"), site.address(), true);
        pages.settings.set(Setting::pageColumns(), {PageColumn(QStringLiteral("c-1"), {first, second})});
        // Kept now, since the engine page that knows its process is gone once the view is
        // released.
        const qint64 pid = pages.load(first).renderProcessPid();
        QVERIFY(pid > 0);
        QVERIFY(QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)));
        // Moves time on between the two loads, so that they do not happen at the same moment of
        // the manual clock.
        pages.clock.advance(1);
        pages.load(second);
        QVERIFY(!pages.manager.liveView(first.id));
        // The process ends some time after the view is gone, so this polls. An exited process
        // stays listed in /proc until its parent has collected it, so this waits for that as well.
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
        // The engine's input goes to the view's focus proxy, a widget that may appear only after
        // the view is shown. Keys and clicks are sent there, not to the outer view.
        QTRY_VERIFY(view->focusProxy());
        QSignalSpy started(&loaded, &QWebEnginePage::loadStarted);
        QTest::keyClick(view->focusProxy(), Qt::Key_R, Qt::ControlModifier);
        // The load may already have started while the key was being sent; wait() alone would then
        // wait for a second start.
        QVERIFY(started.count() > 0 || started.wait(5000));
    }

    // A server's error answer with a body is the site's page; only a load that brought no page
    // shows the column's error.
    void httpAnswersArePages_data() {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("refused");
        QTest::newRow("404 with a body") << QByteArray("404 Not Found") << false;
        QTest::newRow("500 with a body") << QByteArray("500 Internal Server Error") << false;
        // The status stays empty because this row never reaches the site.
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
            // Listening takes a free port, and leaving the block closes it again, so the address
            // points to a port where nothing listens and the connection is refused.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            address = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
        }
        LivePages pages;
        const PageEntry entry = page(QStringLiteral("p-1"), address);
        pages.settings.set(Setting::pageColumns(), {PageColumn(QStringLiteral("c-1"), {entry})});
        PageView& view = pages.manager.view(entry);
        // The view is made and watched before the column exists, so the end of its first load
        // cannot be missed.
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
        // The error label and the page take turns: exactly one of them is visible, whether the
        // load brought a page or not.
        QCOMPARE(error->isVisible(), refused);
        QCOMPARE(view.widget()->isVisible(), !refused);
        if (!refused)
            QCOMPARE(view.title(), QStringLiteral("site's own ") + QString::fromLatin1(status));
        else
            QCOMPARE(view.lastError, std::optional(QStringLiteral("The server refused the connection.")));
    }

    // A file the user clicked goes to the browser; one a script asks for long after the last
    // click goes nowhere. The engine saves neither.
    void fileLinksGoToTheBrowserAfterAClick() {
        int fileRequests = 0;
        const LoopbackSite site([&fileRequests](const LoopbackSite::Request& request,
                                                const LoopbackSite::Reply& reply) {
            if (request.path() == "/report.pdf") {
                ++fileRequests;
                // Written out by hand because the attachment header makes the engine offer a
                // download instead of showing a page. The length of 8 is that of "%PDF-1.4".
                reply("HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\n"
                      "Content-Disposition: attachment; filename=report.pdf\r\n"
                      "Connection: close\r\nContent-Length: 8\r\n\r\n%PDF-1.4");
                return;
            }
            reply(
                LoopbackSite::page("<html><head><title>files</title></head><body style='margin:0'>"
                                   "<a href='/report.pdf' style='display:block;height:100vh'"
                                   " onmousemove='if (document.title == \"files\") document.title = \"felt\"'"
                                   " onmousedown='document.title = \"pressed\"'>report</a></body></html>"));
        });
        LivePages pages;
        pages.clock.advance(100);
        const PageEntry entry = page(QStringLiteral("p-1"), site.address());
        pages.settings.set(Setting::pageColumns(), {PageColumn(QStringLiteral("c-1"), {entry})});
        QWebEnginePage& loaded = pages.load(entry);
        QWidget* view = pages.manager.liveView(entry.id)->widget();
        view->resize(400, 400);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QTRY_VERIFY(view->focusProxy());
        // The pointer moves over the page until the page feels it; then one click, one file.
        int moves = 0;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // The position alternates between x 101 and 100, so that each try is a real
                // movement and not a repeat of the same point.
                if (loaded.title() != u"felt")
                    QTest::mouseMove(view->focusProxy(), QPoint(100 + ++moves % 2, 100));
                return loaded.title() == u"felt";
            }(),
            10000);
        // Clicked once and not retried, as a second click would ask for the file again and spoil
        // the count below.
        QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.title(), QStringLiteral("pressed"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            pages.handOff.opened(),
            QStringList{QStringLiteral("open: ") + site.address() + QStringLiteral("report.pdf")}, 20000);
        // The engine asked once, which is how it learned that the link is a file; the hand-off
        // only notes the address and fetches nothing.
        QCOMPARE(fileRequests, 1);

        // Puts time between the click and the script's request, so that the click no longer
        // accounts for it.
        pages.clock.advance(15);
        QSignalSpy offered(loaded.profile(), &QWebEngineProfile::downloadRequested);
        loaded.runJavaScript(QStringLiteral("location.href = '/report.pdf'"));
        QVERIFY(offered.wait(20000));
        // Lets work queued by the offer run first, so that a late hand-off would still be seen by
        // the checks below.
        QCoreApplication::processEvents();
        // The second request did reach the site, yet the list of opened addresses still has only
        // the one from the click.
        QCOMPARE(fileRequests, 2);
        QCOMPARE(pages.handOff.opened().size(), 1);
        // Nothing reached the disk: no file in the store's folders, none in the download folder.
        QDirIterator files(pages.data.path(), {QStringLiteral("report*")}, QDir::Files,
                           QDirIterator::Subdirectories);
        QVERIFY(!files.hasNext());
        QCOMPARE(loaded.url(), QUrl(site.address()));
    }

    // A server that never answers: after a minute the load ends with a reason.
    void aLoadWithoutAnswerTimesOut() {
        bool asked = false;
        // The reply function is never called, so the request stays open and only the manager's
        // limit can end the load.
        const LoopbackSite site(
            [&asked](const LoopbackSite::Request&, const LoopbackSite::Reply&) { asked = true; });
        // With the windows of pages, as in the app.
        LivePages pages(LivePageParts{.popups = true});
        const PageEntry entry = page(QStringLiteral("p-1"), site.address());
        pages.settings.set(Setting::pageColumns(), {PageColumn(QStringLiteral("c-1"), {entry})});
        // The column makes the page's view, whose first load waits for its answer.
        ShownColumn column(pages, QStringLiteral("c-1"));
        // The clock must not move before the request has arrived, or the time would pass before
        // the load is under way.
        QTRY_VERIFY_WITH_TIMEOUT(asked, 20000);
        PageView& view = *pages.manager.liveView(entry.id);
        // Checks both sides of the limit: one step short of it the page still loads without an
        // error, and the last step ends the load.
        pages.clock.advance(PageManager::loadTimeout - 1);
        QVERIFY(view.isLoading());
        QVERIFY(!view.lastError);
        pages.clock.advance(1);
        QTRY_VERIFY_WITH_TIMEOUT(!view.isLoading(), 20000);
        QCOMPARE(view.lastError, std::optional(QStringLiteral("The request timed out.")));
        QTRY_VERIFY(column.error()->isVisible());
        QVERIFY(column.error()->text().contains(QStringLiteral("timed out")));
        QVERIFY(QTest::qWaitForWindowExposed(&column.window));
        QVERIFY(column.window.grab().save(artifactsPath(QStringLiteral("page-timed-out.png"))));
    }

    // Three renderer crashes during loads: the page gives up and says so, whatever the engine
    // reports of the load that died with the renderer.
    void rendererThatKeepsCrashingGivesUp() {
        int pageRequests = 0;
        const LoopbackSite site(
            [&pageRequests](const LoopbackSite::Request& request, const LoopbackSite::Reply& reply) {
                // The picture never comes, so the page is still loading when its renderer goes.
                if (request.path() != "/")
                    return;
                // Counts only the page itself, not its picture, so the number equals the loads
                // started so far.
                ++pageRequests;
                reply(LoopbackSite::page("<html><body><img src='/slow'></body></html>"));
            });
        LivePages pages;
        const PageEntry entry = page(QStringLiteral("p-1"), site.address());
        pages.settings.set(Setting::pageColumns(), {PageColumn(QStringLiteral("c-1"), {entry})});
        auto& view = static_cast<WebPageView&>(pages.manager.view(entry));
        ShownColumn column(pages, QStringLiteral("c-1"));
        QWebEnginePage* engine = view.webView()->page();
        qint64 killed = 0;
        for (int crash = 1; crash <= 3; ++crash) {
            // Each round waits for the load that follows the crash before: in round 2 that is the
            // second page request, still loading, in a process other than the one killed. Without
            // the last condition the old process number could be taken again and the signal sent
            // to a process that is gone.
            QTRY_VERIFY_WITH_TIMEOUT(pageRequests == crash && view.isLoading() &&
                                         engine->renderProcessPid() > 0 &&
                                         engine->renderProcessPid() != killed,
                                     20000);
            killed = engine->renderProcessPid();
            // New spies in each round, made before the kill, so that signals of earlier rounds do
            // not count.
            QSignalSpy crashed(&view, &PageView::crashed);
            QSignalSpy ended(&view, &PageView::loadEnded);
            QCOMPARE(::kill(pid_t(killed), SIGKILL), 0);
            QVERIFY(crashed.wait(20000));
            // Only the third crash has to end the load, since the page is loaded again after the
            // first two. The end may come before the crash signal has been waited for, hence the
            // look at the count first.
            if (crash == 3)
                QVERIFY(ended.count() > 0 || ended.wait(20000));
        }
        QCOMPARE(view.lastError, std::optional(PageManager::stoppedWorking));
        QTRY_VERIFY(column.error()->isVisible());
        QVERIFY(column.error()->text().endsWith(PageManager::stoppedWorking));
    }

    void clicksReachTheHandOff_data() {
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("opened");
        // The heights fall into the two blocks of 150 pixels: 40 lies in the first link, 190 in
        // the second.
        QTest::newRow("allowed app link") << 40 << "open: zoommtg://join";
        QTest::newRow("another host") << 190 << "open: http://localhost/elsewhere";
    }
    void clicksReachTheHandOff() {
        QFETCH(int, y);
        QFETCH(QString, opened);
        const LoopbackSite site = signInSite();
        LivePages pages;
        // The address ends with a slash, which the origin of an allowed app link goes without.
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
                // Clicks again until something was opened, as the page may not take the first
                // clicks. The same address can thus be opened more than once, so only the first
                // entry is compared.
                QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(40, y));
                return !pages.handOff.opened().isEmpty();
            }(),
            10000);
        QCOMPARE(pages.handOff.opened().first(), opened);
        // Neither link may lead the page itself away from the site.
        QCOMPARE(loaded.url(), QUrl(site.address()));
    }
};

// The class is declared in a .cpp file, so its generated meta-object code has to be included after
// it.
BRINDLET_TEST(TestPagesOnX11)
#include "tst_PagesOnX11.moc"
