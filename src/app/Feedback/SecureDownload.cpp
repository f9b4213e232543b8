/*
 * Fetches one https address into a sink or into memory, and reports a single result through a
 * callback. The constructor checks the address, sends the request and connects the reply's
 * signals. From then on each batch of bytes goes through received(), which counts, stores and
 * renews the idle limit. The reply's end leads to finish(), while a refusal on the way goes to
 * fail(). Both take m_reply and m_done out of the object before calling back, so whichever comes
 * second finds nothing to do.
 */
#include "app/Feedback/SecureDownload.h"

#include "core/Timers/Clock.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace brindlet {
namespace {

bool secure(const QUrl& url) {
    return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty();
}

} // namespace

SecureDownload::SecureDownload(QNetworkAccessManager& network, Clock& clock, const QUrl& url, qint64 maxBytes,
                               QIODevice* sink, std::function<void(Result)> done)
    : m_clock(clock), m_maxBytes(maxBytes), m_sink(sink), m_done(std::move(done)) {
    if (!secure(url)) {
        // Queued so that the caller holds the finished object before `done` runs; a download
        // destroyed before then drops the call.
        QMetaObject::invokeMethod(
            this, [this] { fail(tr("The address is not a secure (https) address.")); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Under this policy Qt holds each redirect until redirectAllowed() is emitted, so a target is
    // checked before anything is sent to it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    m_reply = network.get(request);
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl& target) {
        if (secure(target))
            emit m_reply->redirectAllowed();
        else
            fail(tr("The server sent Brindlet on to an address that is not secure."));
    });
    // Refuses early on the announced length. A server may leave that header out, so received()
    // counts the real bytes as well.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_maxBytes)
            fail(tr("The download is larger than expected."));
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &SecureDownload::received);
    connect(m_reply, &QNetworkReply::finished, this, &SecureDownload::finish);
    restartTimer();
}

SecureDownload::~SecureDownload() {
    m_done = nullptr;
    if (m_reply) {
        // abort() can emit finished() at once; disconnecting first keeps it from reaching an
        // object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void SecureDownload::restartTimer() {
    m_timer =
        m_clock.schedule(idleSeconds, false, 0, [this] { fail(tr("The server did not answer in time.")); });
}

void SecureDownload::received() {
    if (!m_reply)
        return;
    const QByteArray chunk = m_reply->readAll();
    m_received += chunk.size();
    // Counted before storing: with a limit of 1000 and 900 received, a chunk of 200 fails and none
    // of it is stored. Exactly 1000 passes.
    if (m_received > m_maxBytes) {
        fail(tr("The download is larger than expected."));
        return;
    }
    if (m_sink) {
        if (m_sink->write(chunk) != chunk.size()) {
            fail(tr("The download could not be stored: %1").arg(m_sink->errorString()));
            return;
        }
    } else {
        m_body += chunk;
    }
    restartTimer();
}

void SecureDownload::finish() {
    if (!m_reply)
        return;
    // Bytes may still wait in the reply when it finishes. Taking them can fail, and the callback
    // may then destroy this object, so both the object and m_reply are checked before going on.
    const QPointer<SecureDownload> self(this);
    received();
    if (!self || !m_reply)
        return;
    QNetworkReply* reply = std::exchange(m_reply, nullptr);
    reply->deleteLater();
    m_timer.stop();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    std::function<void(Result)> done = std::exchange(m_done, nullptr);
    if (!done)
        return;
    if (reply->error() != QNetworkReply::NoError)
        done(std::unexpected(reply->errorString()));
    else if (status != 200)
        done(std::unexpected(tr("The server answered with status %1.").arg(status)));
    else
        done(std::move(m_body));
}

// The callback comes last, with no member touched after it, because it may destroy this object.
void SecureDownload::fail(const QString& reason) {
    m_timer.stop();
    if (QNetworkReply* reply = std::exchange(m_reply, nullptr)) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    if (std::function<void(Result)> done = std::exchange(m_done, nullptr))
        done(std::unexpected(reason));
}

} // namespace brindlet
