/*
 * Checks the editing commands, which take a text and a selection and answer with one edit, or with
 * none where the command does not apply. Fixed examples are written with the caret as ^ and a
 * selection between « and »; they are parsed, run through a command chosen by name, and the edited
 * text is written back with the same marks for comparison. A second group guards a shortcut:
 * commands look only at a stretch of lines around the selection, and must answer exactly as if
 * they had read the whole text. That is checked on line kinds and blocks, and then on random
 * notes.
 */
#include "TestRegistry.h"

#include "MarkedText.h"
#include "core/Markdown/EditingRegion.h"
#include "core/Markdown/MarkdownEditing.h"

#include <QRandomGenerator>
#include <QTest>
#include <functional>

using namespace brindlet;
using brindlet::test::MarkedText;

namespace {

// Turns the command names used in the data rows into calls. Indent and outdent share one function,
// as do up and down, and differ in the last argument. An unknown name ends the program, so a
// misspelt row cannot pass as a command that answers none.
std::optional<TextEdit> run(const QString& command, const QString& text, TextRange selection) {
    if (command == u"newline")
        return MarkdownEditing::newline(text, selection);
    if (command == u"below")
        return MarkdownEditing::newLineBelow(text, selection);
    if (command == u"indent")
        return MarkdownEditing::indent(text, selection, false);
    if (command == u"outdent")
        return MarkdownEditing::indent(text, selection, true);
    if (command == u"up")
        return MarkdownEditing::moveLines(text, selection, true);
    if (command == u"down")
        return MarkdownEditing::moveLines(text, selection, false);
    if (command == u"duplicate")
        return MarkdownEditing::duplicateLines(text, selection);
    if (command == u"delete")
        return MarkdownEditing::deleteLines(text, selection);
    qFatal("unknown command");
}

using Answer = std::function<std::optional<TextEdit>(const QString& text, TextRange selection)>;

// Each command as the editor calls it (on the stretch around the selection) and over the whole text.
struct Command {
    // Used only in failure messages, to tell which command gave the differing answer.
    const char* name;
    // Gets the selection as drawn, which may start before the text.
    Answer stretch;
    // Gets the selection after selectionWithin has cut it to the text, and has to give the same
    // edit as the stretch.
    Answer whole;
};

// Wraps a call so that a command returning a plain edit and one returning an optional edit fit the
// same type. The callable is copied into the wrapper, because the wrapper outlives this function.
template <typename F> Answer answer(F f) {
    return
        [f](const QString& text, TextRange selection) { return std::optional<TextEdit>(f(text, selection)); };
}

QList<Command> allCommands() {
    using M = MarkdownEditing;
    using T = const QString&;
    using R = TextRange;
    // Captured by value in the lambdas below, since they are called after this function has
    // returned.
    const QString address = QStringLiteral("https://x.example");
    // Both calls of an entry need the same fixed arguments; otherwise the comparison would be
    // between two different commands. A command is covered by the random test only if it is listed
    // here.
    return {
        {"newline", answer([](T t, R s) { return M::newline(t, s); }),
         answer([](T t, R s) { return M::newlineIn(t, s); })},
        {"below", answer([](T t, R s) { return M::newLineBelow(t, s); }),
         answer([](T t, R s) { return M::newLineBelowIn(t, s); })},
        {"indent", answer([](T t, R s) { return M::indent(t, s, false); }),
         answer([](T t, R s) { return M::indentIn(t, s, false); })},
        {"outdent", answer([](T t, R s) { return M::indent(t, s, true); }),
         answer([](T t, R s) { return M::indentIn(t, s, true); })},
        {"up", answer([](T t, R s) { return M::moveLines(t, s, true); }),
         answer([](T t, R s) { return M::moveLinesIn(t, s, true); })},
        {"down", answer([](T t, R s) { return M::moveLines(t, s, false); }),
         answer([](T t, R s) { return M::moveLinesIn(t, s, false); })},
        {"duplicate", answer([](T t, R s) { return M::duplicateLines(t, s); }),
         answer([](T t, R s) { return M::duplicateLinesIn(t, s); })},
        {"delete", answer([](T t, R s) { return M::deleteLines(t, s); }),
         answer([](T t, R s) { return M::deleteLinesIn(t, s); })},
        {"bold", answer([](T t, R s) { return M::toggleInline(InlineToggle::bold, t, s); }),
         answer([](T t, R s) { return M::toggleInlineIn(InlineToggle::bold, t, s); })},
        {"code", answer([](T t, R s) { return M::toggleInline(InlineToggle::code, t, s); }),
         answer([](T t, R s) { return M::toggleInlineIn(InlineToggle::code, t, s); })},
        {"link", answer([address](T t, R s) { return M::makeLink(t, s, address); }),
         answer([address](T t, R s) { return M::makeLinkIn(t, s, address); })},
        {"heading", answer([](T t, R s) { return M::setParagraphStyle(ParagraphStyle::heading, t, s); }),
         answer([](T t, R s) { return M::setParagraphStyleIn(ParagraphStyle::heading, t, s); })},
        {"body", answer([](T t, R s) { return M::setParagraphStyle(ParagraphStyle::body, t, s); }),
         answer([](T t, R s) { return M::setParagraphStyleIn(ParagraphStyle::body, t, s); })},
        {"numbered", answer([](T t, R s) { return M::toggleList(ListStyle::numbered, t, s); }),
         answer([](T t, R s) { return M::toggleListIn(ListStyle::numbered, t, s); })},
        {"checklist", answer([](T t, R s) { return M::toggleList(ListStyle::checklist, t, s); }),
         answer([](T t, R s) { return M::toggleListIn(ListStyle::checklist, t, s); })},
        {"quote", answer([](T t, R s) { return M::toggleQuote(t, s); }),
         answer([](T t, R s) { return M::toggleQuoteIn(t, s); })},
        {"code block", answer([](T t, R s) { return M::toggleCodeBlock(t, s); }),
         answer([](T t, R s) { return M::toggleCodeBlockIn(t, s); })},
        {"table", answer([](T t, R s) { return M::insertTable(t, s); }),
         answer([](T t, R s) { return M::insertTableIn(t, s); })},
    };
}

// A note of list, quote, code, table and plain lines with blank lines between and mixed line breaks.
QString randomNote(QRandomGenerator& random) {
    // Pieces are strung together without regard to sense, so a line can become a nested bullet,
    // from two spaces and a dash, or a mix such as a number followed by a fence.
    static const QStringList pieces{
        QStringLiteral("- "),     QStringLiteral("1. "),   QStringLiteral("2) "),   QStringLiteral("- [x] "),
        QStringLiteral("- [ ] "), QStringLiteral("> "),    QStringLiteral("  "),    QStringLiteral("\t"),
        QStringLiteral("```"),    QStringLiteral("# "),    QStringLiteral("| a |"), QStringLiteral("a"),
        QStringLiteral("bc d"),   QStringLiteral("**x**"), QStringLiteral(" "),     QString()};
    // Neighbouring breaks can merge: a CR, an empty line and an LF read as a single CR LF, so a
    // note may have fewer lines than were drawn.
    static const QStringList breaks{QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r")};
    QString text;
    // The upper bound is excluded, so this draws 1 to 9 lines.
    const int lines = random.bounded(1, 10);
    for (int line = 0; line < lines; ++line) {
        // Breaks go between lines only. The note ends with one just when its last line got no
        // text.
        if (line > 0)
            text += breaks[random.bounded(breaks.size())];
        // Draws 0 to 3 pieces. A line that gets none is blank, and blank lines matter because the
        // stretch around a selection is bounded by them.
        for (int piece = random.bounded(4); piece > 0; --piece)
            text += pieces[random.bounded(pieces.size())];
    }
    return text;
}

// Makes the line breaks visible in failure messages, where a raw CR or LF would hide the
// difference that matters.
QString escaped(QString text) {
    return text.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
}

} // namespace

class TestMarkdownEditing : public QObject {
    Q_OBJECT

private slots:
    void appliesEdits() {
        // The parts are the range to replace, the new text and the selection afterwards. Two
        // characters from 1 are replaced, so abcd becomes aXYd; the selection plays no part in the
        // resulting text.
        const TextEdit edit{{1, 2}, QStringLiteral("XY"), {3, 0}};
        QCOMPARE(edit.applied(QStringLiteral("abcd")), QStringLiteral("aXYd"));
        // A range from the editor page that reaches past the text replaces only what is there.
        QCOMPARE((TextEdit{{2, 50}, QStringLiteral("!"), {}}).applied(QStringLiteral("abcd")),
                 QStringLiteral("ab!"));
        // The end comes from the uncut start: -3 + 4 = 1, so only the a is replaced. Cutting the
        // start to 0 first and keeping the length of 4 would take the whole text.
        QCOMPARE((TextEdit{{-3, 4}, QStringLiteral("!"), {}}).applied(QStringLiteral("abcd")),
                 QStringLiteral("!bcd"));
        // Both ends lie past the text and are cut to its end, which turns the replacement into an
        // append.
        QCOMPARE((TextEdit{{9, 1}, QStringLiteral("!"), {}}).applied(QStringLiteral("ab")),
                 QStringLiteral("ab!"));
    }

