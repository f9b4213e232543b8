/*
 * Checks how TableLayout cuts the lines of a table block into separators, cells and padding, and
 * how it finds the cell under a text position. Qt Test runs the private slots, calling a slot once
 * per row of the `_data` slot that shares its name. Several tests parse a short Markdown text
 * through rowsOf, while others build or alter a block by hand to reach input the parser does not
 * deliver. Ranges are offsets into the whole text, not into a line, so changing a literal means
 * recounting the expected numbers.
 */
#include "TestRegistry.h"

#include "core/Markdown/TableLayout.h"

#include <QTest>

using namespace brindlet;
using Kind = TableRow::Kind;

// Lets TextRange lists travel through test data columns. The macro specializes a template, so it
// has to stand at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(brindlet::TextRange)

namespace {

// Drops the lengths, so a comparison through this helper says nothing about how wide a separator
// is; splitsLines checks the width separately.
QList<qsizetype> locations(const QList<TextRange>& ranges) {
    QList<qsizetype> out;
    for (const TextRange& r : ranges)
        out.append(r.location);
    return out;
}

// The rows of the first table block of a text.
QList<TableRow> rowsOf(const QString& text) {
    const MarkdownDocument document(text);
    for (const MarkdownBlock& block : document.blocks())
        if (block.kind.type == MarkdownBlock::Kind::Type::table)
            return TableLayout::rows(block, document);
    // A text without a table gives an empty list, which a size check has to catch before a test
    // indexes the rows.
    return {};
}

} // namespace

