/*
 * Checks how columns become the rows of a list and how a drag over those rows rearranges the
 * columns. A drag begins with start(), which gives nothing for an unknown page or group. It then
 * takes any number of move() calls with the pointer's top edge and the state of the Command key,
 * and offers its result through proposal(), rows() and slot(). One drag object keeps its state
 * between moves, so a row may list several steps. Columns and rows are written as short strings
 * for comparison.
 */
#include "TestRegistry.h"
#include "core/Pages/PageList.h"
#include "core/Pages/PageListDrag.h"

#include <QTest>

using namespace brindlet;

namespace {

PageEntry page(const QString& id) {
    return {id, QStringLiteral("example.com"), id, false, true};
}

// "X:a,b" is column X with pages a and b.
QList<PageColumn> columns(const QStringList& texts) {
    QList<PageColumn> list;
    for (const QString& text : texts) {
        const QStringList parts = text.split(u':');
        QList<PageEntry> pages;
        // Skipping empty parts makes "E:" a column without pages instead of one with a nameless
        // page.
        for (const QString& id : parts[1].split(u',', Qt::SkipEmptyParts))
            pages.append(page(id));
        list.append(PageColumn(parts[0], pages));
    }
    return list;
}

// The list in the same form; a new column id shows as "new".
QStringList shape(const QList<PageColumn>& list) {
    QStringList texts;
    for (const PageColumn& c : list) {
        QStringList ids;
        for (const PageEntry& p : c.pages)
            ids.append(p.id);
        // Generated ids differ from run to run, so any id of this form is shown as "new".
        const QString id = c.id.startsWith(u"c-") && c.id.size() == 10 ? QStringLiteral("new") : c.id;
        texts.append(id + u':' + ids.join(u','));
    }
    return texts;
}

// Each row as its id, a heading marked "#", a grouped page "+".
QStringList shape(const QList<PageListRow>& rows) {
    QStringList texts;
    for (const PageListRow& row : rows)
        texts.append(row.id() + QString(row.kind == PageListRow::Kind::heading ? "#"
                                        : row.grouped                          ? "+"
                                                                               : ""));
    return texts;
}

// Reports no height for any row, so the height passed to move() counts for all of them.
const PageListDrag::Heights unmeasured = [](const QString&) { return std::nullopt; };

// One pointer movement of a drag: top edge and whether Command is held.
struct Step {
    double top;
    bool command;
};

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestPageList : public QObject {
    Q_OBJECT

private slots:
    void rows_data() {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("rows");
        // A column with one page shows as a plain page, a larger one as a heading with its pages
        // below, and an empty one not at all.
        QTest::newRow("single, group, empty") << QStringList{"A:a", "G:b,c", "E:"} << QStringList{}
                                              << QStringList{"p:a", "g:G#", "p:b+", "p:c+"};
        // Being in the kept set gives K its heading despite its single page, but does not bring
        // the empty E into view.
        QTest::newRow("kept single") << QStringList{"A:a", "K:k", "E:"} << QStringList{"K", "E"}
                                     << QStringList{"p:a", "g:K#", "p:k+"};
    }
    void rows() {
        QFETCH(QStringList, columns);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, rows);
        // The fetched variable hides the helper function of the same name, hence the "::".
        const QList<PageListRow> made = PageList::rows(::columns(columns), QSet(kept.begin(), kept.end()));
        QCOMPARE(shape(made), rows);
        for (const PageListRow& row : made) {
            // Headings and single pages each start a column; only a page under a heading does not.
            QCOMPARE(row.inGroup(), row.kind == PageListRow::Kind::page && row.grouped);
            QCOMPARE(row.startsColumn(), !row.inGroup());
        }
    }

    void combining_data() {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<int>("row"); // index into the rows of "G:b,c,d"
        QTest::addColumn<int>("tab");
        // Dropping on the heading means the end of the group. A page from elsewhere gets 3, while
        // c counts as taken out first, which leaves two pages and the tab 2.
        QTest::newRow("heading, page from elsewhere") << "a" << 0 << 3;
        QTest::newRow("heading, page of the group") << "c" << 0 << 2;
        // Dropping on a page means the place right after it: b is at 0, so the answer is 1.
        QTest::newRow("first page") << "a" << 1 << 1;
        // A page dropped on itself goes to the end: without b the group is c,d, and its end is 2.
        QTest::newRow("onto itself") << "b" << 1 << 2;
    }
    void combining() {
        QFETCH(QString, dragged);
        QFETCH(int, row);
        QFETCH(int, tab);
        const QList<PageListRow> rows = PageList::rows(columns({"G:b,c,d"}), {});
        const PageColumns::ToGroup destination = PageList::combining(dragged, rows.at(row));
        QCOMPARE(destination.column, QStringLiteral("G"));
        QCOMPARE(destination.tab, tab);
    }

