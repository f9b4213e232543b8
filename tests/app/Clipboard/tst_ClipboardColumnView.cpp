/*
 * Drives the clipboard column, its detail view and the form for a new favourite by resizing,
 * typing and clicking, and reads the outcome from their widgets and signals. The column comes from
 * the fixture's controller, so a typed search passes through the controller before the list shows
 * it; the detail view and the form are mostly built on their own. Geometry tests call layoutNow()
 * after each resize, because they read positions at once from a view that was not shown. The last
 * test leaves screenshots to look at and checks little else.
 */
#include "TestRegistry.h"

#include "ClipFixture.h"
#include "app/Clipboard/ClipDetailView.h"
#include "app/Clipboard/ClipListView.h"
#include "app/Clipboard/ClipTableView.h"
#include "app/Clipboard/ClipboardColumnView.h"
#include "app/Clipboard/NewFavoriteForm.h"
#include "core/Settings/Setting.h"
#include "platform/Headless/Headless.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace brindlet;
using namespace brindlet::test;
using namespace Qt::StringLiterals;

namespace {

// A failed QVERIFY returns from this helper only: the test is marked as failed, but the caller
// goes on and takes its other screenshots.
void saveShot(QWidget& widget, const QString& name) {
    QVERIFY(widget.grab().save(test::artifactsPath(name)));
}

} // namespace

