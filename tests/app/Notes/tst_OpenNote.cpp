/*
 * Checks how one open note turns edits into checkpoints and saves, how it deals with versions
 * written by other programs, and what it does on a move, a failed save or a discard. A typical
 * test opens a note on a new fixture with a loaded library and attaches an Editor, from which the
 * note pulls its text. The text therefore has to be set before textDidChange, save or flush is
 * called. Delays pass only when the test advances the manual clock, while file work finishes in
 * its own time and is waited for with await or the QTRY macros.
 */
#include "NotesFixture.h"
#include "TestRegistry.h"

#include "app/Notes/OpenNote.h"
#include "core/Timers/ManualClock.h"

#include <QTest>
#include <cerrno>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// Takes the place of the text view: it holds the live text, counts finished saves and sorts
// reports into messages and errors. The callbacks set up in attach keep its address, so it must
// not be copied or moved afterwards.
struct Editor {
    QString text;
    int saves = 0;
    QStringList messages;
    QStringList errors;

    void attach(OpenNote& note) {
        // The note reads the text through this callback when it needs it. Changing text alone
        // tells the note nothing; a call such as textDidChange or save has to follow.
        note.setCurrentText([this] { return text; });
        QObject::connect(&note, &OpenNote::saved, &note, [this] { ++saves; });
        QObject::connect(&note, &OpenNote::reported, &note, [this](const QString& message, bool isError) {
            (isError ? errors : messages).append(message);
        });
    }
};

} // namespace

class TestOpenNote : public QObject {
    Q_OBJECT

    std::unique_ptr<NotesFixture> m_fixture;
    // One clock serves all tests of the class, so its time runs on from test to test and delays
    // count from wherever it stands. A check for zero pending timers also relies on earlier notes
    // having left none behind.
    ManualClock m_clock;

    // Writes the file and reads it back, so the note starts from the contents, encoding and line
    // breaks found on disk. Gives null if the file can't be written.
    std::unique_ptr<OpenNote> open(const QString& name, const QByteArray& bytes) {
        if (!m_fixture->write(name, bytes))
            return {};
        const auto contents = NoteFile::read(m_fixture->note(name));
        return std::make_unique<OpenNote>(*m_fixture->library, m_clock, m_fixture->note(name), *contents);
    }
    // Gives the names of the files in the checkpoint folder; a folder that doesn't exist yet
    // counts as no checkpoints.
    QStringList checkpoints() const {
        return QDir(NoteRecoveryStore::checkpointFolder(m_fixture->root.filePath("data")))
            .entryList(QDir::Files);
    }

private slots:
    void init() {
        m_fixture = std::make_unique<NotesFixture>();
        m_fixture->skipWelcome();
        // Waits for the library to finish loading, so no test starts on a half-read folder.
        QVERIFY(await(m_fixture->library->load()));
    }
    void cleanup() { m_fixture.reset(); }

    void typingBurstGivesOneCheckpointAndOneSave() {
        auto note = open("a.md", "start");
        Editor editor;
        editor.attach(*note);
        for (const char* typed : {"s", "st", "sta", "star", "start!"}) {
            editor.text = typed;
            note->textDidChange();
            m_clock.advance(0.1);
        }
        // The last key came 0.1 s before this, so the clock now stands 0.45 s after it: late
        // enough for the checkpoint, too early for the save. The file must still hold "start".
        m_clock.advance(0.35);
        QTRY_COMPARE(checkpoints().size(), 1);
        QCOMPARE(readFile(m_fixture->note("a.md")), QByteArray("start"));
        // Now 0.85 s after the last key, which is past the save delay. The five edits end in one
        // save, and the checkpoint goes once the file holds the text.
        m_clock.advance(0.4);
        QTRY_COMPARE(editor.saves, 1);
        QCOMPARE(readFile(m_fixture->note("a.md")), QByteArray("start!"));
        QTRY_VERIFY(checkpoints().isEmpty());
        QVERIFY(!note->hasUnsavedText());
    }

