/*
 * Drives the panel controller through opening, closing, resizing and holds, with its surface,
 * displays, keyboard focus and desktop events kept in memory and a clock moved by hand. Rig wires
 * these together and turns usage events into short strings, so a test can compare the reason for a
 * close as well as the state. A slide ends when finishSlide() runs the stored completion; until
 * then the controller stays in opening or closing. Pointer positions count y upwards from the
 * bottom of the first display and are turned into Qt's downward y on their way in.
 */
#include "TestRegistry.h"
#include "app/Columns/NoteView.h"
#include "app/Environment/AppPlatform.h"
#include "app/Panel/PanelController.h"
#include "app/Panel/PanelHoldWatcher.h"
#include "app/Panel/PanelSurface.h"
#include "core/BuildInfo.h"
#include "core/LaunchOptions.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Desktop/InMemoryDesktopEvents.h"
#include "platform/Desktop/InMemoryDesktopFocus.h"
#include "platform/Displays/Displays.h"
#include "platform/Displays/VirtualDisplays.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <limits>

using namespace brindlet;
using State = PanelController::State;

namespace {

// The panel window in memory: remembers its frame and what was asked of it; slides end when
// the test says so.
class FakeSurface : public PanelSurface {
public:
    // A real widget, so that fields and dialogs can be its children and Qt keeps track of their
    // focus. setFrame() does not move it; the frame is only noted in placed.
    QWidget widget;
    QRect placed;
    bool visible = false;
    // Set by the tests themselves; showing the surface or focusing the widget does not change it.
    bool key = false;
    int slides = 0;
    int orderOuts = 0;
    // Waits for finishSlide(). A newer slide replaces it, and removeSlideAnimation() drops it
    // without running it.
    std::function<void()> pendingCompletion;

    QWidget* window() override { return &widget; }
    void setFrame(const QRect& frame) override { placed = frame; }
    QRect frame() const override { return placed; }
    void prepareHidden() override {}
    void orderFront() override { visible = true; }
    void orderOut() override {
        visible = false;
        ++orderOuts;
    }
    bool isKey() const override { return key; }
    // Minus infinity puts the last loss of the keyboard endlessly far back, so it can never count
    // as recent.
    double keyResignedAt() const override { return -std::numeric_limits<double>::infinity(); }
    void announceFocus() override {}
    void slide(bool, double, bool, std::function<void()> completion) override {
        ++slides;
        pendingCompletion = std::move(completion);
    }
    void removeSlideAnimation() override { pendingCompletion = nullptr; }
    void layoutNow() override {}
    void setNeedsLayout() override {}
    void clearFocus() override {
        if (QWidget* focused = widget.focusWidget())
            focused->clearFocus();
    }

    // The completion is taken out before it runs, so one that starts another slide can store its
    // successor here, and a second call finds nothing to do.
    void finishSlide() {
        if (auto completion = std::exchange(pendingCompletion, nullptr))
            completion();
    }
};

// Real-looking screens whose list the test can change.
class FakeDisplays : public Displays {
public:
    QList<DisplayInfo> screens;
    int underPointer = 0;

    QList<DisplayInfo> all() const override { return screens; }
    std::optional<DisplayInfo> displayContaining(const QPointF& point) const override {
        for (const DisplayInfo& display : screens) {
            if (display.contains(point))
                return display;
        }
        return std::nullopt;
    }
    QList<QRectF> windowAreas() const override { return {}; }
    // value() returns a default DisplayInfo when the index is out of range, as with an empty list.
    DisplayInfo displayUnderPointer() const override { return screens.value(underPointer); }
    // Stays at the first screen's 900 points even when a test changes the list, so y 700 here is
    // always y 200 in Qt's coordinates.
    ScreenCoordinates coordinates() const override { return ScreenCoordinates(QRectF(0, 0, 1440, 900)); }
    bool isVirtual() const override { return false; }
};

DisplayInfo screen(quint32 id, const QRectF& frame) {
    DisplayInfo display;
    display.id = id;
    display.frame = frame;
    display.menuBarHeight = 24;
    return display;
}

// The panel is the last member, so it is destroyed first, while the services it was built on still
// exist.
struct Rig {
    ManualClock clock;
    SettingsStore settings{SettingsDocument(), nullptr, clock};
    FakeDisplays displays;
    InMemoryDesktopFocus focus;
    InMemoryDesktopEvents events;
    // Not owned: the controller holds the surface, and this pointer is good for as long as the
    // panel lives.
    FakeSurface* surface = nullptr;
    QStringList usage;
    std::unique_ptr<PanelController> panel;

