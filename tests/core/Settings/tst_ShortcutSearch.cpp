/*
 * Runs search queries over a small fixed set of shortcut definitions and checks which ones are
 * found. A query is tried on the title and, failing that, on the current key, with overrides
 * applied. A blank query finds everything.
 */
#include "TestRegistry.h"

#include "core/Settings/ShortcutSearch.h"
#include "core/Text/ShortcutCatalog.h"

#include <QtTest>

using namespace brindlet;

namespace {

// Expected results are written in this order, since the test walks the list from the start. Two
// entries share the letter "b" and differ by shift, and one has no key.
const QList<ShortcutDefinition>& definitions() {
    using ShortcutCatalog::k;
    static const QList<ShortcutDefinition> all{
        {QStringLiteral("bold"), QStringLiteral("Bold"), ShortcutScope::notes, k(QStringLiteral("b"), u"⌘")},
        {QStringLiteral("heading"), QStringLiteral("Heading"), ShortcutScope::notes,
         k(QStringLiteral("b"), u"⇧⌘")},
        {QStringLiteral("next"), QStringLiteral("Next Profile"), ShortcutScope::panel,
         k(QStringLiteral("tab"), u"⌃")},
        {QStringLiteral("up"), QStringLiteral("Enclosing Folder"), ShortcutScope::files,
         k(QStringLiteral("up"), u"⌘")},
        {QStringLiteral("lines"), QStringLiteral("Shift Lines Down"), ShortcutScope::notes,
         k(QStringLiteral("down"), u"⌥")},
        {QStringLiteral("panel"), QStringLiteral("Open or Close the Panel"), ShortcutScope::global,
         std::nullopt},
    };
    return all;
}

} // namespace

class TestShortcutSearch : public QObject {
    Q_OBJECT

private slots:
    void matchesTitlesElseKeys_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("overrides"); // "id=text"
        QTest::addColumn<QStringList>("found");
        const QStringList all{"bold", "heading", "next", "up", "lines", "panel"};
        QTest::newRow("nothing typed") << "" << QStringList{} << all;
        QTest::newRow("spaces only") << "   " << QStringList{} << all;
        QTest::newRow("a title, any case") << "BOLD" << QStringList{} << QStringList{"bold"};
        QTest::newRow("title words in any order") << "panel open" << QStringList{} << QStringList{"panel"};
        // The plus only separates words, and the key may have modifiers that weren't typed, so
        // Ctrl+Shift+B is found as well.
        QTest::newRow("ctrl+b holds both") << "ctrl+b" << QStringList{} << QStringList{"bold", "heading"};
        // "cmd" is understood in a search, although ShortcutKey::fromString() refuses it as a
        // modifier word.
        QTest::newRow("words apart, any order")
            << "b  cmd" << QStringList{} << QStringList{"bold", "heading"};
        // "heading" is found by the shift in its key, "lines" by the word in its title; its own
        // key is option+down.
        QTest::newRow("shift: by title, else by key")
            << "shift" << QStringList{} << QStringList{"heading", "lines"};
        QTest::newRow("super names Meta") << "super tab" << QStringList{} << QStringList{"next"};
        QTest::newRow("meta") << "Meta" << QStringList{} << QStringList{"next"};
        QTest::newRow("alt and the shown key name") << "alt+down" << QStringList{} << QStringList{"lines"};
        QTest::newRow("part of a key name") << "ctrl u" << QStringList{} << QStringList{"up"};
        QTest::newRow("the current key, not the standard one")
            << "ctrl+b" << QStringList{"bold=command+i"} << QStringList{"heading"};
        QTest::newRow("a shortcut that is off has no keys")
            << "ctrl b" << QStringList{"heading="} << QStringList{"bold"};
        QTest::newRow("but keeps its title")
            << "heading" << QStringList{"heading="} << QStringList{"heading"};
        // Words aren't shared out between title and key: "Bold" has an "o" in its title and Ctrl
        // in its key, yet it isn't found.
        QTest::newRow("no key, no key match") << "ctrl o" << QStringList{} << QStringList{};
        QTest::newRow("nothing") << "xyz" << QStringList{} << QStringList{};
    }
    void matchesTitlesElseKeys() {
        QFETCH(QString, query);
        QFETCH(QStringList, overrides);
        QFETCH(QStringList, found);
        ShortcutOverrides keys;
        // Splits at the first equals sign. "heading=" gives the ID "heading" with empty text,
        // which turns that shortcut off.
        for (const QString& entry : overrides)
            keys.keys.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        QStringList matched;
        for (const ShortcutDefinition& definition : definitions()) {
            if (ShortcutSearch::matches(definition, query, keys))
                matched.append(definition.id);
        }
        QCOMPARE(matched, found);
    }
};

BRINDLET_TEST(TestShortcutSearch)
#include "tst_ShortcutSearch.moc"
