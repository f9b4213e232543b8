/*
 * Checks how profiles and live settings are kept in step. A switch stores the arrangement in the
 * profile being left and brings in that of the next; a profile may also own an area of settings,
 * whose values then stay with it while the others use a shared copy. Fixture joins a manager to an
 * in-memory host that holds the store, the screens and a list of calls made to it. Tests change
 * settings through the store after start(), as the application would, and compare the live, stored
 * and shared values with the recorded calls.
 */
#include "TestRegistry.h"
#include "app/Profiles/InMemoryProfileHost.h"
#include "app/Profiles/ProfileManager.h"
#include "core/Profiles/Profiles.h"
#include "core/Settings/Setting.h"

#include <QTest>

using namespace brindlet;

namespace {

// Icon size belongs to the files area, preview lines and list width to notes; these are common to
// the profiles until one owns the area. Floating and visible columns are arrangement and change
// with every switch.
const QString iconSize = QStringLiteral("files.iconSize");
const QString previewLines = QStringLiteral("notes.previewLines");
const QString listWidth = QStringLiteral("notes.listWidth");
const QString floating = QStringLiteral("floating.columns");
const QString visible = QStringLiteral("columns.visible");

Profile profile(const QString& id, ScreenRule screens = ScreenRule::any()) {
    Profile made;
    made.id = id;
    made.name = id;
    made.screens = screens;
    return made;
}

// Profiles are chosen by width alone here, so the height is the same throughout.
DisplayInfo display(double width) {
    DisplayInfo info;
    info.frame = QRectF(0, 0, width, 900);
    return info;
}

JSONValue columns(const QStringList& ids) {
    JSONValue::Array array;
    for (const QString& id : ids)
        array.append(JSONValue(id));
    return array;
}

// The host comes before the manager, which is built on it and must be destroyed first.
struct Fixture {
    InMemoryProfileHost host;
    ProfileManager manager{host};

    // Profiles are written before the test calls start(), so the manager finds them as it would at
    // launch. An empty list leaves the setting unset.
    explicit Fixture(const QList<Profile>& profiles = {}, double screen = 1512) {
        host.screens = {display(screen)};
        if (!profiles.isEmpty())
            settings().set(Setting::profiles(), profiles);
    }
    SettingsStore& settings() { return host.store; }
    // The raw value tells an unset setting (nullopt) from one that holds its default.
    std::optional<JSONValue> raw(const QString& name) { return settings().rawValue(name); }
    // Returns a copy as of now, and an empty profile for an unknown id, so call it again after
    // each change.
    Profile stored(const QString& id) {
        for (const Profile& p : manager.profiles())
            if (p.id == id)
                return p;
        return {};
    }
    QMap<QString, JSONValue> shared() { return settings().value(Setting::profilesShared()).values; }
    QStringList usage() { return host.callsStarting(QStringLiteral("usage")); }
};

} // namespace

class TestProfileManager : public QObject {
    Q_OBJECT

private slots:
    void byScreenWidth() {
        Fixture f({Profiles::standardDefault(), profile("wide", ScreenRule::from(1500))});
        // The screen of 1512 fits the rule from 1500, so opening the panel picks "wide".
        f.settings().set(Setting::profilesByScreenWidth(), true);
        f.manager.start();
        f.manager.panelWillOpen(1512);
        QCOMPARE(f.manager.active().id, QStringLiteral("wide"));

        // Picked by hand on this screen: the same width (within a point) leaves it alone.
        f.manager.switchTo(Profiles::defaultID, true);
        QCOMPARE(f.manager.pickedByHandForWidth(), 1512.0);
        // 1512.4 is 0.4 points from the remembered width and counts as the same screen.
        f.manager.panelWillOpen(1512.4);
        QCOMPARE(f.manager.active().id, Profiles::defaultID);
        // Another width chooses again; no width rule fits, so the standard profile stays.
        f.manager.panelWillOpen(1440);
        QCOMPARE(f.manager.active().id, Profiles::defaultID);
        QCOMPARE(f.manager.pickedByHandForWidth(), std::nullopt);

        f.settings().set(Setting::profilesByScreenWidth(), false);
        // The width would fit "wide" again, but with the setting off opening the panel chooses
        // nothing.
        f.manager.panelWillOpen(1512);
        QCOMPARE(f.manager.active().id, Profiles::defaultID);
    }

