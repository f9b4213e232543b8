/*
 * Checks how layouts are written to JSON and read back, first for a single LayoutTree and then for
 * LayoutArrangements, which keeps one tree for each set of columns. Reading a tree is all or
 * nothing: a broken node or a passed limit refuses the whole tree, while shares that merely do not
 * add up to 1 are scaled. A collection of trees is more lenient and drops single bad entries, but
 * refuses too many of them. The last tests follow which entries are discarded when the collection
 * is full, which depends on the order they were stored in.
 */
#include "LayoutBuilders.h"
#include "TestRegistry.h"
#include "core/Columns/LayoutArrangements.h"
#include "core/Columns/LayoutMode.h"
#include "core/Columns/LayoutTree.h"

#include <QTest>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// A card nested inside depth splits of alternating axes, each split holding one more card so it
// does not collapse.
JSONValue nested(int depth) {
    JSONValue node = JSONValue::Object{{"card", JSONValue("leaf")}};
    // Builds from the inside out, so level 1 ends up as the root. For a depth of 2 the leaf first
    // joins card 2 in a stack, and that stack then joins card 1 in a row.
    for (int level = depth; level > 0; --level) {
        const char* axis = level % 2 ? "row" : "stack";
        JSONValue::Array children{
            JSONValue::Object{{"share", JSONValue(0.5)},
                              {"node", JSONValue::Object{{"card", JSONValue(QString::number(level))}}}},
            JSONValue::Object{{"share", JSONValue(0.5)}, {"node", node}},
        };
        node = JSONValue::Object{{"split", JSONValue(axis)}, {"children", JSONValue(children)}};
    }
    return node;
}

// The cards are named by their number because a column may occur only once in a tree; equal names
// would be refused for that and not for their count.
JSONValue cardsRow(int count) {
    JSONValue::Array children;
    for (int i = 0; i < count; ++i)
        children.append(JSONValue::Object{
            {"share", JSONValue(1)}, {"node", JSONValue::Object{{"card", JSONValue(QString::number(i))}}}});
    return JSONValue::Object{{"split", JSONValue("row")}, {"children", JSONValue(children)}};
}

} // namespace

