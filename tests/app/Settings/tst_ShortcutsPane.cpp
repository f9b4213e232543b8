/*
 * Tests how a shortcut gets from a key press to a stored override and to the pane's rows. Most
 * cases build a Keys fixture and start a recording on its model, then deliver a key as a key event
 * to a widget or through record() and apply(). They read the outcome from the settings store, the
 * model's problem texts and the list of usage events. The later cases put a ShortcutsPane over the
 * same model and store, so a change made through either is read back from the rows. Stored keys
 * are written like shift+command+k, where command is the Ctrl of the shown text.
 */
#include "TestRegistry.h"

#include "app/Environment/ServiceTrace.h"
#include "app/Kit/Settings/SettingsButton.h"
#include "app/Settings/SettingsPaneList.h"
#include "app/Settings/SettingsWindowController.h"
#include "app/Settings/ShortcutRow.h"
#include "app/Settings/ShortcutsPane.h"
#include "app/Settings/ShortcutsPaneModel.h"
#include "core/BuildInfo.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsDocument.h"
#include "core/Settings/SettingsNavigation.h"
#include "core/Settings/SettingsStore.h"
#include "core/Settings/ShortcutSearch.h"
#include "core/Text/ShortcutCatalog.h"
#include "platform/Displays/Displays.h"
#include "platform/Headless/Headless.h"
#include "platform/HotKeys/GlobalHotKey.h"
#include "platform/HotKeys/InMemoryHotKeyService.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace brindlet;

namespace {

// Open has a standard key, Ctrl+O, and the panel's shortcut has none, so the two cover both a
// reset to a key and a reset to nothing.
const QString openID = QStringLiteral("files.open");
const QString panelID = QStringLiteral("global.togglePanel");

// The id has to be one that the catalogue holds, since the result of the lookup is dereferenced as
// it is.
ShortcutDefinition catalogued(const QString& id) {
    return *ShortcutCatalog::definition(id);
}

// The settings window stand-in: a field has the keyboard, and Ctrl+W would close it.
struct Keys {
    // The store, the hot key service and the usage list stand above the model because it is built
    // from them. Members are destroyed in reverse order, so they also outlive it.
    SettingsStore settings{SettingsDocument(), nullptr};
    InMemoryHotKeyService hotKeys;
    // One string for each event, its name and the shortcut's id, as in "shortcuts.changed
    // files.open". Other fields are dropped.
    QStringList usage;
    ShortcutsPaneModel model{settings, &hotKeys,
                             [this](const QString& event, const UsageLog::Fields& fields) {
                                 usage.append(event + u' ' + fields.value(QStringLiteral("id")));
                             }};
    QWidget window;
    // The window owns the field and the action as their parent, so the fixture does not delete
    // them.
    QLineEdit* field = new QLineEdit(&window);
    QAction* close = new QAction(&window);

    Keys() {
        close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
        // Being a child of the window is not enough: Qt matches an action's shortcut once the
        // action is added to a widget.
        window.addAction(close);
        model.setWindow(&window);
    }
    // Returns whether the window became active. A window shortcut fires only in an active window,
    // so without this wait the check that Ctrl+W did not trigger close would prove nothing.
    bool show() {
        window.show();
        window.activateWindow();
        field->setFocus();
        return QTest::qWaitForWindowActive(&window);
    }
    // Tells three states apart: nullopt when no override is stored, an empty string when the
    // shortcut is turned off, and otherwise the key. keys.value() alone would give an empty string
    // for the first two.
    std::optional<QString> stored(const QString& id) const {
        const ShortcutOverrides overrides = settings.value(Setting::shortcuts());
        if (!overrides.keys.contains(id))
            return std::nullopt;
        return overrides.keys.value(id);
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data fills
// the table for its namesake. With Q_OBJECT used in a .cpp file, the moc output has to be included
// at the end.
class TestShortcutsPane : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Headless::setOn(true); }

