/*
 * Drives a page column's controller as the column header would: it asks for title, tabs, buttons
 * and menus, and presses what it gets. Changes made through the controller are checked in the
 * settings and in the shell's event list. A web view exists only once the column has been shown,
 * so tests that need one show the column first and then fetch the live view from the manager. They
 * set the fake view's state by hand and announce it, after which the column's body and header must
 * follow.
 */
#include "PagesFixture.h"
#include "TestRegistry.h"
#include "app/Columns/ColumnCardView.h"
#include "app/Kit/FillView.h"
#include "app/Pages/PageColumnController.h"
#include "app/Pages/PageColumnView.h"
#include "core/Text/Shortcuts.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

using namespace brindlet;
using namespace brindlet::test;
using namespace Qt::StringLiterals;

namespace {

// Drops the two-character prefix to make the host, so p-3 gets the address 3.example.com.
PageEntry named(const QString& id) {
    return page(id, id.mid(2) + u".example.com"_s);
}

// Holds one controller and a window to show it in. It refers to the manager, settings and shell of
// the Pages it is given, so that Pages must be declared first and live longer.
struct Column {
    explicit Column(Pages& pages, const QString& id = u"c-1"_s)
        : controller(std::make_shared<PageColumnController>(pages.manager, pages.settings, pages.shell, id)) {
        // Set after construction, so the count covers only updates asked for from here on.
        controller->headerNeedsUpdate = [this] { ++headerUpdates; };
    }
    // Puts the column in a shown window.
    void show() {
        // The width is odd on purpose of the arithmetic below: shares of 301 are not whole pixels,
        // so rounding shows up in the bar's width.
        window.resize(301, 400);
        // The view gets its parent before the window is shown, because Qt leaves a child added to
        // a visible window hidden until it is shown itself.
        controller->view()->setParent(&window);
        controller->view()->resize(301, 400);
        window.show();
    }
    QWidget window;
    std::shared_ptr<PageColumnController> controller;
    int headerUpdates = 0;
};

// Joins id, symbol and tooltip into one string per button, so a single comparison covers all three
// and the order of the buttons.
QStringList ids(const QList<HeaderButton>& buttons) {
    QStringList ids;
    for (const HeaderButton& button : buttons)
        ids.append(button.id + u' ' + button.symbol + u' ' + button.tooltip);
    return ids;
}

// Works only for buttons that hold an action; for another kind std::get throws.
void press(const HeaderButton& button) {
    std::get<HeaderButton::Action>(button.kind).run(nullptr);
}

} // namespace

// Tests that need state build their own Pages, so no settings, views or events carry over from one
// to the next. A slot ending in _data supplies the rows for the slot of the same name.
class TestPageColumnController : public QObject {
    Q_OBJECT

private slots:
    // The settings hold no page column at all, so c-9 cannot be found. Questions get an empty
    // answer or the plain title, and actions leave no event.
    void goneColumnAnswersNothing() {
        Pages pages;
        Column column(pages, u"c-9"_s);
        PageColumnController& gone = *column.controller;
        QCOMPARE(gone.title(), u"Page"_s);
        QVERIFY(gone.tabs().isEmpty());
        QCOMPARE(gone.selectedTab(), std::nullopt);
        QVERIFY(gone.buttons().isEmpty());
        QVERIFY(gone.headerMenuItems(true).isEmpty());
        QCOMPARE(gone.firstMovableTab(), std::nullopt);
        QVERIFY(!gone.newTabTitles());
        // Showing is what makes a live column create its view, so the count of zero below means
        // something only after this step.
        column.show();
        gone.selectTab(u"p-1"_s);
        gone.moveTab(u"p-1"_s, 0);
        QCOMPARE(pages.views.made, 0);
        QVERIFY(pages.shell.events.isEmpty());
    }

