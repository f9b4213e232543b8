/*
 * Checks when a panel may close, how its open and close reasons turn into text and back, how holds
 * combine, and how tall the panel may be. Slots ending in _data fill a table, and Qt Test then
 * runs the slot of the same base name once per row, reading the columns with QFETCH. The remaining
 * slots run once. PanelHolds links the parts: the policy takes it as input, and PanelHoldTracker
 * produces it from begin and end calls or from a probe.
 */
#include "TestRegistry.h"
#include "core/Panel/PanelCloseReason.h"
#include "core/Panel/PanelHoldTracker.h"
#include "core/Panel/PanelOpenReason.h"
#include "core/Panel/PanelPolicy.h"
#include "core/Panel/PanelSizing.h"

#include <QTest>

using namespace brindlet;

// QTest columns carry values as QVariant, so these types need a metatype. The macro must stand at
// global scope, before addColumn and QFETCH use the types.
Q_DECLARE_METATYPE(brindlet::PanelCloseReason)
Q_DECLARE_METATYPE(brindlet::PanelHolds)

namespace {
// With all four preferences equal, a row needs just one bool, and the order of the fields doesn't
// matter.
const ClosingPreferences allOn{true, true, true, true};
const ClosingPreferences allOff{false, false, false, false};
const PanelHolds everyHold{PanelHolds::menu,  PanelHolds::popover,     PanelHolds::drag,
                           PanelHolds::sheet, PanelHolds::textEditing, PanelHolds::modal};
} // namespace

class TestPanelPolicy : public QObject {
    Q_OBJECT

private slots:
    void allowsClose_data() {
        QTest::addColumn<PanelCloseReason>("reason");
        QTest::addColumn<bool>("preferencesOn");
        QTest::addColumn<PanelHolds>("holds");
        QTest::addColumn<bool>("pointerInside");
        QTest::addColumn<bool>("allowed");

        using R = PanelCloseReason;
        using H = PanelHolds;
        // Editing blocks escape even with preferences on. The next row shows escape allowed with
        // preferences off, so it doesn't depend on them.
        QTest::newRow("escape while editing") << R::escape << true << H(H::textEditing) << false << false;
        QTest::newRow("escape, no holds, prefs off") << R::escape << false << H() << false << true;
        // Text editing doesn't stop a scroll, even with the pointer inside, while an open popover
        // does.
        QTest::newRow("scrollUp while editing") << R::scrollUp << true << H(H::textEditing) << true << true;
        QTest::newRow("scrollUp with popover") << R::scrollUp << true << H(H::popover) << false << false;
        QTest::newRow("scrollUp off") << R::scrollUp << false << H() << false << false;
        // For pointerLeft, text editing blocks the close just while the pointer is inside. A drag
        // blocks it in both positions, as the two drag rows show.
        QTest::newRow("pointerLeft editing, outside")
            << R::pointerLeft << true << H(H::textEditing) << false << true;
        QTest::newRow("pointerLeft editing, inside")
            << R::pointerLeft << true << H(H::textEditing) << true << false;
        QTest::newRow("pointerLeft drag, outside") << R::pointerLeft << true << H(H::drag) << false << false;
        QTest::newRow("pointerLeft drag, inside") << R::pointerLeft << true << H(H::drag) << true << false;
        QTest::newRow("pointerLeft off") << R::pointerLeft << false << H() << false << false;
        QTest::newRow("clickOutside editing, inside")
            << R::clickOutside << true << H(H::textEditing) << true << false;
        QTest::newRow("clickOutside editing, outside")
            << R::clickOutside << true << H(H::textEditing) << false << true;
        // Editing alone lets an app switch close the panel, as the next row shows. Here the added
        // menu is what blocks it.
        QTest::newRow("appSwitch editing + menu")
            << R::appSwitch << true << H{H::textEditing, H::menu} << true << false;
        QTest::newRow("appSwitch editing") << R::appSwitch << true << H(H::textEditing) << true << true;
        QTest::newRow("appSwitch off") << R::appSwitch << false << H() << false << false;
        // These reasons get the worst case on purpose: preferences off, every listed hold set and
        // the pointer inside. They must still close the panel.
        for (R forced : {R::menu, R::shortcut, R::remote, R::settings, R::screenChange, R::stepAside}) {
            QTest::addRow("%s ignores everything", qPrintable(rawValue(forced)))
                << forced << false << everyHold << true << true;
        }
    }
    void allowsClose() {
        QFETCH(PanelCloseReason, reason);
        QFETCH(bool, preferencesOn);
        QFETCH(PanelHolds, holds);
        QFETCH(bool, pointerInside);
        QFETCH(bool, allowed);
        QCOMPARE(PanelPolicy::allowsClose(reason, preferencesOn ? allOn : allOff, holds, pointerInside),
                 allowed);
    }

    void reasonTexts() {
        QCOMPARE(rawValue(PanelOpenReason::drop), QStringLiteral("drop"));
        QCOMPARE(panelOpenReason(u"remote"), PanelOpenReason::remote);
        QCOMPARE(rawValue(PanelCloseReason::screenChange), QStringLiteral("screenChange"));
        QCOMPARE(panelCloseReason(u"stepAside"), PanelCloseReason::stepAside);
        // Matching is case-sensitive, and unknown text gives an empty result, not a fallback
        // reason.
        for (QStringView wrongCase : {u"Scroll", u"SCROLL", u"Menu"})
            QVERIFY(!panelOpenReason(wrongCase));
        for (QStringView wrongCase : {u"ScrollUp", u"scrollup", u"pointerleft", u""})
            QVERIFY(!panelCloseReason(wrongCase));
        QVERIFY(givesFrontBack(PanelCloseReason::escape));
        QVERIFY(!givesFrontBack(PanelCloseReason::clickOutside));
        QVERIFY(!givesFrontBack(PanelCloseReason::appSwitch));
        QVERIFY(!givesFrontBack(PanelCloseReason::settings));
        QVERIFY(!givesFrontBack(PanelCloseReason::stepAside));
        QVERIFY(givesFrontBack(PanelCloseReason::screenChange));
    }

