/*
 * Checks the order in which files are listed, the word filter in front of it, and stopping early.
 * A fixture of four items is sorted by each key, and names() reduces the outcome to display names
 * for comparison. The same expected order has to come from sorting a whole list, from filtering
 * with an empty query and from inserting items one at a time, so the three ways cannot drift
 * apart.
 */
#include "TestRegistry.h"
#include "core/Files/FileSorting.h"
#include "core/Text/SearchQuery.h"

#include <QTest>

using namespace brindlet;

Q_DECLARE_METATYPE(brindlet::FileSortOrder)

namespace {

// Small second counts in UTC keep the dates easy to compare and independent of the machine's time
// zone.
QDateTime at(int seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

FileItem item(const QString& path, bool isDirectory, bool isPackage, std::optional<qint64> size,
              std::optional<QDateTime> modified, const QString& kind, std::optional<QDateTime> created = {},
              std::optional<QDateTime> added = {}) {
    FileItem::Values values;
    values.path = path;
    // The name is the last path component, so tests state the path alone.
    values.name = path.section(u'/', -1);
    values.isDirectory = isDirectory;
    values.isPackage = isPackage;
    values.size = size;
    values.modified = modified;
    values.created = created;
    values.added = added;
    values.kind = kind;
    return FileItem::make(values);
}

// The values are chosen to collide: two items share a modified date and a kind, one has no
// modified date, and one has both a created and an added date. The expected lists below depend on
// these exact numbers.
QList<FileItem> fixture() {
    return {item("/f/Zed", true, false, 4096, at(2), "Folder"),
            item("/f/Alpha.app", true, true, 5, std::nullopt, "Application"),
            item("/f/file 2", false, false, 0, at(1), "Text", at(5)),
            item("/f/File 10", false, false, 10, at(1), "Text", at(9), at(0))};
}

QStringList names(const QList<FileItem>& items) {
    QStringList names;
    for (const FileItem& item : items)
        names.append(item.displayName);
    return names;
}

} // namespace

class TestFileSorting : public QObject {
    Q_OBJECT

private slots:
    void sorted_data() {
        QTest::addColumn<FileSortOrder>("order");
        QTest::addColumn<QStringList>("expected");
        // Zed is the one real folder; Alpha.app is a package and sorts among the files. "file 2"
        // comes before "File 10" because digits compare as numbers and case is ignored.
        QTest::newRow("name, folders first") << FileSortOrder{FileSortKey::name, true, true}
                                             << QStringList{"Zed", "Alpha.app", "file 2", "File 10"};
        // Descending reverses the names within each group but leaves folders on top.
        QTest::newRow("name descending, folders still first")
            << FileSortOrder{FileSortKey::name, false, true}
            << QStringList{"Zed", "File 10", "file 2", "Alpha.app"};
        QTest::newRow("name, folders among files") << FileSortOrder{FileSortKey::name, true, false}
                                                   << QStringList{"Alpha.app", "file 2", "File 10", "Zed"};
        QTest::newRow("kind") << FileSortOrder{FileSortKey::kind, true, false}
                              << QStringList{"Alpha.app", "Zed", "file 2", "File 10"};
        QTest::newRow("date modified, undated last") << FileSortOrder{FileSortKey::dateModified, true, false}
                                                     << QStringList{"file 2", "File 10", "Zed", "Alpha.app"};
        // Reversing puts the undated item first, yet "file 2" and "File 10", both at second 1,
        // keep their ascending name order.
        QTest::newRow("date modified descending, ties by name")
            << FileSortOrder{FileSortKey::dateModified, false, false}
            << QStringList{"Alpha.app", "Zed", "file 2", "File 10"};
        // File 10 was added at 0, which counts even though it was created at 9. file 2 has no
        // added date and uses its created date, 5. The other two have neither and follow by name.
        QTest::newRow("date added, else created") << FileSortOrder{FileSortKey::dateAdded, true, false}
                                                  << QStringList{"File 10", "file 2", "Alpha.app", "Zed"};
        // Zed was given 4096, but a folder keeps no size, so it sorts below even the empty file:
        // none, 0, 5, 10.
        QTest::newRow("size, folders below zero bytes")
            << FileSortOrder{FileSortKey::size, true, false}
            << QStringList{"Zed", "file 2", "Alpha.app", "File 10"};
    }

    void sorted() {
        QFETCH(FileSortOrder, order);
        QFETCH(QStringList, expected);
        QCOMPARE(names(FileSorting::sorted(fixture(), order)), expected);
        QCOMPARE(names(*FileSorting::filteredAndSorted(fixture(), SearchQuery(), order, {})), expected);
        QList<FileItem> placed;
        for (const FileItem& item : fixture()) {
            const auto at =
                std::upper_bound(placed.begin(), placed.end(), item, [&](const auto& a, const auto& b) {
                    return FileSorting::goesBefore(a, b, order);
                });
            placed.insert(at, item);
        }
        QCOMPARE(names(placed), expected);
    }

    void sameNameByPath() {
        // The items start in the reverse of the expected order, so leaving ties untouched would
        // fail. The path breaks the tie upwards even though names are descending.
        const QList<FileItem> items{item("/b/Notes", false, false, 1, at(1), "Text"),
                                    item("/a/Notes", false, false, 1, at(1), "Text")};
        const auto sorted = FileSorting::sorted(items, {FileSortKey::name, false, true});
        QCOMPARE(sorted.first().path, QStringLiteral("/a/Notes"));
    }

    void filtered_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no words") << "" << QStringList{"Café", "file 2", "File 10"};
        // Each word must match, regardless of case: "file 2" has the first word but no 1.
        QTest::newRow("both words") << "FILE 1" << QStringList{"File 10"};
        QTest::newRow("accent") << "cafe" << QStringList{"Café"};
    }

    void filtered() {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        // Skipping two items leaves "file 2" and "File 10".
        QList<FileItem> items = fixture().mid(2);
        items.append(item("/f/Café", false, false, 1, at(1), "Text"));
        const auto kept = FileSorting::filteredAndSorted(items, SearchQuery(query), {}, [] { return false; });
        QCOMPARE(names(*kept), expected);
    }

    void cancelled_data() {
        QTest::addColumn<int>("answersBeforeCancel");
        // The count is how many times the callback says to carry on. It is tied to the fixture's
        // four items, so adding items can shift the stage a row reaches.
        QTest::newRow("while filtering") << 1;
        QTest::newRow("while sorting") << 5;
    }

    void cancelled() {
        QFETCH(int, answersBeforeCancel);
        int asked = 0;
        const auto result = FileSorting::filteredAndSorted(fixture(), SearchQuery(), {},
                                                           [&] { return ++asked > answersBeforeCancel; });
        QVERIFY(!result);
        // After the first yes the work must stop without asking again: with 1 answer before
        // cancelling, exactly 2 questions are asked.
        QCOMPARE(asked, answersBeforeCancel + 1);
    }
};

BRINDLET_TEST(TestFileSorting)
#include "tst_FileSorting.moc"