    // Rows hold the command, the marked text before and the marked text after. An edit that leaves
    // an empty text is written as a lone ^, so it cannot be confused with the empty string that
    // means no answer.
    void lineCommands_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after"); // empty: the command answers none

        // Return continues lists, quotes and indented code.
        QTest::newRow("bullet") << "newline"
                                << "- item^"
                                << "- item\n- ^";
        QTest::newRow("tab star") << "newline"
                                  << "\t* item^"
                                  << "\t* item\n\t* ^";
        // The new item copies the marker but not the tick.
        QTest::newRow("task opens a new task") << "newline"
                                               << "- [x] done^"
                                               << "- [x] done\n- [ ] ^";
        // The number grows by one and the delimiter is kept, even where the number gains a digit.
        QTest::newRow("number and delimiter") << "newline"
                                              << "9) nine^"
                                              << "9) nine\n10) ^";
        QTest::newRow("rest moves to new item") << "newline"
                                                << "- ab^cd"
                                                << "- ab\n- ^cd";
        QTest::newRow("empty item ends list") << "newline"
                                              << "- ^"
                                              << "^";
        // Return on an empty nested item takes it up one level instead of ending the list; only at
        // level 0, as in the row above, does the marker go.
        QTest::newRow("empty nested item tab") << "newline"
                                               << "\t- ^"
                                               << "- ^";
        QTest::newRow("empty nested item spaces") << "newline"
                                                  << "  - ^"
                                                  << "- ^";
        // One level of spaces is two, so one of the three is left over.
        QTest::newRow("empty nested item three spaces") << "newline"
                                                        << "   - ^"
                                                        << " - ^";
        // With the caret inside the marker there is no content to split, so the command answers
        // none. The next three rows answer none as well: a heading, a paragraph and a selection
        // that is not a plain caret.
        QTest::newRow("caret in marker") << "newline"
                                         << "-^ item"
                                         << "";
        QTest::newRow("heading") << "newline"
                                 << "# Title^"
                                 << "";
        QTest::newRow("paragraph") << "newline"
                                   << "text^"
                                   << "";
        QTest::newRow("selection") << "newline"
                                   << "- «item»"
                                   << "";
        // The edit reaches beyond the new line: b and c move one place down, and their numbers
        // follow in the same edit.
        QTest::newRow("renumbers following items") << "newline"
                                                   << "1. a^\n2. b\n3. c"
                                                   << "1. a\n2. ^\n3. b\n4. c";
        QTest::newRow("deeper bullet does not stop the walk") << "newline"
                                                              << "1. a^\n2. b\n   - x\n3. c"
                                                              << "1. a\n2. ^\n3. b\n   - x\n4. c";
        // The paragraph ends the run, so the 3 after it stays although b has just become 3 too.
        QTest::newRow("paragraph stops the walk") << "newline"
                                                  << "1. a^\n2. b\npara\n3. c"
                                                  << "1. a\n2. ^\n3. b\npara\n3. c";
        // Numbers at a deeper level form a run of their own. The walk steps over the nested 1 and
        // still turns the outer 2 into 3.
        QTest::newRow("deeper numbers stay") << "newline"
                                             << "1. a^\n\t1. x\n2. b"
                                             << "1. a\n2. ^\n\t1. x\n3. b";
        QTest::newRow("rest moves with renumbering") << "newline"
                                                     << "1. a^ tail\n2. b"
                                                     << "1. a\n2. ^ tail\n3. b";
        QTest::newRow("quote") << "newline"
                               << "> quote^"
                               << "> quote\n> ^";
        // The bare marker is removed and the caret stays on the emptied line, so a second return
        // leaves the quote just as it leaves a list.
        QTest::newRow("empty quote line ends quote") << "newline"
                                                     << "> a\n>^"
                                                     << "> a\n^";
        // Inside a fence only the indentation is carried over. Without any, as in the next row,
        // there is nothing to add and the command answers none.
        QTest::newRow("indented code") << "newline"
                                       << "```\n    x = 1^\n```"
                                       << "```\n    x = 1\n    ^\n```";
        QTest::newRow("unindented code") << "newline"
                                         << "```\nx = 1^\n```"
                                         << "";
        QTest::newRow("fence line") << "newline"
                                    << "```^\nx\n```"
                                    << "";

