#pragma once

#include "core/JSONValue.h"

#include <QString>
#include <QUrl>
#include <optional>

class QDebug;

namespace brindlet {

// One web page kept as a tool of the panel.
struct PageEntry {
    static constexpr qsizetype maximumAddressLength = 4096; // user-perceived characters
    static constexpr qsizetype maximumNameLength = 80;      // user-perceived characters

    QString id;      // names the page's own data store and site icon; PageRules::isSafeID
    QString address; // as the user entered it
    QString name;    // may be empty
    bool ownSignIn = false;
    bool resizesWindow = true;

    // "p-" and the first eight characters of a new UUID, lower case.
    static QString newID();

    std::optional<QUrl> url() const;
    QString displayName() const;

    // {"id", "address", "name"}, plus "ownSignIn": true and "resizesWindow": false when they
    // differ from the reader's defaults.
    JSONValue json() const;
    static std::optional<PageEntry> fromJson(const JSONValue& value);

    friend bool operator==(const PageEntry&, const PageEntry&) = default;
};

size_t qHash(const PageEntry& page, size_t seed = 0);

QDebug operator<<(QDebug debug, const PageEntry& entry);

} // namespace brindlet
