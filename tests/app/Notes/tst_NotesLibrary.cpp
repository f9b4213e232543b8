/*
 * Exercises NotesLibrary against real files in a folder that NotesFixture supplies, checking both
 * what the library reports and what is left on disk. The usual path is to write files with the
 * fixture, await a load, change something through the library, await the result and compare.
 * Awaiting matters because loads, renames and favourite writes finish later than the call that
 * starts them. Tests about the welcome note let the first load write it or meet it; most others
 * call skipWelcome first so that it does not turn up among their notes.
 */
#include "NotesFixture.h"
#include "TestRegistry.h"

#include "app/FileOps/FolderAccess.h"
#include "app/Notes/WelcomeNote.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <cmath>

using namespace brindlet;
using namespace brindlet::test;

namespace {

QStringList namesOf(const QList<NoteSummary>& notes) {
    QStringList names;
    for (const NoteSummary& summary : notes)
        names.append(summary.fileName());
    return names;
}

// The file has to be open for setFileTime to work. ReadWrite is used because it does not truncate,
// so the content written earlier survives.
bool setModified(const QString& path, const QDateTime& date) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(date, QFileDevice::FileModificationTime);
}

} // namespace

// Qt Test runs each private slot as a test of its own. Every slot builds its own fixture, so no
// notes, settings or favourites pass from one to the next.
class TestNotesLibrary : public QObject {
    Q_OBJECT

private slots:
    // Without a load, queries answer with empty or unchanged values and file operations report
    // unavailableText, while favourites can still be toggled in memory.
    void beforeTheFirstLoad() {
        NotesFixture fixture;
        NotesLibrary& library = *fixture.library;
        QVERIFY(library.needsLoading());
        QVERIFY(library.ordered().favorites.isEmpty() && library.ordered().others.isEmpty());
        // A refresh only repeats an earlier load, so with none made it must not begin a listing.
        library.refresh();
        QCOMPARE(library.listingsBegun(), 0);
        QVERIFY(!await(library.holds(fixture.note("a.md"))));
        const auto renamed = await(library.rename("a.md", "b.md"));
        QCOMPARE(renamed.name, "a.md");
        QCOMPARE(renamed.result.errors, QStringList({NotesLibrary::unavailableText()}));
        QCOMPARE(await(library.freeName("x.md")), "x.md");
        QCOMPARE(await(library.createFile("t", QDateTime::currentDateTimeUtc())).error().reason,
                 NotesLibrary::unavailableText());
        library.toggleFavorite("a.md");
        QCOMPARE(library.favorites().names, QStringList({"a.md"}));
        // Checked last so that it covers the calls above: none of them may create the notes folder
        // as a side effect.
        QVERIFY(!QFileInfo::exists(fixture.notes()));
    }

    // Newest comes first, and equal times fall back to the name, ignoring case and reading digits
    // as numbers. New.md is 60 seconds newer and leads; the others tie, giving 2, 10, 11. Plain
    // character order would give "Note 10", "Note 2", "note 11" instead.
    void listsInOrder() {
        NotesFixture fixture;
        fixture.skipWelcome();
        const QDateTime same = QDateTime::currentDateTimeUtc().addDays(-1);
        for (const char* name : {"note 11.md", "Note 10.md", "Note 2.md", "Fav.md", "New.md"}) {
            QVERIFY(fixture.write(name, name));
            QVERIFY(setModified(fixture.note(name), QString(name) == "New.md" ? same.addSecs(60) : same));
        }
        // Gone.md has no file, so it must not appear among the listed favourites although the
        // stored list names it.
        QVERIFY(fixture.write(".brindlet-notes.json", R"({"favorites":["Fav.md","Gone.md"]})"));
        QSignalSpy changes(fixture.library.get(), &NotesLibrary::changed);
        QVERIFY(await(fixture.library->load()));
        QVERIFY(fixture.library->isLoaded());
        QVERIFY(!fixture.library->needsLoading());
        // Notes and favourites arrive together: one load announces a single change, not one for
        // each.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(namesOf(fixture.library->ordered().favorites), QStringList({"Fav.md"}));
        QCOMPARE(namesOf(fixture.library->ordered().others),
                 QStringList({"New.md", "Note 2.md", "Note 10.md", "note 11.md"}));
        QVERIFY(await(fixture.library->holds(fixture.note("New.md"))));
        // The file name matches a listed note, but the path goes through a subfolder, so comparing
        // names alone would wrongly accept it.
        QVERIFY(!await(fixture.library->holds(fixture.note("sub/New.md"))));
    }

