#pragma once

#include "core/JSONValue.h"

#include <QString>
#include <functional>

namespace brindlet {

// The type-erased form of a SettingKey, for lists of keys of different value types (the table,
// observation filters, export and import).
class AnySettingKey {
public:
    using Acceptance = std::function<bool(const JSONValue&)>;

    // Without `readsWhole`, a value the key accepts is read whole.
    AnySettingKey(QString name, JSONValue defaultJSON, QString summary, Acceptance accepts,
                  Acceptance readsWhole = {})
        : m_name(std::move(name)), m_defaultJSON(std::move(defaultJSON)), m_summary(std::move(summary)),
          m_accepts(std::move(accepts)), m_readsWhole(std::move(readsWhole)) {}

    const QString& name() const { return m_name; }
    const JSONValue& defaultJSON() const { return m_defaultJSON; }
    const QString& summary() const { return m_summary; }
    // True when the JSON converts to the key's value type and the value passes the key's test.
    // Pure; safe from any thread.
    bool accepts(const JSONValue& json) const { return m_accepts(json); }
    // Accepts it and reading drops nothing: a list read element by element skips none.
    bool readsWhole(const JSONValue& json) const { return m_readsWhole ? m_readsWhole(json) : accepts(json); }

private:
    QString m_name;
    JSONValue m_defaultJSON;
    QString m_summary;
    Acceptance m_accepts;
    Acceptance m_readsWhole;
};

} // namespace brindlet