        // Unlike return, this does not split the item at the caret; the new line goes after the
        // whole line.
        QTest::newRow("below continues item") << "below"
                                              << "- it^em"
                                              << "- item\n- ^";
        // The empty item is kept and a plain line is opened below it, where return would have
        // removed the marker.
        QTest::newRow("below empty item") << "below"
                                          << "- ^"
                                          << "- \n^";
        QTest::newRow("below paragraph") << "below"
                                         << "a^b\nc"
                                         << "ab\n^\nc";
        // The selection ends on the second line, so the new line goes below bc and not below a.
        QTest::newRow("below uses selection end") << "below"
                                                  << "«a\nb»c"
                                                  << "a\nbc\n^";

        // The blank line gets no tab when several lines are indented. The selection start moves
        // behind the tab inserted on its line.
        QTest::newRow("indent skips empty lines") << "indent"
                                                  << "«a\n\nb»"
                                                  << "\t«a\n\n\tb»";
        // A single empty line does get the tab, or the command would do nothing there.
        QTest::newRow("indent single empty line") << "indent"
                                                  << "^"
                                                  << "\t^";
        QTest::newRow("outdent two spaces") << "outdent"
                                            << "  a^"
                                            << "a^";
        QTest::newRow("outdent one space") << "outdent"
                                           << " a^"
                                           << "a^";
        // Only one level goes at a time: the tab is taken and the two spaces behind it stay for
        // the next call.
        QTest::newRow("outdent tab first") << "outdent"
                                           << "\t  a^"
                                           << "  a^";
        QTest::newRow("outdent nothing") << "outdent"
                                         << "a^"
                                         << "";
        // The removed tab lies after the caret, so the caret must stay at 0 and not be moved back
        // by the removed length.
        QTest::newRow("outdent caret stays at line start") << "outdent"
                                                           << "^\ta"
                                                           << "^a";
        // Two runs change at once: b becomes the first item of a nested run and gets 1, and c
        // closes the gap and gets 2. The next row is the exact reverse.
        QTest::newRow("indented item starts a run at 1") << "indent"
                                                         << "1. a\n2. b^\n3. c"
                                                         << "1. a\n\t1. b^\n2. c";
        QTest::newRow("outdented item joins the run") << "outdent"
                                                      << "1. a\n\t1. b^\n2. c"
                                                      << "1. a\n2. b^\n3. c";