    void onlyTheLastLoadApplies() {
        NotesFixture fixture;
        fixture.skipWelcome();
        const QFuture<void> first = fixture.library->load();
        const QFuture<void> second = fixture.library->load();
        QVERIFY(await(first) && await(second));
        // The first load may have listed before the second was asked for, when its file work ended
        // before it looked; it never lists after that, and the listing shown is the last one begun.
        QCOMPARE(fixture.library->listingShown(), fixture.library->listingsBegun());
    }

    // The load is listing 1. The first refresh begins listing 2, and the two that follow share
    // listing 3. The reload then makes 4; if every refresh listed by itself, the count would end
    // at 5.
    void refreshesCoalesce() {
        NotesFixture fixture;
        fixture.skipWelcome();
        QVERIFY(await(fixture.library->load()));
        fixture.library->refresh();
        fixture.library->refresh();
        fixture.library->refresh();
        QTRY_COMPARE(fixture.library->listingShown(), 3);
        QVERIFY(await(fixture.library->reload()));
        QCOMPARE(fixture.library->listingsBegun(), 4);
    }

    void deletedFolderTurnsMissing() {
        NotesFixture fixture;
        const QString chosen = fixture.root.filePath("chosen");
        QVERIFY(QDir().mkpath(chosen));
        // The location has to be set before the load, which is what takes it up.
        fixture.settings.set(
            Setting::notesLocation(),
            FolderLocation::custom({"r1", "chosen", FolderAccess::bookmark(chosen), chosen}));
        QVERIFY(await(fixture.library->load()));
        QCOMPARE(fixture.library->folder(), chosen);
        QVERIFY(QDir(chosen).removeRecursively());
        QVERIFY(await(fixture.library->reload()));
        // Polled, since the missing state may show only after the reload has finished. From then
        // on folder() is empty, and the path survives only in missingPath().
        QTRY_VERIFY(fixture.library->isMissing());
        QCOMPARE(fixture.library->folder(), std::nullopt);
        QCOMPARE(fixture.library->missingPath(), chosen);
    }

    void renameTakesAFreeName() {
        NotesFixture fixture;
        fixture.skipWelcome();
        QVERIFY(fixture.write("idea.md", "mine"));
        QVERIFY(fixture.write("Plan.md", "plan"));
        QVERIFY(await(fixture.library->load()));
        fixture.library->toggleFavorite("Plan.md");
        QString movedTo;
        // idea.md is taken, so the note becomes "idea 2.md" and the other file is left alone. The
        // callback receives the full path, while the result carries just the file name.
        auto renamed = await(
            fixture.library->rename("Plan.md", "idea.md", [&](const QString& path) { movedTo = path; }));
        QCOMPARE(renamed.name, "idea 2.md");
        QCOMPARE(movedTo, fixture.note("idea 2.md"));
        QCOMPARE(fixture.library->favorites().names, QStringList({"idea 2.md"}));
        // Only the case changes. Where the file system ignores case, the target name finds the
        // note itself, which must not count as taken and lead to "Idea 2.md".
        renamed = await(fixture.library->rename("idea.md", "Idea.md"));
        QCOMPARE(renamed.name, "Idea.md");
    }

