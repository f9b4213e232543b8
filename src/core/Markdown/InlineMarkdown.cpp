/*
 * Three passes over one stretch of text look for code spans, then links, then emphasis. They share
 * a table of taken units, through which a pass hides its marks from the later ones; this order
 * lets code win over links and links over emphasis. A bracketed link's text is left free, so
 * emphasis inside it is still found. Positions count from the start of the stretch and turn
 * absolute when a span is stored.
 */
#include "core/Markdown/InlineMarkdown.h"

#include "core/Markdown/TextUnits.h"

#include <algorithm>
#include <vector>

namespace brindlet {

using namespace textunits;
using Type = InlineKind::Type;

namespace {

using InlineMarkdown::reach;

// Serves a single run(), as the taken units and found spans are not reset. It points into the
// caller's text, which has to outlive it.
class Scanner {
public:
    Scanner(QStringView stretch, qsizetype offset)
        : u(stretch.utf16()), n(stretch.size()), base(offset), taken(size_t(stretch.size()), 0) {}

    QList<InlineSpan> run() {
        codeSpans();
        links();
        emphasis();
        // The passes append kind by kind, so a code span at 20 stands before a link at 5 until
        // this sort.
        std::stable_sort(found.begin(), found.end(), [](const InlineSpan& a, const InlineSpan& b) {
            return a.range.location < b.range.location;
        });
        return found;
    }

private:
    const char16_t* u;
    const qsizetype n;
    const qsizetype base;
    // One flag per unit of the stretch, set once the unit belongs to a mark, a code span or an
    // address.
    std::vector<char> taken;
    QList<InlineSpan> found;

    TextRange abs(qsizetype from, qsizetype to) const { return {base + from, to - from}; }
    void take(qsizetype from, qsizetype to) { std::fill(taken.begin() + from, taken.begin() + to, 1); }
    QString textOf(qsizetype from, qsizetype to) const {
        return QString(reinterpret_cast<const QChar*>(u + from), to - from);
    }

    // A run of backticks is closed by the next run of exactly the same length. In "``a`b``" the
    // opening run has 2 units, the single backtick at 3 is passed over and the run at 5 closes, so
    // the content is 2 to 5.
    void codeSpans() {
        qsizetype i = 0;
        while (i < n) {
            if (u[i] != u'`') {
                ++i;
                continue;
            }
            qsizetype open = i;
            while (open < n && u[open] == u'`')
                ++open;
            const qsizetype length = open - i;
            qsizetype k = open;
            qsizetype close = -1;
            while (k < n && k < open + reach) {
                if (u[k] != u'`') {
                    ++k;
                    continue;
                }
                qsizetype end = k;
                while (end < n && u[end] == u'`')
                    ++end;
                if (end - k == length) {
                    close = k;
                    break;
                }
                // Skips the whole run, so that the tail of a longer run is not mistaken for a
                // closer.
                k = end;
            }
            if (close < 0) {
                // Without a closer the whole opening run is plain text; no shorter part of it is
                // tried.
                i = open;
                continue;
            }
            found.append({InlineKind::of(Type::code),
                          abs(i, close + length),
                          abs(open, close),
                          {abs(i, open), abs(close, close + length)}});
            take(i, close + length);
            i = close + length;
        }
    }

    // Index of the ">" of an angle-bracket link at p, or -1.
    qsizetype angleLink(qsizetype p) const {
        for (qsizetype q = p + 1; q < n && q < p + 1 + reach; ++q) {
            if (u[q] == u' ')
                return -1;
            if (u[q] == u'>') {
                // A comparison such as "<b>" is no link: the inside needs "://" somewhere or
                // "mailto:" at its start.
                const QStringView inside(u + p + 1, q - p - 1);
                if (inside.contains(u"://") || inside.startsWith(u"mailto:"))
                    return q;
                return -1;
            }
        }
        return -1;
    }

    // The closer at level zero of a bracketed run that opens before `from`, over units not taken.
    qsizetype closing(qsizetype from, char16_t open, char16_t close) const {
        // Nested pairs are counted: in "[a[b]c]", searched from 1, the bracket at 4 only closes
        // the inner pair and 6 is returned. A bracket in a code span is taken and does not count.
        int level = 0;
        for (qsizetype q = from; q < n && q < from + reach; ++q) {
            if (taken[size_t(q)])
                continue;
            if (u[q] == open) {
                ++level;
            } else if (u[q] == close) {
                if (level == 0)
                    return q;
                --level;
            }
        }
        return -1;
    }

    // Reads "[text](address)" at p. `next` is set only on success, so the caller must not use it
    // otherwise.
    bool bracketLink(qsizetype p, qsizetype& next) {
        const qsizetype closeBracket = closing(p + 1, u'[', u']');
        if (closeBracket < 0 || closeBracket + 1 >= n || u[closeBracket + 1] != u'(' ||
            taken[size_t(closeBracket + 1)])
            return false;
        const qsizetype addressStart = closeBracket + 2;
        const qsizetype closeParen = closing(addressStart, u'(', u')');
        if (closeParen < 0)
            return false;
        QStringView address = QStringView(u + addressStart, closeParen - addressStart).trimmed();
        // What follows the first space, such as a quoted title, is not part of the address.
        // Trimming comes first, or a leading space would leave the address empty.
        if (const qsizetype space = address.indexOf(u' '); space >= 0)
            address = address.first(space);
        found.append({InlineKind::link(address.toString()),
                      abs(p, closeParen + 1),
                      abs(p + 1, closeBracket),
                      {abs(p, p + 1), abs(closeBracket, closeParen + 1)}});
        // The text between the brackets stays free for emphasis(), while `next` lies behind the
        // whole link, so no second link is looked for inside it.
        taken[size_t(p)] = 1;
        take(closeBracket, closeParen + 1);
        next = closeParen + 1;
        return true;
    }

