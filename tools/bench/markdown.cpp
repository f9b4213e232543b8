// Builds the document of a generated 1 MB note and runs every editing command on it, printing the
// time each takes. Targets on a developer machine: the document within 10 ms, each command within 1 ms.
#include "core/Markdown/CodeHighlighter.h"
#include "core/Markdown/InlineMarkdown.h"
#include "core/Markdown/MarkdownDocument.h"
#include "core/Markdown/MarkdownEditing.h"
#include "core/Markdown/TableLayout.h"

#include <QElapsedTimer>
#include <QString>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

using namespace brindlet;

namespace {

// About a megabyte of sections: headings, paragraphs with inline marks, lists, tasks, tables, code.
QString generateNote(qsizetype targetSize) {
    // The loop looks at the size between sections, so the note ends with a whole section and runs
    // past targetSize by less than one. A section is well under the 4096 spare units, so the
    // reserved buffer is not reallocated while the note grows.
    QString note;
    note.reserve(targetSize + 4096);
    for (int section = 0; note.size() < targetSize; ++section) {
        note += QStringLiteral("## Section %1\n\n").arg(section);
        // One arg() call replaces both %1 marks, so the topic and the link carry the same section
        // number.
        note +=
            QStringLiteral("Some *notes* about **topic %1**, with `code`, a [link](https://example.org/%1) "
                           "and ~~old~~ text that runs on for a while.\n\n")
                .arg(section);
        for (int i = 1; i <= 6; ++i)
            note += QStringLiteral("- item %1 of section %2\n").arg(i).arg(section);
        note += QStringLiteral("  - nested item\n\n");
        for (int i = 1; i <= 5; ++i)
            note += QStringLiteral("%1. step %1\n").arg(i);
        note += u'\n';
        // Odd tasks are ticked: 1 and 3 get an x, 0 and 2 a space. main() searches for "- [x] task
        // 1", so changing this pattern breaks that lookup.
        for (int i = 0; i < 4; ++i)
            note += QStringLiteral("- [%1] task %2\n").arg(i % 2 ? u'x' : u' ').arg(i);
        note += QStringLiteral("\n| Name | Value | Note |\n| :--- | ---: | ---- |\n");
        for (int i = 0; i < 4; ++i)
            note += QStringLiteral("| row %1 | %2 | text |\n").arg(i).arg(i * section);
        note += QStringLiteral(
                    "\n```swift\nlet value = %1\n\nfunc f() -> Int { return value }\n```\n\n> A quote.\n\n")
                    .arg(section);
    }
    return note;
}

struct Timing {
    // All three figures are in milliseconds.
    double first = 0;
    double best = 0;
    double median = 0;
};

// Several runs in milliseconds: the first (cold memory), the best (least disturbed by the rest of the
// machine) and the median.
Timing timed(const std::function<void()>& work, int runs) {
    // Calls work() runs times and times each call separately. runs must be at least 1, since
    // front() on an empty vector is undefined.
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    Timing t;
    // Must be read before the sort, which moves the first run's time to wherever its size puts it.
    t.first = times.front();
    std::sort(times.begin(), times.end());
    t.best = times.front();
    // With 25 runs this is index 12, the true middle. With 20 runs it is index 10, the upper of
    // the two middle values, with no averaging.
    t.median = times[times.size() / 2];
    return t;
}

QString figures(const Timing& t) {
    return QStringLiteral("best %1 ms, median %2 ms").arg(t.best, 0, 'f', 3).arg(t.median, 0, 'f', 3);
}

} // namespace

