/*
 * Runs a ClipStore against a fresh folder on disk and checks what load, save, read, takeSetAside
 * and removeOrphans leave there. The tests plant or save files, call the store, wait for its
 * result and compare both the returned history and the folder's names, bytes, modes and dates. The
 * store's clock is fixed, so the name given to a damaged document is known beforehand. Fixture
 * histories are built relative to that same moment, and rows in the _data functions feed damaged
 * or hand-written documents to one shared check.
 */
#include "TestFiles.h"
#include "TestRegistry.h"
#include "core/Clipboard/ClipStore.h"
#include "core/Clipboard/HistoryDocument.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QUuid>
#include <memory>

#include <csignal>
#include <sys/stat.h>
#include <utime.h>

using namespace brindlet;
using namespace Qt::StringLiterals;

namespace {

// The store is given this moment as its clock, so a document set aside here is named
// history.damaged-2026-03-15T09-05-07Z.json. Changing the date means changing each test that
// spells that name out.
const QDateTime stamp(QDate(2026, 3, 15), QTime(9, 5, 7), QTimeZone::utc());
const QString uuid = u"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"_s;

// Masking with 07777 keeps the permission bits and drops the file type, so the result compares
// directly with 0600 or 0700. A path that cannot be examined gives -1, which matches no mode.
int mode(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// Sets access and modification time alike, in whole seconds. A QCOMPARE that fails in a helper
// records the failure but returns only from the helper, so the calling test runs on.
void setModified(const QString& path, const QDateTime& date) {
    const struct utimbuf times { date.toSecsSinceEpoch(), date.toSecsSinceEpoch() };
    QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);
}

// Uses the same limit and flag as load() below, so that a history saved from here can equal the
// one read back.
ClipHistory oneClip() {
    Clip clip;
    clip.id = uuid;
    clip.created = clip.used = stamp;
    clip.text = u"hello"_s;
    clip.contentHash = u"h"_s;
    return ClipHistory({clip}, 10, false);
}

// The clip is dated the given minutes before the stamp, so a larger number makes an older clip.
// The text doubles as the content hash, which means that in an encoded document a short text such
// as "kept" can turn up twice in one clip.
Clip textClip(const QString& id, const QString& text, int minutes) {
    Clip clip;
    clip.id = id;
    clip.created = clip.used = stamp.addSecs(-60 * minutes);
    clip.text = text;
    clip.contentHash = text;
    return clip;
}

const QString workList = u"5A3E2B1C-0D9F-4E8A-B7C6-D5E4F3A2B1C0"_s;

// Newest first: a plain clip, a favourite, and a clip kept in the list "Work".
ClipHistory threeClips() {
    Clip favorite = textClip(u"B0000000-0000-4000-8000-000000000002"_s, u"kept"_s, 2);
    favorite.favorited = stamp.addSecs(-60);
    // This clip has both a favourite date and a list. When a damaged document loses the list, the
    // date is what lets the clip come back as a plain favourite.
    Clip listed = textClip(u"C0000000-0000-4000-8000-000000000003"_s, u"listed"_s, 3);
    listed.favorited = stamp.addSecs(-30);
    listed.list = workList;
    return ClipHistory({textClip(u"A0000000-0000-4000-8000-000000000001"_s, u"plain"_s, 1), favorite, listed},
                       10, false, {ClipList::favorites, ClipList{workList, u"Work"_s}});
}

// Keeps the order of the clips, so comparing two results checks the sequence as well as the
// membership.
QStringList ids(const QList<Clip>& clips) {
    QStringList ids;
    for (const Clip& clip : clips)
        ids.append(clip.id);
    return ids;
}

// Every field a clip may carry, texts that need escapes, and a concealed clip the document leaves out.
ClipHistory everyField() {
    ClipHistory history = threeClips();
    Clip rich = textClip(u"D0000000-0000-4000-8000-000000000004"_s,
                         u"Stra\u00dfe \"caf\u00e9\"\\\n\t\u0001 \U0001F600"_s, 4);
    rich.kind = ClipKind::color;
    rich.sourceBundleID = u"org.example.editor"_s;
    rich.sourceName = u"Editor"_s;
    rich.favorited = stamp.addSecs(-10);
    rich.name = u"Na\u00efve"_s;
    rich.isHandmade = true;
    rich.attachments = {{u"public.png"_s, u"D0000000-0000-4000-8000-000000000004-png.png"_s}};
    rich.byteCount = 1234;
    rich.imageSize = PixelSize{640, 480};
    // These fractions are exact in binary, so the colour can be compared for equality after a trip
    // through text.
    rich.color = QList<double>{0.25, 0.5, 1, 0.125};
    // Tests that compare with a loaded history first remove this clip by its id, since it does not
    // reach the document.
    Clip secret = textClip(u"E0000000-0000-4000-8000-000000000005"_s, u"secret"_s, 0);
    secret.isConcealed = true;
    history.add(rich);
    history.add(secret);
    return history;
}

// Keeps everything up to the first match plus the given number of bytes of the marker itself: with
// marker "listed" in its quotes and keep 4, the result ends in a quote and lis. If the marker is
// missing the result is empty, which would turn a row into the zero-byte case.
QByteArray cutBefore(const QByteArray& bytes, const char* marker, int keep) {
    const qsizetype at = bytes.indexOf(marker);
    return at < 0 ? QByteArray() : bytes.left(at + keep);
}

} // namespace

