/*
 * Tests the settings pane for profiles from the model up to the widgets, against an in-memory host
 * in place of the real store, screens and dialogs. Fixture fills that host with a list of profiles
 * and starts the manager; a test then acts through the model or clicks in a ProfilesPane, and
 * reads the result back from the manager or the store. The pane changes its rows partly in the
 * event loop, so widget checks poll with the QTRY macros and look rows up afresh. Helpers outside
 * the class freeze the rows' animation at set times and compare widget positions with the settled
 * ones.
 */
#include "TestRegistry.h"

#include "app/Environment/ServiceTrace.h"
#include "app/Kit/Settings/ReorderableRows.h"
#include "app/Kit/Settings/SettingsButton.h"
#include "app/Kit/Settings/SettingsMenuButton.h"
#include "app/Kit/SettingsSwitch.h"
#include "app/Look/LookProvider.h"
#include "app/Look/Motion.h"
#include "app/Look/Theme.h"
#include "app/Look/TimingCurve.h"
#include "app/Profiles/InMemoryProfileHost.h"
#include "app/Profiles/ProfileManager.h"
#include "app/Profiles/ProfileRow.h"
#include "app/Profiles/ProfilesPane.h"
#include "app/Profiles/ProfilesPaneModel.h"
#include "app/Settings/SettingsPaneList.h"
#include "app/Settings/SettingsWindowController.h"
#include "core/BuildInfo.h"
#include "core/Profiles/Profiles.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsNavigation.h"
#include "platform/Displays/Displays.h"
#include "platform/Headless/Headless.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

using namespace brindlet;
using namespace Qt::StringLiterals;

namespace {

// The name is the id without its first three characters, so "pr-a" is named "a". The rename and
// delete tests count on that name.
Profile profile(const QString& id, ScreenRule screens = ScreenRule::any()) {
    Profile made;
    made.id = id;
    made.name = id.mid(3);
    made.screens = screens;
    return made;
}

// The members are built in the order they are declared, and the manager and the model take
// references to those above them, so the host has to come first and is destroyed last.
struct Fixture {
    InMemoryProfileHost host;
    ProfileManager manager{host};
    ProfilesPaneModel model{manager, host};