int main() {
    QTextStream out(stdout);
    const QString note = generateNote(1024 * 1024);
    out << "note: " << note.size() << " UTF-16 units\n";

    // The optional lets emplace() build the document in place on each run. From the second run on,
    // the time also includes destroying the previous document. The last one built stays here and
    // serves the lookups below.
    std::optional<MarkdownDocument> document;
    const Timing build = timed([&] { document.emplace(note); }, 20);
    out << QStringLiteral("document: %1, first %2 ms (%3 lines, %4 blocks; target 10 ms)\n")
               .arg(figures(build))
               .arg(build.first, 0, 'f', 3)
               .arg(document->lines().size())
               .arg(document->blocks().size());

    // Places in the middle of the note for the commands to work on.
    const qsizetype middle = note.size() / 2;
    // Gives the first match at or after the middle. indexOf() returns -1 when nothing matches, and
    // the offsets added below would then point at the start of the note, so each needle has to
    // stay in step with the text that generateNote() writes.
    const auto find = [&](const QString& needle) { return note.indexOf(needle, middle); };
    // "- item 3" has 8 characters, so the caret stands right after the 3, inside the line.
    // Subtracting 8 again, as makeLink and toggleList do below, gives the start of the line.
    const qsizetype bullet = find(QStringLiteral("- item 3")) + 8;
    // "2. step 2" has 9 characters and fills its line, so this is the end of the line.
    const qsizetype numbered = find(QStringLiteral("2. step 2")) + 9;
    const qsizetype task = find(QStringLiteral("- [x] task 1"));
    // Just after the word func, inside the fenced code.
    const qsizetype code = find(QStringLiteral("func f()")) + 4;
    // "Some *notes* about **topic " has 27 characters. With a three-digit section number, 30 more
    // characters lead to the spot between the number and its closing asterisks, so the caret sits
    // inside bold text.
    const qsizetype paragraph = find(QStringLiteral("Some *notes*")) + 30;
    // The caret goes between the two line breaks, which is an empty line.
    const qsizetype blank = find(QStringLiteral("\n\n")) + 1;
    // sortTicked takes a line index where the other commands take a text range.
    const qsizetype taskLine = document->lineIndex(task);

    struct Command {
        const char* name;
        std::function<void()> run;
    };
    const auto caret = [](qsizetype p) { return TextRange{p, 0}; };
    // The note is const and the commands' results are dropped, so every run starts from the same
    // text and the places found above stay valid. The lambdas capture by reference and have to run
    // while main()'s locals exist.
    const std::vector<Command> commands{
        {"newline (numbered)", [&] { MarkdownEditing::newline(note, caret(numbered)); }},
        {"newline (bullet)", [&] { MarkdownEditing::newline(note, caret(bullet)); }},
        {"newLineBelow", [&] { MarkdownEditing::newLineBelow(note, caret(bullet)); }},
        {"indent", [&] { MarkdownEditing::indent(note, caret(numbered), false); }},
        {"outdent", [&] { MarkdownEditing::indent(note, caret(code), true); }},
        {"moveLines up", [&] { MarkdownEditing::moveLines(note, caret(numbered), true); }},
        {"moveLines down", [&] { MarkdownEditing::moveLines(note, caret(bullet), false); }},
        {"duplicateLines", [&] { MarkdownEditing::duplicateLines(note, caret(numbered)); }},
        {"deleteLines", [&] { MarkdownEditing::deleteLines(note, caret(numbered)); }},
        {"toggleInline bold",
         [&] { MarkdownEditing::toggleInline(InlineToggle::bold, note, caret(paragraph)); }},
        {"toggleInline code",
         [&] {
             MarkdownEditing::toggleInline(InlineToggle::code, note, {paragraph, 4});
         }},
        {"insertLink",
         [&] {
             MarkdownEditing::insertLink(note, {paragraph, 4});
         }},
        {"makeLink",
         [&] {
             MarkdownEditing::makeLink(note, {bullet - 8, 30}, QStringLiteral("https://a.b"));
         }},
        {"setParagraphStyle",
         [&] { MarkdownEditing::setParagraphStyle(ParagraphStyle::heading, note, caret(paragraph)); }},
        {"toggleList numbered",
         [&] {
             MarkdownEditing::toggleList(ListStyle::numbered, note, {bullet - 8, 60});
         }},
        {"toggleQuote", [&] { MarkdownEditing::toggleQuote(note, caret(paragraph)); }},
        {"toggleCodeBlock (remove)", [&] { MarkdownEditing::toggleCodeBlock(note, caret(code)); }},
        {"toggleCodeBlock (wrap)", [&] { MarkdownEditing::toggleCodeBlock(note, caret(paragraph)); }},
        {"insertTable", [&] { MarkdownEditing::insertTable(note, caret(blank)); }},
        {"sortTicked", [&] { MarkdownEditing::sortTicked(note, taskLine); }},
    };
    // A width of -26 pads on the right, which lines up the figures. The longest name with its
    // colon, "toggleCodeBlock (remove):", takes 25 columns.
    for (const Command& command : commands)
        out << QStringLiteral("%1 %2 (target 1 ms)\n")
                   .arg(QLatin1String(command.name) + u':', -26)
                   .arg(figures(timed(command.run, 25)));

    // The pieces the editor runs per line or per block.
    const MarkdownLine& line = document->lines()[document->lineIndex(paragraph)];
    out << QStringLiteral("inline spans of a line: %1\n")
               .arg(figures(timed([&] { InlineMarkdown::spans(note, line.range); }, 25)));
    // A run goes over the blocks of the whole note, tables or not, so the figure is for the full
    // pass and not for one block. The median of 5 runs is the third smallest.
    const Timing layout = timed(
        [&] {
            for (const MarkdownBlock& block : document->blocks())
                TableLayout::rows(block, *document);
        },
        5);
    out << QStringLiteral("table layout of all %1 blocks: %2\n")
               .arg(document->blocks().size())
               .arg(figures(layout));
    const auto codeBlock = document->block(document->lineIndex(code));
    // The text is cut out before the timing, so the figure covers the highlighter without this
    // copy.
    const QString codeText = note.mid(codeBlock->range.location, codeBlock->range.length);
    out << QStringLiteral("highlights of a code block: %1\n")
               .arg(figures(timed([&] { CodeHighlighter::highlights(codeText, u"swift"); }, 25)));
    return 0;
}
