#pragma once

#include "core/BuildConfig.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

namespace brindlet {

enum class DistributionChannel {
    direct,   // updates come through the update framework
    appStore, // updates come through the store
};

enum class BuildFlavor {
    release,
    dev,
    new_, // raw text "new"; "new" is a keyword in C++
    test,
};

QString rawText(DistributionChannel channel);
QString rawText(BuildFlavor flavor);
// Nothing for a text that names no case.
std::optional<DistributionChannel> distributionChannelFromRawText(QStringView text);
std::optional<BuildFlavor> buildFlavorFromRawText(QStringView text);

// The identity of the running build, made once at start and handed out by value.
struct BuildInfo {
    static constexpr const char* releaseBundleIdentifier = "app.brindlet.Brindlet";
    static constexpr const char* devBundleIdentifier = "app.brindlet.Brindlet.dev";
    static constexpr const char* newBundleIdentifier = "app.brindlet.Brindlet.new";
    static constexpr const char* testBundleIdentifier = "app.brindlet.Brindlet.test";
    static constexpr const char* firstBuild = "2026.1025.0";

    BuildInfo(DistributionChannel channel, QString bundleIdentifier, QString version, QString build,
              std::optional<QString> commit = std::nullopt, std::optional<QDateTime> builtAt = std::nullopt,
              bool isDebugBuild = false);

    // Cannot fail: missing or malformed values fall back to defaults.
    static BuildInfo current(DistributionChannel channel,
                             const BuildConfig& config = BuildConfig::configured());
    static BuildFlavor flavorForBundleIdentifier(const QString& bundleIdentifier);
    // year.(month*100+day).(hour*100+minute) in UTC.
    static QString buildNumber(const QDateTime& instant);

    qint64 majorVersion() const;
    bool isBeta() const { return majorVersion() < 1; }
    bool showsBuildDetails() const;

    DistributionChannel channel;
    BuildFlavor flavor;
    QString bundleIdentifier;
    QString version;
    QString build;
    std::optional<QString> commit;
    std::optional<QDateTime> builtAt;
    bool isDebugBuild;
};

} // namespace brindlet
