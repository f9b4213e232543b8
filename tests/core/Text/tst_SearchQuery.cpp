/*
 * Checks a text search that ignores case, accents and character width. Typed text becomes a list
 * of folded words, split at white space. A text matches when every word occurs somewhere in its
 * folded form, and the hits are reported as ranges in the text as it was before folding. Folding
 * can change the length of a text, so several rows pin down how positions in the two forms relate.
 * An empty query matches but has no ranges.
 */
#include "TestRegistry.h"
#include "core/Text/SearchQuery.h"

#include <QTest>

using namespace brindlet;

using Ranges = QList<SearchQuery::Range>;

namespace brindlet {
// Lets a failed QCOMPARE print a range as start+length, for example 3+2. Qt Test finds it by
// argument-dependent lookup, so it has to be in the namespace of SearchQuery. It must return
// memory from qstrdup, since Qt Test frees the text with delete[].
char* toString(const SearchQuery::Range& range) {
    return qstrdup(QByteArray::number(range.start) + "+" + QByteArray::number(range.length));
}
} // namespace brindlet

class TestSearchQuery : public QObject {
    Q_OBJECT

private slots:
    void fold_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("case") << "Hello WORLD"
                              << "hello world";
        QTest::newRow("precomposed accents") << "Café Ölmühle"
                                             << "cafe olmuhle";
        QTest::newRow("decomposed accents") << QString("Cafe\u0301") << "cafe";
        QTest::newRow("full width") << "ＣＡＦＥ１２"
                                    << "cafe12";
        // The half-width forms become ordinary katakana, so width is evened out in both
        // directions: Latin letters get narrower and katakana wider.
        QTest::newRow("half-width katakana") << "ｶﾀｶﾅ"
                                             << "カタカナ";
        QTest::newRow("ideographic space") << QString("a\u3000b") << "a b";
        QTest::newRow("full case folding") << "Straße"
                                           << "strasse";
        QTest::newRow("dotted capital I") << "İstanbul"
                                          << "istanbul";
        // Capital sigma and the form used at the end of a word both become σ, so a word is found
        // whichever way it was written.
        QTest::newRow("final sigma") << "ΟΔΟΣ οδος"
                                     << "οδοσ οδοσ";
        QTest::newRow("lone combining mark") << QString("\u0301") << "";
        // Compatibility normalisation would turn 𝐀 into a plain letter. The row expects characters
        // stored as surrogate pairs to pass through unchanged.
        QTest::newRow("outside the BMP") << "𝐀😀"
                                         << "𝐀😀";
        QTest::newRow("U+FEFF is a character") << QStringLiteral("A\uFEFFB") << QStringLiteral("a\uFEFFb");
        QTest::newRow("empty") << ""
                               << "";
    }
    void fold() {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        const QString result = SearchQuery::fold(text);
        QCOMPARE(result, folded);
        // Folded texts are cached: one that grew keeps no spare room.
        if (result.size() > text.size())
            QCOMPARE(result.capacity(), result.size());
    }

    void words_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("only white space") << QString(" \t\n\r\u00a0\u2003 ") << QStringList();
        QTest::newRow("two words") << "Café Noir" << QStringList{"cafe", "noir"};
        QTest::newRow("duplicates kept") << "a a" << QStringList{"a", "a"};
        QTest::newRow("unicode white space") << QString("x\u2028y\u3000z") << QStringList{"x", "y", "z"};
        // The lone combining mark folds to an empty string. It is dropped from the list, since an
        // empty word would be contained in every text.
        QTest::newRow("word folding to nothing") << QString("a \u0301 b") << QStringList{"a", "b"};
    }
    void words() {
        QFETCH(QString, typed);
        QFETCH(QStringList, words);
        const SearchQuery query(typed);
        QCOMPARE(query.words(), words);
        QCOMPARE(query.isEmpty(), words.isEmpty());
    }

    void matches_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::newRow("empty query, any text") << " \n "
                                               << "anything" << true;
        QTest::newRow("empty query, empty text") << ""
                                                 << "" << true;
        QTest::newRow("any order") << "Café Noir"
                                   << "noir, le café" << true;
        QTest::newRow("upper case") << "Café Noir"
                                    << "NOIR CAFE" << true;
        QTest::newRow("one word missing") << "Café Noir"
                                          << "café" << false;
        QTest::newRow("full width text") << "cafe"
                                         << "ＣＡＦＥ" << true;
        QTest::newRow("decomposed text") << "café" << QString("CAFE\u0301") << true;
        QTest::newRow("ss matches ß") << "strasse"
                                      << "Straße" << true;
        QTest::newRow("substring") << "ana"
                                   << "Banana" << true;
        QTest::newRow("no match") << "pear"
                                  << "Banana" << false;
    }
    void matches() {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        const SearchQuery query(typed);
        QCOMPARE(query.matches(text), matches);
        // Callers that keep folded texts use matchesFolded, which has to give the same answer as
        // matches on the unfolded text.
        QCOMPARE(query.matchesFolded(SearchQuery::fold(text)), matches);
        // Whenever the text matches, a non-empty query shows where.
        if (matches && !query.isEmpty())
            QVERIFY(!query.ranges(text).isEmpty());
    }

    void ranges_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Ranges>("ranges");
        QTest::newRow("empty query") << "  "
                                     << "banana" << Ranges{};
        QTest::newRow("empty text") << "a"
                                    << "" << Ranges{};
        QTest::newRow("an in banana") << "an"
                                      << "banana" << Ranges{{1, 2}, {3, 2}};
        // The search for a word goes on after the end of its last hit. The first ana covers 1 to
        // 3, so the one starting at 3 is not reported.
        QTest::newRow("matches of a word do not overlap") << "ana"
                                                          << "banana" << Ranges{{1, 3}};
        // Each word is searched for on its own and the results are merged by start. Equal words
        // therefore give equal ranges, and these are kept.
        QTest::newRow("a a gives each range twice") << "a a"
                                                    << "aba" << Ranges{{0, 1}, {0, 1}, {2, 1}, {2, 1}};
        QTest::newRow("ca fe in café") << "ca fe"
                                       << "café" << Ranges{{0, 2}, {2, 2}};
        QTest::newRow("sorted by start, words overlap") << "nan ba"
                                                        << "banana" << Ranges{{0, 2}, {2, 3}};
        QTest::newRow("match at the very end") << "na"
                                               << "nana" << Ranges{{0, 2}, {2, 2}};
        // The e is at 6 and its accent at 7. The range takes in the accent, giving length 5 for a
        // word of four letters.
        QTest::newRow("decomposed text includes its mark")
            << "cafe" << QString("un cafe\u0301!") << Ranges{{3, 5}};
        QTest::newRow("full width text") << "fe"
                                         << "ＣＡＦＥ" << Ranges{{2, 2}};
        // The text folds to asss, with three hits for s. The first two both come from the ß at
        // index 1 and are reported as one range; the third is the s at index 2.
        QTest::newRow("expanded ß") << "s"
                                    << "aßs" << Ranges{{1, 1}, {2, 1}};
        QTest::newRow("surrogate pairs keep their indices") << "x"
                                                            << "😀x😀x" << Ranges{{2, 1}, {5, 1}};
    }
    void ranges() {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(Ranges, ranges);
        QCOMPARE(SearchQuery(typed).ranges(text), ranges);
    }

    void equality() {
        QCOMPARE(SearchQuery("Café  noir"), SearchQuery("CAFE\tNOIR"));
        // Equality compares the folded words in order. These two queries match the same texts and
        // are still different.
        QVERIFY(SearchQuery("noir café") != SearchQuery("café noir"));
        QCOMPARE(SearchQuery(" "), SearchQuery());
    }
};

BRINDLET_TEST(TestSearchQuery)
#include "tst_SearchQuery.moc"
