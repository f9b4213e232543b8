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

    AnySettingKey(QString name, JSONValue defaultJSON, QString summary, Acceptance accepts)
        : m_name(std::move(name)), m_defaultJSON(std::move(defaultJSON)), m_summary(std::move(summary)),
          m_accepts(std::move(accepts)) {}

    const QString& name() const { return m_name; }
    const JSONValue& defaultJSON() const { return m_defaultJSON; }
    const QString& summary() const { return m_summary; }
    // True when the JSON converts to the key's value type and the value passes the key's test.
    // Pure; safe from any thread.
    bool accepts(const JSONValue& json) const { return m_accepts(json); }

private:
    QString m_name;
    JSONValue m_defaultJSON;
    QString m_summary;
    Acceptance m_accepts;
};

} // namespace brindlet
