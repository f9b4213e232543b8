/*
 * Shows a panel window against an in-memory window manager and compares, call for call, what was
 * asked of it. The panel's requests come first, then the shadow's if translucent windows blend,
 * and last the stacking that names both windows.
 */
#include "TestRegistry.h"

#include "app/Panel/PanelShadowWindow.h"
#include "app/Panel/PanelWindow.h"
#include "core/Timers/ManualClock.h"
#include "platform/Desktop/InMemoryWindowManager.h"

#include <QTest>

using namespace brindlet;

class TestPanelWindow : public QObject {
    Q_OBJECT

private slots:
    // Around every showing the panel and its shadow ask to be on every desktop; the shadow only
    // shows where translucent windows blend.
    void showingAsksForEveryDesktop_data() {
        QTest::addColumn<bool>("composites");
        QTest::newRow("compositing") << true;
        QTest::newRow("no compositing") << false;
    }
    void showingAsksForEveryDesktop() {
        QFETCH(bool, composites);
        ManualClock clock;
        auto manager = std::make_shared<InMemoryWindowManager>();
        manager->composites = composites;
        PanelWindow window(clock, manager);
        // Showing the panel also shows the shadow and makes the requests; the test makes none
        // itself.
        window.orderFront();

        const quint64 panel = window.winId();
        QStringList expected{QStringLiteral("prepare sticky %1").arg(panel),
                             QStringLiteral("request sticky %1").arg(panel)};
        if (composites) {
            const quint64 shadow = window.shadow().winId();
            expected << QStringLiteral("prepare sticky %1").arg(shadow)
                     << QStringLiteral("request sticky %1").arg(shadow)
                     << QStringLiteral("stack %1 below %2").arg(shadow).arg(panel);
        }
        // Compares the whole list, so an extra request or a changed order fails as well.
        QCOMPARE(manager->calls, expected);
        QCOMPARE(window.shadow().isVisible(), composites);

        // The shadow is a window of its own, so taking the panel out has to hide both.
        window.orderOut();
        QVERIFY(!window.isVisible());
        QVERIFY(!window.shadow().isVisible());
    }
};

BRINDLET_TEST(TestPanelWindow)
#include "tst_PanelWindow.moc"
