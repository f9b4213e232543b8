/*
 * Checks the texts and input rules around profiles: the spoken label, the short tags, the position
 * number, and what becomes of a typed width or name. One helper builds a profile with its optional
 * parts filled in, the other a list of a chosen length that starts with the standard default.
 * Table-driven checks come in pairs: Qt Test calls the _data slot first to fill the rows, then
 * runs the slot of the same name once per row, which fetches its columns by name.
 */
#include "TestRegistry.h"

#include "core/Profiles/ProfileTexts.h"
#include "core/Profiles/Profiles.h"

#include <QtTest>

using namespace brindlet;

namespace {

Profile work() {
    Profile profile;
    profile.id = QStringLiteral("pr-00000002");
    profile.name = QStringLiteral("Work");
    profile.screens = ScreenRule::from(1800);
    profile.scrollKey = EdgeModifier::option;
    profile.own = {ProfileArea::files};
    return profile;
}

// The default profile counts towards the total and sits at index 0, so numbered(11) has indexes 0
// to 10, and profiles[3] has the id "pr-00000003".
QList<Profile> numbered(int count) {
    QList<Profile> profiles{Profiles::standardDefault()};
    for (int i = 1; i < count; ++i) {
        Profile profile;
        profile.id = QStringLiteral("pr-%1").arg(i, 8, 10, QLatin1Char('0'));
        profile.name = QString::number(i);
        profiles.append(profile);
    }
    return profiles;
}

} // namespace

// Q_OBJECT in a .cpp file needs moc's output for this class, which is why the .moc include stands
// after the class.
class TestProfileTexts : public QObject {
    Q_OBJECT

private slots:
    void spokenLabelNamesEveryPart() {
        QCOMPARE(
            ProfileTexts::accessibilityText(work(), true, QStringLiteral("Files, Notes"), 2),
            QStringLiteral("Work, in use; Files, Notes; Meta+2; opens when scrolling down with Alt; separate "
                           "Files; for screens from 1800 pixels"));
        // Each optional part takes its separator with it when it goes: without number, scroll key
        // and separate areas, three parts remain.
        Profile plain = work();
        plain.scrollKey.reset();
        plain.own.clear();
        plain.screens = ScreenRule::upTo(1440);
        QCOMPARE(ProfileTexts::accessibilityText(plain, false, QStringLiteral("Calendar"), std::nullopt),
                 QStringLiteral("Work; Calendar; for screens up to 1440 pixels"));
    }

    void tagsInTheirOrder_data() {
        QTest::addColumn<Profile>("profile");
        // QFETCH must name exactly this type, so rows stream an empty std::optional<int> and not
        // std::nullopt.
        QTest::addColumn<std::optional<int>>("number");
        QTest::addColumn<QStringList>("tags");
        QTest::newRow("everything") << work() << std::optional<int>(2)
                                    << QStringList{"Meta+2", "Alt scroll", "≥ 1800 px", "Separate: Files"};
        Profile owning = work();
        // Written pages first but expected as "Files, Pages", so the tag must not follow the order
        // given here.
        owning.own = {ProfileArea::pages, ProfileArea::files};
        // Control reads as "Meta" in the tag, while the option key of work() reads as "Alt".
        owning.scrollKey = EdgeModifier::control;
        owning.screens = ScreenRule::upTo(1512);
        QTest::newRow("areas in their order, Meta")
            << owning << std::optional<int>()
            << QStringList{"Meta scroll", "≤ 1512 px", "Separate: Files, Pages"};
        QTest::newRow("nothing to tell")
            << Profiles::standardDefault() << std::optional<int>() << QStringList{};
    }
    void tagsInTheirOrder() {
        QFETCH(Profile, profile);
        QFETCH(std::optional<int>, number);
        QFETCH(QStringList, tags);
        QCOMPARE(ProfileTexts::tags(profile, number), tags);
    }

    void numbersStopAtNine() {
        const QList<Profile> profiles = numbered(11);
        QCOMPARE(ProfileTexts::number(Profiles::defaultID, profiles), std::optional<int>(1));
        // Index 8 is the ninth profile and gets 9; the tenth, at index 9, gets no number at all,
        // just like an unknown id.
        QCOMPARE(ProfileTexts::number(profiles[8].id, profiles), std::optional<int>(9));
        QCOMPARE(ProfileTexts::number(profiles[9].id, profiles), std::nullopt);
        QCOMPARE(ProfileTexts::number(QStringLiteral("pr-unknown"), profiles), std::nullopt);
    }

    void typedWidths_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        // A readable number is pulled into 100 to 20000, so 50 and -5 both become 100.
        QTest::newRow("below the least") << "50" << 100;
        QTest::newRow("above the most") << "30000" << 20000;
        QTest::newRow("negative") << "-5" << 100;
        QTest::newRow("a plus sign") << "+1800" << 1800;
        QTest::newRow("letters: the screen") << "abc" << 1512;
        QTest::newRow("empty: the screen") << "" << 1512;
        QTest::newRow("spaces are not a number") << " 1800" << 1512;
        // Too large to be read, so it falls back to the screen's 1512 instead of being capped at
        // 20000 like 30000 above.
        QTest::newRow("past 64 bits") << "99999999999999999999" << 1512;
    }
    void typedWidths() {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        QCOMPARE(ProfileTexts::width(typed, 1512), stored);
    }

    void newNames_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::newRow("spaces and tabs trimmed")
            << " \tHome  " << std::optional<QString>(QStringLiteral("Home"));
        QTest::newRow("only spaces") << "   " << std::optional<QString>();
        // Trimming comes before the comparison: "  Work " becomes "Work", the name work() already
        // has, so there is nothing to store.
        QTest::newRow("the same name padded") << "  Work " << std::optional<QString>();
        // Spaces and tabs are trimmed, a line break is not, so this counts as a different name.
        QTest::newRow("line breaks stay") << "Work\n" << std::optional<QString>(QStringLiteral("Work\n"));
        QTest::newRow("70 characters keep 60")
            << QString(70, u'x') << std::optional<QString>(QString(60, u'x'));
    }
    void newNames() {
        QFETCH(QString, typed);
        QFETCH(std::optional<QString>, stored);
        QCOMPARE(ProfileTexts::newName(work(), typed), stored);
        // The standard profile under its standard name already shows "Default".
        QCOMPARE(ProfileTexts::newName(Profiles::standardDefault(), QStringLiteral("Default")), std::nullopt);
    }
};

BRINDLET_TEST(TestProfileTexts)
#include "tst_ProfileTexts.moc"
