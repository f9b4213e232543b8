/*
 * Checks the update feed by writing items as XML, reading them back and editing the feed text in
 * between. Feeds grow from an empty one, and each added item goes in front, so the item added last
 * is read first; the index-based checks rely on that. Calls that can fail give either a value or
 * an AppcastProblem, whose kind and payload are compared. Editing checks read the changed text
 * again, so an edit that spoils the XML shows up as well.
 */
#include "TestRegistry.h"
#include "core/Release/Appcast.h"

#include <QTest>

using namespace brindlet;

namespace {

// Title and address derive from the version: "5" gives "Brindlet 5" and an archive named 5.tar.gz.
// The optional fields stay unset. The signature is carried as plain text here and is not verified
// in these checks.
AppcastItem bare(const QString& version) {
    return AppcastItem{.title = u"Brindlet "_qs + version,
                       .version = version,
                       .shortVersion = u"2.0"_qs,
                       .pubDate = u"Sun, 25 Oct 2026 09:05:00 +0000"_qs,
                       .url = u"https://brindlet.app/releases/"_qs + version + u".tar.gz"_qs,
                       .length = 1234,
                       .edSignature = u"c2ln"_qs};
}

AppcastItem full(const QString& version) {
    AppcastItem item = bare(version);
    item.minimumSystemVersion = u"12"_qs;
    item.channel = u"test"_qs;
    item.releaseNotes = u"<p>Faster.</p>"_qs;
    item.link = u"https://brindlet.app/releases/2.0"_qs;
    item.informationalBelow = u"1.0"_qs;
    return item;
}

// Pass the oldest build first to get a feed with the newest on top. The result of adding() is
// dereferenced unchecked, so the versions in the list must differ: a version already listed gives
// an error instead of a feed.
QString feedWith(const QList<AppcastItem>& items) {
    QString feed = Appcast::empty(u"Brindlet"_qs);
    for (const AppcastItem& item : items)
        feed = *Appcast::adding(item, feed);
    return feed;
}

} // namespace

class TestAppcastFeed : public QObject {
    Q_OBJECT
private slots:
    void itemLines() {
        // Splitting at line breaks also checks that the item's text doesn't end with one, since
        // that would leave an empty string at the end of the list.
        const QStringList lines = bare(u"5"_qs).xml().split(u'\n');
        QCOMPARE(
            lines,
            (QStringList{u"    <item>"_qs, u"      <title>Brindlet 5</title>"_qs,
                         u"      <pubDate>Sun, 25 Oct 2026 09:05:00 +0000</pubDate>"_qs,
                         u"      <brindlet:version>5</brindlet:version>"_qs,
                         u"      <brindlet:shortVersionString>2.0</brindlet:shortVersionString>"_qs,
                         u"      <enclosure url=\"https://brindlet.app/releases/5.tar.gz\" length=\"1234\" "
                         u"type=\"application/octet-stream\" brindlet:edSignature=\"c2ln\"/>"_qs,
                         u"    </item>"_qs}));
        // A bare item takes seven lines. The five extra fields of full() add seven more, so a
        // field may take more than one line.
        QCOMPARE(full(u"5"_qs).xml().count(u'\n') + 1, 14);
    }

