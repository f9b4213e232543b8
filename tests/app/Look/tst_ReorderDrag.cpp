/*
 * Drives ReorderDrag over a small row of plain widgets and checks where the views end up, which
 * outcome is reported and which combine targets are announced. Row builds the widgets, and Drag
 * wraps one ReorderDrag and records its callbacks in lists, so a test can also see that something
 * was reported once or not at all. Most tests call start, pointerMoved and pointerReleased
 * directly on a hidden row. Those on a shown window send real events, hide the window or look at
 * running animations. A Row has to outlive the Drag made from it.
 */
#include "TestRegistry.h"

#include "app/Kit/ReorderDrag.h"

#include <QGraphicsDropShadowEffect>
#include <QPropertyAnimation>
#include <QTest>
#include <cmath>
#include <memory>

using namespace brindlet;

namespace brindlet {
// QCOMPARE finds this overload through the namespace of Outcome and prints it when two outcomes
// differ. QTest::toString allocates the text and the test framework frees it.
char* toString(const ReorderDrag::Outcome& outcome) {
    return QTest::toString(
        QStringLiteral("kind %1 from %2 to %3").arg(int(outcome.kind)).arg(outcome.from).arg(outcome.to));
}
} // namespace brindlet

namespace {

using Outcome = ReorderDrag::Outcome;
using Kind = ReorderDrag::Outcome::Kind;
using Axis = ReorderDrag::Axis;

// Three views 30 long, 4 apart, from 0 along the axis, 40 across.
struct Row {
    explicit Row(Axis axis = Axis::vertical) : axis(axis) {
        parent.resize(200, 200);
        // The views start at 0, 34 and 68 and so cover 0 to 30, 34 to 64 and 68 to 98, with
        // middles at 15, 49 and 83. The distances in the tests below are worked out from these
        // numbers. The views belong to `parent`, which deletes them.
        for (int i = 0; i < 3; ++i) {
            auto* view = new QWidget(&parent);
            view->setGeometry(axis == Axis::vertical ? QRect(0, i * 34, 40, 30) : QRect(i * 34, 0, 30, 40));
            views.append(view);
        }
    }

    // A point `along` the axis and `across` it.
    QPointF at(double along, double across = 15) const {
        return axis == Axis::vertical ? QPointF(across, along) : QPointF(along, across);
    }
    double leading(int view) const {
        const QRect frame = views.at(view)->geometry();
        return axis == Axis::vertical ? frame.y() : frame.x();
    }
    // Indexed by view and not by slot: {34, 0, 68} means that view 0 now stands second and view 1
    // first.
    QList<double> leadings() const { return {leading(0), leading(1), leading(2)}; }

    Axis axis;
    QWidget parent;
    QList<QWidget*> views;
};

// Records what one ReorderDrag reports. The connection and the outcome callback capture `this`, so
// a Drag must stay where it was built and not be copied or moved.
struct Drag {
    explicit Drag(Row& row) : row(row), drag(std::make_unique<ReorderDrag>(row.views, row.axis)) {
        QObject::connect(drag.get(), &ReorderDrag::combineTargetChanged,
                         [this](std::optional<int> target) { targets.append(target); });
    }

    void start(int index, double pressAlong) {
        // The outcome callback is handed over anew with each start. Appending, rather than keeping
        // the last value, lets a test notice a second report for the same drag.
        drag->start(index, row.at(pressAlong), [this](const Outcome& outcome) { outcomes.append(outcome); });
    }
    void move(double along, Qt::KeyboardModifiers modifiers = {}, double across = 15) {
        drag->pointerMoved(row.at(along, across), modifiers);
    }
    void release(double along, Qt::KeyboardModifiers modifiers = {}) {
        drag->pointerReleased(row.at(along), modifiers);
    }

    Row& row;
    std::unique_ptr<ReorderDrag> drag;
    QList<Outcome> outcomes;
    QList<std::optional<int>> targets;
};

// The outcome of a drag that lifted the view and ended in a slot. It is also what a drag back to
// its own slot gives, as moved(0, 0), whereas a press that did not lift gives a default Outcome.
Outcome moved(int from, int to) {
    return Outcome{Kind::moved, from, to, {}, {}};
}

bool hasLiftShadow(const QWidget* view) {
    const auto* shadow = qobject_cast<const QGraphicsDropShadowEffect*>(view->graphicsEffect());
    // The alpha is compared with a tolerance because QColor stores its channels as rounded
    // integers, so 0.28 does not come back exactly. A view without an effect gives null from the
    // cast, and so false.
    return shadow && shadow->offset() == QPointF(0, 2) && std::abs(shadow->color().alphaF() - 0.28) < 0.001;
}

} // namespace

