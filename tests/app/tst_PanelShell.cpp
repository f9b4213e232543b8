/*
 * Builds a panel shell for each data row, opens the panel and checks which column's field has the
 * keyboard. Harness turns a Columns value into settings and field kinds, creates PanelShell over
 * them, and lends the tests open(), press() and focused() to act and look with. Time comes from
 * one ManualClock, which waitFor() and the tests advance by hand, and spoken text collects in
 * `announced`. The settings are written before the shell is created; a test that changes them
 * afterwards follows up with columns().refresh().
 */
#include "TestRegistry.h"

#include "FieldContents.h"
#include "app/AppClipboard.h"
#include "app/Columns/ColumnsController.h"
#include "app/Environment/AppContext.h"
#include "app/Environment/AppEvents.h"
#include "app/Environment/AppPlatform.h"
#include "app/Environment/AppShell.h"
#include "app/Environment/ServiceTrace.h"
#include "app/Floating/FloatingController.h"
#include "app/Panel/PanelController.h"
#include "app/Panel/PanelSurface.h"
#include "app/PanelShell.h"
#include "core/Columns/FloatingColumn.h"
#include "core/Panel/PanelCloseReason.h"
#include "core/Panel/PanelOpenReason.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsDocument.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/A11y/A11y.h"
#include "platform/Desktop/InMemoryDesktopEvents.h"
#include "platform/Desktop/InMemoryDesktopFocus.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/Displays/Displays.h"
#include "platform/HandOff/InMemoryHandOff.h"
#include "platform/Headless/Headless.h"
#include "platform/HotKeys/InMemoryHotKeyService.h"

#include <QTest>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// Column titles as the sidebar shows them; nothing else of the shell is asked for here.
class TitleShell : public AppShell {
public:
    void usage(const QString&, const UsageLog::Fields& = {}) override {}
    bool panelShown() const override { return false; }
    void closePanel(PanelCloseReason) override {}
    PanelHoldTracker* panelHolds() override { return nullptr; }
    // The tests read the expected title from ColumnInfo too, so no row has to spell one out.
    QString columnTitle(const ColumnID& id) const override { return ColumnInfo::of(id).title; }
    QString aboutCredits() const override { return {}; }
    void relaunch(const QString&) override {}
};

// Keeps the order of the strings, so a comparison with the columns that fit checks their order as
// well as which ones they are.
QList<ColumnID> ids(const QStringList& raw) {
    QList<ColumnID> result;
    for (const QString& each : raw)
        result.append(ColumnID(each));
    return result;
}

// How the panel's columns stand before the panel opens.
struct Columns {
    // The order counts, since the column keys walk along it: from files one step back wraps to
    // calendar, and a second reaches clipboard.
    QStringList visible{"files", "notes", "clipboard", "calendar"};
    QStringList floating;
    // These columns offer no field at all, while those in `disabled` have one that cannot take the
    // focus.
    QStringList withoutField;
    QStringList disabled;
    // Room for two columns only: the others wait.
    bool narrow = false;
};

// The panel shell of a test-mode application over in-memory services, a manual clock and
// columns of text fields; every spoken announcement is written down.
struct Harness {
    // Members are built from the top down, and settings takes the clock in its initialiser, so the
    // clock stands before it. The panel comes last and is therefore destroyed ahead of the
    // services it was given.
    ManualClock clock;
    BuildInfo build{DistributionChannel::direct, QString::fromLatin1(BuildInfo::testBundleIdentifier),
                    QStringLiteral("1.2"), QStringLiteral("2026.1025.0")};
    LaunchOptions options;
    DataRoot dataRoot{QString()};
    SettingsStore settings{SettingsDocument(), nullptr, clock};
    // Made in the constructor body, because the options must carry the virtual screen size first.
    std::unique_ptr<Displays> displays;
    ScriptedDialogs dialogs;
    InMemoryHotKeyService hotKeys;
    InMemoryHandOff handOff;
    AppClipboard clipboard;
    ServiceTrace trace;
    AppEvents events;
    TitleShell shell;
    AppPlatform platform;
    FieldContents contents;
    QStringList announced;
    std::unique_ptr<PanelShell> panel;

