#pragma once

#include <QByteArray>
#include <QStringView>

namespace brindlet {

// The pairs of neighbouring UTF-16 units of a folded text, hashed into 4,096 bits and built once
// when the text is indexed. A word with a pair the set lacks cannot occur in the text, so a search
// skips that text without scanning it.
class BigramSet {
public:
    static constexpr int bitCount = 4096;

    // Without a text every word may occur.
    BigramSet() = default;
    static BigramSet of(QStringView folded);

    // False only when the folded word cannot occur in the text; words of one unit always may.
    bool mayContain(QStringView word) const;

    friend bool operator==(const BigramSet&, const BigramSet&) = default;

private:
    QByteArray m_bits;
};

} // namespace brindlet
