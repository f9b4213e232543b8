/*
 * Checks how a Markdown text is split into lines, how each line gets its kind, and how lines are
 * gathered into code, table and diagram blocks. Most tests are tables: a data slot lists texts
 * with the expected answer, and the slot of the same name builds a document from each text and
 * compares. Kinds are turned into short words first, so one string states the expectation for a
 * whole text. The remaining tests call the static helpers for box lines, fences and indentation,
 * or look up lines and blocks by number. Ranges are written as location and length, counted from
 * the start of the whole text.
 */
#include "TestRegistry.h"

#include "core/Markdown/MarkdownDocument.h"
#include "core/Markdown/MarkdownTable.h"

#include <QTest>

using namespace brindlet;
using Type = LineKind::Type;
using BlockType = MarkdownBlock::Kind::Type;

// Values in test data columns are stored through Qt's meta-type system. The macro has to stand
// outside any namespace, which is why the types are written with their full names.
Q_DECLARE_METATYPE(brindlet::LineKind)
Q_DECLARE_METATYPE(brindlet::TextRange)

namespace {

// Gives a kind as one word, with the details that matter for it in brackets: a ticked task at
// level 0 becomes task(0,x), and item 12 at level 1 becomes ordered(1,12). Details not printed
// here go unnoticed by the tests that compare these words.
QString kindName(const LineKind& kind) {
    static const char* names[] = {"heading", "bullet", "task",  "ordered", "blank", "paragraph",
                                  "quote",   "rule",   "fence", "code",    "table", "diagram"};
    // The type's numeric value is the index, so the array has to keep the order of the
    // enumeration. A type added there needs its word at the same place here, or the lookup gives a
    // wrong word or reads past the end.
    QString name = QString::fromLatin1(names[int(kind.type)]);
    if (kind.type == Type::heading || kind.isList())
        name += QStringLiteral("(%1").arg(kind.level);
    if (kind.type == Type::task)
        name += kind.checked ? QStringLiteral(",x") : QStringLiteral(",_");
    if (kind.type == Type::ordered)
        name += QStringLiteral(",%1").arg(kind.number);
    // Has to be the same condition as the one that opened the bracket. Tasks and ordered items
    // count as lists, so their extra parts land inside it.
    if (kind.type == Type::heading || kind.isList())
        name += u')';
    return name;
}

// The kinds of all lines, joined by spaces, for compact expectations.
QString kinds(const MarkdownDocument& document) {
    QStringList names;
    for (const MarkdownLine& line : document.lines())
        names.append(kindName(line.kind));
    return names.join(u' ');
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table whose rows are handed to the slot of the same name one by one.
class TestMarkdownDocument : public QObject {
    Q_OBJECT

private slots:
    void splitsLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<TextRange>>("ranges");
        QTest::newRow("empty") << "" << QList<TextRange>{{0, 0}};
        // A break at the end opens one more, empty line, so a caret placed after it has a line to
        // be on. Ranges leave out the break itself.
        QTest::newRow("trailing LF") << "a\n" << QList<TextRange>{{0, 1}, {2, 0}};
        QTest::newRow("CR LF") << "a\r\nb" << QList<TextRange>{{0, 1}, {3, 1}};
        QTest::newRow("lone CR") << "a\rb" << QList<TextRange>{{0, 1}, {2, 1}};
        // The first CR stands alone and ends the line at 1. The second pairs with the LF as one
        // break, so an empty line sits at 2 and b starts at 4.
        QTest::newRow("CR CR LF") << "a\r\r\nb" << QList<TextRange>{{0, 1}, {2, 0}, {4, 1}};
        // Only CR, LF and CR LF break lines here. The line separator, next line and form feed
        // characters count as ordinary text, so all 7 characters stay on one line.
        QTest::newRow("other separators stay")
            << QStringLiteral("a\u2028b\u0085c\fd") << QList<TextRange>{{0, 7}};
    }
    void splitsLines() {
        QFETCH(QString, text);
        QFETCH(QList<TextRange>, ranges);
        QCOMPARE(MarkdownDocument::splitLines(text), ranges);
        // The document has to report the same ranges as the static splitter, so both ways of
        // getting lines are held to one expectation.
        QList<TextRange> fromDocument;
        const MarkdownDocument document(text);
        for (const MarkdownLine& line : document.lines())
            fromDocument.append(line.range);
        QCOMPARE(fromDocument, ranges);
    }

    void classifiesLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kinds");
        QTest::newRow("empty") << ""
                               << "blank";
        QTest::newRow("spaces and tab") << " \t "
                                        << "blank";
        QTest::newRow("heading") << "## Title  "
                                 << "heading(2)";
        QTest::newRow("heading tab") << "#\tTab"
                                     << "heading(1)";
        QTest::newRow("no space after #") << "#heading"
                                          << "paragraph";
        QTest::newRow("seven #") << "####### seven"
                                 << "paragraph";
        QTest::newRow("four spaces heading") << "    # four"
                                             << "paragraph";
        // Up to three leading spaces are allowed before the marker; the fourth, as in the row
        // above, turns the line into a paragraph. Quotes and fences have the same limit, list
        // items do not.
        QTest::newRow("three spaces heading") << "   # three"
                                              << "heading(1)";
        QTest::newRow("bullets") << "- a\n* b\n+ c"
                                 << "bullet(0) bullet(0) bullet(0)";
        // A tab is worth one level and two spaces are worth one, with an odd space dropped: three
        // spaces give 1, and a space followed by a tab also gives 1.
        QTest::newRow("bullet levels") << "  - a\n\t\t- b\n   - c\n \t- d"
                                       << "bullet(1) bullet(2) bullet(1) bullet(1)";
        QTest::newRow("dash without space") << "-a"
                                            << "paragraph";
        QTest::newRow("tasks") << "- [ ] \n- [X] done\n* [x] y"
                               << "task(0,_) task(0,x) task(0,x)";
        // The space after the box is part of the task marker. Without it the line is a bullet
        // whose content happens to be a box.
        QTest::newRow("box without content is a bullet") << "- [ ]\n- [x]"
                                                         << "bullet(0) bullet(0)";
        QTest::newRow("ordered") << "1. a\n007) b\n\t12. c"
                                 << "ordered(0,1) ordered(0,7) ordered(1,12)";
        QTest::newRow("ordered nine digits") << "123456789. x"
                                             << "ordered(0,123456789)";
        // Nine digits is the limit, so an accepted number always fits a 32-bit integer.
        QTest::newRow("ten digits") << "1234567890. c"
                                    << "paragraph";
        QTest::newRow("no space after delimiter") << "1.a\n1."
                                                  << "paragraph paragraph";
        // The first line also starts like a bullet, and so does the last; the rule has to be tried
        // before the list markers.
        QTest::newRow("rules") << "- - -\n***\n___\n  * * *"
                               << "rule rule rule rule";
        QTest::newRow("two dashes") << "--"
                                    << "paragraph";
        QTest::newRow("mixed rule") << "-*-"
                                    << "paragraph";
        QTest::newRow("quotes") << "> quote\n>"
                                << "quote quote";
        QTest::newRow("quote without space") << ">quote"
                                             << "paragraph";
        QTest::newRow("four spaces quote") << "    > q"
                                           << "paragraph";
        // A bare > takes its kind from its neighbours: it is a quote only if the run of bare lines
        // touches a line that is a quote in its own right. The following rows show that this works
        // in both directions, and that bare lines cannot vouch for each other.
        QTest::newRow("lone quote between paragraphs") << "a\n>\nb"
                                                       << "paragraph paragraph paragraph";
        QTest::newRow("lone quote after quote") << "> text\n>"
                                                << "quote quote";
        QTest::newRow("lone quote before quote") << ">\n> text"
                                                 << "quote quote";
        QTest::newRow("run of lone quotes alone") << ">\n  >\n>"
                                                  << "paragraph paragraph paragraph";
        // With the space after it the marker is complete, so this line needs no neighbour to be a
        // quote.
        QTest::newRow("lone quote with trailing space") << "> "
                                                        << "quote";
        QTest::newRow("fenced code") << "```swift\nlet x\n```"
                                     << "fence code fence";
        QTest::newRow("longer closing fence") << "```\nx\n````"
                                              << "fence code fence";
        // A closing fence carries no info text, so the inner line is code and the third line
        // closes the block.
        QTest::newRow("fence with info inside") << "```\n```js\n```"
                                                << "fence code fence";
        QTest::newRow("tilde does not close backticks") << "```\n~~~\nx"
                                                        << "fence code code";
        QTest::newRow("shorter fence does not close") << "````\n```\n````"
                                                      << "fence code fence";
        QTest::newRow("unclosed on last line") << "a\n```"
                                               << "paragraph fence";
        QTest::newRow("indented four is no fence") << "    ```\nx"
                                                   << "paragraph paragraph";
        // Backticks in the info text rule out a backtick fence, so the next line is not code
        // either. A tilde fence has no such limit.
        QTest::newRow("backtick in info") << "``` a`b\nx"
                                          << "paragraph paragraph";
        QTest::newRow("tilde info with backtick") << "~~~ a`b\nx"
                                                  << "fence code";
        QTest::newRow("code lines keep list look") << "```\n- item\n# h\n```"
                                                   << "fence code code fence";
        QTest::newRow("pipe table") << "| a | b |\n|---|---|\n| 1 | 2 |"
                                    << "table table table";
        QTest::newRow("single pipe line") << "| a |"
                                          << "paragraph";
        // The first line alone would be a bullet; the delimiter line below it makes both lines a
        // table, so tables are settled with a look at the following line.
        QTest::newRow("table overrides list") << "- a | b\n--- | ---"
                                              << "table table";
        QTest::newRow("table in code") << "```\n| a | b |\n|---|---|\n```"
                                       << "fence code code fence";
        QTest::newRow("box table") << QStringLiteral("┌───┬───┐\n│ a │ b │\n├───┼───┤\n│ 1 │ 2 │\n└───┴───┘")
                                   << "table table table table table";
        // A box without an inner column divider is a diagram, while the two-column box above is a
        // table.
        QTest::newRow("diagram") << QStringLiteral("┌───┐\n│ a │\n└───┘") << "diagram diagram diagram";
        QTest::newRow("plus table") << "+---+---+\n| a | b |\n+---+---+\n| 1 | 2 |\n+---+---+"
                                    << "table table table table table";
        QTest::newRow("plus is no box line with other text") << "+-x+"
                                                             << "paragraph";
        // The first line fails as a header because the second is no delimiter line. The search
        // must then go on from the second line and not skip the whole run of pipe lines.
        QTest::newRow("later line of failed run starts a table") << "x | y\n| a | b |\n|---|---|"
                                                                 << "paragraph table table";
    }
    void classifiesLines() {
        QFETCH(QString, text);
        QFETCH(QString, kinds);
        // The fetched variable hides the function of the same name, hence the leading colons.
        QCOMPARE(::kinds(MarkdownDocument(text)), kinds);
    }

