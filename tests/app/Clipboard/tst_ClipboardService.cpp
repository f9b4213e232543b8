/*
 * Exercises ClipboardService from a copy on the pasteboard, through the history in memory, to
 * history.json and the attachment files beside it. Apart from the preview test, each test builds a
 * Fixture, starts its service, causes a change and reads the outcome from the history, the
 * pasteboard or the disk. Two kinds of time run side by side: timers move only when a test
 * advances the manual clock, while loading, capturing and writing finish in real time and are
 * waited for with qWaitFor or the QTRY macros. A check that something did not happen therefore
 * mostly follows a wait on another sign that the work is over.
 */
#include "TestFiles.h"
#include "TestRegistry.h"
#include "app/Clipboard/ClipboardService.h"
#include "app/Environment/ServiceTrace.h"
#include "core/Clipboard/HistoryDocument.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Text/Shortcuts.h"
#include "core/Timers/ManualClock.h"
#include "platform/Apps/InMemoryFrontApplication.h"
#include "platform/Language/AppLanguage.h"
#include "platform/Pasteboard/InMemoryPasteboard.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace brindlet;
using namespace Qt::StringLiterals;

namespace {

using Contents = Pasteboard::Contents;

// A copy that carries this type next to its text is taken in as concealed, whatever bytes come
// with it here.
const QString concealedType = u"org.nspasteboard.ConcealedType"_s;
// Fixed, so that a test can work out with ClipStore::setAsideName which name a damaged document
// would get and put a file there beforehand.
const QDateTime damagedAt = QDateTime(QDate(2026, 3, 15), QTime(9, 5, 7), QTimeZone::utc());

// The service on a private pasteboard, a manual clock and a store in a temporary folder.
struct Fixture {
    // Members are destroyed from the bottom up, so the service goes first, while the clock,
    // settings and pasteboard handed to it still exist, and the folder goes last. A new member
    // that is passed to the service belongs above it.
    QTemporaryDir dir;
    ManualClock clock;
    ServiceTrace trace;
    SettingsStore settings{SettingsDocument(), nullptr, clock};
    InMemoryPasteboard pasteboard;
    InMemoryFrontApplication front;
    std::unique_ptr<ClipboardService> service;

    explicit Fixture(bool sample = false, std::shared_ptr<const AppLanguage> language = nullptr) {
        make(sample, std::move(language));
    }
    // A service anew over the same store and settings, as at the next start.
    // `now` stamps the name a damaged document is set aside under.
    void make(
        bool sample, std::shared_ptr<const AppLanguage> language,
        ClipStore::Now now = [] { return damagedAt; }) {
        // Ends the old service and its store before another store opens the same folder. The
        // assignment alone would build the new one while the old one still lived.
        service.reset();
        service = std::make_unique<ClipboardService>(
            ClipboardService::Services{
                trace, settings, clock, pasteboard, &front, nullptr, {}, sample, std::move(language)},
            std::make_unique<ClipStore>(folder(), std::move(now)));
    }
    QString folder() const { return dir.path() + u"/Clipboard"_s; }
    QString path(const QString& name) const { return folder() + u'/' + name; }
    QByteArray document() const { return test::readFile(path(u"history.json"_s)); }

    // start() returns before the stored history is in, so the load is waited for in real time;
    // false means it did not finish within the wait.
    bool start() {
        service->start();
        return QTest::qWaitFor([&] { return service->isLoaded(); });
    }
    // Copies as another application would and waits until the history has it at the top.
    bool copy(const Contents& contents, const QString& text) {
        // The wait ends as soon as the top clip has this text, so the text must differ from the
        // one already at the top. Otherwise the result is true before the new copy was looked at;
        // tests that copy the same text twice put another copy between.
        pasteboard.write(contents);
        return QTest::qWaitFor([&] {
            const auto current = service->history().current();
            return current && current->text == text;
        });
    }
    bool copyText(const QString& text) { return copy({{u"text/plain"_s, text.toUtf8()}}, text); }
    // Needs a history that is not empty, since the optional is dereferenced unchecked.
    Clip top() const { return *service->history().current(); }
    bool saved() {
        // Lets the save come due, then waits until a document exists. Where one exists from an
        // earlier save this returns at once, so callers go on to wait for the text they expect in
        // it.
        clock.advance(ClipboardService::saveDelay);
        return QTest::qWaitFor([&] { return QFile::exists(path(u"history.json"_s)); });
    }
};

// For PNG, Qt takes the quality as the degree of compression: -1 is the default and 100 stores the
// pixels uncompressed, which lets a test ask for a file of predictable size.
QByteArray png(int width, int height, int quality = -1) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", quality);
    return bytes;
}

} // namespace

