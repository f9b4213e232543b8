/*
 * Runs a NoteEditor against a FakePage and a ManualClock, so no real web page or real time is
 * involved. A test loads a note, plays the page's part by posting JSON messages or answering
 * recorded script calls, and then compares the editor's own copy of the text, its selection and
 * the edits it sent. The editor's copy changes when the page reports or confirms something, so a
 * test that skips the page's answer still sees the old state. Message positions are offsets from
 * and to, while a TextRange holds a start and a length. Delays pass when a test advances the
 * clock.
 */
#include "TestRegistry.h"

#include "app/Notes/Editor/EditingMenu.h"
#include "app/Notes/Editor/FakePage.h"
#include "app/Notes/Editor/LinkPopover.h"
#include "app/Notes/Editor/NoteEditor.h"
#include "core/Timers/ManualClock.h"

#include <QJsonArray>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>
#include <memory>

using namespace brindlet;

namespace {

// Calls are found by comparing the whole script text, so these strings must match what the editor
// sends to the letter. The ones that begin with "return" have a result the editor waits for, which
// a test supplies through the page's answer().
const QString applyScript = QStringLiteral("return brin.apply(edit)");
const QString snapshotScript = QStringLiteral("return brin.snapshot()");
const QString loadScript = QStringLiteral("return brin.load(text, options)");

// An editor on a fake page that has said "ready".
struct Rig {
    // Members are destroyed in reverse order, so the editor goes before the clock it was given a
    // reference to.
    ManualClock clock;
    // Filled in by the factory passed to the editor, so it is null until makePage() has run.
    FakePage* page = nullptr;
    std::unique_ptr<NoteEditor> editor;

    // With ready set to false the page stays silent, which lets a test look at what the editor
    // holds back until the "ready" message.
    explicit Rig(bool ready = true) {
        // The factory captures this in order to store the page, so a Rig has to stay at the
        // address where it was built.
        editor = std::make_unique<NoteEditor>(clock, [this](NoteEditor&) {
            page = new FakePage;
            return page;
        });
        // Set before the page is made, because the first call after "ready" is the one that passes
        // the accent colour.
        editor->accent = [] { return QStringLiteral("#3584e4"); };
        editor->beep = [] {};
        editor->makePage();
        if (ready)
            page->post({{QStringLiteral("type"), QStringLiteral("ready")}});
    }

    // Loads a note and at once answers as a page that took it, by returning the new document
    // number. Tests that need the time between the two steps call the editor and the page
    // themselves.
    void load(const QString& text, TextRange selection = {}) {
        editor->load(text, false, selection);
        page->answer(loadScript, editor->docID());
    }

    // Posts a well-formed "changed" message: the version is one above the editor's, and a doc of 0
    // stands for the open document. The length is left out unless given, so the changes can be
    // tested with and without that extra check. Each message says canUndo but has no canRedo,
    // which the menu test relies on.
    void changed(const QJsonArray& changes, std::optional<int> length = std::nullopt, int doc = 0) {
        QJsonObject message{{QStringLiteral("type"), QStringLiteral("changed")},
                            {QStringLiteral("doc"), doc ? doc : editor->docID()},
                            {QStringLiteral("version"), editor->version() + 1},
                            {QStringLiteral("changes"), changes},
                            {QStringLiteral("canUndo"), true},
                            {QStringLiteral("selection"), QJsonArray{0, 0}}};
        if (length)
            message[QStringLiteral("length")] = *length;
        page->post(message);
    }

    // Collects the edits the editor has sent, in order and with repeated attempts included, so its
    // size also counts retries.
    QList<QJsonObject> applied() const {
        QList<QJsonObject> edits;
        for (const FakePage::Call& call : page->calls)
            if (call.script == applyScript)
                edits.append(call.arguments.value(QStringLiteral("edit")).toObject());
        return edits;
    }
};

// Takes plain JSON values instead of numbers and text, so that malformed changes, such as a number
// as the insert, can be built too.
QJsonArray change(QJsonValue from, QJsonValue to, QJsonValue insert) {
    return QJsonArray{from, to, insert};
}

// A list of changes; QJsonArray's own braces would copy a single inner array instead.
QJsonArray changes(std::initializer_list<QJsonArray> list) {
    QJsonArray all;
    for (const QJsonArray& one : list)
        all.append(one);
    return all;
}

} // namespace

// Qt Test runs each private slot as a test. A slot with the same name and "_data" at the end
// supplies its rows, and QFETCH reads a column by the name given to addColumn, so the two must
// agree.
class TestNoteEditor : public QObject {
    Q_OBJECT

private slots:
    void callsBeforeReadyFollowTheStartCalls() {
        Rig rig(false);
        rig.editor->load(QStringLiteral("Hello"), false, std::nullopt);
        rig.editor->highlight({{0, 2}});
        // Both calls above were made before "ready", and neither may reach the page yet.
        QVERIFY(rig.page->calls.isEmpty());
        rig.page->post({{QStringLiteral("type"), QStringLiteral("ready")}});
        QCOMPARE(
            rig.page->scripts(),
            (QStringList{QStringLiteral("brin.setAccent(color)"), QStringLiteral("brin.setDark(on)"),
                         QStringLiteral("brin.setCopyMarkdown(on)"), QStringLiteral("brin.setKeyboard(on)"),
                         loadScript, QStringLiteral("brin.highlight(ranges)")}));
        // Index 4 is the load, after the four settings calls. The highlight has to come after it,
        // as its ranges refer to the loaded text.
        QCOMPARE(rig.page->calls[4].arguments.value(QStringLiteral("text")).toString(),
                 QStringLiteral("Hello"));
    }

