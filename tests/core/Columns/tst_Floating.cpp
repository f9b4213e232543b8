/*
 * Checks how detached columns are stored as JSON and remembered between uses. Rectangles are the
 * base: a floating column needs a valid frame and may have a screen, and the memory keeps frames,
 * screens and former layout trees by column. Reading drops single bad entries but refuses a map
 * that is too long. Writing is checked by reading the result back, and the setters must keep the
 * memory within the limits that reading enforces.
 */
#include "LayoutBuilders.h"
#include "TestRegistry.h"
#include "core/Columns/FloatingColumn.h"
#include "core/Columns/FloatingMemory.h"

#include <QTest>

using namespace brindlet;
using namespace brindlet::test;

class TestFloating : public QObject {
    Q_OBJECT

private slots:
    void rect_data() {
        QTest::addColumn<JSONValue>("json");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("plain") << parsed("[10, 20, 300, 400]") << true << QRectF(10, 20, 300, 400);
        // Entries that are not numbers are left out before counting, so five entries with one
        // string still give four numbers.
        QTest::newRow("non-number skipped")
            << parsed(R"([10, "a", 20, 300, 400])") << true << QRectF(10, 20, 300, 400);
        QTest::newRow("three numbers") << parsed("[10, 20, 300]") << false << QRectF();
        QTest::newRow("five numbers") << parsed("[10, 20, 300, 400, 5]") << false << QRectF();
        // Width and height must be above zero, or the rectangle is refused.
        QTest::newRow("zero width") << parsed("[10, 20, 0, 400]") << false << QRectF();
        QTest::newRow("negative height") << parsed("[10, 20, 300, -1]") << false << QRectF();
        QTest::newRow("just below the limit")
            << parsed("[999999.5, 0, 10, 10]") << true << QRectF(999999.5, 0, 10, 10);
        // The limit is exclusive in both directions: a coordinate of exactly 1000000 or -1000000
        // is refused, while 999999.5 is read.
        QTest::newRow("at the limit") << parsed("[1000000, 0, 10, 10]") << false << QRectF();
        QTest::newRow("at the negative limit") << parsed("[-1000000, 0, 10, 10]") << false << QRectF();
        QTest::newRow("object") << parsed(R"({"x": 1})") << false << QRectF();
    }

    void rect() {
        QFETCH(JSONValue, json);
        QFETCH(bool, reads);
        QFETCH(QRectF, expected);
        const auto rect = FloatingColumn::rect(json);
        QCOMPARE(rect.has_value(), reads);
        if (reads)
            QCOMPARE(*rect, expected);
        // A missing value is handled like an unreadable one, so callers can pass a JSON lookup
        // result directly.
        QVERIFY(!FloatingColumn::rect(std::nullopt));
    }

    void rectWrittenNormalized() {
        // A width of -5 from x = 10 covers 5 to 10, so it is written as x = 5, width 5. Written
        // unchanged, it would be refused on reading.
        QCOMPARE(FloatingColumn::rectJson(QRectF(10, 20, -5, 30)), parsed("[5, 20, 5, 30]"));
    }

    void column_data() {
        QTest::addColumn<JSONValue>("json");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<bool>("hasScreen");
        QTest::newRow("full")
            << parsed(R"({"column": "notes", "frame": [0, 0, 300, 400], "screen": [0, 0, 1440, 875]})")
            << true << true;
        QTest::newRow("no screen") << parsed(R"({"column": "notes", "frame": [0, 0, 300, 400]})") << true
                                   << false;
        // An unusable screen is dropped and the column survives, whereas a column without a frame
        // is refused entirely.
        QTest::newRow("empty screen")
            << parsed(R"({"column": "notes", "frame": [0, 0, 300, 400], "screen": [0, 0, 0, 0]})") << true
            << false;
        QTest::newRow("empty column")
            << parsed(R"({"column": "", "frame": [0, 0, 300, 400]})") << false << false;
        QTest::newRow("number column")
            << parsed(R"({"column": 5, "frame": [0, 0, 300, 400]})") << false << false;
        QTest::newRow("no frame") << parsed(R"({"column": "notes"})") << false << false;
        // The identity is one character over 128 while the frame is valid, so only its length can
        // cause the refusal.
        QTest::newRow("long column") << JSONValue(JSONValue::Object{{"column", JSONValue(QString(129, u'c'))},
                                                                    {"frame", parsed("[0, 0, 1, 1]")}})
                                     << false << false;
        QTest::newRow("empty object") << parsed("{}") << false << false;
    }

    void column() {
        QFETCH(JSONValue, json);
        QFETCH(bool, reads);
        QFETCH(bool, hasScreen);
        const auto column = FloatingColumn::fromJson(json);
        QCOMPARE(column.has_value(), reads);
        // The remaining checks dereference the column, so rows that must not read end here.
        if (!reads)
            return;
        QCOMPARE(column->screen.has_value(), hasScreen);
        QCOMPARE(FloatingColumn::fromJson(column->json()), column);
        // An absent screen leaves its key out of the JSON altogether.
        QCOMPARE(column->json()[QStringLiteral("screen")].has_value(), hasScreen);
    }