    void singlePageAndGroup() {
        Pages pages;
        pages.setColumns({{named(u"p-1"_s)}, {named(u"p-2"_s), named(u"p-3"_s), named(u"p-4"_s)}});
        Column single(pages);
        // A column with one page shows no tabs, so there is nothing to move and no button for a
        // new tab.
        QVERIFY(single.controller->tabs().isEmpty());
        QCOMPARE(single.controller->firstMovableTab(), std::nullopt);
        QVERIFY(!single.controller->newTabTitles());
        QCOMPARE(single.controller->title(), named(u"p-1"_s).displayName());
        QCOMPARE(single.controller->buttons().size(), 3);

        Column group(pages, u"c-2"_s);
        const QList<HeaderTab> tabs = group.controller->tabs();
        QCOMPARE(tabs.size(), 3);
        QCOMPARE(tabs[1],
                 (HeaderTab{u"p-3"_s, named(u"p-3"_s).displayName(), u"globe"_s, u"3.example.com"_s}));
        // Nothing has been chosen yet, so the first page of the group counts as selected.
        QCOMPARE(group.controller->selectedTab(), u"p-2"_s);
        QCOMPARE(group.controller->firstMovableTab(), 0);
        QCOMPARE(group.controller->newTabTitles()->button, u"Add a Page"_s);
        QCOMPARE(group.controller->newTabTitles()->menu, u"Add a Page…"_s);

        // Choosing the tab that is already selected must not count as a change, hence no event.
        group.controller->selectTab(u"p-2"_s);
        QVERIFY(pages.shell.events.isEmpty());
        group.controller->selectTab(u"p-3"_s);
        QCOMPARE(group.controller->selectedTab(), u"p-3"_s);
        QCOMPARE(pages.shell.events, QStringList{u"pages.tab"_s});

        // The group's order becomes p-4, p-2, p-3.
        group.controller->moveTab(u"p-4"_s, 0);
        QCOMPARE(pages.settings.value(Setting::pageColumns())[1].pages.first().id, u"p-4"_s);
        // p-1 belongs to the other column, so this controller ignores it and the list still holds
        // one move.
        group.controller->moveTab(u"p-1"_s, 0);
        QCOMPARE(pages.shell.events, (QStringList{u"pages.tab"_s, u"pages.tabMoved"_s}));

        // Titles alone are compared: p-3 is now the last page, yet Move Right is still listed.
        const std::unique_ptr<QMenu> menu = group.controller->menu(u"p-3"_s);
        QStringList titles;
        for (const QAction* item : menu->actions())
            titles.append(item->isSeparator() ? u"-"_s : item->text());
        QCOMPARE(titles, (QStringList{u"Move Left"_s, u"Move Right"_s, u"Move Out of Group"_s, u"-"_s,
                                      u"Open in Browser"_s, u"Edit…"_s, u"-"_s, u"Add a Page…"_s}));
        QVERIFY(!group.controller->menu(u"p-0"_s));
        // Item 2 is Move Out of Group. p-3 leaves for a column of its own, which takes the
        // settings from two columns to three.
        menu->actions().at(2)->trigger();
        QCOMPARE(pages.settings.value(Setting::pageColumns()).size(), 3);
    }

    void aHiddenColumnMakesNoView() {
        Pages pages;
        pages.setColumns({{named(u"p-1"_s)}});
        Column column(pages);
        // A refresh alone must not create a view, or hidden columns would load their pages.
        column.controller->refresh();
        QCOMPARE(pages.views.made, 0);
        column.show();
        QCOMPARE(pages.views.made, 1);
        // The column shows the manager's own live view for the page and not a second one.
        QCOMPARE(column.controller->columnView()->webView(), pages.manager.liveView(u"p-1"_s)->widget());
    }

    void buttonsFollowLoading() {
        Pages pages;
        pages.setColumns({{named(u"p-1"_s)}});
        Column column(pages);
        column.show();
        auto& view = static_cast<FakePageView&>(*pages.manager.liveView(u"p-1"_s));
        // These are plain fields of the fake, so setting them tells nobody; the column learns of
        // them through the signal below.
        view.loading = true;
        view.percent = 2;
        emit view.changed();
        QCOMPARE(ids(column.controller->buttons()),
                 (QStringList{u"page.back chevron.left Back"_s + Shortcuts::hint(u"pages.back"),
                              u"page.reload xmark Stop"_s,
                              u"page.browser safari Open this page in your browser"_s}));
        const PageColumnView& body = *column.controller->columnView();
        QVERIFY(body.progressBar()->isVisible());
        // The page is at 2 %, but the bar has a least width of 5 %: 301 × 0.05 is 15.05, which
        // gives 15.
        QCOMPARE(body.progressBar()->width(), 15); // 5 % of 301

        // The buttons are fetched anew for each press, since the same place holds Stop while
        // loading and Reload afterwards.
        press(column.controller->buttons()[1]);
        press(column.controller->buttons()[0]);
        // Skips the first request, which the view had recorded before any button was pressed.
        QCOMPARE(view.asked.mid(1), (QStringList{u"stop"_s, u"back"_s}));

        view.loading = false;
        emit view.changed();
        QVERIFY(!body.progressBar()->isVisible());
        QCOMPARE(column.controller->buttons()[1].symbol, u"arrow.clockwise"_s);
        press(column.controller->buttons()[1]);
        QCOMPARE(view.asked.last(), u"reload"_s);
        // Only that updates were asked for matters; their number is left open.
        QVERIFY(column.headerUpdates > 0);
    }

    // 2 % of 300 would be 6, so the least width of 5 % applies and gives 15. Half of 301 is 150.5
    // and becomes 151. A finished page fills the whole width.
    void barWidths_data() {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("bar");
        QTest::newRow("just started") << 0.02 << 300.0 << 15;
        QTest::newRow("half, rounded up") << 0.5 << 301.0 << 151;
        QTest::newRow("done") << 1.0 << 301.0 << 301;
    }
    // The width is worked out by a static function, so no column, window or page is needed.
    void barWidths() {
        QFETCH(double, progress);
        QFETCH(double, width);
        QFETCH(int, bar);
        QCOMPARE(PageColumnView::barWidth(progress, width), bar);
    }

