/*
 * Checks the menu by building it over a stub application and reading back its titles, shortcuts
 * and calls. A test sets fields on App, passes the hooks to AppMenu::make, and emits aboutToShow
 * in place of opening a window. The hooks read App's fields when they run, so changing a field and
 * emitting again shows the rebuilt menu. Requests come back by two paths, the meeting's own
 * closures and the signals of the AppMenu that AppMenu::of finds for a menu; both end in
 * App::calls, where order counts.
 */
#include "TestRegistry.h"

#include "app/StatusItem/AppMenu.h"
#include "core/Settings/ShortcutOverrides.h"
#include "core/Text/Shortcuts.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace brindlet;
using namespace Qt::StringLiterals;

namespace {

// The menu's items from the top: titles, "-" for a separator, "Pages>" for the Pages submenu.
QStringList titles(const QMenu& menu) {
    QStringList out;
    // A separator is recognised before the submenu and text cases, so it gives "-" whatever text
    // it carries. A submenu is only marked here; its own entries have to be read from its own
    // menu.
    for (const QAction* item : menu.actions())
        out.append(item->isSeparator() ? u"-"_s : item->menu() ? item->text() + u'>' : item->text());
    return out;
}

// Looks only at the top level and returns the first match. Object names are used because a title
// can change with the state, as "Open Panel" and "Close Panel" do for one item.
QAction* item(const QMenu& menu, const char* name) {
    for (QAction* action : menu.actions()) {
        if (action->objectName() == QLatin1String(name))
            return action;
    }
    // Null is how a test proves that an item is absent, as with the join item of a meeting that
    // has no call link.
    return nullptr;
}

// A test's view of the application: the panel's state, the meeting shown, the pages menu, and
// what the items asked for.
struct App {
    bool panelOpen = false;
    bool pagesCollapsed = false;
    std::optional<MeetingMenuItems> meeting;
    // One entry per request in the order received, so a comparison also catches extra, missing or
    // reordered calls.
    QStringList calls;

    AppMenuHooks hooks() {
        // The hooks capture this, not the values. App must therefore stay at one address and
        // outlive every run of a hook.
        AppMenuHooks h;
        h.panelShowsOpen = [this] { return panelOpen; };
        h.pagesMenu = [this]() -> std::unique_ptr<QMenu> {
            // A null menu means that there is no Pages item, which is what the fixed lists expect.
            if (!pagesCollapsed)
                return nullptr;
            // Each call builds a new submenu and hands its ownership to the caller, so repeated
            // openings never share one.
            auto pages = std::make_unique<QMenu>();
            pages->addAction(u"Mail"_s);
            return pages;
        };
        h.meeting = [this] { return meeting; };
        return h;
    }
    // Records what the menu's items ask the application to do.
    void listen(AppMenu& menu) {
        // The inner closure copies name, because the string passed in is a temporary that is gone
        // by the time a signal fires.
        const auto call = [this](const QString& name) { return [this, name] { calls.append(name); }; };
        QObject::connect(&menu, &AppMenu::togglePanelRequested, call(u"toggle"_s));
        QObject::connect(&menu, &AppMenu::closePanelRequested, call(u"close"_s));
        QObject::connect(&menu, &AppMenu::settingsRequested, call(u"settings"_s));
        QObject::connect(&menu, &AppMenu::aboutRequested, call(u"about"_s));
        QObject::connect(&menu, &AppMenu::updateCheckRequested, call(u"updates"_s));
        QObject::connect(&menu, &AppMenu::feedbackRequested, call(u"feedback"_s));
        QObject::connect(&menu, &AppMenu::quitRequested, call(u"quit"_s));
    }
    // Fills both leading fields with the title, then gives the hide closure before the join
    // closure. The menu shows them the other way round, join first, so keep the field order in
    // mind when editing.
    MeetingMenuItems joinable(const QString& title) {
        return {title, title, [this] { calls.append(u"hide"_s); }, [this] { calls.append(u"join"_s); }};
    }
};

} // namespace

