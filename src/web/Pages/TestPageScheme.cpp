/*
 * Serves HTML from a set of pages held by reference, which has to outlive this handler.
 */
#include "web/Pages/TestPageScheme.h"

#include "app/Pages/TestPages.h"
#include "core/Pages/PageRules.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace brindlet {

TestPageScheme::TestPageScheme(const TestPages& pages, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), m_pages(pages) {}

void TestPageScheme::registerScheme() {
    QWebEngineUrlScheme scheme(PageRules::testScheme.toLatin1());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void TestPageScheme::requestStarted(QWebEngineUrlRequestJob* job) {
    // The job is the buffer's parent, since the reply is read after this method returns and the
    // buffer has to last until then.
    auto* body = new QBuffer(job);
    body->setData(m_pages.html(job->requestUrl()).toUtf8());
    job->reply("text/html;charset=utf-8", body);
}

} // namespace brindlet
