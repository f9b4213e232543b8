/*
 * Decides by string and URL tests which addresses a page may have, which hosts count as one site,
 * and what a navigation does. Many of the rules meet in linkAction: it asks isSignIn about sign-in
 * hops, compares sites through registrableDomain, and finds the needed permission through
 * allowedAppLink, which builds on origin and mayAlwaysAllow. No state is kept beyond constant
 * tables. Schemes and hosts are lower-cased before a lookup, so the tables and the callers'
 * webSchemes must hold lower-case entries.
 */
#include "core/Pages/PageRules.h"
#include "core/Text/UserCharacters.h"

#include <QStringList>
#include <algorithm>

namespace brindlet::PageRules {

namespace {

// These count only directly before a two-letter last label: "co" belongs to the suffix in
// example.co.uk, but not in shop.co.example.
const QStringList commonSecondLevelLabels{
    QStringLiteral("co"),  QStringLiteral("com"), QStringLiteral("net"), QStringLiteral("org"),
    QStringLiteral("gov"), QStringLiteral("ac"),  QStringLiteral("edu"), QStringLiteral("ne"),
    QStringLiteral("or"),  QStringLiteral("go"),
};

const QSet<QString> originSchemes{QStringLiteral("http"), QStringLiteral("https"), testScheme};

const QSet<QString> neverAllowedSchemes{
    QStringLiteral("http"),     QStringLiteral("https"),
    QStringLiteral("about"),    QStringLiteral("data"),
    QStringLiteral("blob"),     QStringLiteral("javascript"),
    QStringLiteral("mailto"),   QStringLiteral("file"),
    QStringLiteral("brindlet"), testScheme,
};

bool isASCIILetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isASCIIDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

std::optional<int> defaultPort(const QString& scheme) {
    if (scheme == u"http")
        return 80;
    if (scheme == u"https")
        return 443;
    return std::nullopt;
}

const QString sourceCodeHost = QStringLiteral("github.com");

const QStringList identityProviderSuffixes{QStringLiteral(".okta.com"), QStringLiteral(".auth0.com"),
                                           QStringLiteral(".onelogin.com")};

const QStringList signInHostPrefixes{QStringLiteral("login."), QStringLiteral("sso."),
                                     QStringLiteral("auth."), QStringLiteral("accounts.")};

const QStringList signInPathFragments{
    QStringLiteral("/oauth"), QStringLiteral("/authorize"), QStringLiteral("/sso"),
    QStringLiteral("/saml"),  QStringLiteral("/signin"),    QStringLiteral("/sign-in"),
    QStringLiteral("/login"), QStringLiteral("/auth/"),
};

const QSet<QString> pageOnlySchemes{QStringLiteral("about"), QStringLiteral("data"), QStringLiteral("blob"),
                                    QStringLiteral("javascript")};

const QSet<QString> noWindowSchemes{QStringLiteral("data"), QStringLiteral("blob"),
                                    QStringLiteral("javascript")};

// True for hosts that isSameSite must compare whole: a single label such as localhost, an IPv6
// address, or digits and dots.
bool isPlainHost(const QString& host) {
    if (!host.contains(u'.') || host.contains(u':'))
        return true;
    return std::all_of(host.begin(), host.end(), [](QChar c) { return c == u'.' || isASCIIDigit(c); });
}

// An IPv6 address (it has colons) or an IPv4 one (digits and dots).
bool isIPAddress(const QString& host) {
    if (host.contains(u':'))
        return true;
    // all_of also holds for an empty host and for dots alone; any_of keeps both from passing as an
    // address.
    return std::any_of(host.begin(), host.end(), [](QChar c) { return isASCIIDigit(c); }) &&
           std::all_of(host.begin(), host.end(), [](QChar c) { return c == u'.' || isASCIIDigit(c); });
}

} // namespace

std::optional<QUrl> normalizedURL(const QString& typed) {
    QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    for (QChar c : text) {
        if (c.isSpace())
            return std::nullopt;
    }
    if (!text.contains(u"://") && !text.startsWith(u"about:") && !text.startsWith(u"data:"))
        text.prepend(u"https://");
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https") {
        const QString host = url.host(QUrl::FullyEncoded);
        if (!host.contains(u'.') && host.compare(u"localhost", Qt::CaseInsensitive) != 0)
            return std::nullopt;
        return url;
    }
    if (scheme == u"about" || scheme == u"data" || scheme == testScheme)
        return url;
    return std::nullopt;
}

