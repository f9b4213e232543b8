/*
 * Checks column identities and how many columns fit side by side in a given width. The arrangement
 * splits the list in two: a leading part that is shown and the remainder that waits, both in their
 * original order. The rows concentrate on limits and on widths, minimums and spacings that are not
 * usable numbers.
 */
#include "TestRegistry.h"
#include "core/Columns/ColumnFit.h"
#include "core/Columns/ColumnID.h"

#include <QTest>
#include <limits>

using namespace brindlet;

class TestColumnFit : public QObject {
    Q_OBJECT

private slots:
    void builtInIdentities() {
        QCOMPARE(
            ColumnID::builtIn,
            (QList<ColumnID>{ColumnID(QStringLiteral("files")), ColumnID(QStringLiteral("notes")),
                             ColumnID(QStringLiteral("clipboard")), ColumnID(QStringLiteral("calendar"))}));
        QVERIFY(ColumnID(QStringLiteral("notes")).isBuiltIn());
        // Identities are case-sensitive, and an identity outside the fixed list is still a valid
        // value, merely not built in.
        QVERIFY(!ColumnID(QStringLiteral("Files")).isBuiltIn());
        QVERIFY(!ColumnID(QStringLiteral("page:c-1")).isBuiltIn());
        QCOMPARE(ColumnID::files.json(), JSONValue("files"));
        QCOMPARE(ColumnID::fromJson(JSONValue("files")), ColumnID::files);
        QVERIFY(!ColumnID::fromJson(JSONValue(5)));
    }

    void arrange_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<int>("shown");

        constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
        constexpr double kInf = std::numeric_limits<double>::infinity();
        // Spacing lies only between columns, so three need 3 * 160 + 2 * 8 = 496.
        QTest::newRow("all fit") << 3 << 500.0 << 160.0 << 8.0 << 3;
        QTest::newRow("width 499") << 3 << 499.0 << 160.0 << 8.0 << 3;
        // Two columns need 2 * 160 + 8 = 328, one more than this width.
        QTest::newRow("width 327") << 3 << 327.0 << 160.0 << 8.0 << 1;
        // A minimum of 20 would let all four fit, but it counts as 40, and 100 / 40 leaves room
        // for two.
        QTest::newRow("minimum raised to 40") << 4 << 100.0 << 20.0 << 0.0 << 2;
        // At least one column is shown however little room there is.
        QTest::newRow("negative width") << 3 << -50.0 << 160.0 << 8.0 << 1;
        QTest::newRow("NaN width counts as 0") << 3 << kNaN << 160.0 << 8.0 << 1;
        QTest::newRow("NaN minimum counts as 40") << 4 << 100.0 << kNaN << 0.0 << 2;
        QTest::newRow("NaN spacing") << 3 << 500.0 << 160.0 << kNaN << 1;
        // Minimum plus spacing is the divisor in the count. At 0, or at -60 in the next row, no
        // count can be derived and one column is shown.
        QTest::newRow("divisor zero") << 3 << 500.0 << 40.0 << -40.0 << 1;
        QTest::newRow("divisor negative") << 3 << 500.0 << 40.0 << -100.0 << 1;
        // An infinite width falls back to one column, while the huge finite width below is capped
        // at the number of columns.
        QTest::newRow("infinite width") << 3 << kInf << 160.0 << 8.0 << 1;
        QTest::newRow("huge width") << 3 << 1e300 << 160.0 << 8.0 << 3;
    }

    void arrange() {
        QFETCH(int, columns);
        QFETCH(double, width);
        QFETCH(double, minimum);
        QFETCH(double, spacing);
        QFETCH(int, shown);
        QList<ColumnID> ids;
        for (int i = 0; i < columns; ++i)
            ids.append(ColumnID(QString::number(i)));
        const ColumnFit::Result result = ColumnFit::arrange(ids, width, minimum, spacing);
        QCOMPARE(result.shown, ids.first(shown));
        QCOMPARE(result.waiting, ids.sliced(shown));
    }

    // The rule of showing at least one column does not apply to an empty list.
    void emptyList() { QCOMPARE(ColumnFit::arrange({}, 500, 160, 8), ColumnFit::Result{}); }
};

BRINDLET_TEST(TestColumnFit)
#include "tst_ColumnFit.moc"
