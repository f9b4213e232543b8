/*
 * Runs an https server inside the test process, so downloads can be tested over real TLS on the
 * local machine. Construction loads the certificate, adds it to the process's default trust and
 * starts listening; a test then stores finished HTTP replies by path and gets addresses from
 * url(). Replies are looked up when a request's headers are complete, so they can be added while
 * the server runs. Serving needs a running event loop.
 */
#pragma once

#include <QFile>
#include <QHash>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStringList>

namespace brindlet::test {

// A local https server with a fixed certificate for 127.0.0.1, which the process trusts once
// one is made. Each path answers with a prepared response; a path without one is never answered.
class HttpsTestServer : public QObject {
public:
    HttpsTestServer() {
        const QString folder = QStringLiteral(BRINDLET_SOURCE_DIR "/tests/app/Feedback/");
        const QList<QSslCertificate> certificate =
            QSslCertificate::fromPath(folder + QStringLiteral("localhost-cert.pem"));
        QFile keyFile(folder + QStringLiteral("localhost-key.pem"));
        keyFile.open(QIODevice::ReadOnly);
        QSslConfiguration server = QSslConfiguration::defaultConfiguration();
        server.setLocalCertificateChain(certificate);
        server.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
        server.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(server);
        // Connections set up from the default configuration after this point accept the
        // certificate, so the server has to exist before the code under test connects.
        QSslConfiguration client = QSslConfiguration::defaultConfiguration();
        client.addCaCertificates(certificate);
        QSslConfiguration::setDefaultConfiguration(client);
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    QString url(const QString& path) const {
        // Listening without naming a port lets the system pick a free one, so the address is known
        // once the constructor has run.
        return QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    void respond(const QString& path, const QByteArray& body, int status = 200,
                 const QByteArray& headers = {}) {
        // Extra headers sit just before the blank line, so each must end in CR LF itself, as in
        // redirect(). The length counts the body's bytes: "abc" gives Content-Length: 3.
        m_responses.insert(path, "HTTP/1.1 " + QByteArray::number(status) +
                                     " X\r\nContent-Length: " + QByteArray::number(body.size()) +
                                     "\r\nConnection: close\r\n" + headers + "\r\n" + body);
    }
    void redirect(const QString& path, const QString& target) {
        respond(path, {}, 302, "Location: " + target.toUtf8() + "\r\n");
    }
    // The paths asked for, in order.
    const QStringList& requests() const { return m_requests; }

private:
    void serve(QTcpSocket* socket) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // Headers can arrive in pieces, so they collect per socket until the blank line. "GET
            // /old.xml HTTP/1.1" then yields "/old.xml".
            m_buffers[socket] += socket->readAll();
            const QByteArray& request = m_buffers[socket];
            if (!request.contains("\r\n\r\n"))
                return;
            const QString path = QString::fromLatin1(request.split(' ').value(1));
            // Noted before the lookup, so a request that gets no reply is listed too.
            m_requests.append(path);
            if (const auto response = m_responses.constFind(path); response != m_responses.cend()) {
                socket->write(*response);
                socket->disconnectFromHost();
            }
        });
    }

    QSslServer m_server;
    QHash<QString, QByteArray> m_responses;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QStringList m_requests;
};

} // namespace brindlet::test
