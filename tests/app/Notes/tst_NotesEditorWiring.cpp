/*
 * Drives the notes column as a whole: a controller on a temporary data folder, its editor on a
 * fake page, with scripted dialogs and a clock moved by hand. A test writes its notes to disk,
 * starts the controller and then shows the view, which is when the page is made. Text goes from
 * messages posted in the page's name through the editor to the file once the save delay has
 * passed, and outside edits come back the other way. Links are checked by the list of addresses
 * handed on for opening.
 */
#include "NotesFixture.h"
#include "RecordedHandOffs.h"
#include "TestRegistry.h"

#include "app/Environment/ServiceTrace.h"
#include "app/Look/Theme.h"
#include "app/Notes/Editor/FakePage.h"
#include "app/Notes/Editor/NoteEditorView.h"
#include "app/Notes/NotesController.h"
#include "app/Notes/OpenNote.h"
#include "core/Timers/ManualClock.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/Language/AppLanguage.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QScopeGuard>
#include <QTest>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// A file that cannot be opened reads as empty text, so a polling comparison simply tries again. A
// missing file and an empty one look the same here.
QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The notes stand-in on a data folder of its own, its editor on a fake page.
struct Column {
    QTemporaryDir root;
    ManualClock clock;
    ServiceTrace trace;
    SettingsStore settings{SettingsDocument(), nullptr};
    ScriptedDialogs dialogs;
    // Null until the editor asks the factory in start() for a page, so tests wait for it before
    // they use it. Column never deletes it.
    FakePage* page = nullptr;
    // Members are destroyed in reverse order, so the controller goes before the dialogs, settings,
    // trace, clock and folder it was started on. Keep it below them.
    std::unique_ptr<NotesController> controller;
    QStringList lastOpened;

    QString notes() const { return root.filePath(QStringLiteral("data/Notes")); }

    // Call it after the test has written its files, as the controller loads the folder from here
    // on. The page factory captures this Column, which therefore has to outlive the controller.
    void start() {
        // Marks the sample note as already created, so the folder holds just what the test wrote.
        // The check of the folder's file names in the typing test depends on it.
        settings.set(Setting::notesSampleCreated(), true);
        NotesController::Services services{
            trace, settings, clock, dialogs, true, [this](NoteEditor&) { return page = new FakePage; }};
        services.loadsWebPages = false;
        recordHandOffs(services, lastOpened);
        controller = std::make_unique<NotesController>(
            services, root.filePath(QStringLiteral("data")),
            std::make_shared<const AppLanguage>(
                AppLanguage::preferencesFolder(QStringLiteral("app.brindlet.test"))));
    }
    NoteEditor& editor() { return controller->editorView().editor(); }
    // Plays the page reporting an insertion. A change is [from, to, text] with from equal to to,
    // so no text is replaced, and the caret lands behind the new text: type(5, " world") sends [5,
    // 5, " world"] and the selection [11, 11]. The version is one above the editor's current one.
    void type(qsizetype at, const QString& text) {
        page->post(
            {{QStringLiteral("type"), QStringLiteral("changed")},
             {QStringLiteral("doc"), editor().docID()},
             {QStringLiteral("version"), editor().version() + 1},
             {QStringLiteral("changes"), QJsonArray{QJsonArray{double(at), double(at), text}}},
             {QStringLiteral("selection"), QJsonArray{double(at + text.size()), double(at + text.size())}}});
    }
};

} // namespace

class TestNotesEditorWiring : public QObject {
    Q_OBJECT

private slots:
    void noPageBeforeTheNotesShow() {
        Column column;
        QVERIFY(QDir().mkpath(column.notes()));
        QVERIFY(writeFile(column.notes() + QStringLiteral("/a.md"), "A"));
        column.start();
        // Waiting for the list first gives the next check its meaning: the note is known by now,
        // and still no page has been made.
        QTRY_VERIFY(column.controller->library().isLoaded());
        QVERIFY(!column.editor().page());
        // Beside the list, the note shows with its page.
        column.controller->view()->resize(600, 400);
        column.controller->view()->show();
        QTRY_VERIFY(column.editor().page());
    }

