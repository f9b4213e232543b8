/*
 * Checks the sidebar strip: where its buttons land at given heights, how they show state, and what
 * presses, drags and menu choices ask of the application. Apart from one button tested alone and
 * one test of ProfileManager against an in-memory host, the tests build a Fixture, fill in pages
 * or profiles, lay the strip out and compare exact geometry or recorded requests. Drags are played
 * by hand: a mouse press makes the sidebar hand over its ReorderDrag and a callback, and the test
 * then calls that callback with the outcome it wants. Content must be set before layout, because
 * the folding depends on how many buttons there are.
 */
#include "TestRegistry.h"

#include "app/Kit/FillView.h"
#include "app/Kit/SidebarButton.h"
#include "app/Kit/SymbolImageView.h"
#include "app/Look/Theme.h"
#include "app/Profiles/InMemoryProfileHost.h"
#include "app/Profiles/ProfileManager.h"
#include "app/Sidebar/ProfileButton.h"
#include "app/Sidebar/SidebarPageButton.h"
#include "app/Sidebar/SidebarView.h"
#include "core/Look/ThemePalette.h"
#include "core/Pages/PageColumn.h"
#include "core/Profiles/Profile.h"
#include "core/Profiles/Profiles.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

#include <QMenu>
#include <QPainter>
#include <QTest>

using namespace brindlet;
using Outcome = ReorderDrag::Outcome;
using Kind = ReorderDrag::Outcome::Kind;

namespace {

// Builds a column holding one page, whose name becomes the button's label. The sidebar puts a
// prefix on the id: page("c-a", "Mail") is addressed as ColumnID "page:c-a", and its button has
// the object name "sidebar.page:c-a".
PageColumn page(const QString& id, const QString& name) {
    return PageColumn(id,
                      {PageEntry{QStringLiteral("p-") + id, QStringLiteral("https://example.com"), name}});
}

// Sets only the id and name; the other fields keep their defaults, so profiles built here differ
// only in what a test passes in.
Profile profile(const QString& id, const QString& name) {
    Profile made;
    made.id = id;
    made.name = name;
    return made;
}

// One solid colour, so that a single pixel is enough to tell the icon from something painted over
// it.
QIcon siteIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(QColor(0xE0, 0x40, 0x30));
    return QIcon(pixmap);
}

// A sidebar with recording fakes for everything it asks of the application.
struct Fixture {
    // Members are destroyed in reverse order, so the sidebar, declared last, goes before the
    // settings it was built on and before the lists its callbacks write to.
    SettingsStore settings{SettingsDocument(), nullptr};
    QList<ColumnID> toggled;
    QList<ColumnID> visible;
    QList<std::pair<ColumnID, QPointF>> columnDrags;
    // What the dragFromSidebar fake reports back: true means the press became a drag, false that
    // it stayed in place and may count as a click.
    bool dragAnswer = false;
    QList<std::pair<int, int>> pageMoves;
    QList<std::pair<QString, QString>> groups;
    QList<Profile> shown;
    QString activeID;
    QStringList switched;
    QList<QStringList> reorders;
    // The reorder drag the sidebar started, and where its outcome goes.
    QPointer<ReorderDrag> drag;
    // Stays -1 until a reorder starts; afterwards it is the position of the pressed button within
    // its own group, pages or profiles.
    int dragIndex = -1;
    // Empty until a press starts a reorder, and calling an empty std::function throws, so tests
    // check drag before they use this.
    std::function<void(const Outcome&)> finish;
    std::unique_ptr<SidebarView> sidebar;

    // Version 0 is the beta, which may show the feedback button. The default of 1 keeps that
    // button out of the geometry the other tests work out. The callbacks capture this, so a
    // fixture must stay where it was built.
    explicit Fixture(qint64 majorVersion = 1) {
        SidebarView::Services services;
        services.visibleColumns = [this] { return visible; };
        // Answers before it returns, so by the time a simulated mouse press is over the sidebar
        // already knows whether there was a drag.
        services.dragFromSidebar = [this](const ColumnID& id, const QPointF& global,
                                          std::function<void(bool)> done) {
            columnDrags.append({id, global});
            done(dragAnswer);
        };
        // Only stores what it is given and never ends the drag itself. That leaves the test free
        // to change pages or profiles between the press and the outcome.
        services.startReorder = [this](ReorderDrag& started, int index, const QPointF&,
                                       std::function<void(const Outcome&)> finished) {
            drag = &started;
            dragIndex = index;
            finish = std::move(finished);
        };
        // Only the page "c-icon" has a site icon. The others get a null QIcon, which makes their
        // buttons fall back to the globe symbol.
        services.pageIcon = [](const PageColumn& column) {
            return column.id == QLatin1String("c-icon") ? siteIcon() : QIcon();
        };
        services.shownProfiles = [this] { return shown; };
        services.activeProfileID = [this] { return activeID; };
        services.majorVersion = majorVersion;
        sidebar = std::make_unique<SidebarView>(settings, services);
        SidebarView* bar = sidebar.get();
        QObject::connect(bar, &SidebarView::columnToggleRequested,
                         [this](const ColumnID& id) { toggled.append(id); });
        QObject::connect(bar, &SidebarView::pageColumnMoved, [this](int from, int to) {
            pageMoves.append({from, to});
        });
        QObject::connect(bar, &SidebarView::pagesGrouped, [this](const QString& a, const QString& b) {
            groups.append({a, b});
        });
        QObject::connect(bar, &SidebarView::profileSwitchRequested,
                         [this](const QString& id) { switched.append(id); });
        QObject::connect(bar, &SidebarView::profilesReordered,
                         [this](const QStringList& ids) { reorders.append(ids); });
    }

