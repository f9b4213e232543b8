/*
 * Checks the titles of MainMenu by channel and language, its shortcuts, and which key events
 * performForPanel uses. Tests of behaviour share a Fixture: a menu for the direct channel, a
 * window with a focused line edit, and a flag the menu reads through its hook. A press goes in as
 * a synthetic event, and its effect shows in the returned bool, the recorded calls, the field or
 * the clipboard. UndoingWidget takes over the focus where a test has to decide whether there is
 * something to undo or redo.
 */
#include "TestRegistry.h"

#include "app/Menu/MainMenu.h"
#include "platform/Language/AppLanguage.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace brindlet;
using namespace Qt::StringLiterals;

namespace {

// Separators become "-", so one list comparison checks the items, their order and their grouping.
QStringList titles(const QMenu& menu) {
    QStringList out;
    for (const QAction* item : menu.actions())
        out.append(item->isSeparator() ? u"-"_s : item->text());
    return out;
}

struct Fixture {
    // Read through the hook each time it is called, so a test can change it after the menu is
    // built.
    bool active = false;
    QStringList calls;
    // hooks() runs while the fixture is still being built. It only captures `this`, and `active`
    // and `calls` stand before the menu so that they exist before it and outlive it.
    MainMenu menu{hooks(), DistributionChannel::direct};
    QWidget window;
    // Owned by the window as its child, so it must come after the window in this list.
    QLineEdit* field = new QLineEdit(u"hello"_s, &window);

    Fixture() {
        QObject::connect(&menu, &MainMenu::settingsRequested, [this] { calls.append(u"settings"_s); });
        QObject::connect(&menu, &MainMenu::quitRequested, [this] { calls.append(u"quit"_s); });
        // The layout installs itself on the window, which is why the next line can fetch it with
        // layout().
        new QVBoxLayout(&window);
        window.layout()->addWidget(field);
        // The window is not shown yet, so this only makes the field the window's focusWidget().
        // Selecting the text gives copy and cut something to act on.
        field->setFocus();
        field->selectAll();
    }
    MainMenuHooks hooks() {
        MainMenuHooks h;
        h.isActive = [this] { return active; };
        return h;
    }
    // Hands the event straight to the menu without the event loop, so Qt's own shortcut handling
    // plays no part. Returns whether the menu used the key.
    bool press(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text,
               QEvent::Type type = QEvent::KeyPress) {
        const QKeyEvent event(type, key, modifiers, text);
        return menu.performForPanel(event, &window);
    }
};

// A widget of our own with undo and redo that says when there is nothing to undo or redo.
class UndoingWidget : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    bool canUndo = false;
    bool canRedo = false;
    QStringList calls;

    // Only undo and redo depend on the flags; for other names the answer is true, even where the
    // widget has no such slot. Q_INVOKABLE lets it be called by name, as the slots can be.
    Q_INVOKABLE bool validateCommand(const QByteArray& slot) const {
        return slot == "undo" ? canUndo : slot == "redo" ? canRedo : true;
    }

public slots:
    void undo() { calls.append(u"undo"_s); }
    void redo() { calls.append(u"redo"_s); }
};

} // namespace

class TestMainMenu : public QObject {
    Q_OBJECT

private slots:
    void menusByChannel_data() {
        QTest::addColumn<DistributionChannel>("channel");
        QTest::addColumn<QStringList>("application");
        QTest::newRow("direct") << DistributionChannel::direct
                                << QStringList{u"About Brindlet"_s, u"Check for Updates…"_s,
                                               u"Send Feedback…"_s, u"-"_s,
                                               u"Settings…"_s,      u"-"_s,
                                               u"Hide Brindlet"_s,  u"Quit Brindlet"_s};
        // The same list as for the direct channel but without "Check for Updates…": seven entries
        // instead of eight.
        QTest::newRow("store")
            << DistributionChannel::appStore
            << QStringList{u"About Brindlet"_s, u"Send Feedback…"_s, u"-"_s, u"Settings…"_s, u"-"_s,
                           u"Hide Brindlet"_s,  u"Quit Brindlet"_s};
    }
    void menusByChannel() {
        QFETCH(DistributionChannel, channel);
        QFETCH(QStringList, application);
        const MainMenu menu({}, channel);
        QCOMPARE(menu.menus().size(), 3);
        QCOMPARE(menu.menus()[0]->title(), u"Brindlet"_s);
        QCOMPARE(titles(*menu.menus()[0]), application);
        // The parentheses keep the preprocessor from splitting the braced list at its commas into
        // extra macro arguments.
        QCOMPARE(titles(*menu.menus()[1]), (QStringList{u"Undo"_s, u"Redo"_s, u"-"_s, u"Cut"_s, u"Copy"_s,
                                                        u"Paste"_s, u"Select All"_s, u"-"_s, u"Find…"_s}));
        QCOMPARE(titles(*menu.menus()[2]), (QStringList{u"Close"_s, u"Minimize"_s}));
    }