class TestClipboardColumnView : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the first test, so headless mode is on before any view
    // of this class exists.
    void initTestCase() { Headless::setOn(true); }

    void searchFieldAndListPlaces_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("search");
        QTest::addColumn<int>("listTop");
        // The list starts below a margin of 6, a field 22 high and a gap of 6, at 34. The field
        // stays while at least 46 pixels remain under its bottom edge: a height of 74 keeps it, 73
        // drops it and the list moves up to 6.
        QTest::newRow("300 tall") << 300 << true << 6 + 22 + 6;
        QTest::newRow("just tall enough") << 6 + 22 + 46 << true << 34;
        QTest::newRow("too short for the search") << 6 + 22 + 45 << false << 6;
    }
    void searchFieldAndListPlaces() {
        QFETCH(int, height);
        QFETCH(bool, search);
        QFETCH(int, listTop);
        ClipFixture f;
        ClipboardColumnView* view = f.controller->columnView();
        view->resize(300, height);
        view->layoutNow();
        QCOMPARE(view->searchField()->isVisibleTo(view), search);
        if (search)
            QCOMPARE(view->searchField()->geometry(), QRect(8, 6, 284, 22));
        QCOMPARE(view->listView()->y(), listTop);
    }

    void theStateTextHidesWhenAWordDoesNotFit() {
        ClipFixture f;
        ClipboardColumnView* view = f.controller->columnView();
        view->resize(300, 300);
        view->layoutNow();
        // The fixture holds no clips, so the column has a state text to show. Its side margin
        // shrinks from 20 to 6 in a narrow column before the text is given up altogether at 50.
        QVERIFY(view->stateLabel()->isVisibleTo(view));
        QCOMPARE(view->stateLabel()->x(), 20);
        view->resize(100, 300);
        view->layoutNow();
        QCOMPARE(view->stateLabel()->x(), 6);
        view->resize(50, 300);
        view->layoutNow();
        QVERIFY(!view->stateLabel()->isVisibleTo(view));
    }

    void searchFieldKeys() {
        ClipFixture f;
        // The larger last argument makes the apple clip the older one. Only it contains the typed
        // letters, so the list goes from two clips to one and back.
        f.add({makeClip(u"a"_s, u"apple"_s, ClipKind::text, 10), makeClip(u"b"_s, u"banana"_s)});
        ClipboardColumnView* view = f.controller->columnView();
        view->resize(300, 300);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QLineEdit* search = view->searchField();
        search->setFocus();
        QTest::keyClicks(search, u"app"_s);
        QCOMPARE(f.controller->searchText(), u"app"_s);
        QCOMPARE(view->listView()->clips().size(), 1);
        // Escape empties the field and with it the search, so both clips return; Return then
        // selects the first row and hands the keyboard to the table.
        QTest::keyClick(search, Qt::Key_Escape);
        QVERIFY(search->text().isEmpty());
        QCOMPARE(view->listView()->clips().size(), 2);
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(view->listView()->selectedRow(), 0);
        // Focus may move only once events have run, hence the check that keeps trying.
        QTRY_VERIFY(view->listView()->tableView()->hasFocus());
    }

    void detailNotes_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("concealed");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("edit");
        QTest::newRow("short") << 12 << false << QStringList{u"12 characters"_s, u"from Editor"_s} << 12
                               << true;
        // Editing needs the whole text and a moderate length: 150,000 characters are shown whole
        // but cannot be edited, and of 250,000 only the first 200,000 are shown, which the note
        // admits.
        QTest::newRow("150,000") << 150'000 << false << QStringList{u"150000 characters"_s, u"from Editor"_s}
                                 << 150'000 << false;
        QTest::newRow("250,000") << 250'000 << false
                                 << QStringList{u"250000 characters"_s, u"showing the start"_s,
                                                u"from Editor"_s}
                                 << 200'000 << false;
        // The note of a concealed clip leaves out the character count, which would give away the
        // length of a password. The -1 tells the test to expect the placeholder instead of a text.
        QTest::newRow("concealed") << 12 << true << QStringList{u"concealed"_s, u"from Editor"_s} << -1
                                   << false;
    }
    void detailNotes() {
        QFETCH(int, length);
        QFETCH(bool, concealed);
        QFETCH(QStringList, parts);
        QFETCH(int, shown);
        QFETCH(bool, edit);
        ClipFixture f;
        Clip clip = makeClip(u"a"_s, QString(length, u'x'));
        clip.isConcealed = concealed;
        clip.sourceName = u"Editor"_s;
        ClipDetailView detail;
        detail.resize(300, 300);
        detail.show(*f.service, clip);
        QCOMPARE(detail.noteParts(), parts);
        if (shown >= 0)
            QCOMPARE(detail.textView()->toPlainText().size(), shown);
        else
            QVERIFY(detail.textView()->toPlainText().startsWith(u"•••••••• This clip is concealed"_s));
        QCOMPARE(detail.editButton()->isVisibleTo(&detail), edit);
    }

    void aPictureNoteAndAnEditThatSurvivesRefreshes() {
        ClipFixture f;
        ClipDetailView detail;
        detail.resize(300, 300);
        Clip picture = makeClip(u"p"_s, u"Image"_s, ClipKind::image);
        picture.imageSize = PixelSize{640, 480};
        picture.sourceName = u"Preview"_s;
        detail.show(*f.service, picture);
        // The extra parentheses keep the preprocessor from taking the commas inside the braces for
        // further macro arguments.
        QCOMPARE(detail.noteParts(), (QStringList{u"640 × 480 pixels"_s, u"from Preview"_s}));
        QCOMPARE(detail.note()->toolTip(), u"640 × 480 pixels · from Preview"_s);

        Clip text = makeClip(u"t"_s, u"draft"_s);
        detail.show(*f.service, text);
        detail.editClicked();
        detail.textView()->setPlainText(u"draft, edited"_s);
        // Showing the same clip again is what a refresh does. While an edit is open it must not
        // put the stored text back, or typing would be lost.
        detail.show(*f.service, text);
        QCOMPARE(detail.textView()->toPlainText(), u"draft, edited"_s);
        QString saved;
        // Sender and receiver live in one thread, so the lambda has run by the time saveClicked()
        // returns.
        connect(&detail, &ClipDetailView::saveRequested, &detail,
                [&](const QString&, const QString& edited) { saved = edited; });
        detail.saveClicked();
        QCOMPARE(saved, u"draft, edited"_s);
        // A clip that becomes concealed ends the edit; its text must not stay open in the editor.
        text.isConcealed = true;
        detail.editClicked();
        detail.show(*f.service, text);
        QVERIFY(!detail.isEditing());
    }

    void theNewFavoriteForm() {
        NewFavoriteForm form;
        // Two layers of optional: the outer one says whether finished was emitted, the inner one
        // whether the form was confirmed or cancelled. A confirmed result holds the text first and
        // then the name, which is itself optional.
        std::optional<NewFavoriteForm::Result> result;
        connect(&form, &NewFavoriteForm::finished, &form,
                [&](const NewFavoriteForm::Result& r) { result = r; });
        // A name of nothing but white space counts as no name, and an empty text is still
        // reported.
        form.nameField()->setText(u"  \t "_s);
        form.addClicked();
        QVERIFY(result && *result);
        QCOMPARE((*result)->first, QString());
        QVERIFY(!(*result)->second);

        NewFavoriteForm named;
        connect(&named, &NewFavoriteForm::finished, &named,
                [&](const NewFavoriteForm::Result& r) { result = r; });
        named.textView()->setPlainText(u"Kind regards,\nSam"_s);
        // The spaces around the name are trimmed, and Return in the name field confirms just as
        // the button does.
        named.nameField()->setText(u" Sign-off "_s);
        QTest::keyClick(named.nameField(), Qt::Key_Return);
        QCOMPARE((*result)->first, u"Kind regards,\nSam"_s);
        QCOMPARE((*result)->second, u"Sign-off"_s);

        NewFavoriteForm cancelled;
        connect(&cancelled, &NewFavoriteForm::finished, &cancelled,
                [&](const NewFavoriteForm::Result& r) { result = r; });
        QTest::keyClick(&cancelled, Qt::Key_Escape);
        // The value of the form before is still in result, so this check passes only if Escape
        // really emitted an empty one.
        QVERIFY(!*result);
    }

    void screenshots() {
        ClipFixture f;
        f.settings.set(Setting::clipboardHideClips(), false);
        // One clip for each look a row can have, with ages falling from 4000 to 5 so that their
        // order and the age texts vary.
        Clip text = makeClip(u"t"_s, u"Meeting notes: bring the quarterly figures and the new plan"_s,
                             ClipKind::text, 4000);
        text.sourceName = u"Text Editor"_s;
        Clip link = makeClip(u"l"_s, u"https://example.org/brindlet/docs"_s, ClipKind::link, 1800);
        link.sourceName = u"Web Browser"_s;
        Clip picture = makeClip(u"p"_s, u"Image 640 × 480"_s, ClipKind::image, 600);
        picture.imageSize = PixelSize{640, 480};
        Clip colour = makeClip(u"c"_s, u"#FF5733"_s, ClipKind::text, 300);
        Clip secret = makeClip(u"s"_s, u"hunter2"_s, ClipKind::text, 120);
        secret.isConcealed = true;
        secret.sourceName = u"Password Manager"_s;
        Clip favourite = makeClip(u"f"_s, u"Kind regards,\nSam"_s, ClipKind::text, 60);
        favourite.favorited = favourite.used;
        favourite.name = u"Sign-off"_s;
        Clip rich = makeClip(u"r"_s, u"Formatted quarterly summary"_s, ClipKind::richText, 5);
        f.add({text, link, picture, colour, secret, favourite, rich});
        ClipboardColumnView* view = f.controller->columnView();
        view->resize(340, 520);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        saveShot(*view, u"clipboard-column.png"_s);

        f.settings.set(Setting::clipboardHideClips(), true);
        saveShot(*view, u"clipboard-column-hidden.png"_s);
        f.settings.set(Setting::clipboardHideClips(), false);

        // History is the open tab already, so choosing it again opens the detail of a clip instead
        // of changing tabs.
        f.controller->selectTab(u"history"_s);
        QVERIFY(f.controller->showsDetail());
        saveShot(*view, u"clipboard-detail.png"_s);

        NewFavoriteForm form(view);
        form.setTitle(u"New Favorite"_s);
        form.textView()->setPlainText(u"Kind regards,\nSam"_s);
        form.nameField()->setText(u"Sign-off"_s);
        form.popUp(nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        saveShot(form, u"clipboard-new-favorite.png"_s);
    }
};

BRINDLET_TEST(TestClipboardColumnView)
#include "tst_ClipboardColumnView.moc"
