#include "core/Clipboard/ClipMatcher.h"

#include "core/Text/SearchQuery.h"

#include <QHash>
#include <QStringAlgorithms>
#include <algorithm>
#include <span>
#include <string>
#include <utility>

namespace brindlet {

namespace {

using Word = ClipMatcher::Word;
using Runs = std::vector<std::pair<qsizetype, qsizetype>>;

// The name is UTF-16 and the text UTF-8: in both, ASCII is one unit a character and every unit of
// another character lies outside ASCII.
unsigned lowerAscii(unsigned unit) {
    return unit >= 'A' && unit <= 'Z' ? unit + 32 : unit;
}
unsigned unitAt(std::span<const char16_t> text, qsizetype at) {
    return text[std::size_t(at)];
}
unsigned unitAt(std::span<const char> text, qsizetype at) {
    return uchar(text[std::size_t(at)]);
}

const QString& folded(char32_t code) {
    thread_local QHash<char32_t, QString> folds;
    auto found = folds.constFind(code);
    if (found == folds.cend()) {
        if (folds.size() > 8192)
            folds.clear();
        // Not QString::fromUcs4, which would drop a U+FEFF as a byte-order mark.
        found = folds.insert(code, SearchQuery::fold(QStringView(QChar::fromUcs4(code)).toString()));
    }
    return *found;
}

// The code point at `at` and the units it takes.
std::pair<char32_t, qsizetype> codePoint(std::span<const char16_t> text, qsizetype at) {
    const char16_t unit = text[std::size_t(at)];
    if (QChar::isHighSurrogate(unit) && std::size_t(at) + 1 < text.size() &&
        QChar::isLowSurrogate(text[std::size_t(at) + 1]))
        return {QChar::surrogateToUcs4(unit, text[std::size_t(at) + 1]), 2};
    return {unit, 1};
}
std::pair<char32_t, qsizetype> codePoint(std::span<const char> text, qsizetype at) {
    const auto lead = uchar(text[std::size_t(at)]);
    const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || std::size_t(at + length) > text.size())
        return {QChar::ReplacementCharacter, 1};
    char32_t code = lead & (0x7F >> length);
    for (qsizetype i = 1; i < length; ++i)
        code = (code << 6) | (uchar(text[std::size_t(at + i)]) & 0x3F);
    return {code, length};
}

// Folds as SearchQuery::fold does, code point by code point, into a buffer the thread keeps: a
// search folds many short stretches, and allocating for each would cost more than the folding.
template <typename Unit> QStringView foldedInto(std::span<const Unit> text, std::u16string& out) {
    out.clear();
    const auto size = qsizetype(text.size());
    for (qsizetype at = 0; at < size;) {
        const unsigned unit = unitAt(text, at);
        if (unit < 0x80) {
            out.push_back(char16_t(lowerAscii(unit)));
            ++at;
            continue;
        }
        const auto [code, length] = codePoint(text, at);
        const QString& fold = folded(code);
        out.append(QStringView(fold).utf16(), std::size_t(fold.size()));
        at += length;
    }
    return QStringView(out.data(), qsizetype(out.size()));
}

// Horspool's search over the units as they stand. A unit outside ASCII never equals one of the
// word's, and a run of ASCII units folds unit for unit, so what it finds is in the folded text too.
template <typename Unit> bool containsIgnoringAsciiCase(const Word& word, std::span<const Unit> text) {
    const qsizetype length = word.folded.size();
    const auto size = qsizetype(text.size());
    const char16_t* pattern = QStringView(word.folded).utf16();
    const unsigned lastOfPattern = pattern[length - 1];
    for (qsizetype at = 0; at + length <= size;) {
        const unsigned last = lowerAscii(unitAt(text, at + length - 1));
        if (last == lastOfPattern) {
            qsizetype i = 0;
            while (i + 1 < length && lowerAscii(unitAt(text, at + i)) == pattern[i])
                ++i;
            if (i + 1 == length)
                return true;
        }
        at += last < 128 ? word.skip[last] : length;
    }
    return false;
}

// The stretches of units outside ASCII, as [start, end).
template <typename Unit> void findRuns(std::span<const Unit> text, Runs& runs) {
    runs.clear();
    const auto size = qsizetype(text.size());
    for (qsizetype at = 0; at < size; ++at) {
        if (unitAt(text, at) < 0x80)
            continue;
        const qsizetype start = at;
        while (at < size && unitAt(text, at) >= 0x80)
            ++at;
        runs.emplace_back(start, at);
    }
}

// Every unit of a match is one of the word's, so a stretch none of whose characters folds to one
// of them (or to nothing, as a mark does) adds nothing to any match.
template <typename Unit>
bool takesPart(const Word& word, std::span<const Unit> text, const std::pair<qsizetype, qsizetype>& run) {
    for (qsizetype at = run.first; at < run.second;) {
        const auto [code, length] = codePoint(text, at);
        if (word.takesPart(code))
            return true;
        at += length;
    }
    return false;
}

// A match the search of the units as they stand missed takes in the folding of at least one
// stretch outside ASCII, and ASCII units fold one for one: it lies within that stretch and the
// word's length less one on either side. Stretches whose surroundings meet are folded together.
template <typename Unit>
bool containsAroundRuns(const Word& word, std::span<const Unit> text, const Runs& runs) {
    const qsizetype reach = word.folded.size() - 1;
    const auto size = qsizetype(text.size());
    thread_local std::u16string buffer;
    for (std::size_t i = 0; i < runs.size();) {
        if (!takesPart(word, text, runs[i])) {
            ++i;
            continue;
        }
        const qsizetype start = std::max<qsizetype>(0, runs[i].first - reach);
        qsizetype end = std::min(size, runs[i].second + reach);
        for (++i; i < runs.size() && runs[i].first - reach <= end; ++i) {
            if (takesPart(word, text, runs[i]))
                end = std::min(size, runs[i].second + reach);
        }
        if (word.matcher.indexIn(
                foldedInto(text.subspan(std::size_t(start), std::size_t(end - start)), buffer)) >= 0)
            return true;
    }
    return false;
}

} // namespace

