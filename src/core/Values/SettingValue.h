#pragma once

#include "core/JSONValue.h"
#include "core/Log.h"
#include "core/Values/SettingEnum.h"

#include <QList>
#include <QString>
#include <concepts>
#include <optional>

namespace brindlet {

// How a value type that a setting can hold turns into JSON and back. `fromJson` accepts exactly the
// well-formed JSON of the type; `toJson` need not read back for every value (an integer beyond 2^53,
// an over-long text), which is why the store checks that a value's JSON reads back before keeping it.
template <typename T> struct SettingValue;

template <typename T>
concept SettingValueType = requires(const T& value, const JSONValue& json) {
    { SettingValue<T>::fromJson(json) } -> std::same_as<std::optional<T>>;
    { SettingValue<T>::toJson(value) } -> std::same_as<JSONValue>;
    { SettingValue<T>::typeName() } -> std::convertible_to<QString>;
};

namespace SettingLimits {
inline constexpr qsizetype maximumTextBytes = 65536; // UTF-8
inline constexpr qsizetype maximumListCount = 10000;
} // namespace SettingLimits

template <> struct SettingValue<bool> {
    static std::optional<bool> fromJson(const JSONValue& json) { return json.boolValue(); }
    static JSONValue toJson(bool value) { return value; }
    static QString typeName() { return QStringLiteral("Bool"); }
};

template <> struct SettingValue<qint64> {
    static std::optional<qint64> fromJson(const JSONValue& json) { return json.intValue(); }
    static JSONValue toJson(qint64 value) { return value; }
    static QString typeName() { return QStringLiteral("Int"); }
};

template <> struct SettingValue<double> {
    static std::optional<double> fromJson(const JSONValue& json);
    static JSONValue toJson(double value) { return value; }
    static QString typeName() { return QStringLiteral("Double"); }
};

template <> struct SettingValue<QString> {
    static std::optional<QString> fromJson(const JSONValue& json);
    static JSONValue toJson(const QString& value) { return value; }
    static QString typeName() { return QStringLiteral("String"); }
};

template <SettingEnum E> struct SettingValue<E> {
    static std::optional<E> fromJson(const JSONValue& json) {
        const auto text = json.stringValue();
        return text ? enumFromRawValue<E>(*text) : std::nullopt;
    }
    static JSONValue toJson(E value) { return rawValue(value); }
    static QString typeName() { return QString::fromLatin1(SettingEnumCases<E>::typeName); }
};

// Model value types carry their own JSON form.
template <typename T>
concept JsonModel = requires(const T& value, const JSONValue& json) {
    { value.json() } -> std::convertible_to<JSONValue>;
    { T::fromJson(json) } -> std::same_as<std::optional<T>>;
};

template <JsonModel T> struct SettingValue<T> {
    static std::optional<T> fromJson(const JSONValue& json) { return T::fromJson(json); }
    static JSONValue toJson(const T& value) { return value.json(); }
    static QString typeName() { return QStringLiteral("value"); }
};

// All or nothing: one element that does not convert makes the whole list fail. Lists of the user's
// own records are read element by element instead (readableElements), through the key's own reader.
template <SettingValueType T> struct SettingValue<QList<T>> {
    static std::optional<QList<T>> fromJson(const JSONValue& json) {
        const auto array = json.arrayValue();
        if (!array || array->size() > SettingLimits::maximumListCount)
            return std::nullopt;
        QList<T> result;
        result.reserve(array->size());
        for (const JSONValue& element : *array) {
            auto value = SettingValue<T>::fromJson(element);
            if (!value)
                return std::nullopt;
            result.append(std::move(*value));
        }
        return result;
    }
    static JSONValue toJson(const QList<T>& values) {
        JSONValue::Array array;
        array.reserve(values.size());
        for (const T& value : values)
            array.append(SettingValue<T>::toJson(value));
        return array;
    }
    static QString typeName() { return QStringLiteral("list of ") + SettingValue<T>::typeName(); }
};

// Element by element: an element that does not convert is skipped and logged as an unreadable
// `what`, so that one damaged record does not lose the others. Nothing for a value that is not an
// array or is longer than the list limit.
template <JsonModel T> std::optional<QList<T>> readableElements(const JSONValue& json, const char* what) {
    const auto array = json.arrayValue();
    if (!array || array->size() > SettingLimits::maximumListCount)
        return std::nullopt;
    QList<T> result;
    for (qsizetype i = 0; i < array->size(); ++i) {
        if (auto element = T::fromJson(array->at(i)))
            result.append(std::move(*element));
        else
            qCWarning(Log::settings) << "Skipped an unreadable" << what << "at index" << i;
    }
    return result;
}

template <SettingValueType T> JSONValue settingJSON(const T& value) {
    return SettingValue<T>::toJson(value);
}

} // namespace brindlet
