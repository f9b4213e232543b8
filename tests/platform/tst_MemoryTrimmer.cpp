/*
 * Drives a MemoryTrimmer with a manual clock and a hand-fired pressure source, and notes the clock
 * time of each emptying. Two paths lead there: thirty seconds after the panel is reported closed,
 * or at once on a pressure report after start().
 */
#include "TestRegistry.h"
#include "core/Timers/ManualClock.h"
#include "platform/Memory/ManualMemoryPressure.h"
#include "platform/Memory/MemoryTrimmer.h"
#include "platform/Memory/PsiMemoryPressure.h"

#include <QTest>

using namespace brindlet;

class TestMemoryTrimmer : public QObject {
    Q_OBJECT

    struct Fixture {
        ManualClock clock{0};
        // The trimmer's unique_ptr takes ownership; this pointer only lets the tests fire reports.
        // It is declared before trimmer because members are initialised in order.
        ManualMemoryPressure* pressure = new ManualMemoryPressure;
        QList<double> emptied; // when the caches were emptied
        MemoryTrimmer trimmer{clock, std::unique_ptr<MemoryPressure>(pressure),
                              [this] { emptied << clock.now(); }};
    };

private slots:
    void trimsThirtySecondsAfterTheLastClosing() {
        Fixture f;
        f.trimmer.panelStateChanged(false);
        f.trimmer.panelStateChanged(true); // closed at 0
        f.clock.advance(10);
        f.trimmer.panelStateChanged(false); // opening
        f.trimmer.panelStateChanged(false); // open
        f.clock.advance(2);
        f.trimmer.panelStateChanged(true); // closed at 12
        f.clock.advance(100);
        // Opening at 10 cancelled the trim due at 30; closing again at 12 gives 12 + 30 = 42.
        QCOMPARE(f.emptied, QList<double>{42});
        QCOMPARE(f.trimmer.trims(), 1);
    }

    void noTrimWhileThePanelIsOpen() {
        Fixture f;
        f.trimmer.panelStateChanged(true);
        f.clock.advance(29);
        f.trimmer.panelStateChanged(false);
        f.clock.advance(60);
        QCOMPARE(f.trimmer.trims(), 0);
        // Opening one second before the trim was due has to remove the timer itself, not just
        // ignore it.
        QCOMPARE(f.clock.pendingTimers(), 0);
    }

    void pressureTrimsAtOnce() {
        Fixture f;
        f.pressure->report(); // not listening before start()
        QCOMPARE(f.trimmer.trims(), 0);
        f.trimmer.start();
        f.trimmer.panelStateChanged(false);
        f.clock.advance(3);
        f.pressure->report();
        QCOMPARE(f.emptied, QList<double>{3});
    }

    void missingPressureSourceReportsNone() {
        PsiMemoryPressure pressure(QStringLiteral("/nonexistent/pressure/memory"));
        QVERIFY(!pressure.start([] {}));
    }
};

BRINDLET_TEST(TestMemoryTrimmer)
#include "tst_MemoryTrimmer.moc"