        QTest::newRow("up first line") << "up"
                                       << "a^\nb"
                                       << "";
        QTest::newRow("down last line") << "down"
                                        << "a\nb^"
                                        << "";
        // An item moves together with the deeper lines below it, so a1 stays under a.
        QTest::newRow("down takes nested items") << "down"
                                                 << "- a^\n  - a1\n- b"
                                                 << "- b\n- a^\n  - a1";
        // The neighbour is passed as a whole too. Stepping over one line only would put a between
        // b and b1 and give b1 a new parent.
        QTest::newRow("down past sibling with nested") << "down"
                                                       << "- a^\n- b\n  - b1\n- c"
                                                       << "- b\n  - b1\n- a^\n- c";
        // A paragraph has no siblings in the list, so it passes just the one line above and lands
        // between a and a1. The item in the next row passes its whole sibling instead.
        QTest::newRow("up past nested item") << "up"
                                             << "- a\n  - a1\npara^"
                                             << "- a\npara^\n  - a1";
        QTest::newRow("up over sibling with nested") << "up"
                                                     << "- a\n  - a1\n- b^"
                                                     << "- b^\n- a\n  - a1";
        // The numbers belong to the places and not to the items: the lines swap, and the run still
        // reads 1, 2.
        QTest::newRow("numbers follow positions") << "up"
                                                  << "1. a\n2. b^"
                                                  << "1. b^\n2. a";
        // The item swaps places with the blank line and becomes the first of the next list. It
        // takes that list's starting number 1, and x and y move on to 2 and 3.
        QTest::newRow("down across blank line joins next list") << "down"
                                                                << "1. a\n2. b^\n\n1. x\n2. y\n\nz"
                                                                << "1. a\n\n1. b^\n2. x\n3. y\n\nz";
        // Both lists change: a becomes 3 at the end of the upper one, and b, now first in its own,
        // drops from 2 to 1.
        QTest::newRow("up across blank line joins previous list") << "up"
                                                                  << "z\n\n1. x\n2. y\n\n1. a^\n2. b"
                                                                  << "z\n\n1. x\n2. y\n3. a^\n\n1. b";
        QTest::newRow("down keeps selection") << "down"
                                              << "«ab»\ncd"
                                              << "cd\n«ab»";