    // The note's text grows with the rest of the panel: the page is zoomed by the text scale,
    // when it is made and when the text size changes.
    void thePageZoomsWithTheTextSize() {
        Theme::setTextScale(1.3);
        // The text scale is shared by the whole process. The guard puts it back even when a failed
        // check leaves the test early, so later tests start from 1.0.
        const auto standard = qScopeGuard([] { Theme::setTextScale(1.0); });
        Column column;
        QVERIFY(QDir().mkpath(column.notes()));
        QVERIFY(writeFile(column.notes() + QStringLiteral("/a.md"), "A"));
        column.start();
        column.controller->view()->resize(600, 400);
        column.controller->view()->show();
        QTRY_VERIFY(column.page);
        QCOMPARE(column.page->zoom, 1.3);
        Theme::setTextScale(1.15);
        // The page is compared directly after this call, without polling, so the new zoom has to
        // be applied before textSizeChanged() returns.
        column.controller->textSizeChanged();
        QCOMPARE(column.page->zoom, 1.15);
    }

    void typingReachesTheFileAndOutsideEditsAreKept() {
        Column column;
        QVERIFY(QDir().mkpath(column.notes()));
        const QString path = column.notes() + QStringLiteral("/older.md");
        QVERIFY(writeFile(path, "Hello"));
        column.start();
        // Wide enough for the list beside the note: the newest note opens.
        column.controller->view()->resize(600, 400);
        column.controller->view()->show();
        QTRY_VERIFY(column.page);
        // The test plays the page's side of the exchange: it reports ready, is asked to load the
        // text and answers with the document's id. Typing comes only after that.
        column.page->post({{QStringLiteral("type"), QStringLiteral("ready")}});
        QTRY_COMPARE(column.editor().text(), QStringLiteral("Hello"));
        const QString load = QStringLiteral("return brin.load(text, options)");
        QVERIFY(column.page->answer(load, column.editor().docID()));

        column.type(5, QStringLiteral(" world"));
        // Nothing waits for real time: moving the clock makes the save due. The file work still
        // ends in its own time, hence the polling on the next line.
        column.clock.advance(OpenNote::saveDelay);
        QTRY_COMPARE(fileText(path), QStringLiteral("Hello world"));

        // Another program writes the file in place, as many editors do: it is emptied first, and the
        // column sees it empty before the text lands. The page takes the whole version when asked.
        QFile outside(path);
        // Opening for writing alone empties the file. It stays open and empty until the library
        // has listed it with size 0, which forces the in-between state the test is about.
        QVERIFY(outside.open(QIODevice::WriteOnly));
        // An unlisted note gives -1, so a note that has dropped out of the list cannot pass for an
        // empty one.
        const auto listedSize = [&column] {
            const std::optional<NoteSummary> listed =
                column.controller->library().note(QStringLiteral("older.md"));
            return listed ? listed->size : -1;
        };
        QTRY_COMPARE(listedSize(), 0);
        QVERIFY(outside.write("Hello world\nfrom outside") > 0);
        outside.close();
        // Two loads: the first for "Hello", the second for the outside version.
        QTRY_COMPARE(column.page->scripts().count(load), 2);
        // The outside version is loaded under the next document id, while the editor still reports
        // the old one. Its text changes only after this answer.
        QVERIFY(column.page->answer(load, column.editor().docID() + 1));
        QTRY_COMPARE(column.editor().text(), QStringLiteral("Hello world\nfrom outside"));
        // Typing at the start shows that later edits build on the outside text: the saved file
        // must hold both, not the old "Hello world" with the insertion.
        column.type(0, QStringLiteral("Yes. "));
        column.clock.advance(OpenNote::saveDelay);
        QTRY_COMPARE(fileText(path), QStringLiteral("Yes. Hello world\nfrom outside"));
        // The text is in place before the save has cleared the version it swapped out.
        QTRY_VERIFY(!column.controller->openNote()->hasUnsavedText());
        QCOMPARE(QDir(column.notes()).entryList(QDir::Files), QStringList{QStringLiteral("older.md")});
        QCOMPARE(column.settings.value(Setting::notesOpenNote()), QStringLiteral("older.md"));
    }

    void webLinksOpenAtOnceOtherSchemesAfterAQuestion() {
        Column column;
        QVERIFY(QDir().mkpath(column.notes()));
        column.start();
        column.controller->openLink(QStringLiteral("example.org/a"));
        // The first button leaves the link unopened and the second opens it, so of the two mail
        // links only the second is in the list below.
        column.dialogs.scriptedResponses = {Dialogs::firstButton};
        column.controller->openLink(QStringLiteral("mailto:ann@example.org"));
        column.dialogs.scriptedResponses = {Dialogs::secondButton};
        column.controller->openLink(QStringLiteral("mailto:bob@example.org"));
        QCOMPARE(column.lastOpened, (QStringList{QStringLiteral("https://example.org/a"),
                                                 QStringLiteral("mailto:bob@example.org")}));
    }
};

BRINDLET_TEST(TestNotesEditorWiring)
#include "tst_NotesEditorWiring.moc"