    void errorHidesThePage() {
        Pages pages;
        pages.setColumns({{named(u"p-1"_s)}});
        Column column(pages);
        column.show();
        PageView& view = *pages.manager.liveView(u"p-1"_s);
        // The error is set directly on the view, so the manager has to be told before the column
        // can react.
        view.lastError = u"The host was not found."_s;
        pages.manager.notify(u"p-1"_s);
        const PageColumnView& body = *column.controller->columnView();
        QVERIFY(body.errorLabel()->isVisible());
        QCOMPARE(body.errorLabel()->text(), u"This page could not load.\nThe host was not found."_s);
        QVERIFY(!view.widget()->isVisible());
        // Clearing the error and notifying again must undo both changes: the label goes and the
        // page's widget comes back.
        view.lastError.reset();
        pages.manager.notify(u"p-1"_s);
        QVERIFY(!body.errorLabel()->isVisible());
        QVERIFY(view.widget()->isVisible());
    }

    // The page's name gives way to the current host only when the page has left its site.
    // mail.example.com and login.example.com share example.com, so Mail stays; login.other.org
    // does not and is shown without its path. When the stored address cannot be read there is
    // nothing to compare with, and Mail stays too.
    void titleShowsAnotherSite_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("title");
        QTest::newRow("other site") << u"mail.example.com"_s << u"https://login.other.org/x"_s
                                    << u"login.other.org"_s;
        QTest::newRow("same site") << u"mail.example.com"_s << u"https://login.example.com/x"_s << u"Mail"_s;
        QTest::newRow("no address") << u"not an address"_s << u"https://login.other.org/x"_s << u"Mail"_s;
    }
    void titleShowsAnotherSite() {
        QFETCH(QString, address);
        QFETCH(QString, now);
        QFETCH(QString, title);
        Pages pages;
        const PageEntry entry{u"p-1"_s, address, u"Mail"_s, false, true};
        pages.setColumns({{entry}});
        Column column(pages);
        // The column is not shown here; asking for the view makes one, and the title is read
        // straight from its current address.
        pages.view(entry).current = QUrl(now);
        QCOMPARE(column.controller->title(), title);
    }

    void resizeItemOnlyWhenFloating() {
        Pages pages;
        pages.setColumns({{named(u"p-1"_s)}});
        Column column(pages);
        QVERIFY(column.controller->headerMenuItems(false).isEmpty());
        // The caller owns the returned actions, which is why they are deleted at the end.
        const QList<QAction*> items = column.controller->headerMenuItems(true);
        QCOMPARE(items.size(), 1);
        QVERIFY(items.first()->isChecked());
        // The item starts ticked, so triggering it unticks it and the manager stores false for the
        // page.
        items.first()->trigger();
        QVERIFY(!pages.manager.page(u"p-1"_s)->resizesWindow);
        qDeleteAll(items);
    }

    void screenshots_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("failed");
        QTest::newRow("group") << u"page-group.png"_s << false;
        QTest::newRow("error") << u"page-error.png"_s << true;
    }
    // Writes pictures for people to look at. They are not compared with anything, so beyond the
    // setup only a failed save fails the test.
    void screenshots() {
        QFETCH(QString, file);
        QFETCH(bool, failed);
        Pages pages;
        const PageEntry mail{u"p-1"_s, u"mail.example.com"_s, u"Mail"_s, false, true};
        pages.setColumns({{mail,
                           {u"p-2"_s, u"calendar.example.com"_s, u"Calendar"_s, false, true},
                           {u"p-3"_s, u"docs.example.org"_s, u"Docs"_s, false, true}}});
        auto content =
            std::make_shared<PageColumnController>(pages.manager, pages.settings, pages.shell, u"c-1"_s);
        ColumnCardView card(ColumnID(u"page:c-1"_s), content, false);
        card.resize(360, 420);
        // The card must be shown before the next line, since the page has no live view to
        // dereference until then.
        card.show();
        auto& view = static_cast<FakePageView&>(*pages.manager.liveView(mail.id));
        // The fake page paints a heading and a few lines, like a mail page.
        view.view.setStyleSheet(u"background: white"_s);
        auto* lines = new QVBoxLayout(&view.view);
        auto* heading = new QLabel(u"Inbox"_s);
        heading->setStyleSheet(u"font-size: 20px; font-weight: bold; color: #1a73e8"_s);
        lines->addWidget(heading);
        for (const QString& line :
             {u"Ada: Minutes of Tuesday"_s, u"Grace: Build is green"_s, u"Linus: Re: patch"_s})
            lines->addWidget(new QLabel(line));
        // Takes up the remaining height, so the lines stay together at the top.
        lines->addStretch();
        // One row pictures loading at 40 % with the progress bar, the other a page that has
        // stopped with an error.
        view.loading = !failed;
        view.percent = 40;
        if (failed)
            view.lastError = u"The server at mail.example.com cannot be found."_s;
        emit view.changed();
        QCoreApplication::processEvents(); // the layout shows the lines it was given
        QVERIFY(card.grab().save(brindlet::test::artifactsPath(file)));
    }
};

BRINDLET_TEST(TestPageColumnController)
#include "tst_PageColumnController.moc"
