/*
 * Checks the table of note commands and the way a key press is matched to one of them. A command
 * has a raw value, and its shortcut id is that value with "notes." in front; overrides are looked
 * up by this id. Matching uses the key in force, which is the override if there is one and the
 * standard key otherwise, and takes the first command in table order that fits. Overrides are
 * shared by the whole process, so they are reset after each test.
 */
#include "KeyPresses.h"
#include "TestRegistry.h"

#include "core/Notes/NoteCommand.h"
#include "core/Settings/ShortcutKey.h"
#include "core/Text/Shortcuts.h"

#include <QTest>

using namespace brindlet;
using brindlet::test::press;

class TestNoteCommand : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also after a failure. Without
    // it an override set in one test would change the keys that later tests expect.
    void cleanup() { Shortcuts::setOverrides({}); }

    void catalogue_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("standard");
        // Columns are raw value, title, symbol and standard key. In the key strings "command" is
        // matched by Qt's Control modifier, "control" by Meta and "option" by Alt, as the rows of
        // matching_data show.
        const char* rows[][4] = {
            {"bold", "Bold", "bold", "command+b"},
            {"italic", "Italic", "italic", "command+i"},
            {"strikethrough", "Strikethrough", "strikethrough", "shift+command+x"},
            {"code", "Code", "chevron.left.forwardslash.chevron.right", "command+e"},
            {"link", "Link", "link", "command+k"},
            {"title", "Title", "textformat.size", "option+command+1"},
            {"heading", "Heading", "textformat.size", "option+command+2"},
            {"subheading", "Subheading", "textformat.size", "option+command+3"},
            {"body", "Body", "textformat.size", "option+command+0"},
            {"bulleted", "Bulleted List", "list.bullet", "shift+command+7"},
            {"numbered", "Numbered List", "list.number", "shift+command+9"},
            {"checklist", "Checklist", "brindlet.checklist.square", "shift+command+l"},
            {"checkItem", "Mark as Checked", "checkmark.square", "shift+command+u"},
            {"quote", "Quote", "text.quote", "command+'"},
            {"codeBlock", "Code Block", "curlybraces", "option+command+c"},
            {"table", "Table", "tablecells", "shift+command+t"},
            {"moveUp", "Move Line Up", "arrow.up", "control+command+up"},
            {"moveDown", "Move Line Down", "arrow.down", "control+command+down"},
            {"duplicateLine", "Duplicate Line", "plus.square.on.square", "shift+command+d"},
            {"deleteLine", "Delete Line", "delete.left", "shift+command+k"},
            {"indent", "Indent", "increase.indent", "command+]"},
            {"outdent", "Outdent", "decrease.indent", "command+["},
            {"newLineBelow", "New Line Below", "return", "command+return"},
            {"plainMarkdown", "Plain Markdown", "text.document", "shift+command+m"},
            {"newNote", "New Note", "plus", "command+n"},
        };
        // Qt Test turns a C string into a QString when it is streamed into a row, which fits the
        // QString columns.
        for (const auto& row : rows)
            QTest::newRow(row[0]) << row[0] << row[1] << row[2] << row[3];
    }

    void catalogue() {
        QFETCH(QString, raw);
        QFETCH(QString, title);
        QFETCH(QString, symbol);
        QFETCH(QString, standard);
        const std::optional<NoteCommand> command = NoteCommands::fromRawValue(raw);
        // Has to come before the dereferences below; an unknown raw value gives an empty optional.
        QVERIFY(command);
        QCOMPARE(NoteCommands::rawValue(*command), raw);
        QCOMPARE(NoteCommands::shortcutId(*command), QStringLiteral("notes.") + raw);
        QCOMPARE(NoteCommands::title(*command), title);
        QCOMPARE(NoteCommands::symbol(*command), symbol);
        QCOMPARE(NoteCommands::standardKey(*command).string(), standard);
        // No override is set here, so the key in force has to equal the standard one.
        QCOMPARE(NoteCommands::key(*command), KeyCombo(NoteCommands::standardKey(*command)));
    }

    void allCasesInTableOrder() {
        // The enum value doubles as the index into this list. A new command therefore needs the
        // same place in the enum and the table, and the count here has to be raised.
        const QList<NoteCommand>& all = NoteCommands::allCases();
        QCOMPARE(all.size(), 25);
        QCOMPARE(all.front(), NoteCommand::bold);
        QCOMPARE(all.back(), NoteCommand::newNote);
        for (qsizetype i = 0; i < all.size(); ++i)
            QCOMPARE(int(all[i]), int(i));
    }

    // Neither different case nor the shortcut id with its prefix is accepted as a raw value.
    void rawValuesCompareExactly() {
        QCOMPARE(NoteCommands::fromRawValue(u"Bold"), std::nullopt);
        QCOMPARE(NoteCommands::fromRawValue(u""), std::nullopt);
        QCOMPARE(NoteCommands::fromRawValue(u"notes.bold"), std::nullopt);
    }

    void matching_data() {
        QTest::addColumn<KeyPress>("event");
        QTest::addColumn<QString>("expected"); // raw value, empty for none
        QTest::newRow("Ctrl+B") << press(Qt::Key_B, Qt::ControlModifier, "b") << "bold";
        // The keypad flag is not part of a shortcut and must not prevent a match.
        QTest::newRow("Ctrl+B with keypad flag")
            << press(Qt::Key_B, Qt::ControlModifier | Qt::KeypadModifier, "b") << "bold";
        // Shift has to agree exactly. An extra one does not fall back to Ctrl+B, which is what
        // lets Ctrl+K and Ctrl+Shift+K below be two commands.
        QTest::newRow("Ctrl+Shift+B") << press(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier, "b") << "";
        QTest::newRow("Ctrl+K is link") << press(Qt::Key_K, Qt::ControlModifier, "k") << "link";
        QTest::newRow("Ctrl+Shift+K is delete line")
            << press(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier, "k") << "deleteLine";
        QTest::newRow("Ctrl+Return") << press(Qt::Key_Return, Qt::ControlModifier) << "newLineBelow";
        // The keypad's Enter has its own Qt key code but counts as Return.
        QTest::newRow("Ctrl+keypad Enter")
            << press(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier) << "newLineBelow";
        // The standard key is "control+command+up", so both modifiers are needed: Meta for
        // "control" and Ctrl for "command".
        QTest::newRow("Meta+Ctrl+Up")
            << press(Qt::Key_Up, Qt::ControlModifier | Qt::MetaModifier) << "moveUp";
        // Qt reports the shifted character as the key, here the ampersand. The match goes by the
        // character in the last argument, "7", and so finds "shift+command+7".
        QTest::newRow("Ctrl+Shift+7 names the unshifted key")
            << press(Qt::Key_Ampersand, Qt::ControlModifier | Qt::ShiftModifier, "7") << "bulleted";
        // A layout whose digit key types "&" without modifiers: the name is "&", never "1".
        QTest::newRow("Alt+Ctrl with a key that types &")
            << press(Qt::Key_1, Qt::ControlModifier | Qt::AltModifier, "&") << "";
        // A key without modifiers is ordinary typing and must not trigger a command.
        QTest::newRow("plain B") << press(Qt::Key_B, {}, "b") << "";
    }

    void matching() {
        QFETCH(KeyPress, event);
        QFETCH(QString, expected);
        const std::optional<NoteCommand> command = NoteCommands::matching(event);
        QCOMPARE(command ? NoteCommands::rawValue(*command) : QString(), expected);
    }

    void keyUpNeverMatches() {
        KeyPress up = press(Qt::Key_B, Qt::ControlModifier, "b");
        // The same press matches bold while the key goes down, so this flag alone decides the
        // result.
        up.isKeyDown = false;
        QCOMPARE(NoteCommands::matching(up), std::nullopt);
    }

    void clearedShortcutHasNoKeyAndNeverMatches() {
        // The override is keyed by shortcut id. It takes the key away instead of bringing back the
        // standard "command+b", so key() is empty and Ctrl+B finds no command.
        Shortcuts::setOverrides(ShortcutOverrides({{"notes.bold", ""}}));
        QCOMPARE(NoteCommands::key(NoteCommand::bold), std::nullopt);
        QCOMPARE(NoteCommands::matching(press(Qt::Key_B, Qt::ControlModifier, "b")), std::nullopt);
    }

    void overrideAppliesAtTheNextPressAndEarlierCommandWins() {
        // Italic gets Ctrl+B too: bold, earlier in the table, still wins.
        Shortcuts::setOverrides(ShortcutOverrides({{"notes.italic", "command+b"}}));
        // No call comes between setting the overrides and matching, so the new keys count from the
        // next press on.
        QCOMPARE(NoteCommands::matching(press(Qt::Key_B, Qt::ControlModifier, "b")), NoteCommand::bold);
        // An override replaces the standard key and does not add to it: italic no longer answers
        // to Ctrl+I.
        QCOMPARE(NoteCommands::matching(press(Qt::Key_I, Qt::ControlModifier, "i")), std::nullopt);
        // A space override matches the space bar.
        Shortcuts::setOverrides(ShortcutOverrides({{"notes.table", "option+space"}}));
        // The word "space" in the override is stored as the character itself, which is what a
        // press of the space bar carries as its text.
        QCOMPARE(NoteCommands::key(NoteCommand::table)->key, QStringLiteral(" "));
        QCOMPARE(NoteCommands::matching(press(Qt::Key_Space, Qt::AltModifier, " ")), NoteCommand::table);
    }
};

BRINDLET_TEST(TestNoteCommand)
#include "tst_NoteCommand.moc"