    // Keys typed into the settings window while "Open" (Ctrl+O in Files) records.
    void recordingTakesTheWindowsKeys_data() {
        // An empty before means that no override is stored at the start. In after that is nullopt,
        // while an empty string there means turned off.
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // The rows spell out std::optional<QString> because Qt Test compares each value's type
        // with the column's, and a plain QString would not match.
        QTest::addColumn<std::optional<QString>>("after");
        QTest::addColumn<QString>("problem");
        QTest::newRow("Esc keeps the key") << "command+k" << int(Qt::Key_Escape) << 0
                                           << std::optional<QString>(QStringLiteral("command+k")) << "";
        // Off is stored as an empty override. Taking the entry away instead would bring Ctrl+O
        // back.
        QTest::newRow("Backspace turns it off")
            << "" << int(Qt::Key_Backspace) << 0 << std::optional<QString>(QString()) << "";
        QTest::newRow("a new key") << "" << int(Qt::Key_K) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                   << std::optional<QString>(QStringLiteral("shift+command+k")) << "";
        // Ctrl+O is what Open has anyway, so command+k is removed and command+o is not stored in
        // its place.
        QTest::newRow("the standard key takes the override away")
            << "command+k" << int(Qt::Key_O) << int(Qt::ControlModifier) << std::optional<QString>() << "";
        QTest::newRow("a key another Files shortcut has")
            << "command+k" << int(Qt::Key_F) << int(Qt::ControlModifier)
            << std::optional<QString>(QStringLiteral("command+k")) << "Ctrl+F is already used for “Search”.";
        // Ctrl+W would close the window: it reaches the recorder and is refused there.
        QTest::newRow("Ctrl+W is reserved") << "" << int(Qt::Key_W) << int(Qt::ControlModifier)
                                            << std::optional<QString>() << "Ctrl+W belongs to the Edit menu.";
    }
    void recordingTakesTheWindowsKeys() {
        QFETCH(QString, before);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(std::optional<QString>, after);
        QFETCH(QString, problem);
        Keys k;
        // Storing an empty before would turn the shortcut off, which is a different start from
        // having no override.
        if (!before.isEmpty())
            k.settings.set(Setting::shortcuts(), ShortcutOverrides({{openID, before}}));
        QVERIFY(k.show());
        QSignalSpy closed(k.close, &QAction::triggered);
        k.model.startRecording(catalogued(openID));
        QCOMPARE(k.model.recording(), std::optional<QString>(openID));
        QTest::keyClick(k.field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Every row ends the recording, the refused keys included, so a new try needs a new
        // startRecording().
        QCOMPARE(k.model.recording(), std::nullopt);
        QCOMPARE(k.stored(openID), after);
        // value() gives an empty string for an id without a problem, which is what the rows with
        // "" expect.
        QCOMPARE(k.model.problems().value(openID), problem);
        QCOMPARE(closed.count(), 0);
        QCOMPARE(k.field->text(), QString());
        // Esc leaves no problem either, so it has to be ruled out by its key. Going back to the
        // standard key counts as a change, since command+k was taken away.
        const bool changed = key == Qt::Key_Backspace || (problem.isEmpty() && key != Qt::Key_Escape);
        QCOMPARE(k.usage,
                 changed ? QStringList{QStringLiteral("shortcuts.changed ") + openID} : QStringList{});
    }

    // A press meant for another window (the panel) goes there, and recording goes on.
    void aPressElsewhereIsDelivered() {
        Keys k;
        QLineEdit panel;
        k.model.startRecording(catalogued(openID));
        QTest::keyClick(&panel, Qt::Key_A);
        QCOMPARE(panel.text(), QStringLiteral("a"));
        QCOMPARE(k.model.recording(), std::optional<QString>(openID));
        k.model.stopRecording();
        QCOMPARE(k.model.recording(), std::nullopt);
        // With the recording over, the field in the model's own window gets its keys again.
        QTest::keyClick(k.field, Qt::Key_B);
        QCOMPARE(k.field->text(), QStringLiteral("b"));
    }

    // The switch has no value of its own: it is on while the panel has a key or one is being
    // recorded. Off stores an empty override and puts the key in panelShortcutWhenOff; on puts it
    // back from there.
    void thePanelSwitchRemembersItsKeys() {
        Keys k;
        QVERIFY(!k.model.panelSwitchIsOn());
        k.settings.set(Setting::shortcuts(),
                       ShortcutOverrides({{panelID, QStringLiteral("option+command+p")}}));
        QVERIFY(k.model.panelSwitchIsOn());
        k.model.setOpensPanelByShortcut(false);
        QCOMPARE(k.stored(panelID), std::optional<QString>(QString()));
        QCOMPARE(k.settings.value(Setting::panelShortcutWhenOff()), QStringLiteral("option+command+p"));
        // Off twice keeps what the first time remembered.
        k.model.setOpensPanelByShortcut(false);
        QCOMPARE(k.settings.value(Setting::panelShortcutWhenOff()), QStringLiteral("option+command+p"));
        k.model.setOpensPanelByShortcut(true);
        QCOMPARE(k.stored(panelID), std::optional<QString>(QStringLiteral("option+command+p")));
        // A remembered key comes back at once, so there is nothing to record.
        QCOMPARE(k.model.recording(), std::nullopt);

        // Nothing remembered: the switch shows on while a key is awaited, off again after Esc.
        k.model.restoreStandard();
        k.settings.set(Setting::panelShortcutWhenOff(), QString());
        QVERIFY(!k.model.panelSwitchIsOn());
        k.model.setOpensPanelByShortcut(true);
        QCOMPARE(k.model.recording(), std::optional<QString>(panelID));
        QVERIFY(k.model.panelSwitchIsOn());
        // Given to the model directly, so no window has to be active. Esc stores nothing at all,
        // not even an empty override.
        k.model.record({true, Qt::Key_Escape, {}, {}, {}}, catalogued(panelID));
        QVERIFY(!k.model.panelSwitchIsOn());
        QCOMPARE(k.stored(panelID), std::nullopt);
    }

    // A global key that another application holds is never stored.
    void aKeyTheDisplayRefusesShowsWhy() {
        Keys k;
        const ShortcutKey taken(QStringLiteral("p"), true, false, true);
        // Refused under the same key symbol and X11 modifiers that the model's trial grab has to
        // ask for. If either differed, the key would be accepted.
        k.hotKeys.refuse(*GlobalHotKey::keySym(taken.key), GlobalHotKey::x11Modifiers(taken));
        k.model.startRecording(catalogued(panelID));
        k.model.apply(taken, catalogued(panelID));
        QCOMPARE(k.model.problems().value(panelID),
                 QStringLiteral("Another application uses this key combination."));
        QCOMPARE(k.stored(panelID), std::nullopt);
        // The trial grab is let go.
        QVERIFY(k.hotKeys.registrations().isEmpty());
        const ShortcutKey free(QStringLiteral("o"), true, false, true);
        k.model.apply(free, catalogued(panelID));
        QCOMPARE(k.stored(panelID), std::optional<QString>(QStringLiteral("option+command+o")));
        // An accepted key also clears the problem that the refused one left.
        QVERIFY(k.model.problems().isEmpty());
    }

    // The rows follow the model and the stored keys; Restore takes every key and problem back.
    void rowsShowKeysResetsAndProblems() {
        Keys k;
        SettingsNavigation navigation(QStringLiteral("shortcuts"));
        // On the heap and without a parent, because the test deletes it before its end to leave
        // the pane.
        auto* pane = new ShortcutsPane(k.model, k.settings, &navigation);
        // Gives null for an id without a row, so the two ids used most are checked before they are
        // dereferenced.
        const auto row = [pane](const QString& id) {
            return pane->findChild<ShortcutRow*>(QStringLiteral("shortcut.") + id);
        };
        QVERIFY(row(openID) && row(panelID));
        QCOMPARE(row(openID)->keyText(), QStringLiteral("Ctrl+O"));
        QCOMPARE(row(panelID)->keyText(), QStringLiteral("None"));
        QVERIFY(row(openID)->resetButton()->isHidden());
        QVERIFY(!row(QStringLiteral("profiles.number"))->keyButton()->isEnabled());
        QCOMPARE(row(QStringLiteral("profiles.number"))->keyButton()->toolTip(),
                 QStringLiteral("This shortcut cannot be changed."));

        row(openID)->keyButton()->click();
        QCOMPARE(row(openID)->keyText(), QStringLiteral("Type a shortcut"));
        // Another row's button moves the recording there.
        row(panelID)->keyButton()->click();
        QCOMPARE(row(openID)->keyText(), QStringLiteral("Ctrl+O"));
        k.model.record({true, Qt::Key_Backspace, {}, {}, {}}, catalogued(panelID));
        k.model.startRecording(catalogued(openID));
        k.model.record({true, Qt::Key_Backspace, {}, {}, {}}, catalogued(openID));
        QCOMPARE(row(openID)->keyText(), QStringLiteral("None"));
        QVERIFY(!row(openID)->resetButton()->isHidden());
        QCOMPARE(row(openID)->resetButton()->toolTip(), QStringLiteral("Back to Ctrl+O"));
        QCOMPARE(row(panelID)->resetButton()->toolTip(), QStringLiteral("Back to none"));
        // Ctrl+F is Search's key, so this is refused. No recording on files.list came before it:
        // apply() goes by the definition it is given.
        k.model.apply(ShortcutKey(QStringLiteral("f"), true), catalogued(QStringLiteral("files.list")));
        QVERIFY(!row(QStringLiteral("files.list"))->problemLabel()->isHidden());

        row(openID)->resetButton()->click();
        QCOMPARE(row(openID)->keyText(), QStringLiteral("Ctrl+O"));
        pane->findChild<SettingsButton*>(QStringLiteral("shortcuts.restore"))->click();
        // Restore removes the overrides. It does not write the standard keys in as overrides.
        QCOMPARE(k.settings.value(Setting::shortcuts()), ShortcutOverrides());
        QVERIFY(k.model.problems().isEmpty());
        QVERIFY(row(QStringLiteral("files.list"))->problemLabel()->isHidden());

        // Leaving the pane ends a recording and changes nothing.
        k.model.startRecording(catalogued(openID));
        delete pane;
        QCOMPARE(k.model.recording(), std::nullopt);
        QCOMPARE(k.settings.value(Setting::shortcuts()), ShortcutOverrides());
    }

    void searchNarrowsTheGroups() {
        Keys k;
        SettingsNavigation navigation(QStringLiteral("shortcuts"));
        ShortcutsPane pane(k.model, k.settings, &navigation);
        QCOMPARE(pane.shownIDs().size(), ShortcutCatalog::all().size());
        pane.searchField()->setText(QStringLiteral("ctrl+shift+n"));
        QStringList found;
        for (const ShortcutDefinition& definition : ShortcutCatalog::all())
            if (ShortcutSearch::matches(definition, pane.searchField()->text(), ShortcutOverrides()))
                found.append(definition.id);
        // Guards the comparison below: a search that let everything through, or nothing, would
        // make it worthless.
        QVERIFY(found.contains(QStringLiteral("files.newFolder")) &&
                found.size() < ShortcutCatalog::all().size());
        QTRY_COMPARE(pane.shownIDs(), found);
        pane.searchField()->setText(QStringLiteral("xyz"));
        QTRY_VERIFY(pane.shownIDs().isEmpty());
        auto* nothing = pane.findChild<QLabel*>(QStringLiteral("shortcuts.noMatch"));
        QVERIFY(nothing);
        QCOMPARE(nothing->text(), QStringLiteral("No shortcut matches “xyz”."));
        QVERIFY(pane.findChild<SettingsButton*>(QStringLiteral("shortcuts.restore")));
    }

    // build/artifacts/settings-shortcuts.png: one row recording, one refused.
    void thePaneOnScreen() {
        // Built by hand instead of with Keys, because the window is the controller's and the model
        // can be told of it only once the controller exists.
        SettingsStore settings(SettingsDocument(), nullptr);
        InMemoryHotKeyService hotKeys;
        ShortcutsPaneModel model(settings, &hotKeys, {});
        ServiceTrace trace;
        const BuildInfo build(DistributionChannel::direct, QStringLiteral("app.brindlet.Brindlet.test"),
                              QStringLiteral("0.9"), QStringLiteral("412"));
        const std::unique_ptr<Displays> displays = Displays::make(QSizeF(1512, 982), false);
        SettingsPaneList::Views views;
        views.shortcuts = [&](SettingsNavigation& navigation) {
            return new ShortcutsPane(model, settings, &navigation);
        };
        SettingsWindowController controller({settings, trace, build, *displays},
                                            SettingsPaneList::make(views));
        model.setWindow(controller.window());
        settings.set(Setting::shortcuts(),
                     ShortcutOverrides({{QStringLiteral("global.historyWindow"), QString()}}));
        QVERIFY(controller.select(QStringLiteral("shortcuts")));
        controller.show(false);
        QVERIFY(QTest::qWaitForWindowExposed(controller.window()));
        model.startRecording(catalogued(panelID));
        model.apply(ShortcutKey(QStringLiteral("tab"), false, false, false, true),
                    catalogued(QStringLiteral("profiles.previous")));
        // Started again so that the panel's row is recording in the picture, whatever the refused
        // key did to the first recording.
        model.startRecording(catalogued(panelID));
        // Rows made while the window shows appear once their queued show and layout have run.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(
            controller.window()->grab().save(test::artifactsPath(QStringLiteral("settings-shortcuts.png"))));
        // The controller is destroyed before the model, so the recording is ended while the window
        // it listens to still exists.
        model.stopRecording();
    }
};

BRINDLET_TEST(TestShortcutsPane)
#include "tst_ShortcutsPane.moc"
