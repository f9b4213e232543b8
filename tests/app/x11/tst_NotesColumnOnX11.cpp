/*
 * Drives the notes column with real X11 pointer and key events and checks what comes of them in
 * the list, the editor's text and the files on disk. Each test fills a temporary folder with
 * notes, builds a controller over it, shows the view and then polls with time limits, because the
 * page, the saves and the file moves finish in their own time. Keys go to whatever holds the
 * keyboard focus, so window activation and focus are waited for before typing. The favourites test
 * uses a FakePage; the others run the web engine's page.
 */
#include "Reach.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "app/Environment/ServiceTrace.h"
#include "app/Kit/FilesSearchBar.h"
#include "app/Menu/MainMenu.h"
#include "app/Notes/Editor/FakePage.h"
#include "app/Notes/Editor/NoteEditorView.h"
#include "app/Notes/NotesColumnView.h"
#include "app/Notes/NotesController.h"
#include "app/Notes/NotesLibrary.h"
#include "app/Notes/NotesListView.h"
#include "app/Notes/OpenNote.h"
#include "core/Notes/NoteFavorites.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsDocument.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/MainClock.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/Files/SystemTrash.h"
#include "platform/Language/AppLanguage.h"
#include "web/Notes/EngineEditorPage.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonValue>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "XTestKeyboard.h"
#include "XTestPointer.h"

#include <X11/keysym.h>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// Opening with ReadWrite keeps the contents, since nothing is truncated, and gives setFileTime the
// open file it needs. The result is true only if both steps worked.
bool setModified(const QString& path, const QDateTime& when) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

// Waits for the answer of one page call that reads the page's state.
QJsonValue ask(NoteEditor& editor, const QString& script) {
    // Shared with the callback, which may still run after the wait has given up and this function
    // has returned. The optional tells "not answered yet" from an answer that is a null value.
    auto answer = std::make_shared<std::optional<QJsonValue>>();
    editor.call(script, {}, [answer](const QJsonValue& value) { *answer = value; });
    // On a timeout the caller gets a string, which equals none of the booleans or numbers the
    // tests compare with, so the comparison fails and shows the reason.
    if (!QTest::qWaitFor([&] { return answer->has_value(); }, 15000))
        return QJsonValue(QStringLiteral("no answer"));
    return **answer;
}

} // namespace

// The notes column over the folder `root`/data, with the real editor page and Trash, shown.
struct LiveNotes {
    // The tests write their notes into data/Notes under `root` before building this, and `root`
    // has to outlive it.
    explicit LiveNotes(const QTemporaryDir& root) {
        // Set before the controller exists. The tests count rows exactly, for example 24 trips and
        // one recipe as 25, so an additional sample note would upset them.
        settings.set(Setting::notesSampleCreated(), true);
        // The trash lies inside the temporary folder, so a deleted note never reaches the user's
        // own Trash and goes away with the folder.
        services.trash = std::make_shared<SystemTrash>(root.filePath(QStringLiteral("trash")));
        // Built here and not in a member initialiser, because `services` must have its trash
        // first.
        controller = std::make_unique<NotesController>(
            services, root.filePath(QStringLiteral("data")),
            std::make_shared<const AppLanguage>(
                AppLanguage::preferencesFolder(QStringLiteral("app.brindlet.test"))));
        // This width is enough for the list and the note side by side, which the first test checks
        // as split mode.
        controller->view()->resize(760, 520);
        controller->view()->show();
    }

    // The members down to `dialogs` are used to initialise `services`, so they have to be declared
    // above it.
    MainClock clock;
    ServiceTrace trace;
    SettingsStore settings{SettingsDocument(), nullptr};
    ScriptedDialogs dialogs;
    NotesController::Services services{
        trace,   settings, clock,
        dialogs, true,     [](NoteEditor& editor) { return new EngineEditorPage(editor); }};
    // Declared last so that it is destroyed first, while everything it was given is still alive.
    std::unique_ptr<NotesController> controller;
};

