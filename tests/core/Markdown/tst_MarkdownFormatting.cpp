/*
 * Runs the Markdown editing commands on small marked texts and compares the text and selection
 * that come out. In the main table ^ stands for the caret and « » enclose a selection:
 * MarkedText::parse takes these marks out, run picks the command by its name, and
 * MarkedText::afterEdit turns the edit back into marked text. Link addresses and the sorting of
 * ticked entries have their own tests, since they pass an address or a line index that the main
 * table has no column for. Qt Test pairs a test method with the method of the same name ending in
 * _data and runs it once per row.
 */
#include "TestRegistry.h"

#include "MarkedText.h"
#include "core/Markdown/MarkdownEditing.h"

#include <QTest>

using namespace brindlet;
using brindlet::test::MarkedText;

namespace {

// Maps the name in a row's command column to a call, so that one table can cover commands with
// different parameters. The comparison is exact and case-sensitive, and a new command needs a
// branch here before a row can name it.
std::optional<TextEdit> run(const QString& command, const QString& text, TextRange selection) {
    if (command == u"bold")
        return MarkdownEditing::toggleInline(InlineToggle::bold, text, selection);
    if (command == u"italic")
        return MarkdownEditing::toggleInline(InlineToggle::italic, text, selection);
    if (command == u"strike")
        return MarkdownEditing::toggleInline(InlineToggle::strikethrough, text, selection);
    if (command == u"code")
        return MarkdownEditing::toggleInline(InlineToggle::code, text, selection);
    if (command == u"link")
        return MarkdownEditing::insertLink(text, selection);
    // Unlike "link", this command takes an address. It is fixed to "a" here, which is why the
    // expected texts contain "(a)".
    if (command == u"makeLink")
        return MarkdownEditing::makeLink(text, selection, QStringLiteral("a"));
    if (command == u"title")
        return MarkdownEditing::setParagraphStyle(ParagraphStyle::title, text, selection);
    if (command == u"heading")
        return MarkdownEditing::setParagraphStyle(ParagraphStyle::heading, text, selection);
    if (command == u"subheading")
        return MarkdownEditing::setParagraphStyle(ParagraphStyle::subheading, text, selection);
    if (command == u"body")
        return MarkdownEditing::setParagraphStyle(ParagraphStyle::body, text, selection);
    if (command == u"bulleted")
        return MarkdownEditing::toggleList(ListStyle::bulleted, text, selection);
    if (command == u"numbered")
        return MarkdownEditing::toggleList(ListStyle::numbered, text, selection);
    if (command == u"checklist")
        return MarkdownEditing::toggleList(ListStyle::checklist, text, selection);
    if (command == u"quote")
        return MarkdownEditing::toggleQuote(text, selection);
    if (command == u"codeBlock")
        return MarkdownEditing::toggleCodeBlock(text, selection);
    if (command == u"table")
        return MarkdownEditing::insertTable(text, selection);
    // Reached only when a row names a command without a branch above. qFatal ends the program and
    // does not return, so no return value has to follow it.
    qFatal("unknown command");
}

} // namespace

class TestMarkdownFormatting : public QObject {
    Q_OBJECT

private slots:
    // In each row the before text carries the selection to start from, and the after text carries
    // the one expected once the edit is applied. A misplaced caret therefore fails a row even when
    // the characters are right.
    void formats_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after"); // empty: the command answers none

