#pragma once
// An HTTP site on the loopback, for the tests and benchmarks that load pages from one.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>

namespace brindlet::test {

// Each request is read whole, its body by Content-Length, and handed to `serve` with a reply that
// answers it, at once or later; the connection closes after the answer. A request left without a
// reply keeps its connection waiting.
class LoopbackSite : public QObject {
public:
    struct Request {
        QByteArray head; // the request line and the header lines
        QByteArray body;

        QByteArray line() const { return head.left(head.indexOf('\r')); }
        QByteArray path() const { return head.split(' ').value(1); }
        // A header's value by its name in lower case; empty when the request has none.
        QByteArray header(const QByteArray& name) const {
            for (const QByteArray& line : head.split('\n'))
                if (line.toLower().startsWith(name + ':'))
                    return line.mid(name.size() + 1).trimmed();
            return {};
        }
    };
    // Sends a whole response; nothing once the client has gone.
    using Reply = std::function<void(const QByteArray& response)>;
    using Serve = std::function<void(const Request&, const Reply&)>;

    explicit LoopbackSite(Serve serve) : m_serve(std::move(serve)) {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                auto received = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                    received->append(socket->readAll());
                    const qsizetype end = received->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    Request request{received->left(end), {}};
                    const qsizetype length = request.header("content-length").toLongLong();
                    if (received->size() < end + 4 + length)
                        return;
                    request.body = received->mid(end + 4, length);
                    received->clear();
                    m_serve(request, [client = QPointer<QTcpSocket>(socket)](const QByteArray& response) {
                        if (!client)
                            return;
                        client->write(response);
                        client->disconnectFromHost();
                    });
                });
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    QString address(const QString& path = {}, const QString& host = QStringLiteral("127.0.0.1")) const {
        return QStringLiteral("http://%1:%2/").arg(host).arg(port()) + path;
    }

    // A whole response with an HTML page; `headers` are further header lines, each ending in "\r\n".
    static QByteArray page(const QByteArray& html, const QByteArray& status = "200 OK",
                           const QByteArray& headers = {}) {
        return "HTTP/1.1 " + status + "\r\n" + headers +
               "Content-Type: text/html\r\nConnection: close\r\nContent-Length: " +
               QByteArray::number(html.size()) + "\r\n\r\n" + html;
    }

private:
    QTcpServer m_server;
    Serve m_serve;
};

} // namespace brindlet::test
