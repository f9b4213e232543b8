/*
 * Checks how shortcut keys are parsed, printed, resolved and refused. Keys go in as text such as
 * "command+l", become ShortcutKey values and come out in a canonical text form or in the form the
 * user reads. ShortcutRules combines a definition, which may hold a standard key, with
 * ShortcutOverrides, which maps definition IDs to replacement text, empty text meaning no key.
 * Table-driven tests get their rows from the slot of the same name ending in _data, which Qt Test
 * runs first.
 */
#include "TestRegistry.h"

#include "core/Settings/Setting.h"
#include "core/Settings/ShortcutRules.h"
#include "core/Text/KeyCombo.h"

#include <QKeySequence>
#include <QtTest>

using namespace brindlet;
using namespace Qt::StringLiterals;

namespace {

// The text must parse. Q_ASSERT is compiled out when QT_NO_DEBUG is defined, and dereferencing an
// empty optional is undefined, so pass nothing but literals known to be valid; textForm() covers
// the invalid ones.
ShortcutKey parsed(const char* text) {
    const auto key = ShortcutKey::fromString(QString::fromUtf8(text));
    Q_ASSERT(key.has_value());
    return *key;
}

// Takes the title from the part of the ID after the first dot, so "notes.link" is titled "link",
// the word that messages in problems_data() quote. An ID without a dot would get an empty title.
// Leaving out standard gives a shortcut with no key of its own.
ShortcutDefinition definition(const char* id, ShortcutScope scope, std::optional<ShortcutKey> standard = {},
                              bool fixed = false) {
    return ShortcutDefinition{QString::fromLatin1(id), QString::fromLatin1(id).section(u'.', 1), scope,
                              std::move(standard), fixed};
}

} // namespace

