/*
 * Turns settings bytes into a document and back, and merges value maps that two writers changed
 * from a common start. Decoding stops at the first check that fails; encoding writes the format
 * and values members that decoding requires. Both merges copy `onto` and compare name by name,
 * each value as a whole, so changes inside one list or object are not combined.
 */
#include "core/Settings/SettingsDocument.h"

#include <QDebug>

namespace brindlet {

std::expected<SettingsDocument, SettingsDocument::DecodeError>
SettingsDocument::decode(const QByteArray& bytes) {
    // Checked before parsing, so oversized input costs no JSON work; exactly the maximum size
    // still passes.
    if (bytes.size() > maximumSize)
        return std::unexpected(DecodeError::TooLarge);
    const std::expected<JSONValue, JSONValue::ReadError> root = JSONValue::decode(bytes);
    if (!root)
        return std::unexpected(DecodeError::NotJSON);
    const std::optional<JSONValue> formatMember = (*root)[QStringLiteral("format")];
    if (!formatMember || formatMember->stringValue() != QString::fromLatin1(format))
        return std::unexpected(DecodeError::NotOurFormat);
    const std::optional<JSONValue> valuesMember = (*root)[QStringLiteral("values")];
    std::optional<Values> values = valuesMember ? valuesMember->objectValue() : std::nullopt;
    if (!values)
        return std::unexpected(DecodeError::DamagedValues);
    return SettingsDocument(std::move(*values));
}

QByteArray SettingsDocument::encoded(const JSONValue::Object& extra) const {
    JSONValue::Object root = extra;
    // Inserted after `extra` is copied, so a member there with one of these three names is
    // replaced.
    root.insert(QStringLiteral("format"), JSONValue(QString::fromLatin1(format)));
    root.insert(QStringLiteral("version"), JSONValue(version));
    root.insert(QStringLiteral("values"), JSONValue(values));
    return JSONValue(std::move(root)).encoded(JSONValue::Layout::Pretty).value_or(QByteArray());
}

// With since {a:1, b:2}, current {a:5} and onto {a:1, b:3, c:4}, the result is {a:5, c:4}.
SettingsDocument::Values SettingsDocument::overlaid(const Values& onto, const Values& current,
                                                    const Values& since) {
    Values result = onto;
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        const auto before = since.constFind(it.key());
        if (before == since.cend() || *before != it.value())
            result.insert(it.key(), it.value());
    }
    // The loop above sees only names that `current` holds, so removals need this pass over
    // `since`.
    for (auto it = since.cbegin(); it != since.cend(); ++it) {
        if (!current.contains(it.key()))
            result.remove(it.key());
    }
    return result;
}

SettingsDocument::Values SettingsDocument::overlaidWhereUnchanged(const Values& onto, const Values& current,
                                                                  const Values& since) {
    // Absent on both sides counts as the same, absent on one as different; the end checks must
    // come before the dereference.
    const auto same = [](const Values& one, const Values& other, const QString& name) {
        const auto first = one.constFind(name);
        const auto second = other.constFind(name);
        return first == one.cend() ? second == other.cend() : second != other.cend() && *first == *second;
    };
    Values result = onto;
    // A name in both maps comes twice, harmlessly: the tests read the unmodified inputs, not
    // `result`.
    const QStringList names = current.keys() + since.keys();
    for (const QString& name : std::as_const(names)) {
        // With since a:1 and current a:2, onto a:1 becomes 2, but onto a:3 stays 3.
        if (same(current, since, name) || !same(onto, since, name))
            continue;
        if (const auto changed = current.constFind(name); changed != current.cend())
            result.insert(name, *changed);
        else
            result.remove(name);
    }
    return result;
}

QString SettingsDocument::text(DecodeError error) {
    switch (error) {
    case DecodeError::TooLarge:
        return QStringLiteral("tooLarge");
    case DecodeError::NotJSON:
        return QStringLiteral("notJSON");
    case DecodeError::NotOurFormat:
        return QStringLiteral("notOurFormat");
    case DecodeError::DamagedValues:
        break;
    }
    return QStringLiteral("damagedValues");
}

QDebug operator<<(QDebug debug, const SettingsDocument& document) {
    return debugJSON(debug, "SettingsDocument", document.values);
}

} // namespace brindlet
