#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QDebug;

namespace brindlet {

// What the user typed into a search field: words that must all occur in a text, in any order,
// ignoring case, diacritics and character width.
class SearchQuery {
public:
    // A stretch of the searched text, in its own UTF-16 indices.
    struct Range {
        qsizetype start = 0;
        qsizetype length = 0;
        qsizetype end() const { return start + length; }
        friend bool operator==(const Range&, const Range&) = default;
    };

    SearchQuery() = default;
    explicit SearchQuery(const QString& text);

    // Folded, in the order typed, duplicates kept, never empty.
    const QStringList& words() const { return m_words; }
    bool isEmpty() const { return m_words.isEmpty(); }

    // Case folded, marks removed after canonical decomposition, full- and half-width forms mapped to
    // the ordinary ones; the same whatever the user's language.
    static QString fold(const QString& text);

    bool matches(const QString& text) const;
    bool matchesFolded(const QString& folded) const;
    // Every match of every word, sorted by start (ties keep the order of the words).
    QList<Range> ranges(const QString& text) const;

    friend bool operator==(const SearchQuery&, const SearchQuery&) = default;

private:
    QStringList m_words;
};

QDebug operator<<(QDebug debug, const SearchQuery& query);

} // namespace brindlet