// Qt Test runs each private slot as a test of its own, so every one sets up its folder, settings
// and controller afresh and can be run alone.
class TestNotesColumnOnX11 : public QObject {
    Q_OBJECT

private slots:
    // Follows one note through a click, typing and a save: Groceries.md starts in row 1, is
    // opened, gets a new title and ends in row 0.
    void theListBesideTheNoteFollowsTyping() {
        // XTest feeds events to the X server, so they reach the window only if Qt itself runs on
        // X11.
        BRINDLET_REQUIRE(QGuiApplication::platformName() == u"xcb", "needs an X11 display");
        // Qt WebEngine reads this when it starts up, so it has to be set before the first page is
        // made.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        XTestPointer pointer;
        XTestKeyboard keyboard;
        BRINDLET_REQUIRE(pointer.isOpen() && keyboard.isOpen(), "needs XTest on the display");
        QTemporaryDir root;
        const QString notes = root.filePath(QStringLiteral("data/Notes"));
        QVERIFY(QDir().mkpath(notes));
        QVERIFY(writeFile(notes + QStringLiteral("/Groceries.md"), "# Groceries\n- milk\n- bread"));
        QVERIFY(writeFile(notes + QStringLiteral("/Plans.md"), "# Plans\nA trip to the sea"));
        // Two days of distance make the order certain: Plans.md is the newest, takes row 0 and
        // opens first, and Groceries.md is row 1. Two files written just now could carry nearly
        // the same time.
        QVERIFY(
            setModified(notes + QStringLiteral("/Groceries.md"), QDateTime::currentDateTime().addDays(-2)));
        LiveNotes live(root);
        NotesController& controller = *live.controller;
        QWidget* view = controller.view();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        // Wide enough: the newest note opens beside the list.
        QTRY_VERIFY_WITH_TIMEOUT(controller.openNote(), 15000);
        QCOMPARE(controller.columnView().mode(), NotesColumnView::Mode::split);
        QCOMPARE(QFileInfo(*controller.openNote()->path()).fileName(), QStringLiteral("Plans.md"));
        // The page loads in the web engine after the note is already open, so this is a separate
        // wait, with a longer limit than the others.
        QTRY_VERIFY_WITH_TIMEOUT(controller.editor().isReady(), 30000);

        // A click on the other row opens it.
        NotesListView& list = controller.listView();
        // visualRect answers in viewport coordinates, so the point is mapped through viewport()
        // and not through the list itself.
        const QRect row = list.visualRect(list.model()->index(1, 0));
        pointer.moveTo(list.viewport()->mapToGlobal(row.center()));
        pointer.button(true);
        pointer.button(false);
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(*controller.openNote()->path()).fileName(),
                                  QStringLiteral("Groceries.md"), 15000);
        // The path can change before the page shows the text. Waiting for the text makes sure that
        // the typing below goes into Groceries.md.
        QTRY_COMPARE_WITH_TIMEOUT(controller.editor().text(), QStringLiteral("# Groceries\n- milk\n- bread"),
                                  15000);

