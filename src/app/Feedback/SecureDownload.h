#pragma once

#include "core/Timers/TimerHandle.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <expected>
#include <functional>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

namespace brindlet {

class Clock;

// One download over https: no cookies, redirects only to https addresses, at most `maxBytes`,
// given up after `idleSeconds` without a byte. The body goes to `sink` when there is one, else it
// is kept in memory. `done` is called once, on the main thread; destroying the download
// before calls nothing.
class SecureDownload : public QObject {
    Q_OBJECT

public:
    using Result = std::expected<QByteArray, QString>;

    static constexpr double idleSeconds = 30;

    SecureDownload(QNetworkAccessManager& network, Clock& clock, const QUrl& url, qint64 maxBytes,
                   QIODevice* sink, std::function<void(Result)> done);
    ~SecureDownload() override;

private:
    void received();
    void fail(const QString& reason);
    void finish();
    void restartTimer();

    Clock& m_clock;
    qint64 m_maxBytes;
    QIODevice* m_sink;
    std::function<void(Result)> m_done;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    qint64 m_received = 0;
    TimerHandle m_timer;
};

} // namespace brindlet
