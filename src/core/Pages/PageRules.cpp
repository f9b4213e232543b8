#include "core/Pages/PageRules.h"
#include "core/Text/UserCharacters.h"

#include <QStringList>

namespace brindlet::PageRules {

namespace {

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
    const QStringList labels = host.toLower().split(u'.', Qt::SkipEmptyParts);
    if (labels.size() < 3)
        return labels.join(u'.');
    const qsizetype n = labels.size();
    const bool underCommonLabel =
        labels[n - 1].size() == 2 && commonSecondLevelLabels.contains(labels[n - 2]);
    return labels.sliced(n - (underCommonLabel ? 3 : 2)).join(u'.');
}

QString siteName(const QString& host) {
    const QStringList parts = registrableDomain(host).split(u'.', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    const QString& first = parts.first();
    const QString head = UserCharacters::prefix(first, 1);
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
    return origin(url, originSchemes) == text;
}

bool mayAlwaysAllow(const QString& scheme) {
    const QString lower = scheme.toLower();
    if (lower.isEmpty() || !UserCharacters::fits(lower, 64) || neverAllowedSchemes.contains(lower))
        return false;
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
    const auto site = origin(page, webSchemes);
    if (!site)
        return std::nullopt;
    const QString scheme = target.scheme().toLower();
    if (scheme.isEmpty() || webSchemes.contains(scheme) || !mayAlwaysAllow(scheme))
        return std::nullopt;
    return AllowedAppLink(*site, scheme);
}

} // namespace brindlet::PageRules