class TestTableLayout : public QObject {
    Q_OBJECT

private slots:
    // Each line is laid out as the body row of a table whose header is "| h | h |" and delimiter "|---|---|".
    void splitsLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<qsizetype>>("separators");
        QTest::addColumn<QList<TextRange>>("cells");
        QTest::addColumn<QList<TextRange>>("padding");
        QTest::newRow("framed") << "| a | b |" << QList<qsizetype>{0, 4, 8}
                                << QList<TextRange>{{2, 1}, {6, 1}}
                                << QList<TextRange>{{1, 1}, {3, 1}, {5, 1}, {7, 1}};
        QTest::newRow("bare") << "a | b" << QList<qsizetype>{2} << QList<TextRange>{{0, 1}, {4, 1}}
                              << QList<TextRange>{{1, 1}, {3, 1}};
        // The three spaces are split around an empty cell that sits after the first one: padding
        // 1..2, cell at 2 with length 0, padding 2..4.
        QTest::newRow("empty cell") << "|   |" << QList<qsizetype>{0, 4} << QList<TextRange>{{2, 0}}
                                    << QList<TextRange>{{1, 1}, {2, 2}};
        // With nothing between the pipes there is still one cell, of length 0, but no zero-length
        // padding is reported.
        QTest::newRow("no space") << "||" << QList<qsizetype>{0, 1} << QList<TextRange>{{1, 0}}
                                  << QList<TextRange>{};
        // The backslash is doubled for C++ only. In the text it stands at 4 and its pipe at 5,
        // inside the cell that runs from 2 up to 8, so the next separator is the pipe at 9.
        QTest::newRow("escaped pipe") << "| a \\| b |" << QList<qsizetype>{0, 9} << QList<TextRange>{{2, 6}}
                                      << QList<TextRange>{{1, 1}, {8, 1}};
        // The pipe at 4 lies inside a code span and does not split; the backticks at 2 and 6
        // belong to the cell.
        QTest::newRow("pipe in code")
            << "| `x|y` | z |" << QList<qsizetype>{0, 8, 12} << QList<TextRange>{{2, 5}, {10, 1}}
            << QList<TextRange>{{1, 1}, {7, 1}, {9, 1}, {11, 1}};
        QTest::newRow("lone leading")
            << "|x" << QList<qsizetype>{0} << QList<TextRange>{{1, 1}} << QList<TextRange>{};
        // The indent before the first pipe is padding and makes no cell, so the line has two
        // cells, not three. The text after the last pipe is a cell without a closing separator.
        QTest::newRow("text outside the frame")
            << " | a | b" << QList<qsizetype>{1, 5} << QList<TextRange>{{3, 1}, {7, 1}}
            << QList<TextRange>{{0, 1}, {2, 1}, {4, 1}, {6, 1}};
    }
    void splitsLines() {
        QFETCH(QString, line);
        QFETCH(QList<qsizetype>, separators);
        QFETCH(QList<TextRange>, cells);
        QFETCH(QList<TextRange>, padding);
        // These two lines take 20 characters with their line breaks, so the cell given as {2, 1}
        // in a data row is expected at {22, 1}.
        const QString prefix = QStringLiteral("| h | h |\n|---|---|\n");
        const QList<TableRow> rows = rowsOf(prefix + line);
        // Header, delimiter and the line under test. A failed QCOMPARE returns from the slot,
        // which keeps rows[2] from being read out of range.
        QCOMPARE(rows.size(), 3);
        const TableRow& row = rows[2];
        QCOMPARE(row.kind, Kind::body);
        // Takes the list by value, so the fetched column stays as it was and the moved copy is
        // returned.
        const auto shifted = [&](QList<TextRange> ranges) {
            for (TextRange& r : ranges)
                r.location += prefix.size();
            return ranges;
        };
        QList<qsizetype> expectedSeparators;
        for (qsizetype s : separators)
            expectedSeparators.append(s + prefix.size());
        QCOMPARE(locations(row.separators), expectedSeparators);
        for (const TextRange& s : row.separators)
            QCOMPARE(s.length, 1);
        QCOMPARE(row.cells, shifted(cells));
        QCOMPARE(row.padding, shifted(padding));
    }

    void singlePipeLine() {
        // '|' alone: a leading separator and no trailing one; the empty segment after it is a cell.
        // The document never makes such a line a table row, so the block is made by hand.
        const MarkdownDocument document(QStringLiteral("| a |\n|"));
        const MarkdownBlock block{MarkdownBlock::Kind::table(false), {0, 1}, {0, 7}};
        const QList<TableRow> rows = TableLayout::rows(block, document);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].separators, (QList<TextRange>{{6, 1}}));
        QCOMPARE(rows[1].cells, (QList<TextRange>{{7, 0}}));
        QVERIFY(rows[1].padding.isEmpty());
    }

    void kindsOfRows() {
        const QList<TableRow> pipe = rowsOf(QStringLiteral("| a | b |\n|---|---|\n| 1 | 2 |"));
        QCOMPARE(pipe.size(), 3);
        QCOMPARE(pipe[0].kind, Kind::header);
        QCOMPARE(pipe[1].kind, Kind::delimiter);
        QCOMPARE(pipe[2].kind, Kind::body);
        QVERIFY(pipe[0].isContent() && !pipe[1].isContent());

        // The kind depends on the place as well as the look: a line of dashes that is not directly
        // below the header is an ordinary body row.
        const QList<TableRow> late = rowsOf(QStringLiteral("| a | b |\n| 1 | 2 |\n|---|---|"));
        QCOMPARE(late[2].kind, Kind::body);

        // In a drawn table the rules between rows are borders, not delimiters, and the first line
        // with content is the header. The top rule takes 9 characters and a line break, so the
        // header's bars lie at 10, 14 and 18.
        const QList<TableRow> box =
            rowsOf(QStringLiteral("┌───┬───┐\n│ a │ b │\n├───┼───┤\n│ 1 │ 2 │\n└───┴───┘"));
        QCOMPARE(box.size(), 5);
        QCOMPARE(box[0].kind, Kind::border);
        QVERIFY(box[0].separators.isEmpty() && box[0].cells.isEmpty());
        QCOMPARE(box[1].kind, Kind::header);
        QCOMPARE(locations(box[1].separators), (QList<qsizetype>{10, 14, 18}));
        QCOMPARE(box[2].kind, Kind::border);
        QCOMPARE(box[3].kind, Kind::body);

        const MarkdownDocument code(QStringLiteral("```\nx\n```"));
        QVERIFY(TableLayout::rows(code.blocks()[0], code).isEmpty());
        // Surrounding spaces do not matter to a border, but vertical bars alone do not make one.
        QVERIFY(TableLayout::isBorder(QStringLiteral("  +--+ ")));
        QVERIFY(!TableLayout::isBorder(QStringLiteral("│ │")));
    }

    void findsCellUnderPosition_data() {
        QTest::addColumn<qsizetype>("position");
        QTest::addColumn<qsizetype>("row");
        QTest::addColumn<qsizetype>("column"); // -1: none
        // The cells share out the whole line, pipes and padding included. The pipe at 4 still
        // counts for the column on its left.
        for (qsizetype p = 0; p <= 4; ++p)
            QTest::addRow("header %lld", qlonglong(p)) << p << qsizetype(0) << qsizetype(0);
        // Position 9 is the line's end, behind the closing pipe at 8, and still belongs to the
        // last column.
        for (qsizetype p = 5; p <= 9; ++p)
            QTest::addRow("header %lld", qlonglong(p)) << p << qsizetype(0) << qsizetype(1);
        QTest::newRow("delimiter") << qsizetype(12) << qsizetype(-1) << qsizetype(-1);
        // The body line starts at 20, so 26 is the "2". Its row is 2 because the delimiter keeps
        // its index in the list although it has no cells to find.
        QTest::newRow("body") << qsizetype(26) << qsizetype(2) << qsizetype(1);
        QTest::newRow("outside") << qsizetype(99) << qsizetype(-1) << qsizetype(-1);
        QTest::newRow("negative") << qsizetype(-1) << qsizetype(-1) << qsizetype(-1);
    }
    void findsCellUnderPosition() {
        QFETCH(qsizetype, position);
        QFETCH(qsizetype, row);
        QFETCH(qsizetype, column);
        const QList<TableRow> rows = rowsOf(QStringLiteral("| a | b |\n|---|---|\n| 1 | 2 |"));
        const auto cell = TableLayout::cell(position, rows);
        // A negative column stands for no result; the early return keeps the empty optional from
        // being dereferenced below.
        if (column < 0) {
            QVERIFY(!cell);
            return;
        }
        QVERIFY(cell);
        QCOMPARE(cell->row, row);
        QCOMPARE(cell->column, column);
    }

    // A block handed over from an older document may reach past this one's lines; it is cut to them.
    void clampsBlockLines() {
        const MarkdownDocument document(QStringLiteral("| a | b |\n|---|---|"));
        MarkdownBlock block = document.blocks()[0];
        block.lines.last = 40;
        QCOMPARE(TableLayout::rows(block, document).size(), 2);
    }
};

BRINDLET_TEST(TestTableLayout)
#include "tst_TableLayout.moc"
