/*
 * Checks two TabOrder functions: moved() relocates one item of a list, and target() turns the
 * middle of a moving tab into the slot it should take. Qt Test runs each test slot once per row of
 * the matching _data slot, and QFETCH finds the values by column name. In both functions, first is
 * the lowest index a move may reach.
 */
#include "TestRegistry.h"
#include "core/Columns/TabOrder.h"

#include <QStringList>
#include <QTest>

using namespace brindlet;

class TestTabOrder : public QObject {
    Q_OBJECT

private slots:
    void moved_data() {
        QTest::addColumn<QStringList>("items");
        // Row values must have exactly the column's type, so integers are wrapped in qsizetype();
        // a bare 3 would be an int and stop the test.
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<qsizetype>("to");
        QTest::addColumn<qsizetype>("first");
        QTest::addColumn<QStringList>("expected");
        const QStringList abcd{"a", "b", "c", "d"};
        const QStringList abc{"a", "b", "c"};
        QTest::newRow("target raised to first")
            << abcd << qsizetype(3) << qsizetype(0) << qsizetype(1) << QStringList{"a", "d", "b", "c"};
        // from 0 lies below first 1, so the item is pinned and the list comes back unchanged.
        QTest::newRow("pinned never moves") << abcd << qsizetype(0) << qsizetype(2) << qsizetype(1) << abcd;
        QTest::newRow("past the end lands last")
            << abc << qsizetype(1) << qsizetype(9) << qsizetype(0) << QStringList{"a", "c", "b"};
        QTest::newRow("from past the end") << abc << qsizetype(5) << qsizetype(0) << qsizetype(0) << abc;
        QTest::newRow("from negative") << abc << qsizetype(-1) << qsizetype(0) << qsizetype(0) << abc;
        QTest::newRow("same place") << abc << qsizetype(2) << qsizetype(2) << qsizetype(0) << abc;
        // to is an index in the finished list: b leaves 1 and ends at 2, behind c.
        QTest::newRow("forward") << abcd << qsizetype(1) << qsizetype(2) << qsizetype(1)
                                 << QStringList{"a", "c", "b", "d"};
        QTest::newRow("empty") << QStringList{} << qsizetype(0) << qsizetype(0) << qsizetype(0)
                               << QStringList{};
    }
    void moved() {
        QFETCH(QStringList, items);
        QFETCH(qsizetype, from);
        QFETCH(qsizetype, to);
        QFETCH(qsizetype, first);
        QFETCH(QStringList, expected);
        QCOMPARE(TabOrder::moved(items, from, to, first), expected);
    }

    void target_data() {
        QTest::addColumn<QList<double>>("widths");
        QTest::addColumn<qsizetype>("moving");
        QTest::addColumn<double>("middle");
        QTest::addColumn<qsizetype>("first");
        QTest::addColumn<qsizetype>("expected");
        const QList<double> three{100, 50, 50};
        // Without the moving 50, the widths 100 and 50 remain, so its middle could be at 25, 125
        // or 175; 30 is nearest to 25, slot 0.
        QTest::newRow("nearest slot") << three << qsizetype(2) << 30.0 << qsizetype(0) << qsizetype(0);
        QTest::newRow("never before first") << three << qsizetype(2) << 30.0 << qsizetype(1) << qsizetype(1);
        // 75 is 50 away from both 25 and 125.
        QTest::newRow("tie takes the lower") << three << qsizetype(2) << 75.0 << qsizetype(0) << qsizetype(0);
        QTest::newRow("far right") << three << qsizetype(0) << 500.0 << qsizetype(0) << qsizetype(2);
        QTest::newRow("one tab") << QList<double>{80} << qsizetype(0) << 1234.0 << qsizetype(0)
                                 << qsizetype(0);
        QTest::newRow("moving out of range") << three << qsizetype(3) << 30.0 << qsizetype(1) << qsizetype(1);
        // first comes back as it is, even past the last slot, so a caller can't take the result
        // for a valid index.
        QTest::newRow("first beyond the slots")
            << three << qsizetype(0) << 30.0 << qsizetype(7) << qsizetype(7);
    }
    void target() {
        QFETCH(QList<double>, widths);
        QFETCH(qsizetype, moving);
        QFETCH(double, middle);
        QFETCH(qsizetype, first);
        QFETCH(qsizetype, expected);
        QCOMPARE(TabOrder::target(widths, moving, middle, first), expected);
    }
};

BRINDLET_TEST(TestTabOrder)
#include "tst_TabOrder.moc"