    // Writes the setting first and then asks for the update, since updatePages() is what brings
    // the buttons in line with the stored columns.
    void setPages(const QList<PageColumn>& columns) {
        settings.set(Setting::pageColumns(), columns);
        sidebar->updatePages();
    }
    // Makes count profiles: the first has the given id and the name "Home Desk", the rest are pr-1
    // "Work 1", pr-2 "Work 2" and so on. Passing another first id gives a list that doesn't start
    // with the default profile.
    void setProfiles(int count, const QString& first = Profiles::defaultID) {
        shown.clear();
        for (int k = 0; k < count; ++k)
            shown.append(k == 0 ? profile(first, QStringLiteral("Home Desk"))
                                : profile(QStringLiteral("pr-%1").arg(k), QStringLiteral("Work %1").arg(k)));
        sidebar->updateProfiles();
    }
    // Qt holds back resize events for a widget that isn't shown, so the layout is run by hand. At
    // a width of 52 the 34-wide buttons are centred at x = (52 - 34) / 2 = 9.
    void layout(int height) {
        sidebar->resize(52, height);
        sidebar->layoutButtons();
    }
    // Returns null when no such button exists, which the tests also use to prove that a removed
    // page has lost its button.
    SidebarButton* button(const QString& id) const {
        return sidebar->findChild<SidebarButton*>(QStringLiteral("sidebar.") + id);
    }
};

} // namespace

// QtTest runs the private slots in the order they are declared, and a slot with a matching _data
// function once for each row of its table.
class TestSidebar : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. The text scale is global, so without this
    // reset the 1.3 set by largerTextScalesButtons would shift the geometry in the tests after it.
    void init() { Theme::setTextScale(1.0); }

    void foldingAtHeights_data();
    void foldingAtHeights();
    void sixProfilesAlwaysFold();
    void feedbackButtonFitsOrHides_data();
    void feedbackButtonFitsOrHides();
    void largerTextScalesButtons();
    void toolStatesFromVisibleAndWaiting_data();
    void toolStatesFromVisibleAndWaiting();
    void dropTargetShowsAccentEvenWhenOn();
    void clickOrDragOfToolIcon_data();
    void clickOrDragOfToolIcon();
    void pageButtonsFollowPagesColumns();
    void pagesMenuMarksShownAndWaiting();
    void pageReorderOutcomes_data();
    void pageReorderOutcomes();
    void pagesChangedDuringReorderMoveNothing();
    void pageDragWhileFoldedIsColumnDrag();
    void profileBadges();
    void profileReorderReachesManager_data();
    void profileReorderReachesManager();
    void profileOrderIsStored();
    void screenshot();
};

// Two profiles, the four tools and two pages; beta off (no feedback room).
void TestSidebar::foldingAtHeights_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("profilesCollapsed");
    QTest::addColumn<bool>("profilesButton");
    QTest::addColumn<bool>("pagesCollapsed");
    QTest::addColumn<bool>("pagesButton");
    QTest::addColumn<int>("firstToolY");
    QTest::addColumn<int>("settingsY");

    // Settings sits 50 above the bottom edge: 468 - 50 = 418. Unfolded, the add-page button spans
    // 378 to 412, and with a gap of 6 that also gives 418, so this is the smallest height at which
    // everything fits.
    QTest::newRow("all fit") << 468 << false << false << false << false << 132 << 418;
    // One less puts settings at 417, above the 418 the unfolded pages need.
    QTest::newRow("pages fold") << 467 << false << false << true << true << 132 << 417;
    // The folded pages button is at 132 + 160 = 292 and ends at 326; with the gap of 6, settings
    // can go no higher than 332, which is 382 - 50.
    QTest::newRow("pages fold, settings right below") << 382 << false << false << true << true << 132 << 332;
    // Settings at 331 would break that limit, so the profiles fold into one button at 12 to 46 and
    // the tools move up to 56.
    QTest::newRow("profiles fold too") << 381 << true << true << true << true << 56 << 331;
    // With tools from 56 the pages button spans 216 to 250, so settings needs at least 256,
    // exactly 306 - 50.
    QTest::newRow("just room for the profiles button") << 306 << true << true << true << true << 56 << 256;
    // Settings at 255 is one too high, so the profiles button goes as well and the tools start at
    // the top margin of 12.
    QTest::newRow("no room for the profiles button") << 305 << true << false << true << true << 12 << 255;
    // The pages button would span 172 to 206 and need settings at 212 or lower, but 261 - 50 is
    // 211, so it is dropped too.
    QTest::newRow("no room for the pages button") << 261 << true << false << true << false << 12 << 211;
    // Nothing is left to fold. The tools end at 12 + 3 * 40 + 34 = 166, so settings stays at 172
    // instead of moving up to 150 - 50 = 100 and covering them.
    QTest::newRow("settings below the bottom edge") << 150 << true << false << true << false << 12 << 172;
}

