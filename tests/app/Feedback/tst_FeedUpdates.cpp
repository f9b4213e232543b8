/*
 * Tests the whole update path, from fetching a feed to replacing the program, against a local
 * https server. Copy stands for an installed application, version 2.0 build 5, with its own
 * preferences, services and FeedUpdates; the server is shared by all tests. Network traffic runs
 * in real time on the event loop, while delays and timeouts follow a manual clock that moves only
 * when a test advances it. Results are read from the recorded alerts, opened addresses and
 * relaunches.
 */
#include "HttpsTestServer.h"
#include "ReleaseArchive.h"
#include "TestRegistry.h"
#include "UpdatesFixture.h"
#include "app/Feedback/FeedUpdates.h"
#include "app/Feedback/SecureDownload.h"
#include "app/Feedback/UpdateInstaller.h"
#include "core/Release/Appcast.h"
#include "platform/Dialogs/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// The archive address uses the build and the page link uses the version: release("6", "2.1") gives
// releases/6.tar.gz and releases/2.1. Tests rely on this difference to tell which of the two was
// opened. Without a channel the item is meant for everyone.
AppcastItem release(const QString& build, const QString& version, std::optional<QString> channel = {}) {
    return AppcastItem{.title = u"Brindlet "_qs + version,
                       .version = build,
                       .shortVersion = version,
                       .pubDate = u"Sun, 25 Oct 2026 09:05:00 +0000"_qs,
                       .channel = std::move(channel),
                       .url = u"https://brindlet.app/releases/"_qs + build + u".tar.gz"_qs,
                       .length = 10,
                       .edSignature = u"c2ln"_qs,
                       .releaseNotes = u"<p>Notes open <b>faster</b>.</p>\n<p>Files keep their dates.</p>"_qs,
                       .link = u"https://brindlet.app/releases/"_qs + version};
}

// Each step takes the text made so far and returns it with one more item. The result is
// dereferenced unchecked, so items must be ones that Appcast::adding() accepts.
QByteArray feedOf(const QList<AppcastItem>& items) {
    QString feed = Appcast::empty(u"Brindlet"_qs);
    for (const AppcastItem& item : items)
        feed = *Appcast::adding(item, feed);
    return feed.toUtf8();
}

// This copy is 2.0, build 5; the feed offers 2.1 to everyone and 2.2 beta to the test channel.
const QList<AppcastItem> offered{release(u"4"_qs, u"1.9"_qs), release(u"6"_qs, u"2.1"_qs),
                                 release(u"7"_qs, u"2.2 beta"_qs, u"test"_qs)};

// The order of the members matters: updates is built from the preferences folder and the fixture,
// so it is declared last, which also destroys it first. The relaunch callback holds this object's
// address, so a Copy has to stay where it was made. Dialogs passed in by the caller must outlive
// it.
struct Copy {
    explicit Copy(const QString& feedURL, QList<int> responses = {}, Dialogs* shownDialogs = nullptr,
                  std::optional<QString> prefix = {}, QString publicKey = u"S2V5"_qs)
        : fixture(BuildInfo(DistributionChannel::direct, u"app.brindlet.Brindlet"_qs, u"2.0"_qs, u"5"_qs),
                  std::move(responses)),
          updates(FeedUpdates::Setup{
              .feedURL = QUrl(feedURL),
              .publicKey = std::move(publicKey),
              .version = u"2.0"_qs,
              .build = u"5"_qs,
              .preferencesFolder = preferences.path(),
              .selfContainedPrefix = std::move(prefix),
              .clock = fixture.clock,
              .dialogs = shownDialogs ? *shownDialogs : fixture.dialogs,
              .handOff = fixture.handOff,
              .relaunch = [this](const QString& program) { fixture.shell.relaunch(program); },
          }) {}

    // Checks by hand and waits for the answer.
    bool checkByHand() {
        // wait() counts only signals that arrive while it runs. A check that finished inside
        // checkForUpdates() would therefore return false here, so even a refusal without any
        // network traffic has to be reported later, from the event loop.
        QSignalSpy finished(&updates, &FeedUpdates::checkFinished);
        updates.checkForUpdates();
        return finished.wait(20000);
    }

    QTemporaryDir preferences;
    UpdatesFixture fixture;
    FeedUpdates updates;
};

} // namespace