        // The copy goes below and takes the caret with it, then gets the next number; b is pushed
        // to 3.
        QTest::newRow("duplicate renumbers") << "duplicate"
                                             << "1. a^\n2. b"
                                             << "1. a\n2. a^\n3. b";
        QTest::newRow("duplicate selection") << "duplicate"
                                             << "x«y»\nz"
                                             << "xy\nx«y»\nz";

        // There is no break after the last line, so the one before it has to go; otherwise an
        // empty line would be left. The caret goes to the end of the line above.
        QTest::newRow("delete last line") << "delete"
                                          << "a\nb^"
                                          << "a^";
        QTest::newRow("delete only line") << "delete"
                                          << "a^"
                                          << "^";
        QTest::newRow("delete first line") << "delete"
                                           << "a^\nb"
                                           << "^b";
        // The selection ends at the very start of the line with b without holding any of it, so
        // that line is not deleted.
        QTest::newRow("delete whole line with break") << "delete"
                                                      << "«a\n»b"
                                                      << "^b";
        // The run keeps its starting number: b takes over the 1 of the deleted item.
        QTest::newRow("delete renumbers") << "delete"
                                          << "1. a^\n2. b\n3. c"
                                          << "^1. b\n2. c";
        QTest::newRow("delete CR LF line") << "delete"
                                           << "a^\r\nb"
                                           << "^b";
        // Both characters of the break go; removing only the LF would leave a CR, which is a line
        // break by itself.
        QTest::newRow("delete last CR LF line") << "delete"
                                                << "a\r\nb^"
                                                << "a^";

        // A position between CR and LF counts as before the break; rewritten lines are joined with line
        // feeds, and the selection follows what it held.
        QTest::newRow("return inside CR LF") << "newline"
                                             << "1. a\r^\n2. b"
                                             << "1. a\n2. ^\n3. b";
        // The first line is empty and gets no tab, but its break lies in the rewritten part and
        // becomes a line feed.
        QTest::newRow("indent over CR LF") << "indent"
                                           << "«\r\nx»"
                                           << "«\n\tx»";
        QTest::newRow("indent list over CR LF") << "indent"
                                                << "«- a\r\n- b»"
                                                << "\t«- a\n\t- b»";
        QTest::newRow("outdent over CR LF") << "outdent"
                                            << "«  a\r\n  b»"
                                            << "«a\nb»";
        QTest::newRow("move down over CR LF") << "down"
                                              << "«a\r\nb»\r\nc"
                                              << "c\n«a\nb»";
        // Only the two swapped lines are rewritten. The break between them becomes a line feed,
        // while the one before c lies outside and stays CR LF.
        QTest::newRow("move up whole CR LF line") << "up"
                                                  << "a\r\n«b\r\n»c"
                                                  << "«b\n»a\r\nc";
        // The original lines are not touched and keep their CR LF; the inserted copy is joined
        // with line feeds.
        QTest::newRow("duplicate over CR LF") << "duplicate"
                                              << "«a\r\nb»"
                                              << "a\r\nb\n«a\nb»";
    }
    void lineCommands() {
        QFETCH(QString, command);
        QFETCH(QString, before);
        QFETCH(QString, after);
        const MarkedText input = MarkedText::parse(before);
        const std::optional<TextEdit> edit = run(command, input.text, input.selection);
        if (after.isEmpty()) {
            // The message may be built even when the check holds, so the edit is read only if
            // there is one.
            QVERIFY2(!edit, qPrintable(edit ? MarkedText::afterEdit(input.text, *edit) : QString()));
            return;
        }
        // Has to come before the comparison, which reads the edit: a command that wrongly answers
        // none fails here instead of reading an empty optional.
        QVERIFY(edit);
        QCOMPARE(MarkedText::afterEdit(input.text, *edit), after);
    }