// Each test, and each data row of a test, works on its own folder, history and clock, so the order
// of the tests does not matter. What they share is process-wide: the shortcut overrides and the
// installed language.
class TestClipboardService : public QObject {
    Q_OBJECT

private slots:
    void burstIsSavedOnce() {
        Fixture f;
        QVERIFY(f.start());
        QVERIFY(f.copyText(u"one"_s));
        f.clock.advance(0.1);
        QVERIFY(f.copyText(u"two"_s));
        // In manual time the first copy is made at 0 s and the second at 0.1 s, so this stands at
        // 0.29 s. No document may exist yet; saved() then adds a whole saveDelay.
        f.clock.advance(0.19);
        QVERIFY(!QFile::exists(f.path(u"history.json"_s)));
        QVERIFY(f.saved());
        QTRY_VERIFY(f.document().contains("two"));
        QVERIFY(f.document().contains("one"));
        // Nothing else waits: the burst made one save.
        QCOMPARE(f.clock.pendingTimers(), 0);
    }

    // A start that changes nothing writes nothing, nor does the save at quit; the first change
    // after it is written as ever.
    void anUnchangedHistoryIsNotWrittenAgain() {
        Fixture f;
        QVERIFY(f.start());
        QVERIFY(f.copyText(u"kept"_s));
        QVERIFY(f.saved());
        QTRY_VERIFY(f.document().contains("kept"));
        // Empties the pasteboard so that the next service finds no copy there to take in, which
        // would be a change and a reason to write.
        f.pasteboard.write({});
        f.make(false, nullptr);
        // A time a day back cannot be mistaken for one set by a write during the test, so an equal
        // time later on proves that the file was left alone.
        const QDateTime written = QDateTime::currentDateTimeUtc().addDays(-1).addMSecs(-123);
        {
            // QFile sets a file time only on an open file. The inner block closes it again before
            // the new service reads the document.
            QFile document(f.path(u"history.json"_s));
            QVERIFY(document.open(QIODevice::ReadOnly));
            QVERIFY(document.setFileTime(written, QFileDevice::FileModificationTime));
        }
        QVERIFY(f.start());
        // Gives a save wrongly scheduled by the load the time to come due before persist() is
        // asked for as well.
        f.clock.advance(10);
        const QFuture<SaveResult> quit = f.service->persist();
        QTRY_VERIFY(quit.isFinished());
        QVERIFY(quit.result().has_value());
        QCOMPARE(QFileInfo(f.path(u"history.json"_s)).lastModified().toUTC(), written);

        QVERIFY(f.copyText(u"new"_s));
        f.clock.advance(ClipboardService::saveDelay);
        QTRY_VERIFY(f.document().contains("new"));
        QVERIFY(f.document().contains("kept"));
    }

    void concealedClipGoesAfterItsTimeUnlessKept_data() {
        QTest::addColumn<bool>("kept");
        QTest::newRow("not kept") << false;
        QTest::newRow("kept") << true;
    }
    void concealedClipGoesAfterItsTimeUnlessKept() {
        QFETCH(bool, kept);
        Fixture f;
        QVERIFY(f.start());
        QVERIFY(f.copyText(u"visible"_s));
        // The marker type beside the text is what makes this clip concealed; the copy before it
        // has none and serves as the clip that must outlast it.
        QVERIFY(f.copy({{u"text/plain"_s, "hunter2"}, {concealedType, {""}}}, u"hunter2"_s));
        const Clip secret = f.top();
        QVERIFY(secret.isConcealed);
        if (kept)
            f.service->setFavorite(secret.id, true);
        QVERIFY(f.saved());
        QTRY_VERIFY(f.document().contains("visible"));
        // Holds for both rows: making the concealed clip a favourite spares it from expiry but
        // does not bring its text into the document.
        QVERIFY(!f.document().contains("hunter2"));
        // saved() has already moved the clock by saveDelay since the copy. The clip is thus looked
        // at when its age is concealedLifetime - 1 + saveDelay and again at concealedLifetime +
        // saveDelay, so the first look needs a saveDelay below one second.
        f.clock.advance(ClipboardService::concealedLifetime - 1);
        QVERIFY(f.service->history().clip(secret.id));
        f.clock.advance(1);
        QCOMPARE(bool(f.service->history().clip(secret.id)), kept);
        QVERIFY(f.service->history().clip(f.service->history().clips().last().id));
    }

