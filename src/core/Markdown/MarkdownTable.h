#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QDebug;

namespace brindlet {

// The cells of one table of a note. Reads pipe tables and box-drawn tables; writes aligned pipe tables.
class MarkdownTable {
public:
    enum class Alignment { none, left, center, right };

    QStringList header;
    QList<Alignment> alignments; // one per column
    QList<QStringList> rows;     // body rows; the header is not among them

    MarkdownTable(QStringList header, std::optional<QList<Alignment>> alignments, QList<QStringList> rows);

    // The lines of a pipe table, untrimmed; none when they are no table.
    static std::optional<MarkdownTable> fromMarkdownLines(const QStringList& lines);
    // The lines of a box-drawn table, untrimmed; none when they are no table.
    static std::optional<MarkdownTable> fromBoxLines(const QStringList& lines);

    // The trimmed cell texts of one pipe-table line; empty when the line has no "|".
    static QStringList splitRow(QStringView line);
    static bool isDelimiterRow(const QStringList& cells);
    // A line of a box-drawn table made only of drawing characters.
    static bool isBorderLine(QStringView line);
    // "│", "┃", "║" and "|": the characters between the cells of a box-drawn table.
    static const QString& verticals();
    static bool isVertical(char16_t c);

    static QString rawValue(Alignment alignment);
    static std::optional<Alignment> alignmentFromRawValue(QStringView rawValue);

    static QStringList newTableHeader();
    static QString newTableMarkdown();

    QString markdown() const;

    qsizetype columnCount() const { return header.size(); }
    qsizetype rowCount() const { return rows.size() + 1; }

    void insertRow(qsizetype at);
    void deleteRow(qsizetype at);
    void insertColumn(qsizetype at);
    void deleteColumn(qsizetype at);

    // Row 0 is the header, row r ≥ 1 the body row r − 1. Indices from the editor page are clamped into
    // the table when read; a write outside the table changes nothing.
    QString cell(qsizetype row, qsizetype column) const;
    void setCell(qsizetype row, qsizetype column, const QString& text);

    bool operator==(const MarkdownTable&) const = default;

private:
    void normalize();
};

QDebug operator<<(QDebug debug, const MarkdownTable& table);

} // namespace brindlet
