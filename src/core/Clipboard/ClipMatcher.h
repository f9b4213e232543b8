#pragma once

#include "core/Clipboard/Clip.h"

#include <QStringMatcher>
#include <array>
#include <vector>

namespace brindlet {

class SearchQuery;

// Whether a clip's name or the start of its text holds every word of a search, folded as the
// query folds. Nothing is folded ahead or kept between searches: a word of ASCII characters is
// looked for in the text as it stands, ignoring ASCII case; where that finds nothing, only the
// stretches around characters outside ASCII are folded and searched.
class ClipMatcher {
public:
    ClipMatcher(const SearchQuery& query, qsizetype prefix);

    bool matches(const Clip& clip) const;

    struct Word {
        QString folded;
        bool isAscii = false;
        std::array<quint8, 128> skip{}; // how far a window may move on after each last unit
        QStringMatcher matcher;
        // Whether a character outside ASCII can be part of a match: it folds to nothing or to a
        // unit the word holds. Learnt for each character of the basic plane as it comes.
        bool takesPart(char32_t code) const;
        mutable std::vector<qint8> known; // -1: not yet
    };

private:
    std::vector<Word> m_words;
    qsizetype m_prefix;
};

} // namespace brindlet
