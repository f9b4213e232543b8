#pragma once

#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Searches over UTF-16 units that look at eight units at a time: the document reads every unit of a
// note, and a megabyte of text is a million of them.
namespace brindlet::unitscan {

namespace detail {

// "|", "+" or a unit of the box-drawing block U+2500…U+257F.
inline bool isTableMark(char16_t c) {
    return c == u'|' || c == u'+' || (c & 0xFF80) == 0x2500;
}

} // namespace detail

// Index of the first unit at or after `from` that is a or b, or n.
inline qsizetype findEither(const char16_t* d, qsizetype from, qsizetype n, char16_t a, char16_t b) {
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(short(a));
    const __m128i vb = _mm_set1_epi16(short(b));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)));
        if (mask != 0)
            return i + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    for (; i < n; ++i)
        if (d[i] == a || d[i] == b)
            return i;
    return n;
}

// Index of the first line feed or carriage return at or after `from`, or n.
inline qsizetype findBreak(const char16_t* d, qsizetype from, qsizetype n) {
    return findEither(d, from, n, u'\n', u'\r');
}

// Index of the first unit at or after `from` that may make a line a table row or a drawing, or n.
inline qsizetype findTableMark(const char16_t* d, qsizetype from, qsizetype n) {
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i pipe = _mm_set1_epi16('|');
    const __m128i plus = _mm_set1_epi16('+');
    const __m128i blockMask = _mm_set1_epi16(short(0xFF80));
    const __m128i block = _mm_set1_epi16(0x2500);
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, pipe), _mm_cmpeq_epi16(v, plus)),
                                          _mm_cmpeq_epi16(_mm_and_si128(v, blockMask), block));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0)
            return i + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    for (; i < n; ++i)
        if (detail::isTableMark(d[i]))
            return i;
    return n;
}

// Index of the first surrogate unit (U+D800…U+DFFF) at or after `from`, or n.
inline qsizetype findSurrogate(const char16_t* d, qsizetype from, qsizetype n) {
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i blockMask = _mm_set1_epi16(short(0xF800));
    const __m128i block = _mm_set1_epi16(short(0xD800));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, blockMask), block));
        if (mask != 0)
            return i + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    for (; i < n; ++i)
        if ((d[i] & 0xF800) == 0xD800)
            return i;
    return n;
}

// Index of the first unit at or after `from` that starts three backticks or three tildes in a row, or n:
// where a code fence may be.
inline qsizetype findFenceRun(const char16_t* d, qsizetype from, qsizetype n) {
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i tick = _mm_set1_epi16('`');
    const __m128i tilde = _mm_set1_epi16('~');
    for (; i + 10 <= n; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + 1));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + 2));
        const __m128i ticks = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi16(a, tick), _mm_cmpeq_epi16(b, tick)),
                                            _mm_cmpeq_epi16(c, tick));
        const __m128i tildes = _mm_and_si128(
            _mm_and_si128(_mm_cmpeq_epi16(a, tilde), _mm_cmpeq_epi16(b, tilde)), _mm_cmpeq_epi16(c, tilde));
        const int mask = _mm_movemask_epi8(_mm_or_si128(ticks, tildes));
        if (mask != 0)
            return i + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    for (; i + 3 <= n; ++i)
        if ((d[i] == u'`' || d[i] == u'~') && d[i + 1] == d[i] && d[i + 2] == d[i])
            return i;
    return n;
}

} // namespace brindlet::unitscan
