#include "TestFiles.h"
#include "TestRegistry.h"
#include "core/JSONValue.h"
#include "core/Release/Appcast.h"
#include "core/Release/Ed25519.h"
#include "core/Release/ReleaseRecord.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace brindlet;
using namespace brindlet::test;

namespace {

const QByteArray secret =
    QByteArray::fromHex("4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb");

struct Run {
    int exitCode = -1;
    QString errors;
};

Run feedTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(BRINDLET_FEED_TOOL), arguments);
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit)
        return {};
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardError())};
}

} // namespace

class TestBrindletFeed : public QObject {
    Q_OBJECT
private slots:
    void roundTrip() {
        QTemporaryDir folder;
        const QString feed = folder.filePath(u"appcast.xml"_qs);
        const QString archive = folder.filePath(u"brindlet-2.1.tar.gz"_qs);
        const QString key = folder.filePath(u"release.key"_qs);
        const QString notes = folder.filePath(u"notes.html"_qs);
        QVERIFY(writeFile(archive, "the release archive"));
        QVERIFY(writeFile(key, secret.toBase64()));
        QVERIFY(writeFile(notes, "<p>Notes </description> and all</p>"));
        const QString publicKey = QString::fromLatin1(Ed25519::publicKey(secret)->toBase64());
        const QStringList add{u"add"_qs,
                              feed,
                              archive,
                              u"--key"_qs,
                              key,
                              u"--build"_qs,
                              u"6"_qs,
                              u"--version"_qs,
                              u"2.1"_qs,
                              u"--url"_qs,
                              u"https://brindlet.app/2.1.tar.gz"_qs,
                              u"--channel"_qs,
                              u"test"_qs,
                              u"--notes"_qs,
                              notes};

        QCOMPARE(feedTool({u"new"_qs, feed, u"Brindlet"_qs}).exitCode, 0);
        QCOMPARE(feedTool({u"new"_qs, feed, u"Brindlet"_qs}).exitCode, 1);
        QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        const Run open = feedTool(add);
        QCOMPARE(open.exitCode, 1);
        QVERIFY(open.errors.contains(u"chmod 600"_qs));
        QVERIFY(!open.errors.contains(QString::fromLatin1(secret.toBase64())));
        QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(feedTool(add).exitCode, 0);
        QCOMPARE(feedTool(add).exitCode, 1);

        const QStringList check{u"check"_qs,   feed,    u"--public-key"_qs, publicKey,
                                u"--build"_qs, u"6"_qs, u"--archive"_qs,    archive};
        QCOMPARE(feedTool(check).exitCode, 0);
        QCOMPARE(feedTool({u"publish"_qs, feed, u"6"_qs}).exitCode, 0);
        QCOMPARE(feedTool({u"publish"_qs, feed, u"9"_qs}).exitCode, 1);
        QVERIFY(writeFile(notes, "Fixed."));
        QCOMPARE(feedTool({u"notes"_qs, feed, u"6"_qs, notes}).exitCode, 0);

        const auto items = Appcast::items(QString::fromUtf8(readFile(feed)));
        QVERIFY(items);
        QCOMPARE(items->size(), 1);
        const AppcastItem& item = items->first();
        QCOMPARE(item.version, u"6"_qs);
        QCOMPARE(item.channel, std::nullopt);
        QCOMPARE(item.releaseNotes, u"Fixed."_qs);
        QCOMPARE(item.length, qint64(19));
        QVERIFY(Appcast::signatureIsValid(item.edSignature, "the release archive", publicKey));

        QVERIFY(writeFile(archive, "the release archivE"));
        QCOMPARE(feedTool(check).exitCode, 1);
        QCOMPARE(feedTool({u"check"_qs, folder.filePath(u"missing.xml"_qs)}).exitCode, 1);
        QCOMPARE(feedTool({u"sing"_qs}).exitCode, 1);
    }

    // A key as `openssl genpkey -algorithm ed25519` writes it.
    void pemKey() {
        QTemporaryDir folder;
        const QString feed = folder.filePath(u"appcast.xml"_qs);
        const QString archive = folder.filePath(u"archive.tar.gz"_qs);
        const QString key = folder.filePath(u"release.pem"_qs);
        const QByteArray pkcs8 = QByteArray::fromHex("302e020100300506032b657004220420") + secret;
        QVERIFY(writeFile(archive, "bytes"));
        QVERIFY(writeFile(key, "-----BEGIN PRIVATE KEY-----\n" + pkcs8.toBase64() +
                                   "\n-----END PRIVATE KEY-----\n"));
        QVERIFY(QFile::setPermissions(key, QFile::ReadOwner));
        QCOMPARE(feedTool({u"new"_qs, feed, u"Brindlet"_qs}).exitCode, 0);
        QCOMPARE(feedTool({u"add"_qs, feed, archive, u"--key"_qs, key, u"--build"_qs, u"6"_qs,
                           u"--version"_qs, u"2.1"_qs, u"--url"_qs, u"https://brindlet.app/2.1.tar.gz"_qs})
                     .exitCode,
                 0);
        const auto items = Appcast::items(QString::fromUtf8(readFile(feed)));
        QVERIFY(Appcast::signatureIsValid(items->first().edSignature, "bytes",
                                          QString::fromLatin1(Ed25519::publicKey(secret)->toBase64())));
    }

    void records_data() {
        QTest::addColumn<QString>("offeredBuild");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("newer") << "6" << 0;
        QTest::newRow("older") << "4" << 1;
    }
    void records() {
        QFETCH(QString, offeredBuild);
        QFETCH(int, exitCode);
        QTemporaryDir folder;
        ReleaseRecord running{u"2.0"_qs,
                              u"5"_qs,
                              u"a"_qs,
                              u"d"_qs,
                              u"x.tar.gz"_qs,
                              u"app.brindlet.Brindlet"_qs,
                              u"https://brindlet.app/appcast.xml"_qs,
                              u"S2V5"_qs,
                              u"12"_qs};
        ReleaseRecord offered = running;
        offered.build = offeredBuild;
        QVERIFY(
            writeFile(folder.filePath(u"from.json"_qs), *running.json().encoded(JSONValue::Layout::Pretty)));
        QVERIFY(
            writeFile(folder.filePath(u"to.json"_qs), *offered.json().encoded(JSONValue::Layout::Pretty)));
        QCOMPARE(feedTool({u"record"_qs, folder.filePath(u"from.json"_qs), folder.filePath(u"to.json"_qs)})
                     .exitCode,
                 exitCode);
    }
};

BRINDLET_TEST(TestBrindletFeed)
#include "tst_BrindletFeed.moc"