bool ClipMatcher::Word::takesPart(char32_t code) const {
    const auto answer = [this](char32_t code) {
        // The namespace's fold, not the member of that name.
        const QString& fold = brindlet::folded(code);
        return fold.isEmpty() ||
               std::ranges::any_of(fold, [this](QChar unit) { return folded.contains(unit); });
    };
    if (code > 0xFFFF)
        return answer(code);
    if (known.empty())
        known.assign(0x10000, -1);
    qint8& entry = known[code];
    if (entry < 0)
        entry = answer(code) ? 1 : 0;
    return entry == 1;
}

ClipMatcher::ClipMatcher(const SearchQuery& query, qsizetype prefix) : m_prefix(prefix) {
    m_words.reserve(query.words().size());
    for (const QString& folded : query.words()) {
        Word word;
        word.folded = folded;
        word.isAscii = QtPrivate::isAscii(QStringView(folded));
        word.matcher.setPattern(folded);
        if (word.isAscii) {
            const qsizetype length = folded.size();
            const auto longest = quint8(std::min<qsizetype>(length, 255));
            word.skip.fill(longest);
            for (qsizetype i = std::max<qsizetype>(0, length - 256); i + 1 < length; ++i)
                word.skip[folded.at(i).unicode()] = quint8(std::min<qsizetype>(length - 1 - i, 255));
        }
        m_words.push_back(std::move(word));
    }
}

bool ClipMatcher::matches(const Clip& clip) const {
    const QStringView nameView = clip.name ? QStringView(*clip.name) : QStringView();
    const std::span<const char16_t> name(nameView.utf16(), std::size_t(nameView.size()));
    const QByteArrayView textView = clip.text.head(m_prefix);
    const std::span<const char> text(textView.data(), std::size_t(textView.size()));
    thread_local Runs nameRuns;
    thread_local Runs textRuns;
    bool foundRuns = false;
    for (const Word& word : m_words) {
        if (word.isAscii && (containsIgnoringAsciiCase(word, name) || containsIgnoringAsciiCase(word, text)))
            continue;
        if (!foundRuns) {
            findRuns(name, nameRuns);
            findRuns(text, textRuns);
            foundRuns = true;
        }
        // Words hold no white space, so none matches across the name and the text.
        if (!containsAroundRuns(word, name, nameRuns) && !containsAroundRuns(word, text, textRuns))
            return false;
    }
    return true;
}

} // namespace brindlet
