/*
 * Checks the arithmetic of dragging one item along a row of items with differing lengths: where
 * the slots begin, which slot the dragged item has reached, and how a new order is carried into a
 * list. Most tests come in pairs. Qt Test runs the _data slot first and then calls the slot of the
 * same name once per row. Column names and types must agree with the QFETCH lines, because a
 * mismatch shows only at run time.
 */
#include "TestRegistry.h"
#include "core/Text/Reordering.h"

#include <QTest>

using namespace brindlet;

using Lengths = QList<double>;

class TestReordering : public QObject {
    Q_OBJECT

private slots:
    void slotStarts_data() {
        QTest::addColumn<Lengths>("lengths");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<Lengths>("starts");
        // Each start is the one before it plus that item's length and the spacing: 10, then 10 +
        // 40 + 5 = 55, then 55 + 60 + 5 = 120. The last length affects no start.
        QTest::newRow("three items") << Lengths{40, 60, 20} << 10.0 << 5.0 << Lengths{10, 55, 120};
        QTest::newRow("no items") << Lengths{} << 10.0 << 5.0 << Lengths{};
        QTest::newRow("one item") << Lengths{40} << -3.0 << 5.0 << Lengths{-3};
    }
    void slotStarts() {
        QFETCH(Lengths, lengths);
        QFETCH(double, start);
        QFETCH(double, spacing);
        QFETCH(Lengths, starts);
        QCOMPARE(Reordering::slotStarts(lengths, start, spacing), starts);
    }

    // The position is the leading edge of the dragged item. Going forward, its trailing edge is
    // held against the middle of the next item; going back, its leading edge is held against the
    // middle of the previous one. The item moves only when the edge passes the middle, so touching
    // it changes nothing.
    void index_data() {
        QTest::addColumn<qsizetype>("dragged");
        QTest::addColumn<Lengths>("lengths");
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<qsizetype>("expected");
        const Lengths three{100, 100, 100};
        // The second item covers 100 to 200, so its middle is 150, and 49 + 100 = 149 falls short.
        // The values need qsizetype(...) and a decimal point because each one must have exactly
        // the type of its column.
        QTest::newRow("first, 49: trailing edge short of the middle")
            << qsizetype(0) << three << 49.0 << 0.0 << qsizetype(0);
        QTest::newRow("first, 50: exactly at the middle")
            << qsizetype(0) << three << 50.0 << 0.0 << qsizetype(0);
        QTest::newRow("first, 51") << qsizetype(0) << three << 51.0 << 0.0 << qsizetype(1);
        QTest::newRow("first, 151") << qsizetype(0) << three << 151.0 << 0.0 << qsizetype(2);
        QTest::newRow("first, far beyond the end") << qsizetype(0) << three << 900.0 << 0.0 << qsizetype(2);
        QTest::newRow("last, 150: exactly at the middle")
            << qsizetype(2) << three << 150.0 << 0.0 << qsizetype(2);
        QTest::newRow("last, 149") << qsizetype(2) << three << 149.0 << 0.0 << qsizetype(1);
        QTest::newRow("last, -10") << qsizetype(2) << three << -10.0 << 0.0 << qsizetype(0);
        QTest::newRow("middle, unmoved") << qsizetype(1) << three << 100.0 << 0.0 << qsizetype(1);
        // An index outside the list comes back as it is, without being clamped.
        QTest::newRow("index -1") << qsizetype(-1) << three << 0.0 << 0.0 << qsizetype(-1);
        QTest::newRow("index 3") << qsizetype(3) << three << 0.0 << 0.0 << qsizetype(3);
        QTest::newRow("no items") << qsizetype(0) << Lengths{} << 0.0 << 0.0 << qsizetype(0);
        QTest::newRow("one item") << qsizetype(0) << Lengths{50} << 500.0 << 0.0 << qsizetype(0);
        // A short item passing long ones carries its own length to each new slot.
        QTest::newRow("short past long")
            << qsizetype(0) << Lengths{10, 200, 200} << 211.0 << 0.0 << qsizetype(1);
        // Once past the first long item, the short one sits at 200 to 210 and the last item covers
        // 210 to 410, with its middle at 310. A trailing edge of 301 + 10 = 311 passes that; the
        // 221 of the row before does not.
        QTest::newRow("short past two long")
            << qsizetype(0) << Lengths{10, 200, 200} << 301.0 << 0.0 << qsizetype(2);
        QTest::newRow("long past short")
            << qsizetype(0) << Lengths{200, 10, 10} << 6.0 << 0.0 << qsizetype(1);
        QTest::newRow("with spacing") << qsizetype(0) << Lengths{100, 100} << 61.0 << 10.0 << qsizetype(1);
        QTest::newRow("with spacing, at the middle")
            << qsizetype(0) << Lengths{100, 100} << 60.0 << 10.0 << qsizetype(0);
        // Overlapping slots would swap back and forth; the move limit ends it.
        QTest::newRow("oscillating") << qsizetype(0) << Lengths{100, 100} << 25.0 << -50.0 << qsizetype(0);
    }
    void index() {
        QFETCH(qsizetype, dragged);
        QFETCH(Lengths, lengths);
        QFETCH(double, position);
        QFETCH(double, spacing);
        QFETCH(qsizetype, expected);
        QCOMPARE(Reordering::index(dragged, lengths, position, 0, spacing), expected);
    }