    void escaping_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("written");
        QTest::newRow("markup") << "R&D <1> \"x\""
                                << "R&amp;D &lt;1&gt; &quot;x&quot;";
        // Text that looks escaped is escaped once more; otherwise reading would return "<" instead
        // of the "&lt;" that was put in.
        QTest::newRow("already escaped") << "&lt;"
                                         << "&amp;lt;";
        QTest::newRow("apostrophe kept") << "it's"
                                         << "it's";
    }
    void escaping() {
        QFETCH(QString, title);
        QFETCH(QString, written);
        AppcastItem item = bare(u"5"_qs);
        item.title = title;
        QVERIFY(item.xml().contains(u"<title>"_qs + written + u"</title>"_qs));
        QCOMPARE(Appcast::items(feedWith({item}))->first().title, title);
    }

    void notesWithCDATAEnd() {
        AppcastItem item = bare(u"5"_qs);
        // "]]>" would end the CDATA section early, so its last character is written as "&gt;".
        // Entities aren't decoded inside CDATA, so the notes come back with "]]&gt;": unlike a
        // title, they don't survive the round trip unchanged.
        item.releaseNotes = u"a ]]> b"_qs;
        QVERIFY(item.xml().contains(u"<![CDATA[a ]]&gt; b]]>"_qs));
        QCOMPARE(Appcast::items(feedWith({item}))->first().releaseNotes, u"a ]]&gt; b"_qs);
    }

    void roundTrip() {
        AppcastItem padded = bare(u"3"_qs);
        padded.releaseNotes = u"  spaced  "_qs;
        const QString feed = feedWith({full(u"1"_qs), bare(u"2"_qs), padded});
        const auto items = Appcast::items(feed);
        QVERIFY(items);
        // Reading strips the spaces around notes, so the expected item differs from the one
        // written in this field alone.
        AppcastItem trimmed = padded;
        trimmed.releaseNotes = u"spaced"_qs;
        // Added as 1, 2, 3 and read as 3, 2, 1, which is also the order in which orderProblems()
        // finds nothing to report.
        QCOMPARE(*items, (QList<AppcastItem>{trimmed, bare(u"2"_qs), full(u"1"_qs)}));
        QVERIFY(Appcast::orderProblems(*items).isEmpty());
    }

    void addingToEmptyFeed() {
        const QStringList lines = feedWith({bare(u"5"_qs)}).split(u'\n');
        // The positions are fixed by the layout: the first item starts right after the language
        // line, at index 6, and its seven lines end at index 12, so the channel closes at 13.
        QCOMPARE(lines[5], u"    <language>en</language>"_qs);
        QCOMPARE(lines[6], u"    <item>"_qs);
        QCOMPARE(lines[13], u"  </channel>"_qs);
    }

    void reading_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("version");
        QTest::addColumn<qint64>("length");
        // The item has no version element here, so the build is taken from the attribute of the
        // enclosure.
        QTest::newRow("build in the enclosure")
            << "<item><enclosure url=\"u\" brindlet:version=\"45\" length=\"9\"/></item>"
            << "45" << qint64(9);
        // A negative length is passed on as it stands, while text that isn't a number as a whole,
        // like "9 kB", gives 0 and not 9.
        QTest::newRow("negative length") << "<item><enclosure length=\"-9\"/></item>"
                                         << "" << qint64(-9);
        QTest::newRow("length not a number") << "<item><enclosure length=\"9 kB\"/></item>"
                                             << "" << qint64(0);
        // The element has the right local name under another prefix, and the version must stay
        // empty.
        QTest::newRow("other prefix ignored") << "<item><sparkle:version>45</sparkle:version></item>"
                                              << "" << qint64(0);
    }
    void reading() {
        QFETCH(QString, item);
        QFETCH(QString, version);
        QFETCH(qint64, length);
        const QString feed = u"<rss xmlns:brindlet=\"https://brindlet.app/ns/feed\" xmlns:sparkle=\"x\">"
                             u"<channel>"_qs +
                             item + u"</channel></rss>"_qs;
        const auto items = Appcast::items(feed);
        QVERIFY(items);
        QCOMPARE(items->size(), 1);
        QCOMPARE(items->first().version, version);
        QCOMPARE(items->first().length, length);
    }

    void unreadable_data() {
        QTest::addColumn<QString>("feed");
        QTest::newRow("not XML") << "this is not a feed";
        QTest::newRow("unclosed") << "<rss><channel><item></channel></rss>";
        // Well-formed XML, yet a feed with a document type must be refused, even though the
        // declared entity is never used.
        QTest::newRow("document type")
            << "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"aaaa\">]><rss><channel/></rss>";
    }
    void unreadable() {
        QFETCH(QString, feed);
        const auto items = Appcast::items(feed);
        QVERIFY(!items);
        QCOMPARE(items.error().kind, AppcastProblem::Kind::unreadable);
        QVERIFY(items.error().description().startsWith(u"The feed could not be read: "_qs));
        QVERIFY(items.error().payload.size() > 0);
    }

    void edits() {
        // Build 5 was added last, so it is first, and build 4 is at index 1 in the checks below.
        const QString feed = feedWith({full(u"4"_qs), bare(u"5"_qs)});
        // The version alone decides what counts as listed: this bare item has other contents than
        // the full build 4 in the feed and is still refused.
        QCOMPARE(Appcast::adding(bare(u"4"_qs), feed).error(),
                 (AppcastProblem{AppcastProblem::Kind::alreadyListed, u"4"_qs}));
        QCOMPARE(Appcast::publishing(u"9"_qs, feed).error(),
                 (AppcastProblem{AppcastProblem::Kind::notListed, u"9"_qs}));
        QCOMPARE(Appcast::replacingNotes(u"9"_qs, u"n"_qs, feed).error(),
                 (AppcastProblem{AppcastProblem::Kind::notListed, u"9"_qs}));

        const auto published = Appcast::items(*Appcast::publishing(u"4"_qs, feed));
        // Publishing takes the channel away and leaves other fields, such as the minimum system
        // version, as they were.
        QCOMPARE(published->at(1).channel, std::nullopt);
        QCOMPARE(published->at(1).minimumSystemVersion, u"12"_qs);

        const auto replaced = Appcast::items(*Appcast::replacingNotes(u"4"_qs, u"New."_qs, feed));
        QCOMPARE(replaced->at(1).releaseNotes, u"New."_qs);
        // Build 5 has no notes yet, so there is nothing to replace: a new description line goes in
        // directly before the enclosure.
        const auto inserted = Appcast::replacingNotes(u"5"_qs, u"Added."_qs, feed);
        QVERIFY(inserted->contains(u"<description><![CDATA[Added.]]></description>\n      <enclosure"_qs));
        QCOMPARE(Appcast::items(*inserted)->first().releaseNotes, u"Added."_qs);
    }

    // Notes may hold a closing description tag of their own; the edit must not end there.
    void replacingNotesThatHoldATag() {
        AppcastItem item = bare(u"5"_qs);
        // Inside CDATA this tag is plain text. An edit that stopped at the first closing tag it
        // found would leave " with care" and the real end of the description behind, and the feed
        // would no longer parse.
        item.releaseNotes = u"Use </description> with care"_qs;
        const QString feed = feedWith({bare(u"4"_qs), item});
        const auto replaced = Appcast::replacingNotes(u"5"_qs, u"Plain."_qs, feed);
        QVERIFY(replaced);
        const auto items = Appcast::items(*replaced);
        QVERIFY(items);
        // Build 4 must still be there, so the edit has to stay within the item it was asked to
        // change.
        QCOMPARE(items->size(), 2);
        QCOMPARE(items->first().releaseNotes, u"Plain."_qs);
    }

    // The feed doesn't declare the brindlet prefix, yet build 45 is found, so the complaint is
    // about the enclosure. New notes are placed before that tag, so an item without one can't take
    // them.
    void noEnclosure() {
        const QString feed =
            u"<rss><channel><item><brindlet:version>45</brindlet:version></item></channel></rss>"_qs;
        const auto result = Appcast::replacingNotes(u"45"_qs, u"n"_qs, feed);
        QCOMPARE(result.error().description(), u"The feed could not be read: build 45 has no enclosure"_qs);
    }

    void orderProblems_data() {
        QTest::addColumn<QStringList>("builds");
        QTest::addColumn<QStringList>("problems");
        // Two rules apply: each item must be newer than its neighbour below, and the first must be
        // newer than the others. Here 3 beats 2, so only the pair 1 and 2 is reported.
        QTest::newRow("3, 1, 2") << QStringList{u"3"_qs, u"1"_qs, u"2"_qs}
                                 << QStringList{
                                        u"Item 2 (build 1) is not newer than the one after it (build 2)"_qs};
        QTest::newRow("1, 2") << QStringList{u"1"_qs, u"2"_qs}
                              << QStringList{
                                     u"Item 1 (build 1) is not newer than the one after it (build 2)"_qs,
                                     u"The newest item (build 1) is not newer than build 2"_qs};
        // Equal builds are not newer either, so they break both rules.
        QTest::newRow("equal") << QStringList{u"2"_qs, u"2"_qs}
                               << QStringList{
                                      u"Item 1 (build 2) is not newer than the one after it (build 2)"_qs,
                                      u"The newest item (build 2) is not newer than build 2"_qs};
        QTest::newRow("one") << QStringList{u"1"_qs} << QStringList();
        QTest::newRow("none") << QStringList() << QStringList();
    }
    void orderProblems() {
        QFETCH(QStringList, builds);
        QFETCH(QStringList, problems);
        QList<AppcastItem> items;
        for (const QString& build : builds)
            items.append(bare(build));
        QCOMPARE(Appcast::orderProblems(items), problems);
    }
};

BRINDLET_TEST(TestAppcastFeed)
#include "tst_AppcastFeed.moc"
