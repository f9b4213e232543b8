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

// The loggers, one category per subsystem under the build's bundle identifier, so
// "app.brindlet.Brindlet.storage". Use as qCInfo(Log::storage) << ...; journald picks them up.
namespace Log {
// The application's start, quit, single instance and its own helpers.
const QLoggingCategory& app();
const QLoggingCategory& panel();
const QLoggingCategory& sensor();
const QLoggingCategory& settings();
const QLoggingCategory& storage();
const QLoggingCategory& remote();
const QLoggingCategory& columns();
const QLoggingCategory& floating();
const QLoggingCategory& look();
const QLoggingCategory& login();
const QLoggingCategory& scripting();
const QLoggingCategory& calendar();
// The clipboard history and the desktop's clipboard.
const QLoggingCategory& clipboard();
// Platform services.
const QLoggingCategory& hotKeys();
const QLoggingCategory& paste();
const QLoggingCategory& handOff();
const QLoggingCategory& language();
const QLoggingCategory& memory();
const QLoggingCategory& newUser();

// The configured bundle identifier, or "app.brindlet.Brindlet" when there is none.
QString subsystem(const BuildConfig& config);
} // namespace Log

// Errors are logged by a readable name and what they mean:
// - an error enumeration of our own: "Type::case" and its description when it has one, such as
//   "HotKeyError::taken: Another application already uses this shortcut." The enumeration opts in
//   with `const char* errorName(TheEnum)` returning "Type::case"; a `QString description(TheEnum)`
//   adds its text. Both are found by argument-dependent lookup.
// - a file-system error (std::error_code of the system or generic category): the errno name and
//   the system's text, such as "EACCES: Permission denied"; other categories give their name and
//   value, such as "iostream 1: iostream stream error".
// - a QFileDevice error: its enumerator, such as "QFileDevice::OpenError".
// "name: description", or the name alone when there is no description.
QString logSummary(const QString& name, const QString& description = {});
QString logSummary(const std::error_code& error);
QString logSummary(QFileDevice::FileError error);

template <typename E>
requires std::is_enum_v<E> && requires(E e) {
    { errorName(e) } -> std::convertible_to<const char*>;
}
QString logSummary(E error) {
    if constexpr (requires {
                      { description(error) } -> std::convertible_to<QString>;
                  })
        return logSummary(QString::fromUtf8(errorName(error)), description(error));
    else
        return logSummary(QString::fromUtf8(errorName(error)));
}

template <typename... Errors> QString logSummary(const std::variant<Errors...>& error) {
    return std::visit([](const auto& alternative) { return logSummary(alternative); }, error);
}

} // namespace brindlet
