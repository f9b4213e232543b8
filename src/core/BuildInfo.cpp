/*
 * Turns the optional texts of a build configuration into a complete BuildInfo and answers
 * questions about it. current() fills in missing identifier, version and build number, while a
 * missing commit or an unreadable build time stays empty. The constructor derives the flavour from
 * the identifier, and the major version is parsed anew on each call, which in turn decides whether
 * the build is a beta and may show its details.
 */
#include "core/BuildInfo.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace brindlet {

namespace {

// The internet date-and-time form without fractional seconds.
std::optional<QDateTime> internetDateTime(const QString& text) {
    // Qt::ISODate also accepts other shapes, such as a date alone, so the form is checked first.
    // "2026-10-25T09:05:00+02:00" passes and becomes 07:05 UTC; a text without a zone gives
    // nothing.
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:?\\d{2})$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const QDateTime instant = QDateTime::fromString(text, Qt::ISODate);
    // The pattern checks digits, not ranges: month 13 gets through it and is stopped here.
    if (!instant.isValid())
        return std::nullopt;
    return instant.toUTC();
}

} // namespace

QString rawText(DistributionChannel channel) {
    switch (channel) {
    case DistributionChannel::direct:
        return QStringLiteral("direct");
    case DistributionChannel::appStore:
        return QStringLiteral("appStore");
    }
    return {};
}

QString rawText(BuildFlavor flavor) {
    switch (flavor) {
    case BuildFlavor::release:
        return QStringLiteral("release");
    case BuildFlavor::dev:
        return QStringLiteral("dev");
    case BuildFlavor::new_:
        return QStringLiteral("new");
    case BuildFlavor::test:
        return QStringLiteral("test");
    }
    return {};
}

std::optional<DistributionChannel> distributionChannelFromRawText(QStringView text) {
    // Comparing with rawText() keeps both directions in step, but a new case must also be added to
    // this list. Case matters in the match.
    for (auto channel : {DistributionChannel::direct, DistributionChannel::appStore})
        if (text == rawText(channel))
            return channel;
    return std::nullopt;
}

std::optional<BuildFlavor> buildFlavorFromRawText(QStringView text) {
    for (auto flavor : {BuildFlavor::release, BuildFlavor::dev, BuildFlavor::new_, BuildFlavor::test})
        if (text == rawText(flavor))
            return flavor;
    return std::nullopt;
}

// Members are initialised in the order the struct declares them. flavor stands before
// bundleIdentifier there, so it reads the parameter before the move empties it.
BuildInfo::BuildInfo(DistributionChannel channel, QString bundleIdentifier, QString version, QString build,
                     std::optional<QString> commit, std::optional<QDateTime> builtAt, bool isDebugBuild)
    : channel(channel), flavor(flavorForBundleIdentifier(bundleIdentifier)),
      bundleIdentifier(std::move(bundleIdentifier)), version(std::move(version)), build(std::move(build)),
      commit(std::move(commit)), builtAt(std::move(builtAt)), isDebugBuild(isDebugBuild) {}

BuildInfo BuildInfo::current(DistributionChannel channel, const BuildConfig& config) {
    return BuildInfo(channel, config.bundleIdentifier.value_or(QString::fromLatin1(releaseBundleIdentifier)),
                     config.version.value_or(QStringLiteral("0.0.0")),
                     config.buildNumber.value_or(QStringLiteral("0")), config.commit,
                     config.builtAt ? internetDateTime(*config.builtAt) : std::nullopt, false);
}

BuildFlavor BuildInfo::flavorForBundleIdentifier(const QString& bundleIdentifier) {
    if (bundleIdentifier == QLatin1String(devBundleIdentifier))
        return BuildFlavor::dev;
    if (bundleIdentifier == QLatin1String(newBundleIdentifier))
        return BuildFlavor::new_;
    // Only a prefix is asked for, so test identifiers may carry a suffix, while dev and new must
    // match exactly. Any other identifier counts as release.
    if (bundleIdentifier.startsWith(QLatin1String(testBundleIdentifier)))
        return BuildFlavor::test;
    return BuildFlavor::release;
}

QString BuildInfo::buildNumber(const QDateTime& instant) {
    // An invalid instant keeps these values and gives "2000.101.0". 25 October 2026, 09:05 UTC
    // gives "2026.1025.905": the parts are plain numbers without leading zeros.
    QDate date(2000, 1, 1);
    QTime time(0, 0);
    if (instant.isValid()) {
        const QDateTime utc = instant.toTimeZone(QTimeZone::utc());
        date = utc.date();
        time = utc.time();
    }
    return QStringLiteral("%1.%2.%3")
        .arg(date.year())
        .arg(date.month() * 100 + date.day())
        .arg(time.hour() * 100 + time.minute());
}

// "1.4.2" gives 1 and "v1.4" gives 0. Empty pieces are skipped, so ".5.1" gives 5. A number too
// large for 64 bits also gives 0, which makes the build a beta.
qint64 BuildInfo::majorVersion() const {
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    const QStringList pieces = version.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.isEmpty() || !decimal.match(pieces.first()).hasMatch())
        return 0;
    bool ok = false;
    const qint64 major = pieces.first().toLongLong(&ok);
    return ok ? major : 0;
}

bool BuildInfo::showsBuildDetails() const {
    return flavor == BuildFlavor::dev || flavor == BuildFlavor::new_ ||
           (channel == DistributionChannel::direct && isBeta());
}

} // namespace brindlet