        // Typing at the start of the title renames its row once the note is saved.
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        // The click was on the list, so the editor has to be given the focus before any key is
        // sent.
        controller.editor().focus();
        QTRY_VERIFY_WITH_TIMEOUT(controller.editor().isFocused(), 15000);
        // Ctrl+Home puts the caret before the "#", and two steps to the right take it past "# ".
        // Typing "New " there turns "# Groceries" into "# New Groceries".
        keyboard.chord({XK_Control_L, XK_Home});
        for (int i = 0; i < 2; ++i)
            keyboard.chord({XK_Right});
        // N and n are the same physical key, so the capital needs Shift held with it.
        for (KeySym key : {XK_N, XK_e, XK_w, XK_space})
            key == XK_N ? keyboard.chord({XK_Shift_L, key}) : keyboard.chord({key});
        QTRY_COMPARE_WITH_TIMEOUT(controller.editor().text().section(QLatin1Char('\n'), 0, 0),
                                  QStringLiteral("# New Groceries"), 15000);
        // The save makes Groceries.md the newest note, so it is looked for in row 0 and no longer
        // in row 1. The check for an empty list protects the index while the rows are being
        // polled.
        QTRY_VERIFY_WITH_TIMEOUT(
            !list.entries().isEmpty() && list.entries()[0].title == QStringLiteral("New Groceries"), 15000);
        // Lets pending repaints through first, since the grab takes the pixels as they are on the
        // display.
        QCoreApplication::processEvents();
        const QPoint at = view->mapToGlobal(QPoint(0, 0));
        // Window 0 stands for the whole screen, so the view's global position and size cut out its
        // part.
        QVERIFY(view->screen()
                    ->grabWindow(0, at.x(), at.y(), view->width(), view->height())
                    .save(artifactsPath(QStringLiteral("notes-column.png"))));
        // Waits for the last save before the controller and then the temporary folder are
        // destroyed at the end of the scope.
        QFuture<SaveResult> flushed = controller.flush();
        QTRY_VERIFY_WITH_TIMEOUT(flushed.isFinished(), 15000);
    }

    // The Edit menu's keys, given to the window as the application gives them: in the list they
    // undo and redo the deletion of a note; with the caret in the note they undo its typing and
    // open its find bar.
    void editKeysReachTheListAndTheNote() {
        BRINDLET_REQUIRE(QGuiApplication::platformName() == u"xcb", "needs an X11 display");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        XTestPointer pointer;
        XTestKeyboard keyboard;
        BRINDLET_REQUIRE(pointer.isOpen() && keyboard.isOpen(), "needs XTest on the display");
        QTemporaryDir root;
        const QString notes = root.filePath(QStringLiteral("data/Notes"));
        // The trashed file keeps its name under files/ in the trash folder. A finished move shows
        // on both sides: the file is there and gone from the notes, or the other way round after
        // an undo.
        const QString trashed = root.filePath(QStringLiteral("trash/files/Older.md"));
        QVERIFY(QDir().mkpath(notes));
        QVERIFY(writeFile(notes + QStringLiteral("/Older.md"), "# Older\nold text"));
        QVERIFY(writeFile(notes + QStringLiteral("/Shopping.md"), "# Shopping\nmilk and more milk"));
        QVERIFY(setModified(notes + QStringLiteral("/Older.md"), QDateTime::currentDateTime().addDays(-2)));
        // Set up by hand instead of through LiveNotes, because the dialogs need a scripted answer
        // and the menu has to be on the window before it is shown.
        MainClock clock;
        ServiceTrace trace;
        SettingsStore settings{SettingsDocument(), nullptr};
        settings.set(Setting::notesSampleCreated(), true);
        // One answer for the one question that Delete asks; the count of alerts is checked after
        // the deletion.
        ScriptedDialogs dialogs({Dialogs::firstButton});
        NotesController::Services services{
            trace,   settings, clock,
            dialogs, true,     [](NoteEditor& editor) { return new EngineEditorPage(editor); }};
        services.loadsWebPages = false;
        services.trash = std::make_shared<SystemTrash>(root.filePath(QStringLiteral("trash")));
        NotesController controller(services, root.filePath(QStringLiteral("data")),
                                   std::make_shared<const AppLanguage>(
                                       AppLanguage::preferencesFolder(QStringLiteral("app.brindlet.test"))));
        QWidget* view = controller.view();
        // The menu is added to the view's own window, so its shortcuts work while that window is
        // active. The hooks stay at their defaults, as only the Edit menu's keys are used.
        MainMenu menu(MainMenuHooks{}, DistributionChannel::direct);
        menu.addTo(view->window());
        view->resize(760, 520);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QTRY_VERIFY_WITH_TIMEOUT(controller.openNote(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(controller.editor().isReady(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(controller.editor().text(),
                                  QStringLiteral("# Shopping\nmilk and more milk"), 15000);
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));

        // A click selects the older note and leaves the keys with the list; Delete asks, then trashes.
        NotesListView& list = controller.listView();
        // Reads the list anew on each call, so the retrying comparisons below see the current rows
        // and not an old copy.
        const auto rowNames = [&list] {
            QStringList names;
            for (const NoteListEntry& entry : list.entries())
                names.append(entry.name);
            return names;
        };
        pointer.moveTo(list.viewport()->mapToGlobal(list.visualRect(list.model()->index(1, 0)).center()));
        pointer.button(true);
        pointer.button(false);
        // Delete acts on the selected row and only reaches the list if it has the focus, so both
        // are waited for. Sent too early, the key could meet Shopping.md or the editor.
        QTRY_VERIFY_WITH_TIMEOUT(list.hasFocus(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(list.selectedName(), std::optional<QString>(QStringLiteral("Older.md")),
                                  15000);
        keyboard.chord({XK_Delete});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(trashed), 15000);
        QCOMPARE(dialogs.alerts.size(), 1);
        QVERIFY(!QFileInfo::exists(notes + QStringLiteral("/Older.md")));
        QTRY_COMPARE_WITH_TIMEOUT(rowNames(), QStringList{QStringLiteral("Shopping.md")}, 15000);
        // The list must still hold the focus once the row is gone, because the next Ctrl+Z is sent
        // with no click before it.
        QTRY_VERIFY_WITH_TIMEOUT(list.hasFocus(), 15000);
        // The folder watcher may drop the row before the deletion is done and can be undone.
        QTRY_COMPARE_WITH_TIMEOUT(controller.busyCount(), 0, 15000);

        keyboard.chord({XK_Control_L, XK_z});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(notes + QStringLiteral("/Older.md")), 15000);
        QVERIFY(!QFileInfo::exists(trashed));
        // Older.md returns below Shopping.md, in the place its two day old date gives it. The
        // parentheses are needed because the preprocessor would split the macro's arguments at the
        // comma inside the braces.
        QTRY_COMPARE_WITH_TIMEOUT(rowNames(), (QStringList{"Shopping.md", "Older.md"}), 15000);
        // The redo, like the undo before it, is sent only when no operation is still running.
        QTRY_COMPARE_WITH_TIMEOUT(controller.busyCount(), 0, 15000);
        keyboard.chord({XK_Control_L, XK_Shift_L, XK_z});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(trashed), 15000);
        QVERIFY(!QFileInfo::exists(notes + QStringLiteral("/Older.md")));
        QTRY_COMPARE_WITH_TIMEOUT(rowNames(), QStringList{QStringLiteral("Shopping.md")}, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(controller.busyCount(), 0, 15000);

        // With the caret in the note, Ctrl+Z is the note's own: typing goes, no file moves back.
        const QRect page(controller.editorView().mapToGlobal(QPoint()), controller.editorView().size());
        // Any spot in the page will do to give it the focus, as Ctrl+End then takes the caret to
        // the end of the text.
        pointer.moveTo(page.topLeft() + QPoint(page.width() / 2, 60));
        pointer.button(true);
        pointer.button(false);
        QTRY_VERIFY_WITH_TIMEOUT(controller.editor().isFocused(), 15000);
        keyboard.chord({XK_Control_L, XK_End});
        for (KeySym key : {XK_space, XK_q, XK_x})
            keyboard.chord({key});
        QTRY_COMPARE_WITH_TIMEOUT(controller.editor().text(),
                                  QStringLiteral("# Shopping\nmilk and more milk qx"), 15000);
        // A single Ctrl+Z has to take back the space, the q and the x together, so the page must
        // hold them as one undo step.
        keyboard.chord({XK_Control_L, XK_z});
        QTRY_COMPARE_WITH_TIMEOUT(controller.editor().text(),
                                  QStringLiteral("# Shopping\nmilk and more milk"), 15000);
        // Had the key gone to the list's undo, Older.md would have moved back as it did after the
        // first Ctrl+Z.
        QVERIFY(QFileInfo::exists(trashed));
        QVERIFY(!QFileInfo::exists(notes + QStringLiteral("/Older.md")));

        // Ctrl+F opens the page's find bar; a word typed there is marked; Escape closes it.
        keyboard.chord({XK_Control_L, XK_f});
        // The double negation turns the element, or null, into a plain boolean that can come back
        // as JSON. The macro asks the page again on each attempt until the bar is there.
        QTRY_COMPARE_WITH_TIMEOUT(
            ask(controller.editor(), QStringLiteral("return !!document.querySelector('.cm-search')")),
            QJsonValue(true), 15000);
        // No click comes first, so the bar must have taken the focus by itself when it opened.
        for (KeySym key : {XK_m, XK_i, XK_l, XK_k})
            keyboard.chord({key});
        // "milk and more milk" holds the word twice and the title "# Shopping" not at all, which
        // makes 2 marks.
        QTRY_COMPARE_WITH_TIMEOUT(
            ask(controller.editor(),
                QStringLiteral("return document.querySelectorAll('.cm-searchMatch').length")),
            QJsonValue(2), 15000);
        const QPoint corner = view->mapToGlobal(QPoint(0, 0));
        QVERIFY(view->screen()
                    ->grabWindow(0, corner.x(), corner.y(), view->width(), view->height())
                    .save(artifactsPath(QStringLiteral("notes-find-bar.png"))));
        keyboard.chord({XK_Escape});
        QTRY_COMPARE_WITH_TIMEOUT(
            ask(controller.editor(), QStringLiteral("return !!document.querySelector('.cm-search')")),
            QJsonValue(false), 15000);
        // The unchanged text shows that the letters of "milk" went into the find bar and not into
        // the note.
        QCOMPARE(controller.editor().text(), QStringLiteral("# Shopping\nmilk and more milk"));
        QFuture<SaveResult> flushed = controller.flush();
        QTRY_VERIFY_WITH_TIMEOUT(flushed.isFinished(), 15000);
    }

    // Typing at the end of the note while another program puts lines above it: the page takes the
    // new version and the keys typed after it still land at the end.
    void typingGoesOnWhereTheCaretWasAfterAnOutsideEdit() {
        BRINDLET_REQUIRE(QGuiApplication::platformName() == u"xcb", "needs an X11 display");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        XTestKeyboard keyboard;
        BRINDLET_REQUIRE(keyboard.isOpen(), "needs XTest on the display");
        QTemporaryDir root;
        const QString notes = root.filePath(QStringLiteral("data/Notes"));
        const QString path = notes + QStringLiteral("/Plans.md");
        QVERIFY(QDir().mkpath(notes));
        QVERIFY(writeFile(path, "# Plans\nfirst line\nlast line"));
        LiveNotes live(root);
        NotesController& controller = *live.controller;
        QWidget* view = controller.view();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QTRY_VERIFY_WITH_TIMEOUT(controller.openNote(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(controller.editor().isReady(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(controller.editor().text(),
                                  QStringLiteral("# Plans\nfirst line\nlast line"), 15000);
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        controller.editor().focus();
        QTRY_VERIFY_WITH_TIMEOUT(controller.editor().isFocused(), 15000);
        keyboard.chord({XK_Control_L, XK_End});
        for (KeySym key : {XK_space, XK_a, XK_b})
            keyboard.chord({key});
        // Looks at the file and not at the editor: the typed " ab" has to be on disk before the
        // outside edit, which is written on top of it.
        QTRY_COMPARE_WITH_TIMEOUT(readFile(path), QByteArray("# Plans\nfirst line\nlast line ab"), 15000);
        // The file can be complete a moment before the note counts as saved. After this wait the
        // outside version meets a note with no text of its own pending.
        QTRY_VERIFY_WITH_TIMEOUT(!controller.openNote()->hasUnsavedText(), 15000);

        // The two new lines add 22 characters above the caret, which stood at offset 31, the end
        // of the old text. Left at 31 it would now sit after the "f" of "first line", so the page
        // has to move it to 53.
        QVERIFY(writeFile(path, "# Plans\nfrom outside\nand more\nfirst line\nlast line ab"));
        QTRY_COMPARE_WITH_TIMEOUT(controller.editor().text(),
                                  QStringLiteral("# Plans\nfrom outside\nand more\nfirst line\nlast line ab"),
                                  15000);
        // Neither focus() nor Ctrl+End comes before these keys, since the test is about where the
        // caret stands by itself.
        for (KeySym key : {XK_c, XK_d})
            keyboard.chord({key});
        QTRY_COMPARE_WITH_TIMEOUT(
            readFile(path), QByteArray("# Plans\nfrom outside\nand more\nfirst line\nlast line abcd"), 15000);
        QFuture<SaveResult> flushed = controller.flush();
        QTRY_VERIFY_WITH_TIMEOUT(flushed.isFinished(), 15000);
    }

    // Typed into the search field, a query shows its results from the top, even when the open
    // note, still selected, lies far down among them.
    void searchResultsStartAtTheTop() {
        BRINDLET_REQUIRE(QGuiApplication::platformName() == u"xcb", "needs an X11 display");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        XTestKeyboard keyboard;
        BRINDLET_REQUIRE(keyboard.isOpen(), "needs XTest on the display");
        QTemporaryDir root;
        const QString notes = root.filePath(QStringLiteral("data/Notes"));
        QVERIFY(QDir().mkpath(notes));
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 1; i <= 24; ++i) {
            // The number is padded to two digits in the file name only: the first note is "Trip
            // 01.md" with the title "Trip 1".
            const QString path = notes + QStringLiteral("/Trip %1.md").arg(i, 2, 10, QLatin1Char('0'));
            QVERIFY(writeFile(path, QStringLiteral("# Trip %1\nplans for the trip").arg(i).toUtf8()));
            // Gives each note its own hour, rising with the number: Trip 01 is 29 hours old and
            // Trip 24 is 6, so newest first means from 24 down to 01.
            QVERIFY(setModified(path, now.addSecs(-3600 * (30 - i))));
        }
        // Written last and left undated, this is the newest note and opens at the start. It does
        // not contain "trip", so the query below drops it and leaves 24 of 25 rows.
        QVERIFY(writeFile(notes + QStringLiteral("/Recipes.md"), "# Recipes\nsoup"));
        LiveNotes live(root);
        NotesController& controller = *live.controller;
        QWidget* view = controller.view();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QTRY_VERIFY_WITH_TIMEOUT(controller.openNote(), 15000);
        NotesListView& list = controller.listView();
        QTRY_COMPARE_WITH_TIMEOUT(list.entries().size(), 25, 15000);
        // The oldest note is open: the list shows its row at the bottom.
        controller.open(QStringLiteral("Trip 01.md"), false);
        QTRY_COMPARE_WITH_TIMEOUT(list.selectedName(), std::optional<QString>(QStringLiteral("Trip 01.md")),
                                  15000);
        // The list has to be scrolled down before the search, or finding it at 0 afterwards would
        // prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(list.verticalScrollBar()->value() > 0, 15000);

        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        controller.beginSearch();
        // The query is typed with real keys, so the search field must have the focus first.
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() == controller.columnView().searchBar().field(),
                                 15000);
        for (KeySym key : {XK_t, XK_r, XK_i, XK_p})
            keyboard.chord({key});
        QTRY_COMPARE_WITH_TIMEOUT(list.entries().size(), 24, 15000);
        QCOMPARE(list.entries().constFirst().name, QStringLiteral("Trip 24.md"));
        // Compared once, without retrying: the list has to be at the top as soon as the results
        // are in, although the selected row lies far below.
        QCOMPARE(list.verticalScrollBar()->value(), 0);
        QCOMPARE(list.selectedName(), std::optional<QString>(QStringLiteral("Trip 01.md")));
        QCOMPARE(list.selectionModel()->selectedRows().size(), 1);
        // Of the 24 results Trip 01 is the oldest and so the last, which is row 23 counted from 0.
        QCOMPARE(list.selectionModel()->selectedRows().constFirst().row(), 23);
        QCoreApplication::processEvents();
        const QPoint corner = view->mapToGlobal(QPoint(0, 0));
        QVERIFY(view->screen()
                    ->grabWindow(0, corner.x(), corner.y(), view->width(), view->height())
                    .save(artifactsPath(QStringLiteral("notes-search-results.png"))));
    }

    // A favourite dragged with the real pointer lifts, slides the others aside and lands in its
    // new slot, stored in the folder's favourites file; a row pulled out of the list becomes a
    // drag whose panel watch ends when Escape cancels it.
    void favouritesAreReorderedWithThePointer() {
        BRINDLET_REQUIRE(QGuiApplication::platformName() == u"xcb", "needs an X11 display");
        XTestPointer pointer;
        XTestKeyboard keyboard;
        BRINDLET_REQUIRE(pointer.isOpen() && keyboard.isOpen(), "needs XTest on the display");
        QTemporaryDir root;
        const QString notes = root.filePath(QStringLiteral("data/Notes"));
        QVERIFY(QDir().mkpath(notes));
        // Three of these become favourites. Drafts stays an ordinary note, so the group of
        // favourites has a row below it.
        for (const char* name : {"Apples", "Books", "Chores", "Drafts"})
            QVERIFY(writeFile(notes + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".md"),
                              QByteArray("# ") + name + "\nA few lines about " + name));
        MainClock clock;
        ServiceTrace trace;
        SettingsStore settings{SettingsDocument(), nullptr};
        settings.set(Setting::notesSampleCreated(), true);
        ScriptedDialogs dialogs;
        NotesController::Services services{trace,   settings, clock,
                                           dialogs, false,    [](NoteEditor&) { return new FakePage; }};
        services.trash = std::make_shared<SystemTrash>(root.filePath(QStringLiteral("trash")));
        // The hooks below hold these counters by reference, so they are declared before the
        // controller and outlive it.
        int began = 0;
        int ended = 0;
        // The wait for `ended` further down is held up while the drag's loop runs, so the key has
        // to be arranged here, at the start of the drag.
        services.dragOutBegan = [&] {
            ++began;
            // The drag runs its own loop until it ends: Escape from inside it.
            QTimer::singleShot(300, [&] { keyboard.chord({XK_Escape}); });
        };
        services.dragOutEnded = [&] { ++ended; };
        NotesController controller(services, root.filePath(QStringLiteral("data")),
                                   std::make_shared<const AppLanguage>(
                                       AppLanguage::preferencesFolder(QStringLiteral("app.brindlet.test"))));
        QWidget* view = controller.view();
        view->resize(760, 520);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QTRY_VERIFY_WITH_TIMEOUT(controller.library().isLoaded(), 15000);
        // Toggled in this order they fill rows 0 to 2, with Drafts in row 3.
        for (const char* name : {"Apples.md", "Books.md", "Chores.md"})
            controller.toggleFavorite(QString::fromLatin1(name));
        NotesListView& list = controller.listView();
        QTRY_COMPARE_WITH_TIMEOUT(list.entries().size(), 4, 15000);
        // Four entries are listed with or without favourites. Row 2 as the bottom of a group shows
        // that the favourites have taken their places, so the rows can be dragged.
        QTRY_VERIFY_WITH_TIMEOUT(list.entries()[2].groupBottom, 15000);
        QWidget* port = list.viewport();
        const int h = list.rowHeight();
        // Takes a row as a fraction, counted from the top of the viewport: 0.5 is the middle of
        // row 0 and 1.5 the middle of row 1. This holds while the list is not scrolled.
        const auto at = [&](double row) { return port->mapToGlobal(QPoint(60, int(row * h))); };

        // Apples goes below Chores.
        pointer.moveTo(at(0.5));
        // Waits until the pointer's arrival has been handled, so that the press starts on the row
        // of Apples.
        QTRY_VERIFY(port->underMouse());
        pointer.button(true);
        // Moves in tenths of a row, as a hand would, from 0.6 to 2.6, just past the middle of row
        // 2. The limit of 2.65 leaves room for rounding in the repeated addition, so 2.6 is still
        // reached and 2.7 is not.
        for (double row = 0.6; row <= 2.65; row += 0.1)
            pointer.moveTo(at(row));
        QTRY_VERIFY_WITH_TIMEOUT(list.liftedPicture(), 15000);
        // The button is still down here: the list shows the new order during the drag, before
        // anything is dropped.
        QTRY_COMPARE_WITH_TIMEOUT(list.entries()[2].name, QStringLiteral("Apples.md"), 15000);
        // Waits for the rows to come to rest so that the picture does not catch them halfway.
        QTRY_VERIFY_WITH_TIMEOUT(!list.isSliding(), 15000);
        const QPoint corner = view->mapToGlobal(QPoint(0, 0));
        QVERIFY(view->screen()
                    ->grabWindow(0, corner.x(), corner.y(), list.width(),
                                 port->mapTo(view, QPoint()).y() + 4 * h + 8)
                    .save(artifactsPath(QStringLiteral("notes-reorder.png"))));
        pointer.button(false);
        QTRY_VERIFY_WITH_TIMEOUT(!list.liftedPicture() && !list.draggedFavorite(), 15000);
        const QString favorites = notes + QLatin1Char('/') + NoteFavorites::fileName;
        // The order is read back from the favourites file, so this also waits for the drop to be
        // stored.
        QTRY_COMPARE_WITH_TIMEOUT(NoteFavorites::fromData(readFile(favorites)).names,
                                  (QStringList{"Books.md", "Chores.md", "Apples.md"}), 15000);

        // Pulled out beside the list: a drag of the note, which Escape cancels.
        pointer.moveTo(at(1.5));
        // Row 1 is Chores by now. The pointer then leaves sideways at one height, in steps of 20
        // pixels up to 60 past the list's width, so the row is pulled out and not moved up or
        // down.
        pointer.button(true);
        for (int x = 60; x <= list.width() + 60; x += 20)
            pointer.moveTo(port->mapToGlobal(QPoint(x, int(1.5 * h))));
        QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 15000);
        // Escape ended the drag with the button still held, so it is released here and not left
        // pressed on the display.
        pointer.button(false);
        QCOMPARE(began, 1);
        // A cancelled drag must leave the stored order as the first one made it.
        QCOMPARE(NoteFavorites::fromData(readFile(favorites)).names,
                 (QStringList{"Books.md", "Chores.md", "Apples.md"}));
    }
};

// The class and its Q_OBJECT are in a source file, not a header, so the moc output is included
// after the definition.
BRINDLET_TEST(TestNotesColumnOnX11)
#include "tst_NotesColumnOnX11.moc"