    // Keys that never pause for the debounce still reach a checkpoint: 2 s after the first edit not
    // yet kept, and every 2 s after.
    void steadyTypingIsCheckpointed() {
        auto note = open("a.md", "start");
        Editor editor;
        editor.attach(*note);
        const QString checkpoint =
            NoteRecoveryStore::checkpointFolder(m_fixture->root.filePath("data")) + QStringLiteral("/a.md");
        // The seventh key is typed at 1.8 s and the clock then moves to 2.1 s, past the 2 s limit,
        // so seven characters are kept. The eighth key, at 2.1 s, starts the next 2 s; they run
        // out at 4.1 s, after the fourteenth key at 3.9 s.
        for (int keys = 1; keys <= 14; ++keys) {
            editor.text = QString(keys, u'x');
            note->textDidChange();
            m_clock.advance(0.3);
            if (keys == 7 || keys == 14)
                QTRY_COMPARE(readFile(checkpoint), QByteArray(keys, 'x'));
        }
        // Each key restarts the save delay, so after 4.2 s of typing the file itself is still
        // untouched.
        QCOMPARE(readFile(m_fixture->note("a.md")), QByteArray("start"));
    }

    // Keys the editor has been given but not reported as changes arm the checkpoint by themselves,
    // and it keeps them; the file waits for the editor's own report.
    void keysNotReportedYetAreCheckpointed() {
        auto note = open("a.md", "start");
        Editor editor;
        editor.attach(*note);
        QString typed = QStringLiteral("start");
        // This gives the note a second source of text that runs ahead of the first. The editor's
        // own text stays empty throughout, so a checkpoint taken from it would not hold
        // "startxxxxxxx".
        note->setTypedText([&typed] { return typed; });
        const QString checkpoint =
            NoteRecoveryStore::checkpointFolder(m_fixture->root.filePath("data")) + QStringLiteral("/a.md");
        for (int keys = 1; keys <= 7; ++keys) {
            typed += u'x';
            note->keyTyped();
            m_clock.advance(0.3);
        }
        QTRY_COMPARE(readFile(checkpoint), QByteArray("startxxxxxxx"));
        // A save armed by the keys alone would be due by now. Events are processed so that it
        // could show up before the counts are checked.
        m_clock.advance(OpenNote::saveDelay);
        QCoreApplication::processEvents();
        QCOMPARE(editor.saves, 0);
        QCOMPARE(readFile(m_fixture->note("a.md")), QByteArray("start"));
    }

    void textTypedDuringASaveIsSavedNext() {
        auto note = open("a.md", "one");
        Editor editor;
        editor.attach(*note);
        editor.text = "two";
        bool typed = false;
        // The user types on right after the save took its text.
        note->setCurrentText([&] {
            // The copy is made before the text changes, so the save gets "two" although the editor
            // already holds "three" when this returns.
            const QString taken = editor.text;
            // The flag lets the extra edit happen once. Later reads return the editor's text with
            // no further change report.
            if (!typed && taken == "two") {
                typed = true;
                editor.text = "three";
                note->textDidChange();
            }
            return taken;
        });
        note->save();
        QTRY_COMPARE(editor.saves, 1);
        QCOMPARE(readFile(m_fixture->note("a.md")), QByteArray("two"));
        // The edit reported in the middle of the save must have armed a new save of its own. If
        // the first save had marked everything as saved, "three" would never be written.
        m_clock.advance(OpenNote::saveDelay);
        QTRY_COMPARE(editor.saves, 2);
        QCOMPARE(readFile(m_fixture->note("a.md")), QByteArray("three"));
    }

    void earlySaveKeepsTheFile() {
        auto note = open("a.md", "kept");
        // No editor is attached, so the note has no live text to read. Saving must then leave the
        // file alone rather than write an empty text over it.
        note->save();
        QVERIFY(await(note->flush()));
        QCOMPARE(readFile(m_fixture->note("a.md")), QByteArray("kept"));
    }