    // The context menu's Undo waits until the page has something to undo; all three reach the page.
    void theEditingItemsFollowThePage() {
        Rig rig;
        rig.load(QStringLiteral("text"));
        QMenu menu;
        menu.addAction(QStringLiteral("Cut"));
        QAction* undo = menu.addAction(QStringLiteral("Undo"));
        QAction* redo = menu.addAction(QStringLiteral("Redo"));
        QAction* selectAll = menu.addAction(QStringLiteral("Select All"));
        const auto enabled = [&menu] {
            QStringList names;
            for (QAction* item : menu.actions())
                names.append(item->text() + (item->isEnabled() ? QStringLiteral("+") : QStringLiteral("-")));
            return names;
        };
        EditingMenu::route(menu, rig.editor.get(), undo, redo, selectAll);
        QCOMPARE(enabled(), (QStringList{QStringLiteral("Cut+"), QStringLiteral("Undo-"),
                                         QStringLiteral("Redo-"), QStringLiteral("Select All+")}));
        // route() puts other actions in the place of the ones passed in, so the menu has to be
        // read again through actions() and the old pointers are of no use for checking it.
        QVERIFY(!menu.actions().contains(undo));

        // This message carries canUndo, which is what enables Undo in the next menu. It says
        // nothing of redo, so Redo stays off.
        rig.changed(changes({change(0, 0, QStringLiteral("x"))}));
        QMenu again;
        QAction* pageUndo = again.addAction(QStringLiteral("Undo"));
        QAction* pageRedo = again.addAction(QStringLiteral("Redo"));
        QAction* pageAll = again.addAction(QStringLiteral("Select All"));
        EditingMenu::route(again, rig.editor.get(), pageUndo, pageRedo, pageAll);
        QVERIFY(again.actions()[0]->isEnabled());
        QVERIFY(!again.actions()[1]->isEnabled());
        // Drops the start and load calls, so that the list below holds just what the menu items
        // send.
        rig.page->calls.clear();
        // All three items are triggered, but a disabled QAction ignores trigger(), so Redo adds no
        // script to the expected list.
        for (QAction* item : again.actions())
            item->trigger();
        QCOMPARE(rig.page->scripts(),
                 (QStringList{QStringLiteral("brin.undo()"), QStringLiteral("brin.selectAll()")}));
    }

    // A second "ready" means the page has started afresh and lost its text. The editor sends its
    // copy again under the same document number, 1, with breaks as a plain \n, while lineBreak()
    // still remembers the \r\n the note came with.
    void aReadyPageGetsTheOpenNoteAgain() {
        Rig rig;
        rig.load(QStringLiteral("a\r\nb"));
        rig.page->calls.clear();
        rig.page->post({{QStringLiteral("type"), QStringLiteral("ready")}});
        QCOMPARE(rig.page->scripts().last(), loadScript);
        const QJsonObject options =
            rig.page->calls.last().arguments.value(QStringLiteral("options")).toObject();
        QCOMPARE(options.value(QStringLiteral("doc")).toInt(), 1);
        QCOMPARE(rig.page->calls.last().arguments.value(QStringLiteral("text")).toString(),
                 QStringLiteral("a\nb"));
        QCOMPARE(rig.editor->lineBreak(), QStringLiteral("\r\n"));
    }

    void staleDocumentMessagesChangeNothing() {
        Rig rig;
        rig.load(QStringLiteral("first"));
        rig.load(QStringLiteral("second"));
        QCOMPARE(rig.editor->docID(), 2);
        // The version in this message is the next one expected, so the old document number 1 is
        // the sole reason to drop it. The message also says canUndo, and that must be ignored
        // along with the text.
        rig.changed(changes({change(0, 0, QStringLiteral("x"))}), std::nullopt, 1);
        rig.page->post({{QStringLiteral("type"), QStringLiteral("selection")},
                        {QStringLiteral("doc"), 1},
                        {QStringLiteral("selection"), QJsonArray{2, 3}}});
        QCOMPARE(rig.editor->text(), QStringLiteral("second"));
        QVERIFY(!rig.editor->canUndo());
        QCOMPARE(rig.editor->selection(), (TextRange{0, 0}));
    }

    // Both changes count positions in the old text, so applying them from the last to the first
    // keeps the earlier offsets valid. Taking out 5 to 7 gives "01234789", then "ab" goes in at 0
    // and makes "ab01234789", whose length of 10 agrees with the message.
    void changesApplyFromTheEnd() {
        Rig rig;
        rig.load(QStringLiteral("0123456789"));
        rig.changed(changes({change(0, 0, QStringLiteral("ab")), change(5, 7, QString())}), 10);
        QCOMPARE(rig.editor->text(), QStringLiteral("ab01234789"));
        // The changed ranges count in the new text: the deletion at 5 moves to 7, because the two
        // letters put in before it push it along, and its length is 0.
        QCOMPARE(rig.editor->lastChanged(), (QList<TextRange>{{0, 2}, {7, 0}}));
        QCOMPARE(rig.editor->version(), 1);
        QVERIFY(rig.editor->canUndo());
        QVERIFY(!rig.page->scripts().contains(snapshotScript));
    }