QString registrableDomain(const QString& host) {
    // An IP address is a site of its own: its last numbers name no domain.
    if (isIPAddress(host))
        return host.toLower();
    const QStringList labels = host.toLower().split(u'.', Qt::SkipEmptyParts);
    // One or two labels are already the shortest form, so co.uk stays co.uk. This also guarantees
    // the three labels that the slice below may take.
    if (labels.size() < 3)
        return labels.join(u'.');
    const qsizetype n = labels.size();
    const bool underCommonLabel =
        labels[n - 1].size() == 2 && commonSecondLevelLabels.contains(labels[n - 2]);
    return labels.sliced(n - (underCommonLabel ? 3 : 2)).join(u'.');
}

QString siteName(const QString& host) {
    // An address is its own site: named in full, never by its first number.
    if (isIPAddress(host))
        return registrableDomain(host);
    const QStringList parts = registrableDomain(host).split(u'.', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    const QString& first = parts.first();
    const QString head = UserCharacters::prefix(first, 1);
    // The rest is cut by the length of the original head, because upper-casing can change the
    // number of UTF-16 units.
    return head.toUpper() + first.sliced(head.size());
}

bool isSafeID(const QString& id) {
    if (id.isEmpty() || id.size() > 64)
        return false;
    for (QChar c : id) {
        if (!isASCIILetter(c) && !isASCIIDigit(c) && c != u'-' && c != u'_')
            return false;
    }
    return true;
}

std::optional<QString> origin(const std::optional<QUrl>& url, const QSet<QString>& webSchemes) {
    if (!url || url->scheme().isEmpty())
        return std::nullopt;
    const QString scheme = url->scheme().toLower();
    if (!webSchemes.contains(scheme))
        return std::nullopt;
    QString host = url->host(QUrl::FullyDecoded).toLower();
    if (host.isEmpty())
        return std::nullopt;
    QString port;
    const int number = url->port();
    if (number != -1 && defaultPort(scheme) != number)
        port = u':' + QString::number(number);
    // QUrl::host() returns an IPv6 address without its brackets; they are put back so that its
    // colons cannot run into the port.
    if (host.contains(u':'))
        host = u'[' + host + u']';
    return scheme + QStringLiteral("://") + host + port;
}

bool isOrigin(const QString& text) {
    if (!UserCharacters::fits(text, 300))
        return false;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || !url.path().isEmpty() || url.hasQuery() || url.hasFragment())
        return false;
    // The round trip through origin() proves the canonical form: an upper-case host, a written
    // default port or a user name is lost or changed on the way, so the result no longer equals
    // the text.
    return origin(url, originSchemes) == text;
}

bool mayAlwaysAllow(const QString& scheme) {
    const QString lower = scheme.toLower();
    if (lower.isEmpty() || !UserCharacters::fits(lower, 64) || neverAllowedSchemes.contains(lower))
        return false;
    // The rest follows the syntax of URI schemes: a letter first, then letters, digits, "+", "-"
    // or ".".
    if (!isASCIILetter(lower.front()))
        return false;
    for (QChar c : lower) {
        if (!isASCIILetter(c) && !isASCIIDigit(c) && c != u'+' && c != u'-' && c != u'.')
            return false;
    }
    return true;
}

std::optional<AllowedAppLink> allowedAppLink(const std::optional<QUrl>& page, const QUrl& target,
                                             const QSet<QString>& webSchemes) {
    // The permission is tied to the page's origin, so a page without one, such as about:blank, can
    // never hold any.
    const auto site = origin(page, webSchemes);
    if (!site)
        return std::nullopt;
    const QString scheme = target.scheme().toLower();
    if (scheme.isEmpty() || webSchemes.contains(scheme) || !mayAlwaysAllow(scheme))
        return std::nullopt;
    return AllowedAppLink(*site, scheme);
}

bool isSameSite(const QUrl& first, const QUrl& second) {
    if (first.host().isNull() || second.host().isNull())
        return false;
    const QString a = first.host(QUrl::FullyEncoded).toLower();
    const QString b = second.host(QUrl::FullyEncoded).toLower();
    if (a.isEmpty())
        return false;
    if (isPlainHost(a) || isPlainHost(b))
        return a == b;
    return registrableDomain(a) == registrableDomain(b);
}