void TestSidebar::foldingAtHeights() {
    QFETCH(int, height);
    QFETCH(bool, profilesCollapsed);
    QFETCH(bool, profilesButton);
    QFETCH(bool, pagesCollapsed);
    QFETCH(bool, pagesButton);
    QFETCH(int, firstToolY);
    QFETCH(int, settingsY);
    Fixture f;
    f.setProfiles(2);
    f.setPages({page(QStringLiteral("c-a"), QStringLiteral("Mail")),
                page(QStringLiteral("c-b"), QStringLiteral("Chat"))});
    f.layout(height);
    SidebarView& s = *f.sidebar;

    QCOMPARE(s.profilesCollapsed(), profilesCollapsed);
    // The sidebar is never shown here, so isVisible() would be false for every button. isHidden()
    // reports only whether a button was hidden explicitly, which is what the layout decides.
    QCOMPARE(!s.profilesButton()->isHidden(), profilesButton);
    QCOMPARE(s.addProfileButton()->isHidden(), s.profilesCollapsed());
    for (ProfileButton* badge : s.profileButtons())
        QCOMPARE(badge->isHidden(), s.profilesCollapsed());
    QCOMPARE(s.pagesCollapsed(), pagesCollapsed);
    QCOMPARE(!s.pagesButton()->isHidden(), pagesButton);
    QCOMPARE(s.addPageButton()->isHidden(), s.pagesCollapsed());
    for (const ColumnID& id : s.pageOrder())
        QCOMPARE(s.columnButtons().value(id)->isHidden(), s.pagesCollapsed());

    // The tools keep their full size and a step of 40, 34 plus a gap of 6, at each height; only
    // their starting point moves.
    for (int k = 0; k < ColumnID::builtIn.size(); ++k)
        QCOMPARE(s.columnButtons().value(ColumnID::builtIn.at(k))->geometry(),
                 QRect(9, firstToolY + 40 * k, 34, 34));
    QCOMPARE(s.settingsButton()->geometry(), QRect(9, settingsY, 34, 34));
    QVERIFY(s.feedbackButton()->isHidden());
    // Profile badges stand closer together than tools, 38 apart: 12, 50, then the add button at
    // 88. That ends at 122, and a gap of 10 leads to the first tool at 132.
    if (!s.profilesCollapsed()) {
        QCOMPARE(s.profileButtons().at(0)->geometry(), QRect(9, 12, 34, 34));
        QCOMPARE(s.profileButtons().at(1)->geometry(), QRect(9, 50, 34, 34));
        QCOMPARE(s.addProfileButton()->geometry(), QRect(9, 88, 34, 34));
    }
    // Two pages at 298 and 338 put the add button at 378.
    if (!s.pagesCollapsed()) {
        QCOMPARE(s.columnButtons().value(s.pageOrder().at(0))->geometry(), QRect(9, 298, 34, 34));
        QCOMPARE(s.addPageButton()->geometry(), QRect(9, 378, 34, 34));
    } else if (!s.pagesButton()->isHidden()) {
        QCOMPARE(s.pagesButton()->geometry().top(), firstToolY + 160);
    }
}

// A height of 2000 has room for them all, so the fold at six comes from the count alone: five is
// the largest number shown as separate badges.
void TestSidebar::sixProfilesAlwaysFold() {
    Fixture f;
    f.setProfiles(5);
    f.layout(2000);
    QVERIFY(!f.sidebar->profilesCollapsed());
    f.setProfiles(6);
    f.layout(2000);
    QVERIFY(f.sidebar->profilesCollapsed());
    QVERIFY(!f.sidebar->profilesButton()->isHidden());
}

