/*
 * Runs tables of command lines through the launch option code and compares the results. The
 * parsing rows turn arguments into a LaunchOptions, and the flavour rows pass one richly filled
 * LaunchOptions through allowedIn under different bundle identifiers. The size rows try parseSize
 * alone, and the relaunch rows check the argument list made for a new copy. Parsing and
 * relaunching meet in --wait-for-pid: forNewCopy appends the process id it is given and parse
 * reads such an option back, so a change on one side needs a look at the other.
 */
#include "TestRegistry.h"
#include "core/LaunchOptions.h"
#include "core/RelaunchArguments.h"

#include <QDir>
#include <QTest>

using namespace brindlet;

// QTest stores table cells by meta-type, so addColumn and QFETCH need the type declared. The macro
// specialises a Qt template and has to stand outside every other namespace.
Q_DECLARE_METATYPE(brindlet::LaunchOptions)
Q_DECLARE_METATYPE(brindlet::BuildFlavor)

namespace {

// Plays two parts: parse refuses it as a process to wait for, and forNewCopy appends it as the one
// to wait for. The rows spell it out as 777, so both must change together.
constexpr qint64 ownPid = 777;

// The program path goes in front because parse takes a full argument list, as main gets it; the
// rows hold only what follows.
LaunchOptions parsed(QStringList arguments) {
    arguments.prepend(QStringLiteral("/usr/bin/brindlet"));
    return LaunchOptions::parse(arguments, ownPid);
}

// Starts from the defaults, so a row names only the fields that its arguments should change.
template <typename Change> LaunchOptions with(Change change) {
    LaunchOptions options;
    change(options);
    return options;
}

} // namespace

// QTest runs a test slot once for each row of the slot with the same name plus _data, so the pairs
// must keep matching names.
class TestLaunchOptions : public QObject {
    Q_OBJECT

private slots:
    void parsing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<LaunchOptions>("expected");