// Qt Test runs init and cleanup around each test function and each data row, so no row sees files
// left by another.
class TestClipStore : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_temporary;
    // Lies two levels below the temporary directory and does not exist at the start. A test that
    // plants files must first create it, either with mkpath or by calling load().
    QString m_folder;
    std::unique_ptr<ClipStore> m_store;

    QString path(const QString& name) const { return QDir(m_folder).filePath(name); }
    ClipHistory load() { return m_store->load(10, false).result(); }
    // Passes the history as a JSON value, while tests that call m_store->save directly with a
    // ClipHistory take the overload that encodes the history itself. Both routes need covering, so
    // choose between them deliberately.
    ClipStore::Result<ClipStore::SaveOutcome> save(const ClipHistory& history,
                                                   const QMap<QString, QByteArray>& attachments = {},
                                                   const QSet<QString>& removing = {}) {
        return m_store->save(history.json(), attachments, removing).result();
    }
    QStringList names() const { return QDir(m_folder).entryList(QDir::Files, QDir::Name); }

private slots:
    void init() {
        m_temporary = std::make_unique<QTemporaryDir>();
        m_folder = m_temporary->filePath(u"data/Clipboard"_s);
        m_store = std::make_unique<ClipStore>(m_folder, [] { return stamp; });
    }
    // The store goes first, while its folder still exists; only then does the temporary directory
    // delete itself.
    void cleanup() {
        m_store.reset();
        m_temporary.reset();
    }

    void missingDocumentGivesEmptyHistory() {
        // Values other than the usual 10 and false show that the arguments reach the empty history
        // instead of some default.
        const ClipHistory history = m_store->load(7, true).result();
        QVERIFY(history.clips().isEmpty());
        QCOMPARE(history.limit(), 7);
        QVERIFY(history.keepsRepeats());
        // Loading creates the folder, parents included, open to its owner alone, but writes no
        // document into it.
        QCOMPARE(mode(m_folder), 0700);
        QVERIFY(names().isEmpty());
    }

    void savesAndLoads() {
        load();
        QCOMPARE(save(oneClip(), {{uuid + u"-png.png"_s, "PNG"}}), ClipStore::SaveOutcome::saved);
        QCOMPARE(mode(path(u"history.json"_s)), 0600);
        QCOMPARE(mode(path(uuid + u"-png.png"_s)), 0600);
        QVERIFY(!test::readFile(path(u"history.json"_s)).contains('\n')); // compact
        QCOMPARE(load(), oneClip());
        QCOMPARE(m_store->read(uuid + u"-png.png"_s).result(), QByteArray("PNG"));
        // This path leads back to the document that was just saved, so the empty answer comes from
        // refusing the name and not from a missing file. The next line covers a name that simply
        // has no file.
        QCOMPARE(m_store->read(u"../Clipboard/history.json"_s).result(), std::nullopt);
        QCOMPARE(m_store->read(u"missing"_s).result(), std::nullopt);
    }

    // The document is read in pieces as it is walked: values longer than a piece, and escapes and
    // characters split where one piece ends, read back as they were written.
    void readsLongDocumentsInPieces() {
        QList<Clip> clips;
        // Each repeat holds a quote, a backslash and a newline, which JSON must escape, and
        // characters of two and four bytes in UTF-8. Wherever a piece ends, it is likely to split
        // something.
        const QString pattern = u"a\"\u00e9\\\n\U0001F600 "_s;
        for (int i = 0; i < 6; ++i) {
            // The leading x characters shift the pattern by one more byte for each clip, and the
            // repeat count differs too, so the piece boundaries fall at different points of the
            // pattern. One repeat takes at least 14 bytes in the document, and the six clips hold
            // 478,785 repeats, about 6.7 million bytes, well over the 4 MiB checked below.
            const QString text = QString(i, u'x') + pattern.repeated(60'000 + 7'919 * i);
            clips.append(textClip(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), text, i));
            // Replaces the hash that textClip copied from the text, which would otherwise put each
            // long text into the document a second time.
            clips.last().contentHash = u"long %1"_s.arg(i);
        }
        for (int i = 0; i < 3'000; ++i)
            clips.append(textClip(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
                                  u"short %1"_s.arg(i), 10 + i));
        // The limit must exceed the 3,006 clips built here, and the load below uses the same one,
        // so that nothing is trimmed before the comparison.
        const ClipHistory history(clips, 10'000, false);
        load();
        QCOMPARE(m_store->save(history, {}, {}).result(), ClipStore::SaveOutcome::saved);
        QVERIFY(QFileInfo(path(u"history.json"_s)).size() > 4 * 1024 * 1024);
        QCOMPARE(m_store->load(10'000, false).result(), history);
        QVERIFY(!m_store->takeSetAside().result());
    }

    // The document is written clip by clip in the very bytes of the whole-document writer, and reads
    // back through the whole-document reader.
    void writesTheDocumentOfTheWholeHistory() {
        const ClipHistory history = everyField();
        // Encodes the history by way of its full JSON value; the next line encodes the same
        // history directly, and the two must agree byte for byte.
        const QByteArray whole = *HistoryDocument::encoded(history.json());
        QCOMPARE(*HistoryDocument::encoded(history), whole);
        load();
        QCOMPARE(m_store->save(history, {}, {}).result(), ClipStore::SaveOutcome::saved);
        QCOMPARE(test::readFile(path(u"history.json"_s)), whole);
        ClipHistory expected = history;
        expected.remove(u"E0000000-0000-4000-8000-000000000005"_s);
        QCOMPARE(ClipHistory::fromJson(*JSONValue::decode(whole), 10, false), expected);
    }

    // A clip that cannot be written stops the save part way through the document: the document
    // saved before stays as it was, and nothing half-written is left beside it.
    void unwritableClipKeepsTheSavedDocument() {
        load();
        QCOMPARE(m_store->save(threeClips(), {}, {}).result(), ClipStore::SaveOutcome::saved);
        const QByteArray saved = test::readFile(path(u"history.json"_s));
        ClipHistory history = threeClips();
        Clip broken = textClip(u"F0000000-0000-4000-8000-000000000006"_s, u"broken"_s, 5);
        // JSON has no way to write NaN, so encoding this clip must fail.
        broken.color = QList<double>{qQNaN(), 0, 0, 1};
        history.add(broken);
        const auto result = m_store->save(history, {}, {}).result();
        QVERIFY(!result);
        QCOMPARE(result.error().kind, ClipStore::Failure::Kind::Encoding);
        QCOMPARE(test::readFile(path(u"history.json"_s)), saved);
        // A leftover temporary file would show up as a second name here.
        QCOMPARE(names(), QStringList{u"history.json"_s});
    }

    // Documents written before, or by hand, read whole and are left as they are.
    void readsDocumentsWrittenBefore_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("lists");
        ClipHistory history = everyField();
        history.remove(u"E0000000-0000-4000-8000-000000000005"_s);
        const JSONValue document = history.json();
        // The 2 is the number of lists expected after loading: the favourites and "Work".
        QTest::newRow("compact") << *HistoryDocument::encoded(document) << 2;
        QByteArray pretty = *document.encoded(JSONValue::Layout::Pretty);
        QTest::newRow("pretty, sorted members") << pretty << 2;
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + pretty << 2;
        // The replace changes pretty itself, so this row has to come after the others that use it.
        // The added value nests brackets and also has closing ones inside a string, which a reader
        // skipping the member must not count as structure.
        QTest::newRow("unknown member")
            << pretty.replace("{\n  \"clips\"", "{\n  \"more\" : {\"a\": [1, {\"b\": \"]}\"}]},\n  \"clips\"")
            << 2;
        QByteArray noLists = *HistoryDocument::encoded(document);
        const qsizetype listsAt = noLists.indexOf("\"lists\":");
        // Cuts from the member's name through the first closing bracket after it and puts null
        // there. This holds only while no list in the fixture has a closing bracket in its name.
        noLists.replace(listsAt, noLists.indexOf(']', listsAt) + 1 - listsAt, "\"lists\":null");
        QTest::newRow("lists not an array") << noLists << 1;
    }
    void readsDocumentsWrittenBefore() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, lists);
        QVERIFY(QDir().mkpath(m_folder));
        QVERIFY(test::writeFile(path(u"history.json"_s), bytes));
        const ClipHistory loaded = load();
        QCOMPARE(m_store->takeSetAside().result(), std::nullopt);
        QCOMPARE(names(), QStringList{u"history.json"_s});
        // Loading a readable document must not rewrite it in the current layout, even when that
        // layout differs.
        QCOMPARE(test::readFile(path(u"history.json"_s)), bytes);
        ClipHistory expected = everyField();
        expected.remove(u"E0000000-0000-4000-8000-000000000005"_s);
        QCOMPARE(int(loaded.lists().size()), lists);
        // Without its lists the document cannot equal the fixture, so that row is checked only by
        // the ids and the first text.
        if (lists == 2)
            QCOMPARE(loaded, expected);
        QCOMPARE(ids(loaded.clips()), ids(expected.clips()));
        QCOMPARE(loaded.clips().first().text, expected.clips().first().text);
    }

    void damagedDocumentIsSetAside_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("clips not an array")
            << QByteArray("{\"format\":\"app.brindlet.clipboard-history\",\"version\":1,\"clips\":{}}");
        QTest::newRow("no clips") << QByteArray(
            "{\"format\":\"app.brindlet.clipboard-history\",\"version\":1}");

        QTest::newRow("not json") << QByteArray("{\"format\":");
        QTest::newRow("other format") << QByteArray(R"({"format":"x","clips":[]})");
        // Empty content is the signal to create a directory named history.json instead of a file.
        QTest::newRow("folder") << QByteArray();
    }
    void damagedDocumentIsSetAside() {
        QFETCH(QByteArray, content);
        QVERIFY(QDir().mkpath(m_folder));
        if (content.isEmpty())
            QVERIFY(QDir().mkpath(path(u"history.json"_s)));
        else
            QVERIFY(test::writeFile(path(u"history.json"_s), content));
        QVERIFY(load().clips().isEmpty());
        const QString aside = path(u"history.damaged-2026-03-15T09-05-07Z.json"_s);
        QVERIFY(QFileInfo::exists(aside));
        if (!content.isEmpty())
            QCOMPARE(test::readFile(aside), content);
        // Moving the damaged item away frees the name, so the store stays writable and the next
        // save succeeds.
        QCOMPARE(save(oneClip()), ClipStore::SaveOutcome::saved);
    }

    void oversizedDocumentIsSetAsideUnread() {
        QVERIFY(QDir().mkpath(m_folder));
        QFile file(path(u"history.json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(ClipStore::documentLimit + 1)); // sparse: costs no disk
        file.close();
        QVERIFY(load().clips().isEmpty());
        QVERIFY(!QFileInfo::exists(path(u"history.json"_s)));
        // The size survives the move, which shows that the file was set aside as it was; one byte
        // over the limit is enough for that.
        QCOMPARE(QFileInfo(path(u"history.damaged-2026-03-15T09-05-07Z.json"_s)).size(),
                 ClipStore::documentLimit + 1);
    }

    // A damaged document set aside in the same second before: its name is taken, nothing is moved
    // and nothing is saved over the damaged document for the rest of the run.
    void takenSetAsideNameLeavesStoreUnwritable() {
        QVERIFY(QDir().mkpath(m_folder));
        QVERIFY(test::writeFile(path(u"history.json"_s), "damaged"));
        QVERIFY(test::writeFile(path(u"history.damaged-2026-03-15T09-05-07Z.json"_s), "earlier"));
        QVERIFY(test::writeFile(path(uuid + u"-old.png"_s), "orphan"));
        setModified(path(uuid + u"-old.png"_s), stamp.addDays(-1));
        // Has to come before the load that logs the message. It also makes the message required:
        // Qt Test fails the function if it never arrives.
        QTest::ignoreMessage(QtCriticalMsg,
                             "The clipboard history could not be read or set aside; it is not saved over");
        QVERIFY(load().clips().isEmpty());
        // The refusal covers the attachment too: new.png must not appear, as the count of three
        // names at the end confirms.
        QCOMPARE(save(oneClip(), {{u"new.png"_s, "x"}}), ClipStore::SaveOutcome::notWritable);
        // The planted picture is a day older than the cutoff and nothing is listed as kept, so it
        // would count as an orphan, yet a store in this state removes nothing.
        m_store->removeOrphans({}, stamp).waitForFinished();
        QCOMPARE(test::readFile(path(u"history.json"_s)), QByteArray("damaged"));
        QCOMPARE(test::readFile(path(u"history.damaged-2026-03-15T09-05-07Z.json"_s)), QByteArray("earlier"));
        QCOMPARE(names().size(), 3);
    }

    // From a damaged document of ours, the clips and lists that read whole come back and start a
    // new document; the damaged bytes are set aside as they were. A kept clip whose list was lost
    // stays a favourite. With the set-aside name taken, what came back lives in memory only.
    void damagedDocumentGivesBackWhatReadsWhole_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QStringList>("clips");
        QTest::addColumn<QStringList>("favorites");
        QTest::addColumn<int>("lists");
        const ClipHistory history = threeClips();
        const QByteArray written = *HistoryDocument::encoded(history.json());
        const QByteArray sorted = *history.json().encoded();
        const QString a = history.clips().at(0).id, b = history.clips().at(1).id,
                      c = history.clips().at(2).id;
        // The cut leaves the third clip incomplete, so only a and b return. Both lists survive
        // because this layout writes them ahead of the clips.
        QTest::newRow("cut mid-clip")
            << cutBefore(written, "\"listed\"", 4) << false << QStringList{a, b} << QStringList{b} << 2;
        QTest::newRow("cut mid-clip, name taken")
            << cutBefore(written, "\"listed\"", 4) << true << QStringList{a, b} << QStringList{b} << 2;
        // With sorted members the clips come before the lists, so the cut spares all three clips
        // but loses "Work". Clip c then counts as a favourite beside b, and only the favourites
        // list remains.
        QTest::newRow("sorted members, cut in the lists")
            << cutBefore(sorted, "\"Work\"", 3) << false << QStringList{a, b, c} << QStringList{b, c} << 1;
        QByteArray badBytes = written;
        // Replaces the text and the equal content hash of clip b with bytes that are not UTF-8.
        // Clip b is dropped, and since c belongs to "Work", no favourites are left.
        badBytes.replace("\"kept\"", "\"k\xFF\xFEt\"");
        QTest::newRow("bad bytes in one clip")
            << badBytes << false << QStringList{a, c} << QStringList{} << 2;
        QTest::newRow("bytes after the document")
            << written + " x" << false << QStringList{a, b, c} << QStringList{b} << 2;
        QTest::newRow("a second document")
            << written + written << false << QStringList{a, b, c} << QStringList{b} << 2;
        QTest::newRow("trailing comma") << written.left(written.size() - 1) + ",}" << false
                                        << QStringList{a, b, c} << QStringList{b} << 2;
        // A clip longer than a piece of the reading, cut in its second piece or read whole.
        ClipHistory longHistory = threeClips();
        longHistory.edit(b, u"kept \"\u00e9\\ "_s.repeated(80'000), u"long"_s);
        const QByteArray longWritten = *HistoryDocument::encoded(longHistory.json());
        // The long text encodes to 12 bytes a repeat, 960,000 in all, so a cut 400,000 bytes in
        // falls inside the string. Clip b is lost although much of it was there.
        QTest::newRow("cut in a long clip") << longWritten.left(longWritten.indexOf("\"kept ") + 400'000)
                                            << false << QStringList{a} << QStringList{} << 2;
        QTest::newRow("cut after a long clip")
            << cutBefore(longWritten, "\"listed\"", 4) << false << QStringList{a, b} << QStringList{b} << 2;
        QTest::newRow("zero bytes") << QByteArray("") << false << QStringList{} << QStringList{} << 1;
        // The explicit length is needed because the eighth byte is zero; without it the array
        // would end after seven bytes.
        QTest::newRow("random bytes") << QByteArray("{\x8f\x01[\"\xc3q\x00\x7f]}\"zz", 14) << false
                                      << QStringList{} << QStringList{} << 1;
        // The same cut as in the first row, but with a foreign format name: complete clips are not
        // taken over from a document that is not ours.
        QTest::newRow("another format") << cutBefore(written, "\"listed\"", 4)
                                               .replace(ClipHistory::documentFormat.toUtf8(), "other.format")
                                        << false << QStringList{} << QStringList{} << 1;
    }
    void damagedDocumentGivesBackWhatReadsWhole() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, taken);
        QFETCH(QStringList, clips);
        QFETCH(QStringList, favorites);
        QFETCH(int, lists);
        const QString aside = path(ClipStore::setAsideName(stamp));
        QVERIFY(QDir().mkpath(m_folder));
        QVERIFY(test::writeFile(path(u"history.json"_s), bytes));
        if (taken) {
            QVERIFY(test::writeFile(aside, "earlier"));
            QTest::ignoreMessage(
                QtCriticalMsg, "The clipboard history could not be read or set aside; it is not saved over");
        }
        const ClipHistory loaded = load();
        QCOMPARE(ids(loaded.clips()), clips);
        QCOMPARE(ids(loaded.favorites()), favorites);
        QCOMPARE(int(loaded.lists().size()), lists);
        const auto setAside = m_store->takeSetAside().result();
        if (taken) {
            QVERIFY(!setAside);
            // With no free name to move to, the damaged bytes stay in place, and the save below
            // must refuse to replace them with the recovered clips.
            QCOMPARE(test::readFile(path(u"history.json"_s)), bytes);
            QCOMPARE(test::readFile(aside), QByteArray("earlier"));
            QCOMPARE(save(loaded), ClipStore::SaveOutcome::notWritable);
            return;
        }
        QVERIFY(setAside);
        QCOMPARE(setAside->name, QFileInfo(aside).fileName());
        QCOMPARE(setAside->recovered, clips.size());
        QCOMPARE(test::readFile(aside), bytes);
        // When nothing came back, no new document is started, so the old name stays vacant.
        if (clips.isEmpty()) {
            QVERIFY(!QFileInfo::exists(path(u"history.json"_s)));
            return;
        }
        // Decodes the file independently of the store, to show that the recovered history was
        // written out already during load and not merely kept in memory.
        const auto document = JSONValue::decode(test::readFile(path(u"history.json"_s)));
        QVERIFY(document);
        const auto rewritten = ClipHistory::fromJson(*document, 10, false);
        QVERIFY(rewritten);
        QCOMPARE(*rewritten, loaded);
        QCOMPARE(mode(path(u"history.json"_s)), 0600);
    }

    void invalidAttachmentNames_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("document") << u"history.json"_s;
        QTest::newRow("store's prefix") << u"history.other"_s;
        QTest::newRow("slash") << u"a/b"_s;
        QTest::newRow("dot") << u"."_s;
        QTest::newRow("empty") << QString();
    }
    void invalidAttachmentNames() {
        QFETCH(QString, name);
        load();
        QVERIFY(save(oneClip()));
        const auto failed = save(oneClip(), {{name, "x"}});
        QVERIFY(!failed);
        QCOMPARE(failed.error().kind, ClipStore::Failure::Kind::InvalidFileName);
        // An invalid name fails a save when it is to be written but is passed over when it is to
        // be removed. In the first row that name is the document itself, which must still exist
        // afterwards.
        QCOMPARE(save(oneClip(), {}, {name}), ClipStore::SaveOutcome::saved); // removal skips it
        QVERIFY(QFileInfo::exists(path(u"history.json"_s)));
    }

    void removalSparesWhatIsWritten() {
        load();
        QVERIFY(test::writeFile(path(u"old.png"_s), "old"));
        // kept.png is both written and listed for removal, and writing wins. gone.png never
        // existed, which does not fail the save.
        QCOMPARE(save(oneClip(), {{u"kept.png"_s, "k"}}, {u"kept.png"_s, u"old.png"_s, u"gone.png"_s}),
                 ClipStore::SaveOutcome::saved);
        QCOMPARE(names(), (QStringList{u"history.json"_s, u"kept.png"_s}));
    }

    // A save ended between writing and renaming leaves its temporary file; the next start removes
    // it and reads the document as it was.
    void unfinishedSaveIsRemovedAtLoad() {
        QCOMPARE(save(oneClip()), ClipStore::SaveOutcome::saved);
        QVERIFY(test::writeFile(path(u"history.json.Ab12Cd"_s), "{\"cl"));
        // Differs from the leftover above only in its ending, so load must not sweep up everything
        // that begins with history.json.
        QVERIFY(test::writeFile(path(u"history.json.note"_s), "not ours"));
        QCOMPARE(load().clips().size(), 1);
        QCOMPARE(names(), (QStringList{u"history.json"_s, u"history.json.note"_s}));
    }

    void orphans() {
        load();
        const QString aside = path(u"history.damaged-2026-01-01T00-00-00Z.json"_s);
        QVERIFY(test::writeFile(aside, ("{\"clips\":[{\"id\":\"" + uuid + "\"}]}").toUtf8()));
        // Makes the set-aside document older than the pictures dated one day back. Its age
        // therefore does not protect them; only the id it contains spares the picture whose name
        // starts with that id.
        setModified(aside, stamp.addDays(-2));
        const QStringList files{u"old.png"_s, u"kept.png"_s, u"edge.png"_s, u"new.png"_s,
                                uuid + u"-png.png"_s};
        for (const QString& name : files)
            QVERIFY(test::writeFile(path(name), "x"));
        for (const QString& name : {u"old.png"_s, u"kept.png"_s, uuid + u"-png.png"_s})
            setModified(path(name), stamp.addDays(-1));
        // Exactly at the cutoff: a file must be strictly older to be removed, so this one stays.
        // Of the five pictures only old.png goes.
        setModified(path(u"edge.png"_s), stamp);
        setModified(path(u"new.png"_s), stamp.addDays(1));
        m_store->removeOrphans({u"kept.png"_s}, stamp).waitForFinished();
        QCOMPARE(names(),
                 (QStringList{uuid + u"-png.png"_s, u"edge.png"_s,
                              u"history.damaged-2026-01-01T00-00-00Z.json"_s, u"kept.png"_s, u"new.png"_s}));
    }

    // A document that names no clip at all (empty, or too deep to read) is set aside with the
    // pictures it indexed: they are older than it, so orphan removal leaves them for its mending.
    // A picture newer than every set-aside document is still an orphan.
    void setAsideDocumentKeepsItsPictures_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("nested 300,000 deep") << QByteArray(300'000, '[') + QByteArray(300'000, ']');
    }
    void setAsideDocumentKeepsItsPictures() {
        QFETCH(QByteArray, content);
        QVERIFY(QDir().mkpath(m_folder));
        const QString picture = uuid + u"-image.png"_s;
        QVERIFY(test::writeFile(path(picture), "picture bytes"));
        // The order of dates is the point: picture two days back, document one day back, later.png
        // one minute back. Both pictures precede the cutoff, but only the first is older than the
        // document that may have indexed it.
        setModified(path(picture), stamp.addDays(-2));
        QVERIFY(test::writeFile(path(u"history.json"_s), content));
        setModified(path(u"history.json"_s), stamp.addDays(-1));
        QVERIFY(test::writeFile(path(u"later.png"_s), "orphan"));
        setModified(path(u"later.png"_s), stamp.addSecs(-60));
        QVERIFY(load().clips().isEmpty());
        m_store->removeOrphans({}, stamp).waitForFinished();
        QCOMPARE(names(), (QStringList{picture, u"history.damaged-2026-03-15T09-05-07Z.json"_s}));
        QCOMPARE(test::readFile(path(picture)), QByteArray("picture bytes"));
    }

    void noOrphanRemovedWhileSetAsideUnreadable() {
        load();
        const QString aside = path(u"history.damaged-2026-01-01T00-00-00Z.json"_s);
        QFile big(aside);
        // One byte over the size that is scanned for ids. Since the store cannot tell which
        // pictures such a document names, it must leave even the unlisted old.png alone.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(ClipStore::setAsideScanLimit + 1));
        big.close();
        QVERIFY(test::writeFile(path(u"old.png"_s), "x"));
        setModified(path(u"old.png"_s), stamp.addDays(-1));
        m_store->removeOrphans({}, stamp).waitForFinished();
        QVERIFY(QFileInfo::exists(path(u"old.png"_s)));
    }

    // The document is replaced atomically: a saver killed at any moment leaves a whole one.
    void killedSaverNeverDamagesDocument() {
        // The folder is kept between runs, so each new saver starts from what the killed one left
        // behind.
        for (int run = 0; run < 3; ++run) {
            QProcess saver;
            saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            saver.start(QStringLiteral(BRINDLET_CLIP_STORE_SAVER), {m_folder});
            QVERIFY2(saver.waitForStarted(), qPrintable(saver.errorString()));
            // Waits for the saver's first output, so that the polling below does not spend its
            // shorter time limit on the program's start.
            QVERIFY(saver.waitForReadyRead(30000));
            // The size to wait for grows from 4,096 to 8,192 to 12,288 bytes, so a document has
            // already been saved in each run before the kill.
            QTRY_VERIFY(QFileInfo(path(u"history.json"_s)).size() > 4096 * (run + 1));
            ::kill(pid_t(saver.processId()), SIGKILL);
            QVERIFY(saver.waitForFinished(30000));
            QCOMPARE(saver.exitStatus(), QProcess::CrashExit);
            // Read without the store, whose load would mend a damaged document and so hide the
            // damage this test looks for.
            const auto document = JSONValue::decode(test::readFile(path(u"history.json"_s)));
            QVERIFY(document);
            const auto history = ClipHistory::fromJson(*document, 100, false);
            QVERIFY(history);
            QVERIFY(!history->clips().isEmpty());
        }
        QVERIFY(!QFileInfo::exists(path(u"history.damaged-2026-03-15T09-05-07Z.json"_s)));
    }
};

BRINDLET_TEST(TestClipStore)
#include "tst_ClipStore.moc"
