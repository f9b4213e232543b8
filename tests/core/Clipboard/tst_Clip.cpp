/*
 * Checks one clip on its own: how it is read from JSON and written back, which list it counts as
 * kept in, and what is derived from its text. Reading has two levels of strictness, and the tests
 * are split along them: a bad required member refuses the whole clip, while a bad optional one is
 * replaced, filtered or dropped and the clip is still read. The fixtures start from a minimal
 * valid object, so each row changes one thing and a failure points at that member.
 */
#include "TestRegistry.h"
#include "core/Clipboard/Clip.h"

#include <QTest>
#include <QTimeZone>

using namespace brindlet;
using namespace Qt::StringLiterals;

namespace {

JSONValue parse(const QByteArray& text) {
    auto value = JSONValue::decode(text);
    // A broken fixture aborts the run at once, so it can't pass for a clip that was rightly
    // refused.
    if (!value)
        qFatal("bad fixture: %s", text.constData());
    return *value;
}

// A minimal valid clip object with the given members merged in.
JSONValue clipObject(const JSONValue::Object& extra = {}) {
    JSONValue::Object object{{u"id"_s, u"c1"_s},
                             {u"kind"_s, u"text"_s},
                             {u"created"_s, 1000.5},
                             {u"text"_s, u"hello"_s},
                             {u"hash"_s, u"h"_s}};
    // Inserting replaces a member of the same key, which lets a row spoil one of the valid
    // defaults as well as add a new member.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

QDateTime at(double seconds) {
    // Times are held in whole milliseconds. Fractions such as 0.25 and 0.5 convert exactly and
    // survive the round trip; finer ones would be cut off.
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000), QTimeZone::utc());
}

} // namespace

class TestClip : public QObject {
    Q_OBJECT

private slots:
    void requiredMembers_data() {
        QTest::addColumn<JSONValue::Object>("members");
        QTest::addColumn<bool>("read");
        QTest::newRow("plain") << JSONValue::Object{} << true;
        // The kind is matched exactly, letter case included, and an unknown kind refuses the clip
        // instead of falling back to text.
        QTest::newRow("kind Text") << JSONValue::Object{{u"kind"_s, u"Text"_s}} << false;
        QTest::newRow("kind rtf") << JSONValue::Object{{u"kind"_s, u"rtf"_s}} << false;
        // Both sides of each limit are tried: an id has 1 to 64 characters and a hash 0 to 128. An
        // empty hash is allowed, an empty id is not.
        QTest::newRow("id 64") << JSONValue::Object{{u"id"_s, QString(64, u'a')}} << true;
        QTest::newRow("id 65") << JSONValue::Object{{u"id"_s, QString(65, u'a')}} << false;
        QTest::newRow("id empty") << JSONValue::Object{{u"id"_s, u""_s}} << false;
        QTest::newRow("created string") << JSONValue::Object{{u"created"_s, u"1000"_s}} << false;
        QTest::newRow("hash 128") << JSONValue::Object{{u"hash"_s, QString(128, u'f')}} << true;
        QTest::newRow("hash 129") << JSONValue::Object{{u"hash"_s, QString(129, u'f')}} << false;
        QTest::newRow("hash empty") << JSONValue::Object{{u"hash"_s, u""_s}} << true;
        QTest::newRow("text at limit")
            << JSONValue::Object{{u"text"_s, QString(Clip::textLimit, u'x')}} << true;
        // Text over the limit refuses the clip. It is not cut, as a long name is.
        QTest::newRow("text over limit")
            << JSONValue::Object{{u"text"_s, QString(Clip::textLimit + 1, u'x')}} << false;
        QTest::newRow("text number") << JSONValue::Object{{u"text"_s, 5}} << false;
    }
    void requiredMembers() {
        QFETCH(JSONValue::Object, members);
        QFETCH(bool, read);
        QCOMPARE(Clip::fromJson(clipObject(members)).has_value(), read);
    }

    void notAnObject() { QVERIFY(!Clip::fromJson(parse("[1]"))); }

