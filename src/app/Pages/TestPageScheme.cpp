/*
 * Answers each request of the test scheme out of the pages map: registerScheme() declares the
 * scheme, requestStarted() takes a job and html() finds the text for its address.
 */
#include "app/Pages/TestPageScheme.h"

#include "core/Pages/PageRules.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace brindlet {

void TestPageScheme::registerScheme() {
    QWebEngineUrlScheme scheme(PageRules::testScheme.toLatin1());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QString TestPageScheme::html(const QUrl& url) const {
    const QString host = url.host(QUrl::FullyEncoded);
    const QString key = host + url.path(QUrl::FullyDecoded);
    if (const auto found = pages.constFind(key); found != pages.constEnd())
        return *found;
    if (const auto found = pages.constFind(host); found != pages.constEnd())
        return *found;
    return QStringLiteral("<title>Missing</title><p>No test page at ") + key.toHtmlEscaped() +
           QStringLiteral("</p>");
}

void TestPageScheme::requestStarted(QWebEngineUrlRequestJob* job) {
    // The buffer is a child of the job, so it stays alive while the engine reads the reply and
    // goes away with the job.
    auto* body = new QBuffer(job);
    body->setData(html(job->requestUrl()).toUtf8());
    job->reply("text/html;charset=utf-8", body);
}

} // namespace brindlet