    // The rows are the ways text reaches the note: read live through the callback, handed to
    // flush, or handed over by left and saved afterwards.
    void crlfNoteKeepsSingleBreaks_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("live text") << "live";
        QTest::newRow("confirming") << "confirming";
        QTest::newRow("left") << "left";
    }
    void crlfNoteKeepsSingleBreaks() {
        QFETCH(QString, how);
        auto note = open("w.md", "a\r\nb\r\n");
        Editor editor;
        editor.attach(*note);
        // The text already has CRLF breaks, as the file does. Turning each line feed into CRLF
        // once more would give \r\r\n, so the breaks have to be brought to one form before they
        // are written.
        const QString edited = "a\r\nb\r\nc\r\n";
        if (how == "live") {
            editor.text = edited;
            note->save();
            QVERIFY(await(note->flush()));
        } else if (how == "confirming") {
            QVERIFY(await(note->flush(edited)));
        } else {
            note->left(edited);
            // The editor's text is still empty here, so the bytes compared below can only come
            // from the text handed to left.
            note->save();
            QVERIFY(await(note->flush()));
        }
        QCOMPARE(readFile(m_fixture->note("w.md")), QByteArray("a\r\nb\r\nc\r\n"));
    }

    // A lone surrogate has no bytes of its own: it is saved as U+FFFD, and the next save finds the
    // file as it left it.
    void loneSurrogatesAreSavedAsReplacementCharacters_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("saved");
        const QChar replaced = QChar::ReplacementCharacter;
        const QString high = QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b");
        const QString low = QChar(0xDC00) + QStringLiteral("b");
        QTest::newRow("live text, high")
            << "live" << high << QStringLiteral("a") + replaced + QStringLiteral("b");
        QTest::newRow("live text, low first") << "live" << low << replaced + QStringLiteral("b");
        QTest::newRow("confirming, high last")
            << "confirming" << QStringLiteral("ab") + QChar(0xD800) << QStringLiteral("ab") + replaced;
        QTest::newRow("left") << "left" << high << QStringLiteral("a") + replaced + QStringLiteral("b");
        // Longer than a block of units looked at together: a pair across two blocks stays whole.
        const QString pair = QStringLiteral("\U0001F600");
        // Seven units put the pair at positions 7 and 8, counted from zero, so a boundary after
        // eight units falls inside it. The lone low surrogate lands at 16 and the lone high one at
        // 24, the very last unit.
        const QString seven(7, QLatin1Char('x'));
        QTest::newRow("live text, long")
            << "live" << seven + pair + seven + QChar(0xDC00) + seven + QChar(0xD83D)
            << seven + pair + seven + replaced + seven + replaced;
    }
    void loneSurrogatesAreSavedAsReplacementCharacters() {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, saved);
        auto note = open("s.md", "ab");
        Editor editor;
        editor.attach(*note);
        // The second round matters most: its save compares the file with what the first round left
        // there. Had the note remembered the text before replacement, its own file would look
        // changed by someone else.
        for (const QString& typed : {text, text + QStringLiteral("!")}) {
            if (how == "live") {
                editor.text = typed;
                note->save();
                QVERIFY(await(note->flush()));
            } else if (how == "confirming") {
                QVERIFY(await(note->flush(typed)));
            } else {
                note->left(typed);
                note->save();
                QVERIFY(await(note->flush()));
            }
        }
        QCOMPARE(readFile(m_fixture->note("s.md")), (saved + QStringLiteral("!")).toUtf8());
        // A conflict copy would show up as a second .md file, so a single name proves that no
        // outside change was suspected.
        QCOMPARE(QDir(m_fixture->notes()).entryList({QStringLiteral("*.md")}, QDir::Files),
                 QStringList{"s.md"});
        QVERIFY(editor.errors.isEmpty());
    }

    void saveWhileMovingLandsUnderTheNewName() {
        auto note = open("old.md", "one");
        Editor editor;
        editor.text = "one";
        editor.attach(*note);
        note->setMoving(true);
        QVERIFY(await(note->flush())); // the mover's own flush is not held
        editor.text = "two";
        note->textDidChange();
        // The save falls due while the note is marked as moving and must be held. Processing
        // events gives a save that isn't held the chance to write under the old name, which the
        // last check would catch.
        m_clock.advance(OpenNote::saveDelay);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(QFile::rename(m_fixture->note("old.md"), m_fixture->note("new.md")));
        // The new path is set before the hold is lifted, because the waiting save goes out once
        // the moving ends and must find the new name.
        note->moved(m_fixture->note("new.md"));
        note->setMoving(false);
        QTRY_COMPARE(readFile(m_fixture->note("new.md")), QByteArray("two"));
        QVERIFY(await(note->flush()));
        QVERIFY(!QFile::exists(m_fixture->note("old.md")));
    }

    void declinedDiskVersionBecomesAConflictCopy() {
        auto note = open("a.md", "mine");
        Editor editor;
        editor.attach(*note);
        editor.text = "mine";
        note->showDiskVersion = [&editor](const QString&, std::function<void(bool)> answer) {
            // The text changes before the answer is given, so the test shows that the note writes
            // what the editor holds when it declines, not what it held when asked.
            editor.text = "mine, edited";
            answer(false);
        };
        QVERIFY(m_fixture->write("a.md", "theirs, longer"));
        // The library has to read the folder again first, since the note is told of the change
        // through the library's entry for the file.
        QVERIFY(await(m_fixture->library->reload()));
        note->fileChangedOnDisk(*m_fixture->library->note("a.md"));
        QTRY_COMPARE(readFile(m_fixture->note("a.md")), QByteArray("mine, edited"));
        // Neither side is lost: the editor's text takes the note's own name and the other version
        // moves to a copy, with one message about it.
        QCOMPARE(readFile(m_fixture->note("a (changed elsewhere).md")), QByteArray("theirs, longer"));
        QTRY_COMPARE(editor.messages.size(), 1);
    }

    void takenDiskVersion() {
        auto note = open("a.md", "mine");
        Editor editor;
        editor.attach(*note);
        editor.text = "mine";
        QString shown;
        note->showDiskVersion = [&](const QString& text, std::function<void(bool)> answer) {
            shown = text;
            // The editor takes the text over before it answers, so the live text already equals
            // the version the note then counts as saved.
            editor.text = text;
            answer(true);
        };
        QVERIFY(m_fixture->write("a.md", "theirs, longer"));
        QVERIFY(await(m_fixture->library->reload()));
        note->fileChangedOnDisk(*m_fixture->library->note("a.md"));
        QTRY_COMPARE(shown, "theirs, longer");
        QCOMPARE(note->savedText(), "theirs, longer");
        QVERIFY(!note->hasUnsavedText());
    }

    // Another program writes twice before the editor answered for the first version: the editor
    // is given each version in turn, and the text it showed before never goes back to the file.
    void outsideVersionsInARowAreShownInTurn() {
        auto note = open("a.md", "mine");
        Editor editor;
        editor.attach(*note);
        editor.text = "mine";
        QStringList shown;
        QList<std::function<void(bool)>> answers;
        note->showDiskVersion = [&](const QString& text, std::function<void(bool)> answer) {
            shown.append(text);
            // Answers are kept rather than given, which holds the note in the state where the
            // editor has been shown a version but hasn't replied.
            answers.append(std::move(answer));
        };
        // Writes, reloads and waits until the note has dealt with the report. The steps stop at
        // the first failure, so the library's entry is looked up only after a good reload.
        const auto writtenOutside = [&](const QByteArray& bytes) {
            return m_fixture->write("a.md", bytes) && await(m_fixture->library->reload()) &&
                   await(note->fileChangedOnDisk(*m_fixture->library->note("a.md")));
        };
        QVERIFY(writtenOutside("theirs"));
        QCOMPARE(shown, QStringList{"theirs"});
        QVERIFY(writtenOutside("theirs, again"));
        // Leaving before the editor answered keeps the file as the other program left it.
        QVERIFY(await(note->flush()));
        // The editor's text is still "mine" at this point, so a flush that wrote the live text
        // would have overwritten the other program's version.
        QCOMPARE(readFile(m_fixture->note("a.md")), QByteArray("theirs, again"));

        editor.text = "theirs";
        // The answer leaves the list before it is called, because calling it can bring up the next
        // version, which adds a new answer to the same list.
        answers.takeFirst()(true);
        QTRY_COMPARE(shown, (QStringList{"theirs", "theirs, again"}));
        editor.text = "theirs, again";
        answers.takeFirst()(true);
        QVERIFY(await(note->flush()));
        QCOMPARE(QDir(m_fixture->notes()).entryList({QStringLiteral("*.md")}, QDir::Files),
                 QStringList{"a.md"});
        QCOMPARE(readFile(m_fixture->note("a.md")), QByteArray("theirs, again"));
        QCOMPARE(note->savedText(), "theirs, again");
        QVERIFY(!note->hasUnsavedText());
        QVERIFY(editor.messages.isEmpty());
    }

    // Editors that write in place empty the file first: the editor is not given that empty moment,
    // only a file that stays empty.
    void anEmptiedFileIsShownOnlyOnceItStaysEmpty() {
        auto note = open("a.md", "Hello");
        Editor editor;
        editor.attach(*note);
        editor.text = "Hello";
        QStringList shown;
        note->showDiskVersion = [&](const QString& text, std::function<void(bool)> answer) {
            shown.append(text);
            editor.text = text;
            answer(true);
        };
        const auto looked = [&] {
            return await(m_fixture->library->reload()) &&
                   await(note->fileChangedOnDisk(*m_fixture->library->note("a.md")));
        };
        QFile file(m_fixture->note("a.md"));
        // Opening for writing cuts the file to zero bytes, which is the empty moment in question.
        // The file stays open so that its text can follow later.
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(looked());
        QVERIFY(shown.isEmpty());
        // The flush pushes the bytes out of QFile's buffer; without it the reload could still find
        // an empty file.
        QVERIFY(file.write("Hello\nfrom outside") > 0 && file.flush());
        QVERIFY(looked());
        QCOMPARE(shown, QStringList{"Hello\nfrom outside"});

        QVERIFY(file.resize(0));
        QVERIFY(looked());
        QCOMPARE(shown, QStringList{"Hello\nfrom outside"});
        // Nothing has been written since the file was emptied, so once the settle delay is over
        // the empty text counts as a real version and is shown.
        m_clock.advance(OpenNote::emptySettleDelay);
        QTRY_COMPARE(shown, (QStringList{"Hello\nfrom outside", ""}));
        QCOMPARE(note->savedText(), QString());
        QVERIFY(!note->hasUnsavedText());
        QCOMPARE(QDir(m_fixture->notes()).entryList({QStringLiteral("*.md")}, QDir::Files),
                 QStringList{"a.md"});
    }

    void newNoteGetsAFileWithText() {
        // Neither a path nor contents are given: the note exists only in the editor until there is
        // something to write.
        OpenNote note(*m_fixture->library, m_clock, std::nullopt, std::nullopt);
        Editor editor;
        editor.attach(note);
        // White space alone is not worth a file, so saving and flushing must leave the note
        // without a path.
        editor.text = "  ";
        note.save();
        QVERIFY(await(note.flush()));
        QVERIFY(!note.path());
        editor.text = "# Fresh";
        QVERIFY(await(note.flush()));
        QVERIFY(note.path());
        QVERIFY(note.createdThisVisit());
        QCOMPARE(readFile(*note.path()), QByteArray("# Fresh"));
    }

    void unsavableNoteIsRescued() {
        // A file where its folder should be: every save fails, and not as a missing file.
        QVERIFY(m_fixture->write("blocker", "a file"));
        const QString path = m_fixture->note("blocker/a.md");
        // The contents are made by hand, since no file can exist below a path whose folder is
        // itself a file.
        OpenNote note(*m_fixture->library, m_clock, path,
                      NoteFileContents{"old", NoteEncoding::utf8(), LineBreaks::lf(), QDateTime(), 3});
        Editor editor;
        editor.attach(note);
        editor.text = "precious";
        // Waiting for the flush succeeds although the save does not; the failure is read from the
        // error report and from saveFailure.
        QVERIFY(await(note.flush()));
        QCOMPARE(editor.errors.size(), 1);
        QVERIFY(note.saveFailure());
        // The checkpoint still gets written, and it is named after the file alone, without the
        // blocked folder.
        QCOMPARE(checkpoints(), QStringList({"a.md"}));
        const auto rescued = await(note.rescue(editor.text));
        // There are two layers to check: that the rescue came back with a result at all, and that
        // this result holds a path and not an error.
        QVERIFY(rescued && *rescued);
        QVERIFY(rescued->value().contains("/Unsaved Notes/"));
        QCOMPARE(readFile(**rescued), QByteArray("precious"));
    }

    // A save that fails for want of space changes nothing on disk, so the editor keeps its text;
    // the checkpoint holds it, and the next save once there is room writes it.
    void typingOnAFullDiskKeepsTheText() {
        QVERIFY(QDir().mkpath(m_fixture->notes()));
        // The volume is set up over the notes folder before the note is written, so that a.md lies
        // on the volume which is filled later.
        TemporaryVolume volume(m_fixture->notes());
        BRINDLET_NEEDS_VOLUME(volume);
        auto note = open("a.md", "older");
        Editor editor;
        editor.attach(*note);
        note->showDiskVersion = [&editor](const QString& text, std::function<void(bool)> answer) {
            editor.text = text;
            answer(true);
        };
        QVERIFY(volume.fill());

        editor.text = "typed while full";
        note->textDidChange();
        // One second is past both the checkpoint delay and the save delay, so the text has been
        // kept and the save has been tried.
        m_clock.advance(1.0);
        QTRY_COMPARE(editor.errors.size(), 1);
        QVERIFY(editor.errors.first().contains(qt_error_string(ENOSPC)));
        QCOMPARE(readFile(m_fixture->note("a.md")), QByteArray("older"));
        QCOMPARE(checkpoints(), QStringList({"a.md"}));
        // Just the filler and the note are left, so the failed save has not left a partly written
        // file behind.
        QCOMPARE(m_fixture->names(), QStringList({".filler", "a.md"}));

        // What the folder watcher reports next is no change made elsewhere.
        QVERIFY(await(m_fixture->library->reload()));
        note->fileChangedOnDisk(*m_fixture->library->note("a.md"));
        QVERIFY(await(note->flush()));
        // If the failed save were taken for an outside change, showDiskVersion would have put
        // "older" in the editor here.
        QCOMPARE(editor.text, QStringLiteral("typed while full"));
        QVERIFY(note->hasUnsavedText());

        // Room again: a later try writes the text with no further edit.
        QVERIFY(volume.makeRoom());
        // Advancing by the longest delay between tries reaches the next one, however far the
        // waiting time has grown.
        m_clock.advance(OpenNote::longestRetryDelay);
        QTRY_COMPARE(readFile(m_fixture->note("a.md")), QByteArray("typed while full"));
        // The save reports its end once its file is in place.
        QTRY_VERIFY(!note->saveFailure());
        QTRY_VERIFY(checkpoints().isEmpty());
    }

    void discardStopsEverything() {
        auto note = open("a.md", "one");
        Editor editor;
        editor.attach(*note);
        editor.text = "two";
        note->discard();
        QVERIFY(!note->hasUnsavedText());
        note->textDidChange();
        // After a discard even a reported edit must arm neither a checkpoint nor a save, so the
        // clock has nothing waiting.
        QCOMPARE(m_clock.pendingTimers(), 0);
        note->save();
        // Asking directly must not write either: the editor holds "two", but the file keeps "one".
        QVERIFY(await(note->flush()));
        QCOMPARE(readFile(m_fixture->note("a.md")), QByteArray("one"));
    }
};

BRINDLET_TEST(TestOpenNote)
#include "tst_OpenNote.moc"