    Rig() {
        displays.screens = {screen(1, QRectF(0, 0, 1440, 900)), screen(2, QRectF(1440, 0, 1920, 1080))};
        auto owned = std::make_unique<FakeSurface>();
        surface = owned.get();
        panel = std::make_unique<PanelController>(
            PanelController::Services{settings, displays, clock, focus, events}, std::move(owned));
        // Events with fields are noted as name and reason, such as "panel.close menu"; events
        // without fields keep the bare name.
        QObject::connect(panel.get(), &PanelController::usage,
                         [this](const QString& event, const QMap<QString, QString>& fields) {
                             usage << (fields.isEmpty() ? event
                                                        : event + QLatin1Char(' ') +
                                                              fields.value(QStringLiteral("reason")));
                         });
    }

    // The pointer at a point in the application's coordinates.
    void pointAt(const QPointF& point) { events.pointer = displays.coordinates().toQt(point); }
    // Opens and ends the slide at once, which takes the controller from opening to open.
    void openFully(PanelOpenReason reason = PanelOpenReason::shortcut) {
        panel->open(reason);
        surface->finishSlide();
    }
    // Moves time in steps of 0.05 s rather than in one jump, so the controller sees the pointer at
    // each step; 20 ticks make one second.
    void tick(int count = 1) {
        for (int i = 0; i < count; ++i)
            clock.advance(0.05);
    }
};

} // namespace

class TestPanelController : public QObject {
    Q_OBJECT

private slots:
    void framesUnderTheTopBandAtTheStoredHeight() {
        Rig rig;
        rig.openFully();
        QCOMPARE(rig.panel->state(), State::open);
        // 900 - 24 = 876 available, default half of it; in Qt's coordinates the top band is y 0..24.
        QCOMPARE(rig.surface->placed, QRect(0, 24, 1440, 438));

        // The height is stored as a whole number, with 612.5 rounded up to 613.
        rig.panel->resize(612.5, true);
        QCOMPARE(rig.settings.value(Setting::panelHeight()), qint64(613));
        QCOMPARE(rig.surface->placed.height(), 613);
        // 100 is raised to the smallest height, 360. With false, as during a drag, the frame
        // changes but no usage is recorded, which is why three resizes leave two events below.
        rig.panel->resize(100, false);
        QCOMPARE(rig.surface->placed, QRect(0, 24, 1440, 360));
        // The largest height stays 48 short of the 876 available, which gives 828.
        rig.panel->resize(5000, true);
        QCOMPARE(rig.surface->placed.height(), 876 - 48);
        // A stored 0 stands for the default height, so the panel returns to half of 876.
        rig.panel->resetHeight();
        QCOMPARE(rig.settings.value(Setting::panelHeight()), qint64(0));
        QCOMPARE(rig.surface->placed.height(), 438);
        QCOMPARE(rig.usage.mid(1), (QStringList{"panel.resized", "panel.resized", "panel.heightReset"}));
    }

    void resizeWithoutDisplayDoesNothing() {
        Rig rig;
        // The panel was never opened and so has no display to measure the height against; the call
        // stores and records nothing.
        rig.panel->resize(500, true);
        QCOMPARE(rig.settings.value(Setting::panelHeight()), qint64(0));
        QVERIFY(rig.usage.isEmpty());
    }

    void toggleClosesWithMenuAndReopensAClosingPanel() {
        Rig rig;
        QList<State> states;
        QObject::connect(rig.panel.get(), &PanelController::stateChanged,
                         [&](State state) { states << state; });
        rig.openFully(PanelOpenReason::shortcut);
        // The shortcut that opened the panel also closes it, but the close is recorded under the
        // reason "menu".
        rig.panel->toggle(PanelOpenReason::shortcut);
        QCOMPARE(rig.panel->state(), State::closing);
        QCOMPARE(rig.usage, (QStringList{"panel.open shortcut", "panel.close menu"}));

        // Copied now, because reopening puts the new slide's completion in its place.
        auto staleClose = rig.surface->pendingCompletion;
        rig.panel->toggle(PanelOpenReason::shortcut);
        QCOMPARE(rig.panel->state(), State::opening);
        QCOMPARE(rig.usage.last(), QStringLiteral("panel.open shortcut"));
        staleClose(); // the close's completion belongs to an older slide
        QCOMPARE(rig.panel->state(), State::opening);
        rig.surface->finishSlide();
        // The list holds no closed state, which shows that the late completion neither ended the
        // new slide nor passed through closed.
        QCOMPARE(states,
                 (QList<State>{State::opening, State::open, State::closing, State::opening, State::open}));
    }

