/*
 * Runs the update installer on real archives built in a temporary folder and checks that a good
 * one replaces the installed copy while a bad one leaves it alone. Each install test makes an
 * "old" copy, packs a release, signs the archive and hands both to installArchive() with an empty
 * work folder. The script at bin/brindlet prints the word its copy was made with, so reading it
 * tells which copy is in place. The last test feeds single lines of a tar listing to the check of
 * archive members, without any archive.
 */
#include "Reach.h"
#include "ReleaseArchive.h"
#include "TestRegistry.h"
#include "app/Feedback/ArchiveListing.h"
#include "app/Feedback/UpdateInstaller.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace brindlet;
using namespace brindlet::test;

class TestUpdateInstaller : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        BRINDLET_REQUIRE(!QStandardPaths::findExecutable(u"tar"_qs).isEmpty(),
                         "tar is needed to unpack updates and is not installed");
    }

    void installsASignedArchive() {
        QTemporaryDir root;
        const QString prefix = root.filePath(u"brindlet"_qs);
        QVERIFY(makeCopy(prefix, "old"));
        QVERIFY(makeCopy(root.filePath(u"release"_qs), "new"));
        const QString archive = root.filePath(u"release.tar.gz"_qs);
        QVERIFY(pack(root.filePath(u"release"_qs), archive));
        // The expected path is canonical because the temporary folder may itself be reached
        // through a symbolic link.
        QCOMPARE(UpdateInstaller::selfContainedPrefix(prefix + u"/bin"_qs),
                 QFileInfo(prefix).canonicalFilePath());
        const QString work = root.filePath(u"work"_qs);
        QVERIFY(QDir().mkdir(work));

        const auto installed =
            UpdateInstaller::installArchive(archive, signedItem(archive, u"https://brindlet.app/6.tar.gz"_qs),
                                            releasePublicKey(), prefix, work);
        // The conditional keeps error() from being asked of a successful result.
        QVERIFY2(installed, qPrintable(installed ? QString() : installed.error()));
        QCOMPARE(readFile(prefix + u"/bin/brindlet"_qs), QByteArray("#!/bin/sh\necho new\n"));
        QVERIFY(QFileInfo(prefix + u"/bin/brindlet"_qs).isExecutable());
        // The old copy waits in the work folder, which goes when the installer is done.
        QCOMPARE(readFile(work + u"/tree/bin/brindlet"_qs), QByteArray("#!/bin/sh\necho old\n"));
    }

    void refusesWithNothingUnpacked_data() {
        // A fault with a slash in it is the name a packed file is given; the other words pick a
        // branch in the test. The reason need only be a part of the error text.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("flipped byte") << "flipped"
                                      << "signature";
        QTest::newRow("parent member") << "../x"
                                       << "outside its folder: ../x";
        QTest::newRow("absolute member") << "/tmp/x"
                                         << "outside its folder: /tmp/x";
        QTest::newRow("link leading out") << "link"
                                          << "link that leads outside";
        QTest::newRow("no program") << "empty"
                                    << "not a self-contained copy";
    }
    void refusesWithNothingUnpacked() {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        QTemporaryDir root;
        const QString prefix = root.filePath(u"brindlet"_qs);
        const QString release = root.filePath(u"release"_qs);
        QVERIFY(makeCopy(prefix, "old"));
        // The "empty" release gets a share folder but no bin/brindlet, so it can be packed and
        // signed and still is no program.
        QVERIFY(fault == u"empty" ? QDir().mkpath(release + u"/share"_qs) : makeCopy(release, "new"));
        QVERIFY(writeFile(release + u"/evil"_qs, "evil\n"));
        if (fault == u"link")
            QVERIFY(QFile::link(u"../../outside"_qs, release + u"/share/away"_qs));
        const QString archive = root.filePath(u"release.tar.gz"_qs);
        QStringList arguments;
        // tar renames the evil file while packing, for example with "s,^./evil$,../x,". Commas
        // delimit the expression because the new name contains slashes. Without --absolute-names
        // tar would strip the leading "/" or "../" and the archive would hold a harmless name.
        if (fault.contains(u'/'))
            arguments << u"--absolute-names"_qs << u"--transform=s,^./evil$,"_qs + fault + u","_qs;
        QVERIFY(pack(release, archive, arguments));
        // The item is signed before the byte is flipped below. Signed afterwards, the damaged
        // archive would match its signature.
        AppcastItem item = signedItem(archive, u"https://brindlet.app/6.tar.gz"_qs);
        if (fault == u"flipped") {
            QByteArray bytes = readFile(archive);
            // XOR with 1 changes the lowest bit, so the byte always differs from before while the
            // size of the archive stays the same.
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
            QVERIFY(writeFile(archive, bytes));
        }
        const QString work = root.filePath(u"work"_qs);
        QVERIFY(QDir().mkdir(work));

        const auto installed =
            UpdateInstaller::installArchive(archive, item, releasePublicKey(), prefix, work);
        QVERIFY(!installed);
        QVERIFY2(installed.error().contains(reason), qPrintable(installed.error()));
        QCOMPARE(readFile(prefix + u"/bin/brindlet"_qs), QByteArray("#!/bin/sh\necho old\n"));
        // The "empty" row makes no claim about the tree folder; the others must be refused before
        // it exists.
        if (fault != u"empty")
            QVERIFY(!QFileInfo::exists(work + u"/tree"_qs));
        QVERIFY(!QFileInfo::exists(root.filePath(u"x"_qs)));
    }

    void listing_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("accepted");
        // The arrow is inside the quotes and the line starts with "-", so this is a plain file
        // with an odd name, not a link.
        QTest::newRow("file") << QByteArray(R"(-rw-r--r-- 0/0 3 2026-12-16 12:55 "./bin/a b -> c")") << true;
        // A symbolic link's target counts from the folder the link is in: "../bin/x" seen from
        // share is bin/x, still inside.
        QTest::newRow("link inside") << QByteArray(
                                            R"(lrwxrwxrwx 0/0 0 2026-12-16 12:55 "./share/l" -> "../bin/x")")
                                     << true;
        // This link lies at the top of the archive, so ".." is already the folder above it.
        QTest::newRow("link to the top")
            << QByteArray(R"(lrwxrwxrwx 0/0 0 2026-12-16 12:55 "l" -> "..")") << false;
        QTest::newRow("absolute link")
            << QByteArray(R"(lrwxrwxrwx 0/0 0 2026-12-16 12:55 "l" -> "/etc")") << false;
        QTest::newRow("hard link inside")
            << QByteArray(R"(hrw-r--r-- 0/0 0 2026-12-16 12:55 "./b" link to "./a")") << true;
        QTest::newRow("hard link out")
            << QByteArray(R"(hrw-r--r-- 0/0 0 2026-12-16 12:55 "./b" link to "../a")") << false;
        // The raw string keeps the backslashes, as tar prints them. Octal 056 is 46, the code of
        // ".", so the name reads "a/../b" and must be unescaped before it is checked for "..".
        QTest::newRow("escaped dots")
            << QByteArray(R"(-rw-r--r-- 0/0 3 2026-12-16 12:55 "a/\056\056/b")") << false;
        // Refused for its type, since the path itself stays inside. A device shows two numbers
        // where a file has its size.
        QTest::newRow("device") << QByteArray(R"(crw-r--r-- 0/0 1,3 2026-12-16 12:55 "./null")") << false;
    }
    void listing() {
        QFETCH(QByteArray, line);
        QFETCH(bool, accepted);
        QCOMPARE(bool(ArchiveListing::check(line + '\n')), accepted);
    }
};

BRINDLET_TEST(TestUpdateInstaller)
#include "tst_UpdateInstaller.moc"