    // Without arguments the list is the standard profile, pr-a and pr-b, on a screen 1512 wide.
    // Several tests expect 1512 as the width a rule starts with.
    explicit Fixture(const QStringList& ids = {QStringLiteral("pr-a"), QStringLiteral("pr-b")},
                     double screenWidth = 1512) {
        DisplayInfo screen;
        screen.frame = QRectF(0, 0, screenWidth, 982);
        host.screens = {screen};
        host.panelOn = screen;
        host.allColumns = {{ColumnID::files, QStringLiteral("Files")},
                           {ColumnID::notes, QStringLiteral("Notes")},
                           {ColumnID::clipboard, QStringLiteral("Clipboard")},
                           {ColumnID::calendar, QStringLiteral("Calendar")}};
        // The standard profile goes in at index 0, so the ids passed in begin at index 1, which is
        // what the move test's positions and the key numbers rest on.
        QList<Profile> profiles{Profiles::standardDefault()};
        for (const QString& id : ids)
            profiles.append(profile(id));
        // The list has to be in the store before start(), so that the manager starts out with
        // these profiles.
        host.store.set(Setting::profiles(), profiles);
        manager.start();
    }
    QStringList ids() const {
        QStringList out;
        for (const Profile& p : manager.profiles())
            out.append(p.id);
        return out;
    }
    // Returns a copy, so a test must call this again after a change to see it. An id that is not
    // in the list gives a default Profile with an empty name.
    Profile stored(const QString& id) const {
        for (const Profile& p : manager.profiles())
            if (p.id == id)
                return p;
        return {};
    }
};

// What a change of the rows looked like: the motion it eased along (none: at once), the rows'
// height once it settled and the widgets that stood elsewhere on the way there.
struct Eased {
    // Stays 0 when no animation is found, which is how a change made at once is told from an eased
    // one.
    int milliseconds = 0;
    QEasingCurve curve;
    int height = 0;
    // One text for each stray position: class, object name, x,y and size, ready for the failure
    // message.
    QStringList moved;
};

using Frames = QHash<const QWidget*, QRect>;

// Where every shown widget of the rows stands, in the rows' own coordinates.
Frames frames(const QWidget* rows) {
    // isVisibleTo(rows) asks whether a widget would show if the rows did, so the answer does not
    // hang on the window itself. mapTo turns nested positions into the rows' coordinates, which
    // makes frames taken at different times comparable.
    Frames out;
    for (const QWidget* widget : rows->findChildren<QWidget*>())
        if (widget->isVisibleTo(rows))
            out.insert(widget, QRect(widget->mapTo(rows, QPoint(0, 0)), widget->size()));
    return out;
}

// Waits only if the animation is running at the time of the call; otherwise it just gives the
// event loop one turn. A failed QVERIFY here returns from this helper alone: the failure is
// recorded, but the caller goes on.
void waitForRowMotion(const ProfilesPane& pane) {
    if (auto* motion = pane.rows()->findChild<QVariantAnimation*>(QLatin1String(Motion::resizeName));
        motion && motion->state() == QAbstractAnimation::Running) {
        QSignalSpy finished(motion, &QAbstractAnimation::finished);
        QVERIFY(finished.wait(5000));
    }
    QCoreApplication::processEvents();
}

// Opens a row, its separate areas, or adds a profile, on a shown pane.
void changeRows(const QString& change, bool reduced, Eased& eased) {
    // The result goes out through a parameter because QVERIFY and QCOMPARE leave with a plain
    // return, which needs a void function.
    LookProvider look(LookProvider::Values{reduced, false, false});
    Theme::setLookProvider(&look);
    // Runs on early returns from failed checks too. Being declared after the look and before the
    // pane, it takes the provider away once the pane is gone and while the look still exists, so
    // Theme never keeps a pointer to a dead object.
    const auto restore = qScopeGuard([] { Theme::setLookProvider(nullptr); });
    Fixture f;
    ProfilesPane pane(f.model, nullptr);
    // Narrow, so that the details wrap, and tall enough that no scroll bar comes and narrows the
    // rows on the way.
    pane.resize(440, 2000);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    if (change == u"areas") {
        // The row has to be open and at rest first, so that what is measured below is the areas
        // coming and not the row opening.
        pane.toggle(QStringLiteral("pr-b"));
        QCoreApplication::processEvents();
        waitForRowMotion(pane);
        pane.row(QStringLiteral("pr-b"))
            ->findChild<SettingsSwitch*>(QStringLiteral("profile.pr-b.separate"))
            ->click();
    } else if (change == u"add") {
        pane.addButton()->click();
    } else if (change == u"close") {
        // Open, settle, then toggle again: only the closing is left to be measured.
        pane.toggle(QStringLiteral("pr-a"));
        QCoreApplication::processEvents();
        waitForRowMotion(pane);
        pane.toggle(QStringLiteral("pr-a"));
    } else {
        pane.toggle(QStringLiteral("pr-a"));
    }
    // Gives the pane's queued work a turn, so that a motion it starts can be found below.
    QCoreApplication::processEvents();
    QList<Frames> onTheWay;
    if (auto* motion = pane.rows()->findChild<QVariantAnimation*>(QLatin1String(Motion::resizeName))) {
        eased.milliseconds = motion->duration();
        eased.curve = motion->easingCurve();
        // Steps on the way, each laid out as the event loop would before painting it.
        motion->pause();
        // For a motion of 180 ms these are 0, 60 and 120 ms. As it is paused, the time moves only
        // by setCurrentTime and the samples do not depend on how fast the machine is.
        for (const int at : {0, motion->duration() / 3, 2 * motion->duration() / 3}) {
            motion->setCurrentTime(at);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            onTheWay.append(frames(pane.rows()));
        }
        // Goes on from the last sampled time, so the motion still ends by itself and does its
        // closing work before the rows are compared.
        motion->resume();
    }
    waitForRowMotion(pane);
    // A height limit left behind by the motion would keep the rows from growing later, so the
    // maximum must be back at Qt's "no limit" value.
    QCOMPARE(pane.rows()->maximumHeight(), QWIDGETSIZE_MAX);
    // Settled: laid out at the height its rows ask for.
    QTRY_COMPARE(pane.rows()->height(), Motion::heightFor(pane.rows(), pane.rows()->width()));
    eased.height = pane.rows()->height();
    const Frames settled = frames(pane.rows());
    // Each sampled frame must equal the settled one of the same widget. A widget hidden by the end
    // is missing from the settled frames, so it is compared with a default QRect and gets reported
    // as well.
    for (const Frames& step : std::as_const(onTheWay))
        for (auto frame = step.cbegin(); frame != step.cend(); ++frame)
            if (settled.value(frame.key()) != frame.value())
                eased.moved << QStringLiteral("%1 \"%2\" %3,%4 %5x%6")
                                   .arg(QString::fromLatin1(frame.key()->metaObject()->className()),
                                        frame.key()->objectName())
                                   .arg(frame.value().x())
                                   .arg(frame.value().y())
                                   .arg(frame.value().width())
                                   .arg(frame.value().height());
    // A widget that stood in the same wrong place at two steps is listed once.
    eased.moved.removeDuplicates();
}

} // namespace

