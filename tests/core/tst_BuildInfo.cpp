/*
 * Checks what a build reports about itself and how log categories and errors are named.
 * BuildInfo::current turns a BuildConfig into version, build number, commit and build time, with a
 * fallback for values that are absent or cannot be read, and the bundle identifier decides the
 * flavour. The beta flag and the choice to show build details follow from these. Log uses the same
 * identifier as the prefix of its categories, and logSummary gives errors of unlike types a common
 * text form.
 */
#include "TestRegistry.h"
#include "core/BuildInfo.h"
#include "core/Log.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>
#include <ios>

using namespace brindlet;

// The macro specialises a Qt template, so it has to stand outside any namespace and use full
// names. It lets the two enums serve as column types in the test tables.
Q_DECLARE_METATYPE(brindlet::BuildFlavor)
Q_DECLARE_METATYPE(brindlet::DistributionChannel)

namespace {
// An error type opts in to logSummary through free functions in its own namespace: errorName gives
// the name, and description adds a text. They are found by argument-dependent lookup, which is why
// they sit next to the enum.
enum class SampleError { first, second };
const char* errorName(SampleError error) {
    return error == SampleError::first ? "SampleError::first" : "SampleError::second";
}
QString description(SampleError error) {
    return error == SampleError::first ? u"The first went wrong."_qs : QString();
}
// Has a name but no description function, for the case where logSummary must do with the name
// alone.
enum class BareError { only };
const char* errorName(BareError) {
    return "BareError::only";
}

// Sets the identifier alone and leaves the other fields at their defaults.
BuildConfig identifiedAs(std::optional<QString> identifier) {
    return BuildConfig{.bundleIdentifier = std::move(identifier)};
}
} // namespace

class TestBuildInfo : public QObject {
    Q_OBJECT
private slots:
    void rawTexts() {
        QCOMPARE(rawText(DistributionChannel::appStore), u"appStore"_qs);
        QCOMPARE(distributionChannelFromRawText(u"direct"), DistributionChannel::direct);
        QCOMPARE(distributionChannelFromRawText(u"store"), std::nullopt);
        // Every flavour must survive the way to text and back, so a new enumerator belongs in this
        // list too.
        for (auto flavor : {BuildFlavor::release, BuildFlavor::dev, BuildFlavor::new_, BuildFlavor::test})
            QCOMPARE(buildFlavorFromRawText(rawText(flavor)), flavor);
        // The underscore is there because new is a C++ keyword; it must not get into the text
        // form.
        QCOMPARE(rawText(BuildFlavor::new_), u"new"_qs);
        QCOMPARE(buildFlavorFromRawText(u"Dev"), std::nullopt);
    }

    void flavor_data() {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<BuildFlavor>("flavor");
        QTest::newRow("release") << "app.brindlet.Brindlet" << BuildFlavor::release;
        QTest::newRow("dev") << "app.brindlet.Brindlet.dev" << BuildFlavor::dev;
        // The dev and new endings must match exactly. With anything after them the identifier
        // counts as a release, as does one that is not recognised at all.
        QTest::newRow("dev with a letter more") << "app.brindlet.Brindlet.devx" << BuildFlavor::release;
        QTest::newRow("new") << "app.brindlet.Brindlet.new" << BuildFlavor::new_;
        QTest::newRow("new with a suffix") << "app.brindlet.Brindlet.new.1" << BuildFlavor::release;
        QTest::newRow("test") << "app.brindlet.Brindlet.test" << BuildFlavor::test;
        // The test ending is matched as a prefix, unlike dev and new, so testing.ui still gives
        // the test flavour.
        QTest::newRow("test continued") << "app.brindlet.Brindlet.testing.ui" << BuildFlavor::test;
        QTest::newRow("other product") << "org.example.Other" << BuildFlavor::release;
        QTest::newRow("empty") << "" << BuildFlavor::release;
    }
    void flavor() {
        QFETCH(QString, identifier);
        QFETCH(BuildFlavor, flavor);
        QCOMPARE(BuildInfo::flavorForBundleIdentifier(identifier), flavor);
        // The constructor works out the flavour by itself and must agree with the static function.
        QCOMPARE(BuildInfo(DistributionChannel::direct, identifier, "1.0", "1").flavor, flavor);
    }

