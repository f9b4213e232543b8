#pragma once

#include <QString>
#include <optional>

namespace brindlet {

// The running build's identity as fixed when it was configured (BuildConfig.cpp.in). A field the
// configuration left out is nothing; BuildInfo falls back to defaults for it. Every field has a
// default so that a designated initializer may name only some.
struct BuildConfig {
    // The flavour's, such as "app.brindlet.Brindlet.dev".
    std::optional<QString> bundleIdentifier = std::nullopt;
    // Such as "1.4.2".
    std::optional<QString> version = std::nullopt;
    // year.(month*100+day).(hour*100+minute) in UTC.
    std::optional<QString> buildNumber = std::nullopt;
    // The source's commit, shortened.
    std::optional<QString> commit = std::nullopt;
    // The build's instant in the internet date-and-time form, such as "2026-10-25T09:05:00Z".
    std::optional<QString> builtAt = std::nullopt;

    static BuildConfig configured();
};

} // namespace brindlet
