/*
 * Changes pages and columns through the manager, its menus, its form and the question about links
 * to other apps. Most tests set up columns, make a change and then check every place it may reach:
 * the stored columns, the shown columns, the web data stores and the shell's events. Refused
 * changes get the same checks, because a refusal has to leave all of that as it was. Menu items
 * are triggered by position, so the order of titles checked in the menu test also matters to the
 * tests that trigger them.
 */
#include "PagesFixture.h"
#include "TestRegistry.h"
#include "app/Pages/AppLinkQuestion.h"
#include "app/Pages/PageForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

using namespace brindlet;
using namespace brindlet::test;
using namespace Qt::StringLiterals;

namespace {

// The host is the id without its first two characters: p-a becomes a.example.com.
PageEntry named(const QString& id) {
    return page(id, id.mid(2) + u".example.com"_s);
}

// Builds the id under which a page column is shown from its settings id, so a test can name a
// column without holding it, even one that is gone.
ColumnID panelID(const QString& column) {
    return ColumnID(PageColumn::columnPrefix + column);
}

// Separators become a dash, so one list comparison covers the items, their order and their
// grouping.
QStringList titles(const QMenu& menu) {
    QStringList titles;
    for (const QAction* item : menu.actions())
        titles.append(item->isSeparator() ? u"-"_s : item->text());
    return titles;
}

// A well-formed web address that is 20 characters over the limit, the length of the part in front.
// It can therefore be refused only for its length.
QString tooLong() {
    return u"https://example.com/"_s + QString(PageEntry::maximumAddressLength, u'a');
}

// The form is looked up among the top-level windows because the calls that open it hand nothing
// back here. Hidden forms are passed over, so null means that no form is open to the user.
PageForm* openForm() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<PageForm*>(widget); form && form->isVisible())
            return form;
    return nullptr;
}

} // namespace

class TestPageEditing : public QObject {
    Q_OBJECT

private slots:
    void addedPageIsShownInAColumnOfItsOwn() {
        Pages pages;
        // The spaces, tab and line break around both texts must be gone from the stored page.
        const auto added = pages.manager.addPage(u"  example.com \n"_s, u" Mail\t"_s, false);
        QVERIFY(added);
        const QRegularExpression format(u"^[pc]-[0-9a-f]{8}$"_s);
        QVERIFY(format.match(added->id).hasMatch());
        // The new column holds the new page alone, with that page selected and window resizing on.
        QCOMPARE(added->pages.size(), 1);
        const PageEntry entry = added->pages.first();
        QVERIFY(format.match(entry.id).hasMatch());
        QCOMPARE(entry.address, u"example.com"_s);
        QCOMPARE(entry.name, u"Mail"_s);
        QVERIFY(entry.resizesWindow);
        QCOMPARE(added->selected, entry.id);
        // The returned column has to equal the stored one, so callers can use it without reading
        // the settings again.
        QCOMPARE(pages.settings.value(Setting::pageColumns()), QList<PageColumn>{*added});
        QCOMPARE(pages.shown, QList<ColumnID>{added->columnID()});
        QCOMPARE(pages.shell.events, QStringList{u"pages.added"_s});
        // The same address may be added twice; the second page gets a column with an id of its
        // own.
        QVERIFY(pages.manager.addPage(u"example.com"_s, {}, false)->id != added->id);
    }

    // Each row fails for one reason: a space in the host, a 65th column where 64 are the limit, or
    // an address beyond the greatest length.
    void refusedAddChangesNothing_data() {
        QTest::addColumn<int>("present");
        QTest::addColumn<QString>("address");
        QTest::newRow("not an address") << 0 << u"exa mple.com"_s;
        QTest::newRow("64 columns") << 64 << u"example.com"_s;
        QTest::newRow("address too long") << 0 << tooLong();
    }
    void refusedAddChangesNothing() {
        QFETCH(int, present);
        QFETCH(QString, address);
        Pages pages;
        QList<PageColumn> columns;
        for (int i = 0; i < present; ++i)
            columns.append(PageColumn(u"c-%1"_s.arg(i), {named(u"p-%1"_s.arg(i))}));
        pages.settings.set(Setting::pageColumns(), columns);
        // Starts with a column shown, so a wrongly added or dropped one would be noticed.
        pages.shown = {ColumnID::files};
        QCOMPARE(pages.manager.addPage(address, {}, false), std::nullopt);
        QCOMPARE(pages.settings.value(Setting::pageColumns()), columns);
        QCOMPARE(pages.shown, QList<ColumnID>{ColumnID::files});
        QVERIFY(pages.shell.events.isEmpty());
    }