class TestLayoutJSON : public QObject {
    Q_OBJECT

private slots:
    void roundTrip() {
        QCOMPARE(LayoutTree{}.json(), JSONValue());
        // A tree that was read but is empty differs from one that was refused: the first is an
        // optional holding an empty tree, the second an empty optional.
        QCOMPARE(LayoutTree::fromJson(JSONValue()), LayoutTree{});

        const LayoutTree tree = LayoutTree::row({col("notes"), col("clipboard")});
        const JSONValue expected =
            parsed(R"({"split": "row", "children": [{"share": 0.5, "node": {"card": "notes"}},
                                              {"share": 0.5, "node": {"card": "clipboard"}}]})");
        QCOMPARE(tree.json(), expected);
        QCOMPARE(LayoutTree::fromJson(expected), tree);

        const LayoutTree deep =
            treeOf(rowOf({child(card("notes"), 0.5),
                          child(stackOf({child(card("files"), 0.5), child(card("calendar"), 0.5)}), 0.5)}));
        QCOMPARE(LayoutTree::fromJson(deep.json()), deep);
    }

    void read_data() {
        QTest::addColumn<JSONValue>("json");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<LayoutTree>("expected");
        const LayoutTree none;
        // The shares add up to 8, so they become 2 / 8 = 0.25 and 6 / 8 = 0.75.
        QTest::newRow("shares scaled")
            << parsed(R"({"split": "row", "children": [{"share": 2, "node": {"card": "a"}},
                                                    {"share": 6, "node": {"card": "b"}}]})")
            << true << treeOf(rowOf({child(card("a"), 0.25), child(card("b"), 0.75)}));
        QTest::newRow("one child")
            << parsed(R"({"split": "stack", "children": [{"share": 1, "node": {"card": "a"}}]})") << true
            << treeOf(card("a"));
        // The expected tree is read from the same value, so this row pins the limit and not the
        // shape. value_or() keeps a refusal from breaking the table while it is being built;
        // read() then reports it.
        QTest::newRow("64 children") << cardsRow(64) << true
                                     << LayoutTree::fromJson(cardsRow(64)).value_or(none);
        QTest::newRow("65 children") << cardsRow(65) << false << none;
        QTest::newRow("no children") << parsed(R"({"split": "row", "children": []})") << false << none;
        QTest::newRow("negative share")
            << parsed(R"({"split": "row", "children": [{"share": -1, "node": {"card": "a"}},
                                                     {"share": 1, "node": {"card": "b"}}]})")
            << false << none;
        // The sum of 2e308 is beyond the double range, yet each share alone is finite and valid,
        // so they have to be scaled without overflowing.
        QTest::newRow("huge share")
            << parsed(R"({"split": "row", "children": [{"share": 1e308, "node": {"card": "a"}},
                                                 {"share": 1e308, "node": {"card": "b"}}]})")
            << true << LayoutTree::row({col("a"), col("b")});
        QTest::newRow("string share")
            << parsed(R"({"split": "row", "children": [{"share": "0.5", "node": {"card": "a"}},
                                                   {"share": 0.5, "node": {"card": "b"}}]})")
            << false << none;
        QTest::newRow("child without node") << parsed(R"({"split": "row", "children": [{"share": 0.5},
                                                         {"share": 0.5, "node": {"card": "b"}}]})")
                                            << false << none;
        QTest::newRow("empty card") << parsed(R"({"card": ""})") << false << none;
        QTest::newRow("card of 128") << JSONValue(JSONValue::Object{{"card", JSONValue(QString(128, u'x'))}})
                                     << true << treeOf(LayoutNode::makeCard(ColumnID(QString(128, u'x'))));
        QTest::newRow("card of 129") << JSONValue(JSONValue::Object{{"card", JSONValue(QString(129, u'x'))}})
                                     << false << none;
        // 128 user-perceived characters of two code units each still read.
        const QString wide = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(128);
        // In UTF-16 this string has a size() of 256, so the limit of 128 cannot be a plain check
        // of QString::size().
        QTest::newRow("card of 128 wide characters")
            << JSONValue(JSONValue::Object{{"card", JSONValue(wide)}}) << true
            << treeOf(LayoutNode::makeCard(ColumnID(wide)));
        // The split has no children and would be refused by itself. It reads because a usable card
        // settles the node before the split is looked at.
        QTest::newRow("card wins over split")
            << parsed(R"({"card": "notes", "split": "row"})") << true << treeOf(card("notes"));
        // A card that is not a string is passed over instead of refusing the node, so the split
        // beside it still counts.
        QTest::newRow("bad card falls through to split")
            << parsed(R"({"card": 5, "split": "row", "children": [{"share": 1, "node": {"card": "a"}},
                         {"share": 1, "node": {"card": "b"}}]})")
            << true << LayoutTree::row({col("a"), col("b")});
        // Columns are found by their identity, so a tree holding one of them twice is refused as a
        // whole.
        QTest::newRow("column twice")
            << parsed(R"({"split": "row", "children": [{"share": 1, "node": {"card": "notes"}},
                                                   {"share": 1, "node": {"card": "notes"}}]})")
            << false << none;
        QTest::newRow("empty object") << parsed("{}") << false << none;
        QTest::newRow("not an object") << parsed("[1]") << false << none;
        // A known axis with a single child would collapse to the card, but the axis is checked all
        // the same.
        QTest::newRow("unknown axis")
            << parsed(R"({"split": "grid", "children": [{"share": 1, "node": {"card": "a"}}]})") << false
            << none;
        // The leaf lies under 31 splits here and under 32 in the next row, which is one too deep.
        QTest::newRow("depth 31") << nested(31) << true << LayoutTree::fromJson(nested(31)).value_or(none);
        QTest::newRow("depth 32") << nested(32) << false << none;
    }

    void read() {
        QFETCH(JSONValue, json);
        QFETCH(bool, reads);
        QFETCH(LayoutTree, expected);
        const auto tree = LayoutTree::fromJson(json);
        // A failed QCOMPARE returns from the test, so below this line reads also tells whether the
        // optional holds a tree and may be dereferenced.
        QCOMPARE(tree.has_value(), reads);
        if (reads) {
            QVERIFY(!tree->isEmpty());
            QVERIFY2(nearlyEqual(*tree, expected), qPrintable(describe(*tree)));
        }
    }

    void layoutMode() {
        QCOMPARE(allCases<LayoutMode>(), (QList<LayoutMode>{LayoutMode::columns, LayoutMode::free}));
        QCOMPARE(rawValue(LayoutMode::free), QStringLiteral("free"));
        QCOMPARE(enumFromRawValue<LayoutMode>(u"columns"), LayoutMode::columns);
        // Raw names match only in their exact case.
        QVERIFY(!enumFromRawValue<LayoutMode>(u"Free"));
    }

    void arrangementKey() {
        // The key joins the sorted names, so the order in which the columns are given does not
        // matter. Sorting goes by character code, which puts the capital F before the lower-case
        // c.
        QCOMPARE(LayoutArrangements::key({col("calendar"), col("Files"), col("notes")}),
                 QStringLiteral("Files|calendar|notes"));
        QCOMPARE(LayoutArrangements::key({col("notes"), col("files")}),
                 LayoutArrangements::key({col("files"), col("notes")}));
        QCOMPARE(LayoutArrangements::key({}), QString());
    }

    void arrangementsRead() {
        // An entry stays only if its tree holds exactly the columns its key names. "notes" holds
        // files, "calendar" holds no column and "clipboard" cannot be read, so these three go
        // while the rest of the object is still accepted.
        const JSONValue value = parsed(R"({
            "files|notes": {"split": "row", "children": [{"share": 1, "node": {"card": "notes"}}, {"share": 1, "node": {"card": "files"}}]},
            "notes": {"card": "files"},
            "": null,
            "calendar": null,
            "clipboard": {"card": ""}
        })");
        const auto arrangements = LayoutArrangements::fromJson(value);
        QVERIFY(arrangements);
        QCOMPARE(arrangements->trees.keys(), (QStringList{QString(), QStringLiteral("files|notes")}));
        QCOMPARE(arrangements->trees.value(QString()), LayoutTree{});
        // The key is sorted but the tree is not: notes was written first and must still come
        // first.
        QCOMPARE(arrangements->tree({col("files"), col("notes")}),
                 LayoutTree::row({col("notes"), col("files")}));
        QCOMPARE(LayoutArrangements::fromJson(arrangements->json()), arrangements);

        QVERIFY(!LayoutArrangements::fromJson(parsed("[]")));
        QCOMPARE(LayoutArrangements::fromJson(parsed("{}")), LayoutArrangements{});
    }

    void arrangementsCap() {
        JSONValue::Object object;
        for (int i = 0; i < 500; ++i)
            object.insert(QStringLiteral("c%1").arg(i),
                          JSONValue::Object{{"card", JSONValue(QStringLiteral("c%1").arg(i))}});
        QCOMPARE(LayoutArrangements::fromJson(object)->trees.size(), 500);
        // A null under this key would be dropped anyway, like "calendar" in the test above. The
        // limit counts the entries as written, so the 501st still refuses the whole object.
        object.insert(QStringLiteral("x"), JSONValue());
        QVERIFY(!LayoutArrangements::fromJson(object));
    }

    void arrangementsStayWithinLimits() {
        LayoutArrangements arrangements;
        // 600 sets are stored and 500 may stay, so the first hundred, c0 to c99, are pushed out
        // one by one.
        for (int i = 0; i < 600; ++i)
            arrangements.setTree({ColumnID(QStringLiteral("c%1").arg(i))},
                                 treeOf(LayoutNode::makeCard(ColumnID(QStringLiteral("c%1").arg(i)))));
        QCOMPARE(arrangements.trees.size(), LayoutArrangements::maximumEntries);
        QVERIFY(!arrangements.trees.contains(QStringLiteral("c99"))); // the oldest went
        QVERIFY(arrangements.trees.contains(QStringLiteral("c100")));
        QVERIFY(arrangements.trees.contains(QStringLiteral("c599")));
        QVERIFY(LayoutArrangements::fromJson(arrangements.json()));

        // Storing an old set again makes it the most recent.
        arrangements.setTree({col("c100")}, treeOf(card("c100")));
        // c100 was the oldest entry until it was stored again. Adding one more set therefore
        // pushes out c101, the next oldest.
        arrangements.setTree({col("new")}, treeOf(card("new")));
        QVERIFY(arrangements.trees.contains(QStringLiteral("c100")));
        QVERIFY(!arrangements.trees.contains(QStringLiteral("c101")));
        // recency() runs from the oldest to the newest.
        QCOMPARE(arrangements.recency().last(), QStringLiteral("new"));

        // Storing no tree for a set removes its entry, unlike storing an empty tree.
        arrangements.setTree({col("new")}, std::nullopt);
        QVERIFY(!arrangements.trees.contains(QStringLiteral("new")));
    }

    void arrangementsDropMissingColumns() {
        LayoutArrangements arrangements;
        arrangements.setTree({col("files"), col("page:c-gone")},
                             LayoutTree::row({col("files"), col("page:c-gone")}));
        arrangements.setTree({col("files"), col("notes")}, LayoutTree::row({col("files"), col("notes")}));
        // Goes straight into the map, past setTree(), so the order of use has not been told about
        // this entry; keepWithinLimits() must keep it nonetheless.
        arrangements.trees.insert(QString(), LayoutTree{});
        // The argument lists the columns that still exist. An entry naming any other column goes,
        // even though the collection is far from full.
        arrangements.keepWithinLimits({col("files"), col("notes")});
        QCOMPARE(arrangements.trees.keys(), (QStringList{QString(), QStringLiteral("files|notes")}));

        // Read entries are older than stored ones and are dropped first, in key order.
        JSONValue::Object object;
        // The numbers are padded to three digits so that key order is also number order; unpadded,
        // c10 would sort before c2. That makes c000 the first to go.
        for (int i = 0; i < 500; ++i)
            object.insert(
                QStringLiteral("c%1").arg(i, 3, 10, QChar(u'0')),
                JSONValue::Object{{"card", JSONValue(QStringLiteral("c%1").arg(i, 3, 10, QChar(u'0')))}});
        auto read = *LayoutArrangements::fromJson(object);
        // The 500 entries read fill the collection exactly, so this one pushes out a single entry.
        read.setTree({col("z")}, treeOf(card("z")));
        QCOMPARE(read.trees.size(), 500);
        QVERIFY(!read.trees.contains(QStringLiteral("c000")));
        QVERIFY(read.trees.contains(QStringLiteral("z")));
    }
};

BRINDLET_TEST(TestLayoutJSON)
#include "tst_LayoutJSON.moc"