    void selectByNumber() {
        Fixture f({Profiles::standardDefault(), profile("two"), profile("narrow", ScreenRule::upTo(1000))});
        f.manager.start();
        // Numbers count from 1 among the profiles shown on this screen. "narrow" ends at 1000 and
        // is hidden at 1512, so 3 has no target, and neither has 0.
        f.manager.select(3);
        f.manager.select(0);
        QCOMPARE(f.manager.active().id, Profiles::defaultID);
        QVERIFY(f.usage().isEmpty());
        f.manager.select(2);
        QCOMPARE(f.manager.active().id, QStringLiteral("two"));
        // Already active: nothing at all.
        f.host.calls.clear();
        f.manager.select(2);
        QVERIFY(f.host.calls.isEmpty());
    }

    void switchMovesArrangementOnly() {
        Profile other = profile("other");
        // This profile stores visible columns but no floating ones, so the switch must unset the
        // floating setting instead of leaving the old value live.
        other.values = {{visible, columns({"calendar"})}};
        Fixture f({Profiles::standardDefault(), other});
        f.manager.start();
        f.settings().setRawValue(columns({"files", "notes"}), visible);
        f.settings().setRawValue(JSONValue(JSONValue::Array{JSONValue("notes")}), floating);
        f.settings().setRawValue(JSONValue(48), iconSize);
        QStringList changed;
        const SettingsObservation watch =
            f.settings().observe(std::nullopt, [&](const QString& name) { changed.append(name); });

        f.manager.switchTo("other", true);
        QCOMPARE(f.raw(visible), columns({"calendar"}));
        QCOMPARE(f.raw(floating), std::nullopt);
        // Neither profile owns the files area, so the icon size stays live and no shared copy is
        // made.
        QCOMPARE(f.raw(iconSize), JSONValue(48));
        QCOMPARE(f.raw(QStringLiteral("profiles.shared")), std::nullopt);
        for (const QString& name : changed)
            QVERIFY2(Profiles::arrangementSettings().contains(name) || name.startsWith(u"profiles."),
                     qPrintable(name));
        // The one left keeps what it had.
        QCOMPARE(f.stored(Profiles::defaultID).values.value(floating),
                 JSONValue(JSONValue::Array{JSONValue("notes")}));
        QVERIFY(!f.stored(Profiles::defaultID).values.contains(iconSize));
        // Calls before the first refreshColumns are cut off; from there on the order is fixed,
        // with the usage event last.
        QCOMPARE(f.host.calls.mid(f.host.calls.indexOf("refreshColumns")),
                 (QStringList{"refreshColumns", "relayPanel", "updateSidebarProfiles",
                              "usage profiles.switched"}));

        // Back and forth: a switch to an unknown id changes nothing.
        f.manager.switchTo("nobody", true);
        QCOMPARE(f.manager.active().id, QStringLiteral("other"));
        f.manager.switchTo(Profiles::defaultID, true);
        QCOMPARE(f.raw(visible), columns({"files", "notes"}));
    }

    void ownedValuesFollowTheActiveProfile() {
        Fixture f({Profiles::standardDefault(), profile("other")});
        f.manager.start();
        f.settings().setRawValue(JSONValue(48), iconSize);
        QVERIFY(!f.stored(Profiles::defaultID).values.contains(iconSize));

        // Owning starts from the live value: 48 goes into the profile and into the shared copy.
        // The change to 64 then reaches the profile alone.
        f.manager.setOwn(ProfileArea::files, true, Profiles::defaultID);
        f.settings().setRawValue(JSONValue(64), iconSize);
        QCOMPARE(f.stored(Profiles::defaultID).values.value(iconSize), JSONValue(64));
        QCOMPARE(f.shared().value(iconSize), JSONValue(48));

        // The other profile sees the shared value; coming back brings the own one.
        f.manager.switchTo("other", true);
        QCOMPARE(f.raw(iconSize), JSONValue(48));
        // "other" owns nothing, so the shared values are the live ones now and the separate copy
        // is emptied. There is a shared copy only while the active profile owns an area.
        QVERIFY(f.shared().isEmpty());
        QVERIFY(f.host.calls.contains("showSelectedTab files"));
        f.manager.switchTo(Profiles::defaultID, true);
        QCOMPARE(f.raw(iconSize), JSONValue(64));
    }

