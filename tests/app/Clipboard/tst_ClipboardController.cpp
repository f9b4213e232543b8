/*
 * Exercises the controller behind the clipboard column: tabs, header buttons, menus, drops,
 * dialogs, undo, search and the notice about a damaged history. A test sets up clips or settings
 * in a ClipFixture, acts through the controller, and compares what the controller answers with
 * what the service's history holds and the column shows. Loading a history and searching a large
 * one finish later, so those results are awaited with the QTRY macros, while the rest is read
 * right after the call. One test builds its own service, because it needs a different pasteboard.
 */
#include "TestRegistry.h"

#include "ClipFixture.h"
#include "TestFiles.h"
#include "app/Clipboard/ClipDetailView.h"
#include "app/Clipboard/ClipListView.h"
#include "app/Clipboard/ClipboardColumnView.h"
#include "app/Look/Theme.h"
#include "core/Clipboard/HistoryDocument.h"
#include "core/Settings/Setting.h"
#include "platform/HandOff/InMemoryHandOff.h"
#include "platform/Language/AppLanguage.h"
#include "platform/Pasteboard/WriteOnlyPasteboard.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTranslator>

using namespace brindlet;
using namespace brindlet::test;
using namespace Qt::StringLiterals;

namespace {

// Flattens a menu to one list that can be compared in a single check: a separator becomes a dash,
// and an entry that opens a submenu gets an arrow after its text.
QStringList titles(QMenu& menu) {
    QStringList titles;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            titles.append(u"-"_s);
        else
            titles.append(action->menu() ? action->text() + u" ▸"_s : action->text());
    }
    return titles;
}

QStringList ids(const QList<Clip>& clips) {
    QStringList ids;
    for (const Clip& clip : clips)
        ids.append(clip.id);
    return ids;
}

// The returned info only points to the caller's data, which therefore has to outlive it.
DraggingInfo dragOf(const QString& id, QMimeData& data) {
    data.setData(QString::fromLatin1(ClipListView::clipType), id.toUtf8());
    DraggingInfo info;
    info.mimeData = &data;
    return info;
}

} // namespace

