/*
 * Drives the notes column through its controller on real files in a temporary folder, while the
 * test steers the clock, the dialogs, the editor's page and the clipboard. A test lays out files
 * and settings, starts the column, calls the controller or sends events, and then compares the
 * disk, the list, the editor and what the fakes recorded. Reads, saves and renames finish on their
 * own time and are awaited with the QTRY macros; delays pass when the manual clock is advanced.
 * Leaving a typed note asks the page for its text, so such a test either answers with `snapshot`
 * or advances the clock past the wait.
 */
#include "NotesColumnFixture.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "app/Kit/FilesStateView.h"
#include "app/Kit/FilesStatusLine.h"
#include "app/Notes/NewNoteBar.h"
#include "app/Notes/NoteRecoveryStore.h"
#include "app/Notes/NoteSession.h"
#include "app/Notes/SplitDividerView.h"
#include "app/System/QuitSaveErrors.h"
#include "core/Notes/NoteText.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QPromise>
#include <QScopeGuard>
#include <QScrollBar>
#include <QThreadPool>
#include <QTimeZone>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// The file is opened for reading and writing because setting a time needs an open file and
// write-only mode would empty it. Call this after the content is written, since a later write sets
// the time anew.
bool setModified(const QString& path, const QDateTime& when) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

} // namespace

namespace {

// Gives the label's text whether or not the line is showing, so a test that cares about visibility
// has to check `isHidden()` as well.
QString statusText(NotesColumn& column) {
    return column.controller->editorView().statusLine().label()->text();
}

// Drags the divider with the button and lets go with the pointer at `x` in the column.
void dragDivider(SplitDividerView& divider, double x) {
    const QPointF start(3, 10);
    // Mouse positions are given in the divider's own coordinates, so the target is shifted by
    // where the divider stands now: with the divider at 240, an `x` of 300.7 becomes 60.7. It is
    // worked out before the press, while the divider has not moved yet.
    const QPointF end(x - divider.x(), 10);
    QMouseEvent press(QEvent::MouseButtonPress, start, divider.mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&divider, &press);
    // A move names no button of its own and lists the left one as held; the release below is the
    // other way round. `sendEvent` delivers at once, so the drag has been handled in full when the
    // helper returns.
    QMouseEvent move(QEvent::MouseMove, end, divider.mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&divider, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, end, divider.mapToGlobal(end), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&divider, &release);
}

} // namespace

// Each test makes its own `NotesColumn`, so files, settings and undo steps do not pass from one
// test to the next. The global thread pool is shared, which is why the fixture waits for it as it
// goes. A slot ending in `_data` supplies the rows for the slot of the same name, which then runs
// once per row.
class TestNotesColumn : public QObject {
    Q_OBJECT

private slots:
    void theCacheIsTrimmedAbove200Extra_data() {
        QTest::addColumn<int>("made");
        QTest::addColumn<int>("kept");
        // Ten notes stay in the folder, so the limit is 200 cached entries beyond those ten. With
        // 211 cached there are 201 extra and the cache is cut back to the ten listed; with 210
        // there are exactly 200 extra and nothing is dropped.
        QTest::newRow("211 cached") << 211 << 10;
        QTest::newRow("210 cached") << 210 << 210;
    }
    void theCacheIsTrimmedAbove200Extra() {
        QFETCH(int, made);
        QFETCH(int, kept);
        NotesColumn column;
        for (int i = 0; i < made; ++i)
            QVERIFY(column.write(QStringLiteral("n%1.md").arg(i, 3, 10, QLatin1Char('0')), "x"));
        column.start();
        QTRY_COMPARE(column.rows().size(), made);
        // Leaves n000.md to n009.md. The padding to three digits has to match the names written
        // above, or the removal fails.
        for (int i = 10; i < made; ++i)
            QVERIFY(QFile::remove(column.note(QStringLiteral("n%1.md").arg(i, 3, 10, QLatin1Char('0')))));
        column.controller->library().refresh();
        // The cache is counted only after the list is down to ten rows, because what counts as
        // extra depends on the notes still listed.
        QTRY_COMPARE(column.rows().size(), 10);
        QCOMPARE(column.controller->cachedEntries(), qsizetype(kept));
    }

