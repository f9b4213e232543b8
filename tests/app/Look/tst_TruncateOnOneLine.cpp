/*
 * Checks that a label set up by truncateOnOneLine shows a long two-line text as one line cut with
 * an ellipsis when it is 80 pixels wide, while text() keeps the whole string.
 */
#include "TestRegistry.h"

#include "app/Kit/TruncateOnOneLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

using namespace brindlet;

class TestTruncateOnOneLine : public QObject {
    Q_OBJECT

private slots:
    void aNarrowLabelIsCutAtTheTailOnOneLine() {
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(&row);
        truncateOnOneLine(label);
        layout->addWidget(label);
        label->setText(QStringLiteral("A long first line of a clip\nand its second line"));
        row.resize(80, 20);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QCOMPARE(label->width(), 80);
        const QString shown = truncatedText(label);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(shown.startsWith(QStringLiteral("A long")));
        QVERIFY(!shown.contains(QLatin1Char('\n')));
        QVERIFY(label->text().endsWith(QStringLiteral("second line")));
        QVERIFY(!label->grab().isNull());

        row.resize(2000, 20);
        // With room for everything the line break shows as a space. The text is not set again, so
        // the shown text has to follow the width alone; the check retries until it does.
        QTRY_COMPARE(truncatedText(label), QStringLiteral("A long first line of a clip and its second line"));
    }
};

BRINDLET_TEST(TestTruncateOnOneLine)
#include "tst_TruncateOnOneLine.moc"