class TestShortcutModel : public QObject {
    Q_OBJECT

private slots:
    // Canonical text has the modifiers in the order control, option, shift, command, then the key
    // in lower case. Rows that don't parse leave that column empty, and textForm() doesn't read it
    // for them.
    void textForm_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("capitalised words") << u"Command+Shift+V"_s << true << u"shift+command+v"_s;
        QTest::newRow("canonical") << u"shift+command+v"_s << true << u"shift+command+v"_s;
        QTest::newRow("repeated word") << u"command+shift+command+v"_s << true << u"shift+command+v"_s;
        QTest::newRow("all modifiers")
            << u"command+option+shift+control+k"_s << true << u"control+option+shift+command+k"_s;
        // Split at the plus signs, "command++k" gives "command", an empty piece and "k". The empty
        // piece is ignored rather than making the text invalid.
        QTest::newRow("empty pieces dropped") << u"command++k"_s << true << u"command+k"_s;
        QTest::newRow("no modifiers") << u"k"_s << true << u"k"_s;
        QTest::newRow("named key") << u"control+PageDown"_s << true << u"control+pagedown"_s;
        QTest::newRow("comma") << u"command+,"_s << true << u"command+,"_s;
        // The key is an "e" followed by the combining accent U+0301: two code units that the user
        // sees as one character. Requiring a length of one would refuse it.
        QTest::newRow("one accented character") << u"option+e\u0301"_s << true << u"option+e\u0301"_s;
        QTest::newRow("unknown modifier word") << u"cmd+k"_s << false << QString();
        QTest::newRow("unknown key name") << u"command+enter"_s << false << QString();
        QTest::newRow("no key") << u"command+"_s << false << QString();
        QTest::newRow("lone plus") << u"+"_s << false << QString();
        QTest::newRow("empty") << QString() << false << QString();
        QTest::newRow("modifier as key") << u"command+shift"_s << false << QString();
    }
    void textForm() {
        QFETCH(QString, text);
        QFETCH(bool, parses);
        QFETCH(QString, canonical);
        const auto key = ShortcutKey::fromString(text);
        QCOMPARE(key.has_value(), parses);
        if (key) {
            QCOMPARE(key->string(), canonical);
            QCOMPARE(ShortcutKey::fromString(key->string()), key);
        }
    }

    void parsedFlags() {
        const ShortcutKey key = parsed("Command+Shift+V");
        QCOMPARE(key, ShortcutKey(u"V"_s, true, true));
        QCOMPARE(key.key, u"v"_s);
        QVERIFY(key.command && key.shift && !key.option && !key.control);
        QVERIFY(key.hasCommandModifier());
        // Shift alone doesn't count as a command modifier; command, control or option does. The
        // rows about missing modifiers in problems_data() draw the same line.
        QVERIFY(!parsed("shift+k").hasCommandModifier());
        QVERIFY(parsed("control+k").hasCommandModifier());
        QVERIFY(parsed("option+k").hasCommandModifier());
    }

    // What the user reads: Linux names in Qt's native key-sequence form, command as Ctrl, option as
    // Alt, control as Meta.
    void symbolForm_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("command shift v") << u"shift+command+v"_s << u"Ctrl+Shift+V"_s;
        QTest::newRow("option space") << u"option+space"_s << u"Alt+Space"_s;
        QTest::newRow("control page down") << u"control+pagedown"_s << u"Meta+PgDown"_s;
        // The display order is not the canonical text order: there shift comes before command,
        // here Ctrl comes before Shift.
        QTest::newRow("all modifiers") << u"control+option+shift+command+k"_s << u"Meta+Ctrl+Alt+Shift+K"_s;
        QTest::newRow("comma") << u"command+,"_s << u"Ctrl+,"_s;
        QTest::newRow("up") << u"command+up"_s << u"Ctrl+Up"_s;
        QTest::newRow("down") << u"down"_s << u"Down"_s;
        QTest::newRow("left") << u"option+left"_s << u"Alt+Left"_s;
        QTest::newRow("right") << u"option+right"_s << u"Alt+Right"_s;
        QTest::newRow("return") << u"command+return"_s << u"Ctrl+Return"_s;
        QTest::newRow("tab") << u"control+tab"_s << u"Meta+Tab"_s;
        // The key named "delete" is the one that erases backwards, so it shows as Backspace and
        // not as Del.
        QTest::newRow("delete") << u"command+delete"_s << u"Ctrl+Backspace"_s;
        QTest::newRow("escape") << u"escape"_s << u"Esc"_s;
        QTest::newRow("page up") << u"pageup"_s << u"PgUp"_s;
        QTest::newRow("letter") << u"k"_s << u"K"_s;
        QTest::newRow("non-Latin letter") << u"command+ж"_s << u"Ctrl+Ж"_s;
    }
    void symbolForm() {
        QFETCH(QString, text);
        QFETCH(QString, symbol);
        const ShortcutKey key = *ShortcutKey::fromString(text);
        QCOMPARE(key.symbol(), symbol);
        // The same text Qt gives menus for the same key.
        const auto combination = KeyCombo(key).keyCombination();
        // QVERIFY returns from the test on failure, which keeps the next line from dereferencing a
        // missing combination.
        QVERIFY(combination);
        QCOMPARE(QKeySequence(*combination).toString(QKeySequence::NativeText), symbol);
    }

    // In these rows global and panel overlap whatever they are paired with, and a tool overlaps
    // itself, but two different tools don't overlap. Overlap decides whether two shortcuts may
    // hold the same key, as problems_data() shows.
    void scopesOverlap_data() {
        QTest::addColumn<ShortcutScope>("a");
        QTest::addColumn<ShortcutScope>("b");
        QTest::addColumn<bool>("overlap");
        QTest::newRow("global and notes") << ShortcutScope::global << ShortcutScope::notes << true;
        QTest::newRow("files and global") << ShortcutScope::files << ShortcutScope::global << true;
        QTest::newRow("panel and calendar") << ShortcutScope::panel << ShortcutScope::calendar << true;
        QTest::newRow("pages and panel") << ShortcutScope::pages << ShortcutScope::panel << true;
        QTest::newRow("same tool") << ShortcutScope::notes << ShortcutScope::notes << true;
        QTest::newRow("panel and panel") << ShortcutScope::panel << ShortcutScope::panel << true;
        QTest::newRow("two tools") << ShortcutScope::notes << ShortcutScope::calendar << false;
        QTest::newRow("files and pages") << ShortcutScope::files << ShortcutScope::pages << false;
    }
    void scopesOverlap() {
        QFETCH(ShortcutScope, a);
        QFETCH(ShortcutScope, b);
        QFETCH(bool, overlap);
        QCOMPARE(overlaps(a, b), overlap);
        QCOMPARE(overlaps(b, a), overlap);
    }

    // An override beats the standard key unless the definition is fixed. With empty text for both,
    // panel.find loses command+k while panel.fixed keeps it.
    void effectiveKey() {
        const ShortcutKey standard = parsed("command+k");
        const ShortcutDefinition plain = definition("panel.find", ShortcutScope::panel, standard);
        const ShortcutDefinition fixed = definition("panel.fixed", ShortcutScope::panel, standard, true);
        const ShortcutDefinition unset = definition("panel.unset", ShortcutScope::panel);
        QCOMPARE(ShortcutRules::key(plain, {}), standard);
        QCOMPARE(ShortcutRules::key(unset, {}), std::nullopt);
        const ShortcutOverrides overrides(
            {{u"panel.find"_s, u""_s}, {u"panel.fixed"_s, u""_s}, {u"panel.unset"_s, u"option+j"_s}});
        QCOMPARE(ShortcutRules::key(plain, overrides), std::nullopt);
        QCOMPARE(ShortcutRules::key(fixed, overrides), standard);
        QCOMPARE(ShortcutRules::key(unset, overrides), parsed("option+j"));
        // "cmd" is not a modifier word, so this override doesn't parse. The shortcut then has no
        // key at all; it doesn't fall back to command+k.
        QCOMPARE(ShortcutRules::key(plain, ShortcutOverrides({{u"panel.find"_s, u"cmd+j"_s}})), std::nullopt);
    }

    // The comparison is exact and in order, so adding, dropping or moving a reserved key means
    // changing this list as well.
    void reservedKeys() {
        QStringList texts;
        for (const ShortcutKey& key : ShortcutRules::reserved())
            texts.append(key.string());
        QCOMPARE(texts, (QStringList{u"command+z"_s, u"shift+command+z"_s, u"command+x"_s, u"command+c"_s,
                                     u"command+v"_s, u"command+a"_s, u"command+q"_s, u"command+w"_s,
                                     u"command+,"_s, u"command+h"_s}));
    }

    void problems_data() {
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<QString>("definitionID");
        QTest::addColumn<QString>("message");
        const QString needsModifier = u"Shortcuts outside Files need Ctrl, Alt or Meta."_s;
        QTest::newRow("no modifier in notes") << u"k"_s << u"notes.find"_s << needsModifier;
        QTest::newRow("shift alone in notes") << u"shift+k"_s << u"notes.find"_s << needsModifier;
        // An empty message means the key is accepted. Files takes a bare key or shift alone, which
        // notes refuses above.
        QTest::newRow("no modifier in files") << u"k"_s << u"files.open"_s << QString();
        QTest::newRow("shift alone in files") << u"shift+k"_s << u"files.open"_s << QString();
        QTest::newRow("redo") << u"shift+command+z"_s << u"panel.next"_s
                              << u"Ctrl+Shift+Z belongs to the Edit menu."_s;
        QTest::newRow("quit") << u"command+q"_s << u"files.open"_s << u"Ctrl+Q belongs to the Edit menu."_s;
        QTest::newRow("comma") << u"command+,"_s << u"notes.find"_s << u"Ctrl+, belongs to the Edit menu."_s;
        // Reserved keys are compared with their flags: command+z is reserved, but adding option
        // makes it a different key.
        QTest::newRow("flags differ from reserved") << u"option+command+z"_s << u"panel.next"_s << QString();
        QTest::newRow("panel against notes")
            << u"command+l"_s << u"panel.next"_s << u"Ctrl+L is already used for “link”."_s;
        // notes.link holds command+l in this row and the one before. The panel overlaps notes and
        // is refused; calendar doesn't overlap notes, so both may use the key.
        QTest::newRow("calendar against notes") << u"command+l"_s << u"calendar.today"_s << QString();
        QTest::newRow("global against files")
            << u"option+o"_s << u"global.toggle"_s << u"Alt+O is already used for “open”."_s;
        // The target is itself in the list that is searched, so it must be passed over, or a
        // shortcut would clash with the key it already has.
        QTest::newRow("itself") << u"command+l"_s << u"notes.link"_s << QString();
        // pages.first and notes.second both hold control+t, and both overlap the panel. The
        // message names the earlier one in the list, so their order in problems() matters.
        QTest::newRow("first holder named")
            << u"control+t"_s << u"panel.next"_s << u"Meta+T is already used for “first”."_s;
        // Clashes are judged by effective keys. The standard key of panel.jump is command+j, but
        // problems() overrides it to command+e, so command+j is free here and command+e is refused
        // in the next row.
        QTest::newRow("overridden away") << u"command+j"_s << u"panel.next"_s << QString();
        QTest::newRow("overridden to")
            << u"command+e"_s << u"notes.find"_s << u"Ctrl+E is already used for “jump”."_s;
    }
    void problems() {
        QFETCH(QString, keyText);
        QFETCH(QString, definitionID);
        QFETCH(QString, message);
        const QList<ShortcutDefinition> all{
            definition("global.toggle", ShortcutScope::global),
            definition("files.open", ShortcutScope::files, parsed("option+o")),
            definition("notes.find", ShortcutScope::notes, parsed("command+f")),
            definition("notes.link", ShortcutScope::notes, parsed("command+l")),
            definition("calendar.today", ShortcutScope::calendar),
            definition("pages.first", ShortcutScope::pages, parsed("control+t")),
            definition("notes.second", ShortcutScope::notes, parsed("control+t")),
            definition("panel.next", ShortcutScope::panel),
            definition("panel.jump", ShortcutScope::panel, parsed("command+j")),
        };
        const ShortcutOverrides overrides({{u"panel.jump"_s, u"command+e"_s}});
        const auto target = std::ranges::find(all, definitionID, &ShortcutDefinition::id);
        QVERIFY(target != all.end());
        const auto problem =
            ShortcutRules::problem(*ShortcutKey::fromString(keyText), *target, all, overrides);
        QCOMPARE(problem.value_or(QString()), message);
    }

    void overridesReading() {
        // Values that aren't strings, here a.number and a.null, are dropped. A string that doesn't
        // parse is kept as empty text, which turns the shortcut off, and a valid one is kept as
        // written: "Option+K" isn't made canonical.
        const auto read = ShortcutOverrides::fromJson(*JSONValue::decode(R"({
            "a.number": 3, "a.unparsed": "cmd+k", "a.empty": "", "a.kept": "Option+K",
            "a.null": null})"));
        QVERIFY(read);
        QCOMPARE(read->keys,
                 (QMap<QString, QString>{
                     {u"a.unparsed"_s, u""_s}, {u"a.empty"_s, u""_s}, {u"a.kept"_s, u"Option+K"_s}}));
        QCOMPARE(read->json(),
                 *JSONValue::decode(R"({"a.unparsed": "", "a.empty": "", "a.kept": "Option+K"})"));

        // An ID may have 128 characters. The one with 129 is left out, and the rest of the object
        // is still read.
        JSONValue::Object object;
        object.insert(QString(128, u'x'), JSONValue("command+k"));
        object.insert(QString(129, u'y'), JSONValue("command+k"));
        QCOMPARE(ShortcutOverrides::fromJson(object)->keys.keys(), QStringList{QString(128, u'x')});

        // With the two long IDs this makes 501 members, and the whole object is refused. Members
        // are counted before long IDs are dropped; otherwise 500 would remain and pass. Once the
        // 129-character ID is removed, the 500 left are read in full.
        for (int i = 0; i < 499; ++i)
            object.insert(u"id%1"_s.arg(i), JSONValue(""));
        QCOMPARE(object.size(), 501);
        QVERIFY(!ShortcutOverrides::fromJson(object));
        object.remove(QString(129, u'y'));
        QCOMPARE(ShortcutOverrides::fromJson(object)->keys.size(), 500);
        QVERIFY(!ShortcutOverrides::fromJson(JSONValue(JSONValue::Array{})));

        // Through the key: an object of 501 members reads as no overrides.
        object.insert(u"one.more"_s, JSONValue(""));
        QCOMPARE(Setting::shortcuts().value(JSONValue(object)), ShortcutOverrides());
    }
};

BRINDLET_TEST(TestShortcutModel)
#include "tst_ShortcutModel.moc"
