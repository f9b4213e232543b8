/*
 * Exercises the page manager against fakes: which web store a page uses, how its live view is
 * made, released and brought back, where navigations and new windows go, and how loads, crashes,
 * dialogs and sign-outs end. A typical test builds a Pages fixture, registers its entries with
 * setColumns and then asks for a view. Signals emitted by hand on that fake view play the part of
 * the web engine. The fakes write down what they are asked to do, and the tests compare those
 * records, often including their order. Time passes through the fixture's clock, so limits can be
 * tested on both sides without waiting.
 */
#include "FakePageViews.h"
#include "PagesFixture.h"
#include "TestRegistry.h"
#include "app/Environment/ServiceTrace.h"
#include "app/Pages/PageManager.h"
#include "app/Pages/TestPages.h"
#include "app/Web/SignInForm.h"
#include "core/Profiles/Profiles.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/HandOff/InMemoryHandOff.h"
#include "platform/Web/InMemoryWebStoreData.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;
using namespace brindlet::test;
using namespace Qt::StringLiterals;

namespace {

// Turns a readable store name into the form used in the records of the in-memory store data, so
// that expected lines can be built from names.
QString store(const QString& name) {
    return InMemoryWebStoreData::name(PageManager::storeID(name));
}

} // namespace

class TestPageManager : public QObject {
    Q_OBJECT

private slots:
    void storeIdentifiers() {
        // The expected id is the first 16 bytes of the SHA-256 of abc with two places overwritten:
        // CFEA becomes 5FEA for the version, and 4141 becomes 8141 for the variant. Any other
        // derivation would point existing pages at different stores.
        QCOMPARE(PageManager::storeID(QStringLiteral("abc")),
                 QUuid(QStringLiteral("BA7816BF-8F01-5FEA-8141-40DE5DAE2223")));
        const QString text =
            PageManager::storeID(QStringLiteral("brindlet-page-p-1")).toString(QUuid::WithoutBraces);
        // In the text without braces, position 14 holds the version digit and position 19 the
        // variant digit. The variant fixes the top two bits of that digit to 10, which leaves 8,
        // 9, a or b.
        QCOMPARE(text.at(14), u'5');
        QVERIFY(QStringLiteral("89ab").contains(text.at(19)));
    }

    void storesFollowTheOwner() {
        Pages pages;
        const PageEntry one = page(QStringLiteral("p-1"), QStringLiteral("example.com"), true);
        const PageEntry two = page(QStringLiteral("p-2"), QStringLiteral("example.com"), true);
        const PageEntry shared = page(QStringLiteral("p-3"), QStringLiteral("example.com"));
        // Without an owner, a page with its own store gets one named after its id, so two pages on
        // one site stay apart. The shared page gets no id, which stands for the default store.
        QCOMPARE(pages.manager.dataStore(one), PageManager::storeID(QStringLiteral("brindlet-page-p-1")));
        QCOMPARE(pages.manager.dataStore(two), PageManager::storeID(QStringLiteral("brindlet-page-p-2")));
        QCOMPARE(pages.manager.dataStore(shared), std::nullopt);

        // With a profile as owner, the shared page moves to that profile's store and the pages
        // with their own store get a separate one for the profile, through the suffix. Nothing
        // signed in before the switch is visible after it.
        pages.setOwners({QStringLiteral("pr-a")}, QStringLiteral("pr-a"));
        QCOMPARE(pages.manager.currentOwner(), QStringLiteral("pr-a"));
        QCOMPARE(pages.manager.dataStore(shared),
                 PageManager::storeID(QStringLiteral("brindlet-profile-pr-a")));
        QCOMPARE(pages.manager.dataStore(one),
                 PageManager::storeID(QStringLiteral("brindlet-page-p-1-profile-pr-a")));
        QCOMPARE(pages.manager.dataStore(two),
                 PageManager::storeID(QStringLiteral("brindlet-page-p-2-profile-pr-a")));
    }

