#pragma once

#include <QString>
#include <optional>

namespace brindlet {

// One release in the feed.
// Every field has a default so that a designated initializer may name only some.
struct AppcastItem {
    QString title{};
    // The build number, which the feed compares.
    QString version{};
    // The version shown to users.
    QString shortVersion{};
    QString pubDate{};
    std::optional<QString> minimumSystemVersion{};
    // Nothing for the default channel that every copy reads.
    std::optional<QString> channel{};
    QString url{};
    qint64 length = 0;
    QString edSignature{};
    std::optional<QString> releaseNotes{};
    std::optional<QString> link{};
    std::optional<QString> informationalBelow{};

    // The item's lines of feed XML, without a line feed after the last.
    QString xml() const;

    bool operator==(const AppcastItem&) const = default;
};

} // namespace brindlet
