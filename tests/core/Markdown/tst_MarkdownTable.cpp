/*
 * Checks how pipe tables and box-drawn tables are split, read, written and edited. Many cases go
 * both ways: a table is written as Markdown, parsed by MarkdownDocument and read again, so that
 * reader, writer and document must agree on what a table is. The quick row check in PipeRowShape
 * is held against the full split in the same spirit. The later tests change rows, columns and
 * cells directly and fix what happens with indexes outside the table.
 */
#include "TestRegistry.h"

#include "core/Markdown/MarkdownDocument.h"
#include "core/Markdown/MarkdownTable.h"
#include "core/Markdown/PipeRowShape.h"

#include <QTest>

using namespace brindlet;
using Alignment = MarkdownTable::Alignment;

// Both types are used as columns in the data tables, whose values pass through Qt's metatype
// system. The macro has to stand outside any namespace, which is why the names are fully
// qualified.
Q_DECLARE_METATYPE(brindlet::MarkdownTable)
Q_DECLARE_METATYPE(std::optional<brindlet::MarkdownTable>)

namespace {

// Keeps the expected values in the rows short. An empty alignment list stands for columns without
// alignment.
MarkdownTable table(const QStringList& header, const QList<Alignment>& alignments,
                    const QList<QStringList>& rows) {
    return MarkdownTable(header, alignments, rows);
}

// What the document makes of the table's own Markdown, read back through its table block.
std::optional<MarkdownTable> throughDocument(const MarkdownTable& source) {
    const MarkdownDocument document(source.markdown());
    // The Markdown must come back as exactly one block. If a line broke away from the table there
    // would be more, and the empty result then fails the caller's comparison with a real table.
    if (document.blocks().size() != 1)
        return std::nullopt;
    const MarkdownBlock& block = document.blocks().first();
    // The block must be a pipe table, not a box-drawn one, and must cover the text from its first
    // line to its last. The last line index is inclusive, hence the size less one.
    if (block.kind != MarkdownBlock::Kind::table(false) || block.lines.first != 0 ||
        block.lines.last != document.lines().size() - 1)
        return std::nullopt;
    // The lines are taken from the document's own ranges and not by splitting the source again, so
    // wrong line ranges would show up as well.
    QStringList lines;
    for (const MarkdownLine& line : document.lines())
        lines.append(document.text(line.range).toString());
    return MarkdownTable::fromMarkdownLines(lines);
}

} // namespace