void TestSidebar::feedbackButtonFitsOrHides_data() {
    QTest::addColumn<qint64>("majorVersion");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("feedbackY"); // -1: hidden

    // No profiles: tools from 56 (below the add-profile button), the add-page button at 216.
    QTest::newRow("beta, room") << qint64(0) << 1000 << 910;
    // Settings is at 346 - 50 = 296 and feedback 40 above it at 256. The add-page button ends at
    // 216 + 34 = 250, and the gap of 6 fits exactly.
    QTest::newRow("beta, just room") << qint64(0) << 346 << 256;
    // Everything folded: the tools end at 172 and the settings button sits at 200.
    QTest::newRow("beta, no room") << qint64(0) << 250 << -1;
    // The same ample height as the first row, so only the version can hide the button.
    QTest::newRow("release") << qint64(1) << 1000 << -1;
}

void TestSidebar::feedbackButtonFitsOrHides() {
    QFETCH(qint64, majorVersion);
    QFETCH(int, height);
    QFETCH(int, feedbackY);
    Fixture f(majorVersion);
    f.layout(height);
    QCOMPARE(f.sidebar->feedbackButton()->isHidden(), feedbackY < 0);
    if (feedbackY >= 0) {
        QCOMPARE(f.sidebar->feedbackButton()->geometry().top(), feedbackY);
        QCOMPARE(f.sidebar->settingsButton()->geometry().top(), feedbackY + 40);
    }
}

void TestSidebar::largerTextScalesButtons() {
    // Set before the fixture is built, so that the buttons are created at the larger scale.
    Theme::setTextScale(1.3);
    Fixture f;
    f.sidebar->resize(68, 800);
    f.sidebar->layoutButtons();
    // round(34 × 1.3) = 44, centred in the 68-wide strip.
    QCOMPARE(f.sidebar->addProfileButton()->geometry(), QRect(12, 12, 44, 44));
    // Only the button grows, not the gap: 12 + 44 + 10 = 66.
    QCOMPARE(f.sidebar->columnButtons().value(ColumnID::files)->geometry(), QRect(12, 66, 44, 44));
}

// A column can be on and still wait for room. It then stays checked but loses the selection fill
// and gains the dot, so selected is true only when it is on and not waiting.
void TestSidebar::toolStatesFromVisibleAndWaiting_data() {
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("waiting");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("description");

    QTest::newRow("off") << false << false << false << "Hidden";
    QTest::newRow("on") << true << false << true << "Shown";
    QTest::newRow("on and waiting") << true << true << false << "Waiting: no room";
}

void TestSidebar::toolStatesFromVisibleAndWaiting() {
    QFETCH(bool, on);
    QFETCH(bool, waiting);
    QFETCH(bool, selected);
    QFETCH(QString, description);
    Fixture f;
    f.setPages({page(QStringLiteral("c-a"), QStringLiteral("Mail"))});
    const ColumnID mail(QStringLiteral("page:c-a"));
    QSet<ColumnID> visible{ColumnID::files};
    QSet<ColumnID> waits;
    // A tool and a page go through the same steps, because both kinds must show these states
    // alike.
    for (const ColumnID& id : {ColumnID::notes, mail}) {
        if (on)
            visible.insert(id);
        if (waiting)
            waits.insert(id);
    }
    f.sidebar->updateColumns(visible, waits);

    for (const ColumnID& id : {ColumnID::notes, mail}) {
        SidebarButton* button = f.sidebar->columnButtons().value(id);
        QVERIFY(button);
        QCOMPARE(button->isOn, on);
        QCOMPARE(button->isChecked(), on);
        QCOMPARE(button->isWaiting, waiting);
        QCOMPARE(button->dot()->isHidden(), !waiting);
        QCOMPARE(button->highlight()->fillColor == ThemePalette::sidebarSelection(), selected);
        QCOMPARE(button->accessibleDescription(), description);
    }
    SidebarButton* notes = f.sidebar->columnButtons().value(ColumnID::notes);
    if (waiting) {
        QCOMPARE(notes->symbolView()->tint(), ThemePalette::tertiaryIcon());
        QCOMPARE(notes->toolTip(),
                 QStringLiteral("Notes is waiting: there is no room for it on this screen."));
    } else {
        QCOMPARE(notes->toolTip(), QStringLiteral("Notes: show or hide"));
        // The symbol has a tint of its own only while the tool is off; when on, the tint is left
        // unset.
        QCOMPARE(notes->symbolView()->tint().has_value(), !on);
    }
    // A waiting page has to show on the folded pages button too, since its own button may be
    // hidden.
    QCOMPARE(f.sidebar->pagesButton()->isWaiting, waiting);
    // Files is on in each row and clipboard in none, so a state that spread to the wrong button
    // would be noticed.
    QVERIFY(f.sidebar->columnButtons().value(ColumnID::files)->isOn);
    QVERIFY(!f.sidebar->columnButtons().value(ColumnID::clipboard)->isOn);
}