    void memoryRead() {
        // Each map has entries that must go. Frames lose the empty identity and the zero-sized
        // rectangle. Screens lose clipboard, which has no frame. Left loses notes, whose tree
        // lacks notes itself, and calendar, which is null.
        const auto memory = FloatingMemory::fromJson(parsed(R"({
            "frames": {"notes": [0, 0, 300, 400], "files": [1, 2, 300, 400], "": [0, 0, 1, 1], "bad": [0, 0, 0, 0]},
            "screens": {"notes": [0, 0, 1440, 875], "clipboard": [0, 0, 1440, 875]},
            "left": {
                "notes": {"split": "row", "children": [{"share": 1, "node": {"card": "files"}}, {"share": 1, "node": {"card": "calendar"}}]},
                "files": {"split": "row", "children": [{"share": 1, "node": {"card": "files"}}, {"share": 1, "node": {"card": "calendar"}}]},
                "calendar": null
            }
        })"));
        QVERIFY(memory);
        QCOMPARE(memory->frames.keys(), (QList<ColumnID>{col("files"), col("notes")}));
        QCOMPARE(memory->screens.keys(), (QList<ColumnID>{col("notes")}));
        QCOMPARE(memory->left.keys(), (QList<ColumnID>{col("files")}));
        // What survives the first reading must pass a second one unchanged.
        QCOMPARE(FloatingMemory::fromJson(memory->json()), memory);

        // A screen only has meaning beside a frame, so without frames none is kept.
        const auto noFrames =
            FloatingMemory::fromJson(parsed(R"({"frames": {}, "screens": {"notes": [0, 0, 10, 10]}})"));
        QVERIFY(noFrames && noFrames->screens.isEmpty());
        // The outer value must be an object. A wrong type for an inner map merely leaves that map
        // empty, as the next line shows.
        QVERIFY(!FloatingMemory::fromJson(parsed("[]")));
        QCOMPARE(FloatingMemory::fromJson(parsed(R"({"frames": 5})")), FloatingMemory{});
    }

    void memoryWrite() {
        // Frames and left are written even when empty, but screens only when there is one.
        QCOMPARE(FloatingMemory{}.json(), parsed(R"({"frames": {}, "left": {}})"));
        FloatingMemory memory;
        memory.setFrame(col("notes"), QRectF(0, 0, 300, 400), std::nullopt);
        QVERIFY(!memory.json()[QStringLiteral("screens")]);
        QCOMPARE(FloatingMemory::fromJson(memory.json()), memory);
        memory.setFrame(col("notes"), QRectF(0, 0, 300, 400), QRectF(0, 0, 1440, 875));
        QCOMPARE(memory.screens.value(col("notes")), QRectF(0, 0, 1440, 875));
        // Setting a frame without a screen also removes the screen remembered earlier, so a stale
        // one cannot be paired with the new frame.
        memory.setFrame(col("notes"), QRectF(0, 0, 300, 400), std::nullopt);
        QVERIFY(memory.screens.isEmpty());
        memory.setLeft(col("notes"), LayoutTree::row({col("files")}));
        QVERIFY(memory.left.isEmpty()); // a tree without the column is not its place
        memory.setLeft(col("notes"), LayoutTree::row({col("files"), col("notes")}));
        QCOMPARE(memory.left.size(), 1);
    }

    void memoryCap_data() {
        QTest::addColumn<QString>("map");
        QTest::newRow("frames") << "frames";
        QTest::newRow("screens") << "screens";
        QTest::newRow("left") << "left";
    }

    void memoryCap() {
        QFETCH(QString, map);
        JSONValue::Object entries;
        // The values are unusable on purpose: the limit counts raw entries before any are dropped.
        // 200 are accepted, and the next one makes the whole memory unreadable.
        for (int i = 0; i < 200; ++i)
            entries.insert(QStringLiteral("c%1").arg(i), JSONValue("bad"));
        QVERIFY(FloatingMemory::fromJson(JSONValue::Object{{map, JSONValue(entries)}}));
        entries.insert(QStringLiteral("one more"), JSONValue("bad"));
        QVERIFY(!FloatingMemory::fromJson(JSONValue::Object{{map, JSONValue(entries)}}));
    }

    void memoryStaysWithinLimits() {
        FloatingMemory memory;
        // Columns are added from oldest to newest, 50 more than fit, so c0 to c49 are pushed out
        // and c50 is the oldest left.
        for (int i = 0; i < 250; ++i) {
            const ColumnID column(QStringLiteral("c%1").arg(i));
            memory.setFrame(column, QRectF(0, 0, 10, 10), QRectF(0, 0, 100, 100));
            memory.setLeft(column, LayoutTree::row({column}));
        }
        QCOMPARE(memory.frames.size(), FloatingMemory::maximumEntries);
        QCOMPARE(memory.left.size(), FloatingMemory::maximumEntries);
        QVERIFY(!memory.frames.contains(col("c49")));
        QVERIFY(memory.frames.contains(col("c50")));
        // A full memory must still be readable, since reading refuses anything over the limit.
        QVERIFY(FloatingMemory::fromJson(memory.json()));

        // Only the listed columns stay, and frames, trees and the recency order shrink together.
        memory.keepWithinLimits({col("c100"), col("c249")});
        QCOMPARE(memory.frames.keys(), (QList<ColumnID>{col("c100"), col("c249")}));
        QCOMPARE(memory.left.keys(), (QList<ColumnID>{col("c100"), col("c249")}));
        QCOMPARE(memory.recency(), (QList<ColumnID>{col("c100"), col("c249")}));
    }
};

// The class has Q_OBJECT in a .cpp file, so its generated moc source has to be included after the
// class definition.
BRINDLET_TEST(TestFloating)
#include "tst_Floating.moc"
