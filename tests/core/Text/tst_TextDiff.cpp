/*
 * Checks a line-based diff and its use for keeping a caret in place when a text is replaced from
 * outside the editor. TextDiff compares the old and new text, hunks lists the changed stretches,
 * and map turns an offset in the old text into one in the new.
 */
#include "TestRegistry.h"
#include "core/Text/TextDiff.h"

#include <QTest>

using namespace brindlet;

class TestTextDiff : public QObject {
    Q_OBJECT

private slots:
    // "|" marks the caret before and where it must be after.
    void theCaretStaysBesideItsText_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // The caret goes from 18 to 28, because the added lines "new\n" and "lines\n" are ten
        // characters long.
        QTest::newRow("lines added above") << "one\ntwo\nat the end|"
                                           << "one\nnew\nlines\ntwo\nat the end|";
        QTest::newRow("lines taken away above") << "one\ntwo\nthree\nend|"
                                                << "one\nend|";
        QTest::newRow("a change below") << "ab|c\nd\n"
                                        << "ab|c\nchanged\n";
        QTest::newRow("changes above and below") << "top\nmid|dle\nbottom\n"
                                                 << "added\ntop line\nmid|dle\nbottom changed\n";
        // The new line goes in exactly at the caret, which moves from 4 to 8 and so stays with the
        // line that followed it.
        QTest::newRow("at the start of a line added above") << "one\n|two\n"
                                                            << "one\nnew\n|two\n";
        QTest::newRow("in a changed line") << "one\nab|cd\nthree"
                                           << "one\nab|XYZ\nthree";
        // Within a changed line the caret keeps its column as far as the new line allows: column 4
        // becomes 1, the end of "x".
        QTest::newRow("in a line that got shorter") << "one\nabcd|\n"
                                                    << "one\nx|\n";
        QTest::newRow("a repeated line added") << "a\na\nb|\n"
                                               << "a\na\na\nb|\n";
        QTest::newRow("no change") << "same|\n"
                                   << "same|\n";
        QTest::newRow("emptied") << "gone|"
                                 << "|";
    }
    void theCaretStaysBesideItsText() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        // The marker's index is the caret offset only because the marker is removed before the
        // texts are compared.
        const qsizetype caret = before.indexOf(u'|');
        const qsizetype expected = after.indexOf(u'|');
        before.remove(caret, 1);
        after.remove(expected, 1);
        QCOMPARE(TextDiff(before, after).map(caret), expected);
    }

    // Far apart changes are found apart, and each stretch names where it came from and went.
    void hunks() {
        // Offsets count characters, but stretches cover whole lines with their line ends. Changing
        // b to X therefore removes 2 and inserts 2 at offset 2, and the added "f\n" is a pure
        // insertion at 10, the end of the old text.
        const TextDiff diff(QStringLiteral("a\nb\nc\nd\ne\n"), QStringLiteral("a\nX\nc\nd\ne\nf\n"));
        QCOMPARE(diff.hunks().size(), 2);
        QCOMPARE(diff.hunks()[0].from, 2);
        QCOMPARE(diff.hunks()[0].removed, 2);
        QCOMPARE(diff.hunks()[0].to, 2);
        QCOMPARE(diff.hunks()[0].inserted, 2);
        QCOMPARE(diff.hunks()[1].from, 10);
        QCOMPARE(diff.hunks()[1].removed, 0);
        QCOMPARE(diff.hunks()[1].inserted, 2);
    }
};

BRINDLET_TEST(TestTextDiff)
#include "tst_TextDiff.moc"