class TestReorderDrag : public QObject {
    Q_OBJECT

private slots:
    void measuresTheRow_data() {
        QTest::addColumn<QList<QRect>>("frames");
        QTest::addColumn<int>("axis");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("spacing");
        // The start is the first view's leading edge, and the spacing is the gap after it: 10 + 30
        // = 40 up to 44 makes 4. The differing lengths show that the gap is measured from a view's
        // end and not from its start.
        QTest::newRow("vertical, 4 apart") << QList<QRect>{{0, 10, 40, 30}, {0, 44, 40, 20}, {0, 68, 40, 30}}
                                           << int(Axis::vertical) << 10.0 << 4.0;
        QTest::newRow("horizontal, 6 apart")
            << QList<QRect>{{5, 0, 30, 40}, {41, 0, 30, 40}} << int(Axis::horizontal) << 5.0 << 6.0;
        // The second view begins at 20, before the first ends at 30. The gap of -10 is reported as
        // 0.
        QTest::newRow("overlapping: no negative gap")
            << QList<QRect>{{0, 0, 40, 30}, {0, 20, 40, 30}} << int(Axis::vertical) << 0.0 << 0.0;
        QTest::newRow("one view: no gap")
            << QList<QRect>{{0, 7, 40, 30}} << int(Axis::vertical) << 7.0 << 0.0;
        QTest::newRow("no views") << QList<QRect>{} << int(Axis::vertical) << 0.0 << 0.0;
    }
    void measuresTheRow() {
        QFETCH(QList<QRect>, frames);
        QFETCH(int, axis);
        QWidget parent;
        QList<QWidget*> views;
        for (const QRect& frame : frames) {
            views.append(new QWidget(&parent));
            views.last()->setGeometry(frame);
        }
        QFETCH(double, start);
        QFETCH(double, spacing);
        ReorderDrag drag(views, Axis(axis));
        QCOMPARE(drag.startPosition(), start);
        QCOMPARE(drag.spacing(), spacing);
        QCOMPARE(drag.frames().size(), frames.size());
    }

    void liftsOnlyPastFourPoints_data() {
        QTest::addColumn<double>("distance");
        QTest::addColumn<bool>("lifts");
        QTest::newRow("3 points: a click") << 3.0 << false;
        // The limit itself still counts as a click; the distance has to exceed 4.
        QTest::newRow("4 points: still a click") << 4.0 << false;
        QTest::newRow("5 points: a drag") << 5.0 << true;
    }
    void liftsOnlyPastFourPoints() {
        QFETCH(double, distance);
        QFETCH(bool, lifts);
        Row row;
        Drag drag(row);
        drag.start(0, 15);
        drag.move(15 + distance);
        QCOMPARE(hasLiftShadow(row.views.at(0)), lifts);
        // Once lifted, the view takes the whole distance from the press and not just the part
        // beyond the limit: 5 points move it to 5, not to 1.
        QCOMPARE(row.leading(0), lifts ? distance : 0.0);
        drag.release(15 + distance);
        QCOMPARE(drag.outcomes, QList<Outcome>{lifts ? moved(0, 0) : Outcome{}});
        QVERIFY(!row.views.at(0)->graphicsEffect());
        QVERIFY(!drag.drag->isRunning());
    }

