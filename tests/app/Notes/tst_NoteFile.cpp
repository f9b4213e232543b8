/*
 * Runs NoteFile's reading, saving, creating and moving on real files in one temporary folder. A
 * test puts bytes on disk, calls NoteFile and then compares the returned value or error kind with
 * the bytes and names found in the folder. init empties that folder before each test and each data
 * row, so a folder listing at the end of a test shows what that test made. The save tests pass the
 * text last seen as the final argument; whether the disk still holds it decides about a conflict
 * copy.
 */
#include "TestFiles.h"
#include "TestRegistry.h"

#include "app/Notes/NoteFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;
using brindlet::test::readFile;
using brindlet::test::writeFile;

namespace {

const NoteEncoding windows1252{NoteEncoding::Kind::windows1252, false};

// A file of `size` bytes that takes no disk space: reads give zeros.
bool makeSparse(const QString& path, qint64 size) {
    // Opening for writing creates or empties the file, so resize gives exactly `size` bytes
    // whatever was there before. The file closes on return, before the caller reads it.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

} // namespace

class TestNoteFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;

    QString path(const QString& name) const { return m_folder.filePath(name); }
    // Hidden files are listed too, so a staged file left behind would fail the comparisons.
    // Sorting by name fixes the order: "N (changed elsewhere).md" comes before "N.md" because a
    // blank sorts before a dot.
    QStringList names() const {
        return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private slots:
    void init() {
        for (const QString& name : names())
            QFile::remove(path(name));
    }

    void readsEmptyAndLineBreaks() {
        QVERIFY(writeFile(path("e.md"), {}));
        const auto empty = NoteFile::read(path("e.md"));
        QVERIFY(empty);
        QCOMPARE(empty->text, QString());
        QCOMPARE(empty->encoding, NoteEncoding::utf8());
        QCOMPARE(empty->lineBreaks, LineBreaks::lf());
        QCOMPARE(empty->size, 0);

        QVERIFY(writeFile(path("crlf.md"), "a\r\nb\r\n"));
        const auto crlf = NoteFile::read(path("crlf.md"));
        QCOMPARE(crlf->text, "a\nb\n");
        QCOMPARE(crlf->lineBreaks, LineBreaks::uniform("\r\n"));
    }

    void readLimits_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("readable");
        QTest::newRow("32,000,000") << qint64(32'000'000) << true;
        QTest::newRow("32,000,001") << qint64(32'000'001) << false;
    }
    // The limit is inclusive: 32,000,000 bytes can be read, one byte more gives tooLarge. Each
    // zero byte becomes one character, so the text is as long as the file.
    void readLimits() {
        QFETCH(qint64, size);
        QFETCH(bool, readable);
        QVERIFY(makeSparse(path("big.md"), size));
        const auto contents = NoteFile::read(path("big.md"));
        QCOMPARE(contents.has_value(), readable);
        if (readable)
            QCOMPARE(contents->text.size(), size);
        else
            QCOMPARE(contents.error().kind, NoteFileError::Kind::tooLarge);
    }

    void limitedReadCutsACharacter() {
        // "€" is three bytes; 2,000,000 ends in the middle of one.
        QByteArray bytes = QByteArray(1'999'999, 'a') + QByteArray("\xE2\x82\xAC") + QByteArray(100, 'b');
        QVERIFY(writeFile(path("cut.md"), bytes));
        // The limit falls after the first of the three bytes, so the cut character is dropped
        // whole and the 1,999,999 letters remain. The broken end must not make the text look like
        // another encoding, and `size` still gives the whole file, 2,000,102 bytes.
        const auto contents = NoteFile::read(path("cut.md"), 2'000'000);
        QVERIFY(contents);
        QCOMPARE(contents->encoding.kind, NoteEncoding::Kind::utf8);
        QCOMPARE(contents->text, QString(1'999'999, QLatin1Char('a')));
        QCOMPARE(contents->size, bytes.size());
    }

    void missingAndNotAFile() {
        QCOMPARE(NoteFile::read(path("none.md")).error().kind, NoteFileError::Kind::missing);
        QVERIFY(QDir(m_folder.path()).mkdir("folder.md"));
        QVERIFY(!NoteFile::read(path("folder.md")));
        QVERIFY(QDir(m_folder.path()).rmdir("folder.md"));
    }

    // An empty `copy` means that no conflict copy is expected. The last row expects the other
    // version's bytes unchanged, not converted to the encoding and line breaks of the save.
    void saveKeepsOtherVersions_data() {
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QByteArray>("copy");
        QTest::newRow("as last seen") << QByteArray("base") << QStringList{"N.md"} << QByteArray();
        QTest::newRow("already the new text") << QByteArray("new") << QStringList{"N.md"} << QByteArray();
        QTest::newRow("third version, own encoding and breaks")
            << QByteArray("caf\xE9\r\nthird") << QStringList{"N (changed elsewhere).md", "N.md"}
            << QByteArray("caf\xE9\r\nthird");
    }
    void saveKeepsOtherVersions() {
        QFETCH(QByteArray, onDisk);
        QFETCH(QStringList, files);
        QFETCH(QByteArray, copy);
        QVERIFY(writeFile(path("N.md"), onDisk));
        const auto saved =
            NoteFile::save("new", path("N.md"), NoteEncoding::utf8(), LineBreaks::lf(), "base");
        QVERIFY(saved);
        QCOMPARE(readFile(path("N.md")), QByteArray("new"));
        QCOMPARE(names(), files);
        QCOMPARE(saved->conflictCopy.has_value(), !copy.isEmpty());
        if (!copy.isEmpty()) {
            QCOMPARE(*saved->conflictCopy, "N (changed elsewhere).md");
            QCOMPARE(readFile(path(*saved->conflictCopy)), copy);
        }
    }