    // Hooks and announcer capture `this`, so a harness must stay at the address where it was
    // built.
    explicit Harness(const Columns& columns) {
        options.testMode = true;
        if (columns.narrow)
            options.virtualScreenSize = QSizeF(640, 600);
        displays = Displays::make(options);
        Headless::setOn(true);
        // The announcer gets the manual clock as well, so a delayed announcement comes out as a
        // test advances time, not after a real wait.
        A11y::install({[] { return true; }, [this](const QString& text) { announced.append(text); }, &clock});
        for (const QString& id : columns.withoutField)
            contents.kinds.insert(ColumnID(id), FieldContent::Field::none);
        for (const QString& id : columns.disabled)
            contents.kinds.insert(ColumnID(id), FieldContent::Field::disabled);
        settings.set(Setting::visibleColumns(), columns.visible);
        // With columns at least 240 wide, two need 480 of the 640 available and fit; three would
        // need 720 and do not.
        if (columns.narrow)
            settings.set(Setting::minimumColumnWidth(), qint64(240));
        QList<FloatingColumn> floating;
        for (const QString& id : columns.floating)
            floating.append(FloatingColumn{ColumnID(id), QRectF(100, 100, 300, 400), std::nullopt});
        // Written even when the list is empty, so a row without floating columns does not depend
        // on the setting's default.
        settings.set(Setting::floatingColumns(), floating);

        platform.clock = &clock;
        platform.focus = std::make_shared<InMemoryDesktopFocus>();
        platform.events = std::make_shared<InMemoryDesktopEvents>();
        platform.complete(build, options);
        PanelShell::Hooks hooks;
        // The columns' content comes from `contents`, which is how a test later finds the field of
        // a column, or the column of a focused widget.
        hooks.content = [this](const ColumnID& id) { return contents(id); };
        hooks.reduceMotion = [] { return true; };
        hooks.statusItemContains = [](const QPointF&) { return false; };
        hooks.profiles = [] { return nullptr; };
        const AppContext context{build, options, platform, dataRoot,  settings, *displays, dialogs,
                                 clock, hotKeys, handOff,  clipboard, trace,    events,    shell};
        panel = std::make_unique<PanelShell>(context, platform, std::move(hooks));
        panel->makeFloating();
        panel->installKeys(nullptr);
        // Brings the columns in line with the settings written above, before any test looks at
        // them or gives a field the focus.
        panel->columns().refresh();
    }

    ~Harness() {
        // The shell goes first, while the recording announcer is still in place. Then the desktop
        // services return, because the recorder points into this harness and would outlive it.
        panel.reset();
        A11y::install(A11y::desktopServices());
    }

    QWidget* window() { return panel->panel().surface().window(); }

    // Each check first moves the manual clock on by 0.05, so twenty checks make one second of the
    // shell's time, while qWaitFor() handles Qt events in between. The limit of 10000 ms is real
    // time; false means it ran out.
    bool waitFor(PanelController::State state) {
        return QTest::qWaitFor(
            [&] {
                clock.advance(0.05);
                return panel->panel().state() == state;
            },
            10000);
    }

    // False when the panel did not open in time, so callers verify the result before they look at
    // the focus.
    bool open() {
        panel->panel().open(PanelOpenReason::remote);
        return waitFor(PanelController::State::open);
    }

    // The column whose field has the panel window's focus, "" for none.
    QString focused() {
        // QWidget::focusWidget() remembers the chosen child even while its window is not the
        // active one, so no real desktop focus is needed.
        const std::optional<ColumnID> column = contents.columnOf(window()->focusWidget());
        return column ? column->rawValue : QString();
    }

    // As a user's key press: to the widget with the focus.
    void press(int step) {
        // The window itself takes the key when it has no focus widget. A step above zero means the
        // next column, anything else the previous one.
        QWidget* target = window()->focusWidget() ? window()->focusWidget() : window();
        QTest::keyClick(target, step > 0 ? Qt::Key_BracketRight : Qt::Key_BracketLeft,
                        Qt::ControlModifier | Qt::ShiftModifier);
    }
};

} // namespace

