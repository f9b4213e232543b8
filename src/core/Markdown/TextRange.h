#pragma once

#include <QtGlobal>

class QDebug;

namespace brindlet {

// A stretch of text as (location, length) in UTF-16 units, i.e. QString indices.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;

    constexpr qsizetype end() const { return location + length; }
    // Both ends included: a caret at the end still belongs to the stretch.
    constexpr bool holds(qsizetype position) const { return position >= location && position <= end(); }
    // The part that lies within a text of the given length; a negative length counts as empty.
    constexpr TextRange clamped(qsizetype textLength) const {
        const qsizetype from = qBound(qsizetype(0), location, textLength);
        const qsizetype to = qBound(from, location + qMax(qsizetype(0), length), textLength);
        return {from, to - from};
    }

    bool operator==(const TextRange&) const = default;
};

QDebug operator<<(QDebug debug, const TextRange& range);

} // namespace brindlet
