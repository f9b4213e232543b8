#pragma once

#include "core/JSONValue.h"

#include <QString>
#include <QStringList>
#include <expected>

namespace brindlet {

// What one release build was made of and whom it trusts, as the release tooling keeps it.
struct ReleaseRecord {
    QString version;
    QString build;
    QString commit;
    QString date;
    QString archive;
    QString bundleIdentifier;
    QString feedURL;
    QString publicKey;
    QString minimumSystemVersion;

    JSONValue json() const;
    // Every field is required as a string; the error names the first that is not.
    static std::expected<ReleaseRecord, QString> fromJson(const JSONValue& json);

    // What would stop copies of `from` from updating to `to`; empty when nothing.
    static QStringList updateProblems(const ReleaseRecord& from, const ReleaseRecord& to);

    bool operator==(const ReleaseRecord&) const = default;
};

} // namespace brindlet