    void aBadChangeLeavesTheMirrorAndAsksForTheText_data() {
        QTest::addColumn<QJsonArray>("changes");
        QTest::addColumn<int>("length");
        // The first change is fine by itself and the second ends at 11 in a text of 10. The text
        // must stay whole, so every change has to be checked before the first is applied.
        QTest::newRow("to past the end")
            << changes({change(0, 0, QStringLiteral("ab")), change(5, 11, QString())}) << -1;
        QTest::newRow("negative from") << changes({change(-1, 0, QStringLiteral("x"))}) << -1;
        QTest::newRow("from after to") << changes({change(4, 2, QStringLiteral("x"))}) << -1;
        QTest::newRow("overlapping") << changes({change(2, 6, QStringLiteral("x")), change(4, 8, QString())})
                                     << -1;
        QTest::newRow("not a change") << changes({QJsonArray{1, 2}}) << -1;
        QTest::newRow("insert not text") << changes({change(1, 2, 5)}) << -1;
    }
    void aBadChangeLeavesTheMirrorAndAsksForTheText() {
        QFETCH(QJsonArray, changes);
        QFETCH(int, length);
        Rig rig;
        rig.load(QStringLiteral("0123456789"));
        // A length of -1 in the data stands for a message without a length, so the rows are
        // refused for their changes and not for a wrong length.
        rig.changed(changes, length < 0 ? std::nullopt : std::optional<int>(length));
        QCOMPARE(rig.editor->text(), QStringLiteral("0123456789"));
        QCOMPARE(rig.editor->version(), 0);
        QVERIFY(rig.page->scripts().contains(snapshotScript));
        // The snapshot replaces the text, version and selection together, so the version goes from
        // 0 to 4 in one step. Its selection is clamped as well: 9 and -3 become 0 to 9 in a text
        // of nine characters.
        rig.page->answer(snapshotScript, QJsonObject{{QStringLiteral("doc"), 1},
                                                     {QStringLiteral("text"), QStringLiteral("page text")},
                                                     {QStringLiteral("version"), 4},
                                                     {QStringLiteral("selection"), QJsonArray{9, -3}}});
        QCOMPARE(rig.editor->text(), QStringLiteral("page text"));
        QCOMPARE(rig.editor->version(), 4);
        QCOMPARE(rig.editor->selection(), (TextRange{0, 9}));
    }

    // Ten characters and the two inserted make 12, but the message says 11. The change is well
    // formed, so the length is what shows that the two texts have drifted apart.
    void aLengthThatDisagreesAsksForTheText() {
        Rig rig;
        rig.load(QStringLiteral("0123456789"));
        rig.changed(changes({change(0, 0, QStringLiteral("ab"))}), 11);
        QVERIFY(rig.page->scripts().contains(snapshotScript));
    }

    void selectionsAreClampedIntoTheText_data() {
        QTest::addColumn<QJsonArray>("selection");
        QTest::addColumn<TextRange>("expected");
        // The text has five characters. 9 is cut to 5 and the ends are put in order, which gives 3
        // to 5, a start of 3 and a length of 2.
        QTest::newRow("backwards past the end") << QJsonArray{9, 3} << TextRange{3, 2};
        QTest::newRow("negative") << QJsonArray{-4, 2} << TextRange{0, 2};
        // Cutting gives 1 to 2, so a length of 1. Rounding would give 2 to 2, an empty selection.
        QTest::newRow("fractions cut") << QJsonArray{1.9, 2.2} << TextRange{1, 1};
    }
    void selectionsAreClampedIntoTheText() {
        QFETCH(QJsonArray, selection);
        QFETCH(TextRange, expected);
        Rig rig;
        rig.load(QStringLiteral("01234"));
        rig.page->post({{QStringLiteral("type"), QStringLiteral("selection")},
                        {QStringLiteral("doc"), 1},
                        {QStringLiteral("selection"), selection}});
        QCOMPARE(rig.editor->selection(), expected);
    }

    void replacingFromDiskWaitsForThePage() {
        Rig rig;
        rig.load(QStringLiteral("old"));
        std::optional<bool> took;
        rig.editor->replaceFromDisk(QStringLiteral("new"), [&](bool done) { took = done; });
        // Nothing changes on the editor's side until the page has answered, since the page may
        // hold typing that was not reported yet.
        QCOMPARE(rig.editor->text(), QStringLiteral("old"));
        rig.page->answer(loadScript, 1); // the page kept its own text
        QCOMPARE(took, false);
        QCOMPARE(rig.editor->docID(), 1);
        rig.editor->replaceFromDisk(QStringLiteral("newer"), [&](bool done) { took = done; });
        // A first replacement of document 1 is accepted with 2, as the next test shows. Here the
        // refused attempt has used up that number, so the second attempt is accepted with 3.
        rig.page->answer(loadScript, 3);
        QCOMPARE(took, true);
        QCOMPARE(rig.editor->text(), QStringLiteral("newer"));
        QCOMPARE(rig.editor->docID(), 3);
    }