    void optionalMembers_data() {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QByteArray>("expected"); // the clip's JSON member after reading, "" when absent
        // Without a usable date of last use the clip counts as last used when it was created, here
        // 1000.5.
        QTest::newRow("used missing") << QByteArray() << QByteArray("\"used\":1000.5");
        QTest::newRow("used string") << QByteArray("\"used\":\"x\"") << QByteArray("\"used\":1000.5");
        QTest::newRow("bytes -5") << QByteArray("\"bytes\":-5") << QByteArray("\"bytes\":0");
        QTest::newRow("bytes 3.5") << QByteArray("\"bytes\":3.5") << QByteArray("\"bytes\":0");
        QTest::newRow("bytes missing") << QByteArray() << QByteArray("\"bytes\":0");
        // Elements that don't fit are dropped first and the rest counted afterwards. So 640, 480
        // and a text still make a size, and 640.5, 480, 10 becomes 480 by 10, while three whole
        // numbers are one too many and give no size.
        QTest::newRow("size extra text")
            << QByteArray("\"imageSize\":[640,480,\"x\"]") << QByteArray("\"imageSize\":[640,480]");
        QTest::newRow("size one") << QByteArray("\"imageSize\":[640]") << QByteArray();
        QTest::newRow("size three") << QByteArray("\"imageSize\":[1,2,3]") << QByteArray();
        QTest::newRow("size fraction skipped")
            << QByteArray("\"imageSize\":[640.5,480,10]") << QByteArray("\"imageSize\":[480,10]");
        QTest::newRow("colour three") << QByteArray("\"color\":[1,0,0]") << QByteArray();
        QTest::newRow("colour five") << QByteArray("\"color\":[1,0,0,1,0.5]") << QByteArray();
        // Colours follow the same order: the text is skipped, then exactly four numbers must
        // remain.
        QTest::newRow("colour text skipped")
            << QByteArray("\"color\":[\"a\",1,0,0,1]") << QByteArray("\"color\":[1,0,0,1]");
        // An attachment must be a plain file name. A slash, a leading dot or a value that isn't
        // text drops that entry, and the others stay.
        QTest::newRow("attachments filtered")
            << QByteArray(R"("attachments":{"a":"plain.png","b":"x/y","c":".hidden","d":4})")
            << QByteArray(R"("attachments":{"a":"plain.png"})");
        QTest::newRow("name spaces kept") << QByteArray("\"name\":\" n \"") << QByteArray("\"name\":\" n \"");
        // A list means something only together with the date the clip was kept, so on its own it
        // is not written back.
        QTest::newRow("list without date") << QByteArray("\"list\":\"L\"") << QByteArray();
        QTest::newRow("handmade not bool")
            << QByteArray("\"handmade\":1") << QByteArray("\"handmade\":false");
    }
    void optionalMembers() {
        QFETCH(QByteArray, member);
        QFETCH(QByteArray, expected);
        QByteArray text = R"({"id":"c1","kind":"text","created":1000.5,"text":"t","hash":"h")";
        if (!member.isEmpty())
            text += ',' + member;
        text += '}';
        const auto clip = Clip::fromJson(parse(text));
        // Whatever the optional member holds, the clip itself must be read.
        QVERIFY(clip);
        const QByteArray written = *clip->json().encoded();
        if (expected.isEmpty()) {
            // The key is taken with its quotes, for example "color" up to the colon, so that the
            // same word inside a value doesn't count as the member. Rows that expect nothing
            // therefore need a member to take the key from.
            const QByteArray key = member.left(member.indexOf(':'));
            QVERIFY2(!written.contains(key), written.constData());
        } else {
            QVERIFY2(written.contains(expected), written.constData());
        }
    }

    void longNameKeepsEighty() {
        const auto clip = Clip::fromJson(clipObject({{u"name"_s, QString(100, u'n')}}));
        QCOMPARE(clip->name, QString(80, u'n'));
    }

    void roundTrip() {
        // Each field except the two flags gets a value other than its default, so a member
        // forgotten in reading or writing breaks the comparison.
        Clip clip{.id = u"c-12345678"_s,
                  .kind = ClipKind::image,
                  .isHandmade = false,
                  .isConcealed = false,
                  .created = at(100.25),
                  .used = at(200.5),
                  .text = u"picture"_s,
                  .sourceBundleID = u"org.gnome.Loupe"_s,
                  .sourceName = u"Image Viewer"_s,
                  .favorited = at(300),
                  .list = u"L1"_s,
                  .name = u"holiday"_s,
                  .contentHash = u"abc"_s,
                  .attachments = {{u"png"_s, u"c-12345678.png"_s}},
                  .byteCount = 4096,
                  .imageSize = PixelSize{640, 480},
                  .color = QList<double>{0.5, 0.25, 1, 1}};
        QCOMPARE(Clip::fromJson(clip.json()), clip);

        clip.isConcealed = true;
        // Concealment is not carried by the JSON: a concealed clip comes back as an ordinary one.
        // Keeping such clips out of the stored document is up to the history.
        QCOMPARE(Clip::fromJson(clip.json())->isConcealed, false);
        clip.favorited.reset();
        QVERIFY(!clip.json().encoded()->contains("\"list\""));
    }

