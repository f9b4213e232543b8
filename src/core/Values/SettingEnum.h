#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <type_traits>
#include <utility>

namespace brindlet {

// An enumeration stored by the text of its raw value specialises this with a `typeName` and its
// cases in declaration order, each with its raw value:
//     template <> struct SettingEnumCases<PanelStyle> {
//         static constexpr const char* typeName = "PanelStyle";
//         static constexpr std::array cases{std::pair{PanelStyle::cards, "cards"}, ...};
//     };
template <typename E> struct SettingEnumCases;

template <typename E>
concept SettingEnum = std::is_enum_v<E> && requires {
    SettingEnumCases<E>::cases;
    SettingEnumCases<E>::typeName;
};

template <SettingEnum E> QString rawValue(E value) {
    for (const auto& [item, raw] : SettingEnumCases<E>::cases) {
        if (item == value)
            return QString::fromLatin1(raw);
    }
    return {};
}

// The case whose raw value equals the text exactly: no trimming, no case folding.
template <SettingEnum E> std::optional<E> enumFromRawValue(QStringView text) {
    for (const auto& [item, raw] : SettingEnumCases<E>::cases) {
        if (text == QLatin1StringView(raw))
            return item;
    }
    return std::nullopt;
}

template <SettingEnum E> QList<E> allCases() {
    QList<E> result;
    for (const auto& entry : SettingEnumCases<E>::cases)
        result.append(entry.first);
    return result;
}

template <SettingEnum E> QStringList allRawValues() {
    QStringList result;
    for (const auto& entry : SettingEnumCases<E>::cases)
        result.append(QString::fromLatin1(entry.second));
    return result;
}

} // namespace brindlet