    // Every change the list hears of while a favourite is renamed has it among the favourites,
    // under its old name or its new one: the list never shows it a moment without its star.
    void aRenamedFavouriteIsAFavouriteThroughout() {
        NotesFixture fixture;
        fixture.skipWelcome();
        QVERIFY(fixture.write("Plan.md", "plan"));
        QVERIFY(fixture.write("idea.md", "idea"));
        QVERIFY(await(fixture.library->load()));
        fixture.library->toggleFavorite("Plan.md");
        QStringList heard;
        const QMetaObject::Connection listening =
            QObject::connect(fixture.library.get(), &NotesLibrary::changed, [&] {
                // Each change is recorded as one joined string, so a moment without the star gives
                // an empty entry and a moment with both names gives "Goal.md,Plan.md". Both fail
                // the check below.
                QStringList names;
                for (const NoteSummary& note : fixture.library->ordered().favorites)
                    names.append(note.fileName());
                heard.append(names.join(u','));
            });
        QCOMPARE(await(fixture.library->rename("Plan.md", "Goal.md")).name, "Goal.md");
        // The lambda holds a reference to heard, which is destroyed before the fixture, so a late
        // signal must not reach it.
        QObject::disconnect(listening);
        // With nothing heard, the loop below would pass without checking anything.
        QVERIFY(!heard.isEmpty());
        for (const QString& names : std::as_const(heard))
            QVERIFY2(names == u"Plan.md" || names == u"Goal.md", qPrintable(heard.join(u" | ")));
    }

    void favouriteWritesKeepTheLast() {
        NotesFixture fixture;
        fixture.skipWelcome();
        QVERIFY(fixture.write("a.md", "a"));
        QVERIFY(fixture.write(".brindlet-favorites.json", "{}"));
        QVERIFY(await(fixture.library->load()));
        fixture.library->toggleFavorite("a.md");
        fixture.library->toggleFavorite("b.md");
        // Only b.md is named, so it moves to the front and a.md keeps its place behind it instead
        // of being dropped. Neither needs a reload, and b.md has no file at all.
        fixture.library->orderFavorites({"b.md"});
        QVERIFY(await(fixture.library->favoritesWritten()));
        QCOMPARE(NoteFavorites::fromData(readFile(fixture.note(".brindlet-notes.json"))).names,
                 QStringList({"b.md", "a.md"}));
        // Once the favourites are written to .brindlet-notes.json, the file under the other name
        // is removed.
        QVERIFY(!QFile::exists(fixture.note(".brindlet-favorites.json")));
        // A listing taken meanwhile does not bring back an older file.
        QVERIFY(await(fixture.library->reload()));
        QCOMPARE(fixture.library->favorites().names, QStringList({"b.md", "a.md"}));
    }

    void favouritesThatCannotBeWrittenLeaveTheFile() {
        NotesFixture fixture;
        fixture.skipWelcome();
        const QByteArray kept = R"({"favorites":["a.md"],"theme":1})";
        QVERIFY(fixture.write(".brindlet-notes.json", kept));
        QVERIFY(await(fixture.library->load()));
        NoteFavorites broken = fixture.library->favorites();
        // JSON has no way to write NaN, so these favourites cannot be stored. The wait still ends,
        // and the file must keep its earlier bytes.
        broken.otherKeys.insert("theme", JSONValue(std::nan("")));
        fixture.library->saveFavorites(broken);
        QVERIFY(await(fixture.library->favoritesWritten()));
        QCOMPARE(readFile(fixture.note(".brindlet-notes.json")), kept);
    }

    void trashDropsFavourites() {
        NotesFixture fixture;
        fixture.skipWelcome();
        QVERIFY(fixture.write("a.md", "a"));
        QVERIFY(await(fixture.library->load()));
        fixture.library->toggleFavorite("a.md");
        const auto result = await(fixture.library->trash({"a.md"}));
        QVERIFY(result.errors.isEmpty());
        // No reload is asked for: when the trash result arrives, both the star and the note are
        // already gone.
        QVERIFY(fixture.library->favorites().names.isEmpty());
        QVERIFY(fixture.library->notes().isEmpty());
    }

    void createFileNumbersTakenNames() {
        NotesFixture fixture;
        fixture.skipWelcome();
        QVERIFY(await(fixture.library->load()));
        // Built in the system's time zone, so the expected name, 00.05 for five past midnight,
        // holds on any machine.
        const QDateTime when(QDate(2025, 1, 1), QTime(0, 5), QTimeZone::systemTimeZone());
        // Written after the load, so that listing cannot have included it; the taken name must
        // still be noticed and the new note gets " 2".
        QVERIFY(fixture.write("2025-01-01 00.05.md", "first"));
        const auto created = await(fixture.library->createFile("second", when));
        QCOMPARE(created->path, fixture.note("2025-01-01 00.05 2.md"));
        QCOMPARE(readFile(fixture.note("2025-01-01 00.05.md")), QByteArray("first"));
    }