    void startRepairs() {
        Fixture f({Profiles::standardDefault(), profile("other")});
        // Two leftovers in the store: an active id no profile has, and shared values although the
        // profile that becomes active owns nothing. start() falls back to the default profile,
        // makes 250 live and empties the shared copy.
        f.settings().set(Setting::activeProfile(), QStringLiteral("gone"));
        f.settings().set(Setting::profilesShared(), ProfileSharedValues{{{listWidth, JSONValue(250)}}});
        f.manager.start();
        QCOMPARE(f.settings().value(Setting::activeProfile()), Profiles::defaultID);
        QCOMPARE(f.raw(listWidth), JSONValue(250));
        QVERIFY(f.shared().isEmpty());
    }

    void unreadableProfileLeavesTheOthers() {
        const JSONValue::Array list{
            JSONValue::Object{{"id", JSONValue("default")}, {"name", JSONValue("Default")}},
            JSONValue::Object{{"id", JSONValue("pr-long")}, {"name", JSONValue(QString(61, u'n'))}},
            JSONValue::Object{{"id", JSONValue("pr-two")}, {"name", JSONValue("Two")}},
        };
        Fixture f;
        f.settings().setRawValue(JSONValue(list), QStringLiteral("profiles.list"));
        // Has to be announced before start(), which prints the warning; the test fails if it never
        // comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unreadable profile"));
        f.manager.start();
        f.manager.switchTo("pr-two", true);
        QCOMPARE(f.manager.active().id, QStringLiteral("pr-two"));
        QStringList ids;
        for (const Profile& p : f.manager.profiles())
            ids.append(p.id);
        QCOMPARE(ids, (QStringList{"default", "pr-two"}));
    }

    void setOwnNotes() {
        Fixture f({Profiles::standardDefault(), profile("other")});
        f.manager.start();
        f.settings().setRawValue(JSONValue(3), previewLines);
        // Kept to show further down that taking ownership leaves the live settings as they were,
        // unset ones included.
        const auto before = f.settings().values();

        f.manager.setOwn(ProfileArea::notes, true, Profiles::defaultID);
        const Profile owner = f.stored(Profiles::defaultID);
        // This settings() is the free function that lists the names in an area, not the fixture's
        // store.
        for (const QString& name : settings(ProfileArea::notes)) {
            // A setting that is unset is recorded as a null value rather than left out, so that a
            // later switch can unset it again. The "missing" default tells the two apart.
            const JSONValue expected = name == previewLines ? JSONValue(3) : JSONValue();
            QCOMPARE(owner.values.value(name, JSONValue("missing")), expected);
            QCOMPARE(f.shared().value(name, JSONValue("missing")), expected);
        }
        for (const QString& name : settings(ProfileArea::notes))
            QCOMPARE(f.raw(name), before.contains(name) ? std::optional(before.value(name)) : std::nullopt);
        QVERIFY(f.host.calls.contains("showSelectedTab notes"));
        QCOMPARE(f.usage(), QStringList{"usage profiles.own area=notes on=yes"});

        // A change goes into the owner alone; the other profile gets the shared value back.
        f.settings().setRawValue(JSONValue(5), previewLines);
        QCOMPARE(f.stored(Profiles::defaultID).values.value(previewLines), JSONValue(5));
        QCOMPARE(f.shared().value(previewLines), JSONValue(3));
        f.manager.switchTo("other", true);
        QCOMPARE(f.raw(previewLines), JSONValue(3));

        // Asking again for what is so records nothing.
        f.host.calls.clear();
        f.manager.setOwn(ProfileArea::notes, true, Profiles::defaultID);
        QVERIFY(f.host.calls.isEmpty());
    }

