#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>
#include <expected>
#include <optional>
#include <system_error>

namespace brindlet {

// Paths as the kernel takes them. A name's bytes that are not UTF-8 travel inside a QString as lone
// surrogates U+DC80 + byte, so that a name read from the disk names the same file when encoded again.
namespace NativePath {

// The path's bytes: each escape its byte, everything else (U+FFFD too, a character a valid name
// may hold) in UTF-8. With `decode`, every name the disk holds goes to text and back unchanged, and
// no two names share a text.
std::expected<QByteArray, std::error_code> encode(const QString& path);
// The bytes as text, without loss: what `encode` turns back into the same bytes.
QString decode(QByteArrayView bytes);
// The text to show: each byte that is not UTF-8 as U+FFFD.
QString readable(const QString& path);
// A name the user edited from its readable form: where the edit left the text as it was, the bytes
// the U+FFFD there stood for come back.
QString restored(const QString& name, const QString& edited);
// file:// URLs whose escapes are the path's own bytes, and back.
QUrl url(const QString& path);
QString fromUrl(const QUrl& url);
QByteArray parentOf(const QByteArray& path);
// The path with links, "." and ".." resolved as they are now, as realpath does; nothing when some
// part of it is missing.
std::optional<QString> canonical(const QString& path);

} // namespace NativePath

} // namespace brindlet
