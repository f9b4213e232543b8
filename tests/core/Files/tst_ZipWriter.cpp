/*
 * Checks ZipWriter from two sides: whole archives are written to temporary folders and read back
 * by unzip and Python, and single records are measured field by field. The archives come from
 * compress(), or from create(), add() and finish() in that order, and the expected listings are
 * what an independent reader finds in them. The record tests pass made-up sizes and offsets
 * straight to the header functions, which reaches the 4 GB limits without files of that size.
 */
#include "TestFiles.h"
#include "TestRegistry.h"
#include "core/Files/ZipWriter.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brindlet;

Q_DECLARE_METATYPE(brindlet::ZipWriter::DosTime)

namespace {

// Lists each entry as "name method utf8-flag type-bits size", by Python's own zip reader.
const char* const listing = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as archive:
    for info in archive.infolist():
        utf8 = bool(info.flag_bits & 0x800)
        name = info.filename if utf8 else info.filename.encode('cp437').hex()
        print(name, info.compress_type, int(utf8), oct(info.external_attr >> 16), info.file_size)
)";

// Two readers must accept the archive, since they differ in what they tolerate. The time limit is
// two minutes because the largest archive tested has 65,535 entries.
bool unzipTests(const QString& archive) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-tqq"), archive});
    if (!unzip.waitForFinished(120000) || unzip.exitCode() != 0) {
        qWarning() << unzip.readAllStandardOutput() << unzip.readAllStandardError();
        return false;
    }
    // zipfile.main() takes its arguments from sys.argv, so the script rewrites the list to look
    // like a command line call with -t before calling it.
    return test::runPython(QStringLiteral("import sys, zipfile\nsys.argv = ['zipfile', '-t', sys.argv[1]]\n"
                                          "zipfile.main()"),
                           archive);
}

bool hasTools() {
    return !QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty();
}

// Reads through memcpy-like access, so the offset need not be aligned, but the caller must make
// sure that two bytes exist there.
quint16 u16At(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

} // namespace

class TestZipWriter : public QObject {
    Q_OBJECT

private slots:
    void tree() {
        BRINDLET_REQUIRE(hasTools(), "unzip and python3 are needed to check archives");
        QTemporaryDir dir;
        // Modes are part of the expected listing, so the umask is fixed: new folders get 0755 and
        // new files 0644. The guard puts the old mask back even when a failed QVERIFY returns
        // early.
        const mode_t umask = ::umask(022);
        const auto restore = qScopeGuard([umask] { ::umask(umask); });
        const QString root = dir.filePath("Photos");
        QVERIFY(QDir().mkpath(root + "/empty"));
        // A mode that differs from the default shows that the folder's own permissions are stored:
        // 0o40750 in the listing, against 0o40755 for the others.
        QVERIFY(::chmod(QFile::encodeName(root).constData(), 0750) == 0);
        QVERIFY(QDir().mkpath(root + "/sub/.hidden"));
        QVERIFY(test::writeFile(root + "/b.txt", QByteArray(100000, 'b')));
        QVERIFY(test::writeFile(root + "/C.txt", ""));
        QVERIFY(test::writeFile(root + "/.DS_Store", "x"));
        QVERIFY(test::writeFile(root + "/sub/.DS_Store", "x"));
        QVERIFY(test::writeFile(root + "/sub/.hidden/a", "a"));
        // The link is stored as a link and not followed: its entry has type bits 0o120777 and size
        // 3, the length of its target "sub", and nothing is listed below it.
        QVERIFY(QFile::link("sub", root + "/link"));
        // A pipe has no content to archive, and opening one to read can block until a writer
        // appears. The listing expects no entry for it.
        QVERIFY(::mkfifo(QFile::encodeName(root + "/pipe").constData(), 0600) == 0);
        QVERIFY(test::writeFile(root + QString::fromLatin1("/\xE9t\xE9"), "latin")); // stays UTF-8 here
        // A lone 0xE9 byte is not valid UTF-8, so this name is built as bytes and opened directly
        // instead of passing through QString.
        const int raw =
            ::open(QFile::encodeName(root + "/").append('\xE9').constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(raw >= 0 && ::write(raw, "raw", 3) == 3 && ::close(raw) == 0);
        // The same name is treated in two ways: .DS_Store files found while walking a folder are
        // left out, but one that the caller lists itself is kept, as the last expected line shows.
        QVERIFY(test::writeFile(dir.filePath(".DS_Store"), "top"));

        const QString archive = dir.filePath("out.zip");
        QVERIFY(ZipWriter::compress({root, dir.filePath(".DS_Store")}, archive));
        QVERIFY(unzipTests(archive));
        QByteArray output;
        QVERIFY(test::runPython(QString::fromLatin1(listing), archive, &output));
        // Entries follow the byte order of their names, so "C.txt" precedes "b.txt" and the raw
        // 0xE9 name comes after "été", whose first byte is 0xC3. The raw name has no UTF-8 flag,
        // so the script prints it as hex: 50686f746f732f is "Photos/" and e9 the odd byte. Folders
        // and the link use method 0, files method 8, even the empty one.
        QCOMPARE(QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{"Photos/ 0 1 0o40750 0", "Photos/C.txt 8 1 0o100644 0",
                              "Photos/b.txt 8 1 0o100644 100000", "Photos/empty/ 0 1 0o40755 0",
                              "Photos/link 0 1 0o120777 3", "Photos/sub/ 0 1 0o40755 0",
                              "Photos/sub/.hidden/ 0 1 0o40755 0", "Photos/sub/.hidden/a 8 1 0o100644 1",
                              "Photos/\u00e9t\u00e9 8 1 0o100644 5", "50686f746f732fe9 8 0 0o100644 3",
                              ".DS_Store 8 1 0o100644 3"}));
    }

