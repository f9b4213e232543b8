/*
 * Checks the rules that work on a list of profiles: cleaning it, choosing which to show, finding
 * the best fit for a width, handing over scroll keys and stepping to the next one. The last two
 * slots cover ProfileSwitch, which moves settings between three places: the live values, the
 * shared values put aside while a profile owns an area, and the profile's own values. Results come
 * back as new values, which the tests compare with the inputs.
 */
#include "TestRegistry.h"
#include "core/Profiles/ProfileSwitch.h"
#include "core/Profiles/Profiles.h"

#include <QTest>

using namespace brindlet;

Q_DECLARE_METATYPE(brindlet::ScreenRule)

namespace {

// The name repeats the id, so a check on the name also tells which profile was kept.
Profile profile(const QString& id, ScreenRule screens = ScreenRule::any(), bool cycles = true) {
    Profile made;
    made.id = id;
    made.name = id;
    made.screens = screens;
    made.cycles = cycles;
    return made;
}

QStringList ids(const QList<Profile>& profiles) {
    QStringList list;
    for (const Profile& p : profiles)
        list.append(p.id);
    return list;
}

// "a,b-,c": ids in order; a trailing "-" marks a profile that does not cycle.
QList<Profile> ring(const QString& spec) {
    QList<Profile> list;
    // SkipEmptyParts makes an empty spec an empty list. The id is taken by copy because the marker
    // is cut off below.
    for (QString id : spec.split(u',', Qt::SkipEmptyParts)) {
        const bool off = id.endsWith(u'-');
        if (off)
            id.chop(1);
        list.append(profile(id, ScreenRule::any(), !off));
    }
    return list;
}

// The first two settings belong to notes and the third to files. The switching tests rely on that,
// since ownership is decided per area.
const QString listWidth = QStringLiteral("notes.listWidth");
const QString previewLines = QStringLiteral("notes.previewLines");
const QString iconSize = QStringLiteral("files.iconSize");

} // namespace

class TestProfileRules : public QObject {
    Q_OBJECT

private slots:
    void sanitized() {
        // An empty list is never returned as such: the standard profile is put in.
        QCOMPARE(Profiles::sanitized({}), QList<Profile>{Profiles::standardDefault()});
        Profile a = profile("a");
        Profile aAgain = profile("a");
        aAgain.name = "second";
        Profile standard = Profiles::standardDefault();
        standard.name = "Home";
        // The default profile moves to the front but keeps its changed name. Of the two profiles
        // with id "a" the first stays, so its name is "a" and not "second".
        const QList<Profile> clean = Profiles::sanitized({a, standard, aAgain, profile("b")});
        QCOMPARE(ids(clean), (QStringList{"default", "a", "b"}));
        QCOMPARE(clean.at(0).name, QStringLiteral("Home"));
        QCOMPARE(clean.at(1).name, QStringLiteral("a"));
    }

    void shown() {
        Profile standard = Profiles::standardDefault();
        standard.screens = ScreenRule::from(1500);
        const QList<Profile> list{standard, profile("wide", ScreenRule::from(1500)),
                                  profile("narrow", ScreenRule::upTo(1440))};
        // At 1440 the default fails its own rule of at least 1500 and is shown all the same. The
        // wide profile is left out, and narrow fits because its bound is inclusive.
        QCOMPARE(ids(Profiles::shown(list, 1440, true)), (QStringList{"default", "narrow"}));
        // Without a known width, or with the last argument false, nothing is filtered.
        QCOMPARE(Profiles::shown(list, std::nullopt, true), list);
        QCOMPARE(Profiles::shown(list, 1440, false), list);
    }

    void bestFit_data() {
        QTest::addColumn<QList<ScreenRule>>("rules");
        QTest::addColumn<bool>("withDefault");
        QTest::addColumn<QString>("expected");
        using R = ScreenRule;
        // The width is 1512, and the fitting rule with the closest bound wins. The margins are
        // 512, 88 and 12, so p2 is chosen.
        QTest::newRow("margin 12") << QList<R>{R::from(1000), R::upTo(1600), R::from(1500)} << true << "p2";
        // Both margins are 12 (1524 - 1512 and 1512 - 1500), and a tie goes to the profile that
        // comes first in the list.
        QTest::newRow("equal margins: earlier") << QList<R>{R::upTo(1524), R::from(1500)} << true << "p0";
        // A rule for any screen fits but has no bound to measure, so it doesn't beat the default.
        QTest::newRow("only any: default") << QList<R>{R::any(), R::any()} << true << "default";
        QTest::newRow("none fits: default") << QList<R>{R::from(2000), R::upTo(1000)} << true << "default";
        // With no default to fall back on, the first in the list is taken, even though p0 asks for
        // 2000 and p1 would fit.
        QTest::newRow("no default: first") << QList<R>{R::from(2000), R::any()} << false << "p0";
    }