    void openingOnAnotherDisplay() {
        Rig rig;
        rig.openFully(PanelOpenReason::menu);
        const int slides = rig.surface->slides;
        rig.panel->open(PanelOpenReason::scroll, rig.displays.screens[0]);
        QCOMPARE(rig.surface->slides, slides); // same display: nothing
        QCOMPARE(rig.usage.size(), 1);

        // Moving to another display takes the window out once and slides it in anew. No close is
        // recorded in between, just a second open.
        rig.panel->open(PanelOpenReason::menu, rig.displays.screens[1]);
        QCOMPARE(rig.panel->state(), State::opening);
        QCOMPARE(rig.panel->display()->id, quint32(2));
        QCOMPARE(rig.surface->orderOuts, 1);
        QCOMPARE(rig.usage, (QStringList{"panel.open menu", "panel.open menu"}));
        QCOMPARE(rig.surface->placed.left(), 1440);
    }

    // Walks the pointer in and out in ticks of 0.05 s against a delay of 470 ms, which no tick
    // meets exactly, so the close falls on the next one.
    void pointerLeftAtTheFirstTickAfterTheDelay() {
        Rig rig;
        rig.settings.set(Setting::pointerLeaveDelay(), qint64(470));
        rig.focus.active = true;
        // The window in front before the opening. Its number comes back at the end in "activate
        // 77", when the close hands the keyboard back.
        rig.focus.front = FrontWindow{77, 4242};
        rig.openFully();
        rig.focus.ownFront = true;

        rig.pointAt({700, 1000}); // outside before ever entering: never closes
        rig.tick(20);
        QCOMPARE(rig.panel->state(), State::open);

        // The panel spans y 438 to 876 in these coordinates (900 - 24 at the top, 438 high), so
        // 700 is inside and 100 is below its edge.
        rig.pointAt({700, 700});
        rig.tick();
        rig.pointAt({700, 100});
        rig.tick(5); // outside for a while, then back inside: the count starts over
        rig.pointAt({700, 700});
        rig.tick();
        rig.pointAt({700, 100});
        rig.tick(10); // first outside tick + 0.45 s: still short of 0.47
        QCOMPARE(rig.panel->state(), State::open);
        // The eleventh tick is 0.5 s after the first one outside, and so the first to reach 0.47
        // s.
        rig.tick();
        QCOMPARE(rig.panel->state(), State::closing);
        QCOMPARE(rig.usage.last(), QStringLiteral("panel.close pointerLeft"));
        QCOMPARE(rig.focus.calls, QStringList{"activate 77"});
    }

    void zeroDelayAndTheTopBand() {
        Rig rig;
        // With no delay, the first tick that finds the pointer outside closes the panel.
        rig.settings.set(Setting::pointerLeaveDelay(), qint64(0));
        rig.openFully(PanelOpenReason::scroll);
        // y 890 is Qt's y 10, within the band of 0 to 24 above the panel.
        rig.pointAt({300, 890}); // in the top band of the panel's display: inside
        rig.tick(3);
        QCOMPARE(rig.panel->state(), State::open);
        // On the second display the band runs from y 1056 to 1080, so this point is in a band, but
        // not in that of the panel's display.
        rig.pointAt({1600, 1070}); // the top band of the other display does not count
        rig.tick();
        QCOMPARE(rig.panel->state(), State::closing);
    }

    void aPressedButtonKeepsTheCountdownOff() {
        Rig rig;
        rig.openFully();
        rig.pointAt({700, 700});
        rig.tick();
        // A pressed button may mean a drag that began in the panel: 30 ticks, or 1.5 s, outside
        // must not close it.
        rig.events.buttonsDown = true;
        rig.pointAt({700, 100});
        rig.tick(30);
        QCOMPARE(rig.panel->state(), State::open);
        rig.events.buttonsDown = false;
        // Eleven ticks span 0.5 s from the first to the last, enough for the default delay to run
        // out.
        rig.tick(11);
        QCOMPARE(rig.panel->state(), State::closing);
    }

