/*
 * Decides for each request of the editor page whether it may load, and blocks what allows()
 * refuses, logging the refusal without the URL.
 */
#include "web/Notes/EditorRequestGuard.h"

#include "core/Log.h"

namespace brindlet {

bool EditorRequestGuard::allows(const QUrl& url) {
    if (url.scheme() != QLatin1String("qrc") || !url.host().isEmpty())
        return false;
    // Segments are resolved before the prefix test, so "/MarkdownEditor/../x" becomes "/x" and is
    // refused.
    const QString path = url.adjusted(QUrl::NormalizePathSegments).path();
    return (path.startsWith(QLatin1String("/MarkdownEditor/")) && !path.contains(QLatin1String(".."))) ||
           path == QLatin1String("/qtwebchannel/qwebchannel.js");
}

void EditorRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (allows(info.requestUrl()))
        return;
    qCInfo(Log::app()) << "Note editor page: refused a request outside its folder";
    info.block(true);
}

} // namespace brindlet