    void bestFit() {
        QFETCH(QList<ScreenRule>, rules);
        QFETCH(bool, withDefault);
        QFETCH(QString, expected);
        QList<Profile> list;
        if (withDefault)
            list.append(Profiles::standardDefault());
        // Ids follow the position in the rules, not in the list, so p0 is the first rule even when
        // the default stands before it.
        for (qsizetype i = 0; i < rules.size(); ++i)
            list.append(profile(QStringLiteral("p%1").arg(i), rules.at(i)));
        QCOMPARE(Profiles::bestFit(list, 1512)->id, expected);
        QVERIFY(!Profiles::bestFit({}, 1512));
    }

    void scrollKeys() {
        Profile a = profile("a");
        a.scrollKey = EdgeModifier::option;
        const QList<Profile> list{a, profile("b")};
        QCOMPARE(Profiles::forScrollKey(EdgeModifier::option, list)->id, QStringLiteral("a"));
        QVERIFY(!Profiles::forScrollKey(EdgeModifier::shift, list));

        // A scroll key belongs to one profile at a time: giving option to b takes it from a.
        const QList<Profile> moved = Profiles::givingScrollKey(EdgeModifier::option, "b", list);
        QCOMPARE(moved.at(0).scrollKey, std::nullopt);
        QCOMPARE(moved.at(1).scrollKey, EdgeModifier::option);
        // Passing no key clears it for b alone. b had none, so the list stays equal and a keeps
        // option.
        const QList<Profile> cleared = Profiles::givingScrollKey(std::nullopt, "b", list);
        QCOMPARE(cleared, list);
        // With an unknown id nobody receives the key, yet its former holder still loses it. The
        // profiles and their order stay.
        QCOMPARE(ids(Profiles::givingScrollKey(EdgeModifier::option, "nobody", list)), ids(list));
        QCOMPARE(Profiles::givingScrollKey(EdgeModifier::option, "nobody", list).at(0).scrollKey,
                 std::nullopt);
    }

    void next_data() {
        QTest::addColumn<QString>("profiles");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("forward") << "a,b,c"
                                 << "a" << false << "b";
        QTest::newRow("wraps forward") << "a,b,c"
                                       << "c" << false << "a";
        QTest::newRow("wraps backwards") << "a,b,c"
                                         << "a" << true << "c";
        QTest::newRow("skips cycles off") << "a,b-,c"
                                          << "a" << false << "c";
        // A profile that doesn't cycle still marks a place to start from, so the step from b leads
        // to c.
        QTest::newRow("from one off") << "a,b-,c"
                                      << "b" << false << "c";
        // When the current profile is the only one that cycles, there is no next one; it is not
        // returned as its own successor.
        QTest::newRow("alone") << "a,b-,c-"
                               << "a" << false << "";
        // An unknown starting id gives the first profile that cycles, and no result if there is
        // none, as in the last row.
        QTest::newRow("unknown: first") << "a,b"
                                        << "x" << false << "a";
        QTest::newRow("empty ring") << "a-"
                                    << "x" << false << "";
    }

    void next() {
        QFETCH(QString, profiles);
        QFETCH(QString, after);
        QFETCH(bool, backwards);
        QFETCH(QString, expected);
        const std::optional<Profile> found = Profiles::next(after, ring(profiles), backwards);
        // No result becomes an empty QString, which compares equal to the empty text in the table.
        QCOMPARE(found ? found->id : QString(), expected);
    }