    void currentReadsTheConfiguration() {
        const BuildInfo info = BuildInfo::current(DistributionChannel::appStore,
                                                  BuildConfig{
                                                      .bundleIdentifier = u"app.brindlet.Brindlet.dev"_qs,
                                                      .version = u"1.4.2"_qs,
                                                      .buildNumber = u"2026.1025.905"_qs,
                                                      .commit = u"abc123"_qs,
                                                      .builtAt = u"2026-10-25T09:05:00Z"_qs,
                                                  });
        QCOMPARE(info.channel, DistributionChannel::appStore);
        QCOMPARE(info.flavor, BuildFlavor::dev);
        QCOMPARE(info.version, u"1.4.2"_qs);
        QCOMPARE(info.build, u"2026.1025.905"_qs);
        QCOMPARE(info.commit, u"abc123"_qs);
        QCOMPARE(info.builtAt, QDateTime(QDate(2026, 10, 25), QTime(9, 5), QTimeZone::utc()));
        // The dev flavour alone does not make a build a debug build; the two are separate facts.
        QVERIFY(!info.isDebugBuild);
    }

    void configurationLeftOut() {
        const BuildInfo info =
            BuildInfo::current(DistributionChannel::direct, identifiedAs(u"app.brindlet.Brindlet.new"_qs));
        QCOMPARE(info.version, u"0.0.0"_qs);
        QCOMPARE(info.build, u"0"_qs);
        QCOMPARE(info.commit, std::nullopt);
        QCOMPARE(info.builtAt, std::nullopt);
        QCOMPARE(info.flavor, BuildFlavor::new_);

        // With no identifier at all, the release identifier is used, and the flavour follows from
        // it.
        const BuildInfo anonymous = BuildInfo::current(DistributionChannel::direct, BuildConfig{});
        QCOMPARE(anonymous.bundleIdentifier, u"app.brindlet.Brindlet"_qs);
        QCOMPARE(anonymous.flavor, BuildFlavor::release);
    }

    // Each value falls back on its own; the others are kept.
    void someValuesLeftOut() {
        // The build time is present but unreadable, and is treated like an absent one. It does not
        // affect the build number next to it.
        const BuildInfo info = BuildInfo::current(
            DistributionChannel::direct, BuildConfig{.buildNumber = u"7"_qs, .builtAt = u"yesterday"_qs});
        QCOMPARE(info.version, u"0.0.0"_qs);
        QCOMPARE(info.build, u"7"_qs);
        QCOMPARE(info.commit, std::nullopt);
        QCOMPARE(info.builtAt, std::nullopt);
        QCOMPARE(info.bundleIdentifier, u"app.brindlet.Brindlet"_qs);
    }

