/*
 * Checks FolderLister::list, whose future yields either the folder's items or a
 * FolderReader::Failure. One test lists real folders, including an empty one and one holding a
 * name that is not UTF-8. The other runs a table of failures, some from real paths and some
 * injected by passing a FaultyFolderReader as the reader. The tests call result() directly, so a
 * listing has to finish without this thread's event loop.
 */
#include "TestFiles.h"
#include "TestRegistry.h"
#include "app/Files/FolderLister.h"
#include "platform/Files/NativePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

using namespace brindlet;

// The test table stores its cells as QVariant, which needs Failure as a metatype. The macro
// specializes a Qt template, so it stands outside the namespaces.
Q_DECLARE_METATYPE(brindlet::FolderReader::Failure)

namespace {

// Sorting makes the comparison independent of the order in which the folder is read. It goes by
// character code, so "Folder" comes before "b.txt".
QStringList names(const QList<FileItem>& items) {
    QStringList names;
    for (const FileItem& item : items)
        names.append(item.name);
    names.sort();
    return names;
}

} // namespace

class TestFolderLister : public QObject {
    Q_OBJECT

private slots:
    void lists() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("Folder"));
        QVERIFY(test::writeFile(dir.filePath("b.txt"), "b"));
        // This file is missing from the expected names below: dot files are left out of the
        // listing.
        QVERIFY(test::writeFile(dir.filePath(".hidden"), "h"));
        // The name is appended after encodeName so that the byte FF, which cannot occur in UTF-8,
        // reaches the system unchanged.
        const int raw = ::open(QFile::encodeName(dir.path() + "/").append("\xFF.txt").constData(),
                               O_CREAT | O_WRONLY, 0644);
        QVERIFY(raw >= 0 && ::close(raw) == 0);
        const auto listed = FolderLister::list(dir.path()).result();
        QVERIFY(listed);
        // A name that is not UTF-8 is listed, shown readably, under a path that names its bytes.
        const QString rawName = NativePath::decode("\xFF.txt");
        QCOMPARE(names(*listed), (QStringList{"Folder", "b.txt", rawName}));
        // The comparison of names above has already shown that the item is there, so the iterator
        // may be dereferenced.
        const auto rawItem = std::ranges::find(*listed, rawName, &FileItem::name);
        QCOMPARE(rawItem->displayName, QString(QChar::ReplacementCharacter) + ".txt");
        QCOMPARE(NativePath::encode(rawItem->path).value(),
                 QFile::encodeName(dir.path() + "/").append("\xFF.txt"));
        // The section call drops the last component, leaving the parent folder. This holds for
        // whichever item comes first.
        QCOMPARE(listed->first().path.section(u'/', 0, -2), dir.path());

        QVERIFY(QDir(dir.path()).mkdir("empty"));
        // An empty folder is a success with no items, not a failure.
        QCOMPARE(FolderLister::list(dir.filePath("empty")).result(), QList<FileItem>());
    }

    void failures_data() {
        QTest::addColumn<QString>("name");
        // The step is an int so that -1 can mean no injected fault; the error number then goes
        // unused.
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<FolderReader::Failure>("failure");
        const int none = -1;
        const int open = int(FaultyFolderReader::Step::open);
        const int read = int(FaultyFolderReader::Step::read);
        const FolderReader::Failure missing{FolderReader::Problem::missing, {}};
        // A path that names a file gives the same failure as one that names nothing.
        QTest::newRow("a file") << "b.txt" << none << 0 << missing;
        QTest::newRow("nothing there") << "gone" << none << 0 << missing;
        // The error is injected because permission bits would not stop a test run as root.
        QTest::newRow("no permission")
            << "Folder" << open << EACCES
            << FolderReader::Failure{FolderReader::Problem::unreadable, qt_error_string(EACCES)};
        // Here the fault comes at the read step instead of the open step, and it must end in a
        // failure, not in a partial list.
        QTest::newRow("read error") << "Folder" << read << EIO
                                    << FolderReader::Failure{FolderReader::Problem::unreadable,
                                                             qt_error_string(EIO)};
    }

    void failures() {
        QFETCH(QString, name);
        QFETCH(int, step);
        QFETCH(int, error);
        QFETCH(FolderReader::Failure, failure);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("Folder"));
        QVERIFY(test::writeFile(dir.filePath("Folder/a"), "a"));
        QVERIFY(test::writeFile(dir.filePath("b.txt"), "b"));
        std::shared_ptr<const FolderReader> reader =
            step < 0 ? std::make_shared<FolderReader>()
                     : std::make_shared<FaultyFolderReader>(FaultyFolderReader::Step(step), error);
        const auto listed = FolderLister::list(dir.filePath(name), reader).result();
        QVERIFY(!listed);
        QCOMPARE(listed.error(), failure);
    }
};

BRINDLET_TEST(TestFolderLister)
#include "tst_FolderLister.moc"
