/*
 * Holds the expected shortcut catalogue as a table and checks the real one against it, then checks
 * how overrides change the key in force. Ids such as files.trash join the two halves:
 * ShortcutCatalog gives the definition with its standard key, while Shortcuts answers for the
 * current key, the hint text and the match with a key press. The stored form of a key uses command
 * and option, which hints show as Ctrl and Alt.
 */
#include "KeyPresses.h"
#include "TestRegistry.h"

#include "core/Text/ShortcutCatalog.h"
#include "core/Text/Shortcuts.h"

#include <QTest>

using namespace brindlet;
using brindlet::test::press;

class TestShortcutCatalog : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row, also after a failed one.
    // Overrides are shared state, so without the reset a key set in one test would still be in
    // force in the next.
    void cleanup() { Shortcuts::setOverrides({}); }

    // Each row is named after the shortcut's id, and the test reads the id back from that name. A
    // new shortcut needs a row here and a higher count in three places: below, in catalogue and in
    // groupsInOrder.
    void catalogue_data() {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("standard"); // stored text form; empty for none
        QTest::addColumn<bool>("fixed");
        // In catalogue order: the row's position is checked too.
        const char* rows[][4] = {
            {"global.togglePanel", "global", "", ""},
            {"global.historyWindow", "global", "option+command+v", ""},
            {"profiles.next", "panel", "control+tab", ""},
            {"profiles.previous", "panel", "control+shift+tab", ""},
            {"profiles.number", "panel", "control+1", "fixed"},
            {"panel.nextColumn", "panel", "shift+command+]", ""},
            {"panel.previousColumn", "panel", "shift+command+[", ""},
            {"files.quickLook", "files", "space", ""},
            {"files.rename", "files", "return", ""},
            {"files.open", "files", "command+o", ""},
            {"files.up", "files", "command+up", ""},
            {"files.trash", "files", "command+delete", ""},
            {"files.newFolder", "files", "shift+command+n", ""},
            {"files.icons", "files", "command+1", ""},
            {"files.list", "files", "command+2", ""},
            {"files.bigger", "files", "command+=", ""},
            {"files.smaller", "files", "command+-", ""},
            {"files.search", "files", "command+f", ""},
            {"notes.bold", "notes", "command+b", ""},
            {"notes.italic", "notes", "command+i", ""},
            {"notes.strikethrough", "notes", "shift+command+x", ""},
            {"notes.code", "notes", "command+e", ""},
            {"notes.link", "notes", "command+k", ""},
            {"notes.title", "notes", "option+command+1", ""},
            {"notes.heading", "notes", "option+command+2", ""},
            {"notes.subheading", "notes", "option+command+3", ""},
            {"notes.body", "notes", "option+command+0", ""},
            {"notes.bulleted", "notes", "shift+command+7", ""},
            {"notes.numbered", "notes", "shift+command+9", ""},
            {"notes.checklist", "notes", "shift+command+l", ""},
            {"notes.checkItem", "notes", "shift+command+u", ""},
            {"notes.quote", "notes", "command+'", ""},
            {"notes.codeBlock", "notes", "option+command+c", ""},
            {"notes.table", "notes", "shift+command+t", ""},
            {"notes.moveUp", "notes", "control+command+up", ""},
            {"notes.moveDown", "notes", "control+command+down", ""},
            {"notes.duplicateLine", "notes", "shift+command+d", ""},
            {"notes.deleteLine", "notes", "shift+command+k", ""},
            {"notes.indent", "notes", "command+]", ""},
            {"notes.outdent", "notes", "command+[", ""},
            {"notes.newLineBelow", "notes", "command+return", ""},
            {"notes.plainMarkdown", "notes", "shift+command+m", ""},
            {"notes.newNote", "notes", "command+n", ""},
            {"calendar.newEvent", "calendar", "command+n", ""},
            {"calendar.refresh", "calendar", "command+r", ""},
            {"calendar.search", "calendar", "command+f", ""},
            {"calendar.setNumber", "calendar", "command+1", "fixed"},
            {"pages.reload", "pages", "command+r", ""},
            {"pages.back", "pages", "command+[", ""},
            {"pages.forward", "pages", "command+]", ""},
        };
        // QCOMPARE returns from the function when it fails, so a wrong count stops the table
        // before it has added a row.
        QCOMPARE(std::size(rows), std::size_t(50));
        // The fourth text is only a flag: fixed is true when its first character is not the
        // terminating zero, so "fixed" gives true and "" gives false.
        for (const auto& row : rows)
            QTest::newRow(row[0]) << row[1] << row[2] << (row[3][0] != 0);
    }

    void catalogue() {
        QFETCH(QString, scope);
        QFETCH(QString, standard);
        QFETCH(bool, fixed);
        const QString id = QString::fromLatin1(QTest::currentDataTag());
        const QList<ShortcutDefinition>& all = ShortcutCatalog::all();
        QCOMPARE(all.size(), 50);
        const std::optional<ShortcutDefinition> definition = ShortcutCatalog::definition(id);
        // Stops the test for an unknown id before the optional is dereferenced below.
        QVERIFY(definition);
        QCOMPARE(rawValue(definition->scope), scope);
        // A shortcut without a standard key has an empty optional. It is turned into an empty
        // string here to equal the empty cell of the table.
        QCOMPARE(definition->standard ? definition->standard->string() : QString(), standard);
        QCOMPARE(definition->fixed, fixed);
        QVERIFY(!definition->title.isEmpty());
    }

    void groupsInOrder() {
        QStringList titles;
        qsizetype rows = 0;
        for (const ShortcutGroup& group : ShortcutCatalog::groups()) {
            titles.append(group.title);
            rows += group.rows.size();
        }
        // Groups are not the same as scopes. The profiles shortcuts have the scope panel but a
        // group of their own, which makes seven groups for six scopes.
        QCOMPARE(titles,
                 QStringList({"Everywhere", "Profiles", "Panel", "Files", "Notes", "Calendar", "Pages"}));
        QCOMPARE(rows, 50);
        QCOMPARE(ShortcutCatalog::definition(u"notes.link")->title, QStringLiteral("Link"));
        QCOMPARE(ShortcutCatalog::definition(u"files.trash")->title, QStringLiteral("Move to Trash"));
        // Ids are case-sensitive: notes.link exists, notes.Link does not.
        QCOMPARE(ShortcutCatalog::definition(u"notes.Link"), std::nullopt);
    }

    void glyphKeys() {
        // The flags of ShortcutKey are command, shift, option and control, in that order. The
        // letter is stored in lower case, and shift is known only from its glyph.
        QCOMPARE(ShortcutCatalog::k(QStringLiteral("F"), u"⇧⌘"),
                 ShortcutKey(QStringLiteral("f"), true, true));
        // The x is no modifier glyph and is skipped, leaving shift and control.
        QCOMPARE(ShortcutCatalog::k(QStringLiteral("tab"), u"x⇧⌃"),
                 ShortcutKey(QStringLiteral("tab"), false, true, false, true));
        QCOMPARE(ShortcutCatalog::k(QStringLiteral("1"), u"⌥⌘"),
                 ShortcutKey(QStringLiteral("1"), true, false, true));
    }

    void hints() {
        // A shortcut without a key and an unknown id both give an empty hint, so the text can be
        // appended to a label without a check. A hint that is not empty brings its own leading
        // space and brackets.
        QCOMPARE(Shortcuts::hint(u"global.togglePanel"), QString());
        QCOMPARE(Shortcuts::hint(u"global.historyWindow"), QStringLiteral(" (Ctrl+Alt+V)"));
        QCOMPARE(Shortcuts::hint(u"global.misspelt"), QString());
        // An override can also give a key to a shortcut that has none as standard.
        Shortcuts::setOverrides(ShortcutOverrides({{"global.togglePanel", "option+command+space"}}));
        QCOMPARE(Shortcuts::hint(u"global.togglePanel"), QStringLiteral(" (Ctrl+Alt+Space)"));
        // A key the user chose stays, also the one that used to be the standard.
        Shortcuts::setOverrides(ShortcutOverrides({{"global.historyWindow", "shift+command+v"}}));
        QCOMPARE(Shortcuts::hint(u"global.historyWindow"), QStringLiteral(" (Ctrl+Shift+V)"));
    }

    void matching() {
        const KeyPress ctrlF = press(Qt::Key_F, Qt::ControlModifier, "f");
        QVERIFY(Shortcuts::matches(u"files.search", ctrlF));
        // Modifiers must agree exactly: with Shift held as well, Ctrl+F is no longer the search
        // key.
        QVERIFY(!Shortcuts::matches(u"files.search",
                                    press(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, "f")));
        QVERIFY(!Shortcuts::matches(u"files.serch", ctrlF));
        QVERIFY(Shortcuts::matches(u"files.quickLook", press(Qt::Key_Space, {}, " ")));
        // A shortcut with no key matches no press.
        QVERIFY(!Shortcuts::matches(u"global.togglePanel", ctrlF));

        // The stored key name delete stands for the Backspace key here, and command for Ctrl.
        const KeyPress ctrlBackspace = press(Qt::Key_Backspace, Qt::ControlModifier);
        QVERIFY(Shortcuts::matches(u"files.trash", ctrlBackspace));
        // An empty text as the override takes the key away. The standard key does not come back,
        // so the current key is empty.
        Shortcuts::setOverrides(ShortcutOverrides({{"files.trash", ""}}));
        QVERIFY(!Shortcuts::matches(u"files.trash", ctrlBackspace));
        QCOMPARE(Shortcuts::currentKey(u"files.trash"), std::nullopt);
    }

    void fixedRowsIgnoreOverrides() {
        // Both overrides are set in one call. The one for the fixed shortcut is ignored and the
        // other takes effect, so a fixed row does not spoil the rest of the set.
        Shortcuts::setOverrides(
            ShortcutOverrides({{"profiles.number", ""}, {"pages.reload", "option+command+r"}}));
        QCOMPARE(Shortcuts::currentKey(u"profiles.number")->string(), QStringLiteral("control+1"));
        QCOMPARE(Shortcuts::currentKey(u"pages.reload")->string(), QStringLiteral("option+command+r"));
    }
};

BRINDLET_TEST(TestShortcutCatalog)
#include "tst_ShortcutCatalog.moc"
