/*
 * Checks when a set of letter pairs can rule a word out: false means the text lacks one of its
 * pairs, true only that it may occur. Text and word are both folded first, so "brulee" finds
 * "brûlée".
 */
#include "TestRegistry.h"
#include "core/Text/BigramSet.h"
#include "core/Text/SearchQuery.h"

#include <QTest>

using namespace brindlet;

class TestBigramSet : public QObject {
    Q_OBJECT

private slots:
    void wordsOfTheTextMayOccur_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("may");
        const QString text = QStringLiteral("Café and crème brûlée, a walk by the harbour");
        QTest::newRow("a word of the text") << text << "harbour" << true;
        QTest::newRow("folded like the text") << text << "brulee" << true;
        QTest::newRow("a pair the text lacks") << text << "zq" << false;
        // A single unit forms no pair, so it cannot be ruled out although the text has no z.
        QTest::newRow("one unit") << text << "z" << true;
        QTest::newRow("no text: anything") << QString() << "zq" << true;
    }
    void wordsOfTheTextMayOccur() {
        QFETCH(QString, text);
        QFETCH(QString, word);
        QFETCH(bool, may);
        // A null text selects the default set, which rules nothing out.
        const BigramSet set = text.isNull() ? BigramSet() : BigramSet::of(SearchQuery::fold(text));
        QCOMPARE(set.mayContain(SearchQuery::fold(word)), may);
    }
};

BRINDLET_TEST(TestBigramSet)
#include "tst_BigramSet.moc"
