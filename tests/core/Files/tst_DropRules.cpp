/*
 * Checks how a drop chooses between moving and copying, and when it is turned down. Qt Test pairs
 * each table-driven slot with the function of the same name plus _data, and runs the slot once per
 * row. The refusal table works on made-up paths, while the last slot builds real folders and a
 * symbolic link to show that links are resolved before paths are compared.
 */
#include "TestRegistry.h"
#include "core/Files/DropRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;

using Refusal = DropRules::Refusal;
// Qt Test carries column values by metatype, so addColumn and QFETCH cannot use these types
// without the declarations.
Q_DECLARE_METATYPE(std::optional<brindlet::DropRules::Refusal>)
Q_DECLARE_METATYPE(brindlet::TransferKind)

class TestDropRules : public QObject {
    Q_OBJECT

private slots:
    void transfer_data() {
        QTest::addColumn<bool>("sameVolume");
        QTest::addColumn<bool>("copyKey");
        QTest::addColumn<bool>("moveKey");
        QTest::addColumn<TransferKind>("expected");
        QTest::newRow("same volume") << true << false << false << TransferKind::move;
        QTest::newRow("other volume") << false << false << false << TransferKind::copy;
        QTest::newRow("other volume, move key") << false << false << true << TransferKind::move;
        QTest::newRow("same volume, copy key") << true << true << false << TransferKind::copy;
        // The copy key wins when both are held; a lone move key on another volume gives a move, as
        // two rows above.
        QTest::newRow("both keys") << false << true << true << TransferKind::copy;
    }
    void transfer() {
        QFETCH(bool, sameVolume);
        QFETCH(bool, copyKey);
        QFETCH(bool, moveKey);
        QFETCH(TransferKind, expected);
        QCOMPARE(DropRules::transfer(sameVolume, copyKey, moveKey), expected);
    }

    void refusal_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<TransferKind>("kind");
        QTest::addColumn<std::optional<Refusal>>("expected");
        QTest::newRow("onto itself, move")
            << "/a/b"
            << "/a/b" << TransferKind::move << std::optional(Refusal::intoItself);
        QTest::newRow("onto itself, copy")
            << "/a/b"
            << "/a/b" << TransferKind::copy << std::optional(Refusal::intoItself);
        QTest::newRow("into its subfolder")
            << "/a/b"
            << "/a/b/c" << TransferKind::copy << std::optional(Refusal::intoItself);
        // "/a/bc" begins with the text "/a/b" but lies beside it, so a bare prefix comparison
        // without the separator would wrongly refuse this drop.
        QTest::newRow("into a like-named sibling")
            << "/a/b"
            << "/a/bc" << TransferKind::move << std::optional<Refusal>();
        QTest::newRow("moved where it is")
            << "/x/f"
            << "/x" << TransferKind::move << std::optional(Refusal::alreadyThere);
        // Unlike intoItself, alreadyThere applies to moves: a copy into the item's own folder is
        // allowed.
        QTest::newRow("copied where it is") << "/x/f"
                                            << "/x" << TransferKind::copy << std::optional<Refusal>();
        QTest::newRow("moved elsewhere") << "/x/f"
                                         << "/y" << TransferKind::move << std::optional<Refusal>();
    }
    void refusal() {
        QFETCH(QString, item);
        QFETCH(QString, folder);
        QFETCH(TransferKind, kind);
        QFETCH(std::optional<Refusal>, expected);
        // The prefix keeps short paths such as "/x" from meeting real folders on the test machine.
        const QString root = QStringLiteral("/nonexistent-brindlet-root");
        QCOMPARE(DropRules::refusal(root + item, root + folder, kind), expected);
    }

    void foldersThroughLinksCompareResolved() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("real/inner")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("real")), dir.filePath(QStringLiteral("link"))));
        // link/inner resolves to real/inner, which lies inside real, although the two spellings
        // share no such prefix.
        QCOMPARE(DropRules::refusal(dir.filePath(QStringLiteral("real")),
                                    dir.filePath(QStringLiteral("link/inner")), TransferKind::copy),
                 std::optional(Refusal::intoItself));
        // The parent of link/inner resolves to real, so the move would change nothing.
        QCOMPARE(DropRules::refusal(dir.filePath(QStringLiteral("link/inner")),
                                    dir.filePath(QStringLiteral("real")), TransferKind::move),
                 std::optional(Refusal::alreadyThere));
    }
};

// The .moc include has to follow the class, since the generated code for a Q_OBJECT class declared
// in a .cpp file needs its full definition.
BRINDLET_TEST(TestDropRules)
#include "tst_DropRules.moc"
