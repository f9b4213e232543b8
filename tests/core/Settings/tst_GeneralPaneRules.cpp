/*
 * Checks the rules behind the general settings pane: which sections and rows it lists and in what
 * order, which texts it shows, and which folders it accepts. The rules take plain values and
 * return lists of names, strings or yes and no, so no window is needed. Sections are chosen from a
 * State, and each row sets just the fields that differ from its defaults. The folder check is the
 * one that needs real files, which it creates in a temporary directory.
 */
#include "TestRegistry.h"

#include "core/BuildInfo.h"
#include "core/Settings/GeneralPaneRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;
using State = GeneralPaneRules::State;

// Lets State be a column type in the table for sections().
Q_DECLARE_METATYPE(GeneralPaneRules::State)

namespace {

// The path goes in twice, as UTF-8 bytes and as text. The other two fields are the same for each
// folder, so the checks differ by path alone.
FolderReference folderAt(const QString& path) {
    return {QStringLiteral("f"), QStringLiteral("f"), path.toUtf8(), path};
}

} // namespace

class TestGeneralPaneRules : public QObject {
    Q_OBJECT

private slots:
    void sections_data() {
        QTest::addColumn<State>("state");
        QTest::addColumn<QStringList>("expected");
        // These seven are listed in each row below, and "version" closes the list whatever else is
        // shown.
        const QStringList main{"opening", "startup",  "appearance", "panel",
                               "updates", "language", "advanced"};
        const QStringList advanced{"closing", "scrollDirection", "lookAppearance", "lookPanel", "menuBar"};
        // Listed after the advanced sections and, like them, missing while advancedOpen is off.
        const QStringList files{"settingsFile", "reset"};
        QTest::newRow("closed") << State{} << main + QStringList{"version"};
        // Notices go above the main sections. Designated initialisers must follow the order in
        // which State declares its members, so reordering those breaks rows like this one.
        QTest::newRow("welcome and both problems, in that order")
            << State{.welcomeShown = false, .settingsProblem = true, .saveProblem = true}
            << QStringList{"welcome", "settingsProblem", "saveProblem"} + main + QStringList{"version"};
        QTest::newRow("open") << State{.advancedOpen = true}
                              << main + advanced + files + QStringList{"version"};
        // With both scroll directions off, "scrollDirection" is dropped and the other advanced
        // sections keep their order.
        QTest::newRow("no scrolling at the top edge")
            << State{.scrollDown = false, .scrollUp = false, .advancedOpen = true}
            << main + QStringList{"closing", "lookAppearance", "lookPanel", "menuBar"} + files +
                   QStringList{"version"};
        QTest::newRow("scrolling up alone keeps the direction")
            << State{.scrollDown = false, .advancedOpen = true}
            << main + advanced + files + QStringList{"version"};
        // "testVersions" needs both flags: the next row reveals test versions without
        // updatesByFramework and gets the plain list.
        QTest::newRow("test versions revealed")
            << State{.updatesByFramework = true, .revealsTestVersions = true, .advancedOpen = true}
            << main + advanced + QStringList{"testVersions"} + files + QStringList{"version"};
        QTest::newRow("revealed without the update framework")
            << State{.revealsTestVersions = true, .advancedOpen = true}
            << main + advanced + files + QStringList{"version"};
    }

    void sections() {
        QFETCH(State, state);
        QFETCH(QStringList, expected);
        QCOMPARE(GeneralPaneRules::sections(state), expected);
    }

    void openingAndClosingRows_data() {
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<bool>("problem");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("off") << false << false << QStringList{"scrollDown", "shortcut", "dragToMenuBar"};
        QTest::newRow("on") << true << false
                            << QStringList{"scrollDown", "shortcut", "keys", "dragToMenuBar"};
        // A problem keeps the "keys" row in view even when the switch is off.
        QTest::newRow("off with a problem")
            << false << true << QStringList{"scrollDown", "shortcut", "keys", "dragToMenuBar"};
    }