// Qt Test runs each function once for every row of its _data partner. Each run builds a harness of
// its own, so settings, focus and announcements start afresh.
class TestPanelShell : public QObject {
    Q_OBJECT

private slots:
    // Ctrl+Shift+] and Ctrl+Shift+[ move the keyboard to the next or previous column shown in
    // the panel, wrapping, and say the column's title; columns that are off, waiting for room,
    // floating or without a field to focus are passed over.
    void columnKeysMoveTheFocus_data() {
        // Names and types here must match the QFETCH lines of the test. An empty `from` starts
        // with no field focused; an empty `to` expects no field focused and nothing said.
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("floating");
        QTest::addColumn<QStringList>("withoutField");
        QTest::addColumn<QStringList>("disabled");
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("to");
        const QStringList all{"files", "notes", "clipboard", "calendar"};
        const QStringList none;
        QTest::newRow("next with nothing focused: the first")
            << all << none << none << none << false << "" << +1 << "files";
        QTest::newRow("previous with nothing focused: the last")
            << all << none << none << none << false << "" << -1 << "calendar";
        QTest::newRow("next") << all << none << none << none << false << "notes" << +1 << "clipboard";
        QTest::newRow("previous") << all << none << none << none << false << "clipboard" << -1 << "notes";
        QTest::newRow("next from the last wraps")
            << all << none << none << none << false << "calendar" << +1 << "files";
        QTest::newRow("previous from the first wraps")
            << all << none << none << none << false << "files" << -1 << "calendar";
        QTest::newRow("a column without a field is passed over")
            << all << none << QStringList{"notes"} << none << false << "files" << +1 << "clipboard";
        // Passing over and wrapping together: from notes the next two are disabled, so the search
        // runs past the end and back to files.
        QTest::newRow("a disabled field is passed over")
            << all << none << none << QStringList{"clipboard", "calendar"} << false << "notes" << +1
            << "files";
        QTest::newRow("a column turned off is passed over")
            << QStringList{"files", "clipboard"} << none << none << none << false << "files" << +1
            << "clipboard";
        QTest::newRow("a floating column is passed over")
            << all << QStringList{"notes"} << none << none << false << "files" << +1 << "clipboard";
        // Only files and notes have room, so the last column is notes, not calendar, although all
        // four are turned on.
        QTest::newRow("previous with nothing focused: the last with room")
            << all << none << none << none << true << "" << -1 << "notes";
        QTest::newRow("next from the last with room wraps")
            << all << none << none << none << true << "notes" << +1 << "files";
        QTest::newRow("one column keeps the focus and says its title again")
            << QStringList{"notes"} << none << none << none << false << "notes" << +1 << "notes";
        // Between them the two lists cover all four columns, so the search has to end without
        // finding a target.
        QTest::newRow("no column takes the focus: nothing changes")
            << all << none << QStringList{"files", "notes", "clipboard"} << QStringList{"calendar"} << false
            << "" << -1 << "";
    }

    void columnKeysMoveTheFocus() {
        QFETCH(QStringList, visible);
        QFETCH(QStringList, floating);
        QFETCH(QStringList, withoutField);
        QFETCH(QStringList, disabled);
        QFETCH(bool, narrow);
        QFETCH(QString, from);
        QFETCH(int, step);
        QFETCH(QString, to);
        Harness harness({visible, floating, withoutField, disabled, narrow});
        QVERIFY(harness.open());
        // Makes sure the row tests what it says: if more than two columns had room, the narrow
        // rows would pass or fail for the wrong reason.
        if (narrow)
            QCOMPARE(harness.panel->columns().fit().shown, ids({"files", "notes"}));
        for (const QString& id : floating)
            QVERIFY(harness.panel->floating()->windows().contains(ColumnID(id)));
        // Opening has already focused the first column where it could, so starting with no field
        // focused means moving the focus to the window itself.
        if (from.isEmpty())
            harness.window()->setFocus(Qt::OtherFocusReason);
        else
            harness.contents.field(ColumnID(from))->setFocus(Qt::OtherFocusReason);
        QCOMPARE(harness.focused(), from);
        // Lets out whatever opening and focusing had still to say, then forgets it, so that only
        // the key press can fill the list.
        harness.clock.advance(1.0);
        harness.announced.clear();

        harness.press(step);
        QCOMPARE(harness.focused(), to);
        QCOMPARE(harness.announced, QStringList()); // said a moment later
        harness.clock.advance(0.15);
        // The whole list is compared, so a title said twice fails as well as a missing one.
        QCOMPARE(harness.announced,
                 to.isEmpty() ? QStringList() : QStringList{ColumnInfo::of(ColumnID(to)).title});
    }