    // A page added to a group joins that column and becomes its selected page. The group is hidden
    // at the start and must stay so; the columns are only refreshed, once.
    void addingToAGroupKeepsItsVisibility() {
        Pages pages;
        pages.setColumns({{named(u"p-1"_s)}});
        const auto group = pages.manager.addPage(u"other.org"_s, {}, true, u"c-1"_s);
        QVERIFY(group);
        QCOMPARE(group->pages.size(), 2);
        QCOMPARE(group->selected, group->pages.last().id);
        QVERIFY(group->pages.last().ownSignIn);
        QVERIFY(pages.shown.isEmpty());
        QCOMPARE(pages.refreshes, 1);
        QCOMPARE(pages.shell.events, QStringList{u"pages.addedToGroup"_s});

        QList<PageEntry> full;
        for (int i = 0; i < PageColumn::maximumPages; ++i)
            full.append(named(u"p-%1"_s.arg(i)));
        // A full group takes no further page.
        pages.setColumns({full});
        QCOMPARE(pages.manager.addPage(u"other.org"_s, {}, false, u"c-1"_s), std::nullopt);
        // An unknown group is refused as well, and the page does not end up in a new column
        // instead.
        QCOMPARE(pages.manager.addPage(u"other.org"_s, {}, false, u"c-9"_s), std::nullopt);
        QCOMPARE(pages.settings.value(Setting::pageColumns()).first().pages, full);
    }

    // An empty optional for own sign-in means that the setting is left alone. The last three
    // columns say whether the edit is stored, whether the live view survives and what happens to
    // the web data stores.
    void editing_data() {
        QTest::addColumn<bool>("ownBefore");
        QTest::addColumn<QString>("address");
        QTest::addColumn<std::optional<bool>>("own");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("viewKept");
        QTest::addColumn<QStringList>("storeRecord");
        // The record left when the store that belongs to p-1 alone is removed, here for the empty
        // profile id.
        const QString ownStore =
            u"remove "_s + InMemoryWebStoreData::name(PageManager::dataStoreID(u"p-1"_s, {}));
        // Address and sign-in stay the same, so the page keeps running under its new name.
        QTest::newRow("name only") << false << u"a.example.com"_s << std::optional(false) << true << true
                                   << QStringList();
        QTest::newRow("address") << false << u"b.example.com"_s << std::optional<bool>() << true << false
                                 << QStringList();
        // Without its own sign-in the page no longer uses its own store, so that store is removed.
        // The view goes too, as it was made for that store.
        QTest::newRow("own sign-in off")
            << true << u"a.example.com"_s << std::optional(false) << true << false << QStringList{ownStore};
        // Turning it on replaces the view but removes nothing.
        QTest::newRow("own sign-in on")
            << false << u"a.example.com"_s << std::optional(true) << true << false << QStringList();
        // The edit would also turn own sign-in off. Since the address is refused, neither the
        // store nor the view may be touched, so the check has to come before any removal.
        QTest::newRow("refused: nothing goes")
            << true << tooLong() << std::optional(false) << false << true << QStringList();
        QTest::newRow("not an address")
            << false << u"a b"_s << std::optional(false) << false << true << QStringList();
    }
    void editing() {
        QFETCH(bool, ownBefore);
        QFETCH(QString, address);
        QFETCH(std::optional<bool>, own);
        QFETCH(bool, stored);
        QFETCH(bool, viewKept);
        QFETCH(QStringList, storeRecord);
        // Test mode keeps real web pages from loading.
        Pages pages(true);
        const PageEntry before = page(u"p-1"_s, u"a.example.com"_s, ownBefore);
        pages.setColumns({{before}});
        // The page's own store is present in every row, so a removal that should not happen would
        // show in the record.
        pages.stores.stores = {PageManager::dataStoreID(u"p-1"_s, {})};
        // The view has to exist before the edit, or there would be nothing to keep or replace.
        PageView* view = &pages.view(before);

        QCOMPARE(pages.manager.editPage(u"p-1"_s, address, u"Renamed"_s, own), stored);
        const PageEntry after = *pages.manager.page(u"p-1"_s);
        // Every stored row changes at least the name, so the page is equal to its former self
        // exactly when the edit was refused.
        QCOMPARE(after == before, !stored);
        if (stored) {
            QCOMPARE(after.name, u"Renamed"_s);
            QCOMPARE(after.ownSignIn, own.value_or(ownBefore));
        }
        // The old pointer is only compared and not followed, because the edit may have ended that
        // view.
        QCOMPARE(pages.manager.liveView(u"p-1"_s) == view, viewKept);
        QCOMPARE(pages.stores.record, storeRecord);
    }