    void openingAndClosingRows() {
        QFETCH(bool, switchOn);
        QFETCH(bool, problem);
        QFETCH(QStringList, rows);
        QCOMPARE(GeneralPaneRules::openingRows(switchOn, problem), rows);
        // The delay row stands and goes with closing by pointer, whatever the delay.
        QCOMPARE(GeneralPaneRules::closingRows(switchOn),
                 switchOn ? QStringList({"scrollUp", "pointerLeaves", "delay", "clickOutside", "appSwitch"})
                          : QStringList({"scrollUp", "pointerLeaves", "clickOutside", "appSwitch"}));
    }

    void openingFooterOnlyWhenNothingOpens_data() {
        QTest::addColumn<bool>("scrollDown");
        QTest::addColumn<bool>("keys");
        QTest::addColumn<bool>("drag");
        QTest::addColumn<bool>("footer");
        // The footer needs all three ways to be off. Each further row turns on a single one, so a
        // rule that forgot one of them would fail in exactly that row.
        QTest::newRow("none") << false << false << false << true;
        QTest::newRow("scroll") << true << false << false << false;
        QTest::newRow("keys") << false << true << false << false;
        QTest::newRow("drag") << false << false << true << false;
    }

    void openingFooterOnlyWhenNothingOpens() {
        QFETCH(bool, scrollDown);
        QFETCH(bool, keys);
        QFETCH(bool, drag);
        QFETCH(bool, footer);
        QCOMPARE(GeneralPaneRules::showsOpeningFooter(scrollDown, keys, drag), footer);
    }