    void start_data() {
        QTest::addColumn<bool>("isGroup");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("slot"); // -1: no drag
        const QStringList list{"A:a", "B:b", "C:c", "D:d", "G:x,y", "Z:z"};
        // The slot is the place where the page would stand as a column. G is at index 4, so its
        // page y gets 5, just after the group.
        QTest::newRow("second page of a group") << false << "y" << 5;
        QTest::newRow("single page") << false << "d" << 3;
        QTest::newRow("group") << true << "G" << 4;
        QTest::newRow("unknown page") << false << "q" << -1;
        QTest::newRow("unknown group") << true << "Q" << -1;
    }
    void start() {
        QFETCH(bool, isGroup);
        QFETCH(QString, id);
        QFETCH(int, slot);
        const auto item = isGroup ? PageListDrag::Item::group(id) : PageListDrag::Item::page(id);
        const QList<PageColumn> list = columns({"A:a", "B:b", "C:c", "D:d", "G:x,y", "Z:z"});
        const auto drag = PageListDrag::start(item, list);
        QCOMPARE(drag.has_value(), slot >= 0);
        if (!drag)
            return;
        QCOMPARE(drag->slot(), slot);
        // Before the first move nothing is rearranged: y is still inside G although its slot is
        // already 5.
        QCOMPARE(drag->proposal(), list);
        QVERIFY(!drag->group());
    }

