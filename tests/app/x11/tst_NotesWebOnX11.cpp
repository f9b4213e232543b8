/*
 * Clicks each link of a loopback page inside a live notes web area and checks where it leads. A
 * link to the same site has to load in the area itself although it asks for a new window, while
 * another site or a mail address has to come out through openElsewhereRequested with the page left
 * where it was. A data row gives the height to click, the final title and the address expected
 * outside. The engine loads in its own time, so the steps wait for a condition before they
 * compare.
 */
#include "LoopbackSite.h"
#include "TestRegistry.h"

#include "app/Notes/NotesWebArea.h"
#include "core/Timers/ManualClock.h"
#include "platform/Displays/ScreenDisplays.h"
#include "web/Pages/EnginePageViews.h"
#include "web/Pages/PagePopups.h"
#include "web/Pages/WebPageView.h"
#include "web/Web/WebStores.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// A notes app on the loopback: every address answers one page whose title is its path, with a
// link in a new window to its own site, one to another site and a mail link, one below the other.
LoopbackSite appSite() {
    return LoopbackSite([](const LoopbackSite::Request& request, const LoopbackSite::Reply& reply) {
        // With no body margin the 100 pixel blocks cover 0 to 100, 100 to 200 and 200 to 300, so
        // the clicks at 50, 150 and 250 each hit the middle of one link.
        const QByteArray block = "style='display:block;height:100px'";
        reply(LoopbackSite::page(
            "<html><head><title>" + request.path() + "</title></head><body style='margin:0'>" +
            "<a target=_blank href='/second' " + block + ">own</a>" +
            "<a target=_blank href='http://localhost:" + request.header("host").split(':').value(1) +
            "/away' " + block + ">away</a>" + "<a href='mailto:ada@example.com' " + block +
            ">mail</a></body></html>"));
    });
}

} // namespace

class TestNotesWebOnX11 : public QObject {
    Q_OBJECT

private slots:
    void linksStayOnTheirSiteOrLeave_data() {
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("opened");
        QTest::newRow("own site in a new window") << 50 << "/second" << QString();
        QTest::newRow("another site in a new window") << 150 << "/board"
                                                      << "http://localhost:%1/away";
        QTest::newRow("mail") << 250 << "/board"
                              << "mailto:ada@example.com";
    }
    void linksStayOnTheirSiteOrLeave() {
        QFETCH(int, y);
        QFETCH(QString, title);
        QFETCH(QString, opened);
        const LoopbackSite site = appSite();
        // The row carries %1 because the port is known only from the running site. Rows without a
        // placeholder skip this, as QString::arg warns when there is nothing to replace.
        if (opened.contains(u'%'))
            opened = opened.arg(site.port());
        QTemporaryDir data;
        QTemporaryDir cache;
        ManualClock clock;
        WebStores stores(data.path(), cache.path());
        ScreenDisplays displays;
        // Window requests reach the area through the page columns' popups, as in the program.
        PagePopups popups(&displays, clock, &stores);
        EnginePageViews views(stores, clock, nullptr, &popups);
        QStringList handedOut;
        {
            // The inner scope ends the area before the views, popups and stores it was built on.
            NotesWebArea area(false, nullptr, clock,
                              [&] { return views.make(QStringLiteral("notes"), std::nullopt); });
            QObject::connect(&area, &NotesWebArea::openElsewhereRequested, &area,
                             [&](const QUrl& url) { handedOut.append(url.toString()); });
            area.container()->resize(400, 400);
            area.container()->show();
            QVERIFY(QTest::qWaitForWindowExposed(area.container()));
            area.show(QUrl(site.address(QStringLiteral("board"))));
            auto* view = static_cast<WebPageView*>(area.webView());
            QCOMPARE(view->widget()->objectName(), QStringLiteral("notes.web.view"));
            QWebEnginePage* page = view->webView()->page();
            QTRY_COMPARE_WITH_TIMEOUT(page->title(), QStringLiteral("/board"), 20000);
            // The focus proxy is the engine's inner widget that takes the mouse, so the click
            // needs it to exist.
            QTRY_VERIFY(view->widget()->focusProxy());
            // A click into a page that has just appeared can be lost: click again while nothing happens.
            bool happened = false;
            for (int i = 0; i < 4 && !happened; ++i) {
                QTest::mouseClick(view->widget()->focusProxy(), Qt::LeftButton, {}, QPoint(40, y));
                happened =
                    QTest::qWaitFor([&] { return !handedOut.isEmpty() || page->title() != u"/board"; }, 5000);
            }
            QVERIFY(happened);
            QTRY_COMPARE_WITH_TIMEOUT(page->title(), title, 20000);
            // The whole list is compared: an address handed out twice by a repeated click fails,
            // and so does anything handed out for the own-site row.
            QCOMPARE(handedOut, opened.isEmpty() ? QStringList() : QStringList{opened});
        }
    }
};

BRINDLET_TEST(TestNotesWebOnX11)
#include "tst_NotesWebOnX11.moc"
