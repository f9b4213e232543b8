/*
 * Drives real pages that open, move and resize windows, and checks what PagePopups and a floating
 * column window let them do. A loopback site serves the opener and the sign-in page, and
 * LivePopups loads a page, clicks it and runs scripts in the window it opened. Page loads, scripts
 * and window changes happen in real time and are waited for, while reveal delays and the limit on
 * moves follow the manual clock, which stands still until a test advances it.
 */
#include "../PlaceholderContents.h"
#include "LivePageManager.h"
#include "LoopbackSite.h"
#include "TestRegistry.h"
#include "app/Columns/ColumnCardView.h"
#include "app/Floating/FloatingColumnWindow.h"
#include "app/Pages/PageManager.h"
#include "core/Columns/FloatingPlacement.h"
#include "core/Pages/PopupPlacement.h"
#include "platform/Displays/ScreenDisplays.h"
#include "web/Pages/EnginePageViews.h"
#include "web/Pages/PagePopups.h"
#include "web/Pages/PageWebView.h"
#include "web/Pages/PopupWindow.h"
#include "web/Pages/WebPageView.h"
#include "web/Web/WebStores.h"

#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <cmath>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// A loopback site: "/" opens a sign-in window on every click, "/unasked" tries to open one
// without a click and shows what it got, "/login" is the window's page, with a frame that tells whether it
// can reach the window channel.
LoopbackSite popupSite() {
    // The hidden frame on "/login" posts 'reached' or 'apart' to its parent, which keeps the word
    // in document.body.dataset.frame for a test to read. Paths without a branch of their own, "/"
    // among them, get the clickable opener.
    return LoopbackSite([](const LoopbackSite::Request& request, const LoopbackSite::Reply& reply) {
        const QByteArray path = request.path();
        QByteArray page;
        if (path == "/login")
            page = "<html><head><title>sign in</title></head><body style='font:20px sans-serif'>"
                   "<h1 style='background:#1a73e8;color:white;padding:12px'>Sign in</h1>"
                   "<p>Your name and password, please.</p><iframe src='/frame' style='display:none'>"
                   "</iframe><script>addEventListener('message', function (e) {"
                   "  document.body.dataset.frame = e.data; });</script></body></html>";
        else if (path == "/frame")
            page = "<html><body><script>parent.postMessage(window.qt && qt.webChannelTransport ? "
                   "'reached' : 'apart', '*');</script></body></html>";
        else if (path == "/unasked")
            page = "<html><head><title>opener</title></head><body><script>"
                   "var w = window.open('/login');"
                   "document.title = 'tried: ' + (w === null ? 'null' : 'a window');</script></body></html>";
        else
            page = "<html><head><title>opener</title></head>"
                   "<body style='margin:0;height:100vh;background:#2a6'><script>var n = 0;"
                   "document.body.onclick = function () {"
                   "  window.open('/login'); document.title = 'clicked ' + (++n); };"
                   "</script></body></html>";
        reply(LoopbackSite::page(page));
    });
}

struct LivePopups : LivePageManager {
    LivePopups() : LivePageManager({.popups = true}) { clock.advance(100); }

    // The page shown at (100, 100), 360 x 480, loaded.
    WebPageView& show(const QString& address, const QString& id = QStringLiteral("p-1")) {
        // The setting is replaced, not extended: after a second call the column holds only the
        // newer page. Problems here only warn, so a page that failed to load shows up as a failure
        // in the calling test's next check.
        const PageEntry entry = page(id, address);
        settings.set(Setting::pageColumns(), {PageColumn(QStringLiteral("c-1"), {entry})});
        auto& view = static_cast<WebPageView&>(manager.view(entry));
        QWidget* widget = view.widget();
        widget->setGeometry(100, 100, 360, 480);
        widget->show();
        if (!QTest::qWaitForWindowExposed(widget))
            qWarning("the page's window was not exposed");
        if (!QTest::qWaitFor([&] { return !view.isLoading() && !view.title().isEmpty(); }, 20000))
            qWarning("the page did not load");
        return view;
    }

