#pragma once

#include "core/Timers/TimerHandle.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QUrl>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QThread;

namespace brindlet {

class Clock;

// Fetches the file behind a dropped link into our temporary folder, within a size cap and the room
// of the volume it is going to. Keeps no cache, cookies or credentials. Naming and placing the file
// is the caller's work. The network runs on a thread of its own; call from the main thread.
class FileDownloader : public QObject {
    Q_OBJECT

public:
    enum class Problem {
        tooLarge,
        noRoom,
        timedOut,
        badServerResponse,
        network,
        cannotCreateFile,
        cancelled
    };
    struct Failure {
        Problem problem = Problem::network;
        QString text; // the network's own reason, where it gave one
        friend bool operator==(const Failure&, const Failure&) = default;
    };
    static QString description(const Failure& failure);

    struct Download {
        QString file; // "download-" + UUID in the temporary folder
        int status = 0;
        QString contentType;
        QUrl url; // where the answer came from, after redirects
    };
    using Result = std::expected<Download, Failure>;

    struct Options {
        qint64 maximumBytes = qint64(1) << 31;
        double idleSeconds = 30;
        double totalSeconds = 300;
        std::function<std::optional<qint64>(const QString& path)> room;
        std::function<bool(const QString& a, const QString& b)> sameVolume;
    };
    static Options defaultOptions();

    FileDownloader(Clock& clock, const QString& temporaryFolder, Options options = defaultOptions(),
                   QObject* parent = nullptr);
    ~FileDownloader() override;

    // Cancelling the future stops the transfer. With a destination folder, its volume's room is checked.
    QFuture<Result> download(const QUrl& url, const std::optional<QString>& destination = std::nullopt);

private:
    class Network;
    struct Transfer;
    // The main thread's side of a transfer: its timers and the caller's cancellation.
    struct Watch {
        std::weak_ptr<Transfer> transfer;
        TimerHandle idle;
        TimerHandle total;
        std::unique_ptr<QFutureWatcher<Result>> watcher;
    };

    void restartIdle(quint64 id);
    void timedOut(quint64 id);
    void stop(quint64 id, const Failure& why);
    void end(quint64 id);

    Clock& m_clock;
    QString m_temporaryFolder;
    Options m_options;
    std::unique_ptr<QThread> m_thread;
    Network* m_network = nullptr; // lives on m_thread
    quint64 m_lastID = 0;
    std::map<quint64, Watch> m_watches;
};

} // namespace brindlet