    // Lines another program put above the caret move it down with its text; the selection too.
    void aDiskVersionKeepsTheCaretBesideItsText() {
        Rig rig;
        // The selection covers "at " at the start of the last line: the first line takes 8
        // characters and the second 12, so it starts at 20. The two added lines take 6 each, which
        // moves it to 32, and its end to 35.
        rig.load(QStringLiteral("# Title\nfirst words\nat the end"), TextRange{20, 3});
        rig.editor->replaceFromDisk(QStringLiteral("# Title\nadded\nlines\nfirst words\nat the end"),
                                    [](bool) {});
        const QJsonObject options =
            rig.page->calls.last().arguments.value(QStringLiteral("options")).toObject();
        QCOMPARE(options.value(QStringLiteral("selection")).toArray(), (QJsonArray{32, 35}));
        rig.page->answer(loadScript, 2);
        QCOMPARE(rig.editor->selection(), (TextRange{32, 3}));
    }

    // Typed keys the page has not reported yet come after the mirror's text at the caret; the page's
    // count of keys it saw drops them, and a new note drops them all.
    void keysThePageHasNotReportedYet() {
        Rig rig;
        // The selection covers the underscore, so the first typed key has to replace it and not
        // just go in beside it.
        rig.load(QStringLiteral("ab_cd"), TextRange{2, 1});
        rig.page->post(
            {{QStringLiteral("type"), QStringLiteral("focus")}, {QStringLiteral("focused"), true}});
        int typed = 0;
        QObject::connect(rig.editor.get(), &NoteEditor::keyTyped, [&typed] { ++typed; });
        rig.editor->keyForwarded(QStringLiteral("X"), Qt::Key_X);
        rig.editor->keyForwarded(QString(), Qt::Key_Shift);
        rig.editor->keyForwarded(QStringLiteral("y"), Qt::Key_Y);
        rig.editor->keyForwarded(QStringLiteral("\r"), Qt::Key_Return);
        // Four keys were forwarded but three count as typed, as Shift alone puts nothing in. It is
        // still among the keys the page counts, which matters for the message below.
        QCOMPARE(typed, 3);
        QCOMPARE(rig.editor->textWithUnreportedKeys(), QStringLiteral("abXy\ncd"));
        // The page saw the first three keys (the Shift among them) and reported the X.
        rig.page->post({{QStringLiteral("type"), QStringLiteral("changed")},
                        {QStringLiteral("doc"), 1},
                        {QStringLiteral("version"), 1},
                        {QStringLiteral("changes"), changes({change(2, 3, "X")})},
                        {QStringLiteral("selection"), QJsonArray{3, 3}},
                        {QStringLiteral("keys"), 2}});
        // The count of 2 takes off X and Shift, leaving y and Return. The mirror now reads "abXcd"
        // with the caret at 3, and the two keys applied there give the same result as before.
        // Keeping X would insert it twice.
        QCOMPARE(rig.editor->textWithUnreportedKeys(), QStringLiteral("abXy\ncd"));
        rig.editor->keyForwarded(QString(), Qt::Key_Backspace);
        // Backspace takes back the unreported Return, so unreported keys act on each other and not
        // just on the mirror's text.
        QCOMPARE(rig.editor->textWithUnreportedKeys(), QStringLiteral("abXycd"));
        // Keys the page never tells of go once they are long past.
        rig.clock.advance(NoteEditor::longestUnreported + 1);
        rig.editor->keyForwarded(QStringLiteral("z"), Qt::Key_Z);
        // The y, Return and Backspace are too old by now, so z is applied alone to "abXcd".
        QCOMPARE(rig.editor->textWithUnreportedKeys(), QStringLiteral("abXzcd"));
        rig.load(QStringLiteral("new"));
        QCOMPARE(rig.editor->textWithUnreportedKeys(), QStringLiteral("new"));
    }