    void oneViewForTwoAsks() {
        Pages pages;
        const PageEntry entry = page(QStringLiteral("p-1"), QStringLiteral("example.com"));
        pages.setColumns({{entry}});
        QSignalSpy changed(&pages.manager, &PageManager::pageChanged);
        FakePageView& first = pages.view(entry);
        FakePageView& second = pages.view(entry);
        QCOMPARE(&first, &second);
        QCOMPARE(pages.views.made, 1);
        // The bare address is completed to https. The second ask returns the living view and adds
        // neither a load nor a change signal.
        QCOMPARE(first.asked, QStringList{QStringLiteral("load https://example.com")});
        QCOMPARE(changed.count(), 1);
    }

    void releasedPageComesBackWhereItWas() {
        Pages pages;
        const PageEntry entry = page(QStringLiteral("p-1"), QStringLiteral("example.com"));
        pages.setColumns({{entry}});
        FakePageView& first = pages.view(entry);
        first.current = QUrl(QStringLiteral("https://example.com/inbox"));
        first.scroll = 350;
        // The flag says whether to keep the place. With true the next view starts at the address
        // and scroll offset the old one had; with false, further down, it starts again at the
        // entry's own address.
        pages.manager.release(entry.id, true);
        QVERIFY(!pages.manager.liveView(entry.id));

        FakePageView& again = pages.view(entry);
        QCOMPARE(again.asked, QStringList{QStringLiteral("load https://example.com/inbox")});
        // The offset can be applied once a load has succeeded, and the first success uses it up.
        // Otherwise a later load in the same view would jump to a position that belonged to
        // another page.
        emit again.loadEnded(true, 0, {});
        emit again.loadEnded(true, 0, {});
        QCOMPARE(again.asked.count(u"script window.scrollTo(0, 350.0)"_s), 1); // restored once

        pages.manager.release(entry.id, false);
        QCOMPARE(pages.view(entry).asked.first(), QStringLiteral("load https://example.com"));
    }

    void removedPageLosesItsView() {
        Pages pages;
        pages.manager.start();
        const PageEntry kept = page(QStringLiteral("p-1"), QStringLiteral("example.com"));
        const PageEntry gone = page(QStringLiteral("p-2"), QStringLiteral("other.org"));
        pages.setColumns({{kept, gone}});
        pages.view(kept);
        pages.view(gone);
        // Nobody asks for a release here: writing the columns without p-2 is enough for the
        // started manager to drop its view.
        pages.setColumns({{kept}});
        QCOMPARE(pages.manager.livePages(), QStringList{kept.id});
    }

    void sessionThereAndBack() {
        Pages pages;
        const PageEntry entry = page(QStringLiteral("p-1"), QStringLiteral("example.com"));
        pages.setColumns({{entry}});
        pages.manager.start();
        // This address exists in the view alone, not in the entry, so meeting it again later
        // proves that it was remembered.
        pages.view(entry).current = QUrl(QStringLiteral("https://example.com/before"));

        pages.setOwners({QStringLiteral("pr-a")}, QStringLiteral("pr-a"));
        pages.manager.sessionChanged();
        QVERIFY(!pages.manager.liveView(entry.id));
        FakePageView& owned = pages.view(entry);
        QCOMPARE(owned.store, PageManager::storeID(QStringLiteral("brindlet-profile-pr-a")));
        // The place reached under the other owner must not carry over, so the profile's view
        // begins at the entry's address.
        QCOMPARE(owned.asked.first(), QStringLiteral("load https://example.com"));
        owned.current = QUrl(QStringLiteral("https://example.com/owned"));

        // Choosing the default profile means having no owner again, hence the default store below.
        pages.settings.set(Setting::activeProfile(), Profiles::defaultID);
        pages.manager.sessionChanged();
        FakePageView& back = pages.view(entry);
        QCOMPARE(back.store, std::nullopt);
        // Places are kept for each owner: the one left before the switch returns, not the address
        // shown under pr-a.
        QCOMPARE(back.asked.first(), QStringLiteral("load https://example.com/before"));
        QCOMPARE(pages.shell.events,
                 (QStringList{QStringLiteral("pages.session"), QStringLiteral("pages.session")}));

        pages.manager.sessionChanged(); // no change of owner
        QVERIFY(pages.manager.liveView(entry.id));
        // Still the two events from the real switches, so a call that finds the same owner neither
        // drops views nor announces anything.
        QCOMPARE(pages.shell.events.size(), 2);
    }

