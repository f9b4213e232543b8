/*
 * Checks how emphasis, code, strikethrough and links are found within a text. Most cases are table
 * rows that described() reduces to a short line such as "bold(0,5)", giving kind, start and
 * length, with the address in angle brackets for links. The remaining tests look at what that line
 * leaves out: content and mark ranges, scanning part of a text, and the limits on how much is
 * scanned. Positions count UTF-16 units from the start of the whole text.
 */
#include "TestRegistry.h"

#include "core/Markdown/InlineMarkdown.h"

#include <QTest>

using namespace brindlet;
using Type = InlineKind::Type;

namespace {

// The names follow the numeric order of InlineKind::Type and have to change along with it.
QString describe(const InlineSpan& span) {
    static const char* names[] = {"link", "bold", "italic", "boldItalic", "strike", "code"};
    QString s = QString::fromLatin1(names[int(span.kind.type)]);
    if (span.kind.type == Type::link)
        s += u'<' + span.kind.url + u'>';
    s += QStringLiteral("(%1,%2)").arg(span.range.location).arg(span.range.length);
    return s;
}

// Every span of a text, described compactly and joined by spaces.
QString described(const QString& text) {
    QStringList parts;
    for (const InlineSpan& span : InlineMarkdown::spans(text))
        parts.append(describe(span));
    return parts.join(u' ');
}

} // namespace