    void switching() {
        Profile both1 = profile("one");
        both1.own = {ProfileArea::notes};
        Profile both2 = profile("two");
        both2.own = {ProfileArea::notes};
        both2.values = {{previewLines, JSONValue(3)}};
        // The values differ in all three places (live 300 and 1, shared 200 and 2, own 3), so a
        // result shows where it came from.
        const ProfileSwitch::Values live{{listWidth, JSONValue(300)}, {previewLines, JSONValue(1)}};
        const ProfileSwitch::Values shared{{listWidth, JSONValue(200)}, {previewLines, JSONValue(2)}};

        // Both own notes: the shared values stay; a missing own value keeps the live one.
        const auto both = ProfileSwitch::switching(both1, both2, live, shared);
        QCOMPARE(both.shared.value(listWidth), JSONValue(200));
        QCOMPARE(both.shared.value(previewLines), JSONValue(2));
        QCOMPARE(both.live.value(previewLines), JSONValue(3));
        // The new profile has no listWidth of its own, and the live result is 200, the shared
        // value, not the 300 that was live before.
        QCOMPARE(both.live.value(listWidth), JSONValue(200));

        // Only the old one owns notes: the shared values go live.
        const auto leaving = ProfileSwitch::switching(both1, profile("plain"), live, shared);
        QCOMPARE(leaving.live.value(listWidth), JSONValue(200));
        QCOMPARE(leaving.live.value(previewLines), JSONValue(2));
        // Once the shared values are live again the copy put aside is emptied, as neither area nor
        // profile needs it any longer.
        QVERIFY(leaving.shared.isEmpty());

        // Only the new one: the live values are put aside, null for an unset one.
        const auto entering =
            ProfileSwitch::switching(profile("plain"), both2, {{listWidth, JSONValue(300)}}, {});
        QCOMPARE(entering.shared.value(listWidth), JSONValue(300));
        QCOMPARE(entering.shared.value(previewLines), JSONValue());
        // value() gives a default JSONValue for a missing key as well, so this line is what proves
        // that an entry was stored for the unset setting.
        QVERIFY(entering.shared.contains(previewLines));
        QCOMPARE(entering.live.value(previewLines), JSONValue(3));
    }

    void setting() {
        const ProfileSwitch::Values live{{iconSize, JSONValue(48)}};
        const ProfileSwitch::Values sharedNow{{iconSize, JSONValue(32)}};

        // The profile isn't active, so the live values aren't its own to take. It is filled from
        // the last argument, 32 and not the live 48, and live and shared stay as they were.
        const auto inactive =
            ProfileSwitch::setting(ProfileArea::files, true, profile("p"), false, live, {}, sharedNow);
        QCOMPARE(inactive.profile.values.value(iconSize), JSONValue(32));
        // An entry is made for each setting of the area, including those with no value in the
        // input.
        QCOMPARE(inactive.profile.values.size(), settings(ProfileArea::files).size());
        QVERIFY(inactive.profile.own.contains(ProfileArea::files));
        QCOMPARE(inactive.live, live);
        QVERIFY(inactive.shared.isEmpty());

        // For the active profile, taking an area puts the live 48 aside as shared. The live values
        // don't change, so the switch has no visible effect.
        const auto active =
            ProfileSwitch::setting(ProfileArea::files, true, profile("p"), true, live, {}, sharedNow);
        QCOMPARE(active.shared.value(iconSize), JSONValue(48));
        QCOMPARE(active.shared.size(), settings(ProfileArea::files).size());
        QCOMPARE(active.live, live);

        // Giving back: the shared value goes live; a setting with no shared member keeps its live value.
        const ProfileSwitch::Values shared{{iconSize, JSONValue(32)}};
        const ProfileSwitch::Values twoLive{{iconSize, JSONValue(48)}, {"files.viewMode", JSONValue("list")}};
        // This starts from the profile that took over files above. The live 48 is replaced by the
        // shared 32, and the profile ends with neither values nor owned areas.
        const auto back =
            ProfileSwitch::setting(ProfileArea::files, false, active.profile, true, twoLive, shared, {});
        QCOMPARE(back.live.value(iconSize), JSONValue(32));
        QCOMPARE(back.live.value("files.viewMode"), JSONValue("list"));
        QVERIFY(back.shared.isEmpty());
        QVERIFY(back.profile.values.isEmpty());
        QVERIFY(back.profile.own.isEmpty());

        // Already so: nothing changes.
        const auto same =
            ProfileSwitch::setting(ProfileArea::files, false, profile("p"), true, live, shared, {});
        QCOMPARE(same.live, live);
        QCOMPARE(same.shared, shared);
        QCOMPARE(same.profile, profile("p"));

        // Pages move no setting.
        const auto pages = ProfileSwitch::setting(ProfileArea::pages, true, profile("p"), true, live, {}, {});
        QCOMPARE(pages.profile.own, QSet<ProfileArea>{ProfileArea::pages});
        QVERIFY(pages.shared.isEmpty());
    }
};

BRINDLET_TEST(TestProfileRules)
#include "tst_ProfileRules.moc"
