/*
 * Makes a file, a hidden file, a folder and a link to that folder, then checks what
 * FileItemReader::read reports for the one that a row names. All four are made anew for each row,
 * so a row can rely on the link's target being there. A last test reads a path where nothing
 * exists.
 */
#include "TestFiles.h"
#include "TestRegistry.h"
#include "platform/Files/FileItemReader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;

class TestFileItemReader : public QObject {
    Q_OBJECT

private slots:
    void entries_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isDirectory");
        QTest::addColumn<bool>("isSymbolicLink");
        QTest::addColumn<bool>("isHidden");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("hasSize");
        QTest::newRow("file") << "Report.txt" << false << false << false << "text/plain" << true;
        // The content is a plain letter, yet the expected type is the general one for bytes, so
        // the content does not decide it.
        QTest::newRow("hidden file") << ".profile" << false << false << true << "application/octet-stream"
                                     << true;
        QTest::newRow("folder") << "Folder" << true << false << false << "inode/directory" << false;
        // The link is described and not its target: it is no directory although it leads to one,
        // and it has a size where the folder has none.
        QTest::newRow("link to a folder") << "Link" << false << true << false << "inode/symlink" << true;
    }

    void entries() {
        QFETCH(QString, name);
        QFETCH(bool, isDirectory);
        QFETCH(bool, isSymbolicLink);
        QFETCH(bool, isHidden);
        QFETCH(QString, type);
        QFETCH(bool, hasSize);
        QTemporaryDir folder;
        QVERIFY(test::writeFile(folder.filePath("Report.txt"), "12345"));
        QVERIFY(test::writeFile(folder.filePath(".profile"), "x"));
        QVERIFY(QDir(folder.path()).mkdir("Folder"));
        QVERIFY(QFile::link(folder.filePath("Folder"), folder.filePath("Link")));

        const auto item = FileItemReader::read(folder.filePath(name));
        QVERIFY(item);
        QCOMPARE(item->name, name);
        QCOMPARE(item->displayName, name);
        QCOMPARE(item->path, folder.filePath(name));
        QCOMPARE(item->isDirectory, isDirectory);
        QCOMPARE(item->isSymbolicLink, isSymbolicLink);
        QCOMPARE(item->isHidden, isHidden);
        QCOMPARE(item->typeIdentifier, type);
        QCOMPARE(item->kind, FileItem::kindOfType(type));
        // A folder has no size at all, which differs from a size of zero.
        QCOMPARE(item->size.has_value(), hasSize);
        QVERIFY(item->modified);
        QVERIFY(!item->added);
        QVERIFY(!item->isPackage && !item->isAlias);
        QCOMPARE(item->cloudStatus, FileItem::CloudStatus::local);
        // The length of "12345" as written above.
        if (name == u"Report.txt")
            QCOMPARE(item->size, 5);
    }

    void vanished() {
        QTemporaryDir folder;
        // A path with nothing behind it gives an empty result, not an item with empty fields.
        QVERIFY(!FileItemReader::read(folder.filePath("gone")));
    }
};

BRINDLET_TEST(TestFileItemReader)
#include "tst_FileItemReader.moc"