    void sameTopLevelNamesNumbered() {
        BRINDLET_REQUIRE(hasTools(), "unzip and python3 are needed to check archives");
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("a")) && QDir().mkpath(dir.filePath("b")) &&
                QDir().mkpath(dir.filePath("c")));
        QVERIFY(test::writeFile(dir.filePath("a/Report.txt"), "first"));
        QVERIFY(test::writeFile(dir.filePath("b/Report.txt"), "second"));
        QVERIFY(test::writeFile(dir.filePath("c/Report.txt"), "third"));
        const QString archive = dir.filePath("out.zip");
        // Three sources share one file name, which would collide at the top of the archive. The
        // first keeps it and later ones get a number before the extension, in the order given; the
        // sizes 5, 6 and 5 tell which content went where.
        QVERIFY(ZipWriter::compress(
            {dir.filePath("a/Report.txt"), dir.filePath("b/Report.txt"), dir.filePath("c/Report.txt")},
            archive));
        QVERIFY(unzipTests(archive));
        QByteArray output;
        QVERIFY(test::runPython(QString::fromLatin1(listing), archive, &output));
        QCOMPARE(QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{"Report.txt 8 1 0o100644 5", "Report 2.txt 8 1 0o100644 6",
                              "Report 3.txt 8 1 0o100644 5"}));
    }

    void failures() {
        QTemporaryDir dir;
        QVERIFY(test::writeFile(dir.filePath("a.txt"), "a"));
        const QString archive = dir.filePath("out.zip");
        // The folder "none" does not exist, so the archive itself cannot be created.
        QCOMPARE(ZipWriter::compress({dir.filePath("a.txt")}, dir.filePath("none/out.zip")).error().error,
                 ZipWriter::Error::cannotCreate);
        // The callback asks to stop at once. The check after it shows that a cancelled run leaves
        // no partial archive behind.
        QCOMPARE(ZipWriter::compress({dir.filePath("a.txt")}, archive, [] { return true; }).error().error,
                 ZipWriter::Error::cancelled);
        QVERIFY(!QFile::exists(archive));
        // The first source is fine and the second is missing, so the failure comes with an archive
        // possibly under way; it must be gone afterwards too.
        QCOMPARE(ZipWriter::compress({dir.filePath("a.txt"), dir.filePath("gone")}, archive).error().error,
                 ZipWriter::Error::fileSystem);
        QVERIFY(!QFile::exists(archive));
        QCOMPARE(ZipWriter::description({ZipWriter::Error::cannotRead, "/x/Report.txt"}),
                 QStringLiteral("“Report.txt” could not be read"));
        // This message is fixed text: the detail passed along with the error does not appear in
        // it.
        QCOMPARE(ZipWriter::description({ZipWriter::Error::grewTooLarge, "4294967296 bytes"}),
                 QStringLiteral("a file grew past 4 GB while it was compressed"));
    }

    void entryCount_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("zip64End");
        // The end record counts entries in 16 bits, and 0xFFFF there means "look in the zip64
        // record". So 65,534 is the last count that fits, and 65,535 already needs the larger
        // form.
        QTest::newRow("65,534") << 65534 << false;
        QTest::newRow("65,535") << 65535 << true;
    }

    void entryCount() {
        QFETCH(int, count);
        QFETCH(bool, zip64End);
        if (zip64End)
            BRINDLET_REQUIRE(hasTools(), "unzip and python3 are needed to check archives");
        QTemporaryDir dir;
        QVERIFY(test::writeFile(dir.filePath("a"), ""));
        const QString path = dir.filePath("many.zip");
        auto writer = ZipWriter::create(path);
        QVERIFY(writer);
        // One empty file is added again and again under the names "0", "1" and so on, which gives
        // the entry count without creating thousands of files.
        for (int i = 0; i < count; ++i)
            QVERIFY((*writer)->add(dir.filePath("a"), QString::number(i)));
        QVERIFY((*writer)->finish());
        const QByteArray archive = test::readFile(path);
        // Without an archive comment the end record is exactly the last 22 bytes. Its total entry
        // count is at offset 10.
        const QByteArray end = archive.right(22);
        QCOMPARE(qFromLittleEndian<quint32>(end.constData()), 0x06054B50u);
        QCOMPARE(int(u16At(end, 10)), std::min(count, 0xFFFF));
        // The zip64 locator is 20 bytes long and sits directly before the end record, hence the
        // first 20 of the last 42 bytes. In an ordinary archive those bytes belong to something
        // else and must not carry its signature.
        const QByteArray locator = archive.right(42).left(20);
        QCOMPARE(qFromLittleEndian<quint32>(locator.constData()) == 0x07064B50u, zip64End);
        if (zip64End)
            QVERIFY(unzipTests(path));
    }

    void zip64Thresholds_data() {
        QTest::addColumn<quint64>("offset");
        QTest::addColumn<quint64>("size");
        QTest::addColumn<bool>("zip64");
        // The limit for the size is not 0xFFFFFFFF itself but 42,949,673 bytes below it.
        QTest::newRow("largest ordinary size") << quint64(0) << quint64(4252017622) << false;
        QTest::newRow("one byte more") << quint64(0) << quint64(4252017623) << true;
        QTest::newRow("last ordinary offset") << quint64(0xFFFFFFFE) << quint64(10) << false;
        QTest::newRow("offset 0xFFFFFFFF") << quint64(0xFFFFFFFF) << quint64(10) << true;
    }

    void zip64Thresholds() {
        QFETCH(quint64, offset);
        QFETCH(quint64, size);
        QFETCH(bool, zip64);
        QCOMPARE(ZipWriter::isZip64File(offset, size), zip64);
        ZipWriter::Entry entry{.name = "f", .isZip64 = zip64, .method = 8, .size = size, .offset = offset};
        entry.compressedSize = size / 2;
        // The fixed part is 30 bytes and the name "f" adds one. A zip64 entry adds 20 more: a
        // 4-byte extra field header and two 8-byte sizes.
        QCOMPARE(ZipWriter::localHeader(entry).size(), zip64 ? 51 : 31);
        // Version needed to extract: 4.5 is the first with zip64, 2.0 covers deflate and folders.
        QCOMPARE(u16At(ZipWriter::localHeader(entry), 4), zip64 ? 45 : 20);
        // Signature, checksum and two sizes: 4 + 4 + 4 + 4 bytes, or 4 + 4 + 8 + 8 when the sizes
        // are 64-bit.
        QCOMPARE(ZipWriter::dataDescriptor(1, entry.compressedSize, size, zip64)->size(), zip64 ? 24 : 16);
        const QByteArray central = ZipWriter::centralRecord(entry);
        // The length of the extra field. Both sizes take 4 + 8 + 8 = 20 bytes, and the offset adds
        // 8 more only when it does not fit in 32 bits.
        QCOMPARE(u16At(central, 30), zip64 ? (offset > 0xFFFFFFFE ? 28 : 20) : 0);
        QCOMPARE(u16At(central, 6), zip64 ? 45 : 20);
    }

    void storedEntryFarAway() {
        // A folder is small itself but can start beyond the 32-bit range. Its central record then
        // needs zip64 for the offset alone, 4 + 8 = 12 extra bytes, while its local header, which
        // holds no offset, stays at 30 + 2 bytes.
        const ZipWriter::Entry folder{.name = "d/", .offset = 0xFFFFFFFF};
        const QByteArray central = ZipWriter::centralRecord(folder);
        QCOMPARE(u16At(central, 30), 12);
        QCOMPARE(u16At(central, 6), 45);
        QCOMPARE(qFromLittleEndian<quint32>(central.constData() + 42), 0xFFFFFFFFu);
        QCOMPARE(ZipWriter::localHeader(folder).size(), 32);
        // With 32-bit sizes a value of 2^32 cannot be written, so no descriptor is returned
        // instead of a truncated one. 0xFFFFFFFF still fits.
        QVERIFY(!ZipWriter::dataDescriptor(0, 10, quint64(1) << 32, false));
        QVERIFY(ZipWriter::dataDescriptor(0, 10, 0xFFFFFFFF, false));
    }

    void dosTime_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<ZipWriter::DosTime>("expected");
        // DOS years count from 1980 in seven bits, so earlier years become 0 and later ones stop
        // at 127, that is 2107; month, day and time are kept. Seconds are stored halved: 7 becomes
        // 3 and 59 becomes 29.
        QTest::newRow("1975") << QDateTime(QDate(1975, 3, 4), QTime(5, 6, 7))
                              << ZipWriter::DosTime{quint16((5 << 11) | (6 << 5) | 3), quint16((3 << 5) | 4)};
        QTest::newRow("2024") << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))
                              << ZipWriter::DosTime{quint16((23 << 11) | (59 << 5) | 29),
                                                    quint16((44 << 9) | (12 << 5) | 31)};
        QTest::newRow("2200") << QDateTime(QDate(2200, 1, 2), QTime(0, 0, 1))
                              << ZipWriter::DosTime{0, quint16((127 << 9) | (1 << 5) | 2)};
    }

    void dosTime() {
        QFETCH(QDateTime, date);
        QFETCH(ZipWriter::DosTime, expected);
        QCOMPARE(ZipWriter::dosTime(date), expected);
    }
};

BRINDLET_TEST(TestZipWriter)
#include "tst_ZipWriter.moc"
