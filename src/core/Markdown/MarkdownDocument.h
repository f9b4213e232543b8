#pragma once

#include "core/Markdown/MarkdownBlock.h"
#include "core/Markdown/MarkdownLine.h"

#include <QList>
#include <QString>
#include <optional>

namespace brindlet {

// The line-and-block view of a note's Markdown text: classified lines and the code blocks, tables and
// box drawings they form. An immutable value computed from the text.
class MarkdownDocument {
public:
    struct Fence {
        QChar character;
        qsizetype length = 0;
        QString info;
    };
    struct Indentation {
        int level = 0;
        qsizetype length = 0;
    };

    explicit MarkdownDocument(const QString& string);

    const QString& string() const { return m_string; }
    const QList<MarkdownLine>& lines() const { return m_lines; }
    const QList<MarkdownBlock>& blocks() const { return m_blocks; }

    // The line that holds a position; a position on a terminator belongs to the line it ends.
    qsizetype lineIndex(qsizetype position) const;
    std::optional<MarkdownBlock> block(qsizetype containingLine) const;

    QStringView text(TextRange range) const {
        return QStringView(m_string).sliced(range.location, range.length);
    }

    // The 43 characters that mark a box drawing.
    static const QString& boxCharacters();
    static bool isBoxCharacter(char16_t c);

    static QList<TextRange> splitLines(QStringView text);
    static std::optional<Fence> fence(QStringView line);
    static Indentation indentation(QStringView line);
    static bool isBoxLine(QStringView line);

private:
    static void classify(MarkdownLine& line, QStringView text);
    void markFences();
    void markLoneQuotes();
    void markTables();

    QString m_string;
    QList<MarkdownLine> m_lines;
    QList<MarkdownBlock> m_blocks;
};

} // namespace brindlet