    void move_data() {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("dragged"); // a page, or "#" and a column id
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QStringList>("proposal");
        QTest::addColumn<QStringList>("rows");
        const QStringList groupThenSingle{"G:b,c", "D:d"};
        // With c lifted out, the heading takes 0-36, b 36-72 and D 72-108, so D's middle is at 90.
        // A top edge at exactly 90 has not passed it; 91, in the next row, has.
        QTest::newRow("top 90: right after the group")
            << groupThenSingle << "c" << QList<Step>{{90, false}} << QStringList{"G:b", "new:c", "D:d"}
            << QStringList{"g:G#", "p:b+", "p:c", "p:d"};
        QTest::newRow("top 91: after the single")
            << groupThenSingle << "c" << QList<Step>{{91, false}} << QStringList{"G:b", "D:d", "new:c"}
            << QStringList{"g:G#", "p:b+", "p:d", "p:c"};
        const QStringList three{"A:a", "B:b", "C:c"};
        // Without a, B takes 0-36 and C 36-72, with middles at 18 and 54. So 40 lies between them,
        // 55 is past both and 17 past neither.
        QTest::newRow("top 40: between")
            << three << "a" << QList<Step>{{40, false}} << QStringList{"B:b", "A:a", "C:c"}
            << QStringList{"p:b", "p:a", "p:c"};
        QTest::newRow("top 55: last") << three << "a" << QList<Step>{{55, false}}
                                      << QStringList{"B:b", "C:c", "A:a"} << QStringList{"p:b", "p:c", "p:a"};
        QTest::newRow("top 17: stays")
            << three << "a" << QList<Step>{{17, false}} << three << QStringList{"p:a", "p:b", "p:c"};
        // A dragged group leaves all its rows behind, so D begins at 0 and its middle is 18.
        QTest::newRow("group to the end")
            << QStringList{"G:b,c", "D:d"} << "#G" << QList<Step>{{40, false}} << QStringList{"D:d", "G:b,c"}
            << QStringList{"p:d", "g:G#", "p:b+", "p:c+"};
        // Rows: G heading 0-36, b 36-72, c 72-108, D 108-144; c's centre over nothing stays home.
        QTest::newRow("command over no row: home group")
            << QStringList{"G:b,c", "D:d"} << "c" << QList<Step>{{500, true}} << QStringList{"G:b,c", "D:d"}
            << QStringList{"g:G#", "p:b+", "p:c+", "p:d"};
        // The first step lies above all rows and joins the home group, as in the row before. Both
        // tops are above b's middle at 54, so c goes before b.
        QTest::newRow("command from the first call: ordered by top")
            << QStringList{"G:b,c", "D:d"} << "c" << QList<Step>{{-20, true}, {10, true}}
            << QStringList{"G:c,b", "D:d"} << QStringList{"g:G#", "p:c+", "p:b+", "p:d"};
        // At 40 the centre of a is at 58, over D at 36-72. The new group keeps the id D, and A
        // goes because it has no page left.
        QTest::newRow("command onto a single page: a group of two")
            << QStringList{"A:a", "D:d"} << "a" << QList<Step>{{40, true}} << QStringList{"D:a,d"}
            << QStringList{"g:D#", "p:a+", "p:d+"};
        // Under its new heading d lies at 36-72 with its middle at 54, so 40 puts a before d and
        // 60 after it.
        QTest::newRow("command onto a single page, lower: after it")
            << QStringList{"A:a", "D:d"} << "a" << QList<Step>{{40, true}, {60, true}} << QStringList{"D:d,a"}
            << QStringList{"g:D#", "p:d+", "p:a+"};
        // The top edge is the same, but without Command it is again measured against D's middle at
        // 18. The page returns under its old column id A, not a new one.
        QTest::newRow("command released: a column again")
            << QStringList{"A:a", "D:d"} << "a" << QList<Step>{{40, true}, {40, false}}
            << QStringList{"D:d", "A:a"} << QStringList{"p:d", "p:a"};
        QStringList full{"A:a", "F:" + QStringList{"f1",  "f2",  "f3",  "f4",  "f5",  "f6",  "f7",
                                                   "f8",  "f9",  "f10", "f11", "f12", "f13", "f14",
                                                   "f15", "f16", "f17", "f18", "f19", "f20"}
                                           .join(u',')};
        // F cannot take a 21st page, so the move counts as a plain one, and 50 is far above the
        // middle of so tall a group. The empty last list means that the rows are not compared.
        QTest::newRow("command onto a full group: a column")
            << full << "a" << QList<Step>{{50, true}} << QStringList{"A:a", full[1]} << QStringList{};
    }
    void move() {
        QFETCH(QStringList, columns);
        QFETCH(QString, dragged);
        QFETCH(QList<Step>, steps);
        QFETCH(QStringList, proposal);
        QFETCH(QStringList, rows);
        // "#" marks a column id, so one text column can describe both kinds of dragged item.
        const auto item = dragged.startsWith(u'#') ? PageListDrag::Item::group(dragged.mid(1))
                                                   : PageListDrag::Item::page(dragged);
        auto drag = PageListDrag::start(item, ::columns(columns));
        QVERIFY(drag);
        // All steps go to the same drag, each building on the one before, with 36 as the height of
        // every row.
        for (const Step& step : steps)
            drag->move(step.top, 36, step.command, unmeasured);
        QCOMPARE(shape(drag->proposal()), proposal);
        if (!rows.isEmpty())
            QCOMPARE(shape(drag->rows()), rows);
        // Holds for every row of the table: no proposal may contain a group above the limit,
        // whatever Command asked for.
        for (const PageColumn& column : drag->proposal())
            QVERIFY(column.pages.size() <= PageColumn::maximumPages);
    }

    void measuredHeights() {
        // A tall first row moves the boundary: the dragged page passes A only beyond A's middle.
        auto drag = PageListDrag::start(PageListDrag::Item::page("c"), columns({"A:a", "B:b", "C:c"}));
        QVERIFY(drag);
        // Heights are asked for by row id, "p:" before the page's id; rows without an answer use
        // the 36 passed to move().
        const PageListDrag::Heights heights = [](const QString& id) -> std::optional<double> {
            return id == u"p:a" ? std::optional(100.0) : std::nullopt;
        };
        // A is 100 tall with its middle at 50, and B follows at 100-136 with its middle at 118.
        // Coming from slot 2, c has passed B, but at exactly 50 it has not yet passed A.
        drag->move(50, 36, false, heights);
        QCOMPARE(drag->slot(), 1);
        // One unit higher the top edge is above A's middle, and c takes the first slot.
        drag->move(49, 36, false, heights);
        QCOMPARE(drag->slot(), 0);
        QCOMPARE(shape(drag->proposal()), (QStringList{"C:c", "A:a", "B:b"}));
    }
};

BRINDLET_TEST(TestPageList)
#include "tst_PageList.moc"