// Matched as whole host names, so a subdomain is not covered by its parent's entry; isSignIn
// handles provider subdomains by suffix.
const QSet<QString>& signInHosts() {
    static const QSet<QString> hosts{
        QStringLiteral("accounts.google.com"),
        QStringLiteral("login.microsoftonline.com"),
        QStringLiteral("login.live.com"),
        QStringLiteral("appleid.apple.com"),
        QStringLiteral("idmsa.apple.com"),
        sourceCodeHost,
        QStringLiteral("okta.com"),
        QStringLiteral("auth0.com"),
        QStringLiteral("onelogin.com"),
        QStringLiteral("www.facebook.com"),
        QStringLiteral("login.yahoo.com"),
        QStringLiteral("id.atlassian.com"),
        QStringLiteral("login.salesforce.com"),
        QStringLiteral("accounts.zoho.com"),
        QStringLiteral("signin.aws.amazon.com"),
        QStringLiteral("account.box.com"),
        QStringLiteral("login.gov"),
    };
    return hosts;
}

bool isSignIn(const QUrl& target, const std::optional<QUrl>& page) {
    const QString host = target.host(QUrl::FullyEncoded).toLower();
    const QString path = target.path(QUrl::FullyEncoded).toLower();
    if (signInHosts().contains(host)) {
        // This host also serves ordinary pages, so its name alone proves nothing and the path must
        // point to a sign-in. Otherwise the checks below still apply.
        if (host != sourceCodeHost)
            return true;
        if (path.startsWith(u"/login") || path.startsWith(u"/session") || path.contains(u"oauth"))
            return true;
    }
    for (const QString& suffix : identityProviderSuffixes)
        if (host.endsWith(suffix))
            return true;
    if (!page || page->host().isEmpty())
        return false;
    if (registrableDomain(page->host(QUrl::FullyEncoded)) != registrableDomain(host))
        return false;
    for (const QString& prefix : signInHostPrefixes)
        if (host.startsWith(prefix))
            return true;
    for (const QString& fragment : signInPathFragments)
        if (path.contains(fragment))
            return true;
    return false;
}

bool mayOpenWindow(const std::optional<QUrl>& url) {
    // A window may be opened without an address or with a relative one; there is no scheme to
    // refuse then.
    if (!url || url->scheme().isEmpty())
        return true;
    return !noWindowSchemes.contains(url->scheme().toLower());
}

LinkAction linkAction(const std::optional<QUrl>& page, const QUrl& target, bool isUserClick, bool userActed,
                      const QSet<QString>& webSchemes, const QList<AllowedAppLink>& allowedAppLinks) {
    const QString scheme = target.scheme().toLower();
    if (webSchemes.contains(scheme)) {
        // Only a user's click can send a web address to the browser; redirects and scripted
        // navigations stay in the page.
        if (!isUserClick)
            return LinkAction::stay;
        if (!page || page->host().isEmpty() || target.host().isEmpty())
            return LinkAction::stay;
        // This must come before the site comparison: a sign-in at another domain has to stay
        // inside the page, and the comparison would send it to the browser.
        if (isSignIn(target, page))
            return LinkAction::stay;
        const bool sameSite = registrableDomain(page->host(QUrl::FullyEncoded)) ==
                              registrableDomain(target.host(QUrl::FullyEncoded));
        return sameSite ? LinkAction::stay : LinkAction::openInBrowser;
    }
    if (pageOnlySchemes.contains(scheme))
        return LinkAction::stay;
    if (scheme == u"mailto")
        return LinkAction::openMail;
    // A stored permission is not enough: the app opens directly only after some user action.
    // Without one, or when no permission can exist for this page and scheme, the answer is to ask.
    if (isUserClick || userActed) {
        const auto needed = allowedAppLink(page, target, webSchemes);
        if (needed && allowedAppLinks.contains(*needed))
            return LinkAction::openApp;
    }
    return LinkAction::ask;
}

int automaticLimit(quint64 physicalMemory) {
    // One half is 2^31 bytes, or 2 GiB, and the division drops fractions: 16 GiB gives 8, 4 GiB
    // gives 2 and is raised to 3, 64 GiB gives 32 and is cut to 16. Clamping before the cast keeps
    // the value within int.
    const quint64 halves = physicalMemory / (quint64(1) << 31);
    return int(std::clamp<quint64>(halves, 3, 16));
}

} // namespace brindlet::PageRules