    void delayOptions_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("expected");
        // A delay that is already offered must not appear twice.
        QTest::newRow("offered") << 450 << QList<int>{0, 250, 450, 800, 1500};
        // The current value is added to the choices in order of size, so 600 goes between 450 and
        // 800 and the list stays sorted.
        QTest::newRow("600 takes its place by size") << 600 << QList<int>{0, 250, 450, 600, 800, 1500};
        QTest::newRow("past the end") << 3000 << QList<int>{0, 250, 450, 800, 1500, 3000};
    }

    void delayOptions() {
        QFETCH(int, current);
        QFETCH(QList<int>, expected);
        QCOMPARE(GeneralPaneRules::options({0, 250, 450, 800, 1500}, current), expected);
    }

    void seconds_data() {
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        // Up to two decimals are shown and zeros at the end are dropped: 250 gives 0.25, 600 gives
        // 0.6 and 1000 just 1.
        QTest::newRow("250") << 250 << "en_US"
                             << "0.25 s";
        QTest::newRow("600") << 600 << "en_US"
                             << "0.6 s";
        QTest::newRow("800") << 800 << "en_US"
                             << "0.8 s";
        QTest::newRow("1000") << 1000 << "en_US"
                              << "1 s";
        QTest::newRow("1500") << 1500 << "en_US"
                              << "1.5 s";
        QTest::newRow("decimal comma") << 250 << "de_DE"
                                       << "0,25 s";
        // The 2500 milliseconds are divided before formatting, so the comma is the German decimal
        // sign and not a thousands separator.
        QTest::newRow("thousands") << 2500 << "de_DE"
                                   << "2,5 s";
    }

    void seconds() {
        QFETCH(int, milliseconds);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        // The locale is passed in, so the result doesn't depend on the settings of the machine
        // running the check.
        QCOMPARE(GeneralPaneRules::seconds(milliseconds, QLocale(locale)), expected);
    }

    void versionAndBuildLines_data() {
        QTest::addColumn<bool>("store");
        QTest::addColumn<QString>("flavor");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("expectedVersion");
        QTest::addColumn<QString>("expectedBuild");
        // Versions 0.8 and 0.9 are marked as beta and those from 1.0 are not. The flavour comes
        // after that mark.
        QTest::newRow("dev beta") << false << ".dev"
                                  << "0.9"
                                  << ""
                                  << "Brindlet 0.9 (412) · Beta · Dev"
                                  << "";
        QTest::newRow("store release") << true << ""
                                       << "1.0"
                                       << ""
                                       << "Brindlet 1.0 (412)"
                                       << "";
        QTest::newRow("direct beta without details") << false << ""
                                                     << "0.8"
                                                     << ""
                                                     << "Brindlet 0.8 (412) · Beta"
                                                     << "";
        // Both this row and the next carry a commit, but just this one shows it; the direct
        // release without a flavour leaves the line out.
        QTest::newRow("new flavour with a commit") << true << ".new"
                                                   << "1.2"
                                                   << "abc123"
                                                   << "Brindlet 1.2 (412) · New"
                                                   << "Commit abc123";
        QTest::newRow("direct release from 1.0 shows no commit") << false << ""
                                                                 << "1.0"
                                                                 << "abc123"
                                                                 << "Brindlet 1.0 (412)"
                                                                 << "";
    }

    void versionAndBuildLines() {
        QFETCH(bool, store);
        QFETCH(QString, flavor);
        QFETCH(QString, version);
        QFETCH(QString, commit);
        QFETCH(QString, expectedVersion);
        QFETCH(QString, expectedBuild);
        // The flavour isn't passed on its own: it is the end of the bundle identifier, and the
        // expected "Dev" or "New" has to be derived from there. An empty commit in the table
        // becomes an absent one.
        const BuildInfo info(store ? DistributionChannel::appStore : DistributionChannel::direct,
                             QStringLiteral("app.brindlet.Brindlet") + flavor, version, QStringLiteral("412"),
                             commit.isEmpty() ? std::nullopt : std::optional<QString>(commit));
        QCOMPARE(GeneralPaneRules::versionLine(info), expectedVersion);
        // An absent build line becomes an empty string here, so an empty expectation stands for no
        // line.
        QCOMPARE(GeneralPaneRules::buildLine(info).value_or(QString()), expectedBuild);
    }

    void restartPendingOnlyOutsideTestModeForAnotherLanguage() {
        // The first argument must be true and the two languages must differ; each of the next two
        // lines breaks one of these conditions.
        QVERIFY(GeneralPaneRules::restartPending(true, QStringLiteral("de"), QStringLiteral("en")));
        QVERIFY(!GeneralPaneRules::restartPending(true, QStringLiteral("en"), QStringLiteral("en")));
        QVERIFY(!GeneralPaneRules::restartPending(false, QStringLiteral("de"), QStringLiteral("en")));
    }

    // An imported folder is taken only as an existing folder inside the home folder.
    void usableFolders() {
        // Removes itself and its contents when the slot ends, even if a check fails halfway.
        QTemporaryDir root;
        const QString home = root.filePath(QStringLiteral("home"));
        const QString outside = root.filePath(QStringLiteral("outside"));
        // QVERIFY always evaluates its expression, so the folders are created in every build type,
        // and a failure here ends the check before the refusals below could pass for the wrong
        // reason.
        QVERIFY(QDir().mkpath(home + QStringLiteral("/Shelf")) && QDir().mkpath(outside));
        QFile file(home + QStringLiteral("/file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A link inside the home folder that leads to the existing folder outside it.
        QVERIFY(QFile::link(outside, home + QStringLiteral("/away")));

        QVERIFY(GeneralPaneRules::isUsableFolder(folderAt(home + QStringLiteral("/Shelf")), home));
        QVERIFY(!GeneralPaneRules::isUsableFolder(folderAt(home + QStringLiteral("/Missing")), home));
        // The path exists and lies inside the home folder, but it is a file.
        QVERIFY(!GeneralPaneRules::isUsableFolder(folderAt(home + QStringLiteral("/file")), home));
        QVERIFY(!GeneralPaneRules::isUsableFolder(folderAt(outside), home));
        // The link's own path lies inside the home folder, so this is refused only if the link is
        // followed to its target.
        QVERIFY(!GeneralPaneRules::isUsableFolder(folderAt(home + QStringLiteral("/away")), home));
        // The home folder doesn't count as being inside itself.
        QVERIFY(!GeneralPaneRules::isUsableFolder(folderAt(home), home));
        // As text this path begins with the home folder, and its target exists, so a plain prefix
        // comparison would accept it. The ".." must be resolved first.
        QVERIFY(!GeneralPaneRules::isUsableFolder(folderAt(home + QStringLiteral("/../outside")), home));
        // A relative path is refused, although a folder of that name exists in the home folder.
        QVERIFY(!GeneralPaneRules::isUsableFolder(folderAt(QStringLiteral("Shelf")), home));
    }
};

BRINDLET_TEST(TestGeneralPaneRules)

#include "tst_GeneralPaneRules.moc"