    void removingColumnsAndPages() {
        Pages pages;
        pages.setColumns({{named(u"p-1"_s)}, {named(u"p-2"_s), named(u"p-3"_s), named(u"p-4"_s)}});
        // Only the column about to go is shown. Removing it would leave no column at all, so the
        // files column takes its place.
        pages.shown = {panelID(u"c-1"_s)};
        pages.manager.removeColumn(u"c-1"_s);
        QCOMPARE(pages.shown, QList<ColumnID>{ColumnID::files});
        QCOMPARE(pages.settings.value(Setting::pageColumns()).size(), 1);

        pages.manager.removeColumn(u"c-9"_s);
        QCOMPARE(pages.shell.events, (QStringList{u"pages.removed"_s, u"pages.removed"_s}));

        QList<PageColumn> columns = pages.settings.value(Setting::pageColumns());
        // The selected page is the one removed next, so the selection must move. It goes to the
        // first page left, p-2, and not to the neighbour p-4.
        columns.first().selected = u"p-3"_s;
        pages.settings.set(Setting::pageColumns(), columns);
        pages.manager.removePage(u"p-3"_s);
        const PageColumn group = pages.settings.value(Setting::pageColumns()).first();
        QCOMPARE(group.pages, (QList<PageEntry>{named(u"p-2"_s), named(u"p-4"_s)}));
        QCOMPARE(group.selected, u"p-2"_s);
    }

    // Follows visibility through grouping, ungrouping and rearranging: pages that were on show
    // must not vanish into a hidden column.
    void groupingFollowsWhatWasShown() {
        Pages pages;
        pages.setColumns(
            {{named(u"p-1"_s)}, {named(u"p-2"_s), named(u"p-3"_s), named(u"p-4"_s)}, {named(u"p-5"_s)}});
        pages.shown = {panelID(u"c-1"_s)};
        // The shown c-1 merges into the hidden c-2, which is shown from then on in its place.
        pages.manager.group(u"c-1"_s, u"c-2"_s);
        QCOMPARE(pages.shown, QList<ColumnID>{panelID(u"c-2"_s)});
        QCOMPARE(pages.shell.events, QStringList{u"pages.grouped"_s});

        // The group's first page keeps the hidden group's place; the others are shown.
        pages.shown = {ColumnID::files};
        // The group now has four pages. Each gets a column, and with c-3 behind them that makes
        // five.
        pages.manager.ungroup(u"c-2"_s);
        const QList<PageColumn> columns = pages.settings.value(Setting::pageColumns());
        QCOMPARE(columns.size(), 5);
        QCOMPARE(pages.shown, (QList<ColumnID>{ColumnID::files, columns[1].columnID(), columns[2].columnID(),
                                               columns[3].columnID()}));
        // The first page's column keeps the id c-2, and so stays hidden as the group was.
        QCOMPARE(columns[0].id, u"c-2"_s);

        // A page moved from a shown column into a hidden group shows the group.
        QList<PageColumn> arranged = columns;
        // The page is copied into c-3 before its old column is removed. The removal shifts c-3
        // from place 4 to place 3, which is why the check below uses 3.
        arranged[4].pages.append(arranged[1].pages);
        arranged.removeAt(1);
        pages.manager.arrange(arranged);
        QVERIFY(pages.shown.contains(arranged[3].columnID()));
        QVERIFY(!pages.shown.contains(panelID(u"c-2"_s)));
    }

