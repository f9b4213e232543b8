/*
 * Checks how the area for a notes web app makes, keeps, reloads and drops its page view, with fake
 * pages in place of a browser. show() gets a view from the factory and loads the address into it;
 * the view reports links and windows through its delegate, and crashes and load starts as signals.
 * The area answers by loading, by asking, or by passing the address on to be opened elsewhere. The
 * manual clock sets how old the last input is and how far apart crashes are.
 */
#include "TestRegistry.h"

#include "app/Notes/NotesWebArea.h"
#include "app/Pages/FakePageViews.h"
#include "app/Web/ServerSignIns.h"
#include "core/Timers/ManualClock.h"

#include <QLabel>
#include <QTest>

using namespace brindlet;
using namespace brindlet::test;

namespace {

const QUrl app(QStringLiteral("https://app.example.com/board"));

// The area over fake pages, each one noted as it is made.
struct Area {
    // The clock and the list of pages stand before the area because members are built in order:
    // the area is handed the clock, and its factory appends to the list.
    ManualClock clock;
    // Used for its count. An entry stays after its view has been dropped, so reach the current
    // page through page() instead.
    QList<FakePageView*> made;
    NotesWebArea area{false, nullptr, clock, [this] {
                          auto view = std::make_unique<FakePageView>(QStringLiteral("notes"), std::nullopt);
                          // Noted before the return, which passes ownership on and leaves this
                          // function without the pointer.
                          made.append(view.get());
                          return view;
                      }};
    QStringList opened;
    QStringList confirmed;
    bool confirms = false;

    Area() {
        QObject::connect(&area, &NotesWebArea::openElsewhereRequested, &area,
                         [this](const QUrl& url) { opened.append(url.toString()); });
        area.confirmOpening = [this](const QUrl& target, const std::optional<QUrl>& page, bool mainFrame) {
            confirmed.append(target.toString() + u' ' + page.value_or(QUrl()).toString() + u' ' +
                             (mainFrame ? QStringLiteral("main") : QStringLiteral("frame")));
            return confirms;
        };
    }
    // The cast holds because the factory above makes only fake pages. It needs a live view, so
    // call it after show() and not after an unload.
    FakePageView& page() { return *static_cast<FakePageView*>(area.webView()); }
    // Running the event loop lets work queued by the crash finish before the test checks the
    // outcome.
    void crash() {
        emit page().crashed();
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestNotesWebArea : public QObject {
    Q_OBJECT

private slots:
    void aTestCopyShowsItsMessageAndMakesNoView() {
        ManualClock clock;
        int made = 0;
        NotesWebArea area(true, nullptr, clock, [&] {
            ++made;
            return std::make_unique<FakePageView>(QStringLiteral("notes"), std::nullopt);
        });
        area.show(app);
        QCOMPARE(area.message(),
                 QStringLiteral("Test copies load no web pages.\nhttps://app.example.com/board"));
        // Neither showing the address again nor a reload may reach the factory, so the count stays
        // at 0.
        area.show(app);
        area.reload();
        QCOMPARE(made, 0);
        QVERIFY(!area.webView());
        area.show(std::nullopt);
        QCOMPARE(area.message(),
                 QStringLiteral("Enter the web address of your notes app in Settings → Notes."));
    }

    void theSameAddressKeepsItsPage() {
        Area a;
        a.area.show(app);
        QCOMPARE(a.made.size(), 1);
        QCOMPARE(a.page().asked, QStringList{QStringLiteral("load ") + app.toString()});
        QCOMPARE(a.page().widget()->parentWidget(), a.area.container());
        QCOMPARE(a.page().widget()->objectName(), QStringLiteral("notes.web.view"));
        a.area.show(app);
        QCOMPARE(a.made.size(), 1);
        // Still the one request: showing an unchanged address does not reload a page the user may
        // be working in.
        QCOMPARE(a.page().asked.size(), 1);
        // After an unload the same address loads anew.
        a.area.unload();
        QVERIFY(!a.area.webView());
        // Unloading drops the view but keeps the address, so show() cannot go by the address
        // alone; it also has to notice that the view is gone.
        QCOMPARE(a.area.address(), std::optional(app));
        a.area.show(app);
        QCOMPARE(a.made.size(), 2);
    }

    void linksOfThePage_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("newWindow");
        // Seconds between the last input in the page and the link. "loads" says whether the page
        // itself goes to the target, "opened" what is passed on elsewhere, "confirmed" what was
        // asked.
        QTest::addColumn<double>("inputAgo");
        QTest::addColumn<bool>("confirms");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("confirmed");
        const QString mail = QStringLiteral("mailto:a@example.com");
        QTest::newRow("mail within 1.5 s")
            << mail << false << 1.4 << false << false << QStringList{mail} << QStringList();
        // The limit itself is already too late: input 1.4 s ago opens the mail link, 1.5 s ago
        // does not, and no question is asked either way.
        QTest::newRow("mail after 1.5 s")
            << mail << false << 1.5 << false << false << QStringList() << QStringList();
        const QString zoom = QStringLiteral("zoommtg://zoom.us/join");
        const QStringList asked{zoom + u' ' + app.toString() + QStringLiteral(" main")};
        QTest::newRow("another app, allowed")
            << zoom << false << 0.5 << true << false << QStringList{zoom} << asked;
        QTest::newRow("another app, refused")
            << zoom << false << 0.5 << false << false << QStringList() << asked;
        // help.example.com belongs to the same site as app.example.com, so the page itself loads
        // it instead of passing it on.
        QTest::newRow("the same site in a new window")
            << QStringLiteral("https://help.example.com/") << true << 0.5 << false << true << QStringList()
            << QStringList();
        const QString other = QStringLiteral("https://elsewhere.org/");
        QTest::newRow("another site in a new window")
            << other << true << 0.5 << false << false << QStringList{other} << QStringList();
        // Input 5 seconds old is too old to open a window, yet the next row loads another site in
        // the page after the same time: plain navigation needs no recent input.
        QTest::newRow("a window without input")
            << other << true << 5.0 << false << false << QStringList() << QStringList();
        QTest::newRow("another site in the page")
            << other << false << 5.0 << false << true << QStringList() << QStringList();
    }
    void linksOfThePage() {
        QFETCH(QString, target);
        QFETCH(bool, newWindow);
        QFETCH(double, inputAgo);
        QFETCH(bool, confirms);
        QFETCH(bool, loads);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, confirmed);
        Area a;
        a.confirms = confirms;
        a.area.show(app);
        // Stamp the input first and then move the clock, so that its age is inputAgo when the link
        // arrives.
        a.page().input = a.clock.now();
        a.clock.advance(inputAgo);
        PageView& page = a.page();
        if (newWindow) {
            const QUrl before = page.url();
            // The delegate answers false in every row. A target on the same site shows up as a
            // changed address of the existing page.
            QVERIFY(!page.delegate()->windowRequested(page, QUrl(target), false));
            QCOMPARE(page.url() == QUrl(target) && page.url() != before, loads);
        } else {
            const NavigationRequest request{QUrl(target), NavigationRequest::Type::linkClicked, true};
            QCOMPARE(page.delegate()->decideNavigation(page, request), loads);
        }
        QCOMPARE(a.opened, opened);
        QCOMPARE(a.confirmed, confirmed);
    }