    // Selections come from the editor page: outside the text they are cut to it, never read past it.
    void clampsSelections_data() {
        // The rows run on a text of 7 characters, so 7 is the last caret position. A location of
        // 99 or 50 becomes a caret there, and 6 with length 40 is cut to the single b.
        QTest::addColumn<QString>("command");
        QTest::addColumn<TextRange>("selection");
        QTest::addColumn<QString>("after");
        QTest::newRow("caret past the end") << "newline" << TextRange{99, 0} << "- a\n- b\n- ^";
        QTest::newRow("length past the end") << "duplicate" << TextRange{6, 40} << "- a\n- b\n- «b»";
        // Start -4 and end -3 both become 0, so the first line is the one deleted.
        QTest::newRow("negative location") << "delete" << TextRange{-4, 1} << "^- b";
        // A negative length counts as zero: the caret stays at 1 and moves to 2 behind the
        // inserted tab.
        QTest::newRow("negative length") << "indent" << TextRange{1, -7} << "\t-^ a\n- b";
        QTest::newRow("wholly outside") << "up" << TextRange{50, 5} << "- b^\n- a";
    }
    void clampsSelections() {
        QFETCH(QString, command);
        QFETCH(TextRange, selection);
        QFETCH(QString, after);
        const QString text = QStringLiteral("- a\n- b");
        const std::optional<TextEdit> edit = run(command, text, selection);
        QVERIFY(edit);
        // Checked separately because applying an edit cuts its range to the text, which would hide
        // a range that reaches outside.
        QVERIFY(edit->range.location >= 0 && edit->range.end() <= text.size());
        QCOMPARE(MarkedText::afterEdit(text, *edit), after);
    }

    // The stretch a command works on must give its lines the kinds the whole document gives them.
    void regionKeepsLineKinds() {
        // The text is full of places where a badly chosen stretch changes meaning: blank lines, a
        // list look-alike and a table row inside a fence, bare quote marks with and without a
        // quote beside them, and a fence that is not closed. A stretch starting at the blank line
        // inside the fence would read "- not a list" as a bullet.
        const QString text = QStringLiteral("# Notes\n\nIntro with `code` and | a pipe\n\n- a\n  - a1\n1. "
                                            "one\n2. two\n\n```\n\n- not a list\n\n"
                                            "| x | y |\n```\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n> "
                                            "quote\n>\n\n>\n\n┌─┐\n│a│\n└─┘\n\n~~~\nopen\n\n"
                                            "end");
        const MarkdownDocument whole(text);
        // Steps of three with a caret and two lengths give starts and ends in many parts of the
        // text; the end position itself is allowed as a caret.
        for (qsizetype from = 0; from <= text.size(); from += 3) {
            for (qsizetype length : {0, 7, 25}) {
                const qsizetype to = std::min(text.size(), from + length);
                const EditingRegion region = EditingRegion::around(text, from, to);
                // The stretch may be larger than the selection but must hold all of it.
                QVERIFY(region.offset() <= from && region.offset() + region.text().size() >= to);
                const MarkdownDocument part(region.text());
                const qsizetype firstLine = whole.lineIndex(region.offset());
                // The stretch has to begin at a line start. The loop below pairs lines by number,
                // which works only if its first line is a whole line of the document.
                QCOMPARE(whole.lines()[firstLine].range.location, region.offset());
                for (qsizetype i = 0; i < part.lines().size(); ++i) {
                    const MarkdownLine& mine = part.lines()[i];
                    const MarkdownLine& theirs = whole.lines()[firstLine + i];
                    // Positions in the part count from its own start, so the offset is added
                    // before comparing.
                    QCOMPARE(mine.range.location + region.offset(), theirs.range.location);
                    QVERIFY2(mine.kind == theirs.kind,
                             qPrintable(QStringLiteral("from %1, line %2").arg(from).arg(firstLine + i)));
                }
                for (const MarkdownBlock& block : part.blocks()) {
                    const std::optional<MarkdownBlock> full = whole.block(firstLine + block.lines.first);
                    QVERIFY(full);
                    // Line kinds alone would not show a block cut short, since the remaining code
                    // lines would still be code. Comparing the last line makes sure the stretch
                    // reaches the block's end.
                    QCOMPARE(full->lines.last, firstLine + block.lines.last);
                }
            }
        }
    }