    // Two pages and nineteen make 21, one more than a group may hold. The refusal leaves columns,
    // visibility and events as they were.
    void groupBeyondTwentyPagesIsRefused() {
        Pages pages;
        QList<PageEntry> nineteen;
        for (int i = 0; i < 19; ++i)
            nineteen.append(named(u"p-%1"_s.arg(i)));
        pages.setColumns({{named(u"p-a"_s), named(u"p-b"_s)}, nineteen});
        pages.shown = {panelID(u"c-1"_s)};
        const QList<PageColumn> before = pages.settings.value(Setting::pageColumns());
        pages.manager.group(u"c-1"_s, u"c-2"_s);
        QCOMPARE(pages.settings.value(Setting::pageColumns()), before);
        QCOMPARE(pages.shown, QList<ColumnID>{panelID(u"c-1"_s)});
        QVERIFY(pages.shell.events.isEmpty());

        const std::unique_ptr<QMenu> menu = pages.manager.sidebarMenu(u"c-1"_s);
        // Item 4 is the Group With submenu. It still lists the column that would overflow, but
        // disabled.
        const QMenu* groupWith = menu->actions().at(4)->menu();
        QVERIFY(groupWith);
        QVERIFY(!groupWith->actions().first()->isEnabled());
    }

    void smallMoves() {
        Pages pages;
        pages.setColumns({{named(u"p-1"_s)}, {named(u"p-2"_s)}, {named(u"p-3"_s)}});
        // The column is already in that place, so nothing is recorded.
        pages.manager.moveColumn(2, 2);
        QVERIFY(pages.shell.events.isEmpty());
        pages.manager.moveColumn(0, 9);
        QCOMPARE(pages.shell.events, QStringList{u"pages.reordered"_s});
        pages.manager.moveColumn(0, 2);
        QCOMPARE(pages.settings.value(Setting::pageColumns()).last().id, u"c-1"_s);

        // Emptied so that the next comparison covers only the two calls below. The unknown p-9
        // leaves no event.
        pages.shell.events.clear();
        pages.manager.setResizesWindow(u"p-9"_s, false);
        pages.manager.setResizesWindow(u"p-2"_s, false);
        QVERIFY(!pages.manager.page(u"p-2"_s)->resizesWindow);
        QCOMPARE(pages.shell.events, QStringList{u"pages.resizesWindow"_s});

        pages.manager.openInBrowser(named(u"p-1"_s), true);
        pages.view(named(u"p-2"_s)).current = QUrl(u"https://2.example.com/inbox"_s);
        pages.manager.openInBrowser(named(u"p-2"_s), true);
        QCOMPARE(pages.handOff.opened(),
                 (QStringList{u"open: https://1.example.com"_s, u"open: https://2.example.com/inbox"_s}));
    }