    void limitSparesPagesInWindows() {
        Pages pages;
        QList<PageEntry> entries;
        for (int i = 1; i <= 5; ++i)
            entries.append(page(QStringLiteral("p-%1").arg(i), QStringLiteral("example.com")));
        pages.setColumns({entries});
        // Viewed in order p-1 (oldest) to p-5; p-4 and p-5 sit in a window.
        pages.settings.set(Setting::pagesKeepRunning(), qint64(5));
        // The limit of 5 lets all the views live while they are made, and the second between them
        // gives each its own age.
        for (const PageEntry& entry : entries) {
            pages.view(entry);
            pages.clock.advance(1);
        }
        static_cast<FakePageView*>(pages.manager.liveView(QStringLiteral("p-4")))->inWindow = true;
        static_cast<FakePageView*>(pages.manager.liveView(QStringLiteral("p-5")))->inWindow = true;
        pages.settings.set(Setting::pagesKeepRunning(), qint64(3));
        // Naming p-1 spares it although it is the oldest, and the windows spare p-4 and p-5, so
        // p-2 goes. Four views remain, one above the limit of 3; p-3 is not dropped to make up for
        // the spared page.
        pages.manager.enforceLimit(QStringLiteral("p-1"));
        QStringList live = pages.manager.livePages();
        live.sort();
        QCOMPARE(live, (QStringList{"p-1", "p-3", "p-4", "p-5"}));

        // Without a name p-1 has no protection left. As the oldest view outside a window it goes,
        // and the count meets the limit of 3.
        pages.manager.enforceLimit();
        live = pages.manager.livePages();
        live.sort();
        QCOMPARE(live, (QStringList{"p-3", "p-4", "p-5"}));
    }

    void automaticLimitFollowsMemory() {
        // The shift by 30 turns GiB into bytes. The results fit one page for every 2 GiB with a
        // ceiling of 16: 6 GiB gives 3, 8 GiB gives 4, and 64 GiB gives 16 rather than 32. A
        // number the user sets replaces this and is not held to the ceiling, so 40 stays 40.
        QCOMPARE(Pages(false, quint64(6) << 30).manager.limit(), 3);
        QCOMPARE(Pages(false, quint64(64) << 30).manager.limit(), 16);
        Pages chosen(false, quint64(8) << 30);
        QCOMPARE(chosen.manager.limit(), 4);
        chosen.settings.set(Setting::pagesKeepRunning(), qint64(40));
        QCOMPARE(chosen.manager.limit(), 40);
    }