    void keptIn() {
        Clip clip;
        clip.list = u"L"_s;
        // The list alone doesn't make a clip kept; the date does. With a date and no list, the
        // clip belongs to the favourites.
        QCOMPARE(clip.keptIn(), std::nullopt);
        clip.favorited = at(1);
        QCOMPARE(clip.keptIn(), u"L"_s);
        QVERIFY(!clip.isFavorite());
        clip.list.reset();
        QCOMPARE(clip.keptIn(), u"favorites"_s);
        QVERIFY(clip.isFavorite());
    }

    void preview_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("preview");
        // Each line is trimmed, empty ones vanish, and the rest are joined by single spaces.
        QTest::newRow("trimmed pieces") << u"  one \n\n\t two  "_s << u"one two"_s;
        QTest::newRow("first 600") << QString(700, u'a') << QString(600, u'a');
        QTest::newRow("only breaks") << u"\n \r\n\u2028 \u0085\f\v"_s << QString();
        // The letters and the break fill the 600 characters, so the b is cut off, and the break
        // left at the end is trimmed away.
        QTest::newRow("cr lf counts once") << QString(599, u'a') + u"\r\nb"_s << QString(599, u'a');
    }
    void preview() {
        QFETCH(QString, text);
        QFETCH(QString, preview);
        Clip clip;
        clip.text = text;
        QCOMPARE(clip.preview(), preview);
    }

    void fileURLs_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::newRow("empty line between")
            << u"/a b/c\n\n/d"_s
            << QList<QUrl>{QUrl::fromLocalFile(u"/a b/c"_s), QUrl::fromLocalFile(u"/d"_s)};
        // Paths are split at single line feeds. Here the carriage return and line feed stay
        // together as part of one file name, which may legally hold them.
        QTest::newRow("cr lf does not split")
            << u"/a\r\n/b"_s << QList<QUrl>{QUrl::fromLocalFile(u"/a\r\n/b"_s)};
    }
    void fileURLs() {
        QFETCH(QString, text);
        QFETCH(QList<QUrl>, urls);
        Clip clip;
        clip.text = text;
        QCOMPARE(clip.fileURLs(), urls);
    }

    // Held as UTF-8, the text still counts UTF-16 units and comes back as it went in; its start is
    // cut between characters, never inside one.
    void textKeepsItsUnits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("units");
        QTest::addColumn<QString>("head");
        QTest::newRow("ASCII") << u"hello"_s << qsizetype(3) << u"hel"_s;
        QTest::newRow("two-byte characters") << u"\u00e9t\u00e9"_s << qsizetype(2) << u"\u00e9t"_s;
        QTest::newRow("three-byte characters") << u"\u20ac\u20ac\u20ac"_s << qsizetype(1) << u"\u20ac"_s;
        // The emoji takes two UTF-16 units. A head of 2 would end between them, so it stops after
        // the a; a head of 3 takes the pair whole.
        QTest::newRow("a pair not cut") << u"a\U0001F600b"_s << qsizetype(2) << u"a"_s;
        QTest::newRow("a pair whole") << u"a\U0001F600b"_s << qsizetype(3) << u"a\U0001F600"_s;
        QTest::newRow("shorter than the head") << u"\u00e9"_s << qsizetype(5) << u"\u00e9"_s;
        QTest::newRow("empty") << QString() << qsizetype(4) << QString();
    }
    void textKeepsItsUnits() {
        QFETCH(QString, text);
        QFETCH(qsizetype, units);
        QFETCH(QString, head);
        const ClipText held(text);
        QCOMPARE(held.toString(), text);
        QCOMPARE(held.size(), text.size());
        QCOMPARE(held.utf8(), text.toUtf8());
        // The head is UTF-8 although its length is given in UTF-16 units: one euro sign is 1 unit
        // but 3 bytes.
        QCOMPARE(QString::fromUtf8(held.head(units)), head);
    }
};

BRINDLET_TEST(TestClip)
#include "tst_Clip.moc"
