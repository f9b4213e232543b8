/*
 * Feeds hand-built Qt key events through KeyEvents::press() and checks what the shortcut,
 * note-command and key-recording code makes of the resulting KeyPress. The events are made
 * directly by two small helpers, so no window or keyboard focus is involved. Matching reads the
 * overrides held by Shortcuts, which are static state shared by the tests, so they are cleared
 * after each one. The last two tests go the other way, from a shortcut to the text and the QAction
 * key that Qt shows.
 */
#include "TestRegistry.h"

#include "core/Notes/NoteCommand.h"
#include "core/Settings/ShortcutKey.h"
#include "core/Text/KeyCombo.h"
#include "core/Text/ShortcutCatalog.h"
#include "core/Text/Shortcuts.h"
#include "platform/Keys/KeyEvents.h"
#include "platform/Keys/ShortcutActions.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTest>

using namespace brindlet;

namespace {

// The event lives on the stack and is converted before it goes out of scope, so callers handle
// only a KeyPress. The type is a parameter because onlyKeyDownsMatch() also needs a release and a
// ShortcutOverride.
KeyPress pressOf(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    const QKeyEvent event(type, key, modifiers, text);
    return KeyEvents::press(event);
}

KeyPress down(int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    return pressOf(QEvent::KeyPress, key, modifiers, text);
}

} // namespace