    void aPopoverHoldDefersTheClose() {
        Rig rig;
        rig.openFully();
        rig.pointAt({700, 700});
        rig.tick();
        rig.panel->holds().begin(PanelHolds::popover);
        rig.pointAt({700, 100});
        rig.tick(40);
        QCOMPARE(rig.panel->state(), State::open);
        // The hold put off the close without starting the delay over: after two seconds outside, a
        // single tick is enough once it ends.
        rig.panel->holds().end(PanelHolds::popover);
        rig.tick();
        QCOMPARE(rig.panel->state(), State::closing);
        QCOMPARE(rig.usage.last(), QStringLiteral("panel.close pointerLeft"));
    }

    // A column's note stands beside the panel but belongs to it: while it shows, the pointer may
    // leave without closing the panel.
    void aColumnNoteHoldsThePanel() {
        Rig rig;
        // The note's anchor sits in the panel's widget, which is what ties the note to this panel.
        auto* anchor = new QWidget(&rig.surface->widget);
        rig.openFully();
        rig.pointAt({700, 700});
        rig.tick();
        auto* note = new NoteView(QStringLiteral("Files is always shown."), anchor);
        note->showNear(true);
        QVERIFY(rig.panel->holds().current().contains(PanelHolds::popover));
        rig.pointAt({700, 100});
        rig.tick(40);
        QCOMPARE(rig.panel->state(), State::open);
        // The note is deleted without being hidden first, and the hold must still end, or the
        // panel could no longer close by itself.
        delete note;
        QVERIFY(rig.panel->holds().current().isEmpty());
        rig.tick();
        QCOMPARE(rig.panel->state(), State::closing);
    }

    // A question of the panel's may stand across its edge: a click in it below the edge answers it,
    // and the panel stays, since the pointer did not leave it; leaving afterwards closes it.
    void aQuestionAnsweredBelowTheEdgeKeepsThePanel() {
        Rig rig;
        rig.openFully();
        rig.pointAt({700, 700});
        rig.tick();
        QDialog question;
        question.setWindowModality(Qt::ApplicationModal);
        // In Qt's coordinates the dialog covers y 760 to 840, far below the panel's edge at 462.
        // The pointer at y 100 lands at Qt's 800, inside it.
        question.setGeometry(QRect(600, 760, 200, 80));
        question.show();
        rig.pointAt({700, 100}); // below the edge, in the question
        rig.tick(20);
        QCOMPARE(rig.panel->state(), State::open);
        question.hide();
        // The pointer has not moved since the answer. Two seconds pass without a close, because it
        // has to enter the panel again before leaving counts.
        rig.tick(40);
        QCOMPARE(rig.panel->state(), State::open);
        rig.pointAt({700, 700});
        rig.tick();
        rig.pointAt({700, 100});
        rig.tick(11);
        QCOMPARE(rig.panel->state(), State::closing);
        QCOMPARE(rig.usage.last(), QStringLiteral("panel.close pointerLeft"));
    }

    void clicksAndSwitches() {
        Rig rig;
        rig.focus.active = true;
        rig.focus.front = FrontWindow{77, 4242};
        rig.openFully();
        // Both watches run while the panel is open. The one for clicks has ended as soon as the
        // close begins, before the slide is over.
        QVERIFY(rig.events.watchingClicks && rig.events.watchingActivations);
        emit rig.events.outsideMouseDown();
        QCOMPARE(rig.usage.last(), QStringLiteral("panel.close clickOutside"));
        QVERIFY(rig.focus.calls.isEmpty()); // no hand-back on a click elsewhere
        QVERIFY(!rig.events.watchingClicks);

        // Ends the closing slide first, so that the next opening starts from a closed panel.
        rig.surface->finishSlide();
        rig.openFully();
        // The setting is changed while the panel is open and takes effect with the next
        // activation.
        rig.settings.set(Setting::closeOnAppSwitch(), false);
        emit rig.events.applicationActivated(9999);
        QCOMPARE(rig.panel->state(), State::open);
        rig.settings.set(Setting::closeOnAppSwitch(), true);
        // The application's own process coming to the front is no switch away from the panel.
        emit rig.events.applicationActivated(QCoreApplication::applicationPid());
        QCOMPARE(rig.panel->state(), State::open);
        emit rig.events.applicationActivated(9999);
        QCOMPARE(rig.usage.last(), QStringLiteral("panel.close appSwitch"));
    }

