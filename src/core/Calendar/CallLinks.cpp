/*
 * Turns free text into a meeting link in three steps: a regular expression picks out candidate
 * URLs, known redirect wrappers are peeled off each, and the scheme or the host and path then
 * decide the service. find runs the steps over several texts and stops at the first link that
 * classifies. The functions keep no state between calls beyond constant tables and a compiled
 * expression, and bad input yields an empty answer or the unchanged URL instead of an error. Size
 * and depth limits bound the work done on long texts and nested wrappers.
 */
#include "core/Calendar/CallLinks.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QUrlQuery>
#include <array>

namespace brindlet::CallLinks {

namespace {

constexpr qsizetype maximumTextLength = 200000; // user-perceived characters
constexpr int maximumUnwrapDepth = 3;
constexpr qsizetype maximumUnwrapBytes = 8192;

struct ServiceName {
    Service service;
    const char* raw;
    const char* title;
};

// One row per service, read by the lookups below in both directions. The raw strings must stay
// distinct, because serviceFromRaw returns the first match. The row order is also the order
// allServices reports.
constexpr std::array serviceNames{
    ServiceName{Service::zoom, "zoom", "Zoom"},
    ServiceName{Service::meet, "meet", "Google Meet"},
    ServiceName{Service::teams, "teams", "Microsoft Teams"},
    ServiceName{Service::webex, "webex", "Webex"},
    ServiceName{Service::whereby, "whereby", "Whereby"},
    ServiceName{Service::facetime, "facetime", "FaceTime"},
    ServiceName{Service::gotoMeeting, "goto", "GoTo Meeting"},
    ServiceName{Service::bluejeans, "bluejeans", "BlueJeans"},
    ServiceName{Service::jitsi, "jitsi", "Jitsi Meet"},
    ServiceName{Service::skype, "skype", "Skype"},
    ServiceName{Service::slack, "slack", "Slack"},
    ServiceName{Service::around, "around", "Around"},
    ServiceName{Service::chime, "chime", "Amazon Chime"},
    ServiceName{Service::discord, "discord", "Discord"},
};

// With domainOrSubdomain, "zoom.us" accepts "zoom.us" and "us02.zoom.us"; with exact, a subdomain
// is refused.
enum class HostMatch { domainOrSubdomain, exact };

enum class PathRule { zoom, atLeastTwo, teams, webex, none, slack, discordChannels };

struct HostRule {
    Service service;
    QList<const char*> hosts;
    HostMatch match;
    PathRule path;
};

// The list is built on the first call and shared afterwards. classify lets the first rule whose
// host matches decide, so a service whose hosts need different path rules, such as discord, takes
// one row per path rule.
const QList<HostRule>& hostRules() {
    static const QList<HostRule> rules{
        {Service::zoom, {"zoom.us", "zoomgov.com"}, HostMatch::domainOrSubdomain, PathRule::zoom},
        {Service::meet, {"meet.google.com"}, HostMatch::exact, PathRule::atLeastTwo},
        {Service::teams, {"teams.microsoft.com", "teams.live.com"}, HostMatch::exact, PathRule::teams},
        {Service::webex, {"webex.com"}, HostMatch::domainOrSubdomain, PathRule::webex},
        {Service::whereby, {"whereby.com"}, HostMatch::domainOrSubdomain, PathRule::atLeastTwo},
        {Service::facetime, {"facetime.apple.com"}, HostMatch::exact, PathRule::none},
        {Service::gotoMeeting,
         {"gotomeeting.com", "goto.com"},
         HostMatch::domainOrSubdomain,
         PathRule::atLeastTwo},
        {Service::bluejeans, {"bluejeans.com"}, HostMatch::domainOrSubdomain, PathRule::atLeastTwo},
        {Service::jitsi, {"meet.jit.si"}, HostMatch::exact, PathRule::atLeastTwo},
        {Service::skype, {"join.skype.com"}, HostMatch::exact, PathRule::none},
        {Service::slack, {"app.slack.com"}, HostMatch::exact, PathRule::slack},
        {Service::around, {"around.co"}, HostMatch::domainOrSubdomain, PathRule::atLeastTwo},
        {Service::chime, {"chime.aws"}, HostMatch::domainOrSubdomain, PathRule::atLeastTwo},
        {Service::discord, {"discord.gg"}, HostMatch::exact, PathRule::none},
        {Service::discord, {"discord.com"}, HostMatch::exact, PathRule::discordChannels},
    };
    return rules;
}

bool hostMatches(const QString& host, const HostRule& rule) {
    for (const char* domain : rule.hosts) {
        const QString name = QString::fromLatin1(domain);
        if (host == name)
            return true;
        // The dot in front of the name keeps a host such as "notzoom.us" from passing as a
        // subdomain of "zoom.us".
        if (rule.match == HostMatch::domainOrSubdomain && host.endsWith(QLatin1Char('.') + name))
            return true;
    }
    return false;
}

// Expects a lower-case path, as classify passes it, since all the patterns here are lower case and
// the comparisons are case-sensitive.
bool pathPasses(const QString& path, PathRule rule) {
    switch (rule) {
    case PathRule::zoom:
        return path.startsWith(u"/j/") || path.startsWith(u"/my/") || path.startsWith(u"/s/") ||
               path.startsWith(u"/w/") || path.contains(u"/wc/join");
    // A bare "/" has size 1 and fails, so a service's home page is not taken for a meeting, while
    // "/a" passes.
    case PathRule::atLeastTwo:
        return path.size() >= 2;
    case PathRule::teams:
        return path.contains(u"meetup-join") || path.contains(u"/meet/") || path.startsWith(u"/l/");
    case PathRule::webex:
        return path.contains(u"/meet/") || path.contains(u"j.php") || path.contains(u"/join/");
    case PathRule::none:
        return true;
    case PathRule::slack:
        return path.contains(u"huddle");
    case PathRule::discordChannels:
        return path.startsWith(u"/channels/");
    }
    return false;
}

// Strict parsing refuses malformed text instead of repairing it, and empty text gives none too.
std::optional<QUrl> urlFromText(const QString& text) {
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    return url;
}

// Stops as soon as the count passes stopAbove, so the result is exact up to that limit and
// stopAbove + 1 for anything longer.
qsizetype graphemeCount(const QString& text, qsizetype stopAbove) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        if (++count > stopAbove)
            break;
    return count;
}

// Returns the target address carried in a wrapper's query, or none when the URL is not a known
// wrapper or lacks the parameter. The host must already be lower case.
std::optional<QString> wrappedAddress(const QUrl& url, const QString& host) {
    const QUrlQuery query(url);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    static const QStringList safeLinks{QStringLiteral("safelinks.protection.outlook.com"),
                                       QStringLiteral("safelinks.protection.office365.us")};
    for (const QString& domain : safeLinks)
        if (host.endsWith(domain)) {
            for (const auto& [name, value] : items)
                if (name.toLower() == u"url")
                    return value;
            return std::nullopt;
        }
    if ((host == u"google.com" || host == u"www.google.com") && url.path(QUrl::FullyEncoded) == u"/url") {
        // Whichever of the two parameters comes first in the query wins.
        for (const auto& [name, value] : items)
            if (name == u"q" || name == u"url")
                return value;
    }
    return std::nullopt;
}

} // namespace

