#include "LivePageManager.h"
#include "LoopbackSite.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "app/Pages/PageColumnController.h"
#include "web/Pages/WebPageView.h"
#include "web/Web/CookieDatabase.h"
#include "web/Web/RemovalRecord.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWidget>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// How a site hands out its cookies.
enum class Cookies {
    // Every visitor gets a session cookie, which a sign-in binds to the user.
    sessionBoundAtSignIn,
    // Every reply sets a cookie of a new name.
    newOneEachReply,
    // Many at once, by header and by script, some for a deeper path only.
    many,
};

// What happens between the first visit and the sign-out.
enum class Between { nothing, restart, damagedFormerList };

} // namespace

Q_DECLARE_METATYPE(Cookies)
Q_DECLARE_METATYPE(Between)

namespace {

// A site on the loopback that hands out cookies as asked; `requests` lists each page request with
// the cookies it came with, and a page's title names who is signed in.
class CookieSite {
public:
    explicit CookieSite(Cookies kind) : m_kind(kind) {}
    QString address() const { return m_site.address(); }

    QStringList requests;

private:
    void serve(const LoopbackSite::Request& request, const LoopbackSite::Reply& reply) {
        if (request.path() == "/favicon.ico") {
            reply(LoopbackSite::page({}, "404 Not Found"));
            return;
        }
        const QByteArray cookie = request.header("cookie");
        requests.append(QString::fromLatin1(request.line() + " [" + cookie + "]"));
        QByteArray headers;
        QByteArray script;
        QByteArray who = "nobody";
        switch (m_kind) {
        case Cookies::sessionBoundAtSignIn: {
            QByteArray session;
            for (const QByteArray& pair : cookie.split(';'))
                if (pair.trimmed().startsWith("sid="))
                    session = pair.trimmed().mid(4);
            if (session.isEmpty()) {
                session = QByteArray::number(++m_issued);
                headers = "Set-Cookie: sid=" + session + "; Path=/; HttpOnly\r\n";
            }
            if (request.head.startsWith("POST /login"))
                m_users.insert(session, request.body.mid(request.body.indexOf("user=") + 5));
            who = m_users.value(session, "nobody");
            break;
        }
        case Cookies::newOneEachReply:
            headers = "Set-Cookie: c" + QByteArray::number(++m_issued) + "=1; Path=/; Max-Age=86400\r\n";
            break;
        case Cookies::many:
            for (int n = 0; n < 22; ++n)
                headers += "Set-Cookie: h" + QByteArray::number(n) +
                           "=1; Max-Age=86400; Path=" + (n % 3 ? "/" : "/inbox") +
                           (n % 2 ? "; HttpOnly" : "") + "\r\n";
            script = "<script>for (let n = 0; n < 22; ++n) document.cookie = 's' + n + '=1; max-age=86400; "
                     "path=' + (n % 3 ? '/' : '/inbox');</script>";
            break;
        }
        reply(LoopbackSite::page("<html><head><title>" + who + "</title></head><body>" + script +
                                     "<form method=post action=/login><input name=user value=pat></form>"
                                     "</body></html>",
                                 "200 OK", headers));
    }

    Cookies m_kind;
    int m_issued = 0;
    QHash<QByteArray, QByteArray> m_users;
    LoopbackSite m_site{[this](const LoopbackSite::Request& request, const LoopbackSite::Reply& reply) {
        serve(request, reply);
    }};
};

// One run of the app's pages over the folders that outlive it.
struct Run : LivePageManager {
    Run(const QTemporaryDir& data, const QTemporaryDir& cache, const PageEntry& entry)
        : LivePageManager({}, data.path(), cache.path()) {
        settings.set(Setting::pageColumns(), {PageColumn(QStringLiteral("c-1"), {entry})});
    }

    // The page's engine page once its load has ended.
    QWebEnginePage* loaded(const QString& id) {
        auto* view = static_cast<WebPageView*>(manager.liveView(id));
        if (!view || view->isLoading() || view->url().isEmpty())
            return nullptr;
        return view->webView()->page();
    }

