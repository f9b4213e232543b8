/*
 * Turns a folder reference into JSON and back, holding what it reads to fixed limits. fromJson
 * checks member by member and gives up at the first that fails, so a reference is returned whole
 * or not at all. The bookmark is raw bytes in memory and Base64 text in JSON, and its limit
 * applies to the text.
 */
#include "core/Files/FolderReference.h"
#include "core/Text/UserCharacters.h"
#include "core/Values/SettingValue.h"

#include <QDebug>
#include <QHashFunctions>

namespace brindlet {

namespace {

// An absent member gives nothing rather than an empty text, so callers can refuse it and still
// accept an empty path.
std::optional<QString> stringMember(const JSONValue& value, const char* name) {
    if (const auto member = value[QString::fromLatin1(name)])
        return member->stringValue();
    return std::nullopt;
}

// Standard alphabet with padding; any other character, a line break included, fails.
std::optional<QByteArray> strictBase64(const QString& text) {
    // Padded Base64 comes in groups of four characters: a text of 8 can pass, one of 7 can't.
    if (text.size() % 4 != 0)
        return std::nullopt;
    for (QChar c : text) {
        // toLatin1 replaces characters it can't hold, so anything beyond ASCII is refused before
        // that conversion.
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    const auto result =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return result.decoded;
}

} // namespace

JSONValue FolderReference::json() const {
    return JSONValue::Object{
        {QStringLiteral("id"), JSONValue(id)},
        {QStringLiteral("name"), JSONValue(name)},
        {QStringLiteral("bookmark"), JSONValue(QString::fromLatin1(bookmark.toBase64()))},
        {QStringLiteral("path"), JSONValue(path)},
    };
}

std::optional<FolderReference> FolderReference::fromJson(const JSONValue& value) {
    if (!value.objectValue())
        return std::nullopt;
    const auto id = stringMember(value, "id");
    if (!id || id->isEmpty() || !UserCharacters::fits(*id, maximumIDLength))
        return std::nullopt;
    const auto name = stringMember(value, "name");
    if (!name || !UserCharacters::fits(*name, maximumNameLength))
        return std::nullopt;
    const auto bookmarkText = stringMember(value, "bookmark");
    // The length is checked before decoding, which bounds the result: 262144 characters give at
    // most 196608 bytes.
    if (!bookmarkText || !UserCharacters::fits(*bookmarkText, maximumBookmarkLength))
        return std::nullopt;
    const auto bookmark = strictBase64(*bookmarkText);
    // An empty text decodes without error, so an empty bookmark has to be refused here.
    if (!bookmark || bookmark->isEmpty())
        return std::nullopt;
    const auto path = stringMember(value, "path");
    // This limit counts bytes, not characters: 4096 bytes hold 2048 "é".
    if (!path || path->toUtf8().size() > maximumPathBytes)
        return std::nullopt;
    return FolderReference{*id, *name, *bookmark, *path};
}

std::optional<QList<FolderReference>> FolderReference::listFromJson(const JSONValue& value) {
    return readableElements<FolderReference>(value, "folder reference");
}

size_t qHash(const FolderReference& reference, size_t seed) {
    // Covers the same four fields as the equality, so references with one id but different names
    // are different keys.
    return qHashMulti(seed, reference.id, reference.name, reference.bookmark, reference.path);
}

QDebug operator<<(QDebug debug, const FolderReference& reference) {
    return debugJSON(debug, "FolderReference", reference.json());
}

} // namespace brindlet
