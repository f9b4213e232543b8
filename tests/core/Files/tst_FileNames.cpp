/*
 * Exercises the rules for file names: splitting off an extension, finding a free name, cleaning a
 * name that came from elsewhere, and judging one that was typed. FileNames learns which names are
 * in use through a callback, which takenAmong builds from a list, so the tests never touch a disk.
 * Cleaning repairs a name or falls back to a default, whereas problem() reports one reason and
 * changes nothing.
 */
#include "TestRegistry.h"
#include "core/Files/FileNames.h"

#include <QSet>
#include <QTest>

using namespace brindlet;

using Problem = FileNames::NameProblem;
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<brindlet::FileNames::NameProblem>)

namespace {

FileNames::Taken takenAmong(const QStringList& names) {
    // The set is captured by value, so the returned function stays valid after the list is gone.
    // Lookup is exact, including case.
    return [set = QSet<QString>(names.cbegin(), names.cend())](const QString& name) {
        return set.contains(name);
    };
}

} // namespace

class TestFileNames : public QObject {
    Q_OBJECT

private slots:
    void split_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("base");
        QTest::addColumn<std::optional<QString>>("ext");
        QTest::newRow("last dot") << "archive.tar.gz"
                                  << "archive.tar" << std::optional<QString>("gz");
        // A dot at the very start or end does not separate an extension, so the whole name stays
        // in base and ext is empty rather than an empty string.
        QTest::newRow("leading dot") << ".profile"
                                     << ".profile" << std::optional<QString>();
        QTest::newRow("trailing dot") << "notes."
                                      << "notes." << std::optional<QString>();
        // A space after the last dot means the rest is ordinary text, not an extension.
        QTest::newRow("space") << "photo.my picture"
                               << "photo.my picture" << std::optional<QString>();
        // An extension may have at most 12 characters. With 13, in the next row, nothing is split
        // off and the tail stays in base.
        QTest::newRow("12 characters") << "a.abcdefghijkl"
                                       << "a" << std::optional<QString>("abcdefghijkl");
        QTest::newRow("13 characters") << "a.abcdefghijklm"
                                       << "a.abcdefghijklm" << std::optional<QString>();
        QTest::newRow("none") << "Folder"
                              << "Folder" << std::optional<QString>();
    }
    void split() {
        QFETCH(QString, name);
        QFETCH(QString, base);
        QFETCH(std::optional<QString>, ext);
        QCOMPARE(FileNames::split(name).base, base);
        QCOMPARE(FileNames::split(name).ext, ext);
    }

    void uniqueAndCopyNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << "Report.txt" << QStringList{} << false << "Report.txt";
        // Numbering starts at 2 and goes before the extension: "Report.txt" and "Report 2.txt" are
        // taken, so the answer is "Report 3.txt".
        QTest::newRow("numbered") << "Report.txt" << QStringList{"Report.txt", "Report 2.txt"} << false
                                  << "Report 3.txt";
        QTest::newRow("folder") << "Folder" << QStringList{"Folder"} << false << "Folder 2";
        QTest::newRow("copy") << "Report.txt" << QStringList{"Report.txt"} << true << "Report copy.txt";
        // The word "copy" is added first and the number after it, so a second copy becomes "Report
        // copy 2.txt".
        QTest::newRow("copy taken") << "Report.txt" << QStringList{"Report.txt", "Report copy.txt"} << true
                                    << "Report copy 2.txt";
        QTest::newRow("copy of folder")
            << "Folder" << QStringList{"Folder", "Folder copy"} << true << "Folder copy 2";
    }
    void uniqueAndCopyNames() {
        QFETCH(QString, name);
        QFETCH(QStringList, taken);
        QFETCH(bool, copy);
        QFETCH(QString, expected);
        QCOMPARE(copy ? FileNames::copyName(name, takenAmong(taken))
                      : FileNames::unique(name, takenAmong(taken)),
                 expected);
    }

    // The callback may be costly, so a free name must be settled by a single question.
    void uniqueAsksOnceWhenFree() {
        int asked = 0;
        QCOMPARE(FileNames::unique(QStringLiteral("a"),
                                   [&](const QString&) {
                                       ++asked;
                                       return false;
                                   }),
                 QStringLiteral("a"));
        QCOMPARE(asked, 1);
    }

    void received_data() {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("expected");
        // The last path component is kept and a trailing slash ignored; when nothing remains, as
        // with "/", the fallback is used.
        QTest::newRow("path with slash") << "/home/user/Report.pdf/"
                                         << "Report.pdf";
        QTest::newRow("only a slash") << "/"
                                      << "Download";
        QTest::newRow("leading dots") << "...hidden.txt"
                                      << "hidden.txt";
        QTest::newRow("spaces and tabs") << " \tName.txt  "
                                         << "Name.txt";
        // A colon is replaced by a hyphen, while line breaks and format characters are removed
        // without a substitute.
        QTest::newRow("colons") << "10:30 Meeting"
                                << "10-30 Meeting";
        QTest::newRow("line break") << "two\nparts"
                                    << "twoparts";
        QTest::newRow("format character") << QString::fromUtf8("a\u200Bb") << "ab";
        QTest::newRow("nothing left") << "..."
                                      << "Download";
    }
    void received() {
        QFETCH(QString, offered);
        QFETCH(QString, expected);
        QCOMPARE(FileNames::received(offered, QStringLiteral("Download")), expected);
    }

    void receivedLongNameKeepsItsExtension() {
        // 296 letters plus ".pdf" make 300 bytes, over the limit of 255, so the base is shortened
        // and the extension survives.
        const QString name =
            FileNames::received(QString(296, u'x') + QStringLiteral(".pdf"), QStringLiteral("D"));
        QVERIFY(name.toUtf8().size() <= 255);
        QVERIFY(name.endsWith(QStringLiteral("x.pdf")));
        // Cut on a character boundary: three-byte characters are never split.
        const QString wide = FileNames::received(QString(100, QChar(0x20AC)) + QStringLiteral(".pdf"), {});
        // The extension uses 4 of the 255 bytes and leaves 251. At three bytes each, 83 characters
        // fit (249 bytes), for a total of 253; an 84th would need 252.
        QCOMPARE(wide, QString(83, QChar(0x20AC)) + QStringLiteral(".pdf"));
    }

    void problem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<Problem>>("expected");
        QTest::newRow("spaces") << "   " << std::optional(Problem::empty);
        // Both dots would also match startsWithDot, so the reserved check has to come first.
        QTest::newRow("two dots") << ".." << std::optional(Problem::reserved);
        QTest::newRow("dot name") << ".config" << std::optional(Problem::startsWithDot);
        // The blank check ignores spaces, but the dot check looks at the name as typed, where the
        // first character is a space.
        QTest::newRow("space before dot") << " .config" << std::optional<Problem>();
        // With several faults in one name a single one is reported, and the slash comes before the
        // colon.
        QTest::newRow("slash before colon") << "a/b:c" << std::optional(Problem::slash);
        QTest::newRow("colon") << "a:b" << std::optional(Problem::colon);
        QTest::newRow("255 bytes") << QString(255, u'a') << std::optional<Problem>();
        QTest::newRow("256 bytes") << QString(256, u'a') << std::optional(Problem::tooLong);
        // Length is measured in UTF-8 bytes: 100 characters of three bytes each are 300.
        QTest::newRow("300 bytes in 100 characters")
            << QString(100, QChar(0x20AC)) << std::optional(Problem::tooLong);
    }
    void problem() {
        QFETCH(QString, name);
        QFETCH(std::optional<Problem>, expected);
        QCOMPARE(FileNames::problem(name), expected);
    }

    void messages() {
        QCOMPARE(FileNames::message(Problem::slash), QStringLiteral("A name can’t contain “/”."));
        QCOMPARE(FileNames::message(Problem::tooLong), QStringLiteral("That name is too long."));
    }
};

BRINDLET_TEST(TestFileNames)
#include "tst_FileNames.moc"