    // Clicks the page until its script counts the click.
    static bool click(WebPageView& view, int count) {
        // The number is the page's own running count, so calls on one page must ask for 1, 2, 3 in
        // turn. The match is exact: a title already past the number does not count.
        const QString counted = QStringLiteral("clicked %1").arg(count);
        return QTest::qWaitFor(
            [&] {
                // Looked at before each new click, so that a count which arrived late does not
                // lead to a surplus click, which would open one more window and upset the tests'
                // window counts.
                if (view.title() == counted)
                    return true;
                if (QWidget* target = view.widget()->focusProxy())
                    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(180, 240));
                return QTest::qWaitFor([&] { return view.title() == counted; }, 1000);
            },
            20000);
    }

    // The script runs asynchronously; the wait keeps the event loop going until its value arrives.
    // A timeout gives an invalid QVariant, which the callers' comparisons see as a mismatch.
    static QVariant evaluate(PopupWindow* window, const QString& script) {
        QVariant result;
        bool done = false;
        window->view().webView()->page()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            return {};
        return result;
    }
};

} // namespace

class TestPagePopupsOnX11 : public QObject {
    Q_OBJECT

private slots:
    void clickOpensBesideTheOpener() {
        const LoopbackSite site = popupSite();
        LivePopups pages;
        WebPageView& unasked =
            pages.show(site.address(QStringLiteral("unasked"), QStringLiteral("localhost")));
        // Refused before the script gets a window: window.open answers null.
        QTRY_COMPARE_WITH_TIMEOUT(unasked.title(), QStringLiteral("tried: null"), 20000);
        QVERIFY(pages.popups.popups().isEmpty());

        // Both pages are placed at the same spot, so the first one has to make way for the clicks
        // on the second.
        unasked.widget()->hide();
        WebPageView& opener =
            pages.show(site.address({}, QStringLiteral("localhost")), QStringLiteral("p-2"));
        QVERIFY(LivePopups::click(opener, 1));
        QTRY_COMPARE_WITH_TIMEOUT(pages.popups.popups().size(), 1, 20000);
        PopupWindow* popup = pages.popups.popups().first();
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible() && popup->view().title() == u"sign in", 20000);
        QCOMPARE(popup->size(), QSize(480, 640));
        // The window is titled with the host, not with the page's own title, which is "sign in"
        // here.
        QCOMPARE(popup->windowTitle(), QStringLiteral("localhost"));
        // Beside the opener, on the side that has room.
        const QRectF openerFrame = pages.displays.coordinates().fromQt(QRectF(100, 100, 360, 480));
        const QRectF area = *FloatingPlacement::screen(openerFrame, pages.displays.windowAreas());
        const QRect expected =
            pages.displays.coordinates()
                .toQt(PopupPlacement::frame(PopupPlacement::standardSize, openerFrame, area))
                .toRect();
        QCOMPARE(popup->frameGeometry(), expected);
        // The expected frame comes from the placement code itself, so this checks separately that
        // the opener stays uncovered.
        QVERIFY(!popup->frameGeometry().intersects(QRect(100, 100, 360, 480)));
        // The window already counts as visible but is fully transparent. It stays so during the
        // waits above because the manual clock has not moved.
        QCOMPARE(popup->windowOpacity(), 0.0);
        pages.clock.advance(PagePopups::lastResortReveal);
        QCOMPARE(popup->windowOpacity(), 1.0);
        // Taken once the page inside has painted its heading.
        QImage shot;
        QVERIFY(QTest::qWaitFor(
            [&] {
                shot = popup->screen()->grabWindow(0).toImage();
                // The point 20 across and 40 down lies in the blue band of the heading, so it
                // stops being white once the page is painted.
                return shot.pixelColor(popup->geometry().topLeft() + QPoint(20, 40)) != Qt::white;
            },
            10000));
        shot.save(artifactsPath(QStringLiteral("page-popup.png")));