    // Opening the panel gives the keyboard to the first column shown, unless a field in the
    // panel has it already.
    void openingFocusesTheFirstColumn_data() {
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("floating");
        QTest::addColumn<QStringList>("withoutField");
        QTest::addColumn<QString>("focusedBefore");
        QTest::addColumn<QString>("focused");
        const QStringList all{"files", "notes", "clipboard", "calendar"};
        const QStringList none;
        QTest::newRow("the first column") << all << none << none << ""
                                          << "files";
        QTest::newRow("the first column turned on")
            << QStringList{"clipboard", "calendar"} << none << none << ""
            << "clipboard";
        // With files floating in a window of its own, notes is the first column left in the panel.
        QTest::newRow("the first column in the panel") << all << QStringList{"files"} << none << ""
                                                       << "notes";
        // Unlike the column keys, opening does not go on to the next column: notes could take the
        // focus but does not get it.
        QTest::newRow("a first column without a field: none") << all << none << QStringList{"files"} << ""
                                                              << "";
        QTest::newRow("a field with the focus keeps it") << all << none << none << "calendar"
                                                         << "calendar";
    }

    void openingFocusesTheFirstColumn() {
        QFETCH(QStringList, visible);
        QFETCH(QStringList, floating);
        QFETCH(QStringList, withoutField);
        QFETCH(QString, focusedBefore);
        QFETCH(QString, focused);
        Harness harness({visible, floating, withoutField, {}, false});
        // The focus is set while the panel is still closed, to see that opening leaves it alone.
        if (!focusedBefore.isEmpty())
            harness.contents.field(ColumnID(focusedBefore))->setFocus(Qt::OtherFocusReason);
        QVERIFY(harness.open());
        QCOMPARE(harness.focused(), focused);
    }

    // The focus a column had when the panel closed is where the keyboard is when it opens again;
    // a column turned off meanwhile gives it back to the first column.
    void reopeningTheClosedPanel_data() {
        QTest::addColumn<QStringList>("visibleWhileClosed");
        QTest::addColumn<QString>("focused");
        QTest::newRow("same columns")
            << QStringList{"files", "notes", "clipboard", "calendar"} << "clipboard";
        // Clipboard had the focus and is gone, so the keyboard goes to files, not to a neighbour
        // of clipboard.
        QTest::newRow("the focused column turned off")
            << QStringList{"files", "notes", "calendar"} << "files";
    }

    void reopeningTheClosedPanel() {
        QFETCH(QStringList, visibleWhileClosed);
        QFETCH(QString, focused);
        Harness harness(Columns{});
        QVERIFY(harness.open());
        // Opening focused files, so the two steps back go to calendar and then to clipboard, a
        // column that opening alone would not choose.
        harness.press(-1);
        harness.press(-1);
        QCOMPARE(harness.focused(), QStringLiteral("clipboard"));
        harness.panel->panel().close(PanelCloseReason::menu);
        // The columns change only once the panel is fully closed, not while it is still closing.
        QVERIFY(harness.waitFor(PanelController::State::closed));
        harness.settings.set(Setting::visibleColumns(), visibleWhileClosed);
        harness.panel->columns().refresh();
        QVERIFY(harness.open());
        QCOMPARE(harness.focused(), focused);
    }
};

// The class with Q_OBJECT is defined in this source file, so moc's output has to be included below
// it.
BRINDLET_TEST(TestPanelShell)
#include "tst_PanelShell.moc"
