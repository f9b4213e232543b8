/*
 * Looks up the test page for an address in the pages map, and falls back to a small page that
 * shows the escaped key when nothing matches.
 */
#include "app/Pages/TestPages.h"

namespace brindlet {

QString TestPages::html(const QUrl& url) const {
    const QString host = url.host(QUrl::FullyEncoded);
    const QString key = host + url.path(QUrl::FullyDecoded);
    if (const auto found = pages.constFind(key); found != pages.constEnd())
        return *found;
    if (const auto found = pages.constFind(host); found != pages.constEnd())
        return *found;
    return QStringLiteral("<title>Missing</title><p>No test page at ") + key.toHtmlEscaped() +
           QStringLiteral("</p>");
}

} // namespace brindlet
