#pragma once

#include <QByteArray>
#include <QString>
#include <expected>
#include <system_error>

namespace brindlet {

// Paths as the kernel takes them.
namespace NativePath {

// The path's bytes. A path holding U+FFFD is refused (EILSEQ): it may stand for a name that is not
// UTF-8, and its encoded bytes would name another file.
std::expected<QByteArray, std::error_code> encode(const QString& path);
QByteArray parentOf(const QByteArray& path);

} // namespace NativePath

} // namespace brindlet