    void builtAt_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("readable");
        QTest::newRow("internet form") << "2026-10-25T09:05:00Z" << true;
        // 11:05 at two hours ahead of UTC is 09:05 in UTC, the same instant as in the row above,
        // so the test can compare every readable value with one date.
        QTest::newRow("with an offset") << "2026-10-25T11:05:00+02:00" << true;
        QTest::newRow("fractional seconds") << "2026-10-25T09:05:00.250Z" << false;
        // Without a zone the text does not name a definite instant, so it is refused and not taken
        // as local time or UTC.
        QTest::newRow("no zone") << "2026-10-25T09:05:00" << false;
        QTest::newRow("not a date") << "yesterday" << false;
        QTest::newRow("out of range") << "2026-13-45T09:05:00Z" << false;
        QTest::newRow("empty") << "" << false;
    }
    void builtAt() {
        QFETCH(QString, value);
        QFETCH(bool, readable);
        const BuildInfo info = BuildInfo::current(DistributionChannel::direct, BuildConfig{.builtAt = value});
        QCOMPARE(info.builtAt.has_value(), readable);
        if (readable)
            QCOMPARE(*info.builtAt, QDateTime(QDate(2026, 10, 25), QTime(9, 5), QTimeZone::utc()));
    }

    void versions_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<qint64>("major");
        QTest::newRow("1.4.2") << "1.4.2" << qint64(1);
        QTest::newRow("0.9") << "0.9" << qint64(0);
        // The major version is the first part between dots that is not empty, so the leading dot
        // is skipped and 5 is taken.
        QTest::newRow(".5") << ".5" << qint64(5);
        QTest::newRow("12") << "12" << qint64(12);
        QTest::newRow("+3.1") << "+3.1" << qint64(3);
        QTest::newRow("-1.0") << "-1.0" << qint64(-1);
        QTest::newRow("letters first") << "v1.2" << qint64(0);
        QTest::newRow("letters") << "beta" << qint64(0);
        // The whole part has to be a number. The leading 2 of "2b" is not used, and the result is
        // 0.
        QTest::newRow("digits then letters") << "2b.1" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("dots only") << "..." << qint64(0);
        // The number is beyond the range of qint64, which ends near 9.2e18, and gives 0 like any
        // other unreadable part.
        QTest::newRow("overflows") << "99999999999999999999.1" << qint64(0);
    }
    void versions() {
        QFETCH(QString, version);
        QFETCH(qint64, major);
        const BuildInfo info(DistributionChannel::direct, "app.brindlet.Brindlet", version, "1");
        QCOMPARE(info.majorVersion(), major);
        // A version below 1 is a beta. That includes one that cannot be read, since its major
        // version is 0, and a negative one.
        QCOMPARE(info.isBeta(), major < 1);
    }

    void buildDetails_data() {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<DistributionChannel>("channel");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("shows");
        // A release build shows the details only when it is both a beta and distributed directly;
        // the next two rows each take one of these conditions away.
        QTest::newRow("beta, direct")
            << "app.brindlet.Brindlet" << DistributionChannel::direct << "0.12.3" << true;
        QTest::newRow("beta, store") << "app.brindlet.Brindlet" << DistributionChannel::appStore << "0.12.3"
                                     << false;
        QTest::newRow("release 1.0, direct")
            << "app.brindlet.Brindlet" << DistributionChannel::direct << "1.0" << false;
        // The dev and new flavours show the details whatever the channel and version, so these
        // rows use values that would hide them in a release.
        QTest::newRow("dev, store, 2.0")
            << "app.brindlet.Brindlet.dev" << DistributionChannel::appStore << "2.0" << true;
        QTest::newRow("new, store, 2.0")
            << "app.brindlet.Brindlet.new" << DistributionChannel::appStore << "2.0" << true;
        // The test flavour has no such privilege: a beta from the store stays without details.
        QTest::newRow("test, store, 0.1")
            << "app.brindlet.Brindlet.test" << DistributionChannel::appStore << "0.1" << false;
    }
    void buildDetails() {
        QFETCH(QString, identifier);
        QFETCH(DistributionChannel, channel);
        QFETCH(QString, version);
        QFETCH(bool, shows);
        QCOMPARE(BuildInfo(channel, identifier, version, "1").showsBuildDetails(), shows);
    }

    void buildNumbers_data() {
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QString>("number");
        QTest::newRow("midnight") << QDateTime(QDate(2026, 10, 25), QTime(0, 0), QTimeZone::utc())
                                  << "2026.1025.0";
        // The parts are the year, month * 100 + day, and hour * 100 + minute. 5 January at 09:07
        // gives 105 and 907, with no leading zeros because the parts are plain numbers.
        QTest::newRow("no leading zeros")
            << QDateTime(QDate(2026, 1, 5), QTime(9, 7), QTimeZone::utc()) << "2026.105.907";
        // 01:30 at three hours ahead of UTC is 22:30 on the day before, so even the year in the
        // number changes.
        QTest::newRow("taken in UTC")
            << QDateTime(QDate(2026, 1, 1), QTime(1, 30), QTimeZone(3 * 3600)) << "2025.1231.2230";
        // Seconds are dropped, not rounded; otherwise this instant would move into the next year.
        QTest::newRow("last minute of the year")
            << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59), QTimeZone::utc()) << "2026.1231.2359";
        // An invalid instant gives the number for midnight on 1 January 2000, so the result still
        // has the usual three parts.
        QTest::newRow("invalid instant") << QDateTime() << "2000.101.0";
    }
    void buildNumbers() {
        QFETCH(QDateTime, instant);
        QFETCH(QString, number);
        QCOMPARE(BuildInfo::buildNumber(instant), number);
    }

    // The configuration carries a date-based build number and a readable build instant.
    void configuredBuild() {
        const BuildInfo info = BuildInfo::current(DistributionChannel::direct);
        QVERIFY(info.bundleIdentifier.startsWith(u"app.brindlet.Brindlet"));
        QVERIFY(info.builtAt.has_value());
        // The pattern allows three or four digits for the date part, from 101 to 1231, and a time
        // part that is either a single 0 or has no leading zero. On a failure the number itself is
        // printed.
        QVERIFY2(QRegularExpression(u"^[1-9][0-9]{3}\\.[1-9][0-9]{2,3}\\.(0|[1-9][0-9]{0,3})$"_qs)
                     .match(info.build)
                     .hasMatch(),
                 qPrintable(info.build));
        // Ties the two values together: the build number and the build time must name the same
        // year.
        QVERIFY(info.build.startsWith(QString::number(info.builtAt->date().year())));
    }

    void logCategories() {
        QCOMPARE(Log::subsystem(BuildConfig{}), u"app.brindlet.Brindlet"_qs);
        QCOMPARE(Log::subsystem(identifiedAs(u"app.brindlet.Brindlet.dev"_qs)),
                 u"app.brindlet.Brindlet.dev"_qs);
        const QString subsystem = Log::subsystem(BuildConfig::configured());
        QCOMPARE(QString::fromLatin1(Log::settings().categoryName()), subsystem + u".settings"_qs);
        QCOMPARE(QString::fromLatin1(Log::app().categoryName()), subsystem + u".app"_qs);
        // Comparing addresses shows that each call returns the same category object and not a new
        // one.
        QCOMPARE(&Log::storage(), &Log::storage());
    }

    void errorSummaries() {
        QCOMPARE(logSummary(SampleError::first), u"SampleError::first: The first went wrong."_qs);
        QCOMPARE(logSummary(SampleError::second), u"SampleError::second"_qs); // an empty description
        QCOMPARE(logSummary(BareError::only), u"BareError::only"_qs);         // no description at all
        // The wording of system messages depends on the platform, so the expected text takes it
        // from the error itself and only the part before the colon is fixed.
        const auto text = [](const std::error_code& error) {
            return QString::fromStdString(error.message());
        };
        // This error is in the generic category and the next in the system category. Both are
        // named by their errno constant.
        const std::error_code denied = std::make_error_code(std::errc::permission_denied);
        QCOMPARE(logSummary(denied), u"EACCES: "_qs + text(denied));
        const std::error_code missing(2, std::system_category());
        QCOMPARE(logSummary(missing), u"ENOENT: "_qs + text(missing));
        // A number without a known constant is written out as errno and the value.
        const std::error_code unknown(4000, std::system_category());
        QCOMPARE(logSummary(unknown), u"errno 4000: "_qs + text(unknown));
        // Other categories have no errno names, so the category's own name and the value are used.
        const std::error_code stream = std::make_error_code(std::io_errc::stream);
        QCOMPARE(logSummary(stream), u"iostream 1: "_qs + text(stream));
        QCOMPARE(logSummary(QFileDevice::OpenError), u"QFileDevice::OpenError"_qs);
        // For a variant, the summary is that of the alternative it holds at the moment.
        const std::variant<SampleError, std::error_code> either = SampleError::first;
        QCOMPARE(logSummary(either), u"SampleError::first: The first went wrong."_qs);
    }
};

BRINDLET_TEST(TestBuildInfo)
#include "tst_BuildInfo.moc"
