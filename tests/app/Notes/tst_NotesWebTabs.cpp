/*
 * Drives a notes column through its settings and its controller and checks what web app tabs do to
 * the header, the buttons and the view. Settings are written first, then startShown brings the
 * column up, then tabs are selected on the controller. Settings changed after that are expected to
 * reach the view and the header before the call returns, so those checks follow directly. With
 * test mode on, the web area shows a message ending in the address it would load. The test that
 * turns test mode off gets fake page views and reads the calls they recorded.
 */
#include "NotesColumnFixture.h"
#include "TestRegistry.h"

#include "app/Notes/NotesWebArea.h"

#include <QLabel>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// Keeps order and repeats, so comparing the result checks where each tab stands as well as which
// ones exist.
QStringList ids(const QList<HeaderTab>& tabs) {
    QStringList ids;
    for (const HeaderTab& tab : tabs)
        ids.append(tab.id);
    return ids;
}

QStringList buttonIDs(const NotesController& controller) {
    QStringList ids;
    for (const HeaderButton& button : controller.buttons())
        ids.append(button.id);
    return ids;
}

// Without a web area this gives an empty string, so a comparison with an expected message fails
// instead of dereferencing null.
QString shownMessage(NotesColumn& column) {
    NotesWebArea* area = column.controller->webArea();
    return area ? area->message() : QString();
}

} // namespace