class TestClipboardController : public QObject {
    Q_OBJECT

private slots:
    // A history found emptied or cut short (a machine that stopped while its disk was full) is set
    // aside whole; what still reads whole in a document of ours comes back, and the column says how
    // much and where the rest went until the notice is clicked. The next start has nothing to say.
    void aDamagedHistoryIsSetAsideAndSaid_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("favorites");
        QTest::newRow("empty") << QByteArray() << u"The clipboard history could not be read."_s
                               << QStringList();
        // The text breaks off inside the first clip, so not one clip reads whole and nothing comes
        // back.
        QTest::newRow("cut short") << QByteArray(
                                          "{\"clips\":[{\"id\":\"0F8A2C11-5D3E-4A9B-8C7D-112233445566\",\"te")
                                   << u"The clipboard history could not be read."_s << QStringList();
        Clip kept = makeClip(u"0F8A2C11-5D3E-4A9B-8C7D-000000000001"_s, u"kept clip"_s, ClipKind::text, 60);
        kept.favorited = kept.used;
        // Older, so it comes after the favourite in the document.
        const Clip cut =
            makeClip(u"0F8A2C11-5D3E-4A9B-8C7D-000000000002"_s, u"cut clip"_s, ClipKind::text, 120);
        const ClipHistory history({cut, kept}, 100, false);
        // Cutting at the text of the second clip leaves the first one complete, so exactly the
        // favourite is recovered. The cut relies on the order in the document, not on the order in
        // which the clips are passed in.
        const QByteArray whole = *HistoryDocument::encoded(history.json());
        QTest::newRow("ours, cut mid-clip") << whole.left(whole.indexOf("cut clip"))
                                            << u"History damaged: 1 clip recovered"_s << QStringList{kept.id};
    }
    void aDamagedHistoryIsSetAsideAndSaid() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, title);
        QFETCH(QStringList, favorites);
        // Has to stand before the fixture, whose loading logs the warning. Qt Test also fails a
        // test whose announced message does not come, so this doubles as the check that the
        // warning is written.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("set aside as history\\.damaged-"));
        // The fixture hands its folder to this function before the service reads it, which is how
        // the damaged file gets in place.
        ClipFixture f([&](const QString& folder) { QVERIFY(writeFile(folder + "/history.json", stored)); });
        QTRY_VERIFY(f.service->setAside());
        // Copied out now, because the click further down clears setAside().
        const QString setAside = f.service->setAside()->name;
        // The set-aside file holds the very bytes that were stored, including those nobody could
        // read.
        QCOMPARE(readFile(f.dir.filePath(setAside)), stored);
        f.controller->selectTab(u"favorites"_s);
        QTRY_COMPARE(ids(f.controller->columnView()->listView()->clips()), favorites);

        auto* warning = f.controller->columnView()->findChild<QPushButton*>(u"clipboard.saveWarning"_s);
        QVERIFY(warning);
        QTRY_VERIFY(warning->isVisibleTo(f.controller->columnView()));
        // The notice itself says where the damaged file lies now.
        f.controller->columnView()->resize(1600, 300);
        QCOMPARE(warning->text(), title + u"\nSet aside as "_s + f.dir.filePath(setAside));
        QVERIFY(warning->toolTip().contains(setAside));
        if (!favorites.isEmpty()) {
            f.controller->columnView()->resize(320, 300);
            QVERIFY(
                f.controller->columnView()->grab().save(artifactsPath(u"clipboard-recovered-notice.png"_s)));
        }
        QVERIFY(warning->toolTip().contains(favorites.isEmpty() ? u"No clips"_s : u"1 clip was recovered"_s));

        // The click dismisses the notice for good: the service forgets the set-aside file and
        // reports no problem with saving either.
        warning->click();
        QTRY_VERIFY(!warning->isVisibleTo(f.controller->columnView()));
        QVERIFY(!f.service->setAside());
        QVERIFY(!f.service->saveProblem());

        // A second fixture on a copy of the folder plays the next start. The damaged file is
        // copied along, and its mere presence must not bring the notice back.
        ClipFixture next([&](const QString& folder) {
            for (const QString& name : QDir(f.dir.path()).entryList(QDir::Files))
                QVERIFY(QFile::copy(f.dir.filePath(name), folder + u'/' + name));
        });
        next.controller->selectTab(u"favorites"_s);
        QTRY_COMPARE(ids(next.controller->columnView()->listView()->clips()), favorites);
        QVERIFY(!next.service->setAside());
        auto* nextWarning =
            next.controller->columnView()->findChild<QPushButton*>(u"clipboard.saveWarning"_s);
        QVERIFY(!nextWarning->isVisibleTo(next.controller->columnView()));
    }

    // At the largest text the notice still names the set-aside file whole, however narrow the
    // column: its folder goes first, then the name is broken after a dash, never cut. Its first
    // line wraps, never cut either.
    void theSetAsideFileShowsWholeAtLargerText_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("stored");
        const Clip kept =
            makeClip(u"0F8A2C11-5D3E-4A9B-8C7D-000000000001"_s, u"kept clip"_s, ClipKind::text, 1200);
        // The oldest, so that it comes last in the document and is the one cut.
        QList<Clip> clips{kept};
        // Twelve newer clips, aged 120 to 780, stand before the one aged 1200, so the cut leaves
        // twelve whole. The number is padded to two digits to keep the ids at full length: 2 gives
        // 02.
        for (int i = 2; i < 14; ++i)
            clips.prepend(makeClip(u"0F8A2C11-5D3E-4A9B-8C7D-0000000000%1"_s.arg(i, 2, 10, QLatin1Char('0')),
                                   u"clip %1"_s.arg(i), ClipKind::text, 60 * i));
        const QByteArray whole = *HistoryDocument::encoded(ClipHistory(clips, 100, false).json());
        const QByteArray cut = whole.left(whole.indexOf("kept clip"));
        QTest::newRow("English, unreadable") << u"en"_s << QByteArray("{");
        QTest::newRow("German, unreadable") << u"de"_s << QByteArray("{");
        QTest::newRow("English, clips recovered") << u"en"_s << cut;
        QTest::newRow("German, clips recovered") << u"de"_s << cut;
    }
    void theSetAsideFileShowsWholeAtLargerText() {
        QFETCH(QString, language);
        QFETCH(QByteArray, stored);
        QTemporaryDir preferences;
        // The temporary folder keeps the language preferences of the account running the test out
        // of it.
        const std::unique_ptr<QTranslator> translator = AppLanguage(preferences.path()).translator(language);
        if (language != u"en"_s)
            QVERIFY(translator && QCoreApplication::installTranslator(translator.get()));
        const double scale = Theme::textScale();
        // Declared after the translator and therefore run before it is destroyed. Language and
        // text scale are shared by the whole program and would otherwise carry over into later
        // tests.
        const auto restore = qScopeGuard([&] {
            if (translator)
                QCoreApplication::removeTranslator(translator.get());
            Theme::setTextScale(scale);
        });
        // Language and scale are set before the fixture builds the column, so its texts and fonts
        // start out with both.
        Theme::setTextScale(1.3);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("set aside as history\\.damaged-"));
        ClipFixture f([&](const QString& folder) { QVERIFY(writeFile(folder + "/history.json", stored)); });
        QTRY_VERIFY(f.service->setAside());
        const QString name = f.service->setAside()->name;
        const int recovered = int(f.service->setAside()->recovered);
        // Built with the controller's own translation context, so the expected title follows the
        // language under test. The count also chooses the plural form.
        const QString title =
            recovered == 0
                ? ClipboardController::tr("The clipboard history could not be read.")
                : ClipboardController::tr("History damaged: %n clips recovered", nullptr, recovered);
        ClipboardColumnView* view = f.controller->columnView();
        auto* warning = view->findChild<QPushButton*>(u"clipboard.saveWarning"_s);
        QTRY_VERIFY(warning->isVisibleTo(view));
        // Shown, so that each width is laid out at once.
        view->show();
        const QFontMetrics metrics(warning->font());
        // 370: one of five columns side by side on a screen 1920 wide.
        for (const int width : {240, 320, 370, 480}) {
            view->resize(width, 400);
            const QStringList lines = warning->text().split(u'\n');
            // The file name may be broken after a dash with nothing added, so joining the lines
            // without a separator restores it. The title wraps at spaces, so the next check joins
            // with a space.
            QVERIFY2(lines.join(QString()).contains(name), qPrintable(warning->text()));
            QVERIFY2(lines.join(u' ').startsWith(title), qPrintable(warning->text()));
            for (const QString& line : lines)
                QVERIFY2(metrics.horizontalAdvance(line) <= warning->width(), qPrintable(line));
            // Each line has to fit the width, and all of them together the height: three lines
            // with a spacing of 20 need a button at least 60 pixels high.
            QVERIFY2(lines.size() * metrics.lineSpacing() <= warning->height(), qPrintable(warning->text()));
        }
        view->resize(370, 400);
        QVERIFY(view->grab().save(artifactsPath(u"clipboard-set-aside-larger-%1-%2.png"_s.arg(
            language, recovered ? u"recovered"_s : u"unread"_s))));
    }

    void tabsNameTheListsAndAStaleChoiceReadsAsHistory() {
        ClipFixture f;
        const auto list = f.service->history().addList(u"Work"_s);
        QVERIFY(list);
        const QList<HeaderTab> tabs = f.controller->tabs();
        QCOMPARE(tabs.size(), 3);
        QCOMPARE(tabs.at(0), (HeaderTab{u"history"_s, u"History"_s, u"clock"_s, u"Everything you copied"_s}));
        QCOMPARE(tabs.at(1), (HeaderTab{u"favorites"_s, u"Favorites"_s, u"star"_s, u"Clips you keep"_s}));
        // The tab of a list uses the id of the list as its own, which is what lets selection,
        // drops and moves address the list directly. Its name serves as the tool tip too.
        QCOMPARE(tabs.at(2), (HeaderTab{list->id, u"Work"_s, u"list.bullet"_s, u"Work"_s}));
        // An id with no list behind it reads as history, but the stored value stays as it is:
        // reading the selection does not write the setting.
        f.settings.set(Setting::clipboardSelectedTab(), u"gone"_s);
        QCOMPARE(f.controller->selectedTab(), u"history"_s);
        QCOMPARE(f.settings.value(Setting::clipboardSelectedTab()), u"gone"_s);
    }

    void selectingTheOpenTabTogglesTheDetail() {
        ClipFixture f;
        f.add({makeClip(u"a"_s, u"first"_s)});
        // History is selected from the start, so the first choice already opens the detail, the
        // second closes it and the third opens it again. Moving to another tab closes it and
        // stores the new tab.
        f.controller->selectTab(u"history"_s);
        QVERIFY(f.controller->showsDetail());
        QVERIFY(f.controller->columnView()->detailView()->isVisibleTo(f.controller->columnView()));
        f.controller->selectTab(u"history"_s);
        QVERIFY(!f.controller->showsDetail());
        f.controller->selectTab(u"history"_s);
        f.controller->selectTab(u"favorites"_s);
        QVERIFY(!f.controller->showsDetail());
        QCOMPARE(f.settings.value(Setting::clipboardSelectedTab()), u"favorites"_s);
    }

    void stateTexts_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("withClip");
        QTest::addColumn<QString>("expected");
        QTest::newRow("spaces only, empty tab")
            << u"favorites"_s << u"   "_s << 100 << false << u"No matches"_s;
        QTest::newRow("favourites") << u"favorites"_s << QString() << 100 << false
                                    << u"No favorites yet. Click a clip’s star, or + to make one."_s;
        QTest::newRow("history off, empty")
            << u"history"_s << QString() << 0 << false << u"The history is off (Settings → Clipboard)."_s;
        // A limit of 0 turns the history off but does not remove kept clips. With one of them
        // listed there is nothing to explain, so no state text is expected.
        QTest::newRow("history off, kept clip") << u"history"_s << QString() << 0 << true << QString();
        QTest::newRow("nothing copied") << u"history"_s << QString() << 100 << false
                                        << u"Nothing copied yet. Everything you copy shows here."_s;
        QTest::newRow("no match") << u"history"_s << u"zebra"_s << 100 << true << u"No matches"_s;
    }
    void stateTexts() {
        QFETCH(QString, tab);
        QFETCH(QString, search);
        QFETCH(int, limit);
        QFETCH(bool, withClip);
        QFETCH(QString, expected);
        ClipFixture f;
        if (withClip) {
            Clip kept = makeClip(u"k"_s, u"kept text"_s);
            // Being a favourite is what lets the clip outlast the limit of 0 set below.
            kept.favorited = kept.used;
            f.add({kept});
        }
        f.service->history().setLimit(limit);
        f.settings.set(Setting::clipboardSelectedTab(), tab);
        f.controller->setSearchText(search);
        // Brings the list and the label up to date with the new limit, tab and search before
        // either is read.
        f.controller->refresh();
        const auto shown =
            f.controller->emptyMessage(f.controller->columnView()->listView()->clips().isEmpty());
        // The controller's answer and the label are compared separately, because the label could
        // hold on to an older text.
        QCOMPARE(shown.value_or(QString()), expected);
        QCOMPARE(f.controller->columnView()->stateLabel()->text(), expected);
    }

    void thePillFollowsKeeping_data() {
        QTest::addColumn<bool>("paused");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<bool>("tinted");
        // Only the normal state goes without a tint; paused and off both stand out. The dot is
        // there in each of the three.
        QTest::newRow("keeping") << false << 100 << u"Keeping"_s << false;
        QTest::newRow("paused") << true << 100 << u"Paused"_s << true;
        QTest::newRow("off") << false << 0 << u"Off"_s << true;
    }
    void thePillFollowsKeeping() {
        QFETCH(bool, paused);
        QFETCH(int, limit);
        QFETCH(QString, pill);
        QFETCH(bool, tinted);
        ClipFixture f;
        f.service->history().setLimit(limit);
        f.service->setPaused(paused);
        const QList<HeaderButton> buttons = f.controller->buttons();
        QCOMPARE(buttons.first().id, u"clipboard.status"_s);
        QCOMPARE(buttons.first().pill->text, pill);
        QCOMPARE(buttons.first().pill->tint.has_value(), tinted);
        QVERIFY(buttons.first().pill->dot.has_value());
    }

    // Where the desktop shows no other application's copies, the empty history says so.
    void captureOffOnThisDesktop() {
        // Put together by hand to pass in a WriteOnlyPasteboard. Locals are destroyed in reverse
        // order, so the controller goes before the service, and the service before the pasteboard,
        // clock and settings it was given.
        QTemporaryDir dir;
        ManualClock clock;
        ServiceTrace trace;
        SettingsStore settings(SettingsDocument(), nullptr, clock);
        WriteOnlyPasteboard pasteboard;
        ScriptedDialogs dialogs;
        ClipboardService service({trace, settings, clock, pasteboard, nullptr, nullptr, {}, false},
                                 std::make_unique<ClipStore>(dir.path()));
        service.start();
        QTRY_VERIFY(service.isLoaded());
        ClipboardController column({service, settings, dialogs, nullptr, nullptr, nullptr, {}});
        // The argument says that the list is empty; the answer is then the notice about capture
        // and not the usual hint that nothing was copied yet.
        QCOMPARE(column.emptyMessage(true), u"Capture is off on this desktop"_s);
    }

    void revealAndAddButtonsFollowTheSettingAndTab() {
        ClipFixture f;
        f.settings.set(Setting::clipboardHideClips(), true);
        QStringList shown;
        for (const HeaderButton& button : f.controller->buttons())
            shown.append(button.id);
        // On the history tab there is no button for a new favourite; the reveal button is there
        // because hiding is on.
        QCOMPARE(shown, (QStringList{u"clipboard.status"_s, u"clipboard.reveal"_s}));
        // Runs the button the way the header would. The buttons are asked for anew afterwards,
        // since the title depends on the state the click has just changed.
        std::get<HeaderButton::Action>(f.controller->buttons().at(1).kind).run(nullptr);
        QVERIFY(f.controller->revealsAll());
        QCOMPARE(f.controller->buttons().at(1).title, u"Hide Clips"_s);
        // Revealing overrides the setting without changing it: clipboardHideClips is still on
        // here, and yet the list no longer hides.
        QVERIFY(!f.controller->columnView()->listView()->hides());
        f.settings.set(Setting::clipboardHideClips(), false);
        f.settings.set(Setting::clipboardSelectedTab(), u"favorites"_s);
        QCOMPARE(f.controller->buttons().last().id, u"clipboard.newFavorite"_s);
    }

    void dropsOnTabs() {
        ClipFixture f;
        const auto work = f.service->history().addList(u"Work"_s);
        Clip favourite = makeClip(u"fav"_s, u"kept"_s);
        favourite.favorited = favourite.used;
        f.add({makeClip(u"loose"_s, u"loose"_s), favourite});
        QMimeData data;
        const DraggingInfo fav = dragOf(u"fav"_s, data);
        // A kept clip can be dropped neither on the history nor on the tab that holds it already,
        // and the drop itself refuses just as the preview does. Only another list accepts it, as a
        // move.
        QCOMPARE(f.controller->tabDropOperation(fav, u"history"_s), Qt::IgnoreAction);
        QCOMPARE(f.controller->tabDropOperation(fav, u"favorites"_s), Qt::IgnoreAction);
        QVERIFY(!f.controller->dropOnTab(fav, u"favorites"_s));
        QCOMPARE(f.controller->tabDropOperation(fav, work->id), Qt::MoveAction);
        QVERIFY(f.controller->dropOnTab(fav, work->id));
        QCOMPARE(f.service->history().clip(u"fav"_s)->keptIn(), work->id);
        QMimeData unknown;
        // The id in the drag is looked up in the history, so a drag of a clip that is not there is
        // ignored.
        QCOMPARE(f.controller->tabDropOperation(dragOf(u"nothing"_s, unknown), work->id), Qt::IgnoreAction);
    }

    void movingATabCountsTheHistoryTab() {
        ClipFixture f;
        const auto a = f.service->history().addList(u"A"_s);
        const auto b = f.service->history().addList(u"B"_s);
        // Tab positions count the history tab, positions in lists() do not, so tab 1 is list 0. B
        // lands before the favorites list, which gives B, favorites, A.
        f.controller->moveTab(b->id, 1);
        QCOMPARE(f.service->history().lists().at(0).id, b->id);
        // The target is the final position: tab 3 is list 2, and the order becomes favorites, A,
        // B.
        f.controller->moveTab(b->id, 3);
        QCOMPARE(f.service->history().lists().at(2).id, b->id);
        QCOMPARE(f.service->history().lists().at(1).id, a->id);
    }

    void clipMenusAndHoverActions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("rich text") << u"Bold words"_s << int(ClipKind::richText)
                                   << QStringList{u"Copy"_s, u"Copy Without Formatting"_s,
                                                  u"-"_s,    u"Add to Favorites"_s,
                                                  u"-"_s,    u"Delete"_s}
                                   << QStringList{u"plain"_s};
        QTest::newRow("plain text") << u"words"_s << int(ClipKind::text)
                                    << QStringList{u"Copy"_s, u"-"_s, u"Add to Favorites"_s, u"-"_s,
                                                   u"Delete"_s}
                                    << QStringList{};
        // The text is already in the upper-case form, so the menu does not offer that form again,
        // though the hover actions still include it. FF, 57 and 33 are 255, 87 and 51; lightness
        // is (255 + 51) / 2 / 255 = 60%, and the hue 60 × (87 − 51) / 204 = 10.6, rounded to 11.
        QTest::newRow("upper-case hex")
            << u"#FF5733"_s << int(ClipKind::text)
            << QStringList{u"Copy"_s,  u"Copy as rgb(255, 87, 51)"_s, u"Copy as hsl(11, 100%, 60%)"_s,
                           u"-"_s,     u"Add to Favorites"_s,         u"-"_s,
                           u"Delete"_s}
            << QStringList{u"hex"_s, u"rgb"_s, u"hsl"_s};
        QTest::newRow("lower-case hex") << u"#ff5733"_s << int(ClipKind::text)
                                        << QStringList{u"Copy"_s,
                                                       u"Copy as #FF5733"_s,
                                                       u"Copy as rgb(255, 87, 51)"_s,
                                                       u"Copy as hsl(11, 100%, 60%)"_s,
                                                       u"-"_s,
                                                       u"Add to Favorites"_s,
                                                       u"-"_s,
                                                       u"Delete"_s}
                                        << QStringList{u"hex"_s, u"rgb"_s, u"hsl"_s};
        QTest::newRow("web link") << u"https://example.org/a"_s << int(ClipKind::link)
                                  << QStringList{u"Copy"_s, u"Open Link"_s, u"-"_s, u"Add to Favorites"_s,
                                                 u"-"_s,    u"Delete"_s}
                                  << QStringList{};
        // The kind alone does not earn an entry for opening: the address is checked as well, so a
        // link edited to point to a file can only be copied.
        QTest::newRow("edited link to a file")
            << u"file:///etc/passwd"_s << int(ClipKind::link)
            << QStringList{u"Copy"_s, u"-"_s, u"Add to Favorites"_s, u"-"_s, u"Delete"_s} << QStringList{};
    }
    void clipMenusAndHoverActions() {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QStringList, menu);
        QFETCH(QStringList, actions);
        ClipFixture f;
        const Clip clip = makeClip(u"c"_s, text, ClipKind(kind));
        f.add({clip});
        auto shown = f.controller->clipMenu(u"c"_s);
        QCOMPARE(titles(*shown), menu);
        QStringList actionIDs;
        for (const ClipRowAction& action : f.controller->copyActions(clip))
            actionIDs.append(action.id);
        QCOMPARE(actionIDs, actions);
        // An unknown id gives an empty menu, not a null one, so callers can use the result without
        // a check.
        QVERIFY(f.controller->clipMenu(u"none"_s)->isEmpty());
    }

    void keptClipMenusOfferTheLists() {
        ClipFixture f;
        Clip favourite = makeClip(u"fav"_s, u"kept"_s);
        favourite.favorited = favourite.used;
        f.add({makeClip(u"loose"_s, u"loose"_s), favourite});
        // While favorites is the only list there is nowhere to move the clip, so no submenu
        // appears. Adding a second list brings it, as a move for a kept clip and as an addition
        // for a loose one.
        QCOMPARE(
            titles(*f.controller->clipMenu(u"fav"_s)),
            (QStringList{u"Copy"_s, u"-"_s, u"Remove from Favorites"_s, u"Name…"_s, u"-"_s, u"Delete"_s}));
        f.service->history().addList(u"Work"_s);
        QCOMPARE(titles(*f.controller->clipMenu(u"fav"_s)),
                 (QStringList{u"Copy"_s, u"-"_s, u"Remove from Favorites"_s, u"Move to ▸"_s, u"Name…"_s,
                              u"-"_s, u"Delete"_s}));
        QCOMPARE(titles(*f.controller->clipMenu(u"loose"_s)),
                 (QStringList{u"Copy"_s, u"-"_s, u"Add to Favorites"_s, u"Add to ▸"_s, u"-"_s, u"Delete"_s}));
    }

    void openLinkOpensOnlyWebAndMailLinks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << u"https://example.org/x"_s << true;
        QTest::newRow("mailto") << u"mailto:someone@example.org"_s << true;
        QTest::newRow("file") << u"file:///home/someone/.ssh/id_rsa"_s << false;
        QTest::newRow("other scheme") << u"smb://server/share"_s << false;
        // The scheme alone is not enough: this address has a path but no host, and it is refused.
        QTest::newRow("http without host") << u"http:/path"_s << false;
    }
    void openLinkOpensOnlyWebAndMailLinks() {
        QFETCH(QString, text);
        QFETCH(bool, opens);
        ClipFixture f;
        InMemoryHandOff handOff;
        ClipboardController column({*f.service, f.settings, f.dialogs, nullptr, &handOff, nullptr, {}});
        column.openLink(text);
        // The hand-off records what it was asked to open, so an empty list proves that a refused
        // link never reached the desktop.
        QCOMPARE(handOff.opened(), opens ? QStringList{u"open: "_s + text} : QStringList{});
    }

    void listDialogsWithScriptedAnswers() {
        ClipFixture f;
        // The answer is scripted before the call, since the dialog is answered from this list. The
        // spaces around the name are trimmed, and the new list becomes the selected tab.
        f.dialogs.scriptedTexts = {u"  Recipes  "_s};
        f.controller->askNewList();
        QCOMPARE(f.service->history().lists().size(), 2);
        // A copy, so the id can still be used after the list is removed. The size of 2 above
        // counts the favorites list.
        const ClipList list = f.service->history().lists().last();
        QCOMPARE(list.name, u"Recipes"_s);
        QCOMPARE(f.controller->selectedTab(), list.id);

        // No text means the dialog was cancelled, and the old name stays.
        f.dialogs.scriptedTexts = {std::nullopt};
        f.controller->askRenameList(list.id);
        QCOMPARE(f.service->history().list(list.id)->name, u"Recipes"_s);

        Clip inList = makeClip(u"r"_s, u"flour"_s);
        inList.favorited = inList.used;
        inList.list = list.id;
        f.add({inList});
        // The second button backs out and the list stays; the first one, scripted further down,
        // deletes it.
        f.dialogs.scriptedResponses = {Dialogs::secondButton};
        f.controller->confirmRemoveList(list.id);
        QVERIFY(f.service->history().list(list.id));
        QCOMPARE(f.dialogs.alerts.last().message, u"Delete the list “Recipes”?"_s);
        QCOMPARE(f.dialogs.alerts.last().informativeText, u"Its 1 clips go to Favorites."_s);
        f.dialogs.scriptedResponses = {Dialogs::firstButton};
        f.controller->confirmRemoveList(list.id);
        QVERIFY(!f.service->history().list(list.id));
        // The removed list was the selected tab, so the selection falls back to favorites. Its
        // clip goes there too and is not deleted with the list.
        QCOMPARE(f.controller->selectedTab(), u"favorites"_s);
        QCOMPARE(f.service->history().clip(u"r"_s)->keptIn(), u"favorites"_s);
    }

    void twentyOneDeletionsKeepTwentyForUndo() {
        ClipFixture f;
        QList<Clip> clips;
        for (int i = 0; i < 21; ++i)
            clips.append(makeClip(u"c%1"_s.arg(i), u"clip %1"_s.arg(i), ClipKind::text, 100 - i));
        f.add(clips);
        for (int i = 0; i < 21; ++i)
            f.controller->deleteClip(u"c%1"_s.arg(i));
        // The oldest deletion drops out at the twenty-first: c0 is gone for good and c1 becomes
        // the first that can be undone.
        QCOMPARE(f.controller->deleted().size(), 20);
        QCOMPARE(f.controller->deleted().first().id, u"c1"_s);
        QVERIFY(f.service->history().clips().isEmpty());
        // One undo more than there are deletions, which must do nothing. Undo takes the latest
        // first, so c20 returns first and c1 last.
        for (int i = 0; i < 21; ++i)
            f.controller->undo();
        QCOMPARE(f.service->history().clips().size(), 20);
        QVERIFY(!f.service->history().clip(u"c0"_s));
        QCOMPARE(f.controller->redoable().size(), 20);

        // Redo takes back the latest undo, the one that restored c1, and puts c1 at the end of the
        // deletions again.
        f.controller->redo();
        QVERIFY(!f.service->history().clip(u"c1"_s));
        QCOMPARE(f.controller->deleted().last().id, u"c1"_s);
        // A new deletion empties the redo list, because the undone steps no longer follow from the
        // present history.
        f.controller->deleteClip(u"c2"_s);
        QVERIFY(f.controller->redoable().isEmpty());
        f.controller->forgetDeleted();
        QVERIFY(f.controller->deleted().isEmpty());
    }

    void deletingAConcealedClipCannotBeUndone() {
        ClipFixture f;
        Clip secret = makeClip(u"s"_s, u"hunter2"_s);
        secret.isConcealed = true;
        f.add({makeClip(u"a"_s, u"before"_s, ClipKind::text, 10), secret});
        f.controller->deleteClip(u"a"_s);
        f.controller->deleteClip(u"s"_s);
        // The concealed clip is not kept for undo, so its text does not linger after the deletion.
        // The next undo therefore skips it and restores the clip deleted before it.
        QCOMPARE(ids(f.controller->deleted()), QStringList{u"a"_s});
        f.controller->undo();
        QVERIFY(f.service->history().clip(u"a"_s));
        QVERIFY(!f.service->history().clip(u"s"_s));
    }

    // Up to 524,288 bytes of text are searched at once; more go to another thread, and a result
    // that arrives after a newer refresh is dropped.
    void largeSearchesRunInTheBackground() {
        ClipFixture f;
        const QString big(200'000, u'a');
        f.add({makeClip(u"a"_s, big + u"needle"_s, ClipKind::text, 30),
               makeClip(u"b"_s, big, ClipKind::text, 20),
               makeClip(u"c"_s, QString(124'288, u'b') + u" needle"_s, ClipKind::text, 10)});
        // Only the first 200,000 characters of a clip count, so the word at the end of clip a adds
        // nothing: 200,000 + 200,000 + 124,295 is 524,295, seven over the limit.
        QCOMPARE(f.service->history().searchSize(std::nullopt), 524'288 + 7);
        // Seven letters fewer bring the total to exactly 524,288, the largest size still searched
        // at once.
        f.service->history().edit(u"c"_s, QString(124'288 - 7, u'b') + u" needle"_s, u"c2"_s);
        QCOMPARE(f.service->history().searchSize(std::nullopt), 524'288);
        ClipListView* list = f.controller->columnView()->listView();
        f.controller->setSearchText(u"needle"_s);
        f.controller->refresh();
        QVERIFY(!f.controller->isSearching());
        // Clip a holds the word as well, but past its first 200,000 characters, so only c is
        // found. An edited clip keeps its id.
        QCOMPARE(ids(list->clips()), QStringList{u"c"_s});

        // One byte more than before, 524,289, is enough to send the search to another thread.
        f.service->history().edit(u"c"_s, QString(124'288 - 6, u'b') + u" needle"_s, u"c3"_s);
        f.controller->setSearchText(u"bbb needle"_s);
        f.controller->refresh();
        QVERIFY(f.controller->isSearching());
        // A typed letter: the first search's result must never show.
        f.controller->setSearchText(u"bbb needlex"_s);
        f.controller->refresh();
        QVERIFY(f.controller->isSearching());
        QTRY_VERIFY(!f.controller->isSearching());
        // The first search would have found c, the second finds nothing. An empty list thus shows
        // that the late result was dropped and did not overwrite the newer one.
        QVERIFY(list->clips().isEmpty());
        QCOMPARE(f.controller->columnView()->stateLabel()->text(), u"No matches"_s);
    }
};

BRINDLET_TEST(TestClipboardController)
#include "tst_ClipboardController.moc"