    // A fixed seed keeps any failure repeatable; the failure message gives the text and selection.
    void stretchAnswersAsWholeText() {
        const QList<Command> commands = allCommands();
        QRandomGenerator random(1515);
        for (int round = 0; round < 3000; ++round) {
            const QString text = randomNote(random);
            // Gives positions from -1 to the text's length, so a selection may also start just
            // before the text. For a text of two characters these are -1, 0, 1 and 2.
            const qsizetype a = random.bounded(text.size() + 2) - 1;
            // One draw in three makes a plain caret on purpose, because in longer notes two free
            // draws would seldom coincide.
            const qsizetype b = random.bounded(3) == 0 ? a : random.bounded(text.size() + 2) - 1;
            // The two positions come in any order, so the smaller one is the location and the
            // distance is the length.
            const TextRange selection{std::min(a, b), std::abs(b - a)};
            const TextRange within = MarkdownEditing::selectionWithin(text, selection);
            const QString what = QStringLiteral("'%1' at %2+%3")
                                     .arg(escaped(text))
                                     .arg(selection.location)
                                     .arg(selection.length);
            for (const Command& command : commands) {
                const std::optional<TextEdit> edit = command.stretch(text, selection);
                // Equality covers the answer none as well: both have to decline, or both have to
                // give the same edit. The commands draw nothing from the generator, so adding one
                // to the list leaves the notes of all rounds unchanged.
                QVERIFY2(edit == command.whole(text, within),
                         qPrintable(QString::fromLatin1(command.name) + u' ' + what));
                if (!edit)
                    continue;
                // The answered selection refers to the text after the edit, so it is measured
                // against the new length: 4 characters with 2 replaced by 3 make 5. The edit's
                // range is measured against the old text.
                const qsizetype newLength = text.size() - edit->range.length + edit->replacement.size();
                QVERIFY2(edit->range.location >= 0 && edit->range.end() <= text.size() &&
                             edit->selection.location >= 0 && edit->selection.length >= 0 &&
                             edit->selection.end() <= newLength,
                         qPrintable(QString::fromLatin1(command.name) + u' ' + what +
                                    QStringLiteral(" gives ") + escaped(MarkedText::afterEdit(text, *edit))));
            }
            // This command takes a line number instead of a selection, so it stands apart from the
            // list. Numbers from 0 to 9 often lie past the end of a short note, and there both
            // versions have to agree too.
            const qsizetype line = random.bounded(10);
            QVERIFY2(MarkdownEditing::sortTicked(text, line) == MarkdownEditing::sortTickedIn(text, line),
                     qPrintable(what));
        }
    }

    void regionAroundLine() {
        // Lines: p, "", q, "", r, s, "", t, "", u; the stretch around s runs to the second blank line each
        // way.
        const QString text = QStringLiteral("p\r\n\r\nq\n\nr\rs\n\nt\n\nu");
        const std::optional<EditingRegion> region = EditingRegion::aroundLine(text, 5);
        QVERIFY(region);
        QCOMPARE(region->offset(), 3);
        QCOMPARE(region->text(), QStringLiteral("\r\nq\n\nr\rs\n\nt\n"));
        QCOMPARE(region->localLine(), 4);
        // The lines are numbered 0 to 9, so 10 is the first number without a line; it answers
        // none, as does -1.
        QVERIFY(!EditingRegion::aroundLine(text, 10));
        QVERIFY(!EditingRegion::aroundLine(text, -1));
        QCOMPARE(EditingRegion::aroundLine(text, 9)->localLine(), 3);
    }
};

BRINDLET_TEST(TestMarkdownEditing)
#include "tst_MarkdownEditing.moc"