// Data rows that expect std::nullopt or an empty list pin down input that must not be taken for a
// table, and they matter as much as the rows that succeed.
class TestMarkdownTable : public QObject {
    Q_OBJECT

private slots:
    void splitsRows_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("framed") << "| a | b |" << QStringList{"a", "b"};
        QTest::newRow("bare") << "a | b" << QStringList{"a", "b"};
        QTest::newRow("one cell") << "| a |" << QStringList{"a"};
        // A line without a pipe has no cells at all, which differs from one empty cell. Compare
        // "||" below, which gives one empty cell, and "|", which gives none.
        QTest::newRow("no pipe") << "a" << QStringList{};
        QTest::newRow("escaped pipe") << "| a \\| b |" << QStringList{"a | b"};
        // A pipe between backticks belongs to the code and does not end the cell, so the line has
        // two cells and not three.
        QTest::newRow("pipe in code") << "|`x|y`|z|" << QStringList{"`x|y`", "z"};
        // The final pipe is escaped, so it is the content of the second cell and not the closing
        // frame.
        QTest::newRow("ends with escaped pipe") << "| a | \\|" << QStringList{"a", "|"};
        // A backslash is dropped only before a pipe. Elsewhere it stays, even at the end of the
        // line.
        QTest::newRow("other escapes stay") << "\\a | b\\" << QStringList{"\\a", "b\\"};
        // An escaped pipe separates nothing, yet the line still counts as a row with one cell,
        // unlike "a" above.
        QTest::newRow("only escaped pipe") << "a \\| b" << QStringList{"a | b"};
        QTest::newRow("empty middle") << "| a || b |" << QStringList{"a", "", "b"};
        QTest::newRow("just pipes") << "||" << QStringList{""};
        QTest::newRow("single pipe") << "|" << QStringList{};
    }
    // Compares the full split with the expected cells, then holds the quick look to the same cell
    // count and the same verdict on delimiter rows.
    void splitsRows() {
        QFETCH(QString, line);
        QFETCH(QStringList, cells);
        QCOMPARE(MarkdownTable::splitRow(line), cells);
        // The document's quick look at a row must agree with the full split.
        const PipeRowShape shape = PipeRowShape::of(line);
        QCOMPARE(shape.cells, cells.size());
        QCOMPARE(shape.delimiter, MarkdownTable::isDelimiterRow(cells));
    }

    void recognisesDelimiters_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<bool>("delimiter");
        QTest::newRow("plain and centred") << QStringList{"---", ":-:"} << true;
        // Several colons at an end and spaces around the cell are accepted. What counts is at
        // least one dash, with colons only at the ends, as the rejected rows below show.
        QTest::newRow("all forms") << QStringList{":--", "--:", "-", "::-::", " - "} << true;
        QTest::newRow("none") << QStringList{} << false;
        QTest::newRow("letter") << QStringList{"--", "x"} << false;
        QTest::newRow("empty") << QStringList{""} << false;
        QTest::newRow("colon only") << QStringList{":"} << false;
        QTest::newRow("inner colon") << QStringList{"-:-"} << false;
        QTest::newRow("inner space") << QStringList{"- -"} << false;
    }
    void recognisesDelimiters() {
        QFETCH(QStringList, cells);
        QFETCH(bool, delimiter);
        QCOMPARE(MarkdownTable::isDelimiterRow(cells), delimiter);
        // Joins the cells into a framed line, for example "|:--|--:|". The row without cells
        // becomes "||", which splits into one empty cell and is no delimiter either, so the
        // expected value still holds.
        QCOMPARE(PipeRowShape::of(u'|' + cells.join(u'|') + u'|').delimiter, delimiter);
    }

    // The boxDrawn column chooses the reader and also the kind of block the document should find.
    // An empty expected value means that the lines are not a table.
    void readsTables_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("boxDrawn");
        QTest::addColumn<std::optional<MarkdownTable>>("expected");
        QTest::newRow("aligned") << QStringList{"| a | b |", "|:--|--:|", "| 1 | 2 |"} << false
                                 << std::optional(
                                        table({"a", "b"}, {Alignment::left, Alignment::right}, {{"1", "2"}}));
        QTest::newRow("centre and none")
            << QStringList{"a | b", ":-: | ---", "1 | 2"} << false
            << std::optional(table({"a", "b"}, {Alignment::center, Alignment::none}, {{"1", "2"}}));
        // Without a delimiter line the outer pipes decide: framed rows still make a table, while
        // the bare rows of the next case do not.
        QTest::newRow("no delimiter") << QStringList{"| a | b |", "| 1 | 2 |"} << false
                                      << std::optional(table({"a", "b"}, {}, {{"1", "2"}}));
        QTest::newRow("no delimiter, no pipes")
            << QStringList{"a | b", "1 | 2"} << false << std::optional<MarkdownTable>();
        QTest::newRow("single line") << QStringList{"| a | b |"} << false << std::optional<MarkdownTable>();
        // The header has one cell, the delimiter line two and the last row three. The widest wins,
        // so the header is filled up with two empty cells.
        QTest::newRow("widest row sets width") << QStringList{"| a |", "|---|---|", "| 1 | 2 | 3 |"} << false
                                               << std::optional(table({"a", "", ""}, {}, {{"1", "2", "3"}}));
        QTest::newRow("line without cells")
            << QStringList{"| a | b |", "text"} << false << std::optional<MarkdownTable>();
        // A header and a delimiter line are enough for a table without further rows, whereas a
        // single line is not.
        QTest::newRow("escaped pipe cell") << QStringList{"| a \\| b | c |", "|---|---|"} << false
                                           << std::optional(table({"a | b", "c"}, {}, {}));
        // The border lines hold no cells and are skipped. The first row with cells becomes the
        // header.
        QTest::newRow("box") << QStringList{"┌───┬───┐", "│ a │ b │", "├───┼───┤", "│ 1 │ 2 │", "└───┴───┘"}
                             << true << std::optional(table({"a", "b"}, {}, {{"1", "2"}}));
        // Only the header would be left here, and a box needs at least one more row to count as a
        // table.
        QTest::newRow("box with one row")
            << QStringList{"┌───┬───┐", "│ a │ b │", "└───┴───┘"} << true << std::optional<MarkdownTable>();
        // Text after the last vertical forms a third cell, so the table is three columns wide and
        // the shorter second row is filled up.
        QTest::newRow("box with text after the last vertical")
            << QStringList{"║ a ║ b ║ c", "║ 1 ║ 2 ║"} << true
            << std::optional(table({"a", "b", "c"}, {}, {{"1", "2"}}));
        QTest::newRow("plus table") << QStringList{"+---+---+", "| a | b |", "+---+---+", "| 1 | 2 |",
                                                   "+---+---+"}
                                    << true << std::optional(table({"a", "b"}, {}, {{"1", "2"}}));
        QTest::newRow("box row not starting with vertical")
            << QStringList{"│ a │ b │", "x │ 1 │"} << true << std::optional<MarkdownTable>();
    }
    // Reads the lines with the chosen reader first. Only when a table is expected does it go on to
    // the document, since the later checks dereference the expected value.
    void readsTables() {
        QFETCH(QStringList, lines);
        QFETCH(bool, boxDrawn);
        QFETCH(std::optional<MarkdownTable>, expected);
        const std::optional<MarkdownTable> read =
            boxDrawn ? MarkdownTable::fromBoxLines(lines) : MarkdownTable::fromMarkdownLines(lines);
        QCOMPARE(read, expected);
        if (!expected)
            return;
        // The document finds the same table, and the table's own Markdown reads back as itself.
        const MarkdownDocument document(lines.join(u'\n'));
        QCOMPARE(document.blocks().size(), 1);
        QCOMPARE(document.blocks()[0].kind, MarkdownBlock::Kind::table(boxDrawn));
        // Box-drawn input takes this path too. It is written out as a pipe table, so the cells
        // must survive the change of form.
        QCOMPARE(throughDocument(*expected), expected);
    }

    void headerLikeDelimiter() {
        // Read without a delimiter line; written back, such a header reads as a delimiter line itself.
        const auto read = MarkdownTable::fromMarkdownLines({"|---|---|", "| a | b |"});
        QCOMPARE(read, std::optional(table({"---", "---"}, {}, {{"a", "b"}})));
        // The written text starts with two lines of dashes, the header and the real delimiter.
        // Read back, the first is the header again and the second becomes an ordinary row, so the
        // table gains a row.
        QCOMPARE(throughDocument(*read),
                 std::optional(table({"---", "---"}, {}, {{"---", "---"}, {"a", "b"}})));
    }

    // The readBack column differs from the table only where writing loses something, as with the
    // line feed below.
    void writesMarkdown_data() {
        QTest::addColumn<MarkdownTable>("table");
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<MarkdownTable>("readBack");
        const MarkdownTable aligned = table({"Name", "n"}, {Alignment::left, Alignment::right}, {{"x", "y"}});
        // A column is as wide as its longest cell but at least three characters, so "n" is padded
        // to three to leave room for "--:".
        QTest::newRow("widths and alignments")
            << aligned << "| Name |   n |\n| :--- | --: |\n| x    |   y |" << aligned;
        const MarkdownTable centred = table({"abcde"}, {Alignment::center}, {{"ab"}});
        // Centring "ab" in five characters leaves three spaces to share out: one goes to the left
        // and two to the right.
        QTest::newRow("centre") << centred << "| abcde |\n| :---: |\n|  ab   |" << centred;
        // The backslash counts towards the width, so "a\|b" makes a column of four. A line feed
        // would end the row and is written as a space, so the cell reads back as "x y".
        QTest::newRow("line feed and pipe")
            << table({"a|b"}, {}, {{"x\ny"}}) << "| a\\|b |\n| ---- |\n| x y  |"
            << table({"a|b"}, {}, {{"x y"}});
        const MarkdownTable wide =
            table({QStringLiteral("日本"), QStringLiteral("e\u0301")}, {}, {{"a", "b"}});
        // Padding counts characters as a reader sees them. The e with its combining accent is two
        // UTF-16 units but gets two spaces of padding, like any single character in a column of
        // three.
        QTest::newRow("characters, not units")
            << wide << QStringLiteral("| 日本  | e\u0301   |\n| --- | --- |\n| a   | b   |") << wide;
        const MarkdownTable ragged = table({"a"}, {}, {{"1", "2"}});
        // The row is wider than the header, so the header is filled up with an empty cell when the
        // table is written.
        QTest::newRow("normalized") << ragged << "| a   |     |\n| --- | --- |\n| 1   | 2   |" << ragged;
    }
    void writesMarkdown() {
        // Inside this method the fetched value hides the helper function of the same name.
        QFETCH(MarkdownTable, table);
        QFETCH(QString, markdown);
        QFETCH(MarkdownTable, readBack);
        QCOMPARE(table.markdown(), markdown);
        QCOMPARE(throughDocument(table), std::optional(readBack));
    }

    // The text has a header, a delimiter line and one empty row. The table rows in
    // tst_MarkdownFormatting.cpp expect the same text, so a change to the column names affects
    // both.
    void writesNewTable() {
        QCOMPARE(MarkdownTable::newTableHeader(), (QStringList{"Column 1", "Column 2"}));
        QCOMPARE(MarkdownTable::newTableMarkdown(),
                 QStringLiteral("| Column 1 | Column 2 |\n| -------- | -------- |\n"
                                "|          |          |"));
    }

    // The steps build on each other, so a change to one shifts the expected values of those after
    // it. Inserting clamps the index to the nearest end, while deleting ignores an index outside
    // the table.
    void changesRowsAndColumns() {
        MarkdownTable t = table({"a", "b"}, {Alignment::left, Alignment::right}, {{"1", "2"}});
        QCOMPARE(t.columnCount(), 2);
        // The count includes the header, so one body row gives 2.
        QCOMPARE(t.rowCount(), 2);
        t.insertRow(99);
        QCOMPARE(t.rows.last(), (QStringList{"", ""}));
        t.insertRow(-3);
        QCOMPARE(t.rows.first(), (QStringList{"", ""}));
        QCOMPARE(t.rowCount(), 4);
        t.deleteRow(5);
        t.deleteRow(-1);
        QCOMPARE(t.rowCount(), 4);
        // Index 0 is the first body row here and not the header: the blank row inserted at the
        // front goes and "1", "2" moves up. In cell and setCell, by contrast, row 0 is the header.
        t.deleteRow(0);
        QCOMPARE(t.rows.first(), (QStringList{"1", "2"}));

        // A new column gets an empty header cell and no alignment, and the existing alignments
        // move along with their columns.
        t.insertColumn(-1);
        QCOMPARE(t.header, (QStringList{"", "a", "b"}));
        QCOMPARE(t.alignments, (QList<Alignment>{Alignment::none, Alignment::left, Alignment::right}));
        t.insertColumn(99);
        QCOMPARE(t.header.last(), QString());
        QCOMPARE(t.rows.first().size(), 4);
        t.deleteColumn(0);
        t.deleteColumn(7);
        QCOMPARE(t.header, (QStringList{"a", "b", ""}));
        MarkdownTable one = table({"x"}, {}, {{"y"}});
        // The last remaining column cannot be deleted, so a table keeps at least one.
        one.deleteColumn(0);
        QCOMPARE(one.columnCount(), 1);
    }

    // Cell indexes come from the editor page: reads are clamped into the table, writes outside it do
    // nothing rather than land in another cell.
    void clampsCellIndexes_data() {
        QTest::addColumn<qsizetype>("row");
        QTest::addColumn<qsizetype>("column");
        QTest::addColumn<QString>("read");
        QTest::newRow("inside") << qsizetype(1) << qsizetype(1) << "2";
        QTest::newRow("header") << qsizetype(0) << qsizetype(0) << "a";
        // Row 9 is clamped to row 1, the last one, and column 0 is kept, which gives "1". The
        // other rows outside the table work the same way for each index on its own.
        QTest::newRow("row past the end") << qsizetype(9) << qsizetype(0) << "1";
        QTest::newRow("negative row") << qsizetype(-2) << qsizetype(1) << "b";
        QTest::newRow("column past the end") << qsizetype(1) << qsizetype(5) << "2";
        QTest::newRow("negative column") << qsizetype(0) << qsizetype(-1) << "a";
    }
    void clampsCellIndexes() {
        QFETCH(qsizetype, row);
        QFETCH(qsizetype, column);
        QFETCH(QString, read);
        MarkdownTable t = table({"a", "b"}, {}, {{"1", "2"}});
        QCOMPARE(t.cell(row, column), read);
        // A copy of the whole table is kept, so a write that landed in any other cell would show
        // in the comparison below.
        const MarkdownTable before = t;
        t.setCell(row, column, QStringLiteral("new"));
        const bool inside = row >= 0 && row < t.rowCount() && column >= 0 && column < t.columnCount();
        if (inside)
            QCOMPARE(t.cell(row, column), QStringLiteral("new"));
        else
            QCOMPARE(t, before);
    }

    // Each alignment must survive the way to its raw value and back, and an unknown word gives
    // none. The list is written by hand, so a new alignment has to be added here to be covered.
    void alignmentRawValues() {
        for (Alignment a : {Alignment::none, Alignment::left, Alignment::center, Alignment::right})
            QCOMPARE(MarkdownTable::alignmentFromRawValue(MarkdownTable::rawValue(a)), std::optional(a));
        QCOMPARE(MarkdownTable::alignmentFromRawValue(u"middle"), std::nullopt);
        // The plain pipe is among the verticals, as the rows of a table with "+---+" borders use
        // it.
        QCOMPARE(MarkdownTable::verticals(), QStringLiteral("│┃║|"));
    }
};

BRINDLET_TEST(TestMarkdownTable)
#include "tst_MarkdownTable.moc"
