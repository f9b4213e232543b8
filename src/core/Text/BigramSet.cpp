/*
 * Records a text's neighbouring unit pairs as hashed bits and tests words against them; both sides
 * share one hash, so a collision can let a word through but never wrongly rule one out.
 */
#include "core/Text/BigramSet.h"

namespace brindlet {

namespace {

int slot(QChar first, QChar second) {
    const quint32 pair = (quint32(first.unicode()) << 16) | second.unicode();
    // The product wraps at 32 bits and the shift leaves its top 12, 0 to 4095; a larger bitCount
    // would need a smaller shift.
    return int((pair * 2654435761u) >> 20) & (BigramSet::bitCount - 1);
}

} // namespace

BigramSet BigramSet::of(QStringView folded) {
    BigramSet set;
    set.m_bits = QByteArray(bitCount / 8, '\0');
    char* bits = set.m_bits.data();
    for (qsizetype i = 1; i < folded.size(); ++i) {
        const int at = slot(folded[i - 1], folded[i]);
        bits[at >> 3] = char(bits[at >> 3] | (1 << (at & 7)));
    }
    return set;
}

bool BigramSet::mayContain(QStringView word) const {
    // Only a default-made set stops here; one built from an empty text holds 512 zero bytes and
    // rejects words of two or more units.
    if (m_bits.isEmpty())
        return true;
    const char* bits = m_bits.constData();
    for (qsizetype i = 1; i < word.size(); ++i) {
        const int at = slot(word[i - 1], word[i]);
        if (!(bits[at >> 3] & (1 << (at & 7))))
            return false;
    }
    return true;
}

} // namespace brindlet
