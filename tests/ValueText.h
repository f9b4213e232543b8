#pragma once

#include <QTest>
#include <optional>
#include <type_traits>
#include <utility>

// What a failed QCOMPARE shows for our values. QTest already writes a value through its QDebug
// operator<<; these fill the two gaps it leaves: an std::optional (nothing shown) and an enumeration
// stored by raw value (only its number shown). Found by argument-dependent lookup.
namespace brindlet {

template <typename E> struct SettingEnumCases;

template <typename E>
requires std::is_enum_v<E> && requires {
    SettingEnumCases<E>::cases;
}
char* toString(const E& value) {
    for (const auto& [item, raw] : SettingEnumCases<E>::cases)
        if (item == value)
            return qstrdup(raw);
    return QTest::toString(std::to_underlying(value));
}

template <typename T> char* toString(const std::optional<T>& value) {
    using QTest::toString;
    return value ? toString(*value) : qstrdup("nullopt");
}

// Lookup for an optional of a type in a nested namespace goes there, not to brindlet.
namespace Contrast {
using brindlet::toString;
} // namespace Contrast

} // namespace brindlet