QList<Service> allServices() {
    QList<Service> services;
    for (const ServiceName& name : serviceNames)
        services.append(name.service);
    return services;
}

QString rawValue(Service service) {
    for (const ServiceName& name : serviceNames)
        if (name.service == service)
            return QString::fromLatin1(name.raw);
    return {};
}

// The match is exact and case-sensitive: "goto" gives gotoMeeting, while "GoTo" gives none.
std::optional<Service> serviceFromRaw(const QString& raw) {
    for (const ServiceName& name : serviceNames)
        if (raw == QLatin1String(name.raw))
            return name.service;
    return std::nullopt;
}

QString title(Service service) {
    for (const ServiceName& name : serviceNames)
        if (name.service == service)
            return QString::fromLatin1(name.title);
    return {};
}

std::optional<Link> find(const QList<std::optional<QString>>& texts) {
    for (const auto& text : texts) {
        if (!text)
            continue;
        for (const QUrl& candidate : candidates(*text))
            if (auto link = classify(unwrap(candidate, 0)))
                return link;
    }
    return std::nullopt;
}

QList<QUrl> candidates(const QString& text) {
    // A user-perceived character takes at least one UTF-16 unit, so a size within the limit
    // settles the question and the slower grapheme walk runs just for longer strings. A text over
    // the limit yields no candidates at all; it is not cut.
    if (text.size() > maximumTextLength && graphemeCount(text, maximumTextLength) > maximumTextLength)
        return {};
    // Matches web links and the meeting apps' own schemes in any letter case. A match ends at
    // white space, quotes, angle brackets or closing brackets, or after 4096 characters behind the
    // scheme.
    static const QRegularExpression expression(
        QStringLiteral(R"((?i)\b(?:https?://|zoommtg://|msteams:|facetime(?:-audio)?:|webex(?:teams)?://))"
                       R"([^\s<>"'\])]{1,4096})"));
    if (!expression.isValid())
        return {};
    static const QString trailing = QStringLiteral(".,;:!?)");
    QList<QUrl> urls;
    auto matches = expression.globalMatch(text);
    while (matches.hasNext()) {
        QString match = matches.next().captured(0);
        while (!match.isEmpty() && trailing.contains(match.back()))
            match.chop(1);
        if (auto url = urlFromText(match))
            urls.append(*url);
    }
    return urls;
}

QUrl unwrap(const QUrl& url, int depth) {
    // Depth starts at 0 and calls 0 to 3 may each peel one wrapper, which makes four; the call at
    // depth 4 returns its URL as it is. This also ends the recursion for wrappers nested without
    // end.
    if (depth > maximumUnwrapDepth)
        return url;
    // Measured on the encoded form and again at each level, so an oversized inner address is
    // returned without being opened further.
    if (url.toString(QUrl::FullyEncoded).toUtf8().size() > maximumUnwrapBytes)
        return url;
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.isEmpty())
        return url;
    const auto address = wrappedAddress(url, host);
    if (!address)
        return url;
    const auto inner = urlFromText(*address);
    // A wrapper may carry plain words instead of an address, as in "/url?q=weather". That parses
    // as a relative URL without a scheme, so the wrapper itself is kept.
    if (!inner || inner->scheme().isEmpty())
        return url;
    return unwrap(*inner, depth + 1);
}

// An app scheme settles the service by itself, without a look at host or path. Web links must pass
// both the host and the path rule, and any other scheme gives none.
std::optional<Link> classify(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == u"zoommtg")
        return Link{url, Service::zoom};
    if (scheme == u"msteams")
        return Link{url, Service::teams};
    if (scheme == u"facetime" || scheme == u"facetime-audio")
        return Link{url, Service::facetime};
    if (scheme == u"webex" || scheme == u"webexteams")
        return Link{url, Service::webex};
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    // Lower-casing serves the comparison alone; the returned Link keeps the URL with its own
    // letter case, which meeting codes may depend on.
    const QString path = url.path(QUrl::FullyEncoded).toLower();
    for (const HostRule& rule : hostRules())
        if (hostMatches(host, rule))
            return pathPasses(path, rule.path) ? std::optional<Link>(Link{url, rule.service}) : std::nullopt;
    return std::nullopt;
}

} // namespace brindlet::CallLinks