    void indexFollowsStart() {
        QCOMPARE(Reordering::index(0, {100, 100, 100}, 1051, 1000, 0), qsizetype(1));
        QCOMPARE(Reordering::index(0, {100, 100, 100}, 1049, 1000, 0), qsizetype(0));
    }

    void apply_data() {
        QTest::addColumn<QStringList>("subset");
        QTest::addColumn<QStringList>("full");
        QTest::addColumn<QStringList>("expected");
        // Only the places that held elements of the subset are filled again: a and c stood at 0
        // and 2, so c goes to 0 and a to 2, while x stays at 1.
        QTest::newRow("subset reordered")
            << QStringList{"c", "a"} << QStringList{"a", "x", "c"} << QStringList{"c", "x", "a"};
        QTest::newRow("repeated element in list")
            << QStringList{"a"} << QStringList{"a", "x", "a"} << QStringList{"a", "x", "a"};
        QTest::newRow("element not in list")
            << QStringList{"a", "z"} << QStringList{"a", "x"} << QStringList{"a", "x"};
        QTest::newRow("whole list") << QStringList{"b", "a"} << QStringList{"a", "b"}
                                    << QStringList{"b", "a"};
        QTest::newRow("empty subset") << QStringList{} << QStringList{"a", "b"} << QStringList{"a", "b"};
        QTest::newRow("empty list") << QStringList{"a"} << QStringList{} << QStringList{};
    }
    void apply() {
        QFETCH(QStringList, subset);
        QFETCH(QStringList, full);
        QFETCH(QStringList, expected);
        QCOMPARE(Reordering::apply(subset, full), expected);
    }

    void moving_data() {
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<qsizetype>("to");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("0 to 2") << qsizetype(0) << qsizetype(2) << QStringList{"b", "c", "a"};
        QTest::newRow("2 to 0") << qsizetype(2) << qsizetype(0) << QStringList{"c", "a", "b"};
        QTest::newRow("1 to 2") << qsizetype(1) << qsizetype(2) << QStringList{"a", "c", "b"};
        // The target is the index the item has afterwards, so 3 is out of range for three items
        // and does not mean "append".
        QTest::newRow("to 3") << qsizetype(0) << qsizetype(3) << QStringList{"a", "b", "c"};
        QTest::newRow("from 3") << qsizetype(3) << qsizetype(0) << QStringList{"a", "b", "c"};
        QTest::newRow("from -1") << qsizetype(-1) << qsizetype(0) << QStringList{"a", "b", "c"};
        QTest::newRow("1 to 1") << qsizetype(1) << qsizetype(1) << QStringList{"a", "b", "c"};
    }
    void moving() {
        QFETCH(qsizetype, from);
        QFETCH(qsizetype, to);
        QFETCH(QStringList, expected);
        // The qualification is needed: inside the class, plain moving would find this test slot
        // and not the function under test.
        QCOMPARE(brindlet::moving(QStringList{"a", "b", "c"}, from, to), expected);
    }
};

BRINDLET_TEST(TestReordering)
#include "tst_Reordering.moc"