    void navigation_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<bool>("clicked");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QStringList>("opened");
        using T = NavigationRequest::Type;
        const QStringList none;
        auto row = [](const char* name, const char* target, T type, bool main, bool clicked, bool allowed,
                      QStringList opened) {
            QTest::newRow(name) << QString::fromUtf8(target) << int(type) << main << clicked << allowed
                                << opened;
        };
        // A click that leads off the site is refused in the page and handed out instead. The same
        // jump without a click, in the next row, stays in the page.
        row("other site, clicked", "https://other.org/", T::linkClicked, true, true, false,
            {"https://other.org/"});
        row("other site, scripted", "https://other.org/", T::other, true, false, true, none);
        // A subdomain counts as the same site, so the click is followed in place.
        row("same site, clicked", "https://docs.example.com/", T::linkClicked, true, true, true, none);
        // Both mail rows are refused as navigations, but the address is handed out only with
        // recent input. A page cannot open the mail program by itself.
        row("mail, clicked", "mailto:a@example.com", T::linkClicked, true, true, false,
            {"mailto:a@example.com"});
        row("mail, no input", "mailto:a@example.com", T::linkClicked, true, false, false, none);
        row("allowed app link", "zoommtg://join", T::linkClicked, true, true, false, {"zoommtg://join"});
        row("other app link, asked and refused", "slack://open", T::linkClicked, true, true, false, none);
        // A frame may load another site even after a click, because the page itself stays where it
        // is. An app link from a frame is dropped, although its scheme is allowed for this site.
        row("iframe", "https://other.org/", T::linkClicked, false, true, true, none);
        row("iframe app link", "zoommtg://join", T::linkClicked, false, true, false, none);
        // A local file is neither opened in the page nor handed out, even after a click.
        row("file link", "file:///home/user/secret.txt", T::linkClicked, true, true, false, none);
    }
    void navigation() {
        QFETCH(QString, target);
        QFETCH(int, type);
        QFETCH(bool, mainFrame);
        QFETCH(bool, clicked);
        QFETCH(bool, allowed);
        QFETCH(QStringList, opened);
        Pages pages;
        // The permission pairs the asking site with a scheme. That lets zoommtg through without a
        // question, while slack has no pair and must be asked about.
        pages.settings.set(
            Setting::pagesAllowedAppLinks(),
            {AllowedAppLink(QStringLiteral("https://example.com"), QStringLiteral("zoommtg"))});
        const PageEntry entry = page(QStringLiteral("p-1"), QStringLiteral("example.com"));
        pages.setColumns({{entry}});
        FakePageView& view = pages.view(entry);
        view.current = QUrl(QStringLiteral("https://example.com/"));
        view.inWindow = true;
        // Asking for winId() makes Qt create the native window handle; inWindow is just a flag on
        // the fake.
        view.view.winId();
        // A click is modelled as input one second old, not by the request type: the row without
        // input also carries linkClicked and must still hand nothing out.
        if (clicked)
            view.input = pages.clock.now() - 1;
        bool asked = false;
        // The comma expression notes that the question was put and then answers false, which is
        // the refusal the slack row expects.
        pages.manager.setAppLinkQuestion([&](const QUrl&, const QUrl&, bool) { return asked = true, false; });
        const NavigationRequest request{QUrl(target), NavigationRequest::Type(type), mainFrame};
        QCOMPARE(pages.manager.decideNavigation(view, request), allowed);
        // The test mode is off here: what is handed out reaches the hand-off.
        QStringList handed;
        for (const QString& line : pages.handOff.opened())
            handed.append(line.mid(QStringLiteral("open: ").size()));
        QCOMPARE(handed, opened);
        // The question must come for slack and for no other row. The rest are decided without
        // troubling the user.
        QCOMPARE(asked, target.startsWith(u"slack"));
    }

    // A response the page cannot show goes to the browser only when the user clicked recently.
    void responsesNotShown_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<double>("sinceInput");
        QTest::addColumn<bool>("opened");
        QTest::newRow("clicked just now") << "https://example.com/report.pdf" << 1.0 << true;
        QTest::newRow("clicked 14 s ago") << "http://example.com/report.pdf" << 14.0 << true;
        // The limit itself is already too late: 14 s still opens the address, 15 s does not.
        QTest::newRow("clicked 15 s ago") << "https://example.com/report.pdf" << 15.0 << false;
        QTest::newRow("never clicked") << "https://example.com/report.pdf" << qInf() << false;
        // A blob address names data held inside the page, which no other program could fetch. Like
        // the data address below it, it is not handed out even right after a click.
        QTest::newRow("made in the page") << "blob:https://example.com/1d2e" << 1.0 << false;
        QTest::newRow("data") << "data:application/pdf,x" << 1.0 << false;
    }
    void responsesNotShown() {
        QFETCH(QString, url);
        QFETCH(double, sinceInput);
        QFETCH(bool, opened);
        Pages pages;
        const PageEntry entry = page(QStringLiteral("p-1"), QStringLiteral("example.com"));
        pages.setColumns({{entry}});
        FakePageView& view = pages.view(entry);
        // For the row that was never clicked this subtracts infinity, which puts the last input
        // infinitely far back without a special case.
        view.input = pages.clock.now() - sinceInput;
        pages.manager.responseNotShown(view, QUrl(url));
        QCOMPARE(pages.handOff.opened(),
                 opened ? QStringList{QStringLiteral("open: ") + url} : QStringList());
    }

    // A load that has no answer after a minute ends with a reason, unless it waits on the user at
    // the sign-in form.
    void loadWaitsAMinuteForItsAnswer() {
        Pages pages;
        const PageEntry entry = page(QStringLiteral("p-1"), QStringLiteral("example.com"));
        pages.setColumns({{entry}});
        FakePageView& view = pages.view(entry);
        int finished = 0;
        connect(&view, &PageView::finishedLoading, &view, [&finished] { ++finished; });
        const QString timedOut = PageManager::tr("The request timed out.");

        emit view.loadStarted();
        // Tests both sides of the limit. One second before it nothing is stopped; at the limit the
        // load is stopped once, given its reason and reported as finished.
        pages.clock.advance(PageManager::loadTimeout - 1);
        QVERIFY(!view.asked.contains(u"stop"_s));
        pages.clock.advance(1);
        QCOMPARE(view.asked.count(u"stop"_s), 1);
        QCOMPARE(view.lastError, timedOut);
        QCOMPARE(finished, 1);

        // An answer that arrived ends the wait.
        emit view.loadStarted();
        emit view.committed();
        // Twice the limit passes and the count stays at the 1 from the first load, so the
        // committed answer really cancelled the wait.
        pages.clock.advance(2 * PageManager::loadTimeout);
        QCOMPARE(view.asked.count(u"stop"_s), 1);

        view.lastError.reset();
        emit view.loadStarted();
        // The form reports that it asks within the current load. While it is there the wait is
        // prolonged, so even three full limits bring no stop and no error.
        auto* form = new SignInForm(&view.view);
        form->asksInThisLoad = true;
        view.signIn.form = form;
        pages.clock.advance(3 * PageManager::loadTimeout);
        QCOMPARE(view.asked.count(u"stop"_s), 1);
        QVERIFY(!view.lastError);
        // With the form gone nothing waits on the user any more. Within one further limit the load
        // is stopped, which raises the count from 1 to 2.
        delete form;
        pages.clock.advance(PageManager::loadTimeout);
        QCOMPARE(view.asked.count(u"stop"_s), 2);
        QCOMPARE(view.lastError, timedOut);
    }

    void windowRequests_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("sized");
        QTest::addColumn<double>("inputAge");
        QTest::addColumn<bool>("window");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("opened");
        auto row = [](const char* name, const char* target, bool sized, double age, bool window,
                      const char* loaded, const char* opened) {
            QTest::newRow(name) << QString::fromUtf8(target) << sized << age << window
                                << QString::fromUtf8(loaded) << QString::fromUtf8(opened);
        };
        // Input one second old still counts for a new window. At 1.5 s, in the next row, the
        // request is dropped altogether: no window, no load and nothing handed out.
        row("sized, clicked", "https://example.com/share", true, 1, true, "", "");
        row("no input for 1.5 s", "https://example.com/share", true, 1.5, false, "", "");
        // Refused in spite of a size and fresh input, so the address alone decides here.
        row("data address", "data:text/html,hi", true, 0, false, "", "");
        // A request without an address, or for the empty page, gets its window, as scripts often
        // open one first and fill it afterwards.
        row("no address", "", false, 0, true, "", "");
        row("empty page", "about:blank", false, 0, true, "", "");
        // Here an unsized request gets a real window although it stays on the page's site. The
        // ordinary address in the next row is loaded in the page itself instead.
        row("sign-in hop", "https://example.com/login", false, 0, true, "", "");
        row("same site stays in the page", "https://docs.example.com/a", false, 0, false,
            "https://docs.example.com/a", "");
        row("other site leaves", "https://other.org/", false, 0, false, "", "https://other.org/");
    }
    void windowRequests() {
        QFETCH(QString, target);
        QFETCH(bool, sized);
        QFETCH(double, inputAge);
        QFETCH(bool, window);
        QFETCH(QString, loaded);
        QFETCH(QString, opened);
        Pages pages;
        const PageEntry entry = page(QStringLiteral("p-1"), QStringLiteral("example.com"));
        pages.setColumns({{entry}});
        FakePageView& view = pages.view(entry);
        view.current = QUrl(QStringLiteral("https://example.com/"));
        // Making the view has already recorded the first load, which would otherwise show up in
        // the comparison below.
        view.asked.clear();
        view.input = pages.clock.now() - inputAge;
        // An empty target stands for a request that names no address, which differs from one with
        // an empty QUrl.
        const std::optional<QUrl> asked = target.isEmpty() ? std::nullopt : std::optional(QUrl(target));
        // True means that a window is to be made. False covers three outcomes, told apart by the
        // two records below: loaded in the page, handed out, or dropped.
        QCOMPARE(pages.manager.windowRequested(view, asked, sized), window);
        QCOMPARE(view.asked,
                 loaded.isEmpty() ? QStringList() : QStringList{QStringLiteral("load ") + loaded});
        QCOMPARE(pages.handOff.opened(),
                 opened.isEmpty() ? QStringList() : QStringList{QStringLiteral("open: ") + opened});
    }

    void resizingItsWindow_data() {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("ownView");
        QTest::addColumn<bool>("may");
        // This row meets every condition. Each of the others breaks one: the entry's permission,
        // the site shown, having something shown at all, or being the page's own view.
        QTest::newRow("its own site") << true << "https://docs.example.com/a" << true << true;
        QTest::newRow("not allowed") << false << "https://example.com/" << true << false;
        QTest::newRow("a sign-in provider") << true << "https://accounts.google.com/" << true << false;
        QTest::newRow("nothing shown") << true << "" << true << false;
        QTest::newRow("a window it opened") << true << "https://example.com/" << false << false;
    }
    void resizingItsWindow() {
        QFETCH(bool, allowed);
        QFETCH(QString, shown);
        QFETCH(bool, ownView);
        QFETCH(bool, may);
        Pages pages;
        PageEntry entry = page(QStringLiteral("p-1"), QStringLiteral("example.com"));
        // Set before setColumns, because the list is built from a copy of the entry.
        entry.resizesWindow = allowed;
        pages.setColumns({{entry}});
        FakePageView& view = pages.view(entry);
        // Carries the same page id but was not made by the manager, so the view itself has to be
        // compared and not its id.
        FakePageView other(entry.id, std::nullopt);
        FakePageView& asked = ownView ? view : other;
        asked.current = QUrl(shown);
        QCOMPARE(pages.manager.mayResizeWindow(asked), may);
    }

    void thirdCrashGivesUp() {
        Pages pages;
        const PageEntry entry = page(QStringLiteral("p-1"), QStringLiteral("example.com"));
        pages.setColumns({{entry}});
        FakePageView& view = pages.view(entry);
        emit view.crashed();
        pages.clock.advance(30);
        emit view.crashed();
        // One load from making the view and one after each of the two crashes.
        QCOMPARE(view.asked.count(u"load https://example.com"_s), 3);
        QVERIFY(!view.lastError);
        // The third crash comes 59 s after the first (30 + 29), and the first still counts. This
        // time the view is stopped and left with a message instead of being loaded again, so a
        // page that keeps crashing does not reload forever.
        pages.clock.advance(29);
        emit view.crashed();
        QCOMPARE(view.lastError, PageManager::tr("This page stopped working. Reload to try again."));
        // No load again, and none carried on.
        QCOMPARE(view.asked.size(), 4);
        QCOMPARE(view.asked.last(), u"stop"_s);
        // The load that died with the renderer reports its end without a reason.
        emit view.loadEnded(false, -2, QString());
        QCOMPARE(view.lastError, PageManager::tr("This page stopped working. Reload to try again."));
        // Until the user loads the page again.
        emit view.loadStarted();
        emit view.loadEnded(false, -105, QStringLiteral("The server cannot be found."));
        QCOMPARE(view.lastError, QStringLiteral("The server cannot be found."));

        // The count belongs to the view: the next view of the page starts afresh.
        pages.manager.release(entry.id, false);
        // Deletions queued with deleteLater() normally wait for the event loop. Sending them now
        // removes what is pending before the next view is made.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FakePageView& next = pages.view(entry);
        emit next.crashed();
        QVERIFY(!next.lastError);
    }

    void fourthDialogIsNotShown() {
        Pages pages;
        const PageEntry entry = page(QStringLiteral("p-1"), QStringLiteral("example.com"));
        pages.setColumns({{entry}});
        FakePageView& view = pages.view(entry);
        const QUrl frame(QStringLiteral("https://example.com/"));
        // A page that is not on screen must not interrupt the user, so its alert leaves no record.
        pages.manager.scriptAlert(view, frame, QStringLiteral("hidden"));
        QVERIFY(pages.dialogs.recorded().isEmpty()); // not on screen
        view.inWindow = true;
        view.view.winId();
        // The answers are used in order: the first button makes the first confirm return true, the
        // second makes the next one return false.
        pages.dialogs.scriptedResponses = {Dialogs::firstButton, Dialogs::secondButton};
        QVERIFY(pages.manager.scriptConfirm(view, frame, QStringLiteral("one")));
        QVERIFY(!pages.manager.scriptConfirm(view, frame, QStringLiteral("two")));
        pages.manager.scriptAlert(view, QUrl(), QStringLiteral("three"));
        // Comparing with this count keeps the test independent of how many lines a single dialog
        // records.
        const qsizetype shown = pages.dialogs.recorded().size();
        pages.manager.scriptAlert(view, frame, QStringLiteral("four"));
        QCOMPARE(pages.dialogs.recorded().size(), shown);
        // The silence is not permanent: after ten seconds a dialog is shown again.
        pages.clock.advance(10);
        pages.manager.scriptAlert(view, frame, QStringLiteral("five"));
        QVERIFY(pages.dialogs.recorded().size() > shown);
    }

    void testCopiesLoadNoWebPages() {
        Pages pages(true);
        const PageEntry entry = page(QStringLiteral("p-1"), QStringLiteral("https://example.com/"));
        const PageEntry test = page(QStringLiteral("p-2"), QStringLiteral("brindlet-test://home/about"));
        const PageEntry broken = page(QStringLiteral("p-3"), QStringLiteral("no url"));
        pages.setColumns({{entry, test, broken}});
        FakePageView& view = pages.view(entry);
        QVERIFY(view.isTestPlaceholder);
        QVERIFY(view.asked.first().contains(PageManager::tr("Test copies load no web pages.") +
                                            u"<br>example.com"_s));
        // Addresses of the test scheme are loaded as they stand, even in a test copy.
        QCOMPARE(pages.view(test).asked, QStringList{QStringLiteral("load brindlet-test://home/about")});
        FakePageView& message = pages.view(broken);
        QVERIFY(message.asked.first().contains(PageManager::tr("This address cannot be opened.")));
        QVERIFY(!message.isTestPlaceholder);
    }

    void testPagesEscapeWhatTheyInsert() {
        TestPages scheme;
        scheme.pages.insert(QStringLiteral("home"), QStringLiteral("<p>home</p>"));
        scheme.pages.insert(QStringLiteral("home/about"), QStringLiteral("<p>about</p>"));
        // An exact match of host and path wins. The unknown path home/other falls back to the page
        // stored for its host.
        QCOMPARE(scheme.html(QUrl(QStringLiteral("brindlet-test://home/about"))),
                 QStringLiteral("<p>about</p>"));
        QCOMPARE(scheme.html(QUrl(QStringLiteral("brindlet-test://home/other"))),
                 QStringLiteral("<p>home</p>"));
        // Neither away nor its path is known, so the address goes into the message. %3Cb%3E is
        // decoded to a tag and then escaped, or the address could put markup into the page.
        QCOMPARE(scheme.html(QUrl(QStringLiteral("brindlet-test://away/%3Cb%3E"))),
                 QStringLiteral("<title>Missing</title><p>No test page at away/&lt;b&gt;</p>"));
    }

    void signOutOfAllInOrder() {
        Pages pages;
        pages.setOwners({QStringLiteral("pr-a"), QStringLiteral("pr-b")}, Profiles::defaultID);
        QList<PageEntry> entries;
        for (int i = 1; i <= 3; ++i)
            entries.append(page(QStringLiteral("p-%1").arg(i), QStringLiteral("example.com"), true));
        // This page shares its store, so it adds no line of its own to the expected record.
        entries.append(page(QStringLiteral("p-9"), QStringLiteral("example.com")));
        pages.setColumns({entries});
        // A store left behind by a page that is no longer listed. It has to be cleared as well,
        // and comes last.
        pages.stores.stores = {PageManager::storeID(QStringLiteral("brindlet-page-gone"))};
        for (const PageEntry& entry : entries)
            pages.view(entry);
        bool done = false;
        pages.manager.signOutOfAll([&] { done = true; });
        QVERIFY(done);
        QVERIFY(pages.manager.livePages().isEmpty());
        QStringList expected;
        // For each owner the shared store comes first, then the three pages' own stores. No owner,
        // pr-a and pr-b give 3 x 4 = 12 lines, and the leftover store makes 13.
        for (const std::optional<QString>& owner :
             {std::optional<QString>(), std::optional(u"pr-a"_s), std::optional(u"pr-b"_s)}) {
            expected.append(u"all "_s + (owner ? store(u"brindlet-profile-"_s + *owner) : u"default"_s));
            for (int i = 1; i <= 3; ++i)
                expected.append(u"all "_s + InMemoryWebStoreData::name(PageManager::dataStoreID(
                                                QStringLiteral("p-%1").arg(i), owner)));
        }
        expected.append(u"all "_s + store(u"brindlet-page-gone"_s));
        QCOMPARE(pages.stores.record, expected);
        QCOMPARE(pages.shell.events, QStringList{QStringLiteral("pages.signedOutOfAll")});
    }

    void signOutOfASharedSite() {
        Pages pages;
        const PageEntry mail = page(QStringLiteral("p-1"), QStringLiteral("mail.example.com"));
        const PageEntry docs = page(QStringLiteral("p-2"), QStringLiteral("docs.example.com"));
        const PageEntry own = page(QStringLiteral("p-3"), QStringLiteral("example.com"), true);
        const PageEntry other = page(QStringLiteral("p-4"), QStringLiteral("other.org"));
        pages.setColumns({{mail, docs, own, other}});
        for (const PageEntry& entry : {mail, docs, own, other})
            pages.view(entry);
        // Signing out clears the whole site example.com in the default store, not just the mail
        // host. The docs page shares both site and store, so its view goes too. The page with its
        // own store and the one on another site keep theirs.
        pages.manager.signOut(mail);
        QCOMPARE(pages.stores.record, QStringList{QStringLiteral("site default example.com")});
        QStringList live = pages.manager.livePages();
        live.sort();
        QCOMPARE(live, (QStringList{"p-3", "p-4"}));

        // A blank page has no site to clear, so the record stays at one line, yet the shell is
        // still told that the sign-out ended.
        pages.manager.signOut(page(QStringLiteral("p-5"), QStringLiteral("about:blank")));
        QCOMPARE(pages.stores.record.size(), 1);
        QCOMPARE(pages.shell.events, (QStringList{"pages.signedOut", "pages.signedOut"}));
    }

    void storeRemovalWaitsForItsViews() {
        Pages pages;
        const QUuid id = PageManager::dataStoreID(QStringLiteral("p-1"), std::nullopt);
        pages.stores.stores = {id};
        pages.stores.inUse = {id};
        pages.manager.removeOwnStore(QStringLiteral("p-1"));
        // Tries made while the store is in use fail and are repeated. Half a second after it is
        // freed, one has succeeded.
        pages.clock.advance(2);
        pages.stores.inUse.clear();
        pages.clock.advance(0.5);
        QVERIFY(pages.stores.stores.isEmpty());

        // Unknown stores are left alone; one that stays in use is given up after ten tries.
        const QUuid busy = PageManager::dataStoreID(QStringLiteral("p-2"), std::nullopt);
        pages.stores.stores = {busy};
        pages.stores.inUse = {busy};
        pages.stores.record.clear();
        pages.manager.removeOwnStore(QStringLiteral("p-2"));
        // No store exists for p-7, so no removal may be tried.
        pages.manager.removeOwnStore(QStringLiteral("p-7"));
        // Giving up is logged as critical. The message must be announced before it appears, and
        // the test fails if it never does.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("could not be removed")));
        pages.clock.advance(10);
        QCOMPARE(pages.stores.record.count(u"remove "_s + InMemoryWebStoreData::name(busy)), 10);
        // The total equals the ten tries for the busy store, so p-7 left no line at all.
        QCOMPARE(pages.stores.record.size(), 10);
    }
};

BRINDLET_TEST(TestPageManager)
#include "tst_PageManager.moc"