    void loadingMessageAfterAThirdOfASecond_data() {
        QTest::addColumn<double>("load");
        QTest::addColumn<bool>("shown");
        // The two loads lie on either side of a third of a second: after 0.5 s the message is up,
        // after 0.2 s it is not.
        QTest::newRow("0.5 s") << 0.5 << true;
        QTest::newRow("0.2 s") << 0.2 << false;
    }
    void loadingMessageAfterAThirdOfASecond() {
        QFETCH(double, load);
        QFETCH(bool, shown);
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("slow.md"), "Slow"));
        // Set before `start()`, because loading the list begins there and the read of slow.md has
        // to find its name among the held ones.
        column.held = {QStringLiteral("slow.md")};
        column.start();
        // The read waits on the semaphore for as long as the test likes; what decides about the
        // message is the time on the manual clock, so the outcome does not depend on the machine's
        // speed.
        column.clock.advance(load);
        FilesStateView& state = column.view().stateView();
        QCOMPARE(!state.isHidden() && state.titleLabel()->text() == QStringLiteral("Loading notes…"), shown);
        column.release.release();
        QTRY_VERIFY(column.controller->library().isLoaded());
        // For the 0.2 s row this takes the clock to 1.2 s, well past the moment the message was
        // due. It must stay away, since the list has loaded by then; in the 0.5 s row it must have
        // gone again.
        column.clock.advance(1);
        QVERIFY(state.isHidden());
    }

    void aDividerDragStoresWholePoints() {
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("a.md"), "A"));
        // At 800 wide the column is split, list beside editor, and opens a note by itself; that is
        // why a.md is awaited without a call to `open`.
        column.startShown(800);
        QTRY_COMPARE(column.openName(), QStringLiteral("a.md"));
        QCOMPARE(column.view().mode(), NotesColumnView::Mode::split);
        // The fraction is dropped, not rounded: 300.7 is stored as 300, where rounding would give
        // 301.
        dragDivider(column.view().divider(), 300.7);
        QCOMPARE(column.settings.value(Setting::notesListWidth()), qint64(300));
        // A pointer at 50 asks for less than the list may shrink to, so after the layout the list
        // is 170 wide. The check reads the width of the widget, not the stored setting.
        dragDivider(column.view().divider(), 50);
        column.view().layoutNow();
        QCOMPARE(column.list().width(), 170);
    }

    void whereAnOpenedNoteComesFrom_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("plain");
        // The rows sit on two limits, and each limit itself still belongs to the smaller side. Up
        // to 2,000,000 bytes the text comes from the listing, one byte more needs a read of its
        // own. Up to 300,000 bytes the note is styled, one byte more makes it plain.
        QTest::newRow("2,000,000 from the listing") << qint64(2'000'000) << false << true;
        QTest::newRow("2,000,001 read") << qint64(2'000'001) << true << true;
        QTest::newRow("300,001 plain") << qint64(300'001) << false << true;
        QTest::newRow("300,000 styled") << qint64(300'000) << false << false;
    }
    void whereAnOpenedNoteComesFrom() {
        QFETCH(qint64, size);
        QFETCH(bool, read);
        QFETCH(bool, plain);
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("n.md"), "Sized"));
        // The file holds five bytes; the fixture's reader reports this size in their place, so
        // large notes can be tried without writing them. It must be known before the start, when
        // the listing takes the sizes in.
        column.sizes.insert(QStringLiteral("n.md"), size);
        column.startShown(400);
        // Held only once the list has loaded. Earlier, the listing's own read would block too and
        // `startShown` would wait in vain; now just a read made for the opening is stopped.
        column.held = {QStringLiteral("n.md")};
        column.controller->open(QStringLiteral("n.md"), false);
        // From the listing at once; from a read only once the read ends.
        QCOMPARE(column.openName().isEmpty(), read);
        // One permit lets the held read through, and the second covers another read of the same
        // note. In the rows that need no read the permits are simply left over.
        column.release.release(2);
        QTRY_COMPARE(column.openName(), QStringLiteral("n.md"));
        QCOMPARE(column.editor().isPlain(), plain);
        // Both sides are booleans, so this checks two things at once: the message is there above
        // 300,000 bytes and is absent at 300,000.
        QCOMPARE(statusText(column) == QStringLiteral("This note is very large, so it shows as plain text."),
                 size > 300'000);
    }

    // A note reported at 32,000,001 bytes is not opened in the editor. The column asks instead,
    // and the scripted first button hands the file to the desktop by its full path. The alert is
    // checked right after `open`, with no waiting, so the question has to come from that call
    // itself.
    void aNoteTooLargeAsksFirst() {
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("big.md"), "Big"));
        column.sizes.insert(QStringLiteral("big.md"), 32'000'001);
        column.startShown(400);
        column.dialogs.scriptedResponses = {Dialogs::firstButton};
        column.controller->open(QStringLiteral("big.md"), false);
        QCOMPARE(column.dialogs.alerts.size(), 1);
        QCOMPARE(column.dialogs.alerts[0].message, QStringLiteral("“big.md” is too large to open here"));
        QVERIFY(!column.controller->openNote());
        QCOMPARE(column.lastOpened, QStringList{column.note(QStringLiteral("big.md"))});
    }

    void theNewestClickWins() {
        NotesColumn column;
        for (const char* name : {"x.md", "a.md", "b.md", "c.md"})
            QVERIFY(column.write(QString::fromLatin1(name), name));
        // At 2,000,001 bytes a.md and b.md need a read of their own before they can open, while
        // c.md opens straight from the listing. That puts two slow openings ahead of a fast one.
        column.sizes.insert(QStringLiteral("a.md"), 2'000'001);
        column.sizes.insert(QStringLiteral("b.md"), 2'000'001);
        column.startShown(400);
        column.controller->open(QStringLiteral("x.md"), false);
        QTRY_COMPARE(column.openName(), QStringLiteral("x.md"));
        column.held = {QStringLiteral("a.md"), QStringLiteral("b.md")};
        // Three clicks in a row: the first two wait for their held reads, the third shows at once.
        // When the reads of a.md and b.md come through later, neither may take the editor from
        // c.md.
        column.controller->open(QStringLiteral("a.md"), false);
        column.controller->open(QStringLiteral("b.md"), false);
        column.controller->open(QStringLiteral("c.md"), false);
        QCOMPARE(column.openName(), QStringLiteral("c.md"));
        column.release.release(2);
        // Exactly two whole reads: x.md and c.md were opened from the listing and do not count
        // here.
        QTRY_COMPARE(column.wholeReads.size(), 2);
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(column.openName(), QStringLiteral("c.md"));
        // Only x.md was really open before c.md, so it is the one note that is left. The overtaken
        // a.md and b.md never reached the editor and must not leave a line in the trace.
        QCOMPARE(column.leaves(QStringLiteral("x.md")), 1);
        QCOMPARE(column.trace.lines().filter(QStringLiteral("notes.leave")).size(), 1);
    }

    // The save made on leaving a note fails, so its text goes to a file in the rescue folder, the
    // user is told, and the button chosen shows that file. The editor has meanwhile gone on to
    // b.md.
    void aNoteThatCannotBeSavedIsRescued() {
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("a.md"), "A"));
        QVERIFY(column.write(QStringLiteral("b.md"), "B"));
        column.startShown(400);
        // The look for rescued notes at the start has to be over first, so that the single alert
        // counted below is the one about the failed save.
        QTRY_VERIFY(column.controller->rescueNoticeDone().isFinished());
        column.controller->open(QStringLiteral("a.md"), false);
        QTRY_COMPARE(column.openName(), QStringLiteral("a.md"));
        column.ready();
        // Nothing can be written where the note's file is: a folder stands in its place.
        QVERIFY(QFile::remove(column.note(QStringLiteral("a.md"))));
        QVERIFY(QDir().mkpath(column.note(QStringLiteral("a.md"))));
        column.type(1, QStringLiteral(" typed"));
        // The second button is “Show in File Manager”, as the button list below confirms; pressing
        // it is what puts the “finder: ” entry into `lastOpened`. The answer has to be scripted
        // before the alert can come up.
        column.dialogs.scriptedResponses = {Dialogs::secondButton};
        // Opening b.md leaves a.md, and the leaving waits for the page's text. The save, its
        // failure and the rescue follow only after `snapshot` has answered.
        column.controller->open(QStringLiteral("b.md"), false);
        QVERIFY(column.snapshot(QStringLiteral("A typed")));
        QVERIFY(column.leavingsEnd());
        QCOMPARE(column.dialogs.alerts.size(), 1);
        const Alert& alert = column.dialogs.alerts[0];
        QCOMPARE(alert.message, QStringLiteral("“a.md” could not be saved"));
        QCOMPARE(alert.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Show in File Manager")}));
        // The failure's reason leads.
        QVERIFY(!alert.informativeText.startsWith(QStringLiteral("So")));
        // The text has two parts parted by a blank line: first why the save failed, then where the
        // text is kept. The file name is cut off here because it is looked up in the folder below.
        QVERIFY(alert.informativeText.contains(
            QStringLiteral("\n\nSo nothing is lost, its text is kept in Brindlet’s own folder as “")));
        const QString rescueFolder = NoteRecoveryStore::folder(column.data());
        const QStringList rescued = QDir(rescueFolder).entryList(QDir::Files);
        QCOMPARE(rescued.size(), 1);
        QFile file(rescueFolder + QLatin1Char('/') + rescued.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("A typed"));
        QCOMPARE(column.lastOpened, QStringList{QStringLiteral("finder: ") + rescued.first()});
        // The marker records that the user has heard of this rescue, so the next start need not
        // tell it again.
        QVERIFY(QFileInfo::exists(rescueFolder + QStringLiteral("/.told")));
        // With the text in the rescue folder nothing is left waiting in memory. When no file can
        // be written the count stays at 1, as the clipboard test shows.
        QCOMPARE(column.controller->pendingNotes(), 0);
    }

    // Files in "Unsaved Notes" ("name@hours" from now), the marker's hours (empty: no marker), a
    // leftover checkpoint of an earlier run with its hours, and the answer.
    void rescuedNotesAreToldOnceAtStart_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QStringList>("leftovers");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QStringList>("opened");
        const QString opening =
            QStringLiteral("So nothing was lost, their text is kept in Brindlet’s own folder: ");
        const QString one =
            QStringLiteral("So nothing was lost, its text is kept in Brindlet’s own folder: ");
        const int later = Dialogs::secondButton;
        const int show = Dialogs::firstButton;
        // b.md is the newer file and given first, yet the message lists a.md first: the names are
        // sorted, not ordered by date.
        QTest::newRow("two, sorted, later")
            << QStringList{"b.md@-2", "a.md@-3"} << QString() << QStringList() << later
            << "2 notes could not be saved last time" << opening + "“a.md”, “b.md”." << QStringList();
        // Five names are spelled out and the sixth becomes “and more”, while the heading still
        // counts all six. The marker is five hours old and the files one hour, so none of them has
        // been told of before.
        QTest::newRow("six") << QStringList{"f@-1", "e@-1", "d@-1", "c@-1", "b@-1", "a@-1"} << QString("-5")
                             << QStringList() << later << "6 notes could not be saved last time"
                             << opening + "“a”, “b”, “c”, “d”, “e” and more." << QStringList();
        // An empty `told` column means that no alert is expected: a hidden file in the folder is
        // not taken for a rescued note.
        QTest::newRow("a dotfile") << QStringList{".hidden.md@-1"} << QString() << QStringList() << later
                                   << QString() << QString() << QStringList();
        // The marker is two hours old. old.md, at three hours, was told of before it; edited.md,
        // at one hour, changed since, so it alone is counted.
        QTest::newRow("touched after the marker")
            << QStringList{"old.md@-3", "edited.md@-1"} << QString("-2") << QStringList() << later
            << "1 note could not be saved last time" << one + "“edited.md”." << QStringList();
        // The folder itself is shown, not the note in it, hence “finder: Unsaved Notes”.
        QTest::newRow("show") << QStringList{"a.md@-1"} << QString() << QStringList() << show
                              << "1 note could not be saved last time" << one + "“a.md”."
                              << QStringList{"finder: Unsaved Notes"};
        // The leftover's date says nothing: the marker is ahead of the clock.
        QTest::newRow("a leftover moved at this start")
            << QStringList() << QString("48") << QStringList{"lost.md@-30"} << later
            << "1 note could not be saved last time" << one + "“lost.md”." << QStringList();
    }
    void rescuedNotesAreToldOnceAtStart() {
        QFETCH(QStringList, files);
        QFETCH(QString, marker);
        QFETCH(QStringList, leftovers);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(QString, told);
        QFETCH(QStringList, opened);
        NotesColumn column;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QString folder = NoteRecoveryStore::folder(column.data());
        // Splits an entry at the “@”: “a.md@-3” becomes a file a.md dated three hours before
        // `now`. The date is set after the writing, which would otherwise reset it. The content
        // plays no part in these rows, so it is the same for every file, the marker included.
        const auto place = [&](const QString& in, const QString& file) {
            const QString path = in + QLatin1Char('/') + file.section(QLatin1Char('@'), 0, 0);
            QVERIFY(QDir().mkpath(in) && writeFile(path, "kept"));
            QVERIFY(setModified(path, now.addSecs(3600 * file.section(QLatin1Char('@'), 1).toInt())));
        };
        for (const QString& file : files)
            place(folder, file);
        if (!marker.isEmpty())
            place(folder, QStringLiteral(".told@") + marker);
        for (const QString& file : leftovers)
            place(NoteRecoveryStore::checkpointFolder(column.data()), file);
        column.dialogs.scriptedResponses = {answer};
        // Rescued files, marker and leftovers are in place by now, because the look at them
        // happens once, at the start.
        column.start();
        QTRY_VERIFY(column.controller->rescueNoticeDone().isFinished());
        QCOMPARE(column.dialogs.alerts.size(), told.isEmpty() ? 0 : 1);
        if (told.isEmpty())
            return;
        QCOMPARE(column.dialogs.alerts[0].message, message);
        QCOMPARE(column.dialogs.alerts[0].informativeText, told);
        QCOMPARE(column.dialogs.alerts[0].buttons,
                 (QStringList{QStringLiteral("Show in File Manager"), QStringLiteral("Later")}));
        QCOMPARE(column.lastOpened, opened);
        // The panel steps aside only when something is shown outside: once in the “show” row, not
        // at all after “Later”.
        QCOMPARE(column.stepAsides, int(opened.size()));
        // The marker moves to the time of this telling, so it is no older than `now`, which was
        // taken before the start. The next start compares the files with it.
        QVERIFY(*NoteFile::modificationDate(folder + QStringLiteral("/.told")) >= now);

        // Told once: the next start is quiet.
        column.controller.reset();
        // A second start on the same data folder, as if the app had been launched again. The alert
        // count stays at 1, since the list of alerts still holds the first one.
        column.start();
        QTRY_VERIFY(column.controller->rescueNoticeDone().isFinished());
        QCOMPARE(column.dialogs.alerts.size(), 1);
    }

    // A crash mid-save leaves the save's file beside the note, and one right after New Note the
    // note's only copy under its staged name: at the next start the one is removed, the other
    // rescued and told about; the user's own files stay, hidden ones named as saves once named
    // theirs too.
    void aCrashesLeftoversAreTidiedAtStart() {
        NotesColumn column;
        // An hour back, so that the files date from an earlier run. The rescued note also gets its
        // name from this time, so the test has to know it exactly.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-3600);
        // The texts tell what should happen. Files saying “mine” or “no such note” stay. The
        // half-written save goes. Of the two staged notes with an id for a name, the one whose
        // text is nowhere else is rescued, and the one that repeats Plans.md is removed without a
        // word. `.mine.brindlet-new` has the ending but no id, so it counts as the user's own.
        const QList<std::pair<QString, QByteArray>> files{
            {QStringLiteral("Plans.md"), "# Plans\n"},
            {QStringLiteral(".5B6C7D8E-9F0A-4B1C-8D2E-3F4A5B6C7D8E.brindlet-saving"), "# Plans\nhalf"},
            {QStringLiteral(".Plans.mdq7XbT2"), "mine"},
            {QStringLiteral(".Plans.mdbackup"), "mine"},
            {QStringLiteral(".Plans.mdcopy01"), "mine"},
            {QStringLiteral(".0F3C2D1E-5A4B-4C3D-9E8F-7A6B5C4D3E2F.brindlet-new"), "# Only here\ntyped"},
            {QStringLiteral(".1A2B3C4D-5E6F-4A1B-8C2D-3E4F5A6B7C8D.brindlet-new"), "# Plans\n"},
            {QStringLiteral("Plans.md.backup"), "mine"},
            {QStringLiteral("Plans.md.Backup"), "mine"},
            {QStringLiteral("Plans.md.draft1"), "mine"},
            {QStringLiteral("Plans.md.q7XbT2"), "mine"},
            {QStringLiteral(".Other.mdq7XbT2"), "no such note"},
            {QStringLiteral(".mine.brindlet-new"), "mine"}};
        for (const auto& [name, bytes] : files) {
            QVERIFY(column.write(name, bytes));
            QVERIFY(setModified(column.note(name), before));
        }
        column.dialogs.scriptedResponses = {Dialogs::secondButton};
        column.start();
        QTRY_VERIFY(column.controller->rescueNoticeDone().isFinished());
        // Hidden files have to be asked for, because most of the names at stake begin with a dot.
        // Sorting by name is case-sensitive, so “Plans.md.Backup” comes before “Plans.md.backup”.
        QCOMPARE(QDir(column.notes()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{".Other.mdq7XbT2", ".Plans.mdbackup", ".Plans.mdcopy01", ".Plans.mdq7XbT2",
                              ".mine.brindlet-new", "Plans.md", "Plans.md.Backup", "Plans.md.backup",
                              "Plans.md.draft1", "Plans.md.q7XbT2"}));
        const QString rescued = NoteRecoveryStore::folder(column.data());
        const QStringList kept = QDir(rescued).entryList(QDir::Files);
        // A staged file has no name a user would know, so the rescued note is named as a new note
        // made at the file's own time would be, in the system's time zone.
        QCOMPARE(kept, QStringList{NoteText::newNoteName(before, QTimeZone::systemTimeZone())});
        QFile file(rescued + QLatin1Char('/') + kept.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("# Only here\ntyped"));
        QCOMPARE(column.dialogs.alerts.size(), 1);
        QVERIFY(column.dialogs.alerts[0].informativeText.contains(kept.first()));
    }

    // A crash during a checkpoint's first write leaves it under its staged name, one during a
    // rewrite the write's temporary file; one right after New Note may leave the note's text both
    // staged in the notes folder and as its checkpoint. The next start rescues each text once and
    // leaves nothing staged in either folder.
    void aCrashesLeftoversAmongTheCheckpointsAreRescuedOnce() {
        NotesColumn column;
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-3600);
        const QString checkpoints = NoteRecoveryStore::checkpointFolder(column.data());
        // Seven leftovers, counting the one written to the notes folder below, hold four texts
        // worth keeping. The note of blanks is dropped, `.Typing.mdH3b9Kx` repeats Typing.md, and
        // New.md repeats the staged file in the notes folder. `.Typing.mdQ8c1Zr` has one word more
        // than Typing.md, so it is kept as a text of its own.
        const QList<std::pair<QString, QByteArray>> leftovers{
            {QStringLiteral(".0F3C2D1E-5A4B-4C3D-9E8F-7A6B5C4D3E2F.brindlet-new"), "killnote 10 285 end"},
            {QStringLiteral("Typing.md"), "# Typing\nsome"},
            {QStringLiteral(".Typing.mdH3b9Kx"), "# Typing\nsome"},
            {QStringLiteral(".Typing.mdQ8c1Zr"), "# Typing\nsome more"},
            {QStringLiteral(".1A2B3C4D-5E6F-4A1B-8C2D-3E4F5A6B7C8D.brindlet-new"), " \n"},
            {QStringLiteral("New.md"), "# New\ntyped once"}};
        QVERIFY(QDir().mkpath(checkpoints));
        for (const auto& [name, bytes] : leftovers) {
            QVERIFY(writeFile(checkpoints + QLatin1Char('/') + name, bytes));
            QVERIFY(setModified(checkpoints + QLatin1Char('/') + name, before));
        }
        QVERIFY(column.write(QStringLiteral(".2B3C4D5E-6F7A-4B8C-9D0E-1F2A3B4C5D6E.brindlet-new"),
                             "# New\ntyped once"));
        QVERIFY(setModified(column.note(QStringLiteral(".2B3C4D5E-6F7A-4B8C-9D0E-1F2A3B4C5D6E.brindlet-new")),
                            before));
        column.dialogs.scriptedResponses = {Dialogs::secondButton};
        column.start();
        QTRY_VERIFY(column.controller->rescueNoticeDone().isFinished());
        // Hidden files are listed too; without them a staged file left behind would go unnoticed.
        QCOMPARE(QDir(checkpoints).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(QDir(column.notes()).entryList(QDir::Files | QDir::Hidden), QStringList());
        const QDir rescued(NoteRecoveryStore::folder(column.data()));
        // Keyed by text with every file kept, so a text rescued twice shows up as a count of 2. A
        // plain hash would fold the two into one and hide it. The rescued names do not matter
        // here.
        QMultiHash<QByteArray, QString> texts;
        for (const QString& name : rescued.entryList(QDir::Files)) {
            QFile file(rescued.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            texts.insert(file.readAll(), name);
        }
        QCOMPARE(texts.size(), 4);
        for (const QByteArray& text : {QByteArray("killnote 10 285 end"), QByteArray("# Typing\nsome"),
                                       QByteArray("# Typing\nsome more"), QByteArray("# New\ntyped once")})
            QCOMPARE(texts.count(text), 1);
        // Four rescued notes, but one alert for them together.
        QCOMPARE(column.dialogs.alerts.size(), 1);
    }

    void linksInNotes_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("opensNote");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("error");
        const int returnKey = Dialogs::firstButton;
        const int yes = Dialogs::secondButton;
        const QString none;
        // The link is written as in a web address, so “%20” is decoded to a blank before the name
        // is looked up among the notes.
        QTest::newRow("escaped note name")
            << "Note%20One.md" << yes << "Note One.md" << QStringList() << none << none;
        // The last part of the path decides; the folders before it are dropped, as the notes are
        // known by file name.
        QTest::newRow("folders before the name")
            << "some/where/Note%20One.md" << yes << "Note One.md" << QStringList() << none << none;
        QTest::newRow("unlisted note name")
            << "missing.md" << yes << none << QStringList{"https://missing.md"} << none << none;
        QTest::newRow("capital scheme")
            << "HTTPS://example.org/a" << yes << none << QStringList{"https://example.org/a"} << none << none;
        // Anything that would start another app is asked about first. The first button is Cancel,
        // so a Return pressed by reflex opens nothing.
        QTest::newRow("another scheme, Return cancels")
            << "mailto:ann@example.org" << returnKey << none << QStringList()
            << "Open this link?\n“mailto:ann@example.org” opens in another app." << none;
        // A file is shown in the file manager after a question, and never opened itself; hence the
        // “finder: ” entry with the bare file name.
        QTest::newRow("a file is revealed")
            << "file:///srv/papers/a.pdf" << yes << none << QStringList{"finder: a.pdf"}
            << "Show this file in the file manager?\n“/srv/papers/a.pdf”" << none;
        // The message quotes the link as it was given, with the blanks around the word.
        QTest::newRow("a bare word") << " word " << yes << none << QStringList() << none
                                     << "“ word ” is not a link that can be opened.";
        // The link has 406 characters, “x-app:” and 400 letters. The question shows the first 300,
        // so 294 of the letters, which keeps a long address from filling the dialog.
        const QString longLink = QStringLiteral("x-app:") + QString(400, QLatin1Char('a'));
        QTest::newRow("300 characters asked")
            << longLink << returnKey << none << QStringList()
            << "Open this link?\n“" + longLink.left(300) + "” opens in another app." << none;
        // Refused outright: the error shows in the status line and there is no question that could
        // be answered with yes.
        QTest::newRow("script") << "javascript:alert(1)" << yes << none << QStringList() << none
                                << "“javascript:alert(1)” is not a link that can be opened.";
    }
    void linksInNotes() {
        QFETCH(QString, link);
        QFETCH(int, answer);
        QFETCH(QString, opensNote);
        QFETCH(QStringList, opened);
        QFETCH(QString, question);
        QFETCH(QString, error);
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("Note One.md"), "One"));
        column.startShown();
        column.dialogs.scriptedResponses = {answer};
        column.controller->openLink(link);
        if (!opensNote.isEmpty())
            QTRY_COMPARE(column.openName(), opensNote);
        QCOMPARE(column.lastOpened, opened);
        QStringList asked;
        // Message and explanation are joined by a line break, which is how the `question` column
        // writes them. A link that needs no question must leave this list empty.
        for (const Alert& alert : column.dialogs.alerts)
            asked.append(alert.message + QLatin1Char('\n') + alert.informativeText);
        QCOMPARE(asked, question.isEmpty() ? QStringList() : QStringList{question});
        if (!question.isEmpty())
            QCOMPARE(column.dialogs.alerts[0].buttons.first(), QStringLiteral("Cancel"));
        // Whatever opens outside, a page or a file shown in the file manager, the panel steps aside.
        QCOMPARE(column.stepAsides, opened.isEmpty() ? 0 : 1);
        QCOMPARE(statusText(column), error);
    }

    // The note's place is taken by a folder and the checkpoint folder's place by a file, so
    // neither the save nor the rescue can write. The text then goes to the clipboard, and the
    // alert says so.
    void whenNothingCanBeKeptTheTextGoesToTheClipboard() {
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("a.md"), "A"));
        QVERIFY(column.write(QStringLiteral("b.md"), "B"));
        // Neither the note nor a checkpoint can be written.
        QVERIFY(writeFile(NoteRecoveryStore::checkpointFolder(column.data()), "in the way"));
        column.startShown(400);
        column.controller->open(QStringLiteral("a.md"), false);
        QTRY_COMPARE(column.openName(), QStringLiteral("a.md"));
        column.ready();
        QVERIFY(QFile::remove(column.note(QStringLiteral("a.md"))));
        QVERIFY(QDir().mkpath(column.note(QStringLiteral("a.md"))));
        column.type(1, QStringLiteral(" typed"));
        column.controller->open(QStringLiteral("b.md"), false);
        QVERIFY(column.snapshot(QStringLiteral("A typed")));
        QVERIFY(column.leavingsEnd());
        QCOMPARE(column.dialogs.alerts.size(), 1);
        // Only OK is offered, because there is no rescued file to show.
        QCOMPARE(column.dialogs.alerts[0].buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(column.dialogs.alerts[0].informativeText.endsWith(
            QStringLiteral("Its text could not be kept anywhere else, so it is on the clipboard: paste it "
                           "somewhere safe.")));
        QCOMPARE(column.clipboard.copiedText, QStringLiteral("A typed"));
        // The note still counts as pending: unlike a rescue to a file, the clipboard does not
        // settle it.
        QCOMPARE(column.controller->pendingNotes(), 1);
    }

    void leavingTidiesNewNotes_data() {
        QTest::addColumn<bool>("nameFromFirstLine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("trashed");
        // The heading mark is not part of the name, so “# Shopping” gives Shopping.md.
        QTest::newRow("named after its first line")
            << true << QStringLiteral("# Shopping\nmilk") << QStringList{QStringLiteral("Shopping.md")} << 0;
        // The note was saved once and then emptied, so there is a file to get rid of. It goes to
        // the Trash, and the folder ends up empty.
        QTest::newRow("emptied: to the Trash") << false << QString() << QStringList{} << 1;
    }
    void leavingTidiesNewNotes() {
        QFETCH(bool, nameFromFirstLine);
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        QFETCH(int, trashed);
        NotesColumn column;
        column.settings.set(Setting::notesNameFromFirstLine(), nameFromFirstLine);
        column.startShown(400);
        column.controller->newNote(QString());
        column.ready();
        // The first save gives the new note its file, which appears only after the save delay has
        // passed. Both rows need it: one renames this file, the other moves it to the Trash.
        column.type(0, QStringLiteral("first"));
        column.clock.advance(OpenNote::saveDelay);
        QTRY_COMPARE(column.names().size(), 1);
        // Replaces the five characters of “first” with the row's text. In the second row that text
        // is empty, so the note is left with nothing in it.
        column.type(0, typed, 5);
        column.clock.advance(OpenNote::saveDelay);
        QTRY_COMPARE(column.text(column.names().value(0)), typed);
        // Starting another new note leaves this one, and the renaming or trashing belongs to the
        // leaving, after the page has given its text.
        column.controller->newNote(QString());
        QVERIFY(column.snapshot(typed));
        QVERIFY(column.leavingsEnd());
        QTRY_COMPARE(column.names(), names);
        QCOMPARE(QDir(column.trash()).entryList(QDir::Files).size(), trashed);
    }

    void aRenamedNoteIsFollowedOnlyByTheOpeningThatWaited() {
        NotesColumn column;
        column.settings.set(Setting::notesNameFromFirstLine(), true);
        for (const char* name : {"a.md", "b.md", "c.md"})
            QVERIFY(column.write(QString::fromLatin1(name), QByteArray(name).left(1).toUpper()));
        column.startShown(400);
        column.controller->open(QStringLiteral("a.md"), false);
        QTRY_COMPARE(column.openName(), QStringLiteral("a.md"));
        column.ready();
        // Typed in front of the “A” in the file, this makes the first line “Plans A”, so leaving
        // the note renames a.md to “Plans A.md”.
        column.type(0, QStringLiteral("Plans "));
        // Left, and opened again while its leaving still waits for the page: it follows the new name.
        column.controller->open(QStringLiteral("b.md"), false);
        column.controller->open(QStringLiteral("a.md"), false);
        // Answers the older of the waiting requests, the one from leaving a.md. The rename
        // follows, and the opening of “a.md” that waited for it lands on “Plans A.md”.
        QVERIFY(column.snapshot(QStringLiteral("Plans A")));
        QTRY_COMPARE(column.openName(), QStringLiteral("Plans A.md"));
        QVERIFY(column.snapshot(QStringLiteral("B")));
        QVERIFY(column.leavingsEnd());
        column.answerLoads();
        // Renamed again while the opening that waited was overtaken: nothing remembers the new name.
        column.type(0, QStringLiteral("Trip "));
        column.controller->open(QStringLiteral("b.md"), false);
        column.controller->open(QStringLiteral("Plans A.md"), false);
        // This click overtakes the waiting opening of “Plans A.md”. The note is still renamed, to
        // “Trip Plans A.md”, but no opening is left that should follow it.
        column.controller->open(QStringLiteral("c.md"), false);
        while (column.snapshot(QString()))
            ;
        QVERIFY(column.leavingsEnd());
        QTRY_VERIFY(QFileInfo::exists(column.note(QStringLiteral("Trip Plans A.md"))));
        // Switched off so that the next file keeps its name; with the setting on, its first line,
        // “Second”, would rename it on leaving.
        column.settings.set(Setting::notesNameFromFirstLine(), false);
        // A different note now takes the name the old one gave up. Opening “Plans A.md” must give
        // this file and not lead on to “Trip Plans A.md”.
        QVERIFY(column.write(QStringLiteral("Plans A.md"), "Second"));
        column.controller->library().refresh();
        QTRY_VERIFY(column.controller->library().note(QStringLiteral("Plans A.md")));
        column.controller->open(QStringLiteral("Plans A.md"), false);
        QTRY_COMPARE(column.openName(), QStringLiteral("Plans A.md"));
        column.answerLoads();
        // Left and reopened while the leaving still waits, as in the first part. This time there
        // is no rename, so the opening has to end at the same name, and the text “Second” proves
        // that it is the new file.
        column.controller->open(QStringLiteral("b.md"), false);
        column.controller->open(QStringLiteral("Plans A.md"), false);
        while (column.snapshot(QString()))
            ;
        QTRY_COMPARE(column.openName(), QStringLiteral("Plans A.md"));
        QTRY_COMPARE(column.editor().text(), QStringLiteral("Second"));
    }

    // Adding a folder as a tab also selects it, so the list changes to that folder's notes. The
    // test then goes back and forth between the tabs and removes the folder tab, looking at the
    // rows, the selected tab and the open note.
    void tabs() {
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("home.md"), "Home"));
        QTemporaryDir other;
        QVERIFY(writeFile(other.filePath(QStringLiteral("away.md")), "Away"));
        column.startShown(400);
        column.controller->open(QStringLiteral("home.md"), false);
        QTRY_COMPARE(column.openName(), QStringLiteral("home.md"));
        column.controller->addFolderTab(other.path());
        QTRY_COMPARE(column.rows(), QStringList{QStringLiteral("away.md")});
        QVERIFY(column.leavingsEnd() || column.snapshot(QStringLiteral("Home")));
        QCOMPARE(column.controller->tabs().size(), 2);
        const QString id = column.controller->tabs()[1].id;
        QCOMPARE(column.controller->selectedTab(), std::optional<QString>(id));
        // A selected tab that is gone falls back to the folder shown.
        column.settings.set(Setting::notesSelectedTab(), QStringLiteral("googleKeep"));
        QCOMPARE(column.controller->selectedTab(), std::optional<QString>(id));
        column.controller->selectTab(QStringLiteral("notes"));
        QTRY_COMPARE(column.rows(), QStringList{QStringLiteral("home.md")});
        // Back in its folder, the note that was open there opens again.
        QTRY_COMPARE(column.openName(), QStringLiteral("home.md"));
        // Removing the selected folder tab shows the notes folder; its files stay.
        column.controller->selectTab(id);
        QTRY_COMPARE(column.rows(), QStringList{QStringLiteral("away.md")});
        column.controller->removeFolderTab(id);
        QCOMPARE(column.settings.value(Setting::notesSelectedTab()), QStringLiteral("notes"));
        QTRY_COMPARE(column.rows(), QStringList{QStringLiteral("home.md")});
        QVERIFY(QFileInfo::exists(other.filePath(QStringLiteral("away.md"))));
    }

    void movingTabs_data() {
        QTest::addColumn<QString>("moved");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("order");
        // Indexes count the notes tab as the first, yet folder tabs cannot go ahead of it: moving
        // B to 0 puts it before A and still after the notes. An index past the end, such as 5,
        // means the last place, and the notes tab does not move at all.
        QTest::newRow("folder tab to the front stays after notes") << "B" << 0 << QStringList{"B", "A"};
        QTest::newRow("folder tab beyond its group ends it") << "A" << 5 << QStringList{"B", "A"};
        QTest::newRow("the notes tab stays") << "notes" << 2 << QStringList{"A", "B"};
    }
    void movingTabs() {
        QFETCH(QString, moved);
        QFETCH(int, index);
        QFETCH(QStringList, order);
        NotesColumn column;
        // The folders need not exist: what is compared is the order of the references in the
        // settings. They are set before the start so that the controller finds them.
        column.settings.set(Setting::notesFolderTabs(),
                            QList<FolderReference>{{"A", "A", "/a", "/a"}, {"B", "B", "/b", "/b"}});
        column.start();
        column.controller->moveTab(moved, index);
        QStringList ids;
        for (const FolderReference& reference : column.settings.value(Setting::notesFolderTabs()))
            ids.append(reference.id);
        QCOMPARE(ids, order);
    }

    // The search for "ab" is held back until the one for "abc" has been shown: ending late, it
    // changes nothing.
    void searchShowsTheLatestWords() {
        // Declared before the column, so that it is destroyed after it: `runSearch`, which the
        // column holds, refers to this list.
        QList<std::function<void()>> searches;
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("1.md"), "ab only\nbody"));
        QVERIFY(column.write(QStringLiteral("2.md"), "Other\nsays abc in its text"));
        QVERIFY(column.write(QStringLiteral("3.md"), "abc in the title"));
        // Stores the search instead of running it. The controller gets a future that stays open
        // until the test calls the stored function, which does the work and finishes the promise
        // on the test's own thread. Set before the start, as the fixture hands it over there.
        column.runSearch = [&searches](std::function<QList<NoteListEntry>()> work) {
            // Shared, because a `QPromise` cannot be copied and a function kept in `std::function`
            // must be.
            auto promise = std::make_shared<QPromise<QList<NoteListEntry>>>();
            promise->start();
            searches.append([promise, work] {
                promise->addResult(work());
                promise->finish();
            });
            return promise->future();
        };
        column.startShown(400);
        QTRY_COMPARE(column.rows().size(), 3);
        column.controller->search(QStringLiteral("ab"));
        column.controller->search(QStringLiteral("abc"));
        QCOMPARE(searches.size(), 2);
        // A match in the title comes before one in the text, so 3.md leads 2.md. 1.md has “ab” but
        // not “abc” and is missing.
        const QStringList latest{QStringLiteral("3.md"), QStringLiteral("2.md")};
        searches.takeLast()();
        QTRY_COMPARE(column.rows(), latest);
        // Now the older search for “ab” ends. It matches all three notes, so if its result were
        // taken the list would grow to three rows.
        searches.takeFirst()();
        // Gives the late result its chance to arrive; without this the check below could pass just
        // because nothing had been delivered yet.
        QCoreApplication::processEvents();
        QCOMPARE(column.rows(), latest);
        // A note found by its text shows the line that matched.
        QCOMPARE(column.list().entries()[1].detail, QStringLiteral("says abc in its text"));
        // The bar counts the notes in the folder, not the two that were found.
        QCOMPARE(column.view().newNoteBar().count(), 3);
        column.controller->exitSearch();
        QTRY_COMPARE(column.rows().size(), 3);
    }

    // A machine with one core has one thread in the global pool: the search, which waits on its
    // slices there, must not take that thread itself.
    void searchFinishesWithOneThreadInThePool() {
        QThreadPool& pool = *QThreadPool::globalInstance();
        const int threads = pool.maxThreadCount();
        // The pool belongs to the whole process, and a failing check returns from the test at
        // once. The guard puts the number of threads back on either way out.
        const auto restore = qScopeGuard([&] { pool.setMaxThreadCount(threads); });
        pool.setMaxThreadCount(1);
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("1.md"), "ab only\nbody"));
        QVERIFY(column.write(QStringLiteral("2.md"), "abc in the title"));
        column.startShown(400);
        QTRY_COMPARE(column.rows().size(), 2);
        // Two searches in quick succession on a single thread: if the first held the thread while
        // waiting for its own slices, neither would ever end and the rows below would not come.
        column.controller->search(QStringLiteral("ab"));
        column.controller->search(QStringLiteral("abc"));
        QTRY_COMPARE(column.rows(), QStringList{QStringLiteral("2.md")});
    }

    void importsMoveOrCopy_data() {
        QTest::addColumn<bool>("sameVolume");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("action");
        // Moving is the default on one volume and copying between two. Ctrl forces a copy and
        // Shift a move, each tried where it goes against the default.
        QTest::newRow("same volume moves") << true << int(Qt::NoModifier) << int(Qt::MoveAction);
        QTest::newRow("same volume, Ctrl copies") << true << int(Qt::ControlModifier) << int(Qt::CopyAction);
        QTest::newRow("other volume copies") << false << int(Qt::NoModifier) << int(Qt::CopyAction);
        QTest::newRow("other volume, Shift moves") << false << int(Qt::ShiftModifier) << int(Qt::MoveAction);
    }
    void importsMoveOrCopy() {
        QFETCH(bool, sameVolume);
        QFETCH(int, modifiers);
        QFETCH(int, action);
        NotesColumn column;
        QTemporaryDir outside;
        QVERIFY(writeFile(outside.filePath(QStringLiteral("in.md")), "In"));
        QVERIFY(writeFile(outside.filePath(QStringLiteral("picture.png")), "png"));
        column.startShown(400);
        // Volumes are told apart by the number given here, 1 for both or 1 and 2, so both cases
        // can be tried without a second disk.
        column.volumes->setVolume(column.notes(), 1, 1000);
        column.volumes->setVolume(outside.path(), sameVolume ? 1 : 2, 1000);
        QMimeData data;
        // The picture is there to be left out: `importableFiles` passes on only the note.
        data.setUrls({QUrl::fromLocalFile(outside.filePath(QStringLiteral("in.md"))),
                      QUrl::fromLocalFile(outside.filePath(QStringLiteral("picture.png")))});
        const QStringList files = column.controller->importableFiles(&data);
        QCOMPARE(files, QStringList{outside.filePath(QStringLiteral("in.md"))});
        QCOMPARE(int(column.controller->importOperation(files, Qt::KeyboardModifiers(modifiers))), action);
    }

    // The note already in the folder keeps its name and text, and the imported one gets another
    // name. The whole import is one undo step, and undoing it leaves only the note that was there
    // before.
    void anImportedNameThatIsTakenKeepsBoth() {
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("in.md"), "Mine"));
        QTemporaryDir outside;
        QVERIFY(writeFile(outside.filePath(QStringLiteral("in.md")), "Theirs"));
        column.startShown(400);
        column.controller->importFiles({outside.filePath(QStringLiteral("in.md"))}, false);
        QTRY_COMPARE(column.rows().size(), 2);
        QCOMPARE(column.text(QStringLiteral("in.md")), QStringLiteral("Mine"));
        QCOMPARE(column.controller->undoStack().size(), 1);
        column.controller->undo();
        QTRY_COMPARE(column.rows(), QStringList{QStringLiteral("in.md")});
    }

    void filesDroppedOnTheListOrTheColumnAreImported_data() {
        QTest::addColumn<bool>("onList");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("fromTheList");
        QTest::addColumn<int>("action");
        // Both folders are set to the same volume below, so an accepted drop moves. A picture is
        // refused, and so is a note dragged out of the list itself, which is known by the list's
        // own data type, whatever file it names.
        QTest::newRow("note on the list") << true << "in.md" << false << int(Qt::MoveAction);
        QTest::newRow("note on the column") << false << "in.md" << false << int(Qt::MoveAction);
        QTest::newRow("picture") << true << "picture.png" << false << int(Qt::IgnoreAction);
        QTest::newRow("note dragged out of the list") << false << "in.md" << true << int(Qt::IgnoreAction);
    }
    void filesDroppedOnTheListOrTheColumnAreImported() {
        QFETCH(bool, onList);
        QFETCH(QString, file);
        QFETCH(bool, fromTheList);
        QFETCH(int, action);
        NotesColumn column;
        QTemporaryDir outside;
        const QString path = outside.filePath(file);
        QVERIFY(writeFile(path, "In"));
        column.startShown(700);
        column.volumes->setVolume(column.notes(), 1, 1000);
        column.volumes->setVolume(outside.path(), 1, 1000);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        if (fromTheList)
            data.setData(NotesListView::noteType, file.toUtf8());
        // The list's drags arrive at its viewport, as the window delivers them.
        QWidget* target = onList ? column.list().viewport() : static_cast<QWidget*>(&column.view());
        QVERIFY(target->acceptDrops());
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        // Enter comes without a modifier and the move with Ctrl held, so an accepted drag shows
        // “Move into Notes” and then “Copy into Notes”: the label follows the keys during the
        // drag.
        QDragEnterEvent enter(QPoint(20, 20), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QCOMPARE(enter.isAccepted(), action != Qt::IgnoreAction);
        QDragMoveEvent move(QPoint(30, 30), offered, &data, Qt::LeftButton, Qt::ControlModifier);
        QCoreApplication::sendEvent(target, &move);
        const QStringList labels =
            action == Qt::IgnoreAction
                ? QStringList()
                : QStringList{QStringLiteral("Move into Notes"), QStringLiteral("Copy into Notes")};
        QCOMPARE(column.dropLabels, labels);
        // Ctrl is up again at the drop, so the file is moved although the last label offered a
        // copy. What counts is the keys at the moment of the drop.
        QDropEvent drop(QPointF(30, 30), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        // Checked before the two outcomes part: the highlight must end after a refused drop too.
        QVERIFY(column.dropEnds > 0);
        if (action == Qt::IgnoreAction) {
            QVERIFY(!drop.isAccepted());
            QCOMPARE(column.names(), QStringList());
            QVERIFY(QFile::exists(path));
            return;
        }
        QVERIFY(drop.isAccepted());
        QCOMPARE(int(drop.dropAction()), action);
        QTRY_COMPARE(column.rows(), QStringList{file});
        // The drop was a move, so the file is gone from where it came from; a refused drop, above,
        // leaves it there.
        QVERIFY(!QFile::exists(path));
        QCOMPARE(column.controller->undoStack().size(), 1);
    }

    void renaming_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("error");
        QTest::newRow("blanks trimmed, extension kept") << "Groceries.md"
                                                        << "  Plans\t"
                                                        << "Plans.md"
                                                        << "";
        // “.TXT” is accepted as a note extension and keeps its capitals, so neither “.md” is added
        // nor the old extension put back.
        QTest::newRow("any case of a note extension") << "Groceries.md"
                                                      << "Plans.TXT"
                                                      << "Plans.TXT"
                                                      << "";
        QTest::newRow("no extension gets md") << "Groceries"
                                              << "Plans"
                                              << "Plans.md"
                                              << "";
        QTest::newRow("slash refused") << "Groceries.md"
                                       << "a/b"
                                       << "Groceries.md"
                                       << "A name can’t contain “/”.";
    }
    void renaming() {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(QString, error);
        NotesColumn column;
        QVERIFY(column.write(name, "Groceries"));
        column.startShown(400);
        column.controller->rename(name, typed);
        // A refused name is reported by the call itself, before any work on files begins; hence no
        // waiting, and a busy count of 0.
        if (!error.isEmpty()) {
            QCOMPARE(column.controller->busyCount(), 0);
            QCOMPARE(statusText(column), error);
        }
        QTRY_COMPARE(column.controller->busyCount(), 0);
        QTRY_COMPARE(column.names(), QStringList{result});
    }

    void renamingTheOpenNoteKeepsItsTyping() {
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("a.md"), "A"));
        column.startShown(400);
        column.controller->open(QStringLiteral("a.md"), false);
        QTRY_COMPARE(column.openName(), QStringLiteral("a.md"));
        column.ready();
        // The typing falls on both sides of the rename: “A1” before it is asked for and “A12”
        // while it may still be under way. Neither character may get lost, and no save may bring
        // a.md back.
        column.type(1, QStringLiteral("1"));
        column.controller->rename(QStringLiteral("a.md"), QStringLiteral("b"));
        column.type(2, QStringLiteral("2"));
        column.clock.advance(OpenNote::saveDelay);
        QTRY_COMPARE(column.controller->busyCount(), 0);
        // The clock moves on twice, once during the rename and once after it, so that typing whose
        // save was put off until the rename had ended is written as well.
        column.clock.advance(OpenNote::saveDelay);
        QTRY_COMPARE(column.names(), QStringList{QStringLiteral("b.md")});
        QTRY_COMPARE(column.text(QStringLiteral("b.md")), QStringLiteral("A12"));
        QCOMPARE(column.openName(), QStringLiteral("b.md"));
        QCOMPARE(column.settings.value(Setting::notesOpenNote()), QStringLiteral("b.md"));
        // Undo brings the open note back to its old name.
        column.controller->undo();
        // The list can show the file's old name before the open note has followed it.
        QTRY_COMPARE(column.openName(), QStringLiteral("a.md"));
        QCOMPARE(column.names(), QStringList{QStringLiteral("a.md")});
        QCOMPARE(column.settings.value(Setting::notesOpenNote()), QStringLiteral("a.md"));
    }

    // Another program saves the open note as editors do: by renaming it aside and writing a new file
    // a while later (vim; here once the listing has seen the note gone, and by a second program 50 ms
    // later), by a rename over it (sed -i, atomic savers). The note stays open and takes the new
    // text; typing still waiting for its save keeps the outside version as a conflict copy.
    void outsideSavesKeepTheNoteOpen_data() {
        QTest::addColumn<QString>("save");
        QTest::addColumn<bool>("typed");
        // The second half of such a save: write the new file, then remove the old one that was set
        // aside. The first half, the renaming, is done by the test or by the row's own command.
        const QString write = QStringLiteral("printf '# Plans\\nby hand\\n' > Plans.md && rm Plans.md~");
        QTest::newRow("renamed aside") << write << false;
        QTest::newRow("renamed aside while typing") << write << true;
        QTest::newRow("renamed aside for 50 ms")
            << QStringLiteral("mv Plans.md Plans.md~ && sleep 0.05 && ") + write << false;
        QTest::newRow("sed -i") << QStringLiteral("sed -i 's/old words/by hand/' Plans.md") << false;
        QTest::newRow("renamed over")
            << QStringLiteral("printf '# Plans\\nby hand\\n' > .Plans.tmp && mv .Plans.tmp Plans.md")
            << false;
    }
    void outsideSavesKeepTheNoteOpen() {
        QFETCH(QString, save);
        QFETCH(bool, typed);
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("Plans.md"), "# Plans\nold words\n"));
        column.startShown(400);
        column.controller->open(QStringLiteral("Plans.md"), false);
        QTRY_COMPARE(column.openName(), QStringLiteral("Plans.md"));
        column.ready();
        // Position 7 is the end of “# Plans”, so the note becomes “# Plans typed” with the rest as
        // it was.
        if (typed)
            column.type(7, QStringLiteral(" typed"));
        // Picks the rows whose command ends by removing Plans.md~ but does not make it. For them
        // the test renames the note and waits until the listing has missed it; the 50 ms row
        // renames in its own command and is not meant to wait.
        if (save.endsWith(QStringLiteral("rm Plans.md~")) && !save.startsWith(QStringLiteral("mv"))) {
            QVERIFY(QFile::rename(column.note(QStringLiteral("Plans.md")),
                                  column.note(QStringLiteral("Plans.md~"))));
            QTRY_VERIFY(!column.controller->library().note(QStringLiteral("Plans.md")));
        }
        QProcess outside;
        outside.setWorkingDirectory(column.notes());
        outside.start(QStringLiteral("sh"), {QStringLiteral("-c"), save});
        QVERIFY(outside.waitForFinished(10000));
        QCOMPARE(outside.exitCode(), 0);
        if (typed) {
            // The typing was still unsaved when the other program wrote. Its save finds a file it
            // does not know, so the typed text takes the note's name and the outside text goes to
            // “Plans (changed elsewhere).md”.
            column.clock.advance(OpenNote::saveDelay);
            QTRY_COMPARE(column.text(QStringLiteral("Plans.md")),
                         QStringLiteral("# Plans typed\nold words\n"));
            QTRY_COMPARE(column.text(QStringLiteral("Plans (changed elsewhere).md")),
                         QStringLiteral("# Plans\nby hand\n"));
        } else {
            const QString load = QStringLiteral("return brin.load(text, options)");
            // The first load came with the opening, the second brings the outside text. Each load
            // is a new document to the page, so the answer carries a number one above the one the
            // editor still has.
            QTRY_COMPARE(column.page->scripts().count(load), 2);
            QVERIFY(column.page->answer(load, column.editor().docID() + 1));
            QCOMPARE(column.editor().text(), QStringLiteral("# Plans\nby hand\n"));
        }
        // Well past the wait for a file that went away for good.
        column.clock.advance(NoteSession::fileAwayGrace + 1);
        QCoreApplication::processEvents();
        QCOMPARE(column.openName(), QStringLiteral("Plans.md"));
        QCOMPARE(column.settings.value(Setting::notesOpenNote()), QStringLiteral("Plans.md"));
        QVERIFY(!column.controller->openNote()->isDiscarded());
    }

    // A note whose file stays away goes from the editor; typing in it still waiting is written back.
    void aNoteWhoseFileStaysAwayGoes_data() {
        QTest::addColumn<bool>("typed");
        QTest::newRow("untouched") << false;
        QTest::newRow("typed") << true;
    }
    void aNoteWhoseFileStaysAwayGoes() {
        QFETCH(bool, typed);
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("Plans.md"), "# Plans\n"));
        column.startShown(400);
        column.controller->open(QStringLiteral("Plans.md"), false);
        QTRY_COMPARE(column.openName(), QStringLiteral("Plans.md"));
        column.ready();
        if (typed)
            column.type(7, QStringLiteral(" typed"));
        QVERIFY(QFile::remove(column.note(QStringLiteral("Plans.md"))));
        QTRY_VERIFY(!column.controller->library().note(QStringLiteral("Plans.md")));
        // The listing has already missed the file, but the note stays open until the time of grace
        // is over, in case another program is in the middle of a save.
        QCOMPARE(column.openName(), QStringLiteral("Plans.md"));
        // At the end of the grace the two rows part: unsaved typing writes the file anew and keeps
        // the note open, while an untouched note closes and its file is not made again.
        column.clock.advance(NoteSession::fileAwayGrace);
        if (typed) {
            QTRY_COMPARE(column.text(QStringLiteral("Plans.md")), QStringLiteral("# Plans typed\n"));
            QCOMPARE(column.openName(), QStringLiteral("Plans.md"));
        } else {
            QTRY_VERIFY(!column.controller->openNote());
            QVERIFY(!QFileInfo::exists(column.note(QStringLiteral("Plans.md"))));
        }
    }

    // The 101 renames lead from n0.md to n101.md. With room for 100 steps the oldest, n0 to n1,
    // falls out, so undoing everything left ends at n1.md and not at n0.md.
    void aHundredUndosAtMost() {
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("n0.md"), "N"));
        column.startShown(400);
        for (int i = 0; i < 101; ++i) {
            column.controller->rename(QStringLiteral("n%1.md").arg(i), QStringLiteral("n%1").arg(i + 1));
            // Each rename has to be finished before the next, which starts from the name this one
            // gives.
            QTRY_COMPARE(column.controller->busyCount(), 0);
        }
        QCOMPARE(column.controller->undoStack().size(), NotesController::undoDepth);
        for (int i = 0; i < 100; ++i) {
            column.controller->undo();
            QTRY_COMPARE(column.controller->busyCount(), 0);
        }
        QVERIFY(column.controller->undoStack().isEmpty());
        QCOMPARE(column.names(), QStringList{QStringLiteral("n1.md")});
    }

    // The old name has been taken by another file since the rename. The undo must not overwrite
    // it, so it fails and the status line names a.md. The step is gone from the undo stack and
    // does not appear for redo, and both files stay.
    void undoingIntoATakenNameFails() {
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("a.md"), "A"));
        column.startShown(400);
        column.controller->rename(QStringLiteral("a.md"), QStringLiteral("b"));
        QTRY_COMPARE(column.controller->undoStack().size(), 1);
        QVERIFY(column.write(QStringLiteral("a.md"), "In the way"));
        column.controller->undo();
        QTRY_COMPARE(column.controller->busyCount(), 0);
        QTRY_VERIFY(statusText(column).contains(QStringLiteral("a.md")));
        QVERIFY(column.controller->undoStack().isEmpty());
        QVERIFY(column.controller->redoStack().isEmpty());
        QCOMPARE(column.names(), (QStringList{QStringLiteral("a.md"), QStringLiteral("b.md")}));
    }

    void deletingTheOpenNoteIsRefusedWhenUnsure_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        QTest::newRow("no page text")
            << "notReady"
            << "” is not moved to the Trash: its text could not be checked. Try again in a moment.";
        QTest::newRow("save failed") << "unsaved"
                                     << "” is not moved to the Trash: its last changes could not be saved.";
        QTest::newRow("changed meanwhile")
            << "changed"
            << "” is not moved to the Trash: it changed while it was being deleted.";
    }
    void deletingTheOpenNoteIsRefusedWhenUnsure() {
        QFETCH(QString, how);
        QFETCH(QString, message);
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("a.md"), "A"));
        column.startShown(400);
        column.controller->open(QStringLiteral("a.md"), false);
        QTRY_COMPARE(column.openName(), QStringLiteral("a.md"));
        // Without `ready()` the page never gives its text, so the deletion cannot check what it
        // would throw away.
        if (how != QLatin1String("notReady"))
            column.ready();
        if (how == QLatin1String("unsaved")) {
            QVERIFY(QFile::remove(column.note(QStringLiteral("a.md"))));
            QVERIFY(QDir().mkpath(column.note(QStringLiteral("a.md"))));
            column.type(1, QStringLiteral("!"));
        }
        column.controller->deleteNote(QStringLiteral("a.md"));
        if (how == QLatin1String("unsaved")) {
            QVERIFY(column.snapshot(QStringLiteral("A!")));
        } else if (how == QLatin1String("changed")) {
            // The deletion asks for the text twice. The first answer matches the file, the second
            // has more in it, so something was typed in between and the note stays.
            QVERIFY(column.snapshot(QStringLiteral("A")));
            QTRY_VERIFY(column.asksForText());
            QVERIFY(column.snapshot(QStringLiteral("A and more")));
        }
        QTRY_COMPARE(column.controller->busyCount(), 0);
        QCOMPARE(statusText(column), QStringLiteral("“a.md") + message);
        // A refusal must give back the editor's input, or the note would stay open but take no
        // typing.
        QCOMPARE(column.editor().inputLocks(), 0);
        QCOMPARE(column.openName(), QStringLiteral("a.md"));
        QVERIFY(column.controller->undoStack().isEmpty());
    }

    // Row dates are relative to the day: they move on at midnight while the list shows, in the
    // rows as they are (open note, selection and scroll kept), and a list hidden over midnight
    // schedules nothing and is current as soon as it shows again.
    void datesFollowTheDay() {
        NotesColumn column;
        const QDateTime evening(QDate(2026, 3, 2), QTime(23, 59, 30), QTimeZone::systemTimeZone());
        // Thirty seconds before midnight on a day of the test's choosing, so that midnight can be
        // crossed with a short step of the clock.
        column.clock.setWallTime(evening);
        QStringList names;
        for (int i = 0; i < 30; ++i) {
            names.append(QStringLiteral("n%1.md").arg(i, 2, 10, QLatin1Char('0')));
            QVERIFY(column.write(names.last(), "Note"));
            // Each note is a second older than the one before, from 22:59:30 down to 22:59:01.
            // That makes the newest-first list run in the order of `names`, with every note on the
            // evening's date.
            QVERIFY(setModified(column.note(names.last()), evening.addSecs(-3600 - i)));
        }
        column.startShown(800, 300);
        QTRY_COMPARE(column.rows(), names);
        // The last of 30 rows does not fit into a height of 300, so opening it scrolls the list.
        // Without that, the later checks of the scroll position would compare zeros.
        column.controller->open(names.last(), false);
        QTRY_COMPARE(column.openName(), names.last());
        NotesListView& list = column.list();
        QTRY_COMPARE(list.selectedName(), std::optional<QString>(names.last()));
        QVERIFY(list.verticalScrollBar()->value() > 0);
        const int scrolled = list.verticalScrollBar()->value();
        // Tells whether the rows were changed where they are or the list was built again: the
        // count has to be the same after midnight.
        const int reloads = list.reloads();
        const QString sameDay = list.entries().constFirst().date;
        QVERIFY(sameDay != QStringLiteral("yesterday"));

        column.clock.advance(29.9); // 23:59:59.9
        QCOMPARE(list.entries().constFirst().date, sameDay);
        // Now at 00:00:00.1, a tenth of a second past midnight.
        column.clock.advance(0.2);
        QCOMPARE(list.entries().constFirst().date, QStringLiteral("yesterday"));
        QCOMPARE(list.entries().constLast().date, QStringLiteral("yesterday"));
        QCOMPARE(list.reloads(), reloads);
        QCOMPARE(list.selectedName(), std::optional<QString>(names.last()));
        QCOMPARE(list.verticalScrollBar()->value(), scrolled);

        const int shown = column.clock.pendingTimers();
        column.view().hide();
        // Exactly one timer goes when the column is hidden, the one for the next midnight.
        QCOMPARE(column.clock.pendingTimers(), shown - 1);
        // A whole day passes while hidden, to just after midnight on 4 March. The rows keep saying
        // “yesterday”, as nothing updates them, until the column shows again. The notes are from 2
        // March, a Monday, which is day 1 for `dayName`.
        column.clock.advance(24 * 3600);
        QCOMPARE(list.entries().constFirst().date, QStringLiteral("yesterday"));
        column.view().show();
        QCOMPARE(list.entries().constFirst().date, QLocale().dayName(1)); // two days on: its weekday
        QCOMPARE(list.verticalScrollBar()->value(), scrolled);
    }

    void deletingTheOpenLastNoteOpensTheOneBefore() {
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("a.md"), "A"));
        QVERIFY(column.write(QStringLiteral("b.md"), "B"));
        // A day older, so that a.md is the last row and has no note after it.
        QVERIFY(setModified(column.note(QStringLiteral("a.md")), QDateTime::currentDateTime().addDays(-1)));
        column.startShown(800);
        QTRY_COMPARE(column.rows(), (QStringList{QStringLiteral("b.md"), QStringLiteral("a.md")}));
        column.controller->open(QStringLiteral("a.md"), false);
        QTRY_COMPARE(column.openName(), QStringLiteral("a.md"));
        column.ready();
        column.controller->deleteNote(QStringLiteral("a.md"));
        // The text is asked for twice, and both answers match what is in the file, so this
        // deletion goes through. The next note then opens in its place: b.md, the row before.
        QVERIFY(column.snapshot(QStringLiteral("A")));
        QTRY_VERIFY(column.asksForText());
        QVERIFY(column.snapshot(QStringLiteral("A")));
        QTRY_COMPARE(column.openName(), QStringLiteral("b.md"));
        QCOMPARE(QDir(column.trash()).entryList(QDir::Files), QStringList{QStringLiteral("a.md")});
        QCOMPARE(column.controller->undoStack().size(), 1);
        QCOMPARE(column.controller->undoStack()[0].title, QStringLiteral("Delete Note"));
    }

    // Undo brings a deleted favourite back among the favourites, in its place; redo takes it out again.
    void undoingTheDeletionOfAFavouriteBringsItsStarBack() {
        NotesColumn column;
        // Times of their own, so that the note opened beside the list is c.md, not the deleted one.
        const QDateTime now = QDateTime::currentDateTime();
        // a.md becomes three minutes old, b.md two and c.md one.
        int age = 3;
        for (const char* name : {"a.md", "b.md", "c.md"}) {
            QVERIFY(column.write(QString::fromLatin1(name), name));
            QVERIFY(setModified(column.note(QString::fromLatin1(name)), now.addSecs(-60 * age--)));
        }
        column.startShown(800);
        QTRY_COMPARE(column.rows().size(), 3);
        QTRY_COMPARE(column.openName(), QStringLiteral("c.md"));
        // b.md stands in the middle, so the test can tell its old place from one at the end of the
        // list.
        const QStringList favorites{QStringLiteral("c.md"), QStringLiteral("b.md"), QStringLiteral("a.md")};
        column.controller->library().saveFavorites(NoteFavorites(favorites));
        column.controller->deleteNote(QStringLiteral("b.md"));
        QTRY_COMPARE(column.names(), (QStringList{QStringLiteral("a.md"), QStringLiteral("c.md")}));
        // The file leaves the folder before the work is over; the favourites are compared once
        // nothing is under way any more.
        QTRY_COMPARE(column.controller->busyCount(), 0);
        QCOMPARE(column.controller->library().favorites().names,
                 (QStringList{QStringLiteral("c.md"), QStringLiteral("a.md")}));
        column.controller->undo();
        QTRY_COMPARE(column.names().size(), 3);
        QTRY_COMPARE(column.controller->library().favorites().names, favorites);
        QTRY_COMPARE(column.controller->busyCount(), 0);
        column.controller->redo();
        QTRY_COMPARE(column.names().size(), 2);
        QTRY_COMPARE(column.controller->library().favorites().names,
                     (QStringList{QStringLiteral("c.md"), QStringLiteral("a.md")}));
    }

    // A renamed note's favourite mark goes back and forth with its name through undo and redo, in
    // its place among the others; a note that was no favourite gets no mark.
    void aRenamesUndoAndRedoCarryTheFavouriteMark_data() {
        QTest::addColumn<QStringList>("favorites");
        QTest::addColumn<QStringList>("renamed");
        // x.md stands where b.md stood, second of three: the mark is renamed in place rather than
        // removed and added at the end.
        QTest::newRow("a favourite among others")
            << QStringList{QStringLiteral("c.md"), QStringLiteral("b.md"), QStringLiteral("a.md")}
            << QStringList{QStringLiteral("c.md"), QStringLiteral("x.md"), QStringLiteral("a.md")};
        QTest::newRow("no favourite")
            << QStringList{QStringLiteral("c.md")} << QStringList{QStringLiteral("c.md")};
    }
    void aRenamesUndoAndRedoCarryTheFavouriteMark() {
        QFETCH(QStringList, favorites);
        QFETCH(QStringList, renamed);
        NotesColumn column;
        for (const char* name : {"a.md", "b.md", "c.md"})
            QVERIFY(column.write(QString::fromLatin1(name), name));
        column.startShown(800);
        QTRY_COMPARE(column.rows().size(), 3);
        column.controller->library().saveFavorites(NoteFavorites(favorites));
        column.controller->rename(QStringLiteral("b.md"), QStringLiteral("x"));
        QTRY_VERIFY(QFile::exists(column.note(QStringLiteral("x.md"))));
        QTRY_COMPARE(column.controller->busyCount(), 0);
        QCOMPARE(column.controller->library().favorites().names, renamed);
        // Two rounds, so that an undo is also tried on a step that redo has put back, and a redo
        // on one undone twice.
        for (int round = 0; round < 2; ++round) {
            column.controller->undo();
            QTRY_VERIFY(QFile::exists(column.note(QStringLiteral("b.md"))));
            QTRY_COMPARE(column.controller->busyCount(), 0);
            QCOMPARE(column.controller->library().favorites().names, favorites);
            column.controller->redo();
            QTRY_VERIFY(QFile::exists(column.note(QStringLiteral("x.md"))));
            QTRY_COMPARE(column.controller->busyCount(), 0);
            QCOMPARE(column.controller->library().favorites().names, renamed);
        }
    }

    // An undo asked for while the rename it undoes is still under way (here the folder's new
    // listing waits for a note's read) waits for it, and is not dropped.
    void anUndoAskedForDuringARenameWaitsForIt() {
        NotesColumn column;
        for (const char* name : {"a.md", "b.md"})
            QVERIFY(column.write(QString::fromLatin1(name), name));
        column.startShown(800);
        QTRY_COMPARE(column.rows().size(), 2);
        const QStringList favorites{QStringLiteral("b.md")};
        column.controller->library().saveFavorites(NoteFavorites(favorites));
        // Written after the list has loaded, so c.md is new to the next listing and has to be
        // read. With that read held, the listing that follows the rename cannot finish.
        QVERIFY(column.write(QStringLiteral("c.md"), "c"));
        column.held.append(QStringLiteral("c.md"));
        column.controller->rename(QStringLiteral("b.md"), QStringLiteral("x"));
        QTRY_VERIFY(QFile::exists(column.note(QStringLiteral("x.md"))));
        // The file already has its new name, but the rename still counts as under way because its
        // listing waits. This is the moment at which the undo is asked for.
        QCOMPARE(column.controller->busyCount(), 1);
        column.controller->undo();
        // More permits than needed, since the undo's own listing may read c.md again and the name
        // stays among the held ones.
        column.release.release(100);
        // Both are awaited in one condition, because the file has its old name back before the
        // work of the undo is over.
        QTRY_VERIFY(column.controller->busyCount() == 0 &&
                    QFile::exists(column.note(QStringLiteral("b.md"))));
        QVERIFY(!QFile::exists(column.note(QStringLiteral("x.md"))));
        QTRY_COMPARE(column.controller->library().favorites().names, favorites);
    }

    // A save that failed on a full disk shows why; once room is made and a later save gets through,
    // the line goes.
    void theSaveFailureGoesOnceTheNoteIsSaved() {
        NotesColumn column;
        // The folder has to exist before a volume is set up on it, and a.md has to be written
        // before `fill()` uses up the room.
        QVERIFY(QDir().mkpath(column.notes()));
        brindlet::test::TemporaryVolume volume(column.notes());
        BRINDLET_NEEDS_VOLUME(volume);
        QVERIFY(column.write(QStringLiteral("a.md"), "A"));
        QVERIFY(volume.fill());
        column.startShown(400);
        column.controller->open(QStringLiteral("a.md"), false);
        QTRY_COMPARE(column.openName(), QStringLiteral("a.md"));
        column.ready();
        column.type(1, QStringLiteral("1"));
        column.clock.advance(OpenNote::saveDelay);
        const FilesStatusLine& status = column.controller->editorView().statusLine();
        QTRY_VERIFY(!status.isHidden() &&
                    statusText(column).startsWith(QStringLiteral("The note could not be saved")));
        QVERIFY(volume.makeRoom());
        // The save is tried again by itself after this delay. Nothing more is typed, so the text
        // that arrives in the file can only come from the retry.
        column.clock.advance(OpenNote::firstRetryDelay);
        QTRY_COMPARE(column.text(QStringLiteral("a.md")), QStringLiteral("A1"));
        QTRY_VERIFY(status.isHidden());
    }

    // Two notes hold unsaved typing at quit: a.md, already left and waiting for its page text, and
    // b.md, still open. With a file where the checkpoint folder should be, the result has to be an
    // error that accounts for whatever was not saved.
    void quitCheckpointsEveryNote() {
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("a.md"), "A"));
        QVERIFY(column.write(QStringLiteral("b.md"), "B"));
        column.startShown(400);
        column.controller->open(QStringLiteral("a.md"), false);
        QTRY_COMPARE(column.openName(), QStringLiteral("a.md"));
        column.ready();
        column.type(1, QStringLiteral(" left"));
        column.controller->open(QStringLiteral("b.md"), false); // a.md waits for its page text
        column.answerLoads();
        column.type(1, QStringLiteral(" open"));
        // No checkpoint can be written now.
        QDir(NoteRecoveryStore::checkpointFolder(column.data())).removeRecursively();
        QVERIFY(writeFile(NoteRecoveryStore::checkpointFolder(column.data()), "in the way"));
        QFuture<SaveResult> checkpoint = column.controller->checkpointForTermination();
        // Also ends a.md's wait for its page: its save then runs beside the checkpoint and may end
        // first, and a note saved needs no checkpoint. Whatever is not told of is in its file.
        column.clock.advance(2.0);
        QTRY_VERIFY(checkpoint.isFinished());
        const SaveResult result = checkpoint.result();
        QVERIFY(!result);
        // A failure of several notes carries a group with one error for each; a single failure has
        // no group and counts as 1.
        const size_t told = result.error().group ? result.error().group->errors.size() : 1;
        QVERIFY(told == 1 || told == 2);
        if (told == 1) {
            // With one error only, a.md's own save must have got through, so its typing has to be
            // in its file. With two, both notes have been told of and there is nothing more to
            // check.
            QVERIFY(column.leavingsEnd());
            QCOMPARE(column.text(QStringLiteral("a.md")), QStringLiteral("A left"));
        }
    }

    void aLatePageAnswerIsIgnoredAtQuit() {
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("a.md"), "A"));
        column.startShown(400);
        column.controller->open(QStringLiteral("a.md"), false);
        QTRY_COMPARE(column.openName(), QStringLiteral("a.md"));
        column.ready();
        // The note cannot be saved, so its checkpoint stays.
        QVERIFY(QFile::remove(column.note(QStringLiteral("a.md"))));
        QVERIFY(QDir().mkpath(column.note(QStringLiteral("a.md"))));
        column.type(1, QStringLiteral(" live"));
        QFuture<SaveResult> checkpoint = column.controller->checkpointForTermination();
        // Two seconds end the wait for the page, and the checkpoint is written from the typing the
        // editor already knows, “A live”. The request itself is still open and is answered too
        // late below.
        column.clock.advance(2.0);
        QTRY_VERIFY(checkpoint.isFinished());
        // Counts as success although the note itself could not be saved: a checkpoint is enough
        // for quitting.
        QVERIFY(checkpoint.result());
        QVERIFY(column.snapshot(QStringLiteral("A too late")));
        const QString folder = NoteRecoveryStore::checkpointFolder(column.data());
        const QStringList written = QDir(folder).entryList(QDir::Files);
        // One file, still with the earlier text: the late answer neither changes the checkpoint
        // nor adds a second.
        QCOMPARE(written.size(), 1);
        QFile file(folder + QLatin1Char('/') + written.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("A live"));
    }

    void flushSkipsBlankAndDiscardedNotes() {
        NotesColumn column;
        column.startShown(400);
        column.controller->newNote(QString());
        column.ready();
        // Blanks and a line break count as an empty note, so there is nothing worth keeping in a
        // file or a checkpoint.
        column.type(0, QStringLiteral("  \n "));
        column.controller->newNote(QString()); // the blank note waits for its page text
        QCOMPARE(column.controller->pendingNotes(), 1);
        QFuture<SaveResult> flushed = column.controller->flush();
        column.clock.advance(2.0);
        // The flush succeeds with the blank note passed over; it must not report it as unsaved
        // either.
        QTRY_VERIFY(flushed.isFinished());
        QVERIFY(flushed.result());
        QVERIFY(QDir(NoteRecoveryStore::checkpointFolder(column.data())).entryList(QDir::Files).isEmpty());
        QVERIFY(column.names().isEmpty());
    }
};

// The include of the .moc file that follows is needed because a class with `Q_OBJECT` is defined
// in this source file and not in a header.
BRINDLET_TEST(TestNotesColumn)
#include "tst_NotesColumn.moc"