    // Group With needs a second column and Ungroup needs a group, so the single page has neither.
    // A shared sign-in is named by its site and ends in an ellipsis because a question follows; a
    // page with its own sign-in is named by its name and has none. An address without a host has
    // no site to name, so the page's name stands in.
    void sidebarMenu_data() {
        QTest::addColumn<QList<QList<PageEntry>>>("columns");
        QTest::addColumn<QStringList>("titles");
        const PageEntry own = {u"p-9"_s, u"https://mail.example.co.uk/inbox"_s, u"Mail"_s, true, true};
        QTest::newRow("single") << QList<QList<PageEntry>>{{named(u"p-1"_s)}}
                                << QStringList{
                                       u"Open in Browser"_s,          u"Reload Icon"_s, u"Edit…"_s,
                                       u"Sign Out of example.com…"_s, u"-"_s,           u"Remove Page"_s};
        QTest::newRow("group, own sign-in")
            << QList<QList<PageEntry>>{{own, named(u"p-1"_s)}, {named(u"p-2"_s)}}
            << QStringList{u"Open in Browser"_s, u"Reload Icon"_s, u"Edit…"_s, u"Sign Out of Mail"_s,
                           u"Group With"_s,      u"Ungroup"_s,     u"-"_s,     u"Remove Group"_s};
        QTest::newRow("no host") << QList<QList<PageEntry>>{{{u"p-3"_s, u"data:text/html,hi"_s, u"Hi"_s,
                                                              false, true}}}
                                 << QStringList{u"Open in Browser"_s, u"Reload Icon"_s, u"Edit…"_s,
                                                u"Sign Out of Hi…"_s, u"-"_s,           u"Remove Page"_s};
    }
    void sidebarMenu() {
        QFETCH(QList<QList<PageEntry>>, columns);
        QFETCH(QStringList, titles);
        Pages pages;
        pages.setColumns(columns);
        const std::unique_ptr<QMenu> menu = pages.manager.sidebarMenu(u"c-1"_s);
        QVERIFY(menu);
        // The fetched list hides the helper of the same name, so the helper is called with its
        // scope.
        QCOMPARE(::titles(*menu), titles);
        // Columns are numbered from 1, so c-0 does not exist and gets no menu.
        QVERIFY(!pages.manager.sidebarMenu(u"c-0"_s));
    }

    void signOutAsksUnlessOwn() {
        Pages pages;
        pages.setColumns({{named(u"p-1"_s)}});
        // The second button declines here. Only one answer is scripted, so the next question gets
        // the fake's default, which goes ahead.
        pages.dialogs.scriptedResponses = {Dialogs::secondButton};
        // Item 3 is Sign Out. The temporary menu lives until the end of the statement, long enough
        // for the trigger to run.
        pages.manager.sidebarMenu(u"c-1"_s)->actions().at(3)->trigger();
        QCOMPARE(pages.dialogs.recorded(), QStringList{u"alert: Sign out of example.com?"_s});
        QVERIFY(pages.stores.record.isEmpty());

        pages.manager.sidebarMenu(u"c-1"_s)->actions().at(3)->trigger();
        // The page shares the default store, so the data of the whole site example.com is cleared
        // there, not just that of its own host.
        QCOMPARE(pages.stores.record, QStringList{u"site default example.com"_s});

        pages.setColumns({{page(u"p-2"_s, u"example.com"_s, true)}});
        pages.manager.sidebarMenu(u"c-1"_s)->actions().at(3)->trigger();
        // Still the two questions from before: a page with its own sign-in is signed out without
        // asking.
        QCOMPARE(pages.dialogs.recorded().size(), 2);
    }

    // Goes through one form for adding and one for editing. A refused save names its reason and
    // leaves the form open with what was typed.
    void formSavesOrSaysWhy() {
        Pages pages;
        QWidget anchor;
        pages.manager.showAddForm(&anchor, std::nullopt);
        PageForm* form = openForm();
        QVERIFY(form);
        // The address field is still empty, which is not a web address.
        form->saveClicked();
        QCOMPARE(form->problem()->text(), PageForm::notAWebAddress());
        form->addressField()->setText(tooLong());
        // This address reads as one but is too long to be kept, so the message is a different one.
        form->saveClicked();
        QCOMPARE(form->problem()->text(), PageForm::notKept());
        QVERIFY(form->grab().save(brindlet::test::artifactsPath(u"page-form.png"_s)));
        form->addressField()->setText(u"example.com"_s);
        form->ownSignIn()->setChecked(true);
        // Return in the field saves just as the button does.
        QTest::keyClick(form->addressField(), Qt::Key_Return);
        // Closing may need the event loop, so this waits. The form pointer must not be used again
        // until a new form is found.
        QTRY_VERIFY(!openForm());
        const QList<PageColumn> columns = pages.settings.value(Setting::pageColumns());
        QCOMPARE(columns.size(), 1);
        QVERIFY(columns.first().pages.first().ownSignIn);

        // A refused change keeps the page, its data and the form.
        const PageEntry entry = columns.first().pages.first();
        pages.manager.showEditForm(entry, &anchor);
        form = openForm();
        QCOMPARE(form->addressField()->text(), u"example.com"_s);
        QVERIFY(form->ownSignIn()->isChecked());
        form->addressField()->setText(tooLong());
        // A saved edit would now remove the page's own store. The empty record below shows that
        // the refusal came first.
        form->ownSignIn()->setChecked(false);
        form->saveClicked();
        QCOMPARE(form->problem()->text(), PageForm::notSaved());
        QCOMPARE(*pages.manager.page(entry.id), entry);
        QVERIFY(pages.stores.record.isEmpty());
        // Escape closes the form without saving, even though its fields were changed.
        QTest::keyClick(form, Qt::Key_Escape);
        QTRY_VERIFY(!openForm());
        QCOMPARE(*pages.manager.page(entry.id), entry);
    }

