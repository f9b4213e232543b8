/*
 * Tests what changes when the program runs headless: menus are written to the dialog log instead
 * of shown, and staying windows bypass the window manager. It also drives screen reader
 * announcements with a hand-moved clock. The headless switch and the announcement services are
 * shared by the whole process, so cleanup resets both.
 */
#include "TestRegistry.h"

#include "core/Timers/ManualClock.h"
#include "platform/A11y/A11y.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Headless/Headless.h"
#include "platform/Headless/StayingWindow.h"

#include <QMenu>
#include <QTest>

using namespace brindlet;

class TestHeadless : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this after every test and data row, also after a failure. The announcement
    // services hold references to a test's locals, so they must not stay installed once that test
    // ends.
    void cleanup() {
        Headless::setOn(false);
        A11y::install(A11y::desktopServices());
    }

    void menusAreRecordedNotShown_data() {
        QTest::addColumn<QStringList>("items"); // "-" is a separator
        QTest::addColumn<QString>("line");
        QTest::newRow("items and separators")
            << QStringList{"Open", "-", "Rename", "Delete"} << "menu: Open, Rename, Delete";
        // Separators add nothing to the line, but the line itself is still recorded.
        QTest::newRow("only separators") << QStringList{"-", "-"} << "menu: ";
        // An empty title keeps its place, which shows as two commas with a space between them.
        QTest::newRow("empty title") << QStringList{"A", "", "B"} << "menu: A, , B";
    }

    void menusAreRecordedNotShown() {
        QFETCH(QStringList, items);
        QFETCH(QString, line);
        Headless::setOn(true);
        QMenu menu;
        int triggered = 0;
        for (const QString& item : items) {
            if (item == u"-")
                menu.addSeparator();
            else
                connect(menu.addAction(item), &QAction::triggered, this, [&] { ++triggered; });
        }
        QCOMPARE(Headless::popUpUnlessHeadless(menu, QPoint(10, 10)), nullptr);
        // The log carries over from row to row, so only its last line belongs to this menu.
        QCOMPARE(Dialogs::current().recorded().last(), line);
        QVERIFY(!menu.isVisible());
        QCOMPARE(triggered, 0);
    }

    void submenuItemsAreNotListed() {
        Headless::setOn(true);
        QMenu menu;
        menu.addAction(QStringLiteral("Open"));
        // The submenu appears by its title alone; the entry inside it is left out.
        menu.addMenu(QStringLiteral("More"))->addAction(QStringLiteral("Inside"));
        Headless::popUpUnlessHeadless(menu, QPoint());
        QCOMPARE(Dialogs::current().recorded().last(), QStringLiteral("menu: Open, More"));
    }

    void stayingWindowsBypassTheWindowManagerOnlyWhenHeadless() {
        // Built before the switch is turned on, as the flags are settled when the window is
        // constructed.
        StayingWindow normal;
        QVERIFY(!normal.windowFlags().testFlag(Qt::BypassWindowManagerHint));
        Headless::setOn(true);
        StayingWindow staying;
        QVERIFY(staying.windowFlags().testFlag(Qt::BypassWindowManagerHint));
        // A window manager might move a window placed this far out; bypassing it keeps the
        // position exact.
        staying.setGeometry(-20000, -20000, 300, 200);
        staying.show();
        QCOMPARE(staying.geometry().topLeft(), QPoint(-20000, -20000));
    }

    void announcements() {
        // Time moves only through advance, so no delay here costs real waiting.
        ManualClock clock(0);
        bool running = false;
        QStringList posted;
        A11y::install({[&] { return running; }, [&](const QString& text) { posted.append(text); }, &clock});

        A11y::announce(QStringLiteral("off"), 1);
        running = true;
        // Goes past the delay of 1, so an announcement that was still pending would have been
        // posted by now.
        clock.advance(2);
        QVERIFY(posted.isEmpty()); // asked while no screen reader ran

        // Empty text posts nothing, while a delay of zero or less posts at once, without the clock
        // moving.
        A11y::announce(QString(), 0);
        A11y::announce(QStringLiteral("now"), 0);
        A11y::announce(QStringLiteral("before now"), -1);
        QCOMPARE(posted, QStringList({"now", "before now"}));

        A11y::announce(QStringLiteral("later"), 0.5);
        running = false;
        // At 0.4 of 0.5 nothing is due yet; the further 0.1 reaches the delay.
        clock.advance(0.4);
        QCOMPARE(posted.size(), 2);
        clock.advance(0.1);
        QCOMPARE(posted.last(), QStringLiteral("later")); // posted although the reader stopped
    }
};

BRINDLET_TEST(TestHeadless)
#include "tst_Headless.moc"