    // End of a bare web address starting at p, or -1.
    qsizetype bareLinkEnd(qsizetype p) const {
        if (u[p] != u'h' && u[p] != u'H')
            return -1;
        if (p > 0 && isAlphanumeric(u[p - 1]))
            return -1;
        const QString head = textOf(p, std::min(n, p + 8)).toLower();
        qsizetype scheme = 0;
        if (head.startsWith(u"https://"))
            scheme = 8;
        else if (head.startsWith(u"http://"))
            scheme = 7;
        else
            return -1;
        qsizetype end = p;
        qsizetype opens = 0;
        qsizetype closes = 0;
        // The walk can't enter a code span, since one starts with a backtick and that ends the
        // address.
        while (end < n) {
            const char16_t c = u[end];
            if (c == u' ' || c == u'\t' || c == u'<' || c == u'>' || c == u'"' || c == u'`')
                break;
            opens += c == u'(';
            closes += c == u')';
            ++end;
        }
        while (end > p + scheme) {
            const char16_t c = u[end - 1];
            if (QStringView(u".,;:!?'*_~").contains(QChar(c))) {
                --end;
            } else if (c == u')' && closes > opens) {
                --end;
                --closes;
            } else {
                break;
            }
        }
        // A scheme with nothing behind it is no link.
        return end > p + scheme ? end : -1;
    }

    void links() {
        qsizetype p = 0;
        while (p < n) {
            if (taken[size_t(p)]) {
                ++p;
                continue;
            }
            if (u[p] == u'<') {
                if (const qsizetype close = angleLink(p); close >= 0) {
                    found.append({InlineKind::link(textOf(p + 1, close)),
                                  abs(p, close + 1),
                                  abs(p + 1, close),
                                  {abs(p, p + 1), abs(close, close + 1)}});
                    take(p, close + 1);
                    p = close + 1;
                    continue;
                }
            } else if (u[p] == u'[') {
                qsizetype next = 0;
                if (bracketLink(p, next)) {
                    p = next;
                    continue;
                }
            }
            if (const qsizetype end = bareLinkEnd(p); end >= 0) {
                found.append({InlineKind::link(textOf(p, end)), abs(p, end), abs(p, end), {}});
                // Keeps an underscore or star within the address from opening emphasis.
                take(p, end);
                p = end;
                continue;
            }
            ++p;
        }
    }

    // End of the run of c over units not taken that starts at i.
    qsizetype runEnd(qsizetype i, char16_t c) const {
        while (i < n && !taken[size_t(i)] && u[i] == c)
            ++i;
        return i;
    }

    void emphasis() {
        qsizetype i = 0;
        while (i < n) {
            const char16_t c = u[i];
            if (taken[size_t(i)] || (c != u'*' && c != u'_' && c != u'~')) {
                ++i;
                continue;
            }
            const qsizetype open = runEnd(i, c);
            const qsizetype length = open - i;
            // Three marks mean bold italic; further ones stay outside the span as plain text.
            qsizetype strength = std::min<qsizetype>(length, 3);
            bool opens = true;
            if (c == u'~') {
                opens = length == 2;
                strength = 2;
            }
            opens = opens && open < n && !isSpaceOrTab(u[open]);
            // An underscore inside a word, as in "snake_case", opens nothing.
            if (c == u'_' && i > 0 && isAlphanumeric(u[i - 1]))
                opens = false;
            if (opens)
                closeEmphasis(c, open, strength);
            // Goes on right behind the opening run, not behind the span, so that "*b*" within "**a
            // *b* c**" is found too.
            i = open;
        }
    }

    // Looks for the first run of c that can close and adds the span; with none in reach nothing is
    // added, and no weaker strength is tried. The content is never empty, because the opening run
    // ended at contentStart, which also keeps k - 1 within the text.
    void closeEmphasis(char16_t c, qsizetype contentStart, qsizetype strength) {
        qsizetype k = contentStart;
        while (k < n && k < contentStart + reach) {
            if (taken[size_t(k)] || u[k] != c) {
                ++k;
                continue;
            }
            const qsizetype end = runEnd(k, c);
            const bool closes = !isSpaceOrTab(u[k - 1]) && end - k >= strength &&
                                (c != u'_' || end >= n || !isAlphanumeric(u[end]));
            if (closes) {
                const Type type = c == u'~'       ? Type::strike
                                  : strength == 1 ? Type::italic
                                  : strength == 2 ? Type::bold
                                                  : Type::boldItalic;
                // The innermost marks count: for "****a***" the span starts at 1, not 0.
                const qsizetype openMark = contentStart - strength;
                found.append({InlineKind::of(type),
                              abs(openMark, k + strength),
                              abs(contentStart, k),
                              {abs(openMark, contentStart), abs(k, k + strength)}});
                take(openMark, contentStart);
                // Taken closing marks can't open another span when emphasis() comes to them.
                take(k, k + strength);
                return;
            }
            k = end;
        }
    }
};

} // namespace

QList<InlineSpan> InlineMarkdown::spans(QStringView text, TextRange range) {
    range = range.clamped(text.size());
    // A stretch over the limit gives no spans at all, not those of its first part.
    if (range.length == 0 || range.length > longest)
        return {};
    return Scanner(text.sliced(range.location, range.length), range.location).run();
}

QList<InlineSpan> InlineMarkdown::spans(QStringView text) {
    return spans(text, {0, text.size()});
}

} // namespace brindlet