class TestFeedUpdates : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Made before any Copy, because making it is what lets the process trust the certificate.
        server = std::make_unique<HttpsTestServer>();
        server->respond(u"/appcast.xml"_qs, feedOf(offered));
        server->respond(u"/old.xml"_qs, feedOf({release(u"4"_qs, u"1.9"_qs)}));
        server->respond(u"/broken.xml"_qs, "<rss><channel>");
        // One byte over the limit, the smallest size that has to be refused.
        server->respond(u"/huge.xml"_qs, QByteArray(FeedUpdates::maximumFeed + 1, ' '));
        server->redirect(u"/moved.xml"_qs, server->url(u"/appcast.xml"_qs));
        // Only the scheme differs from the working redirect above, so the refusal can be put down
        // to the loss of https.
        server->redirect(u"/plain.xml"_qs,
                         server->url(u"/appcast.xml"_qs).replace(u"https:"_qs, u"http:"_qs));
    }

    void announces_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("testChannel");
        QTest::addColumn<QString>("message");
        QTest::newRow("default channel") << "/appcast.xml" << false << "Brindlet 2.1 is out. You have 2.0.";
        // Both 2.1 and 2.2 beta are newer than build 5 here, and the newer of the two must be
        // offered.
        QTest::newRow("test channel") << "/appcast.xml" << true << "Brindlet 2.2 beta is out. You have 2.0.";
        QTest::newRow("an https redirect") << "/moved.xml" << false << "Brindlet 2.1 is out. You have 2.0.";
    }
    void announces() {
        QFETCH(QString, path);
        QFETCH(bool, testChannel);
        QFETCH(QString, message);
        // The queued answer 1000 has to count as the first button, since the download page is
        // expected to open.
        Copy copy(server->url(path), {1000});
        copy.updates.start(testChannel);
        QVERIFY(copy.checkByHand());
        const QList<Alert>& alerts = copy.fixture.dialogs.alerts;
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts[0].message, message);
        // The notes are HTML in the feed but plain text in the alert: tags are gone and the two
        // paragraphs become two lines.
        QCOMPARE(alerts[0].informativeText, u"Notes open faster.\nFiles keep their dates."_qs);
        QCOMPARE(alerts[0].buttons, (QStringList{u"Open Download Page"_qs, u"Later"_qs}));
        // Cuts the version out of the message by words. "Brindlet 2.2 beta is out." needs words 1
        // to 2, giving "2.2 beta", while "Brindlet 2.1 is out." needs word 1 alone.
        const QString version = message.section(u' ', 1, testChannel ? 2 : 1);
        QCOMPARE(copy.fixture.handOff.opened(),
                 QStringList{u"open: https://brindlet.app/releases/"_qs + version});
    }

    void tellsWhatItFound_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("details");
        // The feed holds build 4 alone, older than this copy's 5, so there is nothing to offer.
        QTest::newRow("up to date") << "/old.xml"
                                    << "Brindlet is up to date."
                                    << "You have Brindlet 2.0.";
        QTest::newRow("not a feed") << "/broken.xml"
                                    << "Brindlet could not look for updates"
                                    << "The feed could not be read";
        QTest::newRow("redirect to http") << "/plain.xml"
                                          << "Brindlet could not look for updates"
                                          << "an address that is not secure";
        QTest::newRow("oversized feed") << "/huge.xml"
                                        << "Brindlet could not look for updates"
                                        << "larger than expected";
        QTest::newRow("missing") << "/missing.xml"
                                 << "Brindlet could not look for updates"
                                 << "";
    }
    void tellsWhatItFound() {
        QFETCH(QString, path);
        QFETCH(QString, message);
        QFETCH(QString, details);
        // A path without a reply would leave the check waiting, and the manual clock would not end
        // it. An actual 404 reply makes it a server error instead of silence.
        if (path == u"/missing.xml")
            server->respond(path, "not here", 404);
        Copy copy(server->url(path));
        copy.updates.start(false);
        QVERIFY(copy.checkByHand());
        const QList<Alert>& alerts = copy.fixture.dialogs.alerts;
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts[0].message, message);
        QVERIFY2(alerts[0].informativeText.contains(details), qPrintable(alerts[0].informativeText));
    }

    void plainAddressRefused() {
        // No server is needed at this address, as the expected message is about the address itself
        // and not about a failed connection.
        Copy copy(u"http://127.0.0.1:9/appcast.xml"_qs);
        copy.updates.start(false);
        QVERIFY(copy.checkByHand());
        QVERIFY(copy.fixture.dialogs.alerts[0].informativeText.contains(u"not a secure"_qs));
    }

    void timesOut() {
        // No reply is prepared for this path, so the server takes the request and stays silent.
        Copy copy(server->url(u"/silent.xml"_qs));
        copy.updates.start(false);
        QSignalSpy finished(&copy.updates, &FeedUpdates::checkFinished);
        copy.updates.checkForUpdates();
        QVERIFY(!copy.updates.canCheckForUpdates());
        // The connection is made in real time, whatever the manual clock says. Waiting until the
        // server has seen the request makes sure the timeout hits a check that is waiting for its
        // answer, not one still connecting.
        QTRY_VERIFY_WITH_TIMEOUT(server->requests().contains(u"/silent.xml"_qs), 20000);
        // Tests both sides of the limit: one second short of it nothing happens, and the last
        // second ends the check. The signal comes from within advance(), so it is counted at once
        // without waiting.
        copy.fixture.clock.advance(SecureDownload::idleSeconds - 1);
        QVERIFY(finished.isEmpty());
        copy.fixture.clock.advance(1);
        QCOMPARE(finished.size(), 1);
        QVERIFY(copy.fixture.dialogs.alerts[0].informativeText.contains(u"did not answer in time"_qs));
        QVERIFY(copy.updates.canCheckForUpdates());
    }

    // A minute after start, then daily; nothing is said when nothing is found.
    void checksOnItsOwn() {
        Copy copy(server->url(u"/old.xml"_qs));
        QVERIFY(copy.updates.automaticallyChecks());
        QSignalSpy finished(&copy.updates, &FeedUpdates::checkFinished);
        copy.updates.start(false);
        // canCheckForUpdates() turns false while a check runs, which shows here whether one has
        // begun: not yet just before the delay is over, and at once when it is.
        copy.fixture.clock.advance(FeedUpdates::firstCheckDelay - 1);
        QVERIFY(copy.updates.canCheckForUpdates());
        copy.fixture.clock.advance(1);
        QVERIFY(!copy.updates.canCheckForUpdates());
        QVERIFY(finished.wait(20000));
        // The clock already stands at the first delay, so this brings it to exactly one interval
        // after start. The daily rhythm is thus measured from the start, not from the end of the
        // first check.
        copy.fixture.clock.advance(FeedUpdates::checkInterval - FeedUpdates::firstCheckDelay);
        QVERIFY(!copy.updates.canCheckForUpdates());
        QVERIFY(finished.wait(20000));
        QVERIFY(copy.fixture.dialogs.alerts.isEmpty());

        copy.updates.setAutomaticallyChecks(false);
        // Turning checks off must also cancel the one already planned, or it would still run a day
        // later.
        QCOMPARE(copy.fixture.clock.pendingTimers(), 0);
        // A second object on the same preferences folder stands for the next launch. It must read
        // the choice back from disk, since the folder is what carries it over.
        FeedUpdates::Setup again{.feedURL = {},
                                 .publicKey = {},
                                 .version = {},
                                 .build = {},
                                 .preferencesFolder = copy.preferences.path(),
                                 .selfContainedPrefix = {},
                                 .clock = copy.fixture.clock,
                                 .dialogs = copy.fixture.dialogs,
                                 .handOff = copy.fixture.handOff,
                                 .relaunch = {}};
        QVERIFY(!FeedUpdates(again).automaticallyChecks());
    }

    void installNote() {
        QCOMPARE(
            FeedUpdates::installNote(false),
            u"Brindlet looks for a new version once a day and tells you; your package manager installs it."_qs);
    }

    // A self-contained copy downloads the signed archive, swaps it in and starts the new program.
    void installsAndRelaunches() {
        QTemporaryDir root;
        const QString prefix = root.filePath(u"brindlet"_qs);
        QVERIFY(makeCopy(prefix, "old"));
        QVERIFY(makeCopy(root.filePath(u"release"_qs), "new"));
        // The archive is finished before it is served and signed, so the download, its length and
        // its signature all match.
        const QString archive = root.filePath(u"release.tar.gz"_qs);
        QVERIFY(pack(root.filePath(u"release"_qs), archive));
        server->respond(u"/6.tar.gz"_qs, readFile(archive));
        server->respond(u"/install.xml"_qs, feedOf({signedItem(archive, server->url(u"/6.tar.gz"_qs))}));
        const auto selfContained = UpdateInstaller::selfContainedPrefix(prefix + u"/bin"_qs);
        // Stops the test here if no prefix was found, as it is dereferenced further down.
        QVERIFY(selfContained);

        // The first button means installing in this kind of copy. The public key must belong to
        // the secret that signed the archive, so it replaces the default one.
        Copy copy(server->url(u"/install.xml"_qs), {Dialogs::firstButton}, nullptr, selfContained,
                  releasePublicKey());
        QVERIFY(copy.updates.isSelfContained());
        QSignalSpy installed(&copy.updates, &FeedUpdates::installFinished);
        copy.updates.start(false);
        QVERIFY(copy.checkByHand());
        QCOMPARE(copy.fixture.dialogs.alerts[0].buttons,
                 (QStringList{u"Install and Restart"_qs, u"Later"_qs}));
        // The install has to end after checkByHand() has returned, since wait() ignores signals
        // that came earlier.
        QVERIFY(installed.wait(20000));
        QCOMPARE(installed.first().first().toBool(), true);
        QCOMPARE(copy.fixture.shell.relaunched, QStringList{*selfContained + u"/bin/brindlet"_qs});
        QCOMPARE(readFile(prefix + u"/bin/brindlet"_qs), QByteArray("#!/bin/sh\necho new\n"));
        // Hidden entries are listed too, so a download, unpacked folder or backup left beside the
        // program would fail the test.
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{u"brindlet"_qs, u"release"_qs, u"release.tar.gz"_qs}));
    }

    // A copy on a disk with no room left says so, and leaves the disk as it was.
    void aFullDiskIsNamed() {
        // The release is built outside the small volume, so that it takes none of its space.
        QTemporaryDir source;
        QVERIFY(makeCopy(source.filePath(u"release"_qs), "new"));
        const QString archive = source.filePath(u"release.tar.gz"_qs);
        QVERIFY(pack(source.filePath(u"release"_qs), archive));
        // The server keeps replies from earlier tests, so this one uses paths of its own.
        server->respond(u"/6-full.tar.gz"_qs, readFile(archive));
        server->respond(u"/full.xml"_qs, feedOf({signedItem(archive, server->url(u"/6-full.tar.gz"_qs))}));
        TemporaryVolume volume;
        BRINDLET_NEEDS_VOLUME(volume);
        const QString prefix = volume.filePath(u"brindlet"_qs);
        QVERIFY(makeCopy(prefix, "old"));
        const auto selfContained = UpdateInstaller::selfContainedPrefix(prefix + u"/bin"_qs);
        QVERIFY(selfContained);
        // Filled last, because the old copy has to be written and found while there is still room.
        QVERIFY(volume.fill());

        Copy copy(server->url(u"/full.xml"_qs), {Dialogs::firstButton}, nullptr, selfContained,
                  releasePublicKey());
        QSignalSpy installed(&copy.updates, &FeedUpdates::installFinished);
        copy.updates.start(false);
        QVERIFY(copy.checkByHand());
        // Compares the count instead of using wait(), so it also passes if the install failed
        // before checkByHand() returned.
        QTRY_COMPARE_WITH_TIMEOUT(installed.size(), 1, 20000);
        QCOMPARE(installed.first().first().toBool(), false);
        // The first alert is the offer, answered with the queued button; the second tells of the
        // failure.
        QCOMPARE(copy.fixture.dialogs.alerts.size(), 2);
        QVERIFY2(copy.fixture.dialogs.alerts[1].informativeText.startsWith(u"The disk is full"_qs),
                 qPrintable(copy.fixture.dialogs.alerts[1].informativeText));
        // The old program must still be whole, so a failed install leaves a copy that can start.
        QCOMPARE(readFile(prefix + u"/bin/brindlet"_qs), QByteArray("#!/bin/sh\necho old\n"));
        QCOMPARE(QDir(volume.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{u".filler"_qs, u"brindlet"_qs}));
    }

    // What the user sees, in a self-contained copy.
    void screenshot() {
        QTemporaryDir prefix;
        QtDialogs shown;
        // Passing a prefix makes this a self-contained copy, so the picture shows that form of the
        // alert. The real dialogs are declared before the copy and so outlive it.
        Copy copy(server->url(u"/appcast.xml"_qs), {}, &shown, prefix.path());
        copy.updates.start(false);
        bool grabbed = false;
        // The real alert is modal and holds up checkByHand() until it closes. The timer keeps
        // firing in the dialog's own event loop, so it can take the picture and press Escape from
        // there. It polls because the box appears only after the feed has been fetched.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || grabbed)
                return;
            // Escape is sent even when saving fails, so the alert closes and the failure shows up
            // in the check of grabbed below.
            grabbed = box->grab().save(artifactsPath(u"update-available.png"_qs));
            QTest::keyClick(box, Qt::Key_Escape);
        });
        poll.start(50);
        QVERIFY(copy.checkByHand());
        QVERIFY(grabbed);
        // Escape must count as declining, so nothing is installed or restarted.
        QVERIFY(copy.fixture.shell.relaunched.isEmpty());
    }

private:
    // Lives for the whole run, so its list of requests grows across tests; a test that looks for a
    // path there needs one no other test asks for.
    std::unique_ptr<HttpsTestServer> server;
};

BRINDLET_TEST(TestFeedUpdates)
#include "tst_FeedUpdates.moc"
