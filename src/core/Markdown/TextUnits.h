#pragma once

#include <QChar>
#include <QStringView>

// Character tests shared by the Markdown model, on single UTF-16 units.
namespace brindlet::textunits {

inline bool isSpaceOrTab(char16_t c) {
    return c == u' ' || c == u'\t';
}

// Spaces, tabs and the other Unicode space separators: what "trimmed" removes.
inline bool isTrimSpace(char16_t c) {
    if (c < 0x80)
        return c == u' ' || c == u'\t';
    return QChar(c).category() == QChar::Separator_Space;
}

// Letters, marks and digits of every script; a surrogate unit never counts.
inline bool isAlphanumeric(char16_t c) {
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    const QChar ch(c);
    if (ch.isSurrogate())
        return false;
    return ch.isLetterOrNumber() || ch.isMark();
}

inline bool isAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

inline bool isAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

inline QStringView trimmed(QStringView s) {
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && isTrimSpace(s[a].unicode()))
        ++a;
    while (b > a && isTrimSpace(s[b - 1].unicode()))
        --b;
    return s.sliced(a, b - a);
}

inline bool isBlankText(QStringView s) {
    for (QChar c : s)
        if (!isTrimSpace(c.unicode()))
            return false;
    return true;
}

// The leading run of spaces and tabs.
inline QStringView leadingWhitespace(QStringView s) {
    qsizetype n = 0;
    while (n < s.size() && isSpaceOrTab(s[n].unicode()))
        ++n;
    return s.first(n);
}

} // namespace brindlet::textunits