    void dragsIntoSlots_data() {
        QTest::addColumn<int>("axis");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("pinned");
        QTest::addColumn<double>("by");
        QTest::addColumn<double>("leading");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QList<double>>("settled");
        const int vertical = int(Axis::vertical);
        // By 40 the view covers 40 to 70, and its middle at 55 has passed view 1's middle at 49,
        // so it takes slot 1 and view 1 moves to 0.
        QTest::newRow("first down past the second")
            << vertical << 0 << 0 << 40.0 << 40.0 << 1 << QList<double>{34, 0, 68};
        QTest::newRow("first across, sideways")
            << int(Axis::horizontal) << 0 << 0 << 40.0 << 40.0 << 1 << QList<double>{34, 0, 68};
        // By 15 the view covers 15 to 45, short of view 1's middle at 49, so the order stays.
        QTest::newRow("not past the middle")
            << vertical << 0 << 0 << 15.0 << 15.0 << 0 << QList<double>{0, 34, 68};
        // The view may overshoot the last slot by half its own length: 68 + 15 = 83. At the top
        // the same rule gives 0 - 15 = -15.
        QTest::newRow("far down: half sticks out")
            << vertical << 0 << 0 << 500.0 << 83.0 << 2 << QList<double>{68, 0, 34};
        QTest::newRow("far up: half sticks out")
            << vertical << 2 << 0 << -500.0 << -15.0 << 0 << QList<double>{34, 68, 0};
        // With one pinned view the first free slot begins at 34, and the dragged view stops
        // exactly there, without the half length of overshoot allowed at a free end.
        QTest::newRow("pinned: stops at the second")
            << vertical << 2 << 1 << -500.0 << 34.0 << 1 << QList<double>{0, 68, 34};
    }
    void dragsIntoSlots() {
        QFETCH(int, index);
        QFETCH(double, by);
        QFETCH(double, leading);
        QFETCH(int, slot);
        QFETCH(int, axis);
        QFETCH(int, pinned);
        QFETCH(QList<double>, settled);
        Row row{Axis(axis)};
        Drag drag(row);
        drag.drag->pinned = pinned;
        // Presses on the middle of the view, so that moving to press + by shifts it by exactly
        // `by`. For view 2 the press is at 2 * 34 + 15 = 83.
        const double press = index * 34 + 15;
        drag.start(index, press);
        drag.move(press + by);
        QCOMPARE(row.leading(index), leading);
        drag.release(press + by);
        QCOMPARE(drag.outcomes, QList<Outcome>{moved(index, slot)});
        // The views are in their final places as soon as release returns; nothing here waits for
        // an animation.
        QCOMPARE(row.leadings(), settled);
        QVERIFY(!row.views.at(index)->graphicsEffect());
    }