class TestNotesWebTabs : public QObject {
    Q_OBJECT

private slots:
    void customAddressTab_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        const QString testCopy = QStringLiteral("Test copies load no web pages.\n");
        const QString noAddress =
            QStringLiteral("Enter the web address of your notes app in Settings → Notes.");
        QTest::newRow("host and path without a scheme")
            << QStringLiteral("  notes.example.com/team\t") << QStringLiteral("notes.example.com")
            << testCopy + QStringLiteral("https://notes.example.com/team");
        // With no usable address the title falls back to Custom and the message asks for one. The
        // next two rows expect the same outcome for text that does have a scheme.
        QTest::newRow("empty") << QString() << QStringLiteral("Custom") << noAddress;
        QTest::newRow("ftp") << QStringLiteral("ftp://example.com") << QStringLiteral("Custom") << noAddress;
        QTest::newRow("scheme in capitals")
            << QStringLiteral("HTTPS://example.com") << QStringLiteral("Custom") << noAddress;
    }
    void customAddressTab() {
        QFETCH(QString, typed);
        QFETCH(QString, title);
        QFETCH(QString, message);
        NotesColumn column;
        // Listing "custom" gives the tab, and the second setting gives its address. Both are in
        // place before the start, so the first header already has the final title.
        column.settings.set(Setting::notesWebApps(), QStringList{QStringLiteral("custom")});
        column.settings.set(Setting::notesCustomWebApp(), typed);
        column.startShown();
        // Web app tabs come after the folder tabs, so the only one listed is the last. The closing
        // Custom in the comparison stays the same even when the title shows a host.
        const HeaderTab tab = column.controller->tabs().last();
        QCOMPARE(tab, (HeaderTab{QStringLiteral("custom"), title, QStringLiteral("globe"),
                                 QStringLiteral("Custom")}));
        column.controller->selectTab(QStringLiteral("custom"));
        QCOMPARE(shownMessage(column), message);
    }

    void aWebAppListedTwiceGivesTwoTabs() {
        NotesColumn column;
        // Repeats are not merged: three entries give three tabs after the notes tab. An id
        // therefore need not single out one tab, which is why the title below is looked up by
        // position.
        column.settings.set(
            Setting::notesWebApps(),
            QStringList{QStringLiteral("notion"), QStringLiteral("notion"), QStringLiteral("todoist")});
        column.startShown();
        QCOMPARE(ids(column.controller->tabs()),
                 (QStringList{QStringLiteral("notes"), QStringLiteral("notion"), QStringLiteral("notion"),
                              QStringLiteral("todoist")}));
        QCOMPARE(column.controller->tabs()[1].title, QStringLiteral("Notion"));
    }

    void aWebAppTabReplacesTheListAndItsButtons() {
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("Plans.md"), "# Plans"));
        column.settings.set(Setting::notesWebApps(), QStringList{QStringLiteral("notion")});
        column.startShown(420, 300);
        // The list fills through the event loop. Waiting for its one row makes sure the switch
        // below hides a list that really had something to show.
        QTRY_COMPARE(column.rows().size(), 1);
        column.controller->selectTab(QStringLiteral("notion"));
        QCOMPARE(column.view().webView(), column.controller->webArea()->container());
        QVERIFY(column.controller->webArea()->container()->isVisible());
        QVERIFY(!column.list().isVisible());
        QCOMPARE(buttonIDs(*column.controller), QStringList{QStringLiteral("notes.web.reload")});
        QCOMPARE(shownMessage(column),
                 QStringLiteral("Test copies load no web pages.\nhttps://www.notion.so"));
        // The folder shown stays the one of the folder tab.
        QCOMPARE(column.settings.value(Setting::notesFolderTab()), QStringLiteral("notes"));
        // Lets pending layout and paint events run, so the picture saved next shows the web area
        // in its place.
        QCoreApplication::processEvents();
        QVERIFY(column.view().grab().save(artifactsPath(QStringLiteral("notes-web.png"))));

        // A link the page hands out is recorded, and the panel steps aside.
        emit column.controller->webArea()->openElsewhereRequested(
            QUrl(QStringLiteral("mailto:a@example.com")));
        QCOMPARE(column.lastOpened, QStringList{QStringLiteral("mailto:a@example.com")});

        column.controller->selectTab(QStringLiteral("notes"));
        QVERIFY(!column.view().webView());
        // The web view is taken away at once, but the list's visibility is settled by the layout,
        // so a layout is forced before checking it.
        column.view().layoutNow();
        QVERIFY(column.list().isVisible());
        QCOMPARE(buttonIDs(*column.controller),
                 (QStringList{QStringLiteral("notes.new"), QStringLiteral("notes.search")}));
    }

    void removingTheSelectedWebAppUnloadsTheArea() {
        NotesColumn column;
        column.settings.set(Setting::notesWebApps(),
                            QStringList{QStringLiteral("todoist"), QStringLiteral("notion")});
        // Stored before the start, so the column comes up on the web app with no selectTab call.
        column.settings.set(Setting::notesSelectedTab(), QStringLiteral("notion"));
        column.startShown();
        // Shown at once at construction.
        QVERIFY(column.view().webView());
        QVERIFY(shownMessage(column).endsWith(QStringLiteral("https://www.notion.so")));
        int headerUpdates = 0;
        // Hooked up only after the start, so the count holds just the updates caused by removing
        // the web app.
        column.controller->headerNeedsUpdate = [&] { ++headerUpdates; };
        column.settings.set(Setting::notesWebApps(), QStringList{QStringLiteral("todoist")});
        QVERIFY(!column.view().webView());
        QVERIFY(!column.controller->webArea()->webView());
        QCOMPARE(column.controller->selectedTab(), std::optional(QStringLiteral("notes")));
        // The fallback to the notes tab is not written back: the controller shows "notes" while
        // the setting still holds "notion".
        QCOMPARE(column.settings.value(Setting::notesSelectedTab()), QStringLiteral("notion"));
        QVERIFY(headerUpdates > 0);
    }

    void aWebAppsPageGoesWithItsTab() {
        NotesColumn column;
        // Turned off before the start, so the web area asks for page views, which the column
        // collects in webPages in the order they are made.
        column.testMode = false;
        column.settings.set(Setting::notesWebApps(),
                            QStringList{QStringLiteral("notion"), QStringLiteral("todoist")});
        column.startShown();
        column.controller->selectTab(QStringLiteral("notion"));
        // Two web apps are listed but one page exists: a page is made when its tab is selected,
        // not when the tab is.
        QCOMPARE(column.webPages.size(), 1);
        FakePageView* notion = column.webPages[0];
        QCOMPARE(notion->widget()->parentWidget(), column.controller->webArea()->container());
        QCOMPARE(column.controller->preferredFocusWidget(), notion->widget());
        // The kind of a button is a variant, and std::get throws if the first button is not an
        // action. Running it must add a reload after the load, not a second load.
        std::get<HeaderButton::Action>(column.controller->buttons().first().kind).run(nullptr);
        QCOMPARE(notion->asked,
                 (QStringList{QStringLiteral("load https://www.notion.so"), QStringLiteral("reload")}));

        column.controller->selectTab(QStringLiteral("todoist"));
        QCOMPARE(column.webPages.size(), 2);
        // The old page is destroyed through the event loop, and its entry then reads as null. The
        // notion pointer must not be used from here on.
        QTRY_VERIFY(!column.webPages[0]);
        FakePageView* todoist = column.webPages[1];
        QCOMPARE(todoist->asked, QStringList{QStringLiteral("load https://app.todoist.com")});

        // Removing the selected web app in the settings drops its page and brings the notes back.
        column.settings.set(Setting::notesWebApps(), QStringList{QStringLiteral("notion")});
        QVERIFY(!column.view().webView());
        QVERIFY(!column.controller->webArea()->webView());
        // The page has been told to stop but is not yet destroyed, so its calls are read here,
        // before the wait below lets it go.
        QCOMPARE(todoist->asked.last(), QStringLiteral("stop"));
        QTRY_VERIFY(!column.webPages[1]);
    }

    void aChangedCustomAddressLoadsWhileItsTabIsShown() {
        NotesColumn column;
        column.settings.set(Setting::notesWebApps(), QStringList{QStringLiteral("custom")});
        column.settings.set(Setting::notesCustomWebApp(), QStringLiteral("one.example.com"));
        column.startShown();
        column.controller->selectTab(QStringLiteral("custom"));
        // No tab is selected again: the change alone must bring the new address into the area that
        // is showing.
        column.settings.set(Setting::notesCustomWebApp(), QStringLiteral("two.example.com"));
        QCOMPARE(shownMessage(column),
                 QStringLiteral("Test copies load no web pages.\nhttps://two.example.com"));
        QCOMPARE(column.controller->tabs().last().title, QStringLiteral("two.example.com"));
        // Behind a folder tab only the header changes.
        column.controller->selectTab(QStringLiteral("notes"));
        // The new address must not bring the web view back while a folder tab is selected, yet the
        // tab's title follows the host at once.
        column.settings.set(Setting::notesCustomWebApp(), QStringLiteral("three.example.com"));
        QVERIFY(!column.view().webView());
        QCOMPARE(column.controller->tabs().last().title, QStringLiteral("three.example.com"));
    }
};

BRINDLET_TEST(TestNotesWebTabs)
#include "tst_NotesWebTabs.moc"