    // As a dialog of ours closes, the window manager may hand the keyboard to the program that was
    // active before the panel; Qt may count the panel active again before that news comes. Only a
    // switch after the keyboard came back, or one to another program, closes the panel.
    void theHandOverAsADialogOfOursClosesIsNoSwitch_data() {
        QTest::addColumn<qint64>("handedTo");
        QTest::addColumn<bool>("stays");
        QTest::newRow("the program before the panel") << qint64(4242) << true;
        QTest::newRow("another program") << qint64(9999) << false;
    }
    void theHandOverAsADialogOfOursClosesIsNoSwitch() {
        QFETCH(qint64, handedTo);
        QFETCH(bool, stays);
        Rig rig;
        rig.focus.active = true;
        rig.focus.front = FrontWindow{77, 4242};
        rig.openFully();
        QWidget& panel = rig.surface->widget;
        panel.show();
        panel.activateWindow();
        // Activation arrives through the event loop, so the test waits for it before going on.
        QTRY_COMPARE(QGuiApplication::focusWindow(), panel.windowHandle());
        // The fake surface does not follow Qt's focus, so the test moves this flag along with the
        // real windows.
        rig.surface->key = true;
        QDialog question(&panel);
        question.show();
        question.activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), question.windowHandle());
        rig.surface->key = false;
        question.hide();
        panel.activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), panel.windowHandle());
        rig.surface->key = true;
        // The news of the hand-over arrives late, when the panel already counts as active again.
        // Process 4242 was in front before the opening and is ignored; 9999 was not and closes the
        // panel.
        emit rig.events.applicationActivated(handedTo);
        QCOMPARE(rig.panel->state(), stays ? State::open : State::closing);
        if (!stays)
            return;
        // The keyboard came back: the next switch to that program is the user's.
        emit rig.events.applicationActivated(QCoreApplication::applicationPid());
        emit rig.events.applicationActivated(handedTo);
        QCOMPARE(rig.usage.last(), QStringLiteral("panel.close appSwitch"));
    }

    void aClickThenItsActivationClosesOnce() {
        Rig rig;
        rig.settings.set(Setting::closeOnClickOutside(), false);
        rig.openFully();
        emit rig.events.outsideMouseDown(); // refused, but remembered
        // An activation 0.2 s after the refused click is taken as that click's effect, so it is
        // refused too.
        rig.clock.advance(0.2);
        emit rig.events.applicationActivated(9999);
        QCOMPARE(rig.panel->state(), State::open);
        // Now 0.6 s after the click, an activation stands on its own and closes the panel, since
        // closing on a switch is still on.
        rig.clock.advance(0.4);
        emit rig.events.applicationActivated(9999);
        QCOMPARE(rig.panel->state(), State::closing);
    }

    // The test mode runs on the in-memory desktop: the keyboard is asked of it, never of the
    // real window manager, and nothing outside the application drives its events.
    void testModeWatchesNoOtherApplications() {
        LaunchOptions options;
        options.testMode = true;
        AppPlatform platform;
        platform.complete(BuildInfo(DistributionChannel::direct,
                                    QString::fromLatin1(BuildInfo::testBundleIdentifier),
                                    QStringLiteral("1.2"), QStringLiteral("2026.1025.0"), std::nullopt),
                          options);
        QVERIFY(dynamic_cast<InMemoryDesktopFocus*>(platform.focus.get()));
        QVERIFY(dynamic_cast<InMemoryDesktopEvents*>(platform.events.get()));

        Rig rig;
        rig.openFully();
        // Opening asks the in-memory focus to activate the panel's window, and this records which
        // window it was.
        QCOMPARE(rig.focus.ownActivated.data(), &rig.surface->widget);
        QCOMPARE(rig.panel->state(), State::open);
    }

    void escapeEndsEditingFirst() {
        Rig rig;
        auto* field = new QLineEdit(&rig.surface->widget);
        rig.openFully();
        // The widget is never shown, so the field becomes its focusWidget() without the window
        // holding the keyboard; that is enough to count as editing.
        field->setFocus();
        QCOMPARE(rig.surface->widget.focusWidget(), field);
        QVERIFY(rig.panel->holds().current().contains(PanelHolds::textEditing));
        // The first Escape takes the focus from the field, which ends the editing hold and leaves
        // the panel open.
        rig.surface->onEscape();
        QCOMPARE(rig.panel->state(), State::open);
        QVERIFY(!rig.panel->holds().current().contains(PanelHolds::textEditing));
        // With a sheet up, Escape does not reach the panel; it closes with the next one after the
        // hold is gone.
        rig.panel->holds().begin(PanelHolds::sheet);
        rig.surface->onEscape();
        QCOMPARE(rig.panel->state(), State::open);
        rig.panel->holds().end(PanelHolds::sheet);
        rig.surface->onEscape();
        QCOMPARE(rig.usage.last(), QStringLiteral("panel.close escape"));
    }

    void menusHoldWithoutBeingTold() {
        Rig rig;
        // The menu has no parent in the panel, and nothing here calls begin() or end(): the hold
        // follows from its showing and hiding.
        QMenu menu;
        menu.addAction(QStringLiteral("One"));
        menu.popup(QPoint(10, 10));
        QVERIFY(rig.panel->holds().current().contains(PanelHolds::menu));
        menu.hide();
        QVERIFY(!rig.panel->holds().current().contains(PanelHolds::menu));
    }

    void modalDialogsAndReadOnlyText() {
        Rig rig;
        auto* notes = new QTextEdit(&rig.surface->widget);
        notes->setReadOnly(true);
        notes->setFocus();
        QVERIFY(rig.panel->holds().current().isEmpty());
        // Without a parent the field is a window of its own, so its focus is no editing in the
        // panel.
        QLineEdit elsewhere; // an editable field in another window
        elsewhere.setFocus();
        QVERIFY(rig.panel->holds().current().isEmpty());

        QDialog dialog;
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        // Compares the whole set, so the dialog must bring the modal hold and no other.
        QCOMPARE(rig.panel->holds().current(), PanelHolds(PanelHolds::modal));
        dialog.hide();
        QVERIFY(rig.panel->holds().current().isEmpty());
    }

    void dragOutStepsAside() {
        Rig rig;
        rig.openFully();
        rig.pointAt({700, 700});
        rig.panel->dragOutBegan();
        // Begun twice and ended once: the drag hold is a flag, not a count, so a single end below
        // clears it.
        rig.panel->dragOutBegan();
        QCOMPARE(rig.panel->holds().current(), PanelHolds(PanelHolds::drag));
        rig.clock.advance(0.1);
        QCOMPARE(rig.panel->state(), State::open);
        // Leaving the panel during a drag closes it within 0.03 s, despite the hold and without
        // the usual delay, so that the drop can land beneath it.
        rig.pointAt({700, 100});
        rig.clock.advance(0.03);
        QCOMPARE(rig.usage.last(), QStringLiteral("panel.close stepAside"));
        rig.panel->dragOutEnded();
        QVERIFY(rig.panel->holds().current().isEmpty());
    }

    void screenChanges() {
        Rig rig;
        rig.openFully();
        rig.displays.screens[1].frame.moveLeft(-1920); // another display moved: nothing
        rig.panel->screensChanged();
        QCOMPARE(rig.panel->state(), State::open);
        rig.displays.screens[0].menuBarHeight = 30; // same frame, new band: reframed
        rig.panel->screensChanged();
        QCOMPARE(rig.panel->state(), State::open);
        QCOMPARE(rig.surface->placed.top(), 30);

        // With its display gone, the panel goes straight to closed. No slide is finished here, and
        // it does not move to the remaining display.
        rig.displays.screens.removeFirst();
        rig.panel->screensChanged();
        QCOMPARE(rig.panel->state(), State::closed);
        QVERIFY(!rig.surface->visible);
        QCOMPARE(rig.usage.last(), QStringLiteral("panel.close screenChange"));
    }

    // A virtual display's change reaches the panel through its announcement and closes an open
    // panel, even when the display stays the same.
    void aVirtualDisplayChangeClosesThePanel() {
        // Built without Rig, because the displays must be virtual ones that announce their own
        // changes.
        ManualClock clock;
        SettingsStore settings{SettingsDocument(), nullptr, clock};
        VirtualDisplays displays(DisplayInfo::makeVirtual(QSizeF(1512, 982), false));
        InMemoryDesktopFocus focus;
        InMemoryDesktopEvents events;
        auto owned = std::make_unique<FakeSurface>();
        FakeSurface* surface = owned.get();
        PanelController panel({settings, displays, clock, focus, events}, std::move(owned));
        QSignalSpy told(&panel, &PanelController::displaysChanged);
        panel.open(PanelOpenReason::shortcut);
        surface->finishSlide();

        // Passes the same display again: the announcement alone closes the panel, at once and
        // without a slide to finish.
        displays.change(displays.display());
        QCOMPARE(told.count(), 1);
        QCOMPARE(panel.state(), State::closed);
        QVERIFY(!surface->visible);
    }
};

BRINDLET_TEST(TestPanelController)
#include "tst_PanelController.moc"