    void keys_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("key");
        QTest::newRow("settings") << u"showSettings"_s << u"Ctrl+,"_s;
        QTest::newRow("hide") << u"hide"_s << u"Ctrl+H"_s;
        // An empty string makes an empty QKeySequence, which equals the shortcut of an action that
        // has none.
        QTest::newRow("quit has none") << u"quit"_s << QString();
        QTest::newRow("undo") << u"undo"_s << u"Ctrl+Z"_s;
        QTest::newRow("redo") << u"redo"_s << u"Ctrl+Shift+Z"_s;
        QTest::newRow("copy") << u"copy"_s << u"Ctrl+C"_s;
        QTest::newRow("find") << u"find"_s << u"Ctrl+F"_s;
        QTest::newRow("close") << u"close"_s << u"Ctrl+W"_s;
        QTest::newRow("minimize") << u"minimize"_s << u"Ctrl+M"_s;
    }
    void keys() {
        QFETCH(QString, item);
        QFETCH(QString, key);
        const MainMenu menu({}, DistributionChannel::direct);
        QAction* action = menu.action(item);
        QVERIFY(action);
        QCOMPARE(action->shortcut(), QKeySequence(key));
    }

    // Keys that windows taking the keyboard while the application is inactive pass on.
    void performForPanel_data() {
        QTest::addColumn<bool>("active");
        // Key and modifiers travel as int and are cast back to their Qt types in the test.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("used");
        QTest::addColumn<QStringList>("calls");
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("settings") << false << int(Qt::Key_Comma) << ctrl << u","_s << true
                                  << QStringList{u"settings"_s};
        // Used, yet no call is recorded: edit commands go to the focused field, and only the
        // settings and quit signals add to the calls.
        QTest::newRow("copy") << false << int(Qt::Key_C) << ctrl << u"c"_s << true << QStringList{};
        // Used although the field has nothing to redo, unlike a widget that can say so, as
        // UndoingWidget does.
        QTest::newRow("redo with shift")
            << false << int(Qt::Key_Z) << int(ctrl | Qt::ShiftModifier) << u"Z"_s << true << QStringList{};
        // The same key as in the first row; only the active flag differs, and it alone makes the
        // menu leave the key.
        QTest::newRow("active") << true << int(Qt::Key_Comma) << ctrl << u","_s << false << QStringList{};
        QTest::newRow("find is not passed")
            << false << int(Qt::Key_F) << ctrl << u"f"_s << false << QStringList{};
        QTest::newRow("close is not passed")
            << false << int(Qt::Key_W) << ctrl << u"w"_s << false << QStringList{};
        // Modifiers have to match exactly: an extra Alt, a missing Ctrl or an extra Shift each
        // keeps C from counting as copy.
        QTest::newRow("alt ctrl c") << false << int(Qt::Key_C) << int(ctrl | Qt::AltModifier) << u"c"_s
                                    << false << QStringList{};
        QTest::newRow("no ctrl") << false << int(Qt::Key_C) << int(Qt::NoModifier) << u"c"_s << false
                                 << QStringList{};
        QTest::newRow("shift c has no item")
            << false << int(Qt::Key_C) << int(ctrl | Qt::ShiftModifier) << u"C"_s << false << QStringList{};
    }
    void performForPanel() {
        QFETCH(bool, active);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, used);
        QFETCH(QStringList, calls);
        Fixture f;
        f.active = active;
        QCOMPARE(f.press(Qt::Key(key), Qt::KeyboardModifiers(modifiers), text), used);
        QCOMPARE(f.calls, calls);
    }

    void editCommandsReachTheFocusedField() {
        Fixture f;
        // Emptied first, so that "hello" can only have come from the press below.
        QApplication::clipboard()->clear();
        QVERIFY(f.press(Qt::Key_C, Qt::ControlModifier, u"c"_s));
        QCOMPARE(QApplication::clipboard()->text(), u"hello"_s);
        // Copy left the selection in place, so cut empties the field, and undo then brings "hello"
        // back.
        QVERIFY(f.press(Qt::Key_X, Qt::ControlModifier, u"x"_s));
        QCOMPARE(f.field->text(), QString());
        QVERIFY(f.press(Qt::Key_Z, Qt::ControlModifier, u"z"_s));
        QCOMPARE(f.field->text(), u"hello"_s);
        // The release of a key whose press is used is not used itself.
        QVERIFY(!f.press(Qt::Key_C, Qt::ControlModifier, u"c"_s, QEvent::KeyRelease));
    }

    // While the Edit menu shows, an item is enabled only when the focused widget (or a parent) has
    // its command and, where it can say so, has something for it to act on; a key with nothing to
    // act on is not used. Closed, the menu leaves its keys to be checked when pressed.
    void editItemsFollowTheFocusedWidget_data() {
        QTest::addColumn<bool>("canUndo");
        QTest::addColumn<bool>("canRedo");
        QTest::newRow("nothing to undo or redo") << false << false;
        QTest::newRow("undo only") << true << false;
        QTest::newRow("redo only") << false << true;
    }
    void editItemsFollowTheFocusedWidget() {
        QFETCH(bool, canUndo);
        QFETCH(bool, canRedo);
        Fixture f;
        auto* undoing = new UndoingWidget(&f.window);
        // The focus goes to a plain child without commands of its own, so undo and redo are found
        // only by going up to its parent.
        auto* inside = new QWidget(undoing);
        inside->setFocusPolicy(Qt::StrongFocus);
        inside->setFocus();
        undoing->canUndo = canUndo;
        undoing->canRedo = canRedo;
        QMenu* edit = f.menu.menus()[1];
        f.menu.addTo(&f.window);
        f.window.show();
        // The focus reaches the widget only in an active window. f.active stays false all the
        // same, so the presses further down are still taken by the menu.
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        // Stands in for opening the menu, which is when the items are checked against the focus.
        emit edit->aboutToShow();
        QCOMPARE(f.menu.action(u"undo"_s)->isEnabled(), canUndo);
        QCOMPARE(f.menu.action(u"redo"_s)->isEnabled(), canRedo);
        // Neither the focused widget nor its parents have a copy slot, and that decides it,
        // although validateCommand would answer true for copy.
        QVERIFY(!f.menu.action(u"copy"_s)->isEnabled());
        QVERIFY(f.menu.action(u"showSettings"_s)->isEnabled());
        emit edit->aboutToHide();
        // Holds in the rows where canUndo is false too: a disabled action would not react to its
        // shortcut, so closing the menu enables it again.
        QVERIFY(f.menu.action(u"undo"_s)->isEnabled());

        // In the row "undo only", Ctrl+Z is used and Ctrl+Shift+Z is not, which leaves just "undo"
        // in the widget's calls.
        QCOMPARE(f.press(Qt::Key_Z, Qt::ControlModifier, u"z"_s), canUndo);
        QCOMPARE(f.press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, u"Z"_s), canRedo);
        QStringList done;
        if (canUndo)
            done.append(u"undo"_s);
        if (canRedo)
            done.append(u"redo"_s);
        QCOMPARE(undoing->calls, done);

        // The field's own commands: enabled, as Qt's editors carry them out themselves.
        f.field->setFocus();
        emit edit->aboutToShow();
        QVERIFY(f.menu.action(u"undo"_s)->isEnabled());
        QVERIFY(f.menu.action(u"copy"_s)->isEnabled());
    }

    void windowsGetTheMenuKeys() {
        Fixture f;
        f.menu.addTo(&f.window);
        // Qt matches an action's shortcut in the windows the action was added to, so the actions
        // must be on the window itself.
        QVERIFY(f.window.actions().contains(f.menu.action(u"showSettings"_s)));
        QVERIFY(f.window.actions().contains(f.menu.action(u"copy"_s)));
    }

    // The German translation built into the application gives the menus their German titles.
    void titlesInGerman() {
        // The chosen language is kept in a folder of the test's own, away from the user's
        // preferences.
        QTemporaryDir preferences;
        AppLanguage language(preferences.path());
        QVERIFY(language.localizations().contains(u"de"_s));
        QVERIFY(language.setChosen(u"de"_s));
        language.install();
        // Built after install(), so that the German texts are in place when the menu gets its
        // titles.
        const MainMenu menu({}, DistributionChannel::direct);
        QCOMPARE(menu.menus()[1]->title(), u"Bearbeiten"_s);
        QCOMPARE(titles(*menu.menus()[0]).last(), u"Brindlet beenden"_s);
        QCOMPARE(titles(*menu.menus()[1]).first(), u"Rückgängig"_s);
    }
};

BRINDLET_TEST(TestMainMenu)
#include "tst_MainMenu.moc"