class TestAppMenu : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after every test function and data row. The overrides are static state, so
    // a shortcut set by one test would otherwise show up in the menus of the next.
    void cleanup() { Shortcuts::setOverrides({}); }

    void fixedItemsByChannel_data() {
        QTest::addColumn<DistributionChannel>("channel");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("direct") << DistributionChannel::direct << QStringList{u"Open Panel"_s,
                                                                              u"-"_s,
                                                                              u"Settings…"_s,
                                                                              u"About Brindlet"_s,
                                                                              u"Check for Updates…"_s,
                                                                              u"Send Feedback…"_s,
                                                                              u"-"_s,
                                                                              u"Quit Brindlet"_s};
        // The same list without the update check: seven entries against eight for the direct
        // build.
        QTest::newRow("store") << DistributionChannel::appStore
                               << QStringList{
                                      u"Open Panel"_s,     u"-"_s, u"Settings…"_s,    u"About Brindlet"_s,
                                      u"Send Feedback…"_s, u"-"_s, u"Quit Brindlet"_s};
    }
    void fixedItemsByChannel() {
        QFETCH(DistributionChannel, channel);
        QFETCH(QStringList, expected);
        App app;
        const std::unique_ptr<QMenu> menu = AppMenu::make(app.hooks(), channel);
        emit menu->aboutToShow();
        QCOMPARE(titles(*menu), expected);
        QCOMPARE(item(*menu, "openSettings")->shortcut(), QKeySequence(u"Ctrl+,"_s));
        QVERIFY(item(*menu, "quit")->shortcut().isEmpty());
    }

    // The example of a direct build with a joinable meeting and collapsed pages; opening twice
    // gives each item once.
    void fullMenuRebuiltEachOpening() {
        App app;
        app.pagesCollapsed = true;
        app.panelOpen = true;
        app.meeting = app.joinable(u"Standup"_s);
        const std::unique_ptr<QMenu> menu = AppMenu::make(app.hooks(), DistributionChannel::direct);
        emit menu->aboutToShow();
        // Had the second opening added to the first, the list would hold 24 entries instead of 12.
        emit menu->aboutToShow();
        const QStringList expected = {u"Join “Standup”"_s,
                                      u"Hide “Standup”"_s,
                                      u"-"_s,
                                      u"Close Panel"_s,
                                      u"Pages>"_s,
                                      u"-"_s,
                                      u"Settings…"_s,
                                      u"About Brindlet"_s,
                                      u"Check for Updates…"_s,
                                      u"Send Feedback…"_s,
                                      u"-"_s,
                                      u"Quit Brindlet"_s};
        QCOMPARE(titles(*menu), expected);
        QCOMPARE(titles(*item(*menu, AppMenu::pagesID)->menu()), QStringList{u"Mail"_s});

        // Nothing stale once the meeting and the collapsed pages are gone.
        app.meeting.reset();
        app.pagesCollapsed = false;
        app.panelOpen = false;
        emit menu->aboutToShow();
        // The panel item must be first again: the separator under the meeting's items has to go
        // with them.
        QCOMPARE(titles(*menu).mid(0, 2), (QStringList{u"Open Panel"_s, u"-"_s}));
        // Six commands and two separators make 8, the size of the direct build's fixed list, so
        // any leftover entry would raise the count.
        QCOMPARE(menu->actions().size(), 8);
    }

    void meetingWithoutCallLinkOrTitle() {
        App app;
        // An empty title, no value in the second field and no join closure leave hiding as the one
        // thing this meeting offers.
        app.meeting = MeetingMenuItems{QString(), std::nullopt, [&app] { app.calls.append(u"hide"_s); }, {}};
        const std::unique_ptr<QMenu> menu = AppMenu::make(app.hooks(), DistributionChannel::direct);
        emit menu->aboutToShow();
        // The empty title is replaced by the word "Meeting", and a lone hide item still gets its
        // separator.
        QCOMPARE(titles(*menu).mid(0, 3), (QStringList{u"Hide “Meeting”"_s, u"-"_s, u"Open Panel"_s}));
        QVERIFY(!item(*menu, AppMenu::joinID));
        item(*menu, AppMenu::hideMeetingID)->trigger();
        // Nothing listens to the menu's signals in this test, so the entry can only come from the
        // meeting's own closure.
        QCOMPARE(app.calls, QStringList{u"hide"_s});
    }

    // A calendar's ampersand stays text instead of becoming a mnemonic.
    void meetingTitleIsLiteral() {
        App app;
        app.meeting = app.joinable(u"R&D sync"_s);
        const std::unique_ptr<QMenu> menu = AppMenu::make(app.hooks(), DistributionChannel::direct);
        emit menu->aboutToShow();
        // Qt takes a single & in an item's text as the mnemonic marker and && as a plain
        // ampersand, so "R&D" has to be stored as "R&&D" to be shown as written.
        QCOMPARE(item(*menu, AppMenu::joinID)->text(), u"Join “R&&D sync”"_s);
    }

    void actionsReachTheApplication() {
        App app;
        app.meeting = app.joinable(u"Standup"_s);
        const std::unique_ptr<QMenu> menu = AppMenu::make(app.hooks(), DistributionChannel::direct);
        app.listen(*AppMenu::of(*menu));
        emit menu->aboutToShow();
        for (const char* name :
             {"join", "togglePanel", "openSettings", "openAbout", "checkForUpdates", "sendFeedback", "quit"})
            item(*menu, name)->trigger();
        // Seven triggers give eight entries, since a "close" arrives between "about" and
        // "updates". The comparison fixes that place as well as the calls themselves.
        QCOMPARE(app.calls, (QStringList{u"join"_s, u"toggle"_s, u"settings"_s, u"about"_s, u"close"_s,
                                         u"updates"_s, u"feedback"_s, u"quit"_s}));
    }

    void panelItemShowsTheCurrentShortcut() {
        App app;
        const std::unique_ptr<QMenu> menu = AppMenu::make(app.hooks(), DistributionChannel::direct);
        emit menu->aboutToShow();
        QVERIFY(AppMenu::of(*menu)->panelItem()->shortcut().isEmpty());
        Shortcuts::setOverrides(ShortcutOverrides({{u"global.togglePanel"_s, u"shift+command+b"_s}}));
        emit menu->aboutToShow();
        // The override is picked up at the next opening, without making a new menu. Its "command"
        // becomes Ctrl in the key sequence.
        QCOMPARE(AppMenu::of(*menu)->panelItem()->shortcut(), QKeySequence(u"Ctrl+Shift+B"_s));
    }

    void aMenuOutlivingItsOwnerDoesNothing() {
        // App is on the heap so that it can be destroyed in the middle of the test while the menu
        // lives on.
        auto app = std::make_unique<App>();
        app->meeting = app->joinable(u"Standup"_s);
        const std::unique_ptr<QMenu> menu = AppMenu::make(app->hooks(), DistributionChannel::direct);
        emit menu->aboutToShow();
        // A QPointer becomes null when its action is destroyed, so the check after the delete
        // shows that the item outlives the AppMenu.
        QPointer<QAction> join = item(*menu, AppMenu::joinID);
        delete AppMenu::of(*menu);
        QVERIFY(join);
        app.reset(); // the hooks now point nowhere; the item must not run them
        // No comparison can follow, since the list of calls went with App. The closure captured
        // App's address, so running it here would write to freed memory.
        join->trigger();
    }
};

BRINDLET_TEST(TestAppMenu)
#include "tst_AppMenu.moc"
