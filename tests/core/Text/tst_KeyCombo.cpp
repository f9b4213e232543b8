/*
 * Checks how KeyCombo translates between key events, stored shortcut strings and Qt's own names
 * and key codes. The modifiers change names on the way: stored "command" is Qt's Control, stored
 * "control" is Meta, and "option" is Alt. A key event becomes a key name first, which is then used
 * for matching or for building a ShortcutKey; the symbol and keyCombination tests go the other
 * way, from a name to what Qt shows or registers.
 */
#include "KeyPresses.h"
#include "TestRegistry.h"

#include "core/Settings/ShortcutKey.h"
#include "core/Text/KeyCombo.h"

#include <QTest>

using namespace brindlet;
using brindlet::test::press;

class TestKeyCombo : public QObject {
    Q_OBJECT

private slots:
    // The last two arguments of press are the text without modifiers and the text the event typed.
    // A special key gets a fixed name whatever its text; otherwise the unmodified text is used,
    // then the typed text, in lower case.
    void keyOf_data() {
        QTest::addColumn<KeyPress>("event");
        QTest::addColumn<QString>("name");
        QTest::newRow("up") << press(Qt::Key_Up, {}) << "up";
        QTest::newRow("down") << press(Qt::Key_Down, {}) << "down";
        QTest::newRow("left") << press(Qt::Key_Left, {}) << "left";
        QTest::newRow("right") << press(Qt::Key_Right, {}) << "right";
        QTest::newRow("return") << press(Qt::Key_Return, {}, {}, "\r") << "return";
        // Both Enter keys share one name, so a shortcut set with one also answers to the other.
        QTest::newRow("keypad enter") << press(Qt::Key_Enter, Qt::KeypadModifier, {}, "\r") << "return";
        QTest::newRow("tab") << press(Qt::Key_Tab, {}, {}, "\t") << "tab";
        // Qt reports Shift+Tab as a key of its own, which has to map back to "tab".
        QTest::newRow("shift+tab") << press(Qt::Key_Backtab, Qt::ShiftModifier) << "tab";
        QTest::newRow("page up") << press(Qt::Key_PageUp, {}) << "pageup";
        QTest::newRow("page down") << press(Qt::Key_PageDown, {}) << "pagedown";
        // The name "delete" belongs to Backspace. Forward delete must not get it too, so further
        // down it falls through to its text, 0x7f.
        QTest::newRow("backspace") << press(Qt::Key_Backspace, {}, {}, "\b") << "delete";
        QTest::newRow("escape") << press(Qt::Key_Escape, {}, {}, "\x1b") << "escape";
        QTest::newRow("space") << press(Qt::Key_Space, {}, " ", " ") << " ";
        QTest::newRow("shifted letter")
            << press(Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier, "z", "Z") << "z";
        QTest::newRow("unmodified text wins") << press(Qt::Key_E, Qt::AltModifier, "e", "é") << "e";
        QTest::newRow("event text when unmodified unknown") << press(Qt::Key_F, {}, {}, "F") << "f";
        QTest::newRow("forward delete has no name") << press(Qt::Key_Delete, {}, {}, "\x7f") << "\x7f";
        // With neither a name nor a text the result is empty, and shortcutKeyOfEvent expects no
        // shortcut for such a key.
        QTest::newRow("nothing") << press(Qt::Key_F5, {}) << "";
    }

    void keyOf() {
        QFETCH(KeyPress, event);
        QFETCH(QString, name);
        QCOMPARE(KeyCombo::keyOf(event), name);
    }