    // The second button opens the link and the first cancels. A tick counts only together with
    // opening, and only where the checkbox is offered: a cancelled question stores nothing, and a
    // frame gets no checkbox at all.
    void appLinkQuestion_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("mayAllowAlways");
        QTest::addColumn<int>("response");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("checkbox");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<int>("allowed");
        const QString zoom = u"zoommtg://zoom.us/join?confno=1"_s;
        const QString question = u"app.example.com wants to open “%1” in another app."_s.arg(zoom);
        QTest::newRow("open and always")
            << zoom << u"https://app.example.com/x"_s << true << Dialogs::secondButton << true << question
            << u"Always allow this site to open Zoom"_s << true << 1;
        QTest::newRow("cancel while ticked")
            << zoom << u"https://app.example.com/x"_s << true << Dialogs::firstButton << true << question
            << u"Always allow this site to open Zoom"_s << false << 0;
        QTest::newRow("from a frame") << zoom << u"https://app.example.com/x"_s << false
                                      << Dialogs::secondButton << true << question << QString() << true << 0;
        // The link has 330 characters, and the question shows the first 200. A blank page has no
        // host, so the text says This page, and there is no site to allow for good even though the
        // caller permits it.
        const QString longLink = u"zoommtg://zoom.us/join?confno="_s + QString(300, u'1');
        QTest::newRow("no host, long link")
            << longLink << u"about:blank"_s << true << Dialogs::secondButton << false
            << u"This page wants to open “%1” in another app."_s.arg(longLink.left(200)) << QString() << true
            << 0;
    }
    void appLinkQuestion() {
        QFETCH(QString, target);
        QFETCH(QString, page);
        QFETCH(bool, mayAllowAlways);
        QFETCH(int, response);
        QFETCH(bool, tick);
        QFETCH(QString, text);
        QFETCH(QString, checkbox);
        QFETCH(bool, opened);
        QFETCH(int, allowed);
        Pages pages;
        // The function gives the name of the app for a scheme, or nothing when no app is known for
        // it.
        AppLinkQuestion question({pages.settings, pages.dialogs, pages.shell, [](const QString& scheme) {
                                      return scheme == u"zoommtg" ? std::optional(u"Zoom"_s) : std::nullopt;
                                  }});
        // Answers for two questions, since the same link is asked about twice below.
        pages.dialogs.scriptedResponses = {response, response};
        pages.dialogs.scriptedChecks = {tick, tick};
        const QSet<QString> web{u"http"_s, u"https"_s};
        QCOMPARE(question.ask(QUrl(target), QUrl(page), mayAllowAlways, web), opened);
        QCOMPARE(pages.dialogs.lastAlert->informativeText, text);
        // An alert without a checkbox compares as an empty text, which is how the rows express it.
        QCOMPARE(pages.dialogs.lastAlert->checkboxTitle.value_or(QString()), checkbox);
        QCOMPARE(pages.settings.value(Setting::pagesAllowedAppLinks()).size(), allowed);
        // Asking again must not store the site a second time: the count stays at 1 where it was
        // allowed, and at 0 elsewhere.
        question.ask(QUrl(target), QUrl(page), mayAllowAlways, web);
        QCOMPARE(pages.settings.value(Setting::pagesAllowedAppLinks()).size(), allowed);
    }
};

BRINDLET_TEST(TestPageEditing)
#include "tst_PageEditing.moc"