    void refusesToStart_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("pinned");
        QTest::addColumn<bool>("orphan");
        // `pinned` counts views from the start of the row, so with 1 pinned, index 0 cannot be
        // dragged.
        QTest::newRow("pinned view") << 0 << 1 << false;
        QTest::newRow("beyond the views") << 3 << 0 << false;
        QTest::newRow("negative index") << -1 << 0 << false;
        QTest::newRow("no parent") << 1 << 0 << true;
    }
    void refusesToStart() {
        QFETCH(int, index);
        QFETCH(int, pinned);
        QFETCH(bool, orphan);
        Row row;
        if (orphan)
            row.views.at(1)->setParent(nullptr);
        // A view taken out of the parent is no longer deleted with the row, so this pointer owns
        // it. In the other cases it holds null. Being declared before the Drag, it deletes the
        // view after the drag is gone.
        std::unique_ptr<QWidget> orphaned(row.views.at(1)->parentWidget() ? nullptr : row.views.at(1));
        Drag drag(row);
        drag.drag->pinned = pinned;
        drag.start(index, 15);
        // A refusal is reported from within start, as a default Outcome, so an owner waiting for
        // the callback is not left without one. The move and release that follow must add nothing.
        QCOMPARE(drag.outcomes, QList<Outcome>{Outcome{}});
        QVERIFY(!drag.drag->isRunning());
        drag.move(200);
        drag.release(200);
        QCOMPARE(drag.outcomes.size(), 1);
    }

    void escapeSlidesEverythingBack() {
        Row row;
        Drag drag(row);
        drag.start(0, 15);
        drag.move(55);
        // The brackets around the list keep the preprocessor from taking its commas as separators
        // between macro arguments.
        QCOMPARE(row.leadings(), (QList<double>{40, 0, 68}));
        drag.drag->escapePressed();
        // Escape after the lift reports a move back to the starting slot, although the view had
        // already reached slot 1. The release that comes later finds no running drag and reports
        // nothing.
        QCOMPARE(drag.outcomes, QList<Outcome>{moved(0, 0)});
        QCOMPARE(row.leadings(), (QList<double>{0, 34, 68}));
        QVERIFY(!row.views.at(0)->graphicsEffect());
        QCOMPARE(drag.targets.last(), std::nullopt);
        drag.release(55);
        QCOMPARE(drag.outcomes.size(), 1);

        // Here the pointer has moved 2 points, under the limit, so Escape ends a press that did
        // not lift and the outcome is the default one. An empty combine target is still announced
        // once.
        Drag early(row);
        early.start(1, 49);
        early.move(51);
        early.drag->escapePressed();
        QCOMPARE(early.outcomes, QList<Outcome>{Outcome{}});
        QCOMPARE(early.targets, QList<std::optional<int>>{std::nullopt});
    }

    void ctrlCombinesWithTheViewUnderTheMiddle() {
        Row row;
        Drag drag(row);
        drag.drag->canCombine = true;
        drag.start(0, 15);
        drag.move(49, Qt::ControlModifier); // middle at 49, over view 1
        drag.move(52, Qt::ControlModifier);
        // Both moves keep the middle over view 1, at 49 and at 52, and the target is announced
        // once: the signal marks a change, not a pointer move.
        QCOMPARE(drag.targets, QList<std::optional<int>>{1});
        QCOMPARE(row.leadings(), (QList<double>{37, 34, 68})); // nothing made way
        drag.move(66, Qt::ControlModifier);                    // middle in the gap
        drag.move(75, Qt::ControlModifier);                    // over view 2
        // A middle at 66 lies between view 1's end at 64 and view 2's start at 68, which clears
        // the target; at 75 it is inside view 2.
        QCOMPARE(drag.targets, (QList<std::optional<int>>{1, std::nullopt, 2}));
        drag.release(75, Qt::ControlModifier);
        QCOMPARE(drag.outcomes, QList<Outcome>{(Outcome{Kind::combined, 0, 2, {}, {}})});
        // Combining does not reorder the row: even the dragged view goes back to where it started,
        // and the owner acts on the outcome.
        QCOMPARE(row.leadings(), (QList<double>{0, 34, 68}));
        QCOMPARE(drag.targets.last(), std::nullopt);
        QVERIFY(!row.views.at(0)->graphicsEffect());
    }

    void ctrlPutsTheStartingOrderBackAndReleasingItResumes() {
        Row row;
        Drag drag(row);
        drag.drag->canCombine = true;
        drag.start(0, 15);
        drag.move(55);
        QCOMPARE(row.leading(1), 0.0);
        // The modifier changes without a pointer move. View 1 returns from 0 to 34, the dragged
        // view stays at 40, and its middle at 55 now names view 1 as the target.
        drag.drag->modifiersChanged(Qt::ControlModifier);
        QCOMPARE(row.leadings(), (QList<double>{40, 34, 68}));
        QCOMPARE(drag.targets, QList<std::optional<int>>{1});
        drag.drag->modifiersChanged({});
        QCOMPARE(row.leadings(), (QList<double>{40, 0, 68}));
        QCOMPARE(drag.targets, (QList<std::optional<int>>{1, std::nullopt}));
        // With Ctrl up again the slot from before counts, so the release gives a move to 1 and not
        // a combination.
        drag.release(55);
        QCOMPARE(drag.outcomes, QList<Outcome>{moved(0, 1)});
    }

    void ctrlWithoutCanCombineStillReorders() {
        Row row;
        Drag drag(row);
        drag.start(0, 15);
        // canCombine is left at its default here, so Ctrl has no effect on the reordering, and the
        // one target announced is empty.
        drag.move(55, Qt::ControlModifier);
        drag.release(55, Qt::ControlModifier);
        QCOMPARE(drag.outcomes, QList<Outcome>{moved(0, 1)});
        QVERIFY(drag.targets.size() == 1 && !drag.targets.first());
    }

    void leavingSlidesEveryViewBack() {
        Row row;
        Drag drag(row);
        drag.drag->leaves = [](const QPointF& point) { return point.x() > 100; };
        drag.start(0, 15);
        drag.move(55);
        QCOMPARE(row.leading(1), 0.0);
        drag.move(60, Qt::ShiftModifier, 150);
        // A drag that leaves ends during the move, without a release. Its `to` is the starting
        // slot although slot 1 had been reached, and it carries the pointer's global position and
        // the modifiers, so that another owner can take over.
        const Outcome left{Kind::left, 0, 0, row.parent.mapToGlobal(QPointF(150, 60)), Qt::ShiftModifier};
        QCOMPARE(drag.outcomes, QList<Outcome>{left});
        QCOMPARE(row.leadings(), (QList<double>{0, 34, 68}));
        QVERIFY(!row.views.at(0)->graphicsEffect());
    }

    void putsTheViewsOwnShadowBack() {
        Row row;
        auto* own = new QGraphicsDropShadowEffect;
        own->setColor(Qt::blue);
        own->setBlurRadius(2);
        own->setOffset(1, 1);
        row.views.at(1)->setGraphicsEffect(own);
        Drag drag(row);
        drag.start(1, 49);
        drag.move(60);
        // The lift has to restyle the existing effect in place: setGraphicsEffect deletes the
        // effect it replaces, which would leave `own` dangling and its colour, blur and offset
        // lost.
        QCOMPARE(row.views.at(1)->graphicsEffect(), own);
        QVERIFY(hasLiftShadow(row.views.at(1)));
        drag.release(60);
        QCOMPARE(row.views.at(1)->graphicsEffect(), own);
        QCOMPARE(own->color(), QColor(Qt::blue));
        QCOMPARE(own->blurRadius(), 2.0);
        QCOMPARE(own->offset(), QPointF(1, 1));
    }

    void followsTheWindowsEvents() {
        Row row;
        row.parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row.parent));
        Drag drag(row);
        // Without animation the frames can be compared right after an event, with no waiting.
        drag.drag->mayAnimate = [] { return false; };
        QWidget* view = row.views.at(0);
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(15, 15));
        drag.start(0, 15);
        // The view still stands at 0, so its coordinates equal the parent's and the pointer has
        // travelled from 15 to 55.
        QTest::mouseMove(view, QPoint(15, 55));
        QCOMPARE(row.leadings(), (QList<double>{40, 0, 68}));
        QTest::keyClick(view, Qt::Key_Escape);
        QCOMPARE(drag.outcomes, QList<Outcome>{moved(0, 0)});
        // Lets go of the button that was still down when Escape ended the drag, so the second
        // press starts afresh.
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(15, 55));

        Drag second(row);
        second.drag->mayAnimate = [] { return false; };
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(15, 15));
        second.start(0, 15);
        QTest::mouseMove(view, QPoint(15, 55));
        // The view has moved with the pointer.
        QTest::mouseRelease(view, Qt::LeftButton, {}, view->mapFrom(&row.parent, QPoint(15, 55)));
        QCOMPARE(second.outcomes, QList<Outcome>{moved(0, 1)});
        QCOMPARE(row.leadings(), (QList<double>{34, 0, 68}));
    }

    void hidingTheWindowEndsTheDrag() {
        Row row;
        row.parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row.parent));
        Drag drag(row);
        drag.drag->mayAnimate = [] { return false; };
        drag.start(0, 15);
        drag.move(55);
        row.parent.hide();
        // Hiding ends the drag as a release at the current place would, with slot 1 kept. Escape
        // at the same place would report slot 0.
        QCOMPARE(drag.outcomes, QList<Outcome>{moved(0, 1)});
        QVERIFY(!row.views.at(0)->graphicsEffect());
    }

    void slidesWhenItMayAnimate() {
        Row row;
        row.parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row.parent));
        Drag drag(row);
        drag.drag->mayAnimate = [] { return true; };
        drag.start(0, 15);
        drag.move(55);
        // The dragged view follows at once; the one making way slides.
        QCOMPARE(row.leading(0), 40.0);
        // targetFrame gives the place a view is heading for, while its geometry may still be on
        // the way there.
        QCOMPARE(drag.drag->targetFrame(1), QRectF(0, 0, 40, 30));
        auto* slide = row.views.at(1)->findChild<QPropertyAnimation*>();
        QVERIFY(slide && slide->state() == QAbstractAnimation::Running);
        QCOMPARE(slide->endValue().toRect(), QRect(0, 0, 40, 30));
        drag.release(55);
        QCOMPARE(drag.drag->targetFrame(0), QRectF(0, 34, 40, 30));
        // The settle goes on after the owner lets the drag go.
        drag.drag.reset();
        auto* settle = row.views.at(0)->findChild<QPropertyAnimation*>();
        QVERIFY(settle && settle->state() == QAbstractAnimation::Running);
    }
};

BRINDLET_TEST(TestReorderDrag)
#include "tst_ReorderDrag.moc"