    void fromShortcutKey() {
        // The stored word "space" becomes the character that keyOf gives for the space bar;
        // without that step the stored shortcut would never match the key.
        const KeyCombo space(ShortcutKey(QStringLiteral("space"), false, false, true));
        QCOMPARE(space.key, QStringLiteral(" "));
        QCOMPARE(space.modifiers, Qt::KeyboardModifiers(Qt::AltModifier));
        const KeyCombo all(ShortcutKey(QStringLiteral("k"), true, true, true, true));
        QCOMPARE(all.modifiers, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    }

    void matches_data() {
        QTest::addColumn<KeyPress>("event");
        QTest::addColumn<bool>("matches");
        QTest::newRow("exact") << press(Qt::Key_F, Qt::ControlModifier, "f") << true;
        // Caps Lock changes only the typed text, so the unmodified text still matches.
        QTest::newRow("caps lock gives upper text")
            << press(Qt::Key_F, Qt::ControlModifier, "f", "F") << true;
        // Modifiers must be equal, not merely included, or Ctrl+F would also fire on Ctrl+Shift+F.
        QTest::newRow("extra shift") << press(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, "f")
                                     << false;
        QTest::newRow("missing ctrl") << press(Qt::Key_F, {}, "f") << false;
        QTest::newRow("other key") << press(Qt::Key_G, Qt::ControlModifier, "g") << false;
        KeyPress up = press(Qt::Key_F, Qt::ControlModifier, "f");
        // Everything else is the same as in the exact row, so the release alone must prevent the
        // match.
        up.isKeyDown = false;
        QTest::newRow("key up") << up << false;
    }

    void matches() {
        QFETCH(KeyPress, event);
        QFETCH(bool, matches);
        QCOMPARE(KeyCombo(QStringLiteral("f"), Qt::ControlModifier).matches(event), matches);
    }

    void shortcutKeyOfEvent() {
        const std::optional<ShortcutKey> space =
            KeyCombo::shortcutKey(press(Qt::Key_Space, Qt::AltModifier, " "));
        QVERIFY(space);
        QCOMPARE(space->string(), QStringLiteral("option+space"));
        // Ctrl and Meta trade names here: Ctrl is stored as "command" and Meta as "control".
        QCOMPARE(KeyCombo::shortcutKey(press(Qt::Key_Up, Qt::ControlModifier | Qt::MetaModifier))->string(),
                 QStringLiteral("control+command+up"));
        QCOMPARE(
            KeyCombo::shortcutKey(press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, "v"))->string(),
            QStringLiteral("shift+command+v"));
        // Several characters that are no named key, and no name at all.
        QCOMPARE(KeyCombo::shortcutKey(press(Qt::Key_unknown, {}, "ab")), std::nullopt);
        QCOMPARE(KeyCombo::shortcutKey(press(Qt::Key_F5, {})), std::nullopt);
    }

    void symbol_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("ctrl+shift+v") << "shift+command+v"
                                      << "Ctrl+Shift+V";
        // The symbol puts modifiers in Qt's order, Meta, Ctrl, Alt, Shift, whatever their order in
        // the stored string.
        QTest::newRow("all four") << "control+option+shift+command+k"
                                  << "Meta+Ctrl+Alt+Shift+K";
        QTest::newRow("option+space") << "option+space"
                                      << "Alt+Space";
        QTest::newRow("control+pagedown") << "control+pagedown"
                                          << "Meta+PgDown";
        QTest::newRow("title") << "option+command+1"
                               << "Ctrl+Alt+1";
        QTest::newRow("move line up") << "control+command+up"
                                      << "Meta+Ctrl+Up";
        QTest::newRow("return") << "command+return"
                                << "Ctrl+Return";
        // Shown as Backspace, in line with the name keyOf gives that key.
        QTest::newRow("delete") << "command+delete"
                                << "Ctrl+Backspace";
        QTest::newRow("escape") << "escape"
                                << "Esc";
        QTest::newRow("tab") << "control+tab"
                             << "Meta+Tab";
        QTest::newRow("apostrophe") << "command+'"
                                    << "Ctrl+'";
        QTest::newRow("comma") << "command+,"
                               << "Ctrl+,";
    }

    void symbol() {
        QFETCH(QString, stored);
        QFETCH(QString, symbol);
        const std::optional<ShortcutKey> key = ShortcutKey::fromString(stored);
        QVERIFY(key);
        QCOMPARE(KeyCombo(*key).symbol(), symbol);
    }

    void keyCombination() {
        QCOMPARE(KeyCombo(QStringLiteral("v"), Qt::ControlModifier | Qt::ShiftModifier).keyCombination(),
                 QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_V));
        QCOMPARE(KeyCombo(QStringLiteral(" "), Qt::AltModifier).keyCombination(),
                 QKeyCombination(Qt::AltModifier, Qt::Key_Space));
        // The name has to lead to Key_Backspace and not to Key_Delete, or the registered shortcut
        // would sit on a different key from the one that matches.
        QCOMPARE(KeyCombo(QStringLiteral("delete"), Qt::ControlModifier).keyCombination(),
                 QKeyCombination(Qt::ControlModifier, Qt::Key_Backspace));
        // Two characters that name no key have no key code, so the result is empty and not a guess
        // from the first letter.
        QCOMPARE(KeyCombo(QStringLiteral("ab"), {}).keyCombination(), std::nullopt);
    }
};

BRINDLET_TEST(TestKeyCombo)
#include "tst_KeyCombo.moc"
