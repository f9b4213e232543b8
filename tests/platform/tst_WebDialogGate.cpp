/*
 * Checks two helpers for web views that both take their time from a ManualClock. WebDialogGate
 * lets a view ask three times within ten seconds, counting per view and only what it allowed.
 * InputRecorder remembers when a view or one of its child widgets last got a click or a key, so
 * that callers can ask whether that was recent.
 */
#include "TestRegistry.h"

#include "core/Timers/ManualClock.h"
#include "platform/Web/InputRecorder.h"
#include "platform/Web/WebDialogGate.h"

#include <QTest>
#include <QWidget>

using namespace brindlet;

class TestWebDialogGate : public QObject {
    Q_OBJECT

private slots:
    void threeDialogsInTenSeconds_data() {
        QTest::addColumn<QList<double>>("times"); // seconds after the start
        QTest::addColumn<QList<bool>>("allowed");
        // At 4 the dialogs of 0, 1 and 2 all still count, so the fourth is refused. At 10.5 the
        // one from 0 has dropped out and leaves room.
        QTest::newRow("three a second apart, a fourth refused, one more after ten seconds")
            << QList<double>{0, 1, 2, 4, 10.5} << QList<bool>{true, true, true, false, true};
        QTest::newRow("refusals do not count")
            << QList<double>{0, 0, 0, 0, 9.9, 10} << QList<bool>{true, true, true, false, false, true};
        // At 10 the dialog of 0 is exactly ten seconds old and drops out, leaving the two of 5.
        // One more fits; the second request at 10 then meets three.
        QTest::newRow("exactly ten seconds later the oldest no longer counts")
            << QList<double>{0, 5, 5, 10, 10} << QList<bool>{true, true, true, true, false};
    }

    void threeDialogsInTenSeconds() {
        QFETCH(QList<double>, times);
        QFETCH(QList<bool>, allowed);
        ManualClock clock(0);
        WebDialogGate gate(clock);
        QWidget view;
        // A view that was never shown is refused, so without this even the first request of each
        // row would fail.
        view.show();
        double elapsed = 0;
        for (qsizetype i = 0; i < times.size(); ++i) {
            // The rows hold times since the start while advance() takes a step, so the clock moves
            // by the difference.
            clock.advance(times[i] - elapsed);
            elapsed = times[i];
            QCOMPARE(gate.mayAsk(&view, true), allowed[i]);
        }
    }

    void offScreenOrWindowlessViewsAreRefusedUncounted() {
        ManualClock clock(0);
        WebDialogGate gate(clock);
        QWidget windowless;
        QVERIFY(!gate.mayAsk(&windowless, true));
        QWidget window;
        auto* view = new QWidget(&window);
        window.show();
        // Five refusals are more than the limit of three, so the three grants that follow show
        // that none of them was counted.
        for (int i = 0; i < 5; ++i)
            QVERIFY(!gate.mayAsk(view, false));
        for (int i = 0; i < 3; ++i)
            QVERIFY(gate.mayAsk(view, true));
        QVERIFY(!gate.mayAsk(view, true));
    }

    void eachViewHasItsOwnThree() {
        ManualClock clock(0);
        WebDialogGate gate(clock);
        QWidget window;
        auto* first = new QWidget(&window);
        auto* second = new QWidget(&window);
        window.show();
        for (int i = 0; i < 3; ++i) {
            QVERIFY(gate.mayAsk(first, true));
            QVERIFY(gate.mayAsk(second, true));
        }
        QVERIFY(!gate.mayAsk(first, true));
        QVERIFY(!gate.mayAsk(second, true));
        // A view that is gone takes its count with it.
        delete first;
        // The new widget may get the address just freed, so a count still kept under the old
        // pointer would refuse it.
        auto* third = new QWidget(&window);
        QVERIFY(gate.mayAsk(third, true));
    }

    void inputIsRecordedForClicksAndKeys() {
        ManualClock clock(100);
        QWidget view;
        auto* child = new QWidget(&view); // stands in for the engine's input widget
        child->resize(50, 50);
        InputRecorder recorder(&view, clock);
        view.resize(100, 100);
        view.show();
        QVERIFY(!recorder.hadInput(1.5));
        // The clock stands at 100, so a last input wrongly taken as time 0 would pass as recent
        // within this huge span. No input has to mean none for any span.
        QVERIFY(!recorder.hadInput(1e9));

        // A right click is not recorded, while the left and middle clicks below are.
        QTest::mouseClick(child, Qt::RightButton);
        QVERIFY(!recorder.hadInput(1.5));

        QTest::mouseClick(child, Qt::LeftButton);
        QVERIFY(recorder.hadInput(1.5));
        clock.advance(1.49);
        QVERIFY(recorder.hadInput(1.5));
        // The end of the span is excluded: input 1.49 s old is within 1.5 s, input 1.5 s old is
        // not.
        clock.advance(0.01);
        QVERIFY(!recorder.hadInput(1.5));
        QVERIFY(recorder.hadInput(15));

        QTest::mouseClick(&view, Qt::MiddleButton);
        QCOMPARE(recorder.lastInput(), clock.now());
        clock.advance(5);
        auto* late = new QWidget(&view); // made after the recorder, like the engine's widget
        late->show();
        QTest::keyClick(late, Qt::Key_A);
        QCOMPARE(recorder.lastInput(), clock.now());

        // Input in another window does not count.
        clock.advance(5);
        QWidget other;
        other.show();
        QTest::keyClick(&other, Qt::Key_A);
        QTest::mouseClick(&other, Qt::LeftButton);
        QVERIFY(!recorder.hadInput(1.5));
    }
};

BRINDLET_TEST(TestWebDialogGate)
#include "tst_WebDialogGate.moc"