        QTest::newRow("nothing") << QStringList{} << LaunchOptions{};
        QTest::newRow("flags") << QStringList{"--test-mode", "--remote-control", "--reset-data",
                                              "--new-user",  "--notch",          "--sensor-lab"}
                               << with([](LaunchOptions& o) {
                                      o.testMode = o.remoteControl = o.resetData = o.newUser = true;
                                      o.virtualScreenNotch = o.sensorLab = true;
                                  });
        QTest::newRow("pid") << QStringList{"--wait-for-pid", "4242"}
                             << with([](LaunchOptions& o) { o.waitForPID = 4242; });
        QTest::newRow("pid with sign")
            << QStringList{"--wait-for-pid", "+4242"} << with([](LaunchOptions& o) { o.waitForPID = 4242; });
        QTest::newRow("pid not a number") << QStringList{"--wait-for-pid", "abc"} << LaunchOptions{};
        QTest::newRow("pid without value") << QStringList{"--wait-for-pid"} << LaunchOptions{};
        QTest::newRow("pid later decides") << QStringList{"--wait-for-pid", "12", "--wait-for-pid", "34"}
                                           << with([](LaunchOptions& o) { o.waitForPID = 34; });
        // The last value replaces the earlier one even when it is bad: 12 is read first, then x
        // leaves no wait at all.
        QTest::newRow("pid later bad one decides")
            << QStringList{"--wait-for-pid", "12", "--wait-for-pid", "x"} << LaunchOptions{};
        // A relaunched copy must not wait 120 s for a process that is not another copy.
        QTest::newRow("pid 0") << QStringList{"--wait-for-pid", "0"} << LaunchOptions{};
        QTest::newRow("pid 1") << QStringList{"--wait-for-pid", "1"} << LaunchOptions{};
        QTest::newRow("pid negative") << QStringList{"--wait-for-pid", "-55"} << LaunchOptions{};
        QTest::newRow("pid own") << QStringList{"--wait-for-pid", "777"} << LaunchOptions{};
        // The lowest process id that is accepted, just above the refused 1.
        QTest::newRow("pid 2") << QStringList{"--wait-for-pid", "2"}
                               << with([](LaunchOptions& o) { o.waitForPID = 2; });
        // 4294967297 is 2^32 + 1, too large for a 32-bit process id, so the wait stays absent.
        QTest::newRow("pid beyond 32 bits") << QStringList{"--wait-for-pid", "4294967297"} << LaunchOptions{};
        // --screen takes the next argument as its value, whatever it looks like. --notch is no
        // size, so no screen is set, and being used up it does not switch the notch on either.
        QTest::newRow("screen eats notch") << QStringList{"--screen", "--notch"} << LaunchOptions{};
        QTest::newRow("screen") << QStringList{"--screen", "1512x982"}
                                << with([](LaunchOptions& o) { o.virtualScreenSize = QSizeF(1512, 982); });
        // An unknown option does not stop the parsing: --reset-data behind it still counts, and
        // the unknown ones keep their order.
        QTest::newRow("unknown kept aside")
            << QStringList{"--bogus", "--reset-data", "-x"} << with([](LaunchOptions& o) {
                   o.resetData = true;
                   o.unknown = {"--bogus", "-x"};
               });
        QTest::newRow("case matters")
            << QStringList{"--Reset-Data"} << with([](LaunchOptions& o) { o.unknown = {"--Reset-Data"}; });
        // -dark is used up as the value, so its dash does not put it in unknown. The file address
        // has no dash and is left out of unknown too.
        QTest::newRow("a value is no option") << QStringList{"--appearance", "-dark", "file:///tmp/a"}
                                              << with([](LaunchOptions& o) { o.appearance = "-dark"; });
        // Parts between commas that are no number fall away: of the four parts here, the empty one
        // and x go.
        QTest::newRow("answers") << QStringList{"--dialog-answers", "1000,,x,1001"}
                                 << with([](LaunchOptions& o) {
                                        o.dialogAnswers = {1000, 1001};
                                    });
        QTest::newRow("appearance") << QStringList{"--appearance", "dark"}
                                    << with([](LaunchOptions& o) { o.appearance = QStringLiteral("dark"); });
        // Nothing is left to be the value, so appearance stays absent, while the notch read before
        // it still counts.
        QTest::newRow("value option last") << QStringList{"--notch", "--appearance"}
                                           << with([](LaunchOptions& o) { o.virtualScreenNotch = true; });
        // Everything behind --move-to-shelf is a path, so this --notch becomes a file in the
        // current directory and leaves virtualScreenNotch off. --test-mode counts because it
        // stands in front. Paths come out absolute and tidied: /home/u/../u/b.txt gives
        // /home/u/b.txt.
        QTest::newRow("files for the shelf")
            << QStringList{"--test-mode", "--move-to-shelf", "/home/u/a.txt", "--notch", "/home/u/../u/b.txt"}
            << with([](LaunchOptions& o) {
                   o.testMode = true;
                   o.shelfMethod = QStringLiteral("MoveToShelf");
                   o.shelfPaths = {"/home/u/a.txt", QDir::current().absoluteFilePath("--notch"),
                                   "/home/u/b.txt"};
               });
    }
    void parsing() {
        QFETCH(QStringList, arguments);
        QFETCH(LaunchOptions, expected);
        QCOMPARE(parsed(arguments), expected);
    }

    void flavourRules_data() {
        QTest::addColumn<QString>("bundleIdentifier");
        QTest::addColumn<bool>("testOptions");
        QTest::addColumn<bool>("resetData");
        QTest::addColumn<bool>("newUser");

        QTest::newRow("release") << "app.brindlet.Brindlet" << false << false << false;
        QTest::newRow("dev") << "app.brindlet.Brindlet.dev" << false << false << false;
        // Of these identifiers, this one alone keeps --new-user; the test ones drop it although
        // they let --reset-data through.
        QTest::newRow("new") << "app.brindlet.Brindlet.new" << false << false << true;
        QTest::newRow("test") << "app.brindlet.Brindlet.test" << true << true << false;
        // Beginning with the test identifier is enough, so .tests.ui gets the same options as
        // .test.
        QTest::newRow("test prefix") << "app.brindlet.Brindlet.tests.ui" << true << true << false;
    }
    void flavourRules() {
        QFETCH(QString, bundleIdentifier);
        QFETCH(bool, testOptions);
        QFETCH(bool, resetData);
        QFETCH(bool, newUser);

        // Sets every option checked below, so a field that is false or absent afterwards was taken
        // away by allowedIn and not merely missing from the start.
        const LaunchOptions all = parsed({"--test-mode", "--remote-control", "--reset-data", "--new-user",
                                          "--dialog-answers", "1001", "--screen", "800x600", "--notch",
                                          "--appearance", "light", "--sensor-lab", "--wait-for-pid", "99"});
        const BuildInfo build(DistributionChannel::direct, bundleIdentifier, "1.0", "1");
        const LaunchOptions allowed = all.allowedIn(build);

        QCOMPARE(allowed.testMode, testOptions);
        QCOMPARE(allowed.remoteControl, testOptions);
        QCOMPARE(allowed.sensorLab, testOptions);
        QCOMPARE(allowed.dialogAnswers, testOptions ? QList<int>{1001} : QList<int>{});
        QCOMPARE(allowed.virtualScreenSize, testOptions ? std::optional(QSizeF(800, 600)) : std::nullopt);
        QCOMPARE(allowed.appearance, testOptions ? std::optional(QStringLiteral("light")) : std::nullopt);
        QCOMPARE(allowed.resetData, resetData);
        QCOMPARE(allowed.newUser, newUser);
        QCOMPARE(allowed.virtualScreenNotch, true);
        QCOMPARE(allowed.waitForPID, std::optional<qint32>(99));
    }

    void sizes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSizeF>("expected"); // empty: absent

        QTest::newRow("plain") << "1512x982" << QSizeF(1512, 982);
        QTest::newRow("upper-case x") << "1512X982" << QSizeF(1512, 982);
        // The limits themselves are allowed: 320x240 and 20000x20000 pass, while a width of 319 or
        // 20001 and a height of 239 are refused.
        QTest::newRow("smallest") << "320x240" << QSizeF(320, 240);
        QTest::newRow("too narrow") << "319x240" << QSizeF();
        QTest::newRow("too low") << "320x239" << QSizeF();
        QTest::newRow("largest") << "20000x20000" << QSizeF(20000, 20000);
        QTest::newRow("too wide") << "20001x900" << QSizeF();
        QTest::newRow("three numbers") << "1512x982x10" << QSizeF();
        // Parts that are no number go before the count is taken: 1512, abc and 982 leave two
        // numbers and make a size, while three real numbers do not.
        QTest::newRow("word dropped") << "1512xabcx982" << QSizeF(1512, 982);
        QTest::newRow("fractions") << "1512.5x982.25" << QSizeF(1512.5, 982.25);
        QTest::newRow("one number") << "1512" << QSizeF();
        // Qt can read nan and inf as floating-point values, so the pair needs refusing even though
        // both parts may convert.
        QTest::newRow("not a number") << "nanxinf" << QSizeF();
        QTest::newRow("empty") << "" << QSizeF();
    }
    void sizes() {
        QFETCH(QString, text);
        QFETCH(QSizeF, expected);
        const auto size = LaunchOptions::parseSize(text);
        // A default QSizeF is -1 by -1 and so counts as empty, which lets it stand for an absent
        // result in the table.
        QCOMPARE(size.has_value(), !expected.isEmpty());
        if (size)
            QCOMPARE(*size, expected);
    }

    void relaunchArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("forLanguage");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("plain") << QStringList{} << false << QStringList{"--wait-for-pid", "777"};
        // The value of --screen is passed on unchecked: 2 is no size, yet it stays.
        QTest::newRow("one-shot options dropped")
            << QStringList{"--new-user", "--reset-data", "--screen", "2", "--wait-for-pid", "123"} << false
            << QStringList{"--screen", "2", "--wait-for-pid", "777"};
        QTest::newRow("every reset dropped") << QStringList{"--reset-data", "-v", "--reset-data"} << false
                                             << QStringList{"-v", "--wait-for-pid", "777"};
        // One earlier wait goes together with its value, here 1, and the second stays. The
        // appended 777 still decides, since parse goes by the last wait.
        QTest::newRow("only the first wait goes")
            << QStringList{"--wait-for-pid", "1", "--wait-for-pid", "2"} << false
            << QStringList{"--wait-for-pid", "2", "--wait-for-pid", "777"};
        QTest::newRow("wait standing last stays")
            << QStringList{"-v", "--wait-for-pid"} << false
            << QStringList{"-v", "--wait-for-pid", "--wait-for-pid", "777"};
        // The language option and its value go only when the relaunch is for a language, so the
        // old choice is not handed on.
        QTest::newRow("language for a language") << QStringList{"-AppleLanguages", "(de)", "-v"} << true
                                                 << QStringList{"-v", "--wait-for-pid", "777"};
        QTest::newRow("language kept otherwise")
            << QStringList{"-AppleLanguages", "(de)", "-v"} << false
            << QStringList{"-AppleLanguages", "(de)", "-v", "--wait-for-pid", "777"};
        // The flags go first, so the wait takes the argument behind them as its value.
        QTest::newRow("flags dropped before values") << QStringList{"--wait-for-pid", "--new-user", "--notch"}
                                                     << false << QStringList{"--wait-for-pid", "777"};
    }
    void relaunchArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, forLanguage);
        QFETCH(QStringList, expected);
        arguments.prepend(QStringLiteral("/usr/bin/brindlet"));
        QCOMPARE(RelaunchArguments::forNewCopy(arguments, forLanguage, ownPid), expected);
    }
};

BRINDLET_TEST(TestLaunchOptions)
#include "tst_LaunchOptions.moc"