        QTest::newRow("bold wraps word at caret") << "bold"
                                                  << "wo^rd"
                                                  << "**wo^rd**";
        // With no word at the caret, an empty pair of markers goes in and the caret stays between
        // them, ready for typing.
        QTest::newRow("bold in white space") << "bold"
                                             << "a ^ b"
                                             << "a **^** b";
        QTest::newRow("bold unwraps around caret") << "bold"
                                                   << "**wo^rd**"
                                                   << "wo^rd";
        // A caret just outside a span moves inside it and the text stays as it is. This row and
        // the next cover both ends, where a new pair of markers would otherwise pile up beside the
        // old one.
        QTest::newRow("bold steps in from after") << "bold"
                                                  << "**word**^"
                                                  << "**word^**";
        QTest::newRow("bold steps in from before") << "bold"
                                                   << "^**word**"
                                                   << "**^word**";
        QTest::newRow("italic wraps selection") << "italic"
                                                << "«word»"
                                                << "*«word»*";
        // The markers may lie inside the selection, as here, or outside it, as in the next row.
        // Both count as italic already, and the selection shrinks or shifts with the removed
        // characters.
        QTest::newRow("italic unwraps selected span") << "italic"
                                                      << "«*word*»"
                                                      << "«word»";
        QTest::newRow("italic unwraps selection inside") << "italic"
                                                         << "a *b«cd»e*"
                                                         << "a b«cd»e";
        QTest::newRow("strikethrough") << "strike"
                                       << "«x»"
                                       << "~~«x»~~";
        QTest::newRow("code") << "code"
                              << "«x»"
                              << "`«x»`";
        QTest::newRow("code unwraps") << "code"
                                      << "a `x^y` b"
                                      << "a x^y b";
        // A run of three asterisks is not taken for an italic span to remove, so one more asterisk
        // goes on each side and three become four.
        QTest::newRow("italic in bold italic wraps again") << "italic"
                                                           << "***wo^rd***"
                                                           << "****wo^rd****";
        // The caret touches the list marker's space, yet the markers go after "- ". Before it they
        // would stop the line from being a list item.
        QTest::newRow("word stops at content range") << "bold"
                                                     << "- ^ab"
                                                     << "- **^ab**";
        // The word reaches back over "ß", so finding its bounds must not depend on ASCII letters.
        QTest::newRow("word of other scripts") << "bold" << QStringLiteral("straße^ x") << "**straße^** x";

        // Without a selection the caret lands in the brackets to type the link text. With one, as
        // in the next row, that text is already there and the caret goes to the empty address
        // instead.
        QTest::newRow("insert link empty") << "link"
                                           << "^"
                                           << "[^]()";
        QTest::newRow("insert link selection") << "link"
                                               << "«site»"
                                               << "[site](^)";

        // A link cannot span two list items, so each line gets its own and the item markers stay
        // outside the brackets. The caret ends after the last link.
        QTest::newRow("make link per item") << "makeLink"
                                            << "«- one\n- two»"
                                            << "- [one](a)\n- [two](a)^";
        // The selected spaces stay in the text but outside the link, so "x word y" keeps its
        // spacing.
        QTest::newRow("make link trims") << "makeLink"
                                         << "x« word »y"
                                         << "x [word](a)^ y";
        // From here on the rows expect no edit at all: nothing but white space selected, text
        // inside a code block, or a bare caret.
        QTest::newRow("make link white space") << "makeLink"
                                               << "a« »b"
                                               << "";
        QTest::newRow("make link blank line") << "makeLink"
                                              << "«  »"
                                              << "";
        QTest::newRow("make link code") << "makeLink"
                                        << "```\n«code»\n```"
                                        << "";
        QTest::newRow("make link empty selection") << "makeLink"
                                                   << "ab^c"
                                                   << "";

        QTest::newRow("heading") << "heading"
                                 << "abc^"
                                 << "## abc^";
        // A paragraph style replaces a list marker instead of being added to it, so "- " gives way
        // to "# ".
        QTest::newRow("title from item") << "title"
                                         << "- item^"
                                         << "# item^";
        QTest::newRow("subheading replaces heading") << "subheading"
                                                     << "# a^b"
                                                     << "### a^b";
        // The caret sat inside "- ", which is removed, so it has no matching place in the new line
        // and moves to the start of the item's text.
        QTest::newRow("caret in marker lands at text start") << "heading"
                                                             << "-^ item"
                                                             << "## ^item";
        QTest::newRow("body from heading") << "body"
                                           << "## Title^"
                                           << "Title^";
        // The text stays the same, but an edit is still expected. Since after is not empty,
        // formats would fail this row if the command answered none. The table row below works the
        // same way.
        QTest::newRow("body leaves item") << "body"
                                          << "- item^"
                                          << "- item^";
        QTest::newRow("heading leaves table") << "heading"
                                              << "| a | b |^\n|---|---|"
                                              << "| a | b |^\n|---|---|";
        // A selection that starts at the line start grows to take in the new "## ", and the line
        // after it is left alone.
        QTest::newRow("heading whole line selected") << "heading"
                                                     << "«abc»\nx"
                                                     << "«## abc»\nx";
        QTest::newRow("heading several lines") << "heading"
                                               << "«a\nb»"
                                               << "«## a\n## b»";
        // White space around the text is dropped, and the caret, which stood after the trailing
        // spaces, moves to the new end of the line.
        QTest::newRow("heading trims paragraph") << "title"
                                                 << "  a  ^"
                                                 << "# a^";