    void welcomeNote() {
        NotesFixture fixture;
        QVERIFY(await(fixture.library->load()));
        const QString text = QString::fromUtf8(readFile(fixture.note("Welcome to Notes.md")));
        const QStringList lines = text.split('\n');
        QCOMPARE(lines.size(), 21);
        QCOMPARE(lines.at(0), "# Welcome to Notes");
        QCOMPARE(lines.at(15), "| Shortcut | Does |");
        QCOMPARE(lines.at(16), "| -------- | ---- |");
        // The first column is padded to the width of "Shortcut", eight characters, so "Ctrl+N"
        // gets two extra spaces. The second column is not padded.
        QCOMPARE(lines.at(17), "| Ctrl+N   | New note |");
        QCOMPARE(fixture.settings.value(Setting::notesSampleWritten()), "en/2");
        QCOMPARE(namesOf(fixture.library->notes()), QStringList({"Welcome to Notes.md"}));
    }

    // A file already under the welcome note's name is neither overwritten nor joined by a numbered
    // copy.
    void welcomeNoteLeavesAnExistingFile() {
        NotesFixture fixture;
        QVERIFY(fixture.write("Welcome to Notes.md", "mine"));
        QVERIFY(await(fixture.library->load()));
        QCOMPARE(readFile(fixture.note("Welcome to Notes.md")), QByteArray("mine"));
        QCOMPARE(fixture.names(), QStringList({"Welcome to Notes.md"}));
    }

    // An untouched welcome note is replaced when the language changes: the old one goes to the
    // trash, and its star passes to the new one.
    void welcomeNoteFollowsTheLanguage() {
        NotesFixture fixture;
        fixture.languages->german = {
            {"Welcome to Notes", "Willkommen bei Notizen"},
            {"Checked items stay where they are", "Abgehakte Einträge bleiben stehen"},
            {"Shortcut", "Kürzel"}};
        QVERIFY(await(fixture.library->load()));
        fixture.library->toggleFavorite("Welcome to Notes.md");
        // The next library reads favourites from disk, so the star has to be written before that
        // library is made.
        QVERIFY(await(fixture.library->favoritesWritten()));

        fixture.languages->language = "de";
        fixture.makeLibrary();
        QVERIFY(await(fixture.library->load()));
        QVERIFY(await(fixture.library->favoritesWritten()));
        QCOMPARE(fixture.names(), QStringList({".brindlet-notes.json", "Willkommen bei Notizen.md"}));
        QCOMPARE(QString::fromUtf8(readFile(fixture.note("Willkommen bei Notizen.md"))),
                 WelcomeNote::text(*fixture.languages, "de"));
        QCOMPARE(fixture.trashed(), QStringList({"Welcome to Notes.md"}));
        QCOMPARE(fixture.library->favorites().names, QStringList({"Willkommen bei Notizen.md"}));
        QCOMPARE(fixture.settings.value(Setting::notesSampleWritten()), "de/2");
    }

    // The heading is unchanged but the text differs, so the note counts as the user's own. It
    // stays and no German note is added, yet the setting still moves on to "de/2".
    void editedWelcomeNoteStays() {
        NotesFixture fixture;
        QVERIFY(await(fixture.library->load()));
        QVERIFY(fixture.write("Welcome to Notes.md", "# Welcome to Notes\n\nMine now"));
        fixture.languages->language = "de";
        fixture.languages->german = {{"Welcome to Notes", "Willkommen bei Notizen"}};
        fixture.makeLibrary();
        QVERIFY(await(fixture.library->load()));
        QCOMPARE(fixture.names(), QStringList({"Welcome to Notes.md"}));
        QCOMPARE(fixture.settings.value(Setting::notesSampleWritten()), "de/2");
    }
};

BRINDLET_TEST(TestNotesLibrary)
#include "tst_NotesLibrary.moc"