        QVERIFY(LivePopups::click(opener, 2));
        QVERIFY(LivePopups::click(opener, 3));
        QTRY_COMPARE_WITH_TIMEOUT(pages.popups.popups().size(), 3, 20000);
        QVERIFY(LivePopups::click(opener, 4));
        // The fourth click is counted by the page but adds no window: three is the limit. The
        // script sets its title after window.open has returned, so the size can be compared at
        // once.
        QCOMPARE(pages.popups.popups().size(), 3);
    }

    void pageMovesAndResizesItsWindow() {
        const LoopbackSite site = popupSite();
        LivePopups pages;
        WebPageView& opener = pages.show(site.address({}, QStringLiteral("localhost")));
        QVERIFY(LivePopups::click(opener, 1));
        QTRY_COMPARE_WITH_TIMEOUT(pages.popups.popups().size(), 1, 20000);
        PopupWindow* popup = pages.popups.popups().first();
        QTRY_VERIFY_WITH_TIMEOUT(popup->view().title() == u"sign in", 20000);
        const QPoint corner = popup->frameGeometry().topLeft();
        // Only the page itself talks to its window, never a frame inside it.
        QTRY_COMPARE_WITH_TIMEOUT(LivePopups::evaluate(popup, QStringLiteral("document.body.dataset.frame")),
                                  QVariant(QStringLiteral("apart")), 10000);

        // The size asked for is that of the whole frame, and the top-left corner has to stay. The
        // page must then read the same width back through window.outerWidth.
        LivePopups::evaluate(popup, QStringLiteral("window.resizeTo(600, 400)"));
        QTRY_COMPARE_WITH_TIMEOUT(popup->frameGeometry(), QRect(corner, QSize(600, 400)), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(LivePopups::evaluate(popup, QStringLiteral("window.outerWidth")).toInt(),
                                  600, 10000);
        pages.clock.advance(PagePopups::revealAfterRequest);
        QCOMPARE(popup->windowOpacity(), 1.0);

        // 40 moves within one second of the clock: 30 go through.
        pages.clock.advance(std::ceil(pages.clock.now()) - pages.clock.now() + 0.01);
        LivePopups::evaluate(popup, QStringLiteral("for (var i = 0; i < 40; ++i) window.moveBy(1, 0)"));
        // Each move is one pixel, so the distance travelled is the number of moves let through.
        QTRY_COMPARE_WITH_TIMEOUT(popup->frameGeometry().x(), corner.x() + 30, 10000);
        pages.clock.advance(1);
        LivePopups::evaluate(popup, QStringLiteral("window.moveBy(0, 5)"));
        QTRY_COMPARE_WITH_TIMEOUT(popup->frameGeometry().y(), corner.y() + 5, 10000);
        // A second later moves work again, but x is still at 30: the ten refused moves were
        // dropped, not put off.
        QCOMPARE(popup->frameGeometry().x(), corner.x() + 30);
    }

    void pageGrowsItsColumnWindow() {
        const LoopbackSite site = popupSite();
        LivePopups pages;
        WebPageView& view = pages.show(site.address({}, QStringLiteral("localhost")));
        PlaceholderContents contents;
        FloatingColumnWindow window(
            new ColumnCardView(ColumnID::notes, contents(ColumnID::notes), true),
            {.settings = pages.settings, .clock = pages.clock, .displays = pages.displays},
            pages.displays.coordinates().fromQt(QRectF(600, 100, 400, 500)), QSizeF(200, 200));
        // Once the page's widget is a child, its top-level window is the floating one, so that is
        // the window its script calls concern. The page fills the 400 x 500 window below the top
        // 40 pixels.
        view.widget()->setParent(&window);
        view.widget()->setGeometry(0, 40, 400, 460);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect before = window.geometry();
        // Tells only that the script has run. The window may follow later, so its geometry is
        // waited for separately.
        const auto run = [&](const QString& script) {
            bool done = false;
            view.webView()->page()->runJavaScript(script, [&](const QVariant&) { done = true; });
            return QTest::qWaitFor([&] { return done; }, 10000);
        };

        // A move is never the page's; a resize keeps the top-left corner.
        QVERIFY(run(QStringLiteral("window.moveBy(50, 50); window.resizeBy(100, 0)")));
        // One comparison covers both rules: a move that got through would shift the corner, and
        // the resize has to add 100 to the width alone.
        QTRY_COMPARE_WITH_TIMEOUT(window.geometry(), QRect(before.topLeft(), before.size() + QSize(100, 0)),
                                  10000);
    }
};

BRINDLET_TEST(TestPagePopupsOnX11)
#include "tst_PagePopupsOnX11.moc"
