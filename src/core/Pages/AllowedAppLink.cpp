/*
 * Keeps pairs of a site and an app scheme, moves them to and from JSON, and adds them to a list of
 * bounded length. Reading checks both strings through PageRules before a link is built, whereas
 * the constructor itself checks nothing.
 */
#include "core/Pages/AllowedAppLink.h"
#include "core/Pages/PageRules.h"
#include "core/Values/SettingValue.h"

#include <QDebug>
#include <QHashFunctions>

namespace brindlet {

AllowedAppLink::AllowedAppLink(QString site, const QString& scheme)
    : site(std::move(site)), scheme(scheme.toLower()) {}

QString AllowedAppLink::siteName() const {
    static const QString https = QStringLiteral("https://");
    return site.startsWith(https) ? site.sliced(https.size()) : site;
}

JSONValue AllowedAppLink::json() const {
    return JSONValue::Object{{QStringLiteral("site"), JSONValue(site)},
                             {QStringLiteral("scheme"), JSONValue(scheme)}};
}

std::optional<AllowedAppLink> AllowedAppLink::fromJson(const JSONValue& value) {
    if (!value.objectValue())
        return std::nullopt;
    const auto site = value[QStringLiteral("site")].value_or(JSONValue()).stringValue();
    const auto scheme = value[QStringLiteral("scheme")].value_or(JSONValue()).stringValue();
    // PageRules sees the scheme as it was stored; the constructor lower-cases it afterwards.
    if (!site || !scheme || !PageRules::isOrigin(*site) || !PageRules::mayAlwaysAllow(*scheme))
        return std::nullopt;
    return AllowedAppLink(*site, *scheme);
}

std::optional<QList<AllowedAppLink>> AllowedAppLink::listFromJson(const JSONValue& value) {
    return readableElements<AllowedAppLink>(value, "allowed app link");
}

size_t qHash(const AllowedAppLink& link, size_t seed) {
    // Covers the same two fields that equality compares, so equal links hash alike.
    return qHashMulti(seed, link.site, link.scheme);
}

namespace AllowedAppLinks {

QList<AllowedAppLink> adding(const AllowedAppLink& link, const QList<AllowedAppLink>& list) {
    // A repeated link keeps its old place, so adding it again does not save it from being dropped
    // as one of the oldest.
    if (list.contains(link))
        return list;
    QList<AllowedAppLink> result = list;
    result.append(link);
    // New links go to the end, so the surplus is cut from the front: 201 links lose the first one.
    if (result.size() > limit)
        result.remove(0, result.size() - limit);
    return result;
}

} // namespace AllowedAppLinks

QDebug operator<<(QDebug debug, const AllowedAppLink& link) {
    return debugJSON(debug, "AllowedAppLink", link.json());
}

} // namespace brindlet