    void giveBackAndInactiveOwners() {
        Fixture f({Profiles::standardDefault(), profile("other")});
        f.manager.start();
        f.settings().setRawValue(JSONValue(32), iconSize);
        f.manager.setOwn(ProfileArea::files, true, Profiles::defaultID);
        // The active profile now has 48 of its own, while the shared copy keeps 32.
        f.settings().setRawValue(JSONValue(48), iconSize);

        // An inactive profile starts from what the others see, not the active profile's value.
        f.manager.setOwn(ProfileArea::files, true, "other");
        QCOMPARE(f.stored("other").values.value(iconSize), JSONValue(32));
        QCOMPARE(f.raw(iconSize), JSONValue(48));
        // The one call comes from the active profile taking the area; an inactive profile doing so
        // changes nothing on screen.
        QCOMPARE(f.host.calls.count("showSelectedTab files"), 1);

        // Given back: the shared values come back live.
        f.manager.setOwn(ProfileArea::files, false, Profiles::defaultID);
        QCOMPARE(f.raw(iconSize), JSONValue(32));
        QVERIFY(f.shared().isEmpty());
        QVERIFY(!f.stored(Profiles::defaultID).values.contains(iconSize));
    }

    void pagesOwnership() {
        Fixture f({Profiles::standardDefault(), profile("other")});
        f.manager.start();
        // "other" is not active, so owning its pages neither changes the running session nor
        // forgets sign-ins.
        f.manager.setOwn(ProfileArea::pages, true, "other");
        QVERIFY(f.host.callsStarting("forgetSignIns").isEmpty());
        QVERIFY(f.host.callsStarting("pagesSessionChanged").isEmpty());
        // Giving the pages back ends that profile's separate sign-ins, so the host is told to
        // forget them.
        f.manager.setOwn(ProfileArea::pages, false, "other");
        QCOMPARE(f.host.callsStarting("forgetSignIns"), QStringList{"forgetSignIns other"});
        // For the active profile the pages on show move to another session, and the host hears of
        // it once.
        f.manager.setOwn(ProfileArea::pages, true, Profiles::defaultID);
        QCOMPARE(f.host.callsStarting("pagesSessionChanged").size(), 1);
    }

