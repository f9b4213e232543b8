#pragma once

#include "core/Pages/AllowedAppLink.h"

#include <QSet>
#include <QString>
#include <QUrl>
#include <optional>

namespace brindlet {

// Pure rules of page addresses, identifiers, sites and app links.
namespace PageRules {

// What a navigation inside a page does.
enum class LinkAction { stay, openInBrowser, openMail, ask, openApp };

inline const QString testScheme = QStringLiteral("brindlet-test");

// What a user typed or stored as a page address made into a URL; nothing when it is no
// acceptable page address. The URL is not rewritten (the host keeps its case).
std::optional<QUrl> normalizedURL(const QString& text);
// The registrable domain's first label with an upper-case first character.
QString siteName(const QString& host);
// Lower case; the last two labels, or three under a common second-level label.
QString registrableDomain(const QString& host);
// 1 to 64 characters, each an ASCII letter or digit, "-" or "_".
bool isSafeID(const QString& id);

// scheme://host[:port] for a URL of one of the web schemes, without a default port.
std::optional<QString> origin(const std::optional<QUrl>& url, const QSet<QString>& webSchemes);
// Whether the text is an origin in canonical form.
bool isOrigin(const QString& text);
// Whether links of this scheme may be allowed once and for all.
bool mayAlwaysAllow(const QString& scheme);
// The permission a navigation from the page to the target would need.
std::optional<AllowedAppLink> allowedAppLink(const std::optional<QUrl>& page, const QUrl& target,
                                             const QSet<QString>& webSchemes);

// Whether the second URL belongs to the same site as the first.
bool isSameSite(const QUrl& first, const QUrl& second);
// Hosts of identity providers and single-sign-on services, lower case.
const QSet<QString>& signInHosts();
// Whether the target is a sign-in hop that belongs inside the page it is reached from.
bool isSignIn(const QUrl& target, const std::optional<QUrl>& page);
// Whether a page may open a window for this address (not data, blob or javascript).
bool mayOpenWindow(const std::optional<QUrl>& url);
// What a navigation from the page to the target does.
LinkAction linkAction(const std::optional<QUrl>& page, const QUrl& target, bool isUserClick, bool userActed,
                      const QSet<QString>& webSchemes, const QList<AllowedAppLink>& allowedAppLinks);
// Pages kept running when the user set no number: one per 2 GiB, 3 to 16.
int automaticLimit(quint64 physicalMemory);

} // namespace PageRules

} // namespace brindlet