    void signInsFollowThePagesLoads() {
        ManualClock clock;
        ServerSignIns signIns(clock, nullptr);
        NotesWebArea area(false, &signIns, clock, [] {
            return std::make_unique<FakePageView>(QStringLiteral("notes"), std::nullopt);
        });
        area.show(app);
        PageView& page = *area.webView();
        // A sign-in declined during one load is forgotten when the next load starts, so the user
        // can be asked again.
        page.signIn.declined.insert(SignInArea{});
        emit page.loadStarted();
        QCOMPARE(page.signIn.load, 1);
        QVERIFY(page.signIn.declined.isEmpty());
        QCOMPARE(page.signIn.store, std::nullopt);
    }

    void twoCrashesReloadTheThirdShowsTheMessage() {
        Area a;
        a.area.show(app);
        // The page has moved on since show(). The reload after a crash must return to this
        // address, not to the one first shown.
        a.page().current = QUrl(QStringLiteral("https://app.example.com/board/7"));
        a.crash();
        a.clock.advance(20);
        a.crash();
        QCOMPARE(a.page().asked, (QStringList{QStringLiteral("load https://app.example.com/board"),
                                              QStringLiteral("load https://app.example.com/board/7"),
                                              QStringLiteral("load https://app.example.com/board/7")}));
        // The crashes come at 0, 20 and 40 seconds. The first two reload the same view; the third
        // drops it and leaves the message.
        a.clock.advance(20);
        a.crash();
        QVERIFY(!a.area.webView());
        QCOMPARE(a.area.message(),
                 QStringLiteral("The notes app stopped working. Choose its tab again to load it."));
        // Choosing the tab again loads it anew.
        a.area.show(app);
        // Two views in all: the original, which served both reloads, and the one made now.
        QCOMPARE(a.made.size(), 2);
        QVERIFY(a.area.message().isEmpty());
        QVERIFY(
            !a.area.container()->findChild<QLabel*>(QStringLiteral("notes.web.placeholder"))->isVisible());
    }
};

BRINDLET_TEST(TestNotesWebArea)
#include "tst_NotesWebArea.moc"