    // A failed save is tried again after 15 s, then after waits that double up to 300 s; a save
    // that works ends the failing state.
    void failedSavesAreRetried() {
        Fixture f;
        QVERIFY(f.start());
        // A folder in the document's place: every save fails.
        QVERIFY(QDir().mkpath(f.path(u"history.json/x"_s)));
        QSignalSpy changes(f.service.get(), &ClipboardService::changed);
        QVERIFY(f.copyText(u"kept in memory"_s));
        f.clock.advance(ClipboardService::saveDelay);
        QTRY_VERIFY(f.service->saveProblem());
        // Doubling goes 15, 30, 60, 120, 240; the next would be 480 and is held at 300, and the
        // second 300 shows that it stays there.
        for (const double wait : {15.0, 30.0, 60.0, 120.0, 240.0, 300.0, 300.0}) {
            // Each failed try announces itself with one changed signal. None may come 0.01 s
            // before the wait is over and exactly one after it. Waiting for that signal before the
            // next round keeps the clock from running ahead of a failure that is still being
            // reported.
            const qsizetype before = changes.size();
            f.clock.advance(wait - 0.01);
            QCOMPARE(changes.size(), before);
            f.clock.advance(0.01);
            QTRY_COMPARE(changes.size(), before + 1);
        }
        // A change while the retry waits schedules no save of its own.
        QVERIFY(f.copyText(u"while failing"_s));
        // Clears the way for the pending retry. The clock has not moved since the last failure, so
        // that retry is due after the full 300 s: still no document at 299.99 s, and a save 0.01 s
        // later.
        QVERIFY(QDir(f.path(u"history.json"_s)).removeRecursively());
        f.clock.advance(299.99);
        QVERIFY(!QFile::exists(f.path(u"history.json"_s)));
        f.clock.advance(0.01);
        QTRY_VERIFY(!f.service->saveProblem());
        QVERIFY(f.document().contains("while failing"));
        QVERIFY(!f.service->keptInMemoryOnly());
    }

    // A damaged document that cannot be set aside: the history works in memory and quitting
    // is not held up.
    void unwritableStoreKeepsTheHistoryInMemory() {
        Fixture f;
        QVERIFY(QDir().mkpath(f.folder()));
        QVERIFY(test::writeFile(f.path(u"history.json"_s), "damaged"));
        // The name the damaged document would be moved to is already taken, which is what makes
        // setting it aside fail.
        QVERIFY(test::writeFile(f.path(ClipStore::setAsideName(damagedAt)), "earlier"));
        // Has to come before start(), because the message is logged during the load. QTest also
        // fails the test when an expected message does not appear.
        QTest::ignoreMessage(QtCriticalMsg,
                             "The clipboard history could not be read or set aside; it is not saved over");
        QVERIFY(f.start());
        // Said from the load on, not only once a save was refused.
        QVERIFY(f.service->keptInMemoryOnly());
        QVERIFY(f.copyText(u"in memory"_s));
        const QFuture<SaveResult> saved = f.service->persist();
        QTRY_VERIFY(saved.isFinished());
        // persist() reports success although nothing is written, so a caller that waits for it at
        // quit can go on. This state is told by keptInMemoryOnly(), not by saveProblem(), and the
        // damaged bytes stay as they were.
        QVERIFY(saved.result().has_value());
        QVERIFY(f.service->keptInMemoryOnly());
        QVERIFY(!f.service->saveProblem());
        QCOMPARE(f.document(), QByteArray("damaged"));
        QCOMPARE(f.top().text, u"in memory"_s);
    }