// Qt Test runs a slot once for each row its _data slot adds. Each test builds a Fixture of its
// own, so no profiles or settings pass from one test or row to the next.
class TestProfilesPane : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so headless mode is on before any widget or fixture is
    // made.
    void initTestCase() { Headless::setOn(true); }

    void renamesOnlyWhatChanges_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        QTest::newRow("trimmed") << "pr-a"
                                 << "  Home\t"
                                 << "Home" << true;
        QTest::newRow("the same, padded") << "pr-a"
                                          << " a "
                                          << "a" << false;
        QTest::newRow("spaces only") << "pr-a"
                                     << "   "
                                     << "a" << false;
        // Typing the name already shown is no change, so nothing may be written for the standard
        // profile either.
        QTest::newRow("the standard profile's shown name") << "default"
                                                           << "Default"
                                                           << "Default" << false;
        // The empty name expected here comes from stored(), which gives a default Profile for an
        // id it can't find.
        QTest::newRow("an unknown id") << "pr-zz"
                                       << "Zed"
                                       << "" << false;
    }
    void renamesOnlyWhatChanges() {
        QFETCH(QString, id);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(bool, written);
        Fixture f;
        int writes = 0;
        // The observation must stay in scope during the rename to count it. Counting writes
        // catches a rename that stores the same list again, which comparing names alone would
        // miss.
        const SettingsObservation watching = f.host.store.observe(
            QList<AnySettingKey>{Setting::profiles().erased()}, [&](const QString&) { ++writes; });
        f.model.rename(id, typed);
        QCOMPARE(writes > 0, written);
        QCOMPARE(f.stored(id).name, name);
    }

    // Both numbers are indexes into the list with the standard profile at 0, and "to" is the place
    // the profile has afterwards. From 1 to 3, pr-a is taken out, leaving default, pr-b, pr-c, and
    // is put back at index 3, the end.
    void movesStayInTheList_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("order");
        const QStringList same{"default", "pr-a", "pr-b", "pr-c"};
        QTest::newRow("down") << 1 << 3 << QStringList{"default", "pr-b", "pr-c", "pr-a"};
        QTest::newRow("up") << 3 << 1 << QStringList{"default", "pr-c", "pr-a", "pr-b"};
        // The target 0 becomes 1, as index 0 belongs to the standard profile: pr-b lands right
        // below it.
        QTest::newRow("never above the standard profile")
            << 2 << 0 << QStringList{"default", "pr-b", "pr-a", "pr-c"};
        QTest::newRow("equal") << 2 << 2 << same;
        QTest::newRow("negative") << -1 << 2 << same;
        // Four profiles have the indexes 0 to 3, so 4 is out of range. Such a move is dropped
        // whole, not cut down to the last place.
        QTest::newRow("one past the end") << 1 << 4 << same;
    }
    void movesStayInTheList() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, order);
        Fixture f({"pr-a", "pr-b", "pr-c"});
        f.model.move(from, to);
        QCOMPARE(f.ids(), order);
    }

    void deletingAsksUnderAModalHold_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("Delete") << 1000 << true;
        QTest::newRow("Cancel") << 1001 << false;
    }
    void deletingAsksUnderAModalHold() {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        Fixture f;
        // The dialog is answered from this list, so confirmDelete returns without anyone clicking.
        f.host.dialogsShown.scriptedResponses = {answer};
        QCOMPARE(f.model.confirmDelete(f.stored(QStringLiteral("pr-a"))), deleted);
        QCOMPARE(f.ids().contains(QStringLiteral("pr-a")), !deleted);
        // The hold must be released after either answer. A count of 0 would also fit a hold that
        // was never taken, hence the look at the recorded calls below.
        QCOMPARE(f.host.modalHolds, 0);
        QVERIFY(f.host.calls.contains(QStringLiteral("beginHold")) &&
                f.host.calls.contains(QStringLiteral("endHold")));
        QVERIFY(f.host.dialogsShown.recorded().last().contains(QStringLiteral("Delete “a”?")));
    }

    void columnsAndLayoutOfEachProfile() {
        Fixture f;
        Profile stored = f.stored(QStringLiteral("pr-a"));
        // Not in use, nothing stored: the four built-in tools and the live layout.
        QCOMPARE(f.model.columnNames(stored), QStringLiteral("Files, Notes, Clipboard, Calendar"));
        QCOMPARE(f.model.layout(stored), f.host.store.value(Setting::layoutMode()));
        // The profile gets a value of its own under the setting's name, here a list with the
        // calendar alone. It is still not in use, so the names must come from its stored values
        // and not from the columns now showing.
        f.manager.update(stored.id, [](Profile& p) {
            p.values.insert(Setting::visibleColumns().name(),
                            JSONValue(JSONValue::Array{JSONValue(QStringLiteral("calendar"))}));
        });
        QCOMPARE(f.model.columnNames(f.stored(stored.id)), QStringLiteral("Calendar"));
    }

    // Rows open one at a time; closing keeps a typed name; the width field clamps what it stores.
    void rowsEditTheirProfile_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("width");
        QTest::newRow("50") << "50" << 100;
        QTest::newRow("30000") << "30000" << 20000;
        QTest::newRow("-5") << "-5" << 100;
        QTest::newRow("+1800") << "+1800" << 1800;
        QTest::newRow("abc: the screen") << "abc" << 1512;
    }
    void rowsEditTheirProfile() {
        QFETCH(QString, typed);
        QFETCH(int, width);
        Fixture f;
        SettingsNavigation navigation(QStringLiteral("profiles"));
        ProfilesPane pane(f.model, &navigation);
        QCOMPARE(pane.rows()->ids(), f.ids());
        // The standard profile's closed row has no use button at all, while pr-a's has one that
        // stays hidden until the row opens.
        QVERIFY(!pane.row(Profiles::defaultID)->useButton());
        QVERIFY(pane.row(QStringLiteral("pr-a"))->useButton()->isHidden());

        pane.toggle(QStringLiteral("pr-a"));
        QTRY_VERIFY(pane.row(QStringLiteral("pr-a"))->isExpanded());
        ProfileRow* row = pane.row(QStringLiteral("pr-a"));
        QVERIFY(!row->useButton()->isHidden());
        QVERIFY(row->findChild<SettingsButton*>(QStringLiteral("profile.pr-a.delete")));
        // The width field belongs to a rule with a width, so it is absent while the profile fits
        // any screen.
        QVERIFY(!row->findChild<QLineEdit*>(QStringLiteral("profile.pr-a.width")));
        // Menu entry 1 stands for "from a width on" and starts with the width of the screen the
        // panel is on.
        row->findChild<SettingsMenuButton*>(QStringLiteral("profile.pr-a.screens"))->chosen(1);
        QCOMPARE(f.stored(QStringLiteral("pr-a")).screens, ScreenRule::from(1512));
        // Choosing a rule replaces the row widget. The QPointer turns null when the old row is
        // deleted, and only then does a lookup surely give the new row with its width field; the
        // old pointer must not be used again.
        QPointer<ProfileRow> before(row);
        QTRY_VERIFY(!before);
        row = pane.row(QStringLiteral("pr-a"));
        auto* field = row->findChild<QLineEdit*>(QStringLiteral("profile.pr-a.width"));
        QVERIFY(field);
        // With the whole text selected, the typed keys replace the present 1512 instead of being
        // mixed into it.
        field->selectAll();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(f.stored(QStringLiteral("pr-a")).screens, ScreenRule::from(width));

        // A name typed and not submitted is stored when the row closes, here by opening another.
        QCoreApplication::processEvents();
        // Looked up again through the pane, since storing the width may have replaced the row once
        // more.
        auto* name =
            pane.row(QStringLiteral("pr-a"))->findChild<QLineEdit*>(QStringLiteral("profile.pr-a.name"));
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Travel"));
        // Only one row is open at a time, so opening the standard profile closes pr-a. No Return
        // was pressed, so the closing itself has to store the name.
        pane.toggle(Profiles::defaultID);
        QCOMPARE(f.stored(QStringLiteral("pr-a")).name, QStringLiteral("Travel"));
        QTRY_VERIFY(pane.row(Profiles::defaultID)->isExpanded());
        QVERIFY(!pane.row(QStringLiteral("pr-a"))->isExpanded());
        // The standard profile can be reset but not deleted, so its open row has the one button
        // and lacks the other.
        QVERIFY(pane.row(Profiles::defaultID)
                    ->findChild<SettingsButton*>(QStringLiteral("profile.default.reset")));
        QVERIFY(!pane.row(Profiles::defaultID)
                     ->findChild<SettingsButton*>(QStringLiteral("profile.default.delete")));
    }

    void separateSettingsTurnAllAreas() {
        Fixture f;
        SettingsNavigation navigation(QStringLiteral("profiles"));
        ProfilesPane pane(f.model, &navigation);
        pane.toggle(QStringLiteral("pr-b"));
        QTRY_VERIFY(pane.row(QStringLiteral("pr-b"))->isExpanded());
        pane.row(QStringLiteral("pr-b"))
            ->findChild<SettingsSwitch*>(QStringLiteral("profile.pr-b.separate"))
            ->click();
        // One click on the main switch gives the profile all four areas of its own.
        QCOMPARE(f.stored(QStringLiteral("pr-b")).own,
                 (QSet<ProfileArea>{ProfileArea::files, ProfileArea::notes, ProfileArea::calendar,
                                    ProfileArea::pages}));
        QTRY_VERIFY(
            pane.row(QStringLiteral("pr-b"))->findChild<QWidget*>(QStringLiteral("profile.pr-b.areas")));
        // Row and switch are looked up for each click, because a click can lead to new widgets.
        // The four clicks turn the areas off one by one.
        for (const char* area : {"files", "notes", "calendar", "pages"})
            pane.row(QStringLiteral("pr-b"))
                ->findChild<SettingsSwitch*>(QStringLiteral("profile.pr-b.own.") + QLatin1String(area))
                ->click();
        // With the last area off, the set is empty, so the list of areas goes and the main switch
        // reads off without having been clicked.
        QVERIFY(f.stored(QStringLiteral("pr-b")).own.isEmpty());
        QTRY_VERIFY(
            !pane.row(QStringLiteral("pr-b"))->findChild<QWidget*>(QStringLiteral("profile.pr-b.areas")));
        QVERIFY(!pane.row(QStringLiteral("pr-b"))
                     ->findChild<SettingsSwitch*>(QStringLiteral("profile.pr-b.separate"))
                     ->isChecked());
    }

    void addingOpensTheNewRowUntilThirty() {
        Fixture f;
        SettingsNavigation navigation(QStringLiteral("profiles"));
        ProfilesPane pane(f.model, &navigation);
        pane.addButton()->click();
        // A new profile is put at the end of the list, made the active one and opened, which the
        // next checks take in turn.
        const QString added = f.ids().last();
        QCOMPARE(f.stored(added).name, QStringLiteral("New Profile"));
        QCOMPARE(f.host.store.value(Setting::activeProfile()), added);
        QCOMPARE(pane.expandedID(), std::optional<QString>(added));
        QTRY_VERIFY(pane.row(added) && pane.row(added)->isExpanded());
        // Default, pr-a and pr-b hold the numbers 1 to 3, so the new profile is the fourth.
        QVERIFY(pane.row(added)->tagTexts().contains(QStringLiteral("Meta+4")));

        // Fills the list through the model, not the button, so the button's state also has to
        // follow changes made elsewhere.
        while (f.model.canAdd())
            QVERIFY(f.model.addProfile());
        QTRY_VERIFY(!pane.addButton()->isEnabled());
        QCOMPARE(pane.addButton()->toolTip(), QStringLiteral("A panel can have at most 30 profiles."));
        // At the limit the model itself refuses too, with an empty optional, and does not rely on
        // the button being disabled.
        QCOMPARE(f.model.addProfile(), std::nullopt);
        // Past the ninth, no number.
        QVERIFY(!pane.row(f.ids().last())->tagTexts().join(u' ').contains(QStringLiteral("Meta+")));
    }

    // A row that opens or closes, its areas that come, a profile added: eased out over 0.18 s, or at
    // once under reduced motion, to the same place. On the way only the rows' edge moves: the
    // content stands where it settles, never squeezed into a shorter height.
    void rowsEaseIntoPlace_data() {
        // These words pick the branch in changeRows; "open" has none of its own and takes the last
        // one.
        QTest::addColumn<QString>("change");
        QTest::newRow("a row opens") << "open";
        QTest::newRow("a row closes") << "close";
        QTest::newRow("separate areas come") << "areas";
        QTest::newRow("a profile is added") << "add";
    }
    void rowsEaseIntoPlace() {
        QFETCH(QString, change);
        // The reduced run gives the reference: its height is the one the eased run must end at.
        Eased reduced;
        changeRows(change, true, reduced);
        Eased full;
        changeRows(change, false, full);
        QCOMPARE(reduced.milliseconds, 0);
        QCOMPARE(full.milliseconds, 180);
        QCOMPARE(full.curve, TimingCurve::easeOut());
        QCOMPARE(full.height, reduced.height);
        // On failure the message lists the widgets that stood elsewhere at one of the sampled
        // times, with their frames.
        QVERIFY2(full.moved.isEmpty(), qPrintable(u"on the way: "_s + full.moved.join(u"; "_s)));
    }

    // The keys count the profiles the sidebar offers: a tag's number is the one whose key picks the
    // profile, and a profile the screen hides has none.
    void tagsNumberTheProfilesShown_data() {
        QTest::addColumn<bool>("onlyFitting");
        QTest::addColumn<QStringList>("numbers"); // of Default, Narrow, Wide; "-" for none
        QTest::newRow("only those that fit") << true << QStringList{"1", "-", "2"};
        QTest::newRow("all of them") << false << QStringList{"1", "2", "3"};
    }
    void tagsNumberTheProfilesShown() {
        QFETCH(bool, onlyFitting);
        QFETCH(QStringList, numbers);
        Fixture f({QStringLiteral("pr-narrow"), QStringLiteral("pr-wide")}, 1920);
        // On a screen 1920 wide, a rule up to 1500 does not fit and one from 1800 does. With only
        // fitting profiles offered, Narrow loses its number and Wide moves up from 3 to 2.
        f.manager.update(QStringLiteral("pr-narrow"), [](Profile& p) { p.screens = ScreenRule::upTo(1500); });
        f.manager.update(QStringLiteral("pr-wide"), [](Profile& p) { p.screens = ScreenRule::from(1800); });
        f.host.store.set(Setting::profilesOnlyFitting(), onlyFitting);
        SettingsNavigation navigation(QStringLiteral("profiles"));
        ProfilesPane pane(f.model, &navigation);
        const QStringList ids{Profiles::defaultID, QStringLiteral("pr-narrow"), QStringLiteral("pr-wide")};
        for (qsizetype i = 0; i < ids.size(); ++i) {
            const QString& id = ids[i];
            QTRY_VERIFY(pane.row(id));
            // Rows carry other tags as well, so only those with the key's prefix are compared.
            QStringList keyTags;
            for (const QString& tag : pane.row(id)->tagTexts())
                if (tag.startsWith(QStringLiteral("Meta+")))
                    keyTags.append(tag);
            // The sentence about the keys is read from the open row. Each toggle also closes the
            // row of the round before.
            pane.toggle(id);
            QTRY_VERIFY(pane.row(id)->isExpanded());
            QStringList details;
            for (const QLabel* label : pane.row(id)->findChildren<QLabel*>())
                if (label->text().contains(QStringLiteral("goes through the profiles")))
                    details.append(label->text());
            QCOMPARE(details.size(), 1);
            if (numbers[i] == u"-") {
                QCOMPARE(keyTags, QStringList());
                QVERIFY2(!details.first().contains(QStringLiteral("picks this one")),
                         qPrintable(details.first()));
                // A profile without a number has no key to try, so the selection below is skipped.
                continue;
            }
            QCOMPARE(keyTags, QStringList{QStringLiteral("Meta+") + numbers[i]});
            QVERIFY2(details.first().endsWith(QStringLiteral("Meta+%1 picks this one.").arg(numbers[i])),
                     qPrintable(details.first()));
            // The key with that number picks this very profile.
            f.manager.select(numbers[i].toInt());
            QCOMPARE(f.host.store.value(Setting::activeProfile()), id);
        }
    }

    // build/artifacts/settings-profiles.png: the second profile open, in use, with its tags.
    void thePaneOnScreen() {
        Fixture f;
        // The screen is 1512 wide, so a rule from 1400 fits and the profile keeps its key number
        // while in use.
        f.manager.update(QStringLiteral("pr-a"), [](Profile& p) {
            p.name = QStringLiteral("Work");
            p.screens = ScreenRule::from(1400);
            p.scrollKey = EdgeModifier::option;
        });
        f.manager.setOwn(ProfileArea::files, true, QStringLiteral("pr-a"));
        f.manager.switchTo(QStringLiteral("pr-a"), true);
        ServiceTrace trace;
        const BuildInfo build(DistributionChannel::direct, QStringLiteral("app.brindlet.Brindlet.test"),
                              QStringLiteral("0.9"), QStringLiteral("412"));
        const std::unique_ptr<Displays> displays = Displays::make(QSizeF(1512, 982), false);
        // Set by the factory below when the settings window asks for its profiles view. It lets
        // the test reach the pane inside the window, and the check after show() makes sure the
        // factory did run.
        ProfilesPane* pane = nullptr;
        SettingsPaneList::Views views;
        views.profiles = [&](SettingsNavigation& navigation) {
            pane = new ProfilesPane(f.model, &navigation);
            return pane;
        };
        SettingsWindowController controller({f.host.store, trace, build, *displays},
                                            SettingsPaneList::make(views));
        QVERIFY(controller.select(QStringLiteral("profiles")));
        controller.show(false);
        QVERIFY(QTest::qWaitForWindowExposed(controller.window()));
        QVERIFY(pane);
        pane->toggle(QStringLiteral("pr-a"));
        QTRY_VERIFY(pane->row(QStringLiteral("pr-a"))->isExpanded());
        const ProfileRow* row = pane->row(QStringLiteral("pr-a"));
        // Each part follows from the setup: number 2 as the second profile in the list, Alt for
        // the option scroll key, Files from setOwn and 1400 from the screen rule. The column names
        // are taken from the model, so this check does not repeat their order.
        QCOMPARE(row->accessibilityText(),
                 QStringLiteral("Work, in use; ") + f.model.columnNames(row->profile()) +
                     QStringLiteral(
                         "; Meta+2; opens when scrolling down with Alt; separate Files; for screens from "
                         "1400 pixels"));
        // Rows made while the window shows appear once their queued show and layout have run.
        waitForRowMotion(*pane);
        // One turn can post events that only the next one handles, so the loop runs again before
        // the picture is taken.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // save() returns false if the file can't be written, so a missing artifacts folder fails
        // the test instead of passing without a picture.
        QVERIFY(
            controller.window()->grab().save(test::artifactsPath(QStringLiteral("settings-profiles.png"))));
    }
};

// The class has Q_OBJECT inside a .cpp file, so the generated moc file must be included after it;
// otherwise its meta-object code is not compiled in.
BRINDLET_TEST(TestProfilesPane)
#include "tst_ProfilesPane.moc"
