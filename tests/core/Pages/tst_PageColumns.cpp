/*
 * Checks the operations that rearrange pages among columns, each of which takes a list and returns
 * the changed one. Every row writes its lists as short strings: column() and columns() turn the
 * "before" strings into real columns, the operation runs, and shape() turns the result back into
 * strings to compare with "after". The input may leave out the selected page, but shape() always
 * writes it, so each expected column carries a "*".
 */
#include "TestRegistry.h"
#include "core/Pages/PageColumns.h"

#include <QTest>

using namespace brindlet;

using Operation = std::function<QList<PageColumn>(const QList<PageColumn>&)>;
// Allows a std::function as a column type, so that each row can bring its own operation.
Q_DECLARE_METATYPE(Operation)

namespace {

PageEntry page(const QString& id) {
    return {id, QStringLiteral("example.com"), id, false, true};
}

// "X:a,b" is column X with pages a and b, selecting the first unless "X:a,b*b".
PageColumn column(const QString& text) {
    // The text must contain a colon, because parts[1] is read directly.
    const QStringList parts = text.split(u':');
    const QStringList selection = parts[1].split(u'*');
    QList<PageEntry> pages;
    for (const QString& id : selection[0].split(u','))
        pages.append(page(id));
    // Without "*" no selection is passed, and the choice is left to PageColumn.
    return PageColumn(parts[0], pages, selection.size() > 1 ? std::optional(selection[1]) : std::nullopt);
}

QList<PageColumn> columns(const QStringList& texts) {
    QList<PageColumn> list;
    for (const QString& text : texts)
        list.append(column(text));
    return list;
}

// The list written back in the same form, new column ids as "new".
QStringList shape(const QList<PageColumn>& list) {
    QStringList texts;
    for (const PageColumn& c : list) {
        QStringList ids;
        for (const PageEntry& p : c.pages)
            ids.append(p.id);
        // New columns get an id that cannot be known beforehand, "c-" and eight more characters.
        // Ids in the tables must not have that form, or they would show as "new".
        const QString id = c.id.startsWith(u"c-") && c.id.size() == 10 ? QStringLiteral("new") : c.id;
        texts.append(id + u':' + ids.join(u',') + u'*' + c.selected);
    }
    return texts;
}

} // namespace

class TestPageColumns : public QObject {
    Q_OBJECT

private slots:
    void operations_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QStringList>("after");
        // The typed parameters turn the braced lists and the lambdas into the exact column types,
        // which << on a row could not work out by itself.
        auto row = [](const char* name, QStringList before, Operation op, QStringList after) {
            QTest::newRow(name) << before << op << after;
        };
        const QString X = QStringLiteral("X"), Y = QStringLiteral("Y");
        row("group onto itself", {"X:a", "Y:b,c"}, [=](auto& l) { return PageColumns::group(l, X, X); },
            {"X:a*a", "Y:b,c*b"});
        // The pages of X go to the end of Y, X disappears, and Y keeps its own selection.
        row("group", {"X:a", "Y:b,c*c"}, [=](auto& l) { return PageColumns::group(l, X, Y); }, {"Y:b,c,a*c"});
        // The first page stays in Y under the old id, and the others get columns of their own
        // right after it. Y selects p because q has left.
        row("ungroup", {"X:a", "Y:p,q,r*q"}, [=](auto& l) { return PageColumns::ungroup(l, Y); },
            {"X:a*a", "Y:p*p", "new:q*q", "new:r*r"});
        row("ungroup single", {"X:a"}, [=](auto& l) { return PageColumns::ungroup(l, X); }, {"X:a*a"});
        // With q gone the selection passes to r, the page that followed it, and the new column
        // stands directly after X.
        row("detach selected", {"X:p,q,r*q", "Y:b"},
            [](auto& l) { return PageColumns::detach(l, QStringLiteral("q")); },
            {"X:p,r*p", "new:q*q", "Y:b*b"});
        row("detach lone page", {"X:a"}, [](auto& l) { return PageColumns::detach(l, QStringLiteral("a")); },
            {"X:a*a"});
        row("last tab right", {"X:a,b,c"},
            [](auto& l) { return PageColumns::moveTab(l, QStringLiteral("c"), 1); }, {"X:a,b,c*a"});
        // A distance too large stops at the last place, and a stays selected while it moves.
        row("first tab by five", {"X:a,b,c"},
            [](auto& l) { return PageColumns::moveTab(l, QStringLiteral("a"), 5); }, {"X:b,c,a*a"});
        // The index is the place in the finished list: with X taken out, 2 is the end. Numbers
        // beyond either end, as in the next two rows, are limited to the nearest place.
        row("column to 2", {"X:a", "Y:b", "Z:c"}, [=](auto& l) { return PageColumns::moveColumn(l, X, 2); },
            {"Y:b*b", "Z:c*c", "X:a*a"});
        row("column to 99", {"X:a", "Y:b", "Z:c"}, [=](auto& l) { return PageColumns::moveColumn(l, X, 99); },
            {"Y:b*b", "Z:c*c", "X:a*a"});
        row("column to -3", {"X:a", "Y:b", "Z:c"},
            [](auto& l) { return PageColumns::moveColumn(l, QStringLiteral("Z"), -3); },
            {"Z:c*c", "X:a*a", "Y:b*b"});
        // A page alone in its column takes the column along, so the id Y survives. In the next row
        // X keeps a page, and b therefore needs a new column.
        row("only page to the front", {"X:a", "Y:b"},
            [](auto& l) { return PageColumns::place(l, QStringLiteral("b"), PageColumns::ToColumn{0}); },
            {"Y:b*b", "X:a*a"});
        row("tab out to a column", {"X:a,b*b", "Y:c"},
            [](auto& l) { return PageColumns::place(l, QStringLiteral("b"), PageColumns::ToColumn{1}); },
            {"X:a*a", "new:b*b", "Y:c*c"});
        row("only page into its own column", {"X:a", "Y:b"},
            [=](auto& l) {
                return PageColumns::place(l, QStringLiteral("a"), PageColumns::ToGroup{X, 0});
            },
            {"X:a*a", "Y:b*b"});
        row("into a group first", {"X:a", "Y:b,c"},
            [=](auto& l) {
                return PageColumns::place(l, QStringLiteral("a"), PageColumns::ToGroup{Y, 0});
            },
            {"Y:a,b,c*b"});
        row("into a group past the end", {"X:a", "Y:b,c"},
            [=](auto& l) {
                return PageColumns::place(l, QStringLiteral("a"), PageColumns::ToGroup{Y, 9});
            },
            {"Y:b,c,a*b"});
        // The tab index counts without the moved page: a leaves b,c and goes in at 1, giving
        // b,a,c. Unlike with moveTab(), the selection passes to b.
        row("within its group", {"X:a,b,c"},
            [=](auto& l) {
                return PageColumns::place(l, QStringLiteral("a"), PageColumns::ToGroup{X, 1});
            },
            {"X:b,a,c*b"});
    }
    void operations() {
        QFETCH(QStringList, before);
        QFETCH(Operation, operation);
        QFETCH(QStringList, after);
        QCOMPARE(shape(operation(columns(before))), after);
    }
};

BRINDLET_TEST(TestPageColumns)
#include "tst_PageColumns.moc"