    // The ranges belong to the last line of each text. Marker and content touch, and together they
    // cover the line without its break.
    void setsMarkerAndContent_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextRange>("marker");
        QTest::addColumn<TextRange>("content");
        QTest::newRow("bullet level 1") << "  - item" << TextRange{0, 4} << TextRange{4, 4};
        QTest::newRow("bullet level 2 tabs") << "\t\t- item" << TextRange{0, 4} << TextRange{4, 4};
        // A bullet's marker takes one space only and leaves the other two to the content. A
        // heading's marker, two rows below, takes all the white space after the #.
        QTest::newRow("bullet keeps further spaces") << "-   x" << TextRange{0, 2} << TextRange{2, 3};
        QTest::newRow("heading with trailing spaces") << "## Title  " << TextRange{0, 3} << TextRange{3, 7};
        QTest::newRow("heading spaces after #") << "#  \tx" << TextRange{0, 4} << TextRange{4, 1};
        QTest::newRow("task") << "- [ ] " << TextRange{0, 6} << TextRange{6, 0};
        QTest::newRow("ordered") << "  10) x" << TextRange{0, 6} << TextRange{6, 1};
        QTest::newRow("quote") << " > q" << TextRange{0, 3} << TextRange{3, 1};
        // The first line is there to make the bare > a quote. The second line starts at 4, and its
        // empty content sits at 5, the end of the text.
        QTest::newRow("bare quote") << "> a\n>" << TextRange{4, 1} << TextRange{5, 0};
        QTest::newRow("paragraph") << "  text" << TextRange{0, 0} << TextRange{0, 6};
        QTest::newRow("rule") << "***" << TextRange{0, 3} << TextRange{3, 0};
        // The info text belongs to the marker, which covers all 5 characters and leaves the
        // content empty at the end.
        QTest::newRow("fence") << "x\n```js" << TextRange{2, 5} << TextRange{7, 0};
    }
    void setsMarkerAndContent() {
        QFETCH(QString, text);
        QFETCH(TextRange, marker);
        QFETCH(TextRange, content);
        const MarkdownDocument document(text);
        const MarkdownLine& line = document.lines().last();
        QCOMPARE(line.markerRange, marker);
        QCOMPARE(line.contentRange, content);
    }

    void kindHelpers() {
        QVERIFY(LineKind::task(1, true).isList());
        QCOMPARE(LineKind::ordered(2, 5).listLevel(), std::optional<int>(2));
        // A heading has a level of its own, but that is not a nesting depth: listLevel answers
        // none, and the line's level is 0 even for ##.
        QCOMPARE(LineKind::heading(3).listLevel(), std::nullopt);
        const MarkdownDocument document(QStringLiteral("## h\n\t- b"));
        QCOMPARE(document.lines()[0].level(), 0);
        QCOMPARE(document.lines()[1].level(), 1);
    }

    void findsBlocks() {
        const MarkdownDocument code(QStringLiteral("x\n```swift extra\nlet a\n```\n| a | b |\n|---|---|"));
        QCOMPARE(code.blocks().size(), 2);
        QCOMPARE(code.blocks()[0].kind, MarkdownBlock::Kind::code(QStringLiteral("swift extra")));
        QCOMPARE(code.blocks()[0].lines, (MarkdownBlock::Lines{1, 3}));
        // The opening fence starts at 2 and the closing one ends at 26, so the length is 24. The
        // break after the closing fence is left out. The extra brackets keep the macro from
        // splitting its arguments at the comma in the braces.
        QCOMPARE(code.blocks()[0].range, (TextRange{2, 24}));
        QCOMPARE(code.blocks()[1].kind, MarkdownBlock::Kind::table(false));
        QCOMPARE(code.blocks()[1].lines, (MarkdownBlock::Lines{4, 5}));
        QCOMPARE(code.block(2)->kind.type, BlockType::code);
        QCOMPARE(code.block(0), std::nullopt);
        QCOMPARE(code.block(5)->kind.type, BlockType::table);
        QCOMPARE(code.block(99), std::nullopt);

        const MarkdownDocument unclosed(QStringLiteral("```\na\nb"));
        QCOMPARE(unclosed.blocks().size(), 1);
        QCOMPARE(unclosed.blocks()[0].lines, (MarkdownBlock::Lines{0, 2}));
        QCOMPARE(unclosed.blocks()[0].kind.language, QString());
        // A fence on the last line is classified as a fence but has nothing below it to hold, so
        // it makes no block. With lines after it, as above, the block runs to the end of the text.
        QVERIFY(MarkdownDocument(QStringLiteral("a\n```")).blocks().isEmpty());

        const MarkdownDocument box(QStringLiteral("┌─┐\n│a│\n└─┘\n\n╔═╗"));
        QCOMPARE(box.blocks().size(), 2);
        QCOMPARE(box.blocks()[0].kind, MarkdownBlock::Kind::diagram());
        QCOMPARE(box.blocks()[1].lines, (MarkdownBlock::Lines{4, 4}));
    }

    void recognisesBoxAndFenceLines() {
        QCOMPARE(MarkdownDocument::boxCharacters().size(), 43);
        // One box character anywhere is enough. The plain + and - form is stricter: the line may
        // hold nothing else but surrounding spaces.
        QVERIFY(MarkdownDocument::isBoxLine(QStringLiteral("text ─ text")));
        QVERIFY(MarkdownDocument::isBoxLine(QStringLiteral("  +--+--+ ")));
        QVERIFY(!MarkdownDocument::isBoxLine(QStringLiteral("+-x+")));
        QVERIFY(!MarkdownDocument::isBoxLine(QStringLiteral("   ")));
        // This character is in Unicode's box drawing range but not in the accepted set, so the set
        // cannot be replaced by a range check.
        QVERIFY(!MarkdownDocument::isBoxCharacter(u'\u2504'));
        const auto fence = MarkdownDocument::fence(QStringLiteral("   ~~~~  two words "));
        QVERIFY(fence);
        QCOMPARE(fence->character, QChar(u'~'));
        QCOMPARE(fence->length, 4);
        QCOMPARE(fence->info, QStringLiteral("two words"));
        QVERIFY(!MarkdownDocument::fence(QStringLiteral("\t```")));
        QVERIFY(!MarkdownDocument::fence(QStringLiteral("``")));
        // Spaces are counted across the tab: one before and three after make two levels, and the
        // tab adds the third. Counting each run of spaces by itself would give 2.
        const auto indentation = MarkdownDocument::indentation(QStringLiteral(" \t   x"));
        QCOMPARE(indentation.length, 5);
        QCOMPARE(indentation.level, 3);
    }

    void findsLineOfPosition_data() {
        QTest::addColumn<qsizetype>("position");
        QTest::addColumn<qsizetype>("line");
        // Position 2 is the break and still belongs to the line it ends; 3 starts the next line.
        // Positions outside the text go to the first or last line.
        for (qsizetype p : {-5, 0, 1, 2})
            QTest::addRow("%lld", qlonglong(p)) << p << qsizetype(0);
        for (qsizetype p : {3, 4, 5, 500})
            QTest::addRow("%lld", qlonglong(p)) << p << qsizetype(1);
    }
    void findsLineOfPosition() {
        QFETCH(qsizetype, position);
        QFETCH(qsizetype, line);
        QCOMPARE(MarkdownDocument(QStringLiteral("ab\ncd")).lineIndex(position), line);
    }

    void neverOverlapsBlocks() {
        const QString text = QStringLiteral("```\n| a |\n```\n| a | b |\n|---|---|\n┌─┐\n└─┘\n```\nx");
        const MarkdownDocument document(text);
        qsizetype lastLine = -1;
        for (const MarkdownBlock& block : document.blocks()) {
            QVERIFY(block.lines.first > lastLine);
            lastLine = block.lines.last;
        }
        // Without the count, the loop above would also pass for a document that found no blocks.
        QCOMPARE(document.blocks().size(), 4);
    }
};

// The class uses Q_OBJECT inside a source file, so the moc output has to be included here, after
// the class it describes.
BRINDLET_TEST(TestMarkdownDocument)
#include "tst_MarkdownDocument.moc"