        QTest::newRow("bulleted skips blank") << "bulleted"
                                              << "«a\n\nb»"
                                              << "«- a\n\n- b»";
        // Numbering counts only the lines that get a marker, so the line after the blank one
        // becomes 2 and not 3.
        QTest::newRow("numbered skips blank") << "numbered"
                                              << "«a\n\nb»"
                                              << "«1. a\n\n2. b»";
        // The blank line does not count against the selection being a list already. Both lines
        // with text are bulleted, so the command takes the markers away.
        QTest::newRow("bulleted removes") << "bulleted"
                                          << "«- a\n\n- b»"
                                          << "«a\n\nb»";
        QTest::newRow("bulleted from numbered") << "bulleted"
                                                << "1. a^"
                                                << "- a^";
        // Only the marker changes. The leading tab stays, so a nested item keeps its depth.
        QTest::newRow("checklist keeps indentation") << "checklist"
                                                     << "\t- a^"
                                                     << "\t- [ ] a^";
        QTest::newRow("checklist from quote") << "checklist"
                                              << "> a^"
                                              << "- [ ] a^";
        // Blank lines are skipped within a longer selection, but a blank line on its own does get
        // a marker, so that a list can be started on it.
        QTest::newRow("numbered single blank") << "numbered"
                                               << "^"
                                               << "1. ^";

        // Unlike the list commands, quoting marks the blank line too, which keeps both paragraphs
        // in one quote.
        QTest::newRow("quote applies") << "quote"
                                       << "«a\n\nb»"
                                       << "«> a\n> \n> b»";
        QTest::newRow("quote removes") << "quote"
                                       << "«> a\n\n> b»"
                                       << "«a\n\nb»";
        // With quoted and plain lines mixed, the command completes the quote: only the plain line
        // gains a marker, and "> a" does not become "> > a".
        QTest::newRow("quote keeps quote lines") << "quote"
                                                 << "«> a\nb»"
                                                 << "«> a\n> b»";

        QTest::newRow("code block wraps") << "codeBlock"
                                          << "«x»"
                                          << "```\n«x»\n```";
        QTest::newRow("code block unwraps") << "codeBlock"
                                            << "```\nx^\n```"
                                            << "x^";
        // A block without a closing fence runs to the end of the text, so there is only the
        // opening fence to remove.
        QTest::newRow("code block unwraps unclosed") << "codeBlock"
                                                     << "```\na\nb^"
                                                     << "a\nb^";
        // The space on the otherwise blank line is dropped, and the caret lands on an empty line
        // between the fences.
        QTest::newRow("code block empty line") << "codeBlock"
                                               << " ^"
                                               << "```\n^\n```";
        // Removing both fences leaves no text at all. The result is still written as "^", which
        // keeps it apart from the empty string that means no edit.
        QTest::newRow("code block of fences only") << "codeBlock"
                                                   << "```^\n```"
                                                   << "^";

