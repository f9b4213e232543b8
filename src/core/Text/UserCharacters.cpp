#include "core/Text/UserCharacters.h"

#include <QTextBoundaryFinder>

namespace brindlet::UserCharacters {

namespace {

// Counts graphemes up to stopAfter (or all with a negative stopAfter); stores the end of the
// n-th one in endOfPrefix when asked.
qsizetype walk(const QString& text, qsizetype stopAfter, qsizetype prefixLength = -1,
               qsizetype* endOfPrefix = nullptr) {
    if (text.isEmpty()) {
        if (endOfPrefix)
            *endOfPrefix = 0;
        return 0;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1) {
        ++count;
        if (endOfPrefix && count == prefixLength) {
            *endOfPrefix = finder.position();
            return count;
        }
        if (stopAfter >= 0 && count > stopAfter)
            return count;
    }
    if (endOfPrefix)
        *endOfPrefix = text.size();
    return count;
}

} // namespace

qsizetype count(const QString& text) {
    return walk(text, -1);
}

bool fits(const QString& text, qsizetype limit) {
    // A grapheme is at least one UTF-16 unit, so a short text fits without a walk.
    if (text.size() <= limit)
        return true;
    return walk(text, limit) <= limit;
}

QString prefix(const QString& text, qsizetype n) {
    if (n <= 0)
        return {};
    if (text.size() <= n)
        return text;
    qsizetype end = text.size();
    walk(text, -1, n, &end);
    return text.left(end);
}

} // namespace brindlet::UserCharacters
