/*
 * Checks how the page manager loads pages ahead of use, one at a time, while the user is idle. The
 * fixture starts the manager with a limit of four running pages and a clock the test moves by
 * hand. Idle time, power state and panel visibility are plain fields, so a test sets them before
 * the clock moves or a load ends, then reads the live pages and the queue.
 */
#include "PagesFixture.h"
#include "TestRegistry.h"

#include <QTest>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// Four single-page columns and a group of two; the second column is shown.
struct Preload : Pages {
    Preload() {
        setColumns({{page("p-a", "https://a.example")},
                    {page("p-b", "https://b.example")},
                    {page("p-c", "https://c.example")},
                    {page("p-d", "https://d.example"), page("p-e", "https://e.example")}});
        shown = {ColumnID(QStringLiteral("page:c-2"))};
        settings.set(Setting::pagesKeepRunning(), qint64(4));
        manager.start();
    }
    QStringList live() {
        QStringList pages = manager.livePages();
        pages.sort();
        return pages;
    }
    // QVERIFY returns from this helper alone: a missing view fails the test, but the caller still
    // runs on.
    void finishLoading(const QString& id) {
        PageView* view = manager.liveView(id);
        QVERIFY(view);
        emit view->loadEnded(true, 0, QString());
    }
};

} // namespace

class TestPagePreload : public QObject {
    Q_OBJECT

private slots:
    void order() {
        Preload f;
        f.idle = 5;
        f.clock.advance(PageManager::preloadStartDelay);
        // Shown columns first, then the rest in list order, no more than are kept running.
        QCOMPARE(f.manager.preloadQueue(), (QStringList{"p-a", "p-c", "p-d"}));
        // p-b takes one of the four places, which leaves three in the queue and none for p-e.
        QCOMPARE(f.live(), QStringList{"p-b"});
        f.finishLoading("p-b");
        QCOMPARE(f.live(), (QStringList{"p-a", "p-b"}));
        // A page that never finishes holds the queue for 20 s at most.
        f.clock.advance(PageManager::preloadLongest - 0.5);
        QCOMPARE(f.live(), (QStringList{"p-a", "p-b"}));
        f.clock.advance(0.5);
        QCOMPARE(f.live(), (QStringList{"p-a", "p-b", "p-c"}));
    }

    void waitsForQuiet_data() {
        QTest::addColumn<bool>("panelShown");
        QTest::addColumn<double>("retry");
        QTest::newRow("user at work, panel closed") << false << PageManager::preloadRetryClosed;
        QTest::newRow("panel shown") << true << PageManager::preloadRetryShown;
    }
    void waitsForQuiet() {
        QFETCH(bool, panelShown);
        QFETCH(double, retry);
        Preload f;
        f.shell.shown = panelShown;
        // Ten idle seconds leave the shown panel as the only obstacle; one second does the same
        // for idleness.
        f.idle = panelShown ? 10 : 1;
        f.clock.advance(PageManager::preloadStartDelay);
        QVERIFY(f.live().isEmpty());
        f.shell.shown = false;
        f.idle = 10;
        // Quiet returning does not bring the next attempt forward; the full retry delay still has
        // to pass.
        f.clock.advance(retry - 0.01);
        QVERIFY(f.live().isEmpty());
        f.clock.advance(0.01);
        QCOMPARE(f.live(), QStringList{"p-b"});
    }

    void lowPowerEndsIt() {
        Preload f;
        f.idle = 10;
        f.clock.advance(PageManager::preloadStartDelay);
        // Low power comes while p-b loads: the queue is dropped for good, but p-b stays live.
        f.lowPower = true;
        f.finishLoading("p-b");
        QVERIFY(f.manager.preloadQueue().isEmpty());
        f.lowPower = false;
        f.clock.advance(60);
        QCOMPARE(f.live(), QStringList{"p-b"});
    }
};

BRINDLET_TEST(TestPagePreload)
#include "tst_PagePreload.moc"