        // The first header cell ends up selected, so typing replaces its placeholder text.
        QTest::newRow("table on empty line")
            << "table"
            << "^"
            << "| «Column 1» | Column 2 |\n| -------- | -------- |\n|          |          |";
        // The caret is in the middle of "abc", but the line is not split. The table follows the
        // whole line after a blank one.
        QTest::newRow("table after text")
            << "table"
            << "ab^c"
            << "abc\n\n| «Column 1» | Column 2 |\n| -------- | -------- |\n|          |          |";
        // The line break after the table comes before the line's own, so a blank line follows the table.
        QTest::newRow("table before text")
            << "table"
            << "a^\nb"
            << "a\n\n| «Column 1» | Column 2 |\n| -------- | -------- |\n|          |          |\n\nb";
    }
    // Parses the marked text, runs the command and compares the marked result, or checks that
    // there was no edit when after is empty.
    void formats() {
        QFETCH(QString, command);
        QFETCH(QString, before);
        QFETCH(QString, after);
        const MarkedText input = MarkedText::parse(before);
        const std::optional<TextEdit> edit = run(command, input.text, input.selection);
        if (after.isEmpty()) {
            // The message shows what an unexpected edit would have produced. The edit is only
            // dereferenced when there is one.
            QVERIFY2(!edit, qPrintable(edit ? MarkedText::afterEdit(input.text, *edit) : QString()));
            return;
        }
        // QVERIFY leaves the method on failure, so the dereference below is reached only with an
        // edit.
        QVERIFY(edit);
        QCOMPARE(MarkedText::afterEdit(input.text, *edit), after);
    }

    // An empty address gives no edit. Any other goes into the replacement character for character,
    // so "a b)" yields "[word](a b))".
    void makeLinkNeedsAddress() {
        QVERIFY(!MarkdownEditing::makeLink(QStringLiteral("word"), {0, 4}, QString()));
        const auto edit = MarkdownEditing::makeLink(QStringLiteral("word"), {0, 4}, QStringLiteral("a b)"));
        QVERIFY(edit);
        QCOMPARE(edit->replacement, QStringLiteral("[word](a b))"));
    }

    // The line column is a zero-based index into the text's lines. The moved column gives start
    // and length of the moved entry in the sorted text, without its final line break.
    void sortsTickedTasks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("line");
        QTest::addColumn<QString>("after"); // empty: none
        QTest::addColumn<TextRange>("moved");
        // The three lines ahead of the moved entry take 8 + 7 + 8 = 23 characters with their line
        // breaks, and "- [x] a" is 7 long, hence {23, 7}.
        QTest::newRow("ticked goes last") << "- [x] a\n- [ ] b\n  - b1\n- [ ] c" << qsizetype(0)
                                          << "- [ ] b\n  - b1\n- [ ] c\n^- [x] a" << TextRange{23, 7};
        // The nested line travels with its parent: 8 characters for "- [x] a" and its line break
        // plus 6 for "  - a1" make 14. The lines "x" and "y" around the list keep their places.
        QTest::newRow("keeps nested with entry") << "x\n- [x] a\n  - a1\n- b\n\ny" << qsizetype(1)
                                                 << "x\n- b\n^- [x] a\n  - a1\n\ny" << TextRange{6, 14};
        // None is expected for a numbered list, a list already in order, a line outside a list and
        // an index outside the text.
        QTest::newRow("numbers stay") << "1. [x] a\n2. b" << qsizetype(1) << "" << TextRange{};
        QTest::newRow("already sorted") << "- [ ] a\n- [x] b" << qsizetype(1) << "" << TextRange{};
        QTest::newRow("paragraph") << "para\n- [x] a\n- b" << qsizetype(0) << "" << TextRange{};
        QTest::newRow("index past the end") << "- [x] a\n- b" << qsizetype(7) << "" << TextRange{};
        QTest::newRow("negative index") << "- [x] a\n- b" << qsizetype(-1) << "" << TextRange{};
        QTest::newRow("deeper lines before first entry stay")
            << "  - d\n- [x] a\n- b" << qsizetype(1) << "  - d\n- b\n^- [x] a" << TextRange{10, 7};
    }
    // Checks the edit and the reported range separately. The caret in the expected text sits where
    // the moved entry begins.
    void sortsTickedTasks() {
        QFETCH(QString, text);
        QFETCH(qsizetype, line);
        QFETCH(QString, after);
        QFETCH(TextRange, moved);
        const auto sorted = MarkdownEditing::sortTicked(text, line);
        if (after.isEmpty()) {
            QVERIFY(!sorted);
            return;
        }
        QVERIFY(sorted);
        QCOMPARE(MarkedText::afterEdit(text, sorted->edit), after);
        QCOMPARE(sorted->movedLine, moved);
    }
};

// The class is declared in a source file, so the .moc file that Qt's tool generates for its
// Q_OBJECT has to be included here, after the class.
BRINDLET_TEST(TestMarkdownFormatting)
#include "tst_MarkdownFormatting.moc"
