#pragma once

#include "core/JSONValue.h"
#include "core/Settings/AnySettingKey.h"
#include "core/Values/SettingValue.h"

#include <QString>
#include <QStringList>
#include <concepts>
#include <functional>
#include <optional>

namespace brindlet {

// A closed range of an Int or Double key: both bounds are valid.
template <typename T> struct SettingRange {
    T lower;
    T upper;
};

// A typed setting: its name, standard value, summary and validity test. Keys are immutable values;
// their tests are pure and may run on any thread.
template <SettingValueType T> class SettingKey {
public:
    using Value = T;
    using Validity = std::function<bool(const T&)>;
    // Turns stored JSON into a value; by default the value type's own conversion.
    using Reader = std::function<std::optional<T>(const JSONValue&)>;

    // Without a summary the summary names the value type; without a test every value is valid.
    SettingKey(QString name, T defaultValue, std::optional<QString> summary = std::nullopt,
               Validity validity = {}) requires(!SettingEnum<T>)
        : m_name(std::move(name)), m_defaultValue(std::move(defaultValue)),
          m_summary(summary ? std::move(*summary) : SettingValue<T>::typeName()),
          m_validity(std::move(validity)) {}

    // "integer 0…3000" / "number 0.5…2"; valid within the closed range (a NaN never is).
    SettingKey(QString name, T defaultValue,
               SettingRange<T> range) requires(std::same_as<T, qint64> || std::same_as<T, double>)
        : m_name(std::move(name)), m_defaultValue(defaultValue), m_summary(rangeSummary(range)),
          m_validity([range](const T& value) { return range.lower <= value && value <= range.upper; }) {}

    // "one of cards, edgeToEdge"; every case is valid.
    SettingKey(QString name, T defaultValue) requires SettingEnum<T>
        : m_name(std::move(name)),
          m_defaultValue(defaultValue),
          m_summary(QStringLiteral("one of ") + allRawValues<T>().join(QStringLiteral(", "))) {}

    // The same key reading its stored JSON with its own reader (for lists read element by element).
    SettingKey reading(Reader reader) const {
        SettingKey key = *this;
        key.m_reader = std::move(reader);
        return key;
    }

    const QString& name() const { return m_name; }
    const T& defaultValue() const { return m_defaultValue; }
    const QString& summary() const { return m_summary; }

    bool isValid(const T& value) const { return !m_validity || m_validity(value); }

    // The stored value when it converts and is valid, else the standard value. Reports nothing.
    T value(const std::optional<JSONValue>& stored) const {
        if (!stored)
            return m_defaultValue;
        auto converted = read(*stored);
        if (!converted || !isValid(*converted))
            return m_defaultValue;
        return std::move(*converted);
    }

    bool reads(const JSONValue& json) const {
        const auto converted = read(json);
        return converted && isValid(*converted);
    }

    // Reads it and drops nothing: a list read element by element skips none of the stored elements.
    bool readsWhole(const JSONValue& json) const {
        const auto converted = read(json);
        if (!converted || !isValid(*converted))
            return false;
        if (!m_reader)
            return true;
        const auto stored = json.arrayValue();
        const auto kept = this->json(*converted).arrayValue();
        return !stored || (kept && kept->size() == stored->size());
    }

    JSONValue json(const T& value) const { return SettingValue<T>::toJson(value); }

    AnySettingKey erased() const {
        return AnySettingKey(
            m_name, SettingValue<T>::toJson(m_defaultValue), m_summary,
            [key = *this](const JSONValue& json) { return key.reads(json); },
            [key = *this](const JSONValue& json) { return key.readsWhole(json); });
    }

private:
    std::optional<T> read(const JSONValue& json) const {
        return m_reader ? m_reader(json) : SettingValue<T>::fromJson(json);
    }

    static QString rangeSummary(SettingRange<T> range) {
        const QString kind = std::same_as<T, qint64> ? QStringLiteral("integer ") : QStringLiteral("number ");
        return kind + QString::number(range.lower) + QChar(0x2026) + QString::number(range.upper);
    }

    QString m_name;
    T m_defaultValue;
    QString m_summary;
    Validity m_validity;
    Reader m_reader;
};

} // namespace brindlet
