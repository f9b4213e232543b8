/*
 * Pins down what FileItem derives from raw Values, how two items compare, and how kinds and cloud
 * states turn into text and back. Items are built through FileItem::make from made-up paths, so no
 * file has to exist.
 */
#include "TestRegistry.h"
#include "core/Files/FileItem.h"

#include <QTest>

using namespace brindlet;

class TestFileItem : public QObject {
    Q_OBJECT

private slots:
    void make_data() {
        QTest::addColumn<bool>("isDirectory");
        QTest::addColumn<bool>("isPackage");
        QTest::addColumn<bool>("keepsSize");
        QTest::newRow("file") << false << false << true;
        QTest::newRow("folder") << true << false << false;
        // A package is a directory that behaves like a file: it keeps its size and isFolder() is
        // false.
        QTest::newRow("package") << true << true << true;
    }

    void make() {
        QFETCH(bool, isDirectory);
        QFETCH(bool, isPackage);
        QFETCH(bool, keepsSize);
        FileItem::Values values;
        values.path = QStringLiteral("/a/b");
        values.name = QStringLiteral("b");
        values.isDirectory = isDirectory;
        values.isPackage = isPackage;
        // The size is given in all three rows, so a missing one afterwards means make() dropped
        // it, as it does for a plain folder.
        values.size = 12;
        const FileItem item = FileItem::make(values);
        QCOMPARE(item.displayName, QStringLiteral("b"));
        QCOMPARE(item.size.has_value(), keepsSize);
        QCOMPARE(item.isFolder(), isDirectory && !isPackage);
    }

    void kind() {
        QCOMPARE(FileItem::kindOfType(std::nullopt), QString());
        QCOMPARE(FileItem::kindOfType(QStringLiteral("no/such-type")), QString());
        // The wording is left open; the test asks for some text, and for the same text on a second
        // call.
        QVERIFY(!FileItem::kindOfType(QStringLiteral("text/plain")).isEmpty());
        QCOMPARE(FileItem::kindOfType(QStringLiteral("text/plain")),
                 FileItem::kindOfType(QStringLiteral("text/plain")));
    }

    void equality() {
        FileItem::Values values;
        values.path = QStringLiteral("/a/b");
        values.name = QStringLiteral("b");
        values.modified = QDateTime::fromSecsSinceEpoch(5, Qt::UTC);
        const FileItem item = FileItem::make(values);
        FileItem other = item;
        QCOMPARE(other, item);
        // Equal items must hash alike for hashed containers to work. Unequal items may share a
        // hash, so that is not checked below.
        QCOMPARE(qHash(other), qHash(item));
        other.modified = QDateTime::fromSecsSinceEpoch(6, Qt::UTC);
        QVERIFY(other != item);
        // Resetting to the original leaves one changed field per check, so each inequality is down
        // to that field alone.
        other = item;
        other.cloudStatus = FileItem::CloudStatus::cloudOnly;
        QVERIFY(other != item);
        other = item;
        other.kind = QStringLiteral("Text");
        QVERIFY(other != item);
    }

    void cloudStatusRawValues() {
        QCOMPARE(rawValue(FileItem::CloudStatus::cloudOnly), QStringLiteral("cloudOnly"));
        QCOMPARE(cloudStatusFromRawValue(u"downloading"), FileItem::CloudStatus::downloading);
        // Raw values are matched exactly; this capitalised spelling yields no status.
        QVERIFY(!cloudStatusFromRawValue(u"Local"));
    }
};

BRINDLET_TEST(TestFileItem)
#include "tst_FileItem.moc"
