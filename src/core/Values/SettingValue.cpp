#include "core/Values/SettingValue.h"

#include <cmath>

namespace brindlet {

std::optional<double> SettingValue<double>::fromJson(const JSONValue& json) {
    const auto number = json.doubleValue();
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    return number;
}

std::optional<QString> SettingValue<QString>::fromJson(const JSONValue& json) {
    auto text = json.stringValue();
    if (!text)
        return std::nullopt;
    // A UTF-16 unit never takes more than three UTF-8 bytes, so short texts need no encoding.
    if (text->size() * 3 > SettingLimits::maximumTextBytes &&
        text->toUtf8().size() > SettingLimits::maximumTextBytes)
        return std::nullopt;
    return text;
}

} // namespace brindlet