    void add_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank") << "   "
                               << "Profile";
        QTest::newRow("trimmed") << "\tWork "
                                 << "Work";
        // Each repeat is a letter and a combining accent, two code units for one visible
        // character. The limit counts visible characters: 70 are cut to 60, which is 120 code
        // units, and no accent is torn off.
        QTest::newRow("70 graphemes")
            << QStringLiteral("e\u0301").repeated(70) << QStringLiteral("e\u0301").repeated(60);
    }

    void add() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        Fixture f;
        f.manager.start();
        // Both values are live when the profile is added. It takes over the panel height but not
        // the floating columns, and starts with the standard visible columns.
        f.settings().setRawValue(JSONValue(500), QStringLiteral("panel.height"));
        f.settings().setRawValue(JSONValue(JSONValue::Array{JSONValue("x")}), floating);
        const std::optional<Profile> added = f.manager.add(name, ScreenRule::from(1500), {});
        QVERIFY(added);
        QCOMPARE(added->name, expected);
        QCOMPARE(added->values.value(visible), columns({"files", "notes", "clipboard", "calendar"}));
        QCOMPARE(added->values.value(QStringLiteral("panel.height")), JSONValue(500));
        QVERIFY(!added->values.contains(floating));
        // A new profile is active at once and counts as picked by hand for this width. The switch
        // is therefore recorded before the adding.
        QCOMPARE(f.manager.active().id, added->id);
        QCOMPARE(f.manager.pickedByHandForWidth(), 1512.0);
        QCOMPARE(f.usage(), (QStringList{"usage profiles.switched", "usage profiles.added"}));
    }

    void addRefusesTheThirtyFirst() {
        QList<Profile> thirty{Profiles::standardDefault()};
        // Starts at 1 because the default profile already takes the first place, so the list ends
        // exactly at the limit.
        for (int i = 1; i < Profiles::maximumCount; ++i)
            thirty.append(profile(QStringLiteral("pr-%1").arg(i)));
        Fixture f(thirty);
        f.manager.start();
        QVERIFY(!f.manager.canAdd());
        f.host.calls.clear();
        // The refusal comes before anything else: no profile, no switch and no call to the host.
        QCOMPARE(f.manager.add("One more", ScreenRule::any(), {}), std::nullopt);
        QCOMPARE(f.manager.profiles(), thirty);
        QCOMPARE(f.manager.active().id, Profiles::defaultID);
        QVERIFY(f.host.calls.isEmpty());
    }

    void deleting() {
        Profile pages = profile("pages");
        pages.own = {ProfileArea::pages};
        Fixture f({Profiles::standardDefault(), pages});
        f.manager.start();
        f.manager.switchTo("pages", true);
        // The default profile cannot be removed, so both are still there afterwards.
        f.manager.remove(Profiles::defaultID);
        QCOMPARE(f.manager.profiles().size(), 2);
        // Removing the active profile makes the default one active. As "pages" owned its pages,
        // its sign-ins are forgotten too.
        f.manager.remove("pages");
        QCOMPARE(f.manager.active().id, Profiles::defaultID);
        QCOMPARE(f.manager.profiles(), QList<Profile>{Profiles::standardDefault()});
        QCOMPARE(f.host.callsStarting("forgetSignIns"), QStringList{"forgetSignIns pages"});
        QVERIFY(f.usage().contains("usage profiles.deleted"));
    }

    void reorderAmongTheShown() {
        Fixture f({Profiles::standardDefault(), profile("a", ScreenRule::upTo(1000)), profile("b"),
                   profile("c", ScreenRule::upTo(1000)), profile("d")},
                  1512);
        f.manager.start();
        QCOMPARE(f.manager.shown(f.manager.screenWidth()).size(), 3);
        // The default, b and d are shown; dragging d before b leaves a and c in place.
        f.manager.reorder({"default", "d", "b"});
        QStringList ids;
        for (const Profile& p : f.manager.profiles())
            ids.append(p.id);
        QCOMPARE(ids, (QStringList{"default", "a", "d", "c", "b"}));
    }

    void scrollKeys() {
        Fixture f({Profiles::standardDefault(), profile("alt")});
        f.manager.start();
        // The profile has no scroll key yet, so clearing it changes nothing and records nothing.
        f.manager.setScrollKey(std::nullopt, "alt");
        QVERIFY(f.host.calls.isEmpty());
        // No profile has this key, so the call returns false and the host does not open the panel.
        QVERIFY(!f.manager.openByScrollKey(EdgeModifier::option, std::nullopt));
        QVERIFY(f.host.calls.isEmpty());

        f.manager.setScrollKey(EdgeModifier::option, "alt");
        QCOMPARE(f.usage(), QStringList{"usage profiles.scrollKey"});
        // The display passed in counts, not the fixture's screen of 1512: both the remembered
        // width and the opening use 1280.
        QVERIFY(f.manager.openByScrollKey(EdgeModifier::option, display(1280)));
        QCOMPARE(f.manager.active().id, QStringLiteral("alt"));
        QCOMPARE(f.manager.pickedByHandForWidth(), 1280.0);
        QVERIFY(f.host.calls.contains("openPanelByScroll 1280"));
    }

    void rename() {
        Fixture f;
        f.manager.start();
        // Three answers in turn: the present name with blanks around it, a cancelled dialog, and a
        // new name. The first is trimmed and found equal, so the first two must not write.
        f.host.dialogsShown.scriptedTexts = {QStringLiteral(" Default "), std::nullopt,
                                             QStringLiteral("Home")};
        const auto listBefore = f.raw(QStringLiteral("profiles.list"));
        f.manager.askRename(Profiles::defaultID);
        f.manager.askRename(Profiles::defaultID);
        QCOMPARE(f.raw(QStringLiteral("profiles.list")), listBefore);
        QVERIFY(!f.host.calls.contains("updateSidebarProfiles"));
        f.manager.askRename(Profiles::defaultID);
        QCOMPARE(f.manager.active().displayName(), QStringLiteral("Home"));
        // Each question holds the panel open while it stands, and the zero below shows that each
        // hold ended, after the cancelled one too.
        QCOMPARE(f.host.calls.count("beginHold"), 3);
        QCOMPARE(f.host.modalHolds, 0);
    }
};

BRINDLET_TEST(TestProfileManager)
#include "tst_ProfileManager.moc"
