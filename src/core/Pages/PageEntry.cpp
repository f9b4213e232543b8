/*
 * Describes one page by id, address and name, with two options, and converts it to and from JSON.
 * The address is kept as entered and turned into a URL on request, so a label can still be shown
 * when that fails. Reading refuses a page with a bad id or address but repairs or defaults the
 * rest.
 */
#include "core/Pages/PageEntry.h"
#include "core/Pages/PageRules.h"
#include "core/Text/UserCharacters.h"

#include <QDebug>
#include <QHashFunctions>
#include <QUuid>
#include <algorithm>

namespace brindlet {

namespace {

// White space other than line breaks: spaces, tabs and the other space separators.
bool isSpaceNotBreak(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool hasVisibleText(const QString& text) {
    // An empty name, or one of spaces and tabs alone, has no visible text.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !isSpaceNotBreak(c); });
}

} // namespace

QString PageEntry::newID() {
    return QStringLiteral("p-") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower();
}

std::optional<QUrl> PageEntry::url() const {
    return PageRules::normalizedURL(address);
}

QString PageEntry::displayName() const {
    // The label falls back in steps: the user's name, then the site name of the host, then the
    // address as entered when it gives no URL or no host.
    if (hasVisibleText(name))
        return name;
    const auto made = url();
    if (!made)
        return address;
    const QString host = made->host(QUrl::FullyEncoded);
    if (host.isEmpty())
        return address;
    return PageRules::siteName(host);
}

JSONValue PageEntry::json() const {
    JSONValue::Object object{
        {QStringLiteral("id"), JSONValue(id)},
        {QStringLiteral("address"), JSONValue(address)},
        {QStringLiteral("name"), JSONValue(name)},
    };
    // The two options are written only when they differ from the defaults that fromJson uses; the
    // defaults on both sides have to change together.
    if (ownSignIn)
        object.insert(QStringLiteral("ownSignIn"), JSONValue(true));
    if (!resizesWindow)
        object.insert(QStringLiteral("resizesWindow"), JSONValue(false));
    return object;
}

std::optional<PageEntry> PageEntry::fromJson(const JSONValue& value) {
    if (!value.objectValue())
        return std::nullopt;
    auto member = [&](const char* name) { return value[QString::fromLatin1(name)].value_or(JSONValue()); };
    const auto id = member("id").stringValue();
    if (!id || !PageRules::isSafeID(*id))
        return std::nullopt;
    const auto address = member("address").stringValue();
    // An address that is too long refuses the page, since a shortened one would lead elsewhere. A
    // name that is too long is merely cut.
    if (!address || address->isEmpty() || !UserCharacters::fits(*address, maximumAddressLength))
        return std::nullopt;
    return PageEntry{
        *id,
        *address,
        UserCharacters::prefix(member("name").stringValue().value_or(QString()), maximumNameLength),
        member("ownSignIn").boolValue().value_or(false),
        member("resizesWindow").boolValue().value_or(true),
    };
}

size_t qHash(const PageEntry& page, size_t seed) {
    // A new field has to be added here as well if equal hashes are to keep telling entries apart.
    return qHashMulti(seed, page.id, page.address, page.name, page.ownSignIn, page.resizesWindow);
}

QDebug operator<<(QDebug debug, const PageEntry& entry) {
    return debugJSON(debug, "PageEntry", entry.json());
}

} // namespace brindlet
