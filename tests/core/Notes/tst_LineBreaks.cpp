/*
 * Checks that LineBreaks can turn a text's line breaks into "\n", remember what they were, and
 * write them back later. The remembered value is either uniform or a list with one entry per break
 * in text order. Normalizing produces it, carrying adapts it when the text is edited, and applying
 * uses it to restore the breaks. Where the list has no entry for a break, the main kind fills in,
 * which is why its tie rules affect the other results.
 */
#include "TestRegistry.h"

#include "core/Notes/LineBreaks.h"

#include <QTest>

using namespace brindlet;

namespace {

const QString lf = QStringLiteral("\n");
const QString crlf = QStringLiteral("\r\n");
const QString cr = QStringLiteral("\r");

} // namespace

// Needed for LineBreaks as a data column; the macro has to be used at global scope.
Q_DECLARE_METATYPE(brindlet::LineBreaks)

class TestLineBreaks : public QObject {
    Q_OBJECT

private slots:
    void normalizing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalized");
        QTest::addColumn<LineBreaks>("breaks");
        QTest::newRow("lf") << "a\nb"
                            << "a\nb" << LineBreaks::lf();
        // A text without breaks has nothing to remember and counts as "\n".
        QTest::newRow("no break") << "a"
                                  << "a" << LineBreaks::lf();
        // The pair "\r\n" is one break. Read as two, it would double the line count.
        QTest::newRow("crlf") << "a\r\nb\r\n"
                              << "a\nb\n"
                              << LineBreaks::uniform(crlf);
        QTest::newRow("cr") << "a\rb"
                            << "a\nb" << LineBreaks::uniform(cr);
        // Differing breaks are listed in the order they occur, so the position in the list
        // identifies the break.
        QTest::newRow("mixed") << "a\r\nb\nc\rd"
                               << "a\nb\nc\nd" << LineBreaks::mixed({crlf, lf, cr});
    }
    void normalizing() {
        QFETCH(QString, text);
        QFETCH(QString, normalized);
        QFETCH(LineBreaks, breaks);
        const auto result = LineBreaks::normalizing(text);
        QCOMPARE(result.text, normalized);
        QCOMPARE(result.breaks, breaks);
    }

    void main_data() {
        QTest::addColumn<LineBreaks>("breaks");
        QTest::addColumn<QString>("main");
        // One of each: the tie is settled by kind and not by who comes first, since "\r\n" leads
        // the list here. Together with the next row the order is "\n", then "\r", then "\r\n".
        QTest::newRow("tie goes to lf") << LineBreaks::mixed({crlf, lf, cr}) << lf;
        QTest::newRow("tie cr over crlf") << LineBreaks::mixed({crlf, cr}) << cr;
        QTest::newRow("most often") << LineBreaks::mixed({crlf, lf, crlf}) << crlf;
        QTest::newRow("empty list") << LineBreaks::mixed({}) << lf;
        QTest::newRow("uniform") << LineBreaks::uniform(cr) << cr;
    }
    void main() {
        QFETCH(LineBreaks, breaks);
        // This local hides the slot of the same name. The call below is not affected, because it
        // names a member of LineBreaks.
        QFETCH(QString, main);
        QCOMPARE(breaks.main(), main);
    }

    void applied_data() {
        QTest::addColumn<LineBreaks>("breaks");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("lf") << LineBreaks::lf() << "a\nb"
                            << "a\nb";
        QTest::newRow("crlf") << LineBreaks::uniform(crlf) << "a\nb\n"
                              << "a\r\nb\r\n";
        // The list has one entry for two breaks; the second takes the main kind, here also "\r\n".
        QTest::newRow("past the list takes main") << LineBreaks::mixed({crlf}) << "a\nb\nc"
                                                  << "a\r\nb\r\nc";
        // Uses the list and the text that the "mixed" row of normalizing expects, and gets that
        // row's original text back.
        QTest::newRow("mixed round trip") << LineBreaks::mixed({crlf, lf, cr}) << "a\nb\nc\nd"
                                          << "a\r\nb\nc\rd";
    }
    void applied() {
        QFETCH(LineBreaks, breaks);
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(breaks.applied(text), written);
    }

    void carried_data() {
        QTest::addColumn<LineBreaks>("breaks");
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<LineBreaks>("carried");
        const LineBreaks twoKinds = LineBreaks::mixed({crlf, lf});
        QTest::newRow("uniform unchanged") << LineBreaks::uniform(cr) << "a"
                                           << "a\nb" << LineBreaks::uniform(cr);
        // Two breaks become three. The list ties at one "\r\n" and one "\n", so its main kind is
        // "\n", and the result holds "\n" twice.
        QTest::newRow("line inserted") << twoKinds << "a\nb\nc"
                                       << "a\nX\nb\nc" << LineBreaks::mixed({crlf, lf, lf});
        // One break is left, and a list with a single kind is expected back as uniform.
        QTest::newRow("last line removed") << twoKinds << "a\nb\nc"
                                           << "a\nb" << LineBreaks::uniform(crlf);
        QTest::newRow("same count keeps places") << twoKinds << "a\nb\nc"
                                                 << "x\ny\nz" << twoKinds;
        // No break is left to carry, so the main kind remains, which is "\n" by the tie rule.
        QTest::newRow("single line") << twoKinds << "a\nb\nc"
                                     << "abc" << LineBreaks::uniform(lf);
        // The break of the removed line goes with it: "\r" is dropped and the later lines keep
        // theirs. Cutting the list at its end would wrongly leave "\r", "\r\n".
        QTest::newRow("first line removed") << LineBreaks::mixed({cr, crlf, lf}) << "a\nb\nc\nd"
                                            << "b\nc\nd" << LineBreaks::mixed({crlf, lf});
    }
    void carried() {
        QFETCH(LineBreaks, breaks);
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(LineBreaks, carried);
        QCOMPARE(breaks.carried(oldText, newText), carried);
    }
};

BRINDLET_TEST(TestLineBreaks)
#include "tst_LineBreaks.moc"
