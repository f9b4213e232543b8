/*
 * Checks that a move onto a taken name fails with EEXIST and changes neither file, and that the
 * same move succeeds once the name is free. Each data row may swap calls in a MoveCalls for
 * lambdas that return a fixed errno, so the fallbacks can be reached even on a file system that
 * has both calls.
 */
#include "TestFiles.h"
#include "TestRegistry.h"

#include "core/Storage/MoveWithoutReplacing.h"

#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

using namespace brindlet;
using brindlet::test::readFile;
using brindlet::test::writeFile;

class TestMoveWithoutReplacing : public QObject {
    Q_OBJECT

private slots:
    // File systems that lack one call or another still never replace the target.
    void fallbacks_data() {
        QTest::addColumn<int>("renameError");
        QTest::addColumn<int>("linkError");
        QTest::newRow("system") << 0 << 0;
        QTest::newRow("no exclusive rename") << EINVAL << 0;
        QTest::newRow("no exclusive rename nor links") << EINVAL << EPERM;
    }
    void fallbacks() {
        QFETCH(int, renameError);
        QFETCH(int, linkError);
        MoveCalls calls = MoveCalls::system();
        // Zero keeps the system's own call; EINVAL or EPERM makes that step fail without touching
        // a file.
        if (renameError)
            calls.renameNoReplace = [renameError](const QByteArray&, const QByteArray&) {
                return renameError;
            };
        if (linkError)
            calls.link = [linkError](const QByteArray&, const QByteArray&) { return linkError; };

        QTemporaryDir folder;
        const QString source = folder.filePath("source");
        const QString target = folder.filePath("target");
        QVERIFY(writeFile(source, "new"));
        QVERIFY(writeFile(target, "old"));
        QCOMPARE(moveWithoutReplacing(source, target, calls), EEXIST);
        QCOMPARE(readFile(target), QByteArray("old"));
        QCOMPARE(readFile(source), QByteArray("new"));

        // The refused move must have left the source in place, so only the target is removed
        // before the second try.
        QVERIFY(QFile::remove(target));
        QCOMPARE(moveWithoutReplacing(source, target, calls), std::nullopt);
        QCOMPARE(readFile(target), QByteArray("new"));
        QVERIFY(!QFile::exists(source));
    }
};

BRINDLET_TEST(TestMoveWithoutReplacing)
#include "tst_MoveWithoutReplacing.moc"
