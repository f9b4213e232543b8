#pragma once

#include "core/JSONValue.h"

#include <QByteArray>
#include <QString>
#include <expected>

class QDebug;

namespace brindlet {

// The content of "settings.json": the stored values by setting name, any names, shaped as they
// were stored (keys check values when they read them).
class SettingsDocument {
public:
    using Values = JSONValue::Object;

    static constexpr const char* format = "app.brindlet.settings";
    static constexpr int version = 1;
    static constexpr qsizetype maximumSize = 4 * 1024 * 1024;

    enum class DecodeError { TooLarge, NotJSON, NotOurFormat, DamagedValues };

    SettingsDocument() = default;
    explicit SettingsDocument(Values values) : values(std::move(values)) {}

    static std::expected<SettingsDocument, DecodeError> decode(const QByteArray& bytes);
    // Pretty-printed, members sorted, "/" unescaped. Empty when a value has no JSON text (NaN).
    QByteArray encoded(const JSONValue::Object& extra = {}) const;

    // `onto`, with each name whose value in `current` differs from `since` taken from `current`
    // (gone when `current` has none): another writer's values, keeping only our own changes.
    static Values overlaid(const Values& onto, const Values& current, const Values& since);
    // The same, only where `onto` still holds what `since` did: another writer's changes that
    // nothing has changed again.
    static Values overlaidWhereUnchanged(const Values& onto, const Values& current, const Values& since);

    // The case name, as logs and messages show it ("notJSON").
    static QString text(DecodeError error);

    friend bool operator==(const SettingsDocument&, const SettingsDocument&) = default;

    Values values;
};

QDebug operator<<(QDebug debug, const SettingsDocument& document);

} // namespace brindlet