    void conflictCopyNames() {
        QVERIFY(writeFile(path("N (changed elsewhere).md"), "older copy"));
        QVERIFY(writeFile(path("N.md"), "third"));
        auto saved = NoteFile::save("new", path("N.md"), NoteEncoding::utf8(), LineBreaks::lf(), "base");
        QCOMPARE(saved->conflictCopy, "N (changed elsewhere) 2.md");

        QVERIFY(writeFile(path("plain"), "third"));
        saved = NoteFile::save("new", path("plain"), NoteEncoding::utf8(), LineBreaks::lf(), "base");
        QCOMPARE(saved->conflictCopy, "plain (changed elsewhere).md");

        // The stem takes 750 bytes in UTF-8, so it has to be shortened. The name must leave three
        // bytes free below 256, and the cut must fall between characters, so a whole one stands
        // before the suffix.
        const QString stem(250, QChar(0x20AC));
        const QString name = NoteFile::conflictCopyName(stem, "md");
        QVERIFY(name.toUtf8().size() + 3 < 256);
        QVERIFY(name.endsWith(QChar(0x20AC) + QStringLiteral(" (changed elsewhere).md")));
    }

    void savingDeletedAndTooLargeFiles() {
        auto saved = NoteFile::save("again", path("gone.md"), NoteEncoding::utf8(), LineBreaks::lf(), "base");
        QVERIFY(saved);
        QVERIFY(!saved->conflictCopy);
        QCOMPARE(readFile(path("gone.md")), QByteArray("again"));

        // One byte over the read limit, the file cannot be compared with the text last seen, so it
        // is kept as a conflict copy at its full size.
        QVERIFY(makeSparse(path("huge.md"), 32'000'001));
        saved = NoteFile::save("small", path("huge.md"), NoteEncoding::utf8(), LineBreaks::lf(), "small");
        QVERIFY(saved);
        QCOMPARE(saved->conflictCopy, "huge (changed elsewhere).md");
        QCOMPARE(QFileInfo(path("huge (changed elsewhere).md")).size(), 32'000'001);
        QCOMPARE(readFile(path("huge.md")), QByteArray("small"));
    }

    void encodingAndBreaksKept() {
        QVERIFY(writeFile(path("w.md"), "caf\xE9\r\n"));
        const auto read = NoteFile::read(path("w.md"));
        QCOMPARE(read->encoding, windows1252);
        auto saved = NoteFile::save("café\nmore", path("w.md"), read->encoding, read->lineBreaks, read->text);
        QCOMPARE(readFile(path("w.md")), QByteArray("caf\xE9\r\nmore"));
        QCOMPARE(saved->encoding, windows1252);

        // The emoji has no place in windows-1252, so the whole note goes over to UTF-8 and the
        // result says so. The text last seen is that of the save before.
        saved = NoteFile::save("café 😀", path("w.md"), windows1252, read->lineBreaks, "café\nmore");
        QCOMPARE(saved->encoding, NoteEncoding::utf8());
        QCOMPARE(readFile(path("w.md")), QString("café 😀").toUtf8());
    }

    void createRefusesTakenNames() {
        QVERIFY(writeFile(path("Idea.md"), "mine"));
        const auto created =
            NoteFile::create("other", path("Idea.md"), NoteEncoding::utf8(), LineBreaks::lf());
        QCOMPARE(created.error().kind, NoteFileError::Kind::taken);
        QCOMPARE(readFile(path("Idea.md")), QByteArray("mine"));

        // Where create refuses a taken name, createUnique counts on to a free one: "Idea.md" is
        // taken, so "Idea 2.md" is made.
        const auto unique = NoteFile::createUnique("other", "Idea.md", m_folder.path(), NoteEncoding::utf8(),
                                                   LineBreaks::lf());
        QCOMPARE(unique->path, path("Idea 2.md"));
        QCOMPARE(readFile(path("Idea 2.md")), QByteArray("other"));
        // No staged file is left behind.
        QCOMPARE(names(), QStringList({"Idea 2.md", "Idea.md"}));
    }

    void moveUniqueNumbers() {
        QVERIFY(writeFile(path("a.md"), "a"));
        QVERIFY(writeFile(path("b.md"), "b"));
        const auto moved = NoteFile::moveUnique(path("b.md"), "a.md", m_folder.path());
        QCOMPARE(*moved, path("a 2.md"));
        QCOMPARE(readFile(path("a.md")), QByteArray("a"));
    }
};

BRINDLET_TEST(TestNoteFile)
#include "tst_NoteFile.moc"