// The drop target fill wins over the selection fill, so a page that is already on can still be
// seen to accept the drop. Once the flag is cleared, the selection must come back.
void TestSidebar::dropTargetShowsAccentEvenWhenOn() {
    SidebarButton button(QStringLiteral("globe"), QStringLiteral("Mail"), true);
    button.isOn = true;
    button.isDropTarget = true;
    // The flags are set directly on the button, and refresh() then applies them to its look.
    button.refresh();
    QVERIFY(button.highlight()->fillColor);
    QVERIFY(button.highlight()->fillColor != ThemePalette::sidebarSelection());
    QCOMPARE(button.highlight()->fillColor->light.alpha, 0.35);
    button.isDropTarget = false;
    button.refresh();
    QCOMPARE(button.highlight()->fillColor, ThemePalette::sidebarSelection());
}

void TestSidebar::clickOrDragOfToolIcon_data() {
    QTest::addColumn<bool>("dragged");
    QTest::newRow("released in place: a click") << false;
    QTest::newRow("dragged: no click") << true;
}

void TestSidebar::clickOrDragOfToolIcon() {
    QFETCH(bool, dragged);
    Fixture f;
    f.dragAnswer = dragged;
    f.layout(600);
    SidebarButton* calendar = f.button(QStringLiteral("calendar"));
    // The press alone hands the column and the global press point to dragFromSidebar. The answer
    // then decides whether press and release together count as one click.
    QTest::mousePress(calendar, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(calendar, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(f.columnDrags.size(), 1);
    QCOMPARE(f.columnDrags.first().first, ColumnID::calendar);
    QCOMPARE(f.columnDrags.first().second, QPointF(calendar->mapToGlobal(QPoint(10, 10))));
    QCOMPARE(f.toggled, dragged ? QList<ColumnID>() : QList<ColumnID>{ColumnID::calendar});
    // The state follows the controller, not the click.
    QVERIFY(!calendar->isChecked());
}

void TestSidebar::pageButtonsFollowPagesColumns() {
    Fixture f;
    f.setPages({page(QStringLiteral("c-a"), QStringLiteral("Mail")),
                page(QStringLiteral("c-b"), QStringLiteral("Chat"))});
    QCOMPARE(f.sidebar->pageOrder(),
             (QList<ColumnID>{ColumnID(QStringLiteral("page:c-a")), ColumnID(QStringLiteral("page:c-b"))}));
    SidebarButton* mail = f.button(QStringLiteral("page:c-a"));
    QVERIFY(qobject_cast<SidebarPageButton*>(mail));
    QCOMPARE(mail->toolTip(), QStringLiteral("Mail: show or hide. Ctrl-drag onto another page to group."));
    QCOMPARE(mail->accessibleName(), QStringLiteral("Mail"));
    QVERIFY(mail->symbolView()->isSymbol()); // no site icon yet: the globe

    // Removes one page, keeps one and adds one in a single update. The removed button must be gone
    // from both the widget tree and the map as soon as the update returns.
    f.setPages({page(QStringLiteral("c-b"), QStringLiteral("Chat")),
                page(QStringLiteral("c-icon"), QStringLiteral("News"))});
    QVERIFY(!f.button(QStringLiteral("page:c-a")));
    QVERIFY(!f.sidebar->columnButtons().contains(ColumnID(QStringLiteral("page:c-a"))));
    SidebarButton* news = f.button(QStringLiteral("page:c-icon"));
    QVERIFY(news);
    QVERIFY(!news->symbolView()->isSymbol());
    f.layout(600);
    QCOMPARE(news->symbolView()->geometry(), QRect(7, 7, 20, 20));
    // The built-in tools are always in the map, so two pages bring it to their number plus two.
    QCOMPARE(f.sidebar->columnButtons().size(), ColumnID::builtIn.size() + 2);
}

void TestSidebar::pagesMenuMarksShownAndWaiting() {
    Fixture f;
    f.setPages({page(QStringLiteral("c-a"), QStringLiteral("Mail")),
                page(QStringLiteral("c-b"), QStringLiteral("Chat")),
                page(QStringLiteral("c-c"), QStringLiteral("News"))});
    const ColumnID mail(QStringLiteral("page:c-a")), chat(QStringLiteral("page:c-b"));
    // The visible columns also come through a service, so the list is kept in agreement with what
    // updateColumns() is told.
    f.visible = {mail, chat};
    f.sidebar->updateColumns({mail, chat}, {chat});
    std::unique_ptr<QMenu> menu = f.sidebar->pagesMenu(f.sidebar->settingsButton());
    const QList<QAction*> items = menu->actions();
    // Three pages, a separator and the entry for adding a page.
    QCOMPARE(items.size(), 5);
    QCOMPARE(items.at(0)->text(), QStringLiteral("Mail"));
    QVERIFY(items.at(0)->isChecked());
    QVERIFY(items.at(0)->statusTip().isEmpty());
    QVERIFY(items.at(1)->isChecked());
    QCOMPARE(items.at(1)->statusTip(), QStringLiteral("Waiting: no room on this screen"));
    QCOMPARE(items.at(1)->toolTip(),
             QStringLiteral("Close another tool to make room, or choose Chat to turn it off."));
    QVERIFY(!items.at(2)->isChecked());
    QVERIFY(items.at(3)->isSeparator());
    QCOMPARE(items.at(4)->text(), QStringLiteral("Add a Page…"));
    // Choosing an entry sends the same toggle request as clicking that page's button.
    items.at(2)->trigger();
    QCOMPARE(f.toggled, QList<ColumnID>{ColumnID(QStringLiteral("page:c-c"))});

    // The icon passed in is only 32 pixels wide, so x = 37 is inside the image only if the result
    // supplies a full 40-pixel pixmap. The first point lies in the dot at the top right, the
    // second on untouched icon.
    const QImage dotted = SidebarView::withWaitingDot(siteIcon()).pixmap(QSize(40, 40)).toImage();
    QCOMPARE(dotted.pixelColor(37, 3), Theme::waitingDot(nullptr));
    QCOMPARE(dotted.pixelColor(10, 30), QColor(0xE0, 0x40, 0x30));
}

void TestSidebar::pageReorderOutcomes_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("clicked");
    QTest::addColumn<QString>("effect");

    QTest::newRow("moved") << int(Kind::moved) << 2 << false << "move 0 2";
    QTest::newRow("combined") << int(Kind::combined) << 1 << false << "group c-a c-b";
    // The fake answers false to the column drag that follows, yet no click is expected: a page
    // that has left the strip is not toggled.
    QTest::newRow("left") << int(Kind::left) << 0 << false << "drag page:c-a";
    QTest::newRow("untouched") << int(Kind::untouched) << 0 << true << "";
}

void TestSidebar::pageReorderOutcomes() {
    QFETCH(int, kind);
    QFETCH(int, to);
    QFETCH(bool, clicked);
    QFETCH(QString, effect);
    Fixture f;
    f.setPages({page(QStringLiteral("c-a"), QStringLiteral("Mail")),
                page(QStringLiteral("c-b"), QStringLiteral("Chat")),
                page(QStringLiteral("c-c"), QStringLiteral("News"))});
    f.layout(800);
    SidebarButton* mail = f.button(QStringLiteral("page:c-a"));
    SidebarButton* chat = f.button(QStringLiteral("page:c-b"));
    const QRect home = mail->geometry();
    QTest::mousePress(mail, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(f.drag);
    QCOMPARE(f.dragIndex, 0);
    QVERIFY(f.drag->canCombine);
    // The strip is 52 wide and has a tolerance of 2: x = 54 still counts as inside, 54.5 as
    // outside.
    QVERIFY(!f.drag->leaves(QPointF(f.sidebar->width() + 2, 10)));
    QVERIFY(f.drag->leaves(QPointF(f.sidebar->width() + 2.5, 10)));
    // Stands for the drag hovering over the button at index 1, Chat, which must light up until the
    // drag ends.
    emit f.drag->combineTargetChanged(1);
    QVERIFY(chat->isDropTarget);
    // Moved frames stay where the drag put them until it ends.
    mail->move(home.x(), home.y() + 30);
    // A layout can be triggered in the middle of a drag. It must skip the dragged buttons, or the
    // page would jump back from under the pointer.
    f.sidebar->layoutButtons();
    QCOMPARE(mail->geometry().top(), home.y() + 30);

    Outcome outcome;
    outcome.kind = Kind(kind);
    outcome.from = 0;
    outcome.to = to;
    outcome.globalPosition = QPointF(300, 40);
    f.finish(outcome);
    // Sent after the outcome, to show that the release adds no second toggle to the "untouched"
    // row and no click to the others.
    QTest::mouseRelease(mail, Qt::LeftButton, {}, QPoint(5, 5));

    QStringList effects;
    for (const auto& [from, to] : f.pageMoves)
        effects << QStringLiteral("move %1 %2").arg(from).arg(to);
    for (const auto& [a, b] : f.groups)
        effects << QStringLiteral("group %1 %2").arg(a, b);
    for (const auto& [id, at] : f.columnDrags) {
        effects << QStringLiteral("drag ") + id.rawValue;
        QCOMPARE(at, QPointF(300, 40));
    }
    // Joining all three kinds of effect means an unexpected extra one fails the comparison as well
    // as a missing one.
    QCOMPARE(effects.join(u';'), effect);
    QCOMPARE(f.toggled.size(), clicked ? 1 : 0);
    QVERIFY(!chat->isDropTarget);
    f.sidebar->layoutButtons();
    // Even "moved" ends at the old place: the fixture only records the request, so the stored page
    // order is unchanged and the layout follows that.
    QCOMPARE(mail->geometry(), home);
}

// A page removed elsewhere while a page is dragged: the drag's indexes name other pages now.
void TestSidebar::pagesChangedDuringReorderMoveNothing() {
    Fixture f;
    f.setPages({page(QStringLiteral("c-a"), QStringLiteral("Mail")),
                page(QStringLiteral("c-b"), QStringLiteral("Chat")),
                page(QStringLiteral("c-c"), QStringLiteral("News"))});
    f.layout(800);
    QTest::mousePress(f.button(QStringLiteral("page:c-a")), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(f.drag);
    // Two pages remain, so indexes 0 and 1 are still in range and a bounds check would not notice
    // the change. Applying the move would swap Chat and News, which nobody dragged.
    f.setPages({page(QStringLiteral("c-b"), QStringLiteral("Chat")),
                page(QStringLiteral("c-c"), QStringLiteral("News"))});
    Outcome outcome;
    outcome.kind = Kind::moved;
    outcome.from = 0;
    outcome.to = 1;
    f.finish(outcome);
    QVERIFY(f.pageMoves.isEmpty());
    QVERIFY(f.toggled.isEmpty());
}

// A folded page has no place of its own in the strip to be reordered in, so dragPage() goes
// straight to the column drag and passes its answer on to the caller.
void TestSidebar::pageDragWhileFoldedIsColumnDrag() {
    Fixture f;
    f.setPages({page(QStringLiteral("c-a"), QStringLiteral("Mail"))});
    f.layout(300);
    QVERIFY(f.sidebar->pagesCollapsed());
    // A note about a page must point at something on screen: the pages button while folded. A tool
    // keeps its own button.
    QCOMPARE(f.sidebar->noteAnchor(ColumnID(QStringLiteral("page:c-a"))), f.sidebar->pagesButton());
    QCOMPARE(f.sidebar->noteAnchor(ColumnID::notes), f.sidebar->columnButtons().value(ColumnID::notes));
    f.dragAnswer = true;
    bool answer = false;
    f.sidebar->dragPage(ColumnID(QStringLiteral("page:c-a")), SidebarPress{QPointF(20, 20), {}, {}},
                        [&](bool dragged) { answer = dragged; });
    QVERIFY(!f.drag);
    QCOMPARE(f.columnDrags.size(), 1);
    QVERIFY(answer);
}

void TestSidebar::profileBadges() {
    Fixture f;
    f.activeID = QStringLiteral("pr-1");
    f.setProfiles(10);
    const QList<ProfileButton*>& badges = f.sidebar->profileButtons();
    QCOMPARE(badges.size(), 10);
    QCOMPARE(badges.at(0)->text(), QStringLiteral("HD"));
    QCOMPARE(badges.at(0)->objectName(), QStringLiteral("sidebar.profile.default"));
    QVERIFY(!badges.at(0)->isActive());
    QVERIFY(badges.at(1)->isActive());
    QCOMPARE(badges.at(1)->toolTip(), QStringLiteral("Work 1 (in use)"));
    QCOMPARE(badges.at(1)->accessibleName(), QStringLiteral("Profile Work 1"));

    f.sidebar->showsProfileNumbers = true;
    f.sidebar->updateProfiles();
    QCOMPARE(badges.at(0)->text(), QStringLiteral("1"));
    QCOMPARE(badges.at(8)->text(), QStringLiteral("9"));
    // Only the first nine badges get numbers; the tenth keeps its initials, here from "Work 9".
    QCOMPARE(badges.at(9)->text(), QStringLiteral("W9")); // no tenth number

    f.setProfiles(2);
    QCOMPARE(f.sidebar->profileButtons().size(), 2);
    // Counts the real child widgets too, so badges that were merely dropped from the list would be
    // found.
    QCOMPARE(f.sidebar->findChildren<ProfileButton*>().size(), 2);
}

// Follows the order as far as the profilesReordered signal. An empty stored list means that no
// signal may be sent.
void TestSidebar::profileReorderReachesManager_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("pinned");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("shrinks"); // a profile went away during the drag
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<bool>("clicked");

    const QString d = Profiles::defaultID;
    // From default, pr-1, pr-2, moving index 1 to 2 gives default, pr-2, pr-1. A leading default
    // profile counts as one pinned place, which the drag is told about.
    QTest::newRow("default first is pinned")
        << d << 1 << int(Kind::moved) << 1 << 2 << false << QStringList{d, "pr-2", "pr-1"} << false;
    // Without the default in front nothing is pinned. The target is the final index: pr-0 moved
    // from 0 to 2 ends up last.
    QTest::newRow("other first") << QStringLiteral("pr-0") << 0 << int(Kind::moved) << 0 << 2 << false
                                 << QStringList{"pr-1", "pr-2", "pr-0"} << false;
    QTest::newRow("same place") << d << 1 << int(Kind::moved) << 1 << 1 << false << QStringList{} << false;
    // pr-2 disappears during the drag, leaving two profiles, so target index 2 no longer exists
    // and the outcome is dropped.
    QTest::newRow("count changed") << d << 1 << int(Kind::moved) << 1 << 2 << true << QStringList{} << false;
    QTest::newRow("no drag: a click")
        << d << 1 << int(Kind::untouched) << 1 << 1 << false << QStringList{} << true;
}

void TestSidebar::profileReorderReachesManager() {
    QFETCH(QString, first);
    QFETCH(int, pinned);
    QFETCH(int, kind);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, shrinks);
    QFETCH(QStringList, stored);
    QFETCH(bool, clicked);
    Fixture f;
    f.setProfiles(3, first);
    f.layout(800);
    const QList<ProfileButton*> before = f.sidebar->profileButtons();
    QTest::mousePress(before.at(from), Qt::LeftButton, {}, QPoint(17, 17));
    QVERIFY(f.drag);
    QCOMPARE(f.dragIndex, from);
    QCOMPARE(f.drag->pinned, pinned);
    if (shrinks) {
        f.shown.removeLast();
        f.sidebar->updateProfiles();
    }
    Outcome outcome;
    outcome.kind = Kind(kind);
    outcome.from = from;
    outcome.to = to;
    f.finish(outcome);

    QCOMPARE(f.reorders, stored.isEmpty() ? QList<QStringList>() : QList<QStringList>{stored});
    // The fixture's own profile list still has the old order, so the sidebar itself must have
    // moved the same button object to its new place. Rows that expect no order skip this,
    // including the one where a badge was removed.
    if (!stored.isEmpty())
        QCOMPARE(f.sidebar->profileButtons().at(outcome.to), before.at(from));
    // No release is sent in this test, so the "untouched" outcome alone must lead to the switch
    // request.
    QCOMPARE(f.switched.size(), clicked ? 1 : 0);
}

void TestSidebar::profileOrderIsStored() {
    InMemoryProfileHost host;
    ProfileManager manager(host);
    SettingsStore& settings = host.settings();
    const Profile home = Profiles::standardDefault();
    const Profile a = profile(QStringLiteral("pr-a"), QStringLiteral("A"));
    const Profile b = profile(QStringLiteral("pr-b"), QStringLiteral("B"));
    const Profile c = profile(QStringLiteral("pr-c"), QStringLiteral("C"));
    settings.set(Setting::profiles(), QList<Profile>{home, a, b, c});
    // Only a and c are shown (the others do not fit the screen): they swap places.
    manager.reorder({QStringLiteral("pr-c"), QStringLiteral("pr-a")});
    QCOMPARE(settings.value(Setting::profiles()), (QList<Profile>{home, c, b, a}));
    QCOMPARE(host.callsStarting(QStringLiteral("usage")), QStringList{"usage profiles.reordered"});
    // Unknown ids and an unchanged order store nothing; the sidebar shows the stored order again.
    host.calls.clear();
    manager.reorder({QStringLiteral("pr-c"), QStringLiteral("pr-x")});
    // After the first call the stored order is home, c, b, a, so asking for c before a again
    // changes nothing.
    manager.reorder({QStringLiteral("pr-c"), QStringLiteral("pr-a")});
    QCOMPARE(settings.value(Setting::profiles()), (QList<Profile>{home, c, b, a}));
    QCOMPARE(host.calls, (QStringList{"updateSidebarProfiles", "updateSidebarProfiles"}));
}

void TestSidebar::screenshot() {
    // Version 0, so that the picture includes the feedback button.
    Fixture f(0);
    f.activeID = Profiles::defaultID;
    f.setProfiles(2);
    f.setPages({page(QStringLiteral("c-icon"), QStringLiteral("News")),
                page(QStringLiteral("c-b"), QStringLiteral("Chat"))});
    const ColumnID news(QStringLiteral("page:c-icon"));
    f.sidebar->updateColumns({ColumnID::files, ColumnID::notes, ColumnID::calendar, news},
                             {ColumnID::calendar});

    // On the panel's backdrop, as in the body.
    QWidget backdrop;
    backdrop.setAutoFillBackground(true);
    backdrop.resize(52, 620);
    FillView wash(&backdrop);
    wash.fillColor = ThemePalette::wash(ColourWash::blue);
    wash.setGeometry(backdrop.rect());
    // Added after the wash, so it is stacked above it, and before show(), because a child added to
    // a window already on screen would need a show() of its own.
    f.sidebar->setParent(&backdrop);
    f.sidebar->setGeometry(backdrop.rect());
    f.sidebar->layoutButtons();
    backdrop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
    const QImage image = backdrop.grab().toImage();
    // The picture is saved for people to look at and is not compared; the test fails only if the
    // window never appears or the file can't be written.
    QVERIFY(image.save(test::artifactsPath(QStringLiteral("sidebar.png"))));
    // Give the widget back to the fixture's owner before the backdrop goes.
    f.sidebar->setParent(nullptr);
}

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included below, after
// the full class definition; without it the link fails for want of the meta-object.
BRINDLET_TEST(TestSidebar)
#include "tst_Sidebar.moc"