class TestInlineMarkdown : public QObject {
    Q_OBJECT

private slots:
    void findsSpans_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spans");
        QTest::newRow("code") << "a `b` c"
                              << "code(2,3)";
        // A code span closes at a run of backticks as long as the one that opened it, so the
        // single backtick inside is content.
        QTest::newRow("double backticks hold one") << "``a ` b``"
                                                   << "code(0,9)";
        QTest::newRow("lone backtick") << "a ` b"
                                       << "";
        QTest::newRow("italic") << "x *y* z"
                                << "italic(2,3)";
        QTest::newRow("bold") << "**b**"
                              << "bold(0,5)";
        QTest::newRow("bold italic") << "***c***"
                                     << "boldItalic(0,7)";
        QTest::newRow("strike") << "~~s~~"
                                << "strike(0,5)";
        // Strikethrough takes exactly two tildes; one or three leave the text plain.
        QTest::newRow("single tilde") << "~s~"
                                      << "";
        QTest::newRow("triple tilde") << "~~~s~~~"
                                      << "";
        // An opening mark must touch the text after it, and in the next row a closing mark the
        // text before it.
        QTest::newRow("space after opener") << "* a*"
                                            << "";
        QTest::newRow("space before closer") << "*a *"
                                             << "";
        // One star cannot close two, and the result does not fall back to italic for the inner
        // pair. In the next row a longer run does close a single star, and just one star of that
        // run is used.
        QTest::newRow("closer too short") << "**a*"
                                          << "";
        QTest::newRow("closer longer") << "*a**"
                                       << "italic(0,3)";
        // Underscores between letters are part of the word. They mark emphasis when they stand at
        // its edges, as in the row below.
        QTest::newRow("snake case") << "snake_case_name"
                                    << "";
        QTest::newRow("underscores") << "_under_"
                                     << "italic(0,7)";
        // Stars inside code are content, so "*c*" yields no italic span.
        QTest::newRow("stars in code") << "a *b* `*c*`"
                                       << "italic(2,3) code(6,5)";
        // Spans may nest, and the outer one comes first because it starts earlier.
        QTest::newRow("nested emphasis") << "**a *b* c**"
                                         << "bold(0,11) italic(4,3)";
        // The span covers the title and the closing bracket, 23 units, but the address stops
        // before the title.
        QTest::newRow("link with title") << "[site](page.md \"Title\")"
                                         << "link<page.md>(0,23)";
        QTest::newRow("space between parts") << "[a] (b)"
                                             << "";
        QTest::newRow("bold in link text") << "[**b**](u)"
                                           << "link<u>(0,10) bold(1,5)";
        QTest::newRow("empty link text") << "[](u)"
                                         << "link<u>(0,5)";
        // An address of nothing but a space is still a link, with an empty url.
        QTest::newRow("empty address") << "[a]( )"
                                       << "link<>(0,6)";
        // Brackets are matched in pairs in both parts, so the inner "]" and ")" do not end the
        // link. The address stops at the space and is just "u".
        QTest::newRow("nested brackets") << "[a [b] c](u (v))"
                                         << "link<u>(0,16)";
        // The span includes the angle brackets, 15 + 2 units, while the address leaves them out.
        QTest::newRow("angle link") << "see <https://x.org/a>"
                                    << "link<https://x.org/a>(4,17)";
        QTest::newRow("angle mailto") << "<mailto:name>"
                                      << "link<mailto:name>(0,13)";
        QTest::newRow("angle with space") << "<not a link>"
                                          << "";
        QTest::newRow("angle without scheme") << "<abc>"
                                              << "";
        // The full stop ends the sentence and is cut from the address, which leaves 15 units.
        QTest::newRow("bare address") << "go to https://x.org/a."
                                      << "link<https://x.org/a>(6,15)";
        // A closing parenthesis stays when its opening one is within the address. In the next row
        // the opening one lies before it, so the last character is cut.
        QTest::newRow("bare balanced parens") << "https://x.org/a_(b)"
                                              << "link<https://x.org/a_(b)>(0,19)";
        QTest::newRow("bare inside parens") << "(http://x.org)"
                                            << "link<http://x.org>(1,12)";
        QTest::newRow("bare glued to letter") << "xhttp://x.org"
                                              << "";
        QTest::newRow("bare capital scheme") << "HTTPS://X.ORG"
                                             << "link<HTTPS://X.ORG>(0,13)";
        QTest::newRow("scheme alone") << "http://"
                                      << "";
        // Cutting the trailing punctuation leaves nothing after the scheme, so there is no link.
        QTest::newRow("scheme and punctuation") << "http://..."
                                                << "";
        // The emoji takes two UTF-16 units, so the address starts at 2. Its second half must not
        // count as a letter, or the address would be rejected as glued to a word.
        QTest::newRow("bare after emoji") << QStringLiteral("😀https://x.org") << "link<https://x.org>(2,13)";
        // The underscores of an address are not emphasis, but those after it still are.
        QTest::newRow("underscores in bare address") << "https://x.org/a_b_c and _i_"
                                                     << "link<https://x.org/a_b_c>(0,19) italic(24,3)";
    }
    void findsSpans() {
        QFETCH(QString, text);
        QFETCH(QString, spans);
        QCOMPARE(described(text), spans);
    }

    void reportsContentAndMarks() {
        const QList<InlineSpan> code = InlineMarkdown::spans(QStringLiteral("a `b` c"));
        QCOMPARE(code.size(), 1);
        QCOMPARE(code[0].contentRange, (TextRange{3, 1}));
        QCOMPARE(code[0].marks, (QList<TextRange>{{2, 1}, {4, 1}}));

        const QList<InlineSpan> italic = InlineMarkdown::spans(QStringLiteral("*a**"));
        // Only the first of the two closing stars belongs to the span; the one at 3 stays ordinary
        // text.
        QCOMPARE(italic[0].marks, (QList<TextRange>{{0, 1}, {2, 1}}));

        const QList<InlineSpan> link = InlineMarkdown::spans(QStringLiteral("[site](page.md \"Title\")"));
        QCOMPARE(link[0].contentRange, (TextRange{1, 4}));
        // The second mark takes everything after the link text in one piece, from "]" at 5 to the
        // end: 5 + 18 = 23.
        QCOMPARE(link[0].marks, (QList<TextRange>{{0, 1}, {5, 18}}));

        const QList<InlineSpan> bare = InlineMarkdown::spans(QStringLiteral("https://a.b"));
        // A bare address has no marks around it, so its content is the whole span.
        QCOMPARE(bare[0].contentRange, bare[0].range);
        QVERIFY(bare[0].marks.isEmpty());
    }

    void rangesAreAbsolute() {
        const QString text = QStringLiteral("**x** and *y*");
        // The scan covers just "and *y*", yet the span is reported at 10, its place in the whole
        // text, and not at 4. The bold span before the range is not reported.
        const QList<InlineSpan> spans = InlineMarkdown::spans(text, {6, 7});
        QCOMPARE(spans.size(), 1);
        QCOMPARE(spans[0].range, (TextRange{10, 3}));
        QCOMPARE(spans[0].kind.type, Type::italic);
    }

    // Ranges come from the editor page: one reaching outside the text is cut to it, never read past it.
    void clampsRanges_data() {
        QTest::addColumn<TextRange>("range");
        QTest::addColumn<int>("count");
        QTest::newRow("past the end") << TextRange{4, 100} << 1;
        // The end of the range is kept when its start is cut: -10 + 15 = 5 leaves "*a* *" with one
        // span. Keeping the length of 15 instead would cover the whole text and find two.
        QTest::newRow("negative location") << TextRange{-10, 15} << 1;
        QTest::newRow("wholly outside") << TextRange{50, 5} << 0;
        QTest::newRow("negative length") << TextRange{0, -3} << 0;
    }
    void clampsRanges() {
        QFETCH(TextRange, range);
        QFETCH(int, count);
        QCOMPARE(InlineMarkdown::spans(QStringLiteral("*a* *b*"), range).size(), count);
    }

    void boundsTheScan() {
        QVERIFY(InlineMarkdown::spans(QString()).isEmpty());
        // A text of exactly the longest length is still scanned. With one more unit it yields
        // nothing at all, even though the emphasis stands at its start.
        const QString exact = QStringLiteral("*a*") + QString(InlineMarkdown::longest - 3, u' ');
        QCOMPARE(InlineMarkdown::spans(exact).size(), 1);
        QVERIFY(InlineMarkdown::spans(exact + u' ').isEmpty());

        // The closing star lies exactly reach units after the opening one, the farthest that still
        // counts. One more letter puts it out of range, and the same distance is too far for a
        // code span.
        const QString closes = u'*' + QString(InlineMarkdown::reach - 1, u'a') + u'*';
        QCOMPARE(InlineMarkdown::spans(closes).size(), 1);
        const QString tooFar = u'*' + QString(InlineMarkdown::reach, u'a') + u'*';
        QVERIFY(InlineMarkdown::spans(tooFar).isEmpty());
        const QString codeTooFar = u'`' + QString(InlineMarkdown::reach, u'a') + u'`';
        QVERIFY(InlineMarkdown::spans(codeTooFar).isEmpty());
    }

    void sortsStably() {
        // A link and the emphasis in its text start apart; a code span and a link never share units.
        const QList<InlineSpan> spans = InlineMarkdown::spans(QStringLiteral("`c` [*e*](u) **b**"));
        // The code span starts at 0, the link at 4, the italic inside it at 5 and the bold at 13.
        // The order has to hold across kinds, not just within each one.
        QCOMPARE(spans.size(), 4);
        for (qsizetype i = 1; i < spans.size(); ++i)
            QVERIFY(spans[i - 1].range.location <= spans[i].range.location);
    }
};

BRINDLET_TEST(TestInlineMarkdown)
#include "tst_InlineMarkdown.moc"
