#include "core/Text/SearchQuery.h"

#include <QDebug>
#include <QHash>
#include <algorithm>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace brindlet {

namespace {

bool isMark(char32_t code) {
    const auto category = QChar::category(code);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}

QString caseFolded(const QString& text) {
    // Full case folding (ß -> ss), which Qt's toCaseFolded() does not do.
    UChar buffer[32];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strFoldCase(buffer, 32, reinterpret_cast<const UChar*>(text.utf16()),
                                         int32_t(text.size()), U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status))
        return text.toCaseFolded();
    return QString(reinterpret_cast<const QChar*>(buffer), length);
}

QString foldCodePointUncached(char32_t code) {
    QString text;
    const auto tag = QChar::decompositionTag(code);
    if (tag == QChar::Wide || tag == QChar::Narrow)
        text = QChar::decomposition(code);
    else
        text = QStringView(QChar::fromUcs4(code))
                   .toString(); // QString::fromUcs4 would drop a U+FEFF as a byte-order mark
    // Decompose before folding (İ -> I + dot -> i) and again after, since folding can bring marks.
    text = caseFolded(text.normalized(QString::NormalizationForm_D)).normalized(QString::NormalizationForm_D);
    QString out;
    for (const char32_t c : text.toUcs4()) {
        if (!isMark(c))
            out.append(QStringView(QChar::fromUcs4(c)));
    }
    return out;
}

QString foldCodePoint(char32_t code) {
    // Searches run on worker threads too; each keeps its own small cache.
    thread_local QHash<char32_t, QString> cache;
    if (const auto it = cache.constFind(code); it != cache.cend())
        return *it;
    if (cache.size() > 8192)
        cache.clear();
    QString folded = foldCodePointUncached(code);
    cache.insert(code, folded);
    return folded;
}

// The folded text, and for each of its UTF-16 units the stretch of the original text it came from.
struct FoldedText {
    QString text;
    QList<qsizetype> starts;
    QList<qsizetype> ends;
};

template <typename Sink> void foldEach(const QString& text, Sink sink) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80) {
            const char16_t lower = unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit;
            sink(QStringView(&lower, 1), i, i + 1);
            ++i;
            continue;
        }
        char32_t code = unit;
        qsizetype length = 1;
        if (QChar::isHighSurrogate(unit) && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(unit, text.at(i + 1).unicode());
            length = 2;
        }
        const QString folded = foldCodePoint(code);
        sink(QStringView(folded), i, i + length);
        i += length;
    }
}

FoldedText foldWithMap(const QString& text) {
    FoldedText result;
    // Plain ASCII folds unit for unit: the map is the identity.
    if (std::ranges::all_of(text, [](QChar c) { return c.unicode() < 0x80; })) {
        result.text = SearchQuery::fold(text);
        result.starts.resize(text.size());
        result.ends.resize(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            result.starts[i] = i;
            result.ends[i] = i + 1;
        }
        return result;
    }
    // Written in place: appending unit by unit costs more than the folding itself.
    qsizetype length = 0;
    const auto grow = [&](qsizetype size) {
        result.text.resize(size);
        result.starts.resize(size);
        result.ends.resize(size);
    };
    grow(text.size());
    foldEach(text, [&](QStringView folded, qsizetype start, qsizetype end) {
        qsizetype* starts = result.starts.data();
        qsizetype* ends = result.ends.data();
        if (folded.isEmpty()) {
            // A dropped mark belongs to the character before it, so a match ends after it.
            if (length > 0) {
                const qsizetype owner = starts[length - 1];
                for (qsizetype k = length - 1; k >= 0 && starts[k] == owner; --k)
                    ends[k] = end;
            }
            return;
        }
        if (length + folded.size() > result.text.size()) {
            grow(std::max(result.text.size() * 2, length + folded.size()));
            starts = result.starts.data();
            ends = result.ends.data();
        }
        QChar* out = result.text.data();
        for (const QChar unit : folded) {
            out[length] = unit;
            starts[length] = start;
            ends[length] = end;
            ++length;
        }
    });
    result.text.truncate(length);
    result.starts.resize(length);
    result.ends.resize(length);
    return result;
}

} // namespace

SearchQuery::SearchQuery(const QString& text) {
    qsizetype pieceStart = -1;
    const auto takePiece = [&](qsizetype end) {
        if (pieceStart < 0)
            return;
        QString word = fold(text.mid(pieceStart, end - pieceStart));
        if (!word.isEmpty())
            m_words.append(std::move(word));
        pieceStart = -1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isSpace())
            takePiece(i);
        else if (pieceStart < 0)
            pieceStart = i;
    }
    takePiece(text.size());
}

QString SearchQuery::fold(const QString& text) {
    // Written in place rather than appended unit by unit: notes are folded whole when indexed.
    QString out(text.size(), Qt::Uninitialized);
    qsizetype length = 0;
    bool grown = false;
    foldEach(text, [&](QStringView folded, qsizetype, qsizetype) {
        if (folded.size() == 1 && length < out.size()) {
            out.data()[length++] = folded.front();
            return;
        }
        if (length + folded.size() > out.size()) {
            out.resize(std::max(out.size() * 2, length + folded.size()));
            grown = true;
        }
        std::copy(folded.begin(), folded.end(), out.data() + length);
        length += folded.size();
    });
    out.truncate(length);
    // Folded texts are kept for later searches: one "ß" must not keep twice the room.
    if (grown)
        out.squeeze();
    return out;
}

bool SearchQuery::matches(const QString& text) const {
    if (m_words.isEmpty())
        return true;
    return matchesFolded(fold(text));
}

bool SearchQuery::matchesFolded(const QString& folded) const {
    return std::ranges::all_of(m_words, [&](const QString& word) { return folded.contains(word); });
}

QList<SearchQuery::Range> SearchQuery::ranges(const QString& text) const {
    QList<Range> result;
    if (text.isEmpty() || m_words.isEmpty())
        return result;
    const FoldedText folded = foldWithMap(text);
    for (const QString& word : m_words) {
        const qsizetype firstOfWord = result.size();
        qsizetype from = 0;
        while (true) {
            const qsizetype at = folded.text.indexOf(word, from);
            if (at < 0)
                break;
            const qsizetype end = at + word.size();
            const Range range{folded.starts.at(at), folded.ends.at(end - 1) - folded.starts.at(at)};
            // Two matches inside one expanded character (the "ss" of ß) are one stretch of the text.
            if (result.size() == firstOfWord || result.last() != range)
                result.append(range);
            if (end >= folded.text.size())
                break;
            from = end;
        }
    }
    std::ranges::stable_sort(result, {}, &Range::start);
    return result;
}

QDebug operator<<(QDebug debug, const SearchQuery& query) {
    const QDebugStateSaver saver(debug);
    debug.nospace() << "SearchQuery(" << query.words() << ')';
    return debug;
}

} // namespace brindlet