    void signOut(const PageEntry& entry) {
        bool done = false;
        manager.signOut(entry, [&] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
    }
};

// The page column, in a window: it shows its page again as soon as the page is let go.
struct Column {
    explicit Column(Run& run)
        : controller(std::make_shared<PageColumnController>(run.manager, run.settings, run.shell,
                                                            QStringLiteral("c-1"))) {
        window.resize(400, 300);
        controller->view()->setParent(&window);
        controller->view()->resize(400, 300);
        window.show();
    }
    std::shared_ptr<PageColumnController> controller;
    QWidget window;
};

bool signIn(QWebEnginePage& page) {
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.runJavaScript(QStringLiteral("document.forms[0].submit()"));
    return loaded.wait(20000) && page.title() == u"pat";
}

// The hosts of the cookies in the engine's database, read by another program.
QStringList storedHosts(const QString& database) {
    QByteArray output;
    if (!runPython(QStringLiteral("import sqlite3, sys\n"
                                  "db = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)\n"
                                  "for (host,) in db.execute('select host_key from cookies'): print(host)\n"),
                   database, &output))
        return {QStringLiteral("(unreadable)")};
    return QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestPageSignOutOnX11 : public QObject {
    Q_OBJECT

private slots:
    // Signing out, with the page shown again at once, then signing in on it and out once more:
    // after a restart the site gets no cookie, and the engine's database holds none of it.
    void signOutLeavesNothingOfTheSite_data() {
        QTest::addColumn<Cookies>("kind");
        QTest::addColumn<Between>("between");
        QTest::newRow("session bound at sign-in") << Cookies::sessionBoundAtSignIn << Between::nothing;
        QTest::newRow("session, restart before") << Cookies::sessionBoundAtSignIn << Between::restart;
        QTest::newRow("a new cookie each reply") << Cookies::newOneEachReply << Between::nothing;
        QTest::newRow("44 cookies, restart before") << Cookies::many << Between::restart;
        QTest::newRow("damaged list of an earlier version")
            << Cookies::sessionBoundAtSignIn << Between::damagedFormerList;
    }
    void signOutLeavesNothingOfTheSite() {
        QFETCH(Cookies, kind);
        QFETCH(Between, between);
        BRINDLET_NEEDS_PYTHON3();
        CookieSite site(kind);
        QTemporaryDir data;
        QTemporaryDir cache;
        const PageEntry entry = page(QStringLiteral("p-1"), site.address());
        const auto failed = qScopeGuard([&site] {
            if (QTest::currentTestFailed())
                qWarning().noquote() << "The site saw:" << site.requests;
        });

        auto run = std::make_unique<Run>(data, cache, entry);
        const QString folder = run->stores.storagePath(std::nullopt);
        auto column = std::make_unique<Column>(*run);
        QWebEnginePage* shown = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((shown = run->loaded(entry.id)), 20000);
        if (kind == Cookies::sessionBoundAtSignIn)
            QVERIFY(signIn(*shown));
        if (between != Between::nothing) {
            column.reset();
            run.reset();
            if (between == Between::damagedFormerList)
                QVERIFY(
                    writeFile(QDir(folder).filePath(QStringLiteral("cookie-identifiers.json")), "{\"cook"));
            run = std::make_unique<Run>(data, cache, entry);
            column = std::make_unique<Column>(*run);
            QTRY_VERIFY_WITH_TIMEOUT((shown = run->loaded(entry.id)), 20000);
        }

        // The column shows the page again, which gets the site's cookies anew.
        const qsizetype before = site.requests.size();
        run->signOut(entry);
        QTRY_VERIFY_WITH_TIMEOUT(site.requests.size() > before && (shown = run->loaded(entry.id)), 20000);
        if (kind == Cookies::sessionBoundAtSignIn) {
            QCOMPARE(shown->title(), QStringLiteral("nobody"));
            QVERIFY(signIn(*shown));
        }
        column.reset();
        run->signOut(entry);
        run.reset();
        QCOMPARE(storedHosts(QDir(folder).filePath(CookieDatabase::fileName)), QStringList());

        site.requests.clear();
        run = std::make_unique<Run>(data, cache, entry);
        run->manager.view(entry);
        QTRY_VERIFY_WITH_TIMEOUT((shown = run->loaded(entry.id)), 20000);
        QCOMPARE(site.requests.value(0), QStringLiteral("GET / HTTP/1.1 []"));
        if (kind == Cookies::sessionBoundAtSignIn)
            QCOMPARE(shown->title(), QStringLiteral("nobody"));
    }

    // A Sign Out that cannot be written down for the next start (its file cannot be opened) says
    // so and keeps the page from starting again; once the file can be written, it ends.
    void aSignOutThatCannotBeWrittenDownSaysSoAndWaits() {
        CookieSite site(Cookies::newOneEachReply);
        QTemporaryDir data;
        QTemporaryDir cache;
        const PageEntry entry = page(QStringLiteral("p-1"), site.address());
        Run run(data, cache, entry);
        Column column(run);
        QTRY_VERIFY_WITH_TIMEOUT(run.loaded(entry.id), 20000);
        const QString blocker =
            QDir(run.stores.storagePath(std::nullopt)).filePath(QStringLiteral("pending-removals.json"));
        QVERIFY(QFile::remove(blocker));
        QVERIFY(QDir().mkdir(blocker));

        bool done = false;
        const qsizetype before = site.requests.size();
        run.manager.signOut(entry, [&] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(!run.dialogs.alerts.isEmpty(), 20000);
        QCOMPARE(run.dialogs.alerts.first().message, QStringLiteral("Website data could not be removed yet"));
        QVERIFY(!done);
        QCOMPARE(site.requests.size(), before);

        QVERIFY(QDir().rmdir(blocker));
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(site.requests.size() > before, 20000);
        QCOMPARE(site.requests.value(before), QStringLiteral("GET / HTTP/1.1 []"));
        QCOMPARE(run.dialogs.alerts.size(), 1);
    }

    // A Sign Out of All while no page uses the store empties it of its folder, the list's room with
    // it; once a page uses the store again, the room is there again, so that a removal is written
    // down also when the disk fills up before the next Sign Out.
    void aStoreEmptiedOfItsFolderHasRoomForTheNextRemoval() {
        CookieSite site(Cookies::newOneEachReply);
        QTemporaryDir data;
        QTemporaryDir cache;
        const PageEntry entry = page(QStringLiteral("p-1"), site.address());
        {
            Run earlier(data, cache, entry);
            Column column(earlier);
            QTRY_VERIFY_WITH_TIMEOUT(earlier.loaded(entry.id), 20000);
        }
        Run run(data, cache, entry);
        const QString folder = run.stores.storagePath(std::nullopt);
        QVERIFY(QFileInfo::exists(QDir(folder).filePath(RemovalRecord::fileName)));
        bool done = false;
        run.manager.signOutOfAll([&] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
        // (The engine may write to the folder again as it closes the store.)
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(RemovalRecord::fileName)));

        Column column(run);
        QTRY_VERIFY_WITH_TIMEOUT(run.loaded(entry.id), 20000);
        QVERIFY(QFileInfo(QDir(folder).filePath(RemovalRecord::fileName)).isFile());
        QVERIFY(QFileInfo(QDir(folder).filePath(RemovalRecord::spareName)).isFile());
    }

    // A list of removals that is not one (damaged, or something else at its name) is set aside under
    // a time-stamped name of its own, never over one set aside before, also within the same second;
    // a folder in its place is left alone and nothing is written there. A link is never written
    // through: the file it points to keeps its bytes.
    void whatIsNotAListOfRemovalsIsSetAsideAndNeverWrittenThrough() {
        QTemporaryDir folder;
        const QString list = folder.filePath(RemovalRecord::fileName);
        const QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-28T15:00:00Z"), Qt::ISODate);
        const QJsonArray removals{QJsonObject{{QStringLiteral("before"), 12.0}}};
        for (const QByteArray& damaged : {QByteArray("[{\"before\""), QByteArray("{}")}) {
            QVERIFY(writeFile(list, damaged));
            QCOMPARE(RemovalRecord::read(folder.path(), now).value_or(removals), QJsonArray());
            QVERIFY(!RemovalRecord::write(folder.path(), removals));
            QCOMPARE(RemovalRecord::read(folder.path(), now).value_or(QJsonArray()), removals);
        }
        const QStringList setAside =
            QDir(folder.path()).entryList({QStringLiteral("pending-removals.damaged-*")});
        QCOMPARE(setAside, (QStringList{QStringLiteral("pending-removals.damaged-20261228-150000-2.json"),
                                        QStringLiteral("pending-removals.damaged-20261228-150000.json")}));
        QCOMPARE(readFile(folder.filePath(setAside[1])), QByteArray("[{\"before\""));
        QCOMPARE(readFile(folder.filePath(setAside[0])), QByteArray("{}"));

        QTemporaryDir elsewhere;
        const QString usersFile = elsewhere.filePath(QStringLiteral("words.txt"));
        QVERIFY(writeFile(usersFile, "the user's own words\n"));
        QVERIFY(QFile::remove(list));
        QVERIFY(QFile::link(usersFile, list));
        // Planted after it was read, too.
        QVERIFY(!RemovalRecord::write(folder.path(), removals));
        QCOMPARE(readFile(usersFile), QByteArray("the user's own words\n"));
        QVERIFY(QFile::remove(list));
        QVERIFY(QFile::link(usersFile, list));
        QCOMPARE(RemovalRecord::read(folder.path(), now).value_or(removals), QJsonArray());
        QVERIFY(!RemovalRecord::write(folder.path(), removals));
        QCOMPARE(readFile(usersFile), QByteArray("the user's own words\n"));
        QVERIFY(!QFileInfo(list).isSymLink());
        QCOMPARE(RemovalRecord::read(folder.path(), now).value_or(QJsonArray()), removals);

        QVERIFY(QFile::remove(list));
        QVERIFY(QDir().mkdir(list));
        QVERIFY(!RemovalRecord::read(folder.path(), now));
        QVERIFY(RemovalRecord::write(folder.path(), removals).has_value());
        QVERIFY(QFileInfo(list).isDir());
    }
};

BRINDLET_TEST(TestPageSignOutOnX11)
#include "tst_PageSignOutOnX11.moc"