class TestKeyMatching : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, failed ones included, so the
    // override set in menuActionsShowTheCurrentKey() cannot leak into a later test.
    void cleanup() { Shortcuts::setOverrides({}); }

    void eventsMatchShortcuts_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        using M = Qt::KeyboardModifiers;
        // Ctrl+F types the control character 0x06, not a letter, so the match has to come from the
        // key and the modifiers.
        QTest::newRow("Ctrl+F") << "files.search" << int(Qt::Key_F) << M(Qt::ControlModifier) << "\x06"
                                << true;
        QTest::newRow("Ctrl+F, caps lock text")
            << "files.search" << int(Qt::Key_F) << M(Qt::ControlModifier) << "F" << true;
        // Modifiers must be equal, not merely contained: Shift on top of Ctrl+F is another
        // combination.
        QTest::newRow("Ctrl+Shift+F")
            << "files.search" << int(Qt::Key_F) << M(Qt::ControlModifier | Qt::ShiftModifier) << "" << false;
        QTest::newRow("space") << "files.quickLook" << int(Qt::Key_Space) << M() << " " << true;
        QTest::newRow("Return") << "files.rename" << int(Qt::Key_Return) << M() << "\r" << true;
        QTest::newRow("Ctrl+Backspace")
            << "files.trash" << int(Qt::Key_Backspace) << M(Qt::ControlModifier) << "" << true;
        QTest::newRow("Ctrl+Up") << "files.up" << int(Qt::Key_Up) << M(Qt::ControlModifier) << "" << true;
        QTest::newRow("Ctrl+Alt+V") << "global.historyWindow" << int(Qt::Key_V)
                                    << M(Qt::ControlModifier | Qt::AltModifier) << "" << true;
        QTest::newRow("Meta+Tab") << "profiles.next" << int(Qt::Key_Tab) << M(Qt::MetaModifier) << "\t"
                                  << true;
        // With Shift held, Qt reports the Tab key as Key_Backtab, so the shortcut has to be
        // recognised under that key code.
        QTest::newRow("Meta+Shift+Backtab") << "profiles.previous" << int(Qt::Key_Backtab)
                                            << M(Qt::MetaModifier | Qt::ShiftModifier) << "" << true;
        QTest::newRow("Ctrl+Shift+]") << "panel.nextColumn" << int(Qt::Key_BracketRight)
                                      << M(Qt::ControlModifier | Qt::ShiftModifier) << "" << true;
        // KeypadModifier only says where the key sits. It has to be left out when modifiers are
        // compared, or Ctrl+= would fail here.
        QTest::newRow("Ctrl+= on the keypad") << "files.bigger" << int(Qt::Key_Equal)
                                              << M(Qt::ControlModifier | Qt::KeypadModifier) << "=" << true;
        // The press would match files.search, so the false comes from the id alone: an id that is
        // not known gives no match and no error.
        QTest::newRow("unknown id") << "files.serch" << int(Qt::Key_F) << M(Qt::ControlModifier) << ""
                                    << false;
        QTest::newRow("no key") << "global.togglePanel" << int(Qt::Key_F) << M(Qt::ControlModifier) << ""
                                << false;
    }

    void eventsMatchShortcuts() {
        QFETCH(QString, id);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        QCOMPARE(Shortcuts::matches(id, down(key, modifiers, text)), matches);
    }

    void onlyKeyDownsMatch() {
        // Key and modifiers are the same in both checks, so the event type alone decides. Qt sends
        // ShortcutOverride ahead of the KeyPress to let a widget claim the key, which is why it
        // counts as a key down.
        QVERIFY(!Shortcuts::matches(u"files.search",
                                    pressOf(QEvent::KeyRelease, Qt::Key_F, Qt::ControlModifier)));
        QVERIFY(Shortcuts::matches(u"files.search",
                                   pressOf(QEvent::ShortcutOverride, Qt::Key_F, Qt::ControlModifier)));
    }

    void noteCommandsFromEvents() {
        QCOMPARE(NoteCommands::matching(down(Qt::Key_B, Qt::ControlModifier, "\x02")), NoteCommand::bold);
        // The keypad's key is Key_Enter rather than Key_Return and brings KeypadModifier along;
        // neither may keep the command from being found.
        QCOMPARE(NoteCommands::matching(down(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier)),
                 NoteCommand::newLineBelow);
        QCOMPARE(NoteCommands::matching(down(Qt::Key_1, Qt::ControlModifier | Qt::AltModifier)),
                 NoteCommand::title);
        QCOMPARE(NoteCommands::matching(down(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier)),
                 std::nullopt);
    }

    void recordingAKey() {
        // The stored spelling calls AltModifier "option" and MetaModifier "command", unlike Qt's
        // own names.
        QCOMPARE(KeyCombo::shortcutKey(down(Qt::Key_Space, Qt::AltModifier, " "))->string(),
                 QStringLiteral("option+space"));
        QCOMPARE(KeyCombo::shortcutKey(down(Qt::Key_K, Qt::ControlModifier | Qt::MetaModifier))->string(),
                 QStringLiteral("control+command+k"));
        // A function key without modifiers is not accepted as a recorded shortcut, and the result
        // is an empty optional.
        QCOMPARE(KeyCombo::shortcutKey(down(Qt::Key_F5, {})), std::nullopt);
    }

    // The text the core builds reads exactly as Qt's own native key-sequence text.
    void symbolsReadAsQtText() {
        for (const ShortcutDefinition& definition : ShortcutCatalog::all()) {
            if (!definition.standard)
                continue;
            const KeyCombo combo(*definition.standard);
            const std::optional<QKeyCombination> combination = combo.keyCombination();
            // Stops before the dereference below would read an empty optional; the id tells which
            // catalog entry failed.
            QVERIFY2(combination, qPrintable(definition.id));
            QCOMPARE(combo.symbol(), QKeySequence(*combination).toString(QKeySequence::NativeText));
        }
        // All four modifiers together pin down their order in the text, whatever combinations the
        // catalog happens to hold.
        const KeyCombo all(QStringLiteral("pagedown"),
                           Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
        QCOMPARE(all.symbol(), QKeySequence(*all.keyCombination()).toString(QKeySequence::NativeText));
    }

    void menuActionsShowTheCurrentKey() {
        QAction action;
        QCOMPARE(ShortcutActions::showsShortcut(&action, u"files.trash"), &action);
        QCOMPARE(action.shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_Backspace));
        // The action still carries Ctrl+Backspace from the first call. Once the override has taken
        // the key away, the next call has to clear it, not leave the old one standing.
        Shortcuts::setOverrides(ShortcutOverrides({{"files.trash", ""}}));
        ShortcutActions::showsShortcut(&action, u"files.trash");
        QVERIFY(action.shortcut().isEmpty());

        ShortcutActions::showsShortcut(&action, u"notes.moveUp");
        QCOMPARE(action.shortcut(), QKeySequence(Qt::ControlModifier | Qt::MetaModifier | Qt::Key_Up));
        // The action holds the key of notes.moveUp at this point, so an unknown id must clear it
        // too.
        ShortcutActions::showsShortcut(&action, u"notes.misspelt");
        QVERIFY(action.shortcut().isEmpty());
    }
};

BRINDLET_TEST(TestKeyMatching)
#include "tst_KeyMatching.moc"
