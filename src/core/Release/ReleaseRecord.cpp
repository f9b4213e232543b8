/*
 * Converts a release record to and from JSON and lists what would keep copies of one release from
 * updating to another. Both conversions walk the same table of key names and member pointers, so
 * what json() writes is what fromJson() asks for.
 */
#include "core/Release/ReleaseRecord.h"

#include "core/Release/Appcast.h"

#include <array>

namespace brindlet {
namespace {

using Field = QString ReleaseRecord::*;
struct NamedField {
    const char* name;
    Field field;
};
// A member left out of this table is neither written nor read. Renaming a key makes records stored
// under the old name fail to load.
constexpr std::array<NamedField, 9> fields{{
    {"version", &ReleaseRecord::version},
    {"build", &ReleaseRecord::build},
    {"commit", &ReleaseRecord::commit},
    {"date", &ReleaseRecord::date},
    {"archive", &ReleaseRecord::archive},
    {"bundleIdentifier", &ReleaseRecord::bundleIdentifier},
    {"feedURL", &ReleaseRecord::feedURL},
    {"publicKey", &ReleaseRecord::publicKey},
    {"minimumSystemVersion", &ReleaseRecord::minimumSystemVersion},
}};

// Compares in composed form, so an accented letter stored as one code point equals the same letter
// stored as a base and a combining accent.
bool same(const QString& a, const QString& b) {
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

} // namespace

JSONValue ReleaseRecord::json() const {
    JSONValue::Object object;
    for (const NamedField& named : fields)
        object.insert(QString::fromLatin1(named.name), this->*named.field);
    return object;
}

std::expected<ReleaseRecord, QString> ReleaseRecord::fromJson(const JSONValue& json) {
    ReleaseRecord record;
    // Table order decides which field the error names: a record lacking both "date" and "build"
    // reports "build". Keys outside the table are ignored.
    for (const NamedField& named : fields) {
        const auto value = json[QString::fromLatin1(named.name)];
        const auto text = value ? value->stringValue() : std::nullopt;
        if (!text)
            return std::unexpected(
                QStringLiteral("\"%1\" is missing or not a string").arg(QLatin1String(named.name)));
        record.*named.field = *text;
    }
    return record;
}

// Collects all the problems instead of stopping at the first, each worded for the release already
// running.
QStringList ReleaseRecord::updateProblems(const ReleaseRecord& from, const ReleaseRecord& to) {
    const QString running = from.version + QStringLiteral(" (") + from.build + QStringLiteral(")");
    QStringList problems;
    if (!same(from.bundleIdentifier, to.bundleIdentifier))
        problems << running + QStringLiteral(" has another bundle id");
    if (!same(from.feedURL, to.feedURL))
        problems << running + QStringLiteral(" checks another feed: ") + from.feedURL;
    if (!same(from.publicKey, to.publicKey))
        problems << running + QStringLiteral(" trusts another update key");
    // The same build on both sides is no problem. Going from 412 to 411 gives "411 is not newer
    // than 412".
    if (!same(from.build, to.build) && !Appcast::isNewer(to.build, from.build))
        problems << to.build + QStringLiteral(" is not newer than ") + from.build;
    return problems;
}

} // namespace brindlet