    // Copies made while a long history loads join it once it is in, after the stored clips and in
    // the order they were made. The load is held where it stamps the damaged document's new name.
    void copiesMadeWhileTheHistoryLoadsJoinIt() {
        Fixture f;
        const auto clip = [](const QString& id, const QString& text, int secondsAgo) {
            Clip made;
            made.id = id;
            made.created = made.used = QDateTime::currentDateTimeUtc().addSecs(-secondsAgo);
            made.text = text;
            made.contentHash = id;
            made.byteCount = text.toUtf8().size();
            return made;
        };
        const ClipHistory stored({clip(u"0F8A2C11-5D3E-4A9B-8C7D-000000000001"_s, u"stored"_s, 60),
                                  clip(u"0F8A2C11-5D3E-4A9B-8C7D-000000000002"_s, u"cut clip"_s, 120)},
                                 100, false);
        const QByteArray whole = *HistoryDocument::encoded(stored.json());
        QVERIFY(QDir().mkpath(f.folder()));
        // Cuts the document off inside the second clip, just before its text. The first clip is
        // still whole and is recovered; the second is lost, and the document counts as damaged,
        // which makes the load ask for a time stamp.
        QVERIFY(test::writeFile(f.path(u"history.json"_s), whole.left(whole.indexOf("cut clip"))));
        QSemaphore stamping;
        // The semaphore starts at zero, so the load stops here until the test releases it. The
        // test goes on meanwhile, so the stamp must be asked for away from the test's own thread.
        f.make(false, nullptr, [&stamping] {
            stamping.acquire();
            return damagedAt;
        });
        // Let go however the test ends, before the service waits for its store.
        const auto letGo = qScopeGuard([&stamping] { stamping.release(); });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("set aside as history\\.damaged-"));
        // copy() is no use here, since it waits for the history, which shows nothing of these
        // copies until the load is done. The monitor's outcome tells that a copy was read.
        QSignalSpy captured(&f.service->monitor(), &ClipboardMonitor::outcome);
        f.service->start();
        f.pasteboard.write({{u"text/plain"_s, "first while loading"}});
        // The first copy must have been read before the second is written over it, or it would be
        // gone from the pasteboard.
        QTRY_COMPARE(captured.size(), 1);
        f.pasteboard.write({{u"text/plain"_s, "second while loading"}});
        QTRY_COMPARE(captured.size(), 2);
        QVERIFY(!f.service->isLoaded());
        stamping.release();
        QTRY_VERIFY(f.service->isLoaded());
        QStringList texts;
        for (const Clip& kept : f.service->history().clips())
            texts.append(kept.text);
        // The history lists the newest first, so joining after the stored clip means standing
        // above it. The clip that was cut off is absent.
        QCOMPARE(texts, (QStringList{u"second while loading"_s, u"first while loading"_s, u"stored"_s}));
        f.clock.advance(ClipboardService::saveDelay);
        QTRY_VERIFY(f.document().contains("first while loading"));
        QVERIFY(f.document().contains("second while loading"));
    }

    // While saving fails, a picture that would make more than 64 MiB wait in memory is refused;
    // text is still taken in.
    void picturesAreRefusedWhileTooMuchWaits() {
        Fixture f;
        // Raises the limit for a single picture well above the size used below, so that only the
        // limit on what waits in memory can refuse it.
        f.settings.set(Setting::clipboardMaxImageMB(), qint64(100));
        QVERIFY(f.start());
        QVERIFY(QDir().mkpath(f.path(u"history.json/x"_s)));
        QVERIFY(f.copyText(u"first"_s));
        f.clock.advance(ClipboardService::saveDelay);
        QTRY_VERIFY(f.service->saveProblem());
        // 4100 x 4100 pixels of 4 bytes are 67,240,000 bytes, just above 64 MiB, which is
        // 67,108,864.
        const QByteArray large = png(4100, 4100, 100); // stored without compression: over 64 MiB
        QVERIFY(large.size() > ClipboardService::pendingLimit);
        QSignalSpy changes(f.service.get(), &ClipboardService::changed);
        f.pasteboard.write({{u"image/png"_s, large}});
        // A refusal is announced by changed as well. Without waiting for it, the count below would
        // be checked before the picture was looked at. The clock stands still, so no retry of the
        // save can send the signal instead.
        QTRY_VERIFY_WITH_TIMEOUT(!changes.isEmpty(), 20000);
        QCOMPARE(f.service->history().clips().size(), 1);
        QVERIFY(f.copyText(u"second"_s));
    }

    void putBackWritesTheClipsForm_data() {
        QTest::addColumn<Contents>("copied");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<int>("colorFormat"); // -1: the setting's
        QTest::addColumn<Contents>("written");
        const Contents red{{u"text/plain"_s, "#ff0000"}};
        const Contents rich{{u"text/html"_s, "<b>bold</b>"}, {u"text/plain"_s, "bold"}};
        const Contents link{{u"text/plain"_s, "https://example.org/a"}};
        const Contents secret{{u"text/plain"_s, "pw"}, {concealedType, {""}}};
        // The hex pairs ff, 00 and 00 become 255, 0 and 0.
        QTest::newRow("colour text as rgb") << red << u"#ff0000"_s << false << int(ColorFormat::rgb)
                                            << Contents{{u"text/plain"_s, "rgb(255, 0, 0)"}};
        QTest::newRow("colour text as copied") << red << u"#ff0000"_s << false << -1 << red;
        QTest::newRow("rich text") << rich << u"bold"_s << false << -1
                                   << Contents{{u"text/html"_s, "<b>bold</b>"}, {u"text/plain"_s, "bold"}};
        QTest::newRow("rich text, plain")
            << rich << u"bold"_s << true << -1 << Contents{{u"text/plain"_s, "bold"}};
        // A link goes out in two forms: as a URI list, whose lines end in CR LF, and as plain
        // text. The plain row below drops the first.
        QTest::newRow("link") << link << u"https://example.org/a"_s << false << -1
                              << Contents{{u"text/uri-list"_s, "https://example.org/a\r\n"},
                                          {u"text/plain"_s, "https://example.org/a"}};
        QTest::newRow("link, plain") << link << u"https://example.org/a"_s << true << -1
                                     << Contents{{u"text/plain"_s, "https://example.org/a"}};
        // A concealed clip is marked again when it is put back, with the marker it came with and
        // with the hint KDE's clipboard understands.
        QTest::newRow("concealed") << secret << u"pw"_s << false << -1
                                   << Contents{{u"text/plain"_s, "pw"},
                                               {concealedType, ""},
                                               {u"x-kde-passwordManagerHint"_s, "secret"}};
    }
    void putBackWritesTheClipsForm() {
        QFETCH(Contents, copied);
        QFETCH(QString, text);
        QFETCH(bool, plain);
        QFETCH(int, colorFormat);
        QFETCH(Contents, written);
        Fixture f;
        QVERIFY(f.start());
        QVERIFY(f.copy(copied, text));
        // Pushes the clip under test down to second place, hence at(1) below, so that its return
        // to the top can be seen.
        QVERIFY(f.copyText(u"other"_s));
        const QString id = f.service->history().clips().at(1).id;
        // The column holds an int, with -1 standing for no format given; any other value is a
        // ColorFormat.
        const auto format = colorFormat < 0 ? std::nullopt : std::optional(ColorFormat(colorFormat));
        const QFuture<bool> done = f.service->putBack(id, plain, format);
        QTRY_VERIFY(done.isFinished());
        QVERIFY(done.result());
        QCOMPARE(f.pasteboard.contents(), written);
        QCOMPARE(f.top().id, id);
        // The put-back is the service's own write: not taken in again.
        const QFuture<void> look = f.service->monitor().checkNow();
        QTRY_VERIFY(look.isFinished());
        QCOMPARE(f.service->history().clips().size(), 2);
    }

    // A picture is put back from memory before the save and from its file after; once its file
    // is gone the clipboard is left alone.
    void pictureIsPutBackFromWhereItsBytesAre() {
        Fixture f;
        QVERIFY(f.start());
        const QByteArray picture = png(4, 3);
        f.pasteboard.write({{u"image/png"_s, picture}});
        // Waits on the kind instead of using copy(), which goes by the text of the clip.
        QTRY_VERIFY(f.service->history().current() && f.top().kind == ClipKind::image);
        const Clip clip = f.top();
        QVERIFY(f.copyText(u"other"_s));
        QFuture<bool> done = f.service->putBack(clip.id);
        QTRY_VERIFY(done.isFinished());
        QVERIFY(done.result());
        QCOMPARE(f.pasteboard.contents(), (Contents{{u"image/png"_s, picture}}));

        const QString file = f.path(clip.attachments.value(u"image"_s));
        QVERIFY(f.saved());
        // Saved as the service knows it, which lets go of the bytes it held until then: the file on
        // disk can come a moment before the service hears of it.
        const auto persisted = f.service->persist();
        QTRY_VERIFY(persisted.isFinished());
        QTRY_VERIFY(QFile::exists(file));
        // The picture is 4 by 3, smaller than a row's preview, and keeps its size: it is not
        // scaled up. The result is then cached for this size alone, so the full size is still
        // missing from the cache.
        const QFuture<std::optional<QImage>> row = f.service->image(clip, ClipboardService::PictureSize::row);
        QTRY_VERIFY(row.isFinished());
        QCOMPARE(row.result()->size(), QSize(4, 3));
        QVERIFY(f.service->cachedImage(clip, ClipboardService::PictureSize::row));
        QVERIFY(!f.service->cachedImage(clip, ClipboardService::PictureSize::full));

        // The earlier put-back left the picture on the clipboard and at the top. Another copy
        // takes both places, so that a failed put-back can be seen to change neither.
        QVERIFY(f.copyText(u"last"_s));
        QVERIFY(QFile::remove(file));
        const Contents before = f.pasteboard.contents();
        done = f.service->putBack(clip.id);
        QTRY_VERIFY(done.isFinished());
        QVERIFY(!done.result());
        QCOMPARE(f.pasteboard.contents(), before);
        QCOMPARE(f.top().text, u"last"_s);
    }

    void previewIsNoLargerThanItsSize() {
        const auto preview = ClipboardService::preview(png(300, 150), 96);
        QVERIFY(preview);
        // The longer side is brought to 96 and the other follows: 150 x 96 / 300 = 48. Bytes that
        // are no picture give an empty result.
        QCOMPARE(preview->size(), QSize(96, 48));
        QVERIFY(!ClipboardService::preview("not a picture", 96));
    }

    // A concealed copy of a kept clip moves it to the top; the clip keeps its files and stays.
    void keptClipNeverTurnsConcealed() {
        Fixture f;
        QVERIFY(f.start());
        const Contents rich{{u"text/html"_s, "<i>pin</i>"}, {u"text/plain"_s, "pin"}};
        QVERIFY(f.copy(rich, u"pin"_s));
        const Clip clip = f.top();
        f.service->setFavorite(clip.id, true);
        QVERIFY(f.saved());
        const QString file = f.path(clip.attachments.value(u"html"_s));
        QTRY_VERIFY(QFile::exists(file));
        QVERIFY(f.copyText(u"other"_s));
        Contents secret = rich;
        secret.append({concealedType, ""});
        QVERIFY(f.copy(secret, u"pin"_s));
        // Runs past the time at which a concealed clip would go and past the save that would
        // follow, so both the clip and its file are checked after the point where they could have
        // been dropped.
        f.clock.advance(ClipboardService::concealedLifetime + ClipboardService::saveDelay);
        QVERIFY(f.service->history().clip(clip.id));
        QVERIFY(!f.service->history().clip(clip.id)->isConcealed);
        QTRY_VERIFY(f.document().contains("pin"));
        QVERIFY(QFile::exists(file));
    }

    // A favourite typed in with the text of a concealed copy is made anew and saved.
    void favouriteOfAConcealedCopysTextIsSaved() {
        Fixture f;
        QVERIFY(f.start());
        QVERIFY(f.copy({{u"text/plain"_s, "hunter2"}, {concealedType, ""}}, u"hunter2"_s));
        f.service->addFavorite(u"hunter2"_s, u"Door"_s, ClipList::favoritesID);
        const QList<Clip> favorites = f.service->history().favorites();
        QCOMPARE(favorites.size(), 1);
        QVERIFY(!favorites.first().isConcealed);
        // Still one clip: the favourite takes the place of the concealed copy instead of standing
        // beside it.
        QCOMPARE(f.service->history().clips().size(), 1);
        QVERIFY(f.saved());
        QTRY_VERIFY(f.document().contains("Door"));
    }

    // An edit that makes another copy redundant lets that copy's files go.
    void editDiscardsTheCopiesItMadeRedundant() {
        Fixture f;
        QVERIFY(f.start());
        QVERIFY(f.copy({{u"text/html"_s, "<b>same</b>"}, {u"text/plain"_s, "same"}}, u"same"_s));
        const QString file = f.path(f.top().attachments.value(u"html"_s));
        QVERIFY(f.copyText(u"draft"_s));
        QVERIFY(f.saved());
        // The file must be seen on disk first, or its absence at the end would prove nothing.
        QTRY_VERIFY(QFile::exists(file));
        // Turns the top clip, "draft", into "same", the text of the older rich copy. One of the
        // two is left, and the html file goes with the next save, not with the edit itself.
        const QFuture<void> edited = f.service->edit(f.top().id, u"same"_s);
        QTRY_VERIFY(edited.isFinished());
        QCOMPARE(f.service->history().clips().size(), 1);
        f.clock.advance(ClipboardService::saveDelay);
        QTRY_VERIFY(!QFile::exists(file));
    }

    void takeOutGivesBackOnlyWhatCanComeBack() {
        Fixture f;
        QVERIFY(f.start());
        QVERIFY(f.copyText(u"plain"_s));
        const Clip plain = f.top();
        QVERIFY(f.copy({{u"text/plain"_s, "pw"}, {concealedType, ""}}, u"pw"_s));
        // The concealed clip is removed all the same, as the empty history below shows. An empty
        // result thus means either that there is nothing to restore or that no such clip was
        // found.
        QVERIFY(!f.service->takeOut(f.top().id));
        QCOMPARE(f.service->takeOut(plain.id), std::optional(plain));
        QVERIFY(f.service->history().clips().isEmpty());
        QVERIFY(!f.service->takeOut(u"missing"_s));
        f.service->restore(plain);
        QCOMPARE(f.top().id, plain.id);
    }

    void limitOfZeroEmptiesTheHistory() {
        Fixture f;
        QVERIFY(f.start());
        QVERIFY(f.copyText(u"one"_s));
        QSignalSpy emptied(f.service.get(), &ClipboardService::historyEmptied);
        // The setting takes effect within this call: the signal is counted and the history is
        // empty without any wait.
        f.settings.set(Setting::clipboardHistoryLength(), qint64(0));
        QCOMPARE(emptied.size(), 1);
        QVERIFY(f.service->history().clips().isEmpty());
        QVERIFY(!f.service->isKeeping());
    }

    void pauseStopsKeeping() {
        Fixture f;
        QVERIFY(f.start());
        QVERIFY(f.service->isKeeping());
        f.service->setPaused(true);
        QVERIFY(!f.service->isKeeping());
        f.pasteboard.write({{u"text/plain"_s, "while paused"}});
        // Asks for a look and waits for its end, so that the empty history is the work of the
        // pause and not of a look that has yet to come.
        const QFuture<void> look = f.service->monitor().checkNow();
        QTRY_VERIFY(look.isFinished());
        QVERIFY(f.service->history().clips().isEmpty());
        f.service->setPaused(false);
        QVERIFY(f.copyText(u"after"_s));
    }

    void firstStartMakesTheSampleFavourite() {
        Fixture f(true);
        QVERIFY(f.start());
        const QList<Clip> favorites = f.service->history().favorites();
        QCOMPARE(favorites.size(), 1);
        QCOMPARE(favorites.first().name, std::optional(u"Your favorites"_s));
        QCOMPARE(favorites.first().text, ClipboardService::sampleFavoriteText());
        QVERIFY(f.settings.value(Setting::clipboardSampleCreated()));
    }

    // Made in English, the sample comes back in German at a start in German, unless the user made it
    // their own; the British spelling counts as English; a start in the same language writes nothing.
    void theSampleFavouriteFollowsTheLanguage_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("then");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("untouched") << QString() << u"de"_s << true;
        QTest::newRow("renamed") << u"rename"_s << u"de"_s << false;
        QTest::newRow("edited") << u"edit"_s << u"de"_s << false;
        QTest::newRow("another shortcut") << u"shortcut"_s << u"de"_s << false;
        QTest::newRow("favourites") << u"british"_s << u"de"_s << true;
        QTest::newRow("same language") << QString() << u"en"_s << false;
    }
    void theSampleFavouriteFollowsTheLanguage() {
        QFETCH(QString, change);
        QFETCH(QString, then);
        QFETCH(bool, rewritten);
        // The overrides belong to the whole process. The guard clears them also when a check or
        // the early return ends the test, so other tests are not affected.
        const auto resetKeys = qScopeGuard([] { Shortcuts::setOverrides({}); });
        QTemporaryDir preferences;
        Fixture f;
        {
            auto english = std::make_shared<AppLanguage>(preferences.path());
            QVERIFY(english->setChosen(u"en"_s));
            english->install();
            // In force while the sample is made and cleared before the second start. That start
            // meets a sample made under other keys than the present ones, and this row expects it
            // to be left alone.
            if (change == u"shortcut")
                Shortcuts::setOverrides(ShortcutOverrides({{"global.historyWindow", "shift+command+v"}}));
            f.make(true, english);
            QVERIFY(f.start());
        }
        QCOMPARE(f.settings.value(Setting::clipboardSampleLanguage()), u"en"_s);
        QCOMPARE(f.service->history().favorites().size(), 1);
        const QString id = f.service->history().favorites().first().id;
        const auto british = [](QString text) { return text.replace(u"favorites"_s, u"favourites"_s); };
        // Copied before the changes, because the British rename and edit both build on the wording
        // as first made.
        const Clip made = *f.service->history().clip(id);
        if (change == u"rename")
            f.service->history().rename(id, u"Mine"_s);
        else if (change == u"edit")
            f.service->history().edit(id, u"my own words"_s, u"mine"_s);
        else if (change == u"british") {
            f.service->history().rename(id, british(*made.name));
            f.service->history().edit(id, british(made.text), u"british"_s);
        }
        Shortcuts::setOverrides({});
        // The changes above went straight to the history, past the service; this tells it of them
        // so that a save is scheduled.
        f.service->notify();
        QVERIFY(f.saved());
        // Text that shows this row's change has reached the disk. The next service loads from
        // there, so replacing the present one earlier could lose the change.
        const QByteArray marker = change == u"rename"    ? "Mine"
                                  : change == u"edit"    ? "my own words"
                                  : change == u"british" ? "Your favourites"
                                                         : "Your favorites";
        QTRY_VERIFY(f.document().contains(marker));
        const Clip before = *f.service->history().clip(id);

        auto later = std::make_shared<AppLanguage>(preferences.path());
        QVERIFY(later->setChosen(then));
        later->install();
        f.make(true, later);
        QVERIFY(f.start());
        // The recorded language moves on even in the rows where the sample itself is left as the
        // user made it.
        QCOMPARE(f.settings.value(Setting::clipboardSampleLanguage()), then);
        const Clip after = *f.service->history().clip(id);
        if (!rewritten) {
            // Compares the whole clip, not just its name and text.
            QCOMPARE(after, before);
            return;
        }
        QCOMPARE(after.name, std::optional(u"Ihre Favoriten"_s));
        QCOMPARE(after.text, ClipboardService::sampleFavoriteText());
        // The comparison above asks for the text in the language now installed, so it would also
        // hold if both sides were still English. The first word shows that the German text is
        // really there.
        QVERIFY(after.text.toString().startsWith(u"Markieren"_s));
        QVERIFY(f.saved());
        QTRY_VERIFY(f.document().contains("Ihre Favoriten"));
    }
};

BRINDLET_TEST(TestClipboardService)
#include "tst_ClipboardService.moc"
