#pragma once

#include "core/JSONValue.h"

#include <QList>
#include <QString>
#include <optional>

class QDebug;

namespace brindlet {

// A site allowed to open links of one app scheme without a question.
struct AllowedAppLink {
    QString site;   // an origin, e.g. "https://example.com"
    QString scheme; // lower case

    AllowedAppLink() = default;
    // Lower-cases the scheme; keeps the site.
    AllowedAppLink(QString site, const QString& scheme);

    QString id() const { return site + u' ' + scheme; }
    // The site without a leading "https://".
    QString siteName() const;

    // {"site", "scheme"}.
    JSONValue json() const;
    // Nothing unless "site" is an origin and "scheme" may be allowed.
    static std::optional<AllowedAppLink> fromJson(const JSONValue& value);

    // "pages.allowedAppLinks" read element by element: an unreadable link is skipped and logged,
    // the rest kept. Nothing for a value that is not an array of at most 10000 elements.
    static std::optional<QList<AllowedAppLink>> listFromJson(const JSONValue& value);

    friend bool operator==(const AllowedAppLink&, const AllowedAppLink&) = default;
};

size_t qHash(const AllowedAppLink& link, size_t seed = 0);

namespace AllowedAppLinks {

inline constexpr qsizetype limit = 200;

// The list with the link appended unless an equal one is there; the oldest are dropped beyond
// the limit.
QList<AllowedAppLink> adding(const AllowedAppLink& link, const QList<AllowedAppLink>& list);

} // namespace AllowedAppLinks

QDebug operator<<(QDebug debug, const AllowedAppLink& link);

} // namespace brindlet
