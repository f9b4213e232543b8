#pragma once

#include <QString>
#include <QStringList>

namespace brindlet {

// A note file's line-break style. Text inside the program always has LF breaks; the style puts the
// file's own breaks back when the text is written, and follows a mixed style across an edit.
class LineBreaks {
public:
    enum class Kind { uniform, mixed };

    struct Normalized;

    LineBreaks() : LineBreaks(Kind::uniform, {QStringLiteral("\n")}) {}

    static LineBreaks uniform(const QString& lineBreak) { return LineBreaks(Kind::uniform, {lineBreak}); }
    static LineBreaks mixed(const QStringList& breaks) { return LineBreaks(Kind::mixed, breaks); }
    static LineBreaks lf() { return uniform(QStringLiteral("\n")); }

    static Normalized normalizing(const QString& text);

    Kind kind() const { return m_kind; }
    // The one break of a uniform style; the list of a mixed one.
    const QStringList& breaks() const { return m_breaks; }
    QString main() const;

    QString applied(const QString& text) const;
    LineBreaks carried(const QString& oldText, const QString& newText) const;

    bool operator==(const LineBreaks&) const = default;

private:
    LineBreaks(Kind kind, QStringList breaks) : m_kind(kind), m_breaks(std::move(breaks)) {}

    Kind m_kind;
    QStringList m_breaks;
};

struct LineBreaks::Normalized {
    QString text;
    LineBreaks breaks;
};

} // namespace brindlet