    // Keys the page has not reported are applied where their effect is sure; from the first other
    // one on, they are listed apart below the text. Keys are typed text, or "key:" and their name.
    void unreportedKeysAppliedOrKeptApart_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("applied");
        QTest::addColumn<QString>("apart");
        // After " xy" the two Left keys put the caret before the x, so the Q lands between the
        // space and the x.
        QTest::newRow("caret moves by a character")
            << QStringLiteral("line onek") << 9
            << QStringList{QStringLiteral(" xy"), QStringLiteral("key:Left"), QStringLiteral("key:Left"),
                           QStringLiteral("Q")}
            << QStringLiteral("line onek Qxy") << QString();
        // From after the w, the two Delete keys take x and y, and Backspace then takes the w.
        QTest::newRow("Delete and Backspace")
            << QStringLiteral("wxyz") << 1
            << QStringList{QStringLiteral("key:Del"), QStringLiteral("key:Del"),
                           QStringLiteral("key:Backspace")}
            << QStringLiteral("z") << QString();
        // Right at the end of the text has a sure effect, namely none, so the 1 after it is still
        // applied. Home is not taken as sure and is listed apart.
        QTest::newRow("Right at the end, then Home")
            << QStringLiteral("ab") << 2
            << QStringList{QStringLiteral("key:Right"), QStringLiteral("1"), QStringLiteral("key:Home")}
            << QStringLiteral("ab1") << QStringLiteral("Home");
        // Once End is set apart, the keys after it are too, even the letters and a Left that would
        // be applied elsewhere, because their place depends on where End went. Typed runs are
        // shown in quotes and named keys by their name.
        QTest::newRow("End and what follows")
            << QStringLiteral("line one") << 4
            << QStringList{QStringLiteral("Q"), QStringLiteral("key:End"), QStringLiteral(" z"),
                           QStringLiteral("key:Left")}
            << QStringLiteral("lineQ one") << QStringLiteral("End “ z” Left");
        QTest::newRow("Return on a plain line")
            << QStringLiteral("one") << 3 << QStringList{QStringLiteral("key:Return"), QStringLiteral("two")}
            << QStringLiteral("one\ntwo") << QString();
        // The same Return that is applied on a plain line is kept apart in a list item, and so is
        // the text typed after it.
        QTest::newRow("Return in a list item")
            << QStringLiteral("- milk") << 6
            << QStringList{QStringLiteral("key:Return"), QStringLiteral("eggs")} << QStringLiteral("- milk")
            << QStringLiteral("Return “eggs”");
        QTest::newRow("a shortcut") << QStringLiteral("abc") << 3
                                    << QStringList{QStringLiteral("key:Ctrl+A"), QStringLiteral("x")}
                                    << QStringLiteral("abc") << QStringLiteral("Ctrl+A “x”");
        QTest::newRow("a line up") << QStringLiteral("a\nb") << 3
                                   << QStringList{QStringLiteral("key:Up"), QStringLiteral("x")}
                                   << QStringLiteral("a\nb") << QStringLiteral("Up “x”");
    }
    void unreportedKeysAppliedOrKeptApart() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QStringList, keys);
        QFETCH(QString, applied);
        QFETCH(QString, apart);
        Rig rig;
        rig.load(text, TextRange{caret, 0});
        rig.page->post(
            {{QStringLiteral("type"), QStringLiteral("focus")}, {QStringLiteral("focused"), true}});
        for (const QString& key : keys) {
            if (!key.startsWith(QLatin1String("key:"))) {
                for (const QChar c : key)
                    rig.editor->keyForwarded(QString(c), c.toUpper().unicode());
                continue;
            }
            // fromString() gives a sequence of keys, and its first entry holds both the key and
            // its modifiers, as in "Ctrl+A". The mid(4) cuts off "key:".
            const QKeyCombination combination = QKeySequence::fromString(key.mid(4))[0];
            rig.editor->keyForwarded(QString(), combination.key(), combination.keyboardModifiers());
        }
        // Without keys set apart the text comes back bare. Otherwise a blank line, the mark, the
        // sentence and the list follow, so this wording must change together with the editor's.
        const QString expected =
            apart.isEmpty() ? applied
                            : applied + QStringLiteral("\n\n") + NoteEditor::keysApartMark +
                                  QStringLiteral("\nTyped while the page did not answer, and not in the text "
                                                 "above, as where they went is not known: ") +
                                  apart + QLatin1Char('\n');
        QCOMPARE(rig.editor->textWithUnreportedKeys(), expected);
    }

    void pageTextNowGivesUpAfterTwoSeconds() {
        Rig rig;
        rig.load(QStringLiteral("a\r\nb"));
        // The outer optional tells whether the callback ran at all, the inner one whether it was
        // given a text. Giving up is thus a call with an empty inner value, and not the same as no
        // call.
        std::optional<std::optional<QString>> got;
        rig.editor->pageTextNow([&](std::optional<QString> text) { got = text; });
        rig.clock.advance(2.0);
        QCOMPARE(got, std::optional<std::optional<QString>>(std::optional<QString>()));
        rig.page->answer(snapshotScript,
                         QJsonObject{{QStringLiteral("doc"), 1}, {QStringLiteral("text"), "x"}});
        // An answer after the time is up must not call the callback a second time, or "x" would
        // show here.
        QCOMPARE(got, std::optional<std::optional<QString>>(std::optional<QString>()));

        rig.editor->pageTextNow([&](std::optional<QString> text) { got = text; });
        rig.page->answer(snapshotScript,
                         QJsonObject{{QStringLiteral("doc"), 1}, {QStringLiteral("text"), "a\nb"}});
        // The page works with \n, and the text handed out gets the note's own \r\n back.
        QCOMPARE(got, std::optional<std::optional<QString>>(QStringLiteral("a\r\nb")));
    }

    void theEditingWindowOfLongNotes_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("whole");
        // The two rows sit on either side of the limit: at 200,000 characters the window is still
        // the whole note, and one more makes it a part.
        QTest::newRow("200,000") << 200'000 << true;
        QTest::newRow("200,001") << 200'001 << false;
    }
    void theEditingWindowOfLongNotes() {
        QFETCH(int, length);
        QFETCH(bool, whole);
        // Lines of 99 letters and a break.
        QString text;
        while (text.size() < length)
            text += QString(99, QLatin1Char('a')) + QLatin1Char('\n');
        // The loop adds whole lines and may run past the length, so 200,001 would otherwise become
        // 200,100.
        text.truncate(length);
        Rig rig;
        rig.load(text, {100'000, 0});
        const TextRange window = rig.editor->editingWindow();
        if (whole) {
            QCOMPARE(window, (TextRange{0, length}));
            return;
        }
        // 80,000 and 120,000 begin lines: the window runs from 80,000 to the end of the line at
        // 120,000, without its break.
        QCOMPARE(window, (TextRange{80'000, 120'099 - 80'000}));
    }

    void refusedEditsAreRetried_data() {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("calls");
        QTest::newRow("false, false, true") << QList<bool>{false, false, true} << 3;
        // The parentheses make a list of eight refusals. The editor stops after six calls, the
        // first attempt and five more, so the last answers find no call to go to.
        QTest::newRow("never true") << QList<bool>(8, false) << 6;
    }
    void refusedEditsAreRetried() {
        QFETCH(QList<bool>, answers);
        QFETCH(int, calls);
        Rig rig;
        rig.load(QStringLiteral("word"), {0, 4});
        QVERIFY(rig.editor->perform(NoteCommand::bold));
        for (const bool answer : answers) {
            // answer() returning false means no call is waiting, which ends the loop once the
            // editor has given up.
            if (!rig.page->answer(applyScript, answer))
                break;
            // Moves the clock on far enough for the next attempt to be sent.
            rig.clock.advance(0.02);
        }
        const QList<QJsonObject> edits = rig.applied();
        QCOMPARE(edits.size(), calls);
        QCOMPARE(edits.first().value(QStringLiteral("insert")).toString(), QStringLiteral("**word**"));
        QCOMPARE(rig.editor->text(), QStringLiteral("word")); // nothing until the page reports it
    }

    // The edit was worked out for the first note, so sending it again after the switch would put
    // its text into the wrong one. A full second is far longer than the wait between attempts, and
    // the count stays at 1.
    void aRetryEndsWhenAnotherNoteLoads() {
        Rig rig;
        rig.load(QStringLiteral("word"), {0, 4});
        rig.editor->perform(NoteCommand::italic);
        rig.page->answer(applyScript, false);
        rig.load(QStringLiteral("other"));
        rig.clock.advance(1);
        QCOMPARE(rig.applied().size(), 1);
    }

    // Locks are counted: two locks and one unlock leave one, so input is still held. perform()
    // returns true all the same, meaning the command was taken, though no edit goes out.
    void lockedInputSwallowsCommands() {
        Rig rig;
        rig.load(QStringLiteral("word"), {0, 4});
        rig.editor->lockInput();
        rig.editor->lockInput();
        rig.editor->unlockInput();
        QVERIFY(rig.editor->perform(NoteCommand::bold));
        QVERIFY(rig.applied().isEmpty());
        QCOMPARE(rig.editor->inputLocks(), 1);
    }

    void commandsOfLongNotesWorkInTheWindow() {
        QString text;
        while (text.size() < 300'000)
            text += QString(99, QLatin1Char('a')) + QLatin1Char('\n');
        Rig rig;
        // A multiple of 100, so the caret is at the start of a line, well past the limit at which
        // the whole note is used.
        rig.load(text, {250'000, 0});
        rig.editor->perform(NoteCommand::heading);
        const QJsonObject edit = rig.applied().value(0);
        // The command works on a part of the note, but its edit must count from the start of the
        // whole text. The caret ends after the three inserted characters, at 250,003.
        QCOMPARE(edit.value(QStringLiteral("from")).toInt(), 250'000);
        QCOMPARE(edit.value(QStringLiteral("insert")).toString().left(3), QStringLiteral("## "));
        QCOMPARE(edit.value(QStringLiteral("anchor")).toInt(), 250'003);
    }

    void theTableMenuOfAPart_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("items");
        QTest::newRow("row") << QStringLiteral("row") << 3;
        QTest::newRow("column") << QStringLiteral("column") << 5;
        QTest::newRow("whole table") << QString() << 11;
    }
    // An empty part stands for the whole table. The numbers are the full size of each list, so
    // adding or removing a menu action means changing them here.
    void theTableMenuOfAPart() {
        QFETCH(QString, part);
        QFETCH(int, items);
        Rig rig;
        rig.load(QStringLiteral("| a | b |\n|---|---|\n| 1 | 2 |\n"));
        QObject owner;
        QCOMPARE(rig.editor->tableMenuItems(2, part, &owner).size(), items);
    }

    void aMenuActionRewritesTheTable() {
        Rig rig;
        rig.load(QStringLiteral("| a | b |\n|---|---|\n| 1 | 2 |"));
        QObject owner;
        const QList<QAction*> items = rig.editor->tableMenuItems(2, QStringLiteral("row"), &owner);
        items[1]->trigger(); // Insert Row Below the header
        const QJsonObject edit = rig.applied().value(0);
        // The table has two breaks and no final one, so one more row makes three. The edit starts
        // at 0 because it replaces the table from its beginning, not just the place of the new
        // row.
        QCOMPARE(edit.value(QStringLiteral("insert")).toString().count(QLatin1Char('\n')), 3);
        QCOMPARE(edit.value(QStringLiteral("from")).toInt(), 0);
    }

    void tidyingRealignsButNeverLosesContent_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("unaligned") << QStringLiteral("| a | bbb |\n|---|---|\n| 1 | 2 |") << true;
        // An open code span swallows the pipes after it, so the aligned text would read differently.
        QTest::newRow("an open code span") << QStringLiteral("| a | b |\n|---|---|\n| `x | 2 |") << false;
    }
    void tidyingRealignsButNeverLosesContent() {
        QFETCH(QString, table);
        QFETCH(bool, rewritten);
        Rig rig;
        rig.load(table + QStringLiteral("\n\nafter"), {4, 0});
        // Typing in the table, then the caret leaves it.
        rig.changed(changes({change(4, 4, QString())}));
        // Two breaks follow the table, so size + 3 is one letter into "after", clearly outside it.
        rig.page->post({{QStringLiteral("type"), QStringLiteral("selection")},
                        {QStringLiteral("doc"), 1},
                        {QStringLiteral("selection"), QJsonArray{table.size() + 3, table.size() + 3}}});
        // Tidying waits for the event loop, so without this the first row would find no edit yet.
        QCoreApplication::processEvents();
        QCOMPARE(rig.applied().size(), rewritten ? 1 : 0);
    }

    void anAnswerOfThePopoverChangesOnlyTheAddress() {
        Rig rig;
        // The caret is inside the word "site". The address takes 11 to 17 and the closing bracket
        // is at 17, so the edit has to leave the rest of the link alone.
        rig.load(QStringLiteral("see [site](old.md) here"), {8, 0});
        rig.editor->perform(NoteCommand::link);
        QVERIFY(rig.editor->linkPopover());
        // The popover already exists at this point, and the page is now asked where the link is
        // drawn. Its answer has to come before the field is read.
        rig.page->answer(QStringLiteral("return brin.rect(from, to)"),
                         QJsonObject{{QStringLiteral("x"), 4},
                                     {QStringLiteral("y"), 2},
                                     {QStringLiteral("width"), 60},
                                     {QStringLiteral("height"), 18}});
        QCOMPARE(rig.editor->linkPopover()->field()->text(), QStringLiteral("old.md"));
        rig.editor->linkPopover()->finish(QStringLiteral("new.md"));
        const QJsonObject edit = rig.applied().value(0);
        QCOMPARE(edit.value(QStringLiteral("from")).toInt(), 11);
        QCOMPARE(edit.value(QStringLiteral("to")).toInt(), 17);
        QCOMPARE(edit.value(QStringLiteral("insert")).toString(), QStringLiteral("new.md"));
        // The new address also has six characters and ends at 17, so 18 puts the caret just after
        // the closing bracket.
        QCOMPARE(edit.value(QStringLiteral("anchor")).toInt(), 18);
    }

    void theAddressOfTypedText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("address");
        QTest::newRow("spaces only") << QStringLiteral("   ") << QString();
        // A raw space would break the address of a Markdown link, so it is written as %20.
        QTest::newRow("space inside")
            << QStringLiteral("https://a.org/x y") << QStringLiteral("https://a.org/x%20y");
        // A closing bracket without a partner would end the Markdown link early, so it is encoded.
        // The paired ones in the next row can stay as they are.
        QTest::newRow("unpaired") << QStringLiteral("https://a.org/x)")
                                  << QStringLiteral("https://a.org/x%29");
        QTest::newRow("paired") << QStringLiteral("https://a.org/(x)") << QStringLiteral("https://a.org/(x)");
        // The scheme is recognised whatever its case. Otherwise the @ would make this look like a
        // bare mail address and get a second "mailto:".
        QTest::newRow("mailto in capitals")
            << QStringLiteral("MAILTO:Ann@a.org") << QStringLiteral("MAILTO:Ann@a.org");
        QTest::newRow("note file") << QStringLiteral("My note.md") << QStringLiteral("My%20note.md");
        QTest::newRow("mail address") << QStringLiteral("ann@a.org") << QStringLiteral("mailto:ann@a.org");
        QTest::newRow("a site") << QStringLiteral("example.org") << QStringLiteral("https://example.org");
        QTest::newRow("one word") << QStringLiteral("word") << QStringLiteral("word");
    }
    void theAddressOfTypedText() {
        QFETCH(QString, typed);
        QFETCH(QString, address);
        QCOMPARE(LinkPopover::address(typed), address);
    }

    void aTickedTaskMovesAfterAMoment() {
        Rig rig;
        // The text already has the tick, as the message reports a toggle that was made. The caret
        // at 26 is inside "end", below the list.
        rig.load(QStringLiteral("- [x] a\n- [ ] b\n- [ ] c\n\nend"), {26, 0});
        rig.page->post({{QStringLiteral("type"), QStringLiteral("toggled")},
                        {QStringLiteral("doc"), 1},
                        {QStringLiteral("lineFrom"), 0},
                        {QStringLiteral("checked"), true}});
        // The move comes after 0.35 seconds, so it is checked just before that time and again at
        // it.
        rig.clock.advance(0.34);
        QVERIFY(rig.applied().isEmpty());
        rig.clock.advance(0.01);
        const QJsonObject edit = rig.applied().value(0);
        QCOMPARE(edit.value(QStringLiteral("insert")).toString(),
                 QStringLiteral("- [ ] b\n- [ ] c\n- [x] a"));
        // Each task takes 8 characters with its break, so as the third line the moved one runs
        // from 16 to 23, counted in the text after the move.
        QCOMPARE(edit.value(QStringLiteral("moved")).toArray(), (QJsonArray{16, 23}));
        QCOMPARE(edit.value(QStringLiteral("glide")), QJsonValue(true));
        QCOMPARE(edit.value(QStringLiteral("scroll")), QJsonValue(false));
        QCOMPARE(edit.value(QStringLiteral("anchor")).toInt(), 26); // the caret elsewhere stays
    }

    void anUntickedOrSwitchedTaskStays() {
        Rig rig;
        rig.load(QStringLiteral("- [x] a\n- [ ] b"));
        rig.page->post({{QStringLiteral("type"), QStringLiteral("toggled")},
                        {QStringLiteral("doc"), 1},
                        {QStringLiteral("lineFrom"), 0},
                        {QStringLiteral("checked"), false}});
        rig.page->post({{QStringLiteral("type"), QStringLiteral("toggled")},
                        {QStringLiteral("doc"), 1},
                        {QStringLiteral("lineFrom"), 0},
                        {QStringLiteral("checked"), true}});
        // The same text is loaded again on purpose: the new document number calls off the waiting
        // move, though the line would still fit.
        rig.load(QStringLiteral("- [x] a\n- [ ] b"));
        rig.clock.advance(1);
        QVERIFY(rig.applied().isEmpty());
    }

    void anEndedPageReloadsWithABackOff() {
        Rig rig;
        rig.load(QStringLiteral("note\r\ntext"), {2, 0});
        // The first two ends reload without a wait, then the wait doubles from 2 to 16, and the
        // last is 30 and not 32.
        const QList<double> delays{0, 0, 2, 4, 8, 16, 30};
        for (const double delay : delays) {
            const int loads = rig.page->loads;
            rig.page->end();
            QVERIFY(!rig.editor->isReady());
            if (delay > 0) {
                // Stopping just short of the delay shows that the reload does not come early. The
                // short step after it then reaches the due time.
                rig.clock.advance(delay - 0.01);
                QCOMPARE(rig.page->loads, loads);
                rig.clock.advance(0.01);
            } else {
                // A delay of 0 still goes through the clock, so it has to be advanced, if by
                // nothing, for the reload to run.
                rig.clock.advance(0);
            }
            QCOMPARE(rig.page->loads, loads + 1);
            // Without this the editor would stay not ready, and the isReady() check of the next
            // round would prove nothing.
            rig.page->post({{QStringLiteral("type"), QStringLiteral("ready")}});
        }
        // After seven ends the text and its line break style are still there, since they are kept
        // by the editor and sent to each new page.
        QCOMPARE(rig.editor->text(), QStringLiteral("note\ntext"));
        QCOMPARE(rig.editor->lineBreak(), QStringLiteral("\r\n"));
        QCOMPARE(rig.page->calls.last().arguments.value(QStringLiteral("text")).toString(),
                 QStringLiteral("note\ntext"));
        // A quiet minute starts the count again.
        rig.clock.advance(60);
        const int loads = rig.page->loads;
        rig.page->end();
        rig.clock.advance(0);
        QCOMPARE(rig.page->loads, loads + 1);
    }

    void linksReachOnlyTheHost() {
        Rig rig;
        QStringList opened;
        connect(rig.editor.get(), &NoteEditor::openLinkRequested, this,
                [&](const QString& url) { opened.append(url); });
        // An empty address and one that is not text emit no signal, so the third is the sole entry
        // in the list and arrives unchanged.
        rig.page->post(
            {{QStringLiteral("type"), QStringLiteral("openURL")}, {QStringLiteral("url"), QString()}});
        rig.page->post({{QStringLiteral("type"), QStringLiteral("openURL")}, {QStringLiteral("url"), 4}});
        rig.page->post({{QStringLiteral("type"), QStringLiteral("openURL")},
                        {QStringLiteral("url"), QStringLiteral("javascript:alert(1)")}});
        // What opens, and after which question, is the host's decision.
        QCOMPARE(opened, QStringList{QStringLiteral("javascript:alert(1)")});
    }

    void theWordsAreAScriptLiteral() {
        const QString script = NoteEditor::wordsScript();
        // QJsonObject keeps its keys sorted, so "columnOptions" comes first whatever order the
        // words were added in. A new word that sorts before it would change this start.
        QVERIFY(script.startsWith(QLatin1String("window.brinWords = {\"columnOptions\":")));
        QVERIFY(script.endsWith(QLatin1String("};")));
        // A word added to or taken from the page's list has to be counted here as well.
        QCOMPARE(NoteEditor::pageWords().size(), 26);
        // The names in braces are still in place, so the words are passed on before any numbers
        // are filled in.
        QCOMPARE(NoteEditor::pageWords().value(QStringLiteral("matchOf")).toString(),
                 QStringLiteral("{current} of {total}"));
    }
};

// The moc include below is needed because this Q_OBJECT class is defined in a .cpp file and not in
// a header. It has to come after the class, whose full definition it uses.
BRINDLET_TEST(TestNoteEditor)
#include "tst_NoteEditor.moc"
