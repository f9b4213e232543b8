#include "LoopbackSite.h"
#include "Reach.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "UnlockedKeyring.h"
#include "core/Displays/ScreenCoordinates.h"
#include "core/Pages/PopupPlacement.h"
#include "e2e/AppProcess.h"
#include "e2e/DataFolder.h"
#include "e2e/LoopbackSites.h"
#include "e2e/RemoteControl.h"
#include "remote/LineChannel.h"

#include <QByteArray>
#include <QColor>
#include <QDBusConnection>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRectF>
#include <QScopeGuard>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

// Xlib's macros (Bool, None) last, after every header that uses those names.
#include "e2e/XSession.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

using namespace brindlet::e2e;

// Page columns, their sign-ins and their windows, as a user meets them in the application.
class TestPagesEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus (dbus-run-session)");
        QTRY_VERIFY_WITH_TIMEOUT(!published(), 10000);
    }

    // A page column keeps its sign-in: typed into the page's form, it survives a quit and a new
    // start, because the page's cookies reach the disk before the application ends. Signing out
    // from the sidebar's menu then removes the cookies of that earlier run too, for good, while
    // another site of the same store keeps its own.
    void aPageKeepsItsSignInAcrossARestart() {
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        SignInSite site;
        const auto printRequests = qScopeGuard([&site] {
            if (QTest::currentTestFailed())
                qWarning().noquote() << "The site saw:" << site.requests;
        });
        PreferenceSite other;
        QVERIFY(showSiteAndOther(path, site.address(), other.address()));
        const QList<std::pair<QString, QString>> engine{
            {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")}};
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        std::int64_t id = 1;
        const auto openPanel = [&](AppProcess& app) { return openedPanel(app, home.path(), engine, id); };

        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openPanel(app);
        QVERIFY2(channel, qPrintable(app.errors()));
        QTRY_VERIFY_WITH_TIMEOUT(site.saw(QStringLiteral("GET / HTTP/1.1 []")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(other.saw(QStringLiteral("GET / HTTP/1.1 []")), 30000);
        // The form fills the page: once the engine has loaded it, a click anywhere in it reaches
        // its field.
        std::optional<QPoint> inPage;
        QTRY_VERIFY_WITH_TIMEOUT((inPage = widgetCentre(*channel, id++, "page.web.p-site")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(site.saw(QStringLiteral("GET /shown HTTP/1.1 []")), 30000);
        // A click gives it the keyboard, yet keys that come before the view is ready for them
        // are lost: the click and a Shift, which types nothing, are given again until the page
        // names the Shift. Only then is the name typed, once.
        const KeyCode shift = XKeysymToKeycode(display.get(), XK_Shift_L);
        QElapsedTimer sinceTried;
        const auto takesKeys = [&] {
            if (site.saw(QStringLiteral("GET /key?Shift")))
                return true;
            if (!sinceTried.isValid() || sinceTried.elapsed() > 1000) {
                sinceTried.start();
                click(display.get(), *inPage);
                XTestFakeKeyEvent(display.get(), shift, True, CurrentTime);
                XTestFakeKeyEvent(display.get(), shift, False, CurrentTime);
                XSync(display.get(), False);
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(takesKeys(), 30000);
        type(display.get(), "ada\n");
        QTRY_VERIFY_WITH_TIMEOUT(site.saw(QStringLiteral("GET /shown HTTP/1.1 [session=ada]")), 30000);
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        QCOMPARE(app.process().exitCode(), 0);

        site.requests.clear();
        other.requests.clear();
        AppProcess again(home.path());
        const auto printAgainLog = logOnFailure(again);
        channel = openPanel(again);
        QVERIFY2(channel, qPrintable(again.errors()));
        QTRY_VERIFY_WITH_TIMEOUT(site.saw(QStringLiteral("GET / HTTP/1.1 [session=ada]")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(other.saw(QStringLiteral("GET / HTTP/1.1 [pref=dark]")), 30000);
        QRect panel;
        QTRY_VERIFY_WITH_TIMEOUT(!(panel = largestWindow(display.get())).isEmpty(), 10000);
        // Taken once the panel looks the same for half a second: the page has painted.
        const QImage shot = settledShot(display.get(), panel);
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(brindlet::test::artifactsPath(QStringLiteral("page-column.png"))));

        // Through the page's sidebar menu and its question.
        QVERIFY(signOutFromSidebar(display.get(), *channel, id, "sidebar.page:c-site", [&] {
            QVERIFY(rootImage(display.get())
                        .save(brindlet::test::artifactsPath(QStringLiteral("page-sign-out-question.png"))));
            site.requests.clear();
        }));
        // The page starts again without its sign-in.
        QTRY_VERIFY_WITH_TIMEOUT(site.saw(QStringLiteral("GET / HTTP/1.1 []")), 30000);
        again.terminate();
        QVERIFY(again.process().waitForFinished(30000));
        QCOMPARE(again.process().exitCode(), 0);

        // And stays signed out after the next start; the other site still has its cookie.
        site.requests.clear();
        other.requests.clear();
        AppProcess third(home.path());
        channel = openPanel(third);
        QVERIFY2(channel, qPrintable(third.errors()));
        QTRY_VERIFY_WITH_TIMEOUT(site.saw(QStringLiteral("GET / HTTP/1.1")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(other.saw(QStringLiteral("GET / HTTP/1.1")), 30000);
        // The page's first load, whatever the sidebar's icon asked before it.
        const auto firstPageLoad = [](const QStringList& requests) {
            const auto found = std::find_if(requests.cbegin(), requests.cend(), [](const QString& line) {
                return line.startsWith(QStringLiteral("GET / "));
            });
            return found == requests.cend() ? QString() : *found;
        };
        QCOMPARE(firstPageLoad(site.requests), QStringLiteral("GET / HTTP/1.1 []"));
        QCOMPARE(firstPageLoad(other.requests), QStringLiteral("GET / HTTP/1.1 [pref=dark]"));
        third.terminate();
        QVERIFY(third.process().waitForFinished(30000));
        // Three runs of the web engine, each ended: the test flavour kept to its own data
        // folder, the engine's own profile included, and left no folder of the release's.
        QCOMPARE(QDir(home.filePath(QStringLiteral("XDG_DATA_HOME")))
                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                     .filter(QStringLiteral("Brindlet")),
                 QStringList{QStringLiteral("Brindlet Test")});
    }

    // Rounds of a Sign Out, each run ended at once after the page started again, by SIGKILL or by
    // SIGTERM: no request after a Sign Out or after a restart carries a cookie of the site from
    // before it, nor does the page find a token of its storage from before it; the engine's
    // database and storage read after a run hold none, and the other site keeps its cookie and
    // storage throughout.
    void aSignOutHoldsThroughKillsAndRestarts() {
        BRINDLET_NEEDS_PYTHON3();
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        SerialCookieSite site;
        PreferenceSite other;
        const auto printRequests = qScopeGuard([&site, &home] {
            if (QTest::currentTestFailed())
                qWarning().noquote() << "The site saw:" << site.requests
                                     << "\nThe storage holds:" << storedSiteData(home.path());
        });
        const QString host = QStringLiteral("127.0.0.1");
        const QString otherHost = QStringLiteral("localhost");
        // Both of localStorage and IndexedDB hold the text.
        const auto inBoth = [](const QStringList& entries, const QString& text) {
            const QStringList holding = entries.filter(text);
            return std::any_of(holding.cbegin(), holding.cend(),
                               [](const QString& line) { return line.startsWith(u"Local Storage\t"); }) &&
                   std::any_of(holding.cbegin(), holding.cend(),
                               [](const QString& line) { return !line.startsWith(u"Local Storage\t"); });
        };
        // What a process left: none of the site's tokens up to `last`, the other site's kept.
        const auto storageProblem = [&](int last) {
            const QStringList stored = storedSiteData(home.path());
            const QStringList old = SerialCookieSite::tokensUpTo(siteEntries(stored, host).join(u'\n'), last);
            if (!old.isEmpty())
                return QStringLiteral("left after the Sign Out: ") + old.join(u' ');
            if (!inBoth(siteEntries(stored, otherHost), QStringLiteral("keptpref")))
                return QStringLiteral("the other site lost its storage:\n") + stored.join(u'\n');
            return QString();
        };
        QVERIFY(showSiteAndOther(path, site.address(), other.address()));
        const QList<std::pair<QString, QString>> engine{
            {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")},
            {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}};
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        std::int64_t id = 1;

        // Cookies up to this serial number were there before a Sign Out.
        int signedOut = 0;
        const QList<int> ends{SIGKILL, SIGTERM, SIGKILL, SIGTERM, 0};
        for (const int end : ends) {
            // Sign Outs of earlier runs, finished by this start at the latest.
            const int earlier = signedOut;
            site.requests.clear();
            other.requests.clear();
            AppProcess app(home.path());
            const auto printLog = logOnFailure(app);
            std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), engine, id);
            QVERIFY2(channel, qPrintable(app.errors()));
            QTRY_VERIFY_WITH_TIMEOUT(site.loaded(), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(!other.requests.isEmpty(), 30000);
            QCOMPARE(SerialCookieSite::upTo(site.pageRequest(), signedOut), QStringList());
            QCOMPARE(SerialCookieSite::tokensUpTo(site.loadedRequest(), signedOut), QStringList());
            if (signedOut > 0)
                QVERIFY2(other.requests.first().contains(QStringLiteral("pref=dark")),
                         qPrintable(other.requests.first()));
            if (end == 0) {
                app.terminate();
                QVERIFY(app.process().waitForFinished(30000));
                const QString problem = storageProblem(signedOut);
                QVERIFY2(problem.isEmpty(), qPrintable(problem));
                break;
            }

            // Once the engine has written this run's cookies to its database, as it does some time after.
            const int before = site.issued;
            const QString latest = QStringLiteral("127.0.0.1 c%1").arg(before);
            QTRY_VERIFY_WITH_TIMEOUT(storedCookies(home.path()).contains(latest), 90000);
            // And both sites' storage, which it writes some time after as well.
            QTRY_VERIFY_WITH_TIMEOUT(
                inBoth(siteEntries(storedSiteData(home.path()), host), QStringLiteral("tok%1").arg(before)) &&
                    inBoth(siteEntries(storedSiteData(home.path()), otherHost), QStringLiteral("keptpref")),
                90000);
            // The remote control lets an idle connection go.
            QVERIFY((channel = remoteChannel(home.path())));
            const qsizetype from = site.requests.size();
            QVERIFY(signOutFromSidebar(display.get(), *channel, id, "sidebar.page:c-site"));
            QTRY_VERIFY_WITH_TIMEOUT(site.loaded(from), 30000);
            QCOMPARE(SerialCookieSite::upTo(site.pageRequest(from), before), QStringList());
            QCOMPARE(SerialCookieSite::tokensUpTo(site.loadedRequest(from), before), QStringList());
            signedOut = before;
            if (end == SIGKILL) {
                app.process().kill();
                QVERIFY(app.process().waitForFinished(30000));
                const QString problem = storageProblem(earlier);
                QVERIFY2(problem.isEmpty(), qPrintable(problem));
                // Told, not asserted: the engine may not have written this run's removal yet; the
                // next start must not find it.
                const QStringList left = SerialCookieSite::tokensUpTo(
                    siteEntries(storedSiteData(home.path()), host).join(u'\n'), signedOut);
                qInfo().noquote() << "After the kill the storage holds from before the Sign Out:"
                                  << (left.isEmpty() ? QStringLiteral("nothing") : left.join(u' '));
                continue;
            }
            app.terminate();
            QVERIFY(app.process().waitForFinished(30000));
            QCOMPARE(app.process().exitCode(), 0);
            const QString problem = storageProblem(signedOut);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            const QStringList stored = storedCookies(home.path());
            QCOMPARE(
                SerialCookieSite::upTo(stored.filter(QStringLiteral("127.0.0.1 ")).join(u' '), signedOut),
                QStringList());
            QVERIFY2(stored.contains(QStringLiteral("localhost pref")), qPrintable(stored.join(u'\n')));
        }
    }

    // A Sign Out while the disk of the data folder is full holds: after the app quit while the disk
    // was full and room came back, the next start sends the site none of its cookies from before.
    void aSignOutOnAFullDiskHoldsAfterARestart() {
        QTemporaryDir home;
        const QString dataHome = home.filePath(QStringLiteral("XDG_DATA_HOME"));
        QVERIFY(QDir().mkpath(dataHome));
        brindlet::test::TemporaryVolume volume(dataHome, 40 << 20);
        BRINDLET_NEEDS_VOLUME(volume);
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        SerialCookieSite site;
        const auto printRequests = qScopeGuard([&site] {
            if (QTest::currentTestFailed())
                qWarning().noquote() << "The site saw:" << site.requests;
        });
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        showOnePage(values, QStringLiteral("Site"), site.address());
        QVERIFY(writeSettings(path, values));
        const QList<std::pair<QString, QString>> engine{
            {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")},
            {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}};
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        std::int64_t id = 1;

        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), engine, id);
        QVERIFY2(channel, qPrintable(app.errors()));
        QTRY_VERIFY_WITH_TIMEOUT(site.loaded(), 30000);
        // Once the engine has written the cookie to its database, as it does some time after.
        QTRY_VERIFY_WITH_TIMEOUT(storedCookies(home.path()).contains(QStringLiteral("127.0.0.1 c1")), 90000);
        // The remote control lets an idle connection go.
        QVERIFY((channel = remoteChannel(home.path())));
        QVERIFY(volume.fill());
        const int before = site.issued;
        const qsizetype from = site.requests.size();
        QVERIFY(signOutFromSidebar(display.get(), *channel, id, "sidebar.page:c-site"));
        QTRY_VERIFY_WITH_TIMEOUT(site.loaded(from), 30000);
        QCOMPARE(SerialCookieSite::upTo(site.pageRequest(from), before), QStringList());
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        QVERIFY(volume.makeRoom());

        site.requests.clear();
        AppProcess again(home.path());
        const auto printAgainLog = logOnFailure(again);
        channel = openedPanel(again, home.path(), engine, id);
        QVERIFY2(channel, qPrintable(again.errors()));
        QTRY_VERIFY_WITH_TIMEOUT(site.loaded(), 30000);
        QCOMPARE(SerialCookieSite::upTo(site.pageRequest(), before), QStringList());
        again.terminate();
        QVERIFY(again.process().waitForFinished(30000));
    }

    // A Remove Page while the disk of the data folder is full, and kept full, holds: the app quit
    // while it was full, room came back, and after the next run the engine's database holds none of
    // the page's cookies from before, while the other page keeps its own.
    void removePageOnAFullDiskHoldsAfterARestart() {
        BRINDLET_NEEDS_PYTHON3();
        QTemporaryDir home;
        const QString dataHome = home.filePath(QStringLiteral("XDG_DATA_HOME"));
        QVERIFY(QDir().mkpath(dataHome));
        brindlet::test::TemporaryVolume volume(dataHome, 40 << 20);
        BRINDLET_NEEDS_VOLUME(volume);
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        SerialCookieSite site;
        PreferenceSite other;
        const auto printRequests = qScopeGuard([&site, &home] {
            if (QTest::currentTestFailed())
                qWarning().noquote() << "The site saw:" << site.requests
                                     << "\nThe cookies:" << storedCookies(home.path());
        });
        QVERIFY(showSiteAndOther(path, site.address(), other.address()));
        const QList<std::pair<QString, QString>> engine{
            {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")},
            {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}};
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        std::int64_t id = 1;

        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), engine, id);
        QVERIFY2(channel, qPrintable(app.errors()));
        QTRY_VERIFY_WITH_TIMEOUT(site.loaded(), 30000);
        // Once the engine has written the cookies to its database, as it does some time after.
        QTRY_VERIFY_WITH_TIMEOUT(storedCookies(home.path()).contains(QStringLiteral("127.0.0.1 c1")) &&
                                     storedCookies(home.path()).contains(QStringLiteral("localhost pref")),
                                 90000);
        // The remote control lets an idle connection go.
        QVERIFY((channel = remoteChannel(home.path())));
        const int before = site.issued;
        {
            QVERIFY(volume.fill());
            const KeptFull full(volume);
            // Open in Browser, Reload Icon, Edit…, Sign Out…, Group With, Remove Page.
            QVERIFY(chooseFromSidebarMenu(display.get(), *channel, id, "sidebar.page:c-site", 6));
            QTRY_VERIFY_WITH_TIMEOUT(widgetHidden(*channel, id++, "sidebar.page:c-site"), 10000);
            app.terminate();
            QVERIFY(app.process().waitForFinished(30000));
        }
        QVERIFY(volume.makeRoom());

        site.requests.clear();
        other.requests.clear();
        AppProcess again(home.path());
        const auto printAgainLog = logOnFailure(again);
        channel = openedPanel(again, home.path(), engine, id);
        QVERIFY2(channel, qPrintable(again.errors()));
        QTRY_VERIFY_WITH_TIMEOUT(!other.requests.isEmpty(), 30000);
        QCOMPARE(SerialCookieSite::upTo(site.pageRequest(), before), QStringList());
        again.terminate();
        QVERIFY(again.process().waitForFinished(30000));
        const QStringList stored = storedCookies(home.path());
        QCOMPARE(SerialCookieSite::upTo(stored.filter(QStringLiteral("127.0.0.1 ")).join(u' '), before),
                 QStringList());
        QVERIFY2(stored.contains(QStringLiteral("localhost pref")), qPrintable(stored.join(u'\n')));
    }

    // A page in the open panel opens a window on a click. Under a window manager its frame lies
    // beside the page where the popup placement puts it, and it stays above the panel, also after a
    // click back into the panel and after the panel was closed and opened again.
    void aPanelPagesWindowShowsAboveThePanel() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        Display* const d = display.get();
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));

        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        // One window for the first click; later clicks open nothing more.
        const LoopbackSite site([](const LoopbackSite::Request& request, const LoopbackSite::Reply& reply) {
            if (request.path() == "/login")
                reply(LoopbackSite::page("<html><head><title>sign in</title></head>"
                                         "<body style='margin:0;background:#1a73e8;color:white'>"
                                         "<h1>Sign in</h1></body></html>"));
            else
                reply(LoopbackSite::page("<html><body style='margin:0;height:100vh;background:#2a6'><script>"
                                         "var w = null; document.body.onclick = function () {"
                                         "  if (!w) w = window.open('/login'); };</script></body></html>"));
        });
        QJsonObject values = settings(path);
        const QString host = QStringLiteral("127.0.0.1");
        showOnePage(values, QStringLiteral("Site"), site.address({}, host));
        QVERIFY(writeSettings(path, values));
        const QList<std::pair<QString, QString>> engine{
            {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")}};
        std::int64_t id = 1;
        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), engine, id);
        QVERIFY2(channel, qPrintable(app.errors()));
        const std::optional<QRect> page = widgetRect(*channel, id++, "page.web.p-site");
        QVERIFY(page);

        // Until the page has run its script a click opens nothing: it is clicked now and then.
        // Once its window is gone the window is found again by its title, as when Qt makes its native
        // window anew.
        Window popup = 0;
        const auto found = [&] {
            const QList<Window> clients = stackedClients(d);
            if (popup && clients.contains(popup))
                return true;
            for (Window client : clients)
                if (windowName(d, client).startsWith(host))
                    popup = client;
            return popup != 0 && clients.contains(popup);
        };
        QElapsedTimer sinceClick;
        const auto opened = [&] {
            if (found())
                return true;
            if (!sinceClick.isValid() || sinceClick.elapsed() >= 1000) {
                sinceClick.start();
                click(d, page->center());
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(opened(), 30000);
        Window panel = 0;
        for (Window client : stackedClients(d))
            if (client != popup && clientRect(d, client).contains(page->center()))
                panel = client;
        QVERIFY(panel);
        const auto abovePanel = [&] {
            found();
            const QList<Window> stack = stackedClients(d);
            return stack.indexOf(popup) > stack.indexOf(panel);
        };

        // The placement works in the application's coordinates (y up from the screen's bottom).
        const QRect screen = clientRect(d, DefaultRootWindow(d));
        const brindlet::ScreenCoordinates coordinates{QRectF(screen)};
        const auto placed = [&]() -> std::optional<QRect> {
            found();
            const std::optional<QRect> frame = frameOnRoot(d, popup);
            if (!frame)
                return std::nullopt;
            return coordinates
                .toQt(brindlet::PopupPlacement::frame(QSizeF(frame->size()),
                                                      coordinates.fromQt(QRectF(*page)),
                                                      coordinates.fromQt(QRectF(screen))))
                .toRect();
        };
        // What was on screen when the window is not where it belongs.
        const auto seen = [&] {
            const QRect pageNow = widgetRect(*channel, id++, "page.web.p-site").value_or(QRect());
            const QRect programs = widgetRect(*channel, id++, "page.popup").value_or(QRect());
            QString text;
            QDebug(&text) << "window" << popup << "frame" << frameOnRoot(d, popup).value_or(QRect())
                          << "placed" << placed().value_or(QRect()) << "client" << clientRect(d, popup)
                          << "page" << *page << "now" << pageNow << "as the program has it" << programs
                          << "stacking" << stackedClients(d) << "panel" << panel;
            return text;
        };
        const auto placedRight = [&] {
            const std::optional<QRect> belongs = placed();
            return belongs && frameOnRoot(d, popup) == belongs;
        };
        if (!QTest::qWaitFor(placedRight, 10000))
            QFAIL(qPrintable(QStringLiteral("not where it belongs: ") + seen()));
        // Raised over the panel by the window manager, which may come to it after the placement.
        if (!QTest::qWaitFor(abovePanel, 10000))
            QFAIL(qPrintable(QStringLiteral("not above the panel: ") + seen()));
        // The window has the keyboard within 10 s, or the failure says which window has it.
        const auto becomesActive = [&](Window window) {
            if (QTest::qWaitFor([&] { return rootWindowProperty(d, "_NET_ACTIVE_WINDOW") == window; }, 10000))
                return QString();
            return QStringLiteral("the active window %1: ").arg(rootWindowProperty(d, "_NET_ACTIVE_WINDOW")) +
                   seen();
        };
        // It takes the keyboard as it opens.
        if (const QString failure = becomesActive(popup); !failure.isEmpty())
            QFAIL(qPrintable(QStringLiteral("not active, ") + failure));

        // Back into the panel, away from the window: the panel takes the keyboard, the window stays on top.
        const QPoint inPanel = page->topLeft() + QPoint(20, 20);
        QVERIFY(!frameOnRoot(d, popup)->contains(inPanel));
        click(d, inPanel);
        if (const QString failure = becomesActive(panel); !failure.isEmpty())
            QFAIL(qPrintable(QStringLiteral("the panel not active after the click, ") + failure));
        QVERIFY(abovePanel());
        QCOMPARE(frameOnRoot(d, popup), placed());
        // Shown once its page has painted its blue.
        const QRect content = clientRect(d, popup);
        QTRY_VERIFY_WITH_TIMEOUT(rootImage(d).pixelColor(content.center()) == QColor(0x1a, 0x73, 0xe8),
                                 20000);
        QVERIFY(
            rootImage(d).save(brindlet::test::artifactsPath(QStringLiteral("page-popup-above-panel.png"))));

        // Closed and opened again, the panel comes back with the window still above it.
        QVERIFY(ask(*channel, id++, "panel.close").ok);
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("closed"),
                                  20000);
        QVERIFY(ask(*channel, id++, "panel.open").ok);
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"),
                                  20000);
        QTRY_VERIFY_WITH_TIMEOUT(stackedClients(d).contains(panel) && abovePanel(), 10000);
        QCOMPARE(frameOnRoot(d, popup), placed());
        QVERIFY(rootImage(d).save(
            brindlet::test::artifactsPath(QStringLiteral("page-popup-above-reopened-panel.png"))));

        // The window's frame is the window's: a click on its title bar, then on its close button,
        // keeps the panel. The app reads the clicks before the window manager's word to close the
        // window, so once the window is gone both have been seen.
        const QRect frame = *frameOnRoot(d, popup);
        const int title = clientRect(d, popup).top() - frame.top();
        QVERIFY(title > 0);
        click(d, QPoint(frame.left() + frame.width() / 3, frame.top() + title / 2));
        QTRY_COMPARE_WITH_TIMEOUT(rootWindowProperty(d, "_NET_ACTIVE_WINDOW"), popup, 10000);
        click(d, QPoint(frame.right() - title / 2 - 2, frame.top() + title / 2));
        QTRY_VERIFY_WITH_TIMEOUT(!stackedClients(d).contains(popup), 10000);
        QCOMPARE(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"));
    }

    void aLinkNothingOpensSaysSoAndThePanelStays_data() {
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("in the page") << QByteArray();
        QTest::newRow("in a new window") << QByteArray(" target='_blank'");
    }

    // On a desktop with no application for web links (the test's own, empty XDG folders), a page's
    // link to another site opens nothing: an alert says so, the panel stays open and still draws.
    void aLinkNothingOpensSaysSoAndThePanelStays() {
        QFETCH(QByteArray, target);
        // Under a window manager, as on a desktop.
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        WindowManagerSession windowManager;
        QVERIFY(windowManager.start(openbox));
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        const QString noApplications = home.filePath(QStringLiteral("XDG_DATA_DIRS"));
        QVERIFY(QDir().mkpath(noApplications));
        // The desktop's settings schemas and file types stay; only its applications are gone.
        for (const char* kept : {"glib-2.0", "mime"})
            QFile::link(QStringLiteral("/usr/share/") + QLatin1String(kept),
                        noApplications + QLatin1Char('/') + QLatin1String(kept));
        QString elsewhere;
        const LoopbackSite site(
            [&elsewhere, target](const LoopbackSite::Request&, const LoopbackSite::Reply& reply) {
                reply(LoopbackSite::page("<html><body style='margin:0'><a href='" + elsewhere.toUtf8() + "'" +
                                         target +
                                         " style='display:block;height:100vh;background:#2a6'>away</a>"
                                         "</body></html>"));
            });
        elsewhere = site.address(QStringLiteral("away"), QStringLiteral("localhost"));
        QJsonObject values = settings(path);
        showOnePage(values, QStringLiteral("Site"), site.address({}, QStringLiteral("127.0.0.1")));
        QVERIFY(writeSettings(path, values));
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        std::int64_t id = 1;
        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel =
            openedPanel(app, home.path(),
                        {{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")},
                         {QStringLiteral("XDG_DATA_DIRS"), noApplications}},
                        id);
        QVERIFY2(channel, qPrintable(app.errors()));
        std::optional<QRect> page;
        // Once the panel has slid down into sight.
        QTRY_VERIFY_WITH_TIMEOUT((page = widgetRect(*channel, id++, "page.web.p-site")) && page->top() >= 0,
                                 20000);
        // Until the page shows its link a click goes nowhere: it is clicked now and then.
        QElapsedTimer sinceClick;
        const auto alerted = [&] {
            if (widgetRect(*channel, id++, "dialog.alert"))
                return true;
            if (!sinceClick.isValid() || sinceClick.elapsed() >= 1000) {
                sinceClick.start();
                click(display.get(), page->center());
            }
            return false;
        };
        // The page once it shows its green link.
        QImage before;
        QTRY_VERIFY_WITH_TIMEOUT(
            (before = settledShot(display.get(), *page)).pixelColor(page->width() / 2, page->height() / 2) ==
                QColor(0x22, 0xaa, 0x66),
            30000);
        QTRY_VERIFY_WITH_TIMEOUT(alerted(), 30000);
        QCOMPARE(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"));
        const QString name =
            QStringLiteral("hand-off-nothing-opened%1.png").arg(target.isEmpty() ? "" : "-window");
        QVERIFY(rootImage(display.get()).save(brindlet::test::artifactsPath(name)));
        type(display.get(), "\n");
        QTRY_VERIFY_WITH_TIMEOUT(widgetHidden(*channel, id++, "dialog.alert"), 10000);
        QCOMPARE(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"));
        // The page draws as it did before the click.
        QCOMPARE(settledShot(display.get(), *page), before);
    }

    // Beside a page the panel's other columns draw only what changes: the search field's caret and
    // the key typed into it redraw the field and the list, not the whole panel window.
    void besideAPageTheColumnsRedrawOnlyWhatChanged() {
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        showOnePage(values, QStringLiteral("Site"),
                    QStringLiteral("data:text/html,") + QString::fromLatin1(QUrl::toPercentEncoding(
                                                            QStringLiteral("<body bgcolor=1a73e8></body>"))));
        values.insert(QStringLiteral("columns.visible"),
                      QJsonArray{QStringLiteral("clipboard"), QStringLiteral("page:c-site")});
        QVERIFY(writeSettings(path, values));
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        Display* const d = display.get();
        int damageEvent = 0;
        int damageError = 0;
        QVERIFY(XDamageQueryExtension(d, &damageEvent, &damageError));
        std::int64_t id = 1;
        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(
            app, home.path(), {{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")}}, id);
        const auto keepState = stateOnFailure(d, channel);
        QVERIFY2(channel, qPrintable(app.errors()));
        const std::optional<QRect> page = widgetRect(*channel, id++, "page.web.p-site");
        const std::optional<QRect> search = widgetRect(*channel, id++, "clipboard.search");
        QVERIFY(page && search);
        QTRY_VERIFY_WITH_TIMEOUT(screenshot(d, QRect(page->center(), QSize(1, 1))).pixelColor(0, 0) ==
                                     QColor(0x1a, 0x73, 0xe8),
                                 30000);
        // The pointer rests on the field before the watch, so that nothing is left to draw of its way.
        XTestFakeMotionEvent(d, 0, search->center().x(), search->center().y(), CurrentTime);
        XSync(d, False);
        const Damage damage = XDamageCreate(d, DefaultRootWindow(d), XDamageReportRawRectangles);
        QList<QRect> drawn;
        const auto takeDrawn = [&] {
            while (XPending(d)) {
                XEvent event;
                XNextEvent(d, &event);
                if (event.type != damageEvent + XDamageNotify)
                    continue;
                const XRectangle& area = reinterpret_cast<const XDamageNotifyEvent&>(event).area;
                drawn.append(QRect(area.x, area.y, area.width, area.height));
            }
        };
        // A new watch first reports the whole screen.
        XSync(d, False);
        takeDrawn();
        drawn.clear();
        click(d, search->center());
        type(d, "a");
        // What the X server reports drawn from the click on: the field's focus and key, then the caret's
        // blinks, two a second.
        const auto overField = [&] {
            return std::ranges::count_if(drawn, [&](const QRect& rect) { return rect.intersects(*search); });
        };
        const bool seen = QTest::qWaitFor(
            [&] {
                takeDrawn();
                return overField() >= 6;
            },
            20000);
        XDamageDestroy(d, damage);
        QVERIFY2(seen, qPrintable(QStringLiteral("%1 drawings over the field within 20 s").arg(overField())));
        // The page may draw itself anew, but what the field draws leaves the page alone.
        for (const QRect& rect : std::as_const(drawn)) {
            QString text;
            QDebug(&text) << "drawn" << rect << "over the field and the page" << *page;
            QVERIFY2(!rect.intersects(*search) || !rect.intersects(*page), qPrintable(text));
        }
    }

    void aRememberedSignInAnswersAfterARestart_data() {
        QTest::addColumn<bool>("emptyRefusal");
        QTest::newRow("refusal with a page") << false;
        QTest::newRow("refusal without a body") << true;
    }

    // A server's sign-in typed into the form over its page with Remember is kept in the desktop's
    // keyring (a gnome-keyring of the test's own); after a restart the keyring answers the server
    // and no form shows.
    void aRememberedSignInAnswersAfterARestart() {
        QFETCH(bool, emptyRefusal);
        QTemporaryDir keyringHome;
        const std::optional<QString> problem = brindlet::test::startUnlockedKeyring(keyringHome);
        BRINDLET_REQUIRE(!problem, qPrintable(problem.value_or(QString())));

        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        BasicSignInSite site(emptyRefusal);
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        showOnePage(values, QStringLiteral("Staff"), site.address());
        QVERIFY(writeSettings(path, values));
        const QList<std::pair<QString, QString>> engine{
            {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")},
            {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}};
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        std::int64_t id = 1;
        const auto openPanel = [&](AppProcess& app) { return openedPanel(app, home.path(), engine, id); };

        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openPanel(app);
        QVERIFY2(channel, qPrintable(app.errors()));
        std::optional<QPoint> name;
        QTRY_VERIFY_WITH_TIMEOUT((name = widgetCentre(*channel, id++, "page.signIn.name")), 20000);
        click(display.get(), *name);
        type(display.get(), "ann");
        const auto clickOn = [&](const char* widget) {
            const std::optional<QPoint> at = widgetCentre(*channel, id++, widget);
            if (at)
                click(display.get(), *at);
            return bool(at);
        };
        const auto clickOrSay = [&](const char* widget) {
            if (clickOn(widget))
                return true;
            qWarning().noquote() << "No" << widget << "; the site saw" << site.seen << ";"
                                 << shownTexts(*channel, id++);
            return false;
        };
        QVERIFY(clickOrSay("page.signIn.password"));
        type(display.get(), "palekettle42");
        QVERIFY(clickOrSay("page.signIn.remember"));
        QVERIFY(clickOrSay("page.signIn.button"));
        if (!QTest::qWaitFor([&] { return site.seen.contains(QStringLiteral("ann:palekettle42")); }, 20000))
            QFAIL(qPrintable(QStringLiteral("the site saw %1; %2")
                                 .arg(site.seen.join(QStringLiteral(", ")), shownTexts(*channel, id++))));
        // Kept once the signed-in page arrives, as another client of the keyring sees (a new one each
        // time, as each row has a keyring of its own); quitting waits for a pending write only a second.
        const auto kept = [] {
            QProcess search;
            search.start(QStandardPaths::findExecutable(QStringLiteral("secret-tool")),
                         {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("server"),
                          QStringLiteral("app.brindlet.Brindlet.test.page-sign-ins")});
            return search.waitForFinished(10000) && search.exitCode() == 0 &&
                   (search.readAllStandardOutput() + search.readAllStandardError()).contains("= index");
        };
        QTRY_VERIFY_WITH_TIMEOUT(kept(), 20000);
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        QCOMPARE(app.process().exitCode(), 0);
        QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(!file.open(QIODevice::ReadOnly) || !file.readAll().contains("palekettle42"));
        }

        site.seen.clear();
        AppProcess again(home.path());
        channel = openPanel(again);
        QVERIFY(channel);
        QTRY_VERIFY_WITH_TIMEOUT(site.seen.contains(QStringLiteral("ann:palekettle42")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(widgetHidden(*channel, id++, "page.signIn"), 10000);
    }
    // A Sign Out whose removal cannot be written down for the next start (a folder made in place
    // of the list, or the list made read-only while the program runs) says so on screen, and the
    // site's page waits; the quit still removes the site's cookies: the next start sends none from
    // before, and the engine's database, read after each run, holds none. A link in place of the
    // list is never written through: the Sign Out goes on and the file it points to stays as it was.
    void aSignOutThatCannotBeWrittenDownSaysSoAndHolds_data() {
        QTest::addColumn<QString>("blocker");
        QTest::newRow("a folder in place of the list") << QStringLiteral("folder");
        QTest::newRow("the list made read-only") << QStringLiteral("read-only");
        QTest::newRow("a link to the user's file in place of the list") << QStringLiteral("link");
    }
    void aSignOutThatCannotBeWrittenDownSaysSoAndHolds() {
        QFETCH(QString, blocker);
        BRINDLET_NEEDS_PYTHON3();
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        SerialCookieSite site;
        const auto printRequests = qScopeGuard([&site, &home] {
            if (QTest::currentTestFailed())
                qWarning().noquote() << "The site saw:" << site.requests
                                     << "\nThe cookies:" << storedCookies(home.path());
        });
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        showOnePage(values, QStringLiteral("Site"), site.address());
        QVERIFY(writeSettings(path, values));
        const QString list = QDir::cleanPath(
            QFileInfo(path).dir().filePath(QStringLiteral("../Web/Default/pending-removals.json")));
        const QString usersFile = home.filePath(QStringLiteral("my-words.txt"));
        const QByteArray usersWords = "words of the user's own\n";
        QVERIFY(brindlet::test::writeFile(usersFile, usersWords));
        // A file's modes do not hold root back: for root the list is made immutable instead.
        const bool asRoot = ::geteuid() == 0;
        const auto readOnly = [&](bool on) {
            if (!asRoot)
                return QFile::setPermissions(list, on ? QFileDevice::ReadOwner
                                                      : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            return QProcess::execute(QStringLiteral("chattr"),
                                     {on ? QStringLiteral("+i") : QStringLiteral("-i"), list}) == 0;
        };
        const auto unblock = qScopeGuard([&] {
            if (blocker == u"read-only")
                readOnly(false);
        });
        const QList<std::pair<QString, QString>> engine{
            {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")},
            {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}};
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        std::int64_t id = 1;

        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), engine, id);
        QVERIFY2(channel, qPrintable(app.errors()));
        QTRY_VERIFY_WITH_TIMEOUT(site.loaded(), 30000);
        // Once the engine has written the cookies to its database, as it does some time after.
        QTRY_VERIFY_WITH_TIMEOUT(storedCookies(home.path()).contains(QStringLiteral("127.0.0.1 c1")), 90000);
        QVERIFY(QFileInfo(list).isFile());
        if (blocker == u"folder") {
            QVERIFY(QFile::remove(list));
            QVERIFY(QDir().mkdir(list));
        } else if (blocker == u"read-only") {
            QVERIFY(readOnly(true));
        } else {
            QVERIFY(QFile::remove(list));
            QVERIFY(QFile::link(usersFile, list));
        }
        const bool told = blocker != u"link";

        // The remote control lets an idle connection go.
        QVERIFY((channel = remoteChannel(home.path())));
        const int before = site.issued;
        const qsizetype from = site.requests.size();
        QVERIFY(signOutFromSidebar(display.get(), *channel, id, "sidebar.page:c-site"));
        if (told) {
            const auto messageShown = [&] {
                return shownTexts(*channel, id++)
                    .contains(QStringLiteral("Website data could not be removed yet"));
            };
            QTRY_VERIFY_WITH_TIMEOUT(messageShown(), 20000);
            QVERIFY(rootImage(display.get())
                        .save(brindlet::test::artifactsPath(
                            QStringLiteral("page-sign-out-not-written-down.png"))));
            // The page waits for its removal to be written down.
            QCOMPARE(site.pageRequest(from), QString());
            std::optional<QRect> message;
            QTRY_VERIFY_WITH_TIMEOUT((message = widgetRect(*channel, id++, "dialog.alert")) &&
                                         focusedAt(display.get(), *message),
                                     10000);
            type(display.get(), "\n");
            QTRY_VERIFY_WITH_TIMEOUT(widgetHidden(*channel, id++, "dialog.alert"), 10000);
            QCOMPARE(site.pageRequest(from), QString());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(site.loaded(from), 30000);
            QCOMPARE(SerialCookieSite::upTo(site.pageRequest(from), before), QStringList());
        }
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        QCOMPARE(app.process().exitCode(), 0);
        const auto oldCookies = [&] {
            return SerialCookieSite::upTo(
                storedCookies(home.path()).filter(QStringLiteral("127.0.0.1 ")).join(u' '), before);
        };
        QCOMPARE(oldCookies(), QStringList());
        QCOMPARE(brindlet::test::readFile(usersFile), usersWords);

        site.requests.clear();
        AppProcess again(home.path());
        const auto printAgainLog = logOnFailure(again);
        channel = openedPanel(again, home.path(), engine, id);
        QVERIFY2(channel, qPrintable(again.errors()));
        QTRY_VERIFY_WITH_TIMEOUT(site.loaded(), 30000);
        QCOMPARE(SerialCookieSite::upTo(site.pageRequest(), before), QStringList());
        again.terminate();
        QVERIFY(again.process().waitForFinished(30000));
        QCOMPARE(oldCookies(), QStringList());
        QCOMPARE(brindlet::test::readFile(usersFile), usersWords);
    }

    // A Sign Out of All, from the settings window while no page uses the store, empties the store
    // of its folder. The page is shown again, signs in anew, the disk fills, and a Sign Out then
    // holds all the same: the page starts again without its cookies, and after a quit while the
    // disk was still full, the next start sends none from before and the engine's database holds
    // none.
    void aSignOutOnAFullDiskAfterASignOutOfAllHolds() {
        BRINDLET_NEEDS_PYTHON3();
        QTemporaryDir home;
        const QString dataHome = home.filePath(QStringLiteral("XDG_DATA_HOME"));
        QVERIFY(QDir().mkpath(dataHome));
        brindlet::test::TemporaryVolume volume(dataHome, 40 << 20);
        BRINDLET_NEEDS_VOLUME(volume);
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        SerialCookieSite site;
        const auto printRequests = qScopeGuard([&] {
            if (QTest::currentTestFailed())
                qWarning().noquote() << "The site saw:" << site.requests
                                     << "\nThe cookies:" << storedCookies(home.path());
        });
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        values.insert(QStringLiteral("pages.preload"), false);
        showOnePage(values, QStringLiteral("Site"), site.address());
        QVERIFY(writeSettings(path, values));
        const QList<std::pair<QString, QString>> engine{
            {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")},
            {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}};
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        std::int64_t id = 1;
        std::unique_ptr<brindlet::LineChannel> channel;
        {
            AppProcess first(home.path());
            const auto printLog = logOnFailure(first);
            channel = openedPanel(first, home.path(), engine, id);
            QVERIFY2(channel, qPrintable(first.errors()));
            QTRY_VERIFY_WITH_TIMEOUT(site.loaded(), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(storedCookies(home.path()).contains(QStringLiteral("127.0.0.1 c1")),
                                     90000);
            first.terminate();
            QVERIFY(first.process().waitForFinished(30000));
        }
        // The next run shows the clipboard alone: no page uses the store.
        QVERIFY(showOnly(path, QJsonArray{QStringLiteral("clipboard")}));

        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        channel = openedPanel(app, home.path(), engine, id);
        QVERIFY2(channel, qPrintable(app.errors()));
        const auto printState = stateOnFailure(display.get(), channel);
        const auto clickOn = [&](const char* name) {
            std::optional<QPoint> at;
            if (!QTest::qWaitFor([&] { return bool(at = widgetCentre(*channel, id++, name)); }, 10000))
                return false;
            click(display.get(), *at);
            return true;
        };
        const auto paneShown = [&](const char* title) {
            return shownTexts(*channel, id++)
                .contains(QStringLiteral("settings.header.title: \"%1\"").arg(QLatin1String(title)));
        };
        // Settings, Pages, Advanced, Sign Out…, and the question's default button.
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"),
                                  10000);
        QVERIFY(clickOn("sidebar.settings"));
        QTRY_VERIFY_WITH_TIMEOUT(paneShown("General"), 10000);
        QVERIFY(clickOn("settings.pane.pages"));
        QTRY_VERIFY_WITH_TIMEOUT(paneShown("Pages"), 10000);
        QVERIFY(clickOn("settings.advancedBar"));
        // The button lies below the window's fold: the wheel brings it up, a notch at a time.
        std::optional<QRect> window;
        QVERIFY((window = widgetRect(*channel, id++, "settings")));
        std::optional<QRect> button;
        const auto buttonShown = [&] {
            if ((button = widgetRect(*channel, id++, "pages.signOut")) && window->contains(*button))
                return true;
            XTestFakeMotionEvent(display.get(), 0, window->center().x(), window->center().y(), CurrentTime);
            XTestFakeButtonEvent(display.get(), 5, True, CurrentTime);
            XTestFakeButtonEvent(display.get(), 5, False, CurrentTime);
            XSync(display.get(), False);
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(buttonShown(), 10000);
        click(display.get(), button->center());
        std::optional<QRect> question;
        QTRY_VERIFY_WITH_TIMEOUT((question = widgetRect(*channel, id++, "dialog.alert")) &&
                                     focusedAt(display.get(), *question),
                                 10000);
        const QString list = QDir::cleanPath(
            QFileInfo(path).dir().filePath(QStringLiteral("../Web/Default/pending-removals.json")));
        QVERIFY(QFileInfo(list).isFile());
        type(display.get(), "\n");
        // The store emptied of its folder, its list with it.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(list), 20000);

        // The page shown again, in the panel opened where the pointer is.
        XTestFakeMotionEvent(display.get(), 0, 10, 10, CurrentTime);
        XSync(display.get(), False);
        QVERIFY(ask(*channel, id++, "panel.open").ok);
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"),
                                  10000);
        qsizetype from = site.requests.size();
        QVERIFY(ask(*channel, id++, "settings.set",
                    brindlet::JSONValue::Object{
                        {"name", QStringLiteral("columns.visible")},
                        {"value", brindlet::JSONValue::Array{QStringLiteral("page:c-site")}}})
                    .ok);
        QTRY_VERIFY_WITH_TIMEOUT(site.loaded(from), 30000);
        QCOMPARE(SerialCookieSite::upTo(site.pageRequest(from), 1), QStringList());
        // Signed in anew, as far as the engine's database goes.
        const int before = site.issued;
        QTRY_VERIFY_WITH_TIMEOUT(
            storedCookies(home.path()).contains(QStringLiteral("127.0.0.1 c%1").arg(before)), 90000);
        QVERIFY((channel = remoteChannel(home.path())));
        {
            QVERIFY(volume.fill());
            const KeptFull full(volume);
            from = site.requests.size();
            QVERIFY(signOutFromSidebar(display.get(), *channel, id, "sidebar.page:c-site"));
            QTRY_VERIFY_WITH_TIMEOUT(site.loaded(from), 30000);
            QCOMPARE(SerialCookieSite::upTo(site.pageRequest(from), before), QStringList());
            app.terminate();
            QVERIFY(app.process().waitForFinished(30000));
        }
        QVERIFY(volume.makeRoom());

        site.requests.clear();
        AppProcess again(home.path());
        const auto printAgainLog = logOnFailure(again);
        channel = openedPanel(again, home.path(), engine, id);
        QVERIFY2(channel, qPrintable(again.errors()));
        QTRY_VERIFY_WITH_TIMEOUT(site.loaded(), 30000);
        QCOMPARE(SerialCookieSite::upTo(site.pageRequest(), before), QStringList());
        again.terminate();
        QVERIFY(again.process().waitForFinished(30000));
        QCOMPARE(SerialCookieSite::upTo(
                     storedCookies(home.path()).filter(QStringLiteral("127.0.0.1 ")).join(u' '), before),
                 QStringList());
    }

    // The program started without its web module, with a page column in its settings: it keeps
    // running, the page column says why it shows no page, and the clipboard history keeps copies.
    void withoutItsWebModuleThePageColumnSaysWhy() {
        BRINDLET_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty(), "needs xclip");
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        showOnePage(values, QStringLiteral("Site"), QStringLiteral("https://example.invalid/"));
        values.insert(QStringLiteral("columns.visible"),
                      QJsonArray{QStringLiteral("clipboard"), QStringLiteral("page:c-site")});
        QVERIFY(writeSettings(path, values));
        // An installation of the program whose web module is gone: the program beside its other
        // modules, outside the build tree.
        const QString program = home.filePath(QStringLiteral("bin/brindlet-test"));
        const QString modules =
            QDir::cleanPath(home.filePath(QStringLiteral("bin/" BRINDLET_MODULES_FROM_BIN)));
        QVERIFY(QDir().mkpath(QFileInfo(program).path()) && QDir().mkpath(modules));
        QVERIFY(QFile::copy(QStringLiteral(BRINDLET_TEST_APP), program));
        for (const QString& module :
             {QStringLiteral(BRINDLET_CALENDAR_MODULE), QStringLiteral(BRINDLET_PDF_MODULE)})
            QVERIFY(QFile::copy(module, QDir(modules).filePath(QFileInfo(module).fileName())));
        const auto historyHolds = [history = historyPath(path)](const QByteArray& text) {
            return brindlet::test::readFile(history).contains(text);
        };

        QProcess app;
        QProcessEnvironment environment = AppProcess::environment(home.path());
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true"));
        app.setProcessEnvironment(environment);
        app.start(program, {QStringLiteral("--remote-control")});
        QByteArray log;
        const auto logged = [&app, &log](const QByteArray& line) {
            log += app.readAllStandardError();
            return log.contains(line);
        };
        const auto printLog = qScopeGuard([&] {
            if (QTest::currentTestFailed())
                qWarning().noquote() << log + app.readAllStandardError();
        });
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        std::int64_t id = 1;
        QTRY_VERIFY_WITH_TIMEOUT(ask(*channel, id++, "panel.open").ok, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
            shownTexts(*channel, id++)
                .contains(
                    QStringLiteral("page.unavailable: \"Brindlet cannot show web pages: its web module is")),
            20000);
        {
            const XclipCopy copy("copied without the web module");
            QTRY_VERIFY_WITH_TIMEOUT(historyHolds("copied without the web module"), 20000);
        }
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        std::optional<QRect> column;
        QVERIFY((column = widgetRect(*channel, id++, "page.unavailable")));
        QVERIFY(screenshot(display.get(), *column)
                    .save(brindlet::test::artifactsPath(QStringLiteral("page-without-web-module.png"))));
        // The loader said why in the log, and the program went on.
        QTRY_VERIFY_WITH_TIMEOUT(logged("The web module cannot be loaded"), 10000);
        QCOMPARE(ask(*channel, id++, "ping").result, brindlet::JSONValue("pong"));
        QCOMPARE(app.state(), QProcess::Running);
        ::kill(pid_t(app.processId()), SIGTERM);
        QVERIFY(app.waitForFinished(30000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QVERIFY(historyHolds("copied without the web module"));
    }
};

BRINDLET_TEST(TestPagesEndToEnd)
#include "tst_PagesEndToEnd.moc"