    void holdsSet() {
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments. The number pins the raw value of the combined set.
        QCOMPARE((PanelHolds{PanelHolds::menu, PanelHolds::drag}).rawValue(), 5);
        QCOMPARE(PanelHolds{}.rawValue(), 0);
        PanelHolds holds{PanelHolds::menu, PanelHolds::drag};
        QVERIFY(holds.contains(PanelHolds::drag));
        // The argument is the larger set: menu lies within menu and drag.
        QVERIFY(PanelHolds(PanelHolds::menu).isSubset(holds));
        // Drag is in both sets and cancels out, which leaves menu from one side and sheet from the
        // other.
        QCOMPARE(holds.symmetricDifference({PanelHolds::drag, PanelHolds::sheet}),
                 (PanelHolds{PanelHolds::menu, PanelHolds::sheet}));
        holds.remove(PanelHolds::menu);
        QCOMPARE(holds, PanelHolds(PanelHolds::drag));
    }

    void height_data() {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("height");
        // Nothing stored gives half the available height, here 1000 / 2 = 500. A negative stored
        // value takes the same path.
        QTest::newRow("none, 1000") << qint64(0) << 1000.0 << 500.0;
        QTest::newRow("negative acts as none") << qint64(-5) << 1000.0 << 500.0;
        // A stored height is held between 360 and the available height less 48: 200 rises to 360,
        // and 5000 drops to 1000 - 48 = 952.
        QTest::newRow("too low") << qint64(200) << 1000.0 << 360.0;
        QTest::newRow("chosen") << qint64(700) << 1000.0 << 700.0;
        QTest::newRow("too high") << qint64(5000) << 1000.0 << 952.0;
        // Half would be 1000, but the default is capped at 780. A chosen height may exceed that
        // cap, up to the maximum.
        QTest::newRow("none, 2000") << qint64(0) << 2000.0 << 780.0;
        QTest::newRow("none, 600") << qint64(0) << 600.0 << 360.0;
        // The minimum wins when the two limits cross: 300 - 48 = 252 is below 360, so the result
        // is 360, more than is available. The next row shows the same for a stored 900.
        QTest::newRow("none, 300") << qint64(0) << 300.0 << 360.0;
        QTest::newRow("chosen, 300") << qint64(900) << 300.0 << 360.0;
    }
    void height() {
        QFETCH(qint64, stored);
        QFETCH(double, available);
        QFETCH(double, height);
        QCOMPARE(PanelSizing::height(stored, available), height);
    }

    void maximumAndDefault() {
        QCOMPARE(PanelSizing::maximumHeight(1000), 952.0);
        QCOMPARE(PanelSizing::defaultHeight(1000), 500.0);
        QCOMPARE(PanelSizing::maximumHeight(600), 552.0);
        QCOMPARE(PanelSizing::maximumHeight(300), 360.0);
        QCOMPARE(PanelSizing::defaultHeight(300), 360.0);
    }

    void holdTrackerCounts() {
        PanelHoldTracker tracker;
        // Equal holds are counted, so two begins need two ends before the hold goes away.
        tracker.begin(PanelHolds::popover);
        tracker.begin(PanelHolds::popover);
        tracker.end(PanelHolds::popover);
        QCOMPARE(tracker.current(), PanelHolds(PanelHolds::popover));
        tracker.end(PanelHolds::popover);
        QVERIFY(tracker.current().isEmpty());
        // An unmatched end must not push the count below zero, or the next begin would only bring
        // it back to zero and the hold would not show.
        tracker.end(PanelHolds::popover); // no debt
        tracker.begin(PanelHolds::popover);
        QCOMPARE(tracker.current(), PanelHolds(PanelHolds::popover));

        PanelHoldTracker sets;
        sets.end(PanelHolds::sheet);
        QVERIFY(sets.current().isEmpty());
        // A set begun together must be ended together. Ending menu alone leaves the raw value at
        // 5, and the hold clears once the same pair is ended.
        sets.begin({PanelHolds::menu, PanelHolds::drag});
        sets.end(PanelHolds::menu);
        QCOMPARE(sets.current().rawValue(), 5);
        sets.end({PanelHolds::menu, PanelHolds::drag});
        QVERIFY(sets.current().isEmpty());

        PanelHolds seen = PanelHolds::modal;
        // The probe is asked again on each current() call. It captures seen by reference, so
        // changing seen changes the answer without a begin or end.
        sets.setProbe([&] { return seen; });
        QCOMPARE(sets.current(), PanelHolds(PanelHolds::modal));
        seen = {};
        QVERIFY(sets.current().isEmpty());
    }
};

// The class with Q_OBJECT lives in a .cpp file, so its generated moc code has to be included here,
// after the class definition.
BRINDLET_TEST(TestPanelPolicy)
#include "tst_PanelPolicy.moc"
