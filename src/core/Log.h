#pragma once

#include "core/BuildConfig.h"

#include <QFileDevice>
#include <QLoggingCategory>
#include <QString>
#include <concepts>
#include <system_error>
#include <utility>
#include <variant>

namespace brindlet {

// The loggers, one category each under the build's subsystem (its bundle identifier), so
// "app.brindlet.Brindlet.storage". Use as qCInfo(Log::storage) << ...; journald picks them up.
namespace Log {
const QLoggingCategory& app();
const QLoggingCategory& panel();
const QLoggingCategory& sensor();
const QLoggingCategory& settings();
const QLoggingCategory& storage();
const QLoggingCategory& remote();

// The configured bundle identifier, or "app.brindlet.Brindlet" when there is none.
QString subsystem(const BuildConfig& config);
} // namespace Log

// Errors are logged in one short form, "<domain> <code>":
// - an error enumeration of our own: its qualified type name and the number of its case, such as
//   "BrindletCore.DataRoot.ResolveError 0". The enumeration opts in with a function found by
//   argument-dependent lookup: const char* errorDomain(TheEnum) returning that name.
// - a file-system error (std::error_code of the system or generic category): "errno" and the
//   errno value, such as "errno 13"; other categories give their category name, such as "iostream 1".
// - a QFileDevice error: "QFileDevice.FileError" and the enumerator's value, such as
//   "QFileDevice.FileError 5".
QString logSummary(const char* domain, long long code);
QString logSummary(const std::error_code& error);
QString logSummary(QFileDevice::FileError error);

template <typename E>
requires std::is_enum_v<E> && requires(E e) {
    { errorDomain(e) } -> std::convertible_to<const char*>;
}
QString logSummary(E error) {
    return logSummary(errorDomain(error), static_cast<long long>(std::to_underlying(error)));
}

template <typename... Errors> QString logSummary(const std::variant<Errors...>& error) {
    return std::visit([](const auto& alternative) { return logSummary(alternative); }, error);
}

} // namespace brindlet
