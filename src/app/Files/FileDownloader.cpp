/*
 * Fetches a URL into a new file on a thread of its own and hands the outcome back through a
 * future. The main thread keeps a Watch for a transfer, with two timers and the caller's
 * cancellation; the network object keeps the reply and the open file. start and stop are posted to
 * the network thread, restartIdle and end are posted back and name the transfer by its id. An
 * early stop records a reason and aborts the reply, so that a request once made gets its result in
 * finished(), whichever way it ends.
 */
#include "app/Files/FileDownloader.h"
#include "core/Timers/Clock.h"
#include "core/Timers/TimerHandle.h"
#include "platform/Files/LocalVolumeFacts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPromise>
#include <QThread>
#include <QUuid>
#include <map>
#include <mutex>

namespace brindlet {

// Shared between the threads. The lambdas connected to the reply own it, along with the calls in
// flight, while a Watch has a weak pointer and so does not keep an ended transfer alive.
struct FileDownloader::Transfer {
    quint64 id = 0;
    QUrl url;
    std::optional<QString> destination;
    QPromise<Result> promise;

    std::mutex mutex;                  // guards stoppedFor
    std::optional<Failure> stoppedFor; // the first reason wins

    // The network thread's alone:
    QPointer<QNetworkReply> reply;
    QFile file;
    bool roomChecked = false;
};

// Owns the network access and every reply; lives on the downloader's thread.
class FileDownloader::Network : public QObject {
public:
    Network(const Options& options, FileDownloader* downloader)
        : m_options(options), m_downloader(downloader) {}

    void start(const std::shared_ptr<Transfer>& transfer, const QString& temporaryFolder) {
        // Made on the first start and not in the constructor, which runs on the downloader's
        // thread: a network access manager has to be used on the thread it belongs to.
        if (!m_manager) {
            m_manager = new QNetworkAccessManager(this);
            m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
            m_manager->setAutoDeleteReplies(false);
        }
        transfer->file.setFileName(
            QDir(temporaryFolder)
                .filePath(QStringLiteral("download-") + QUuid::createUuid().toString(QUuid::WithoutBraces)));
        // NewOnly makes the open fail if the file exists, so nothing is written over. Such a
        // failure goes straight to complete(): fail() would remove a file this transfer did not
        // make.
        if (!transfer->file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            complete(transfer,
                     std::unexpected(Failure{Problem::cannotCreateFile, transfer->file.errorString()}));
            return;
        }
        QNetworkRequest request(transfer->url);
        // Nothing of a download is kept or reused: no cache, no cookies, no credentials.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
        QNetworkReply* reply = m_manager->get(request);
        transfer->reply = reply;
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, transfer] { headers(transfer); });
        connect(reply, &QNetworkReply::readyRead, this, [this, transfer] { data(transfer); });
        connect(reply, &QNetworkReply::finished, this, [this, transfer] { finished(transfer); });
    }

    void stop(const std::shared_ptr<Transfer>& transfer, const Failure& why) {
        {
            // The reason is stored before the abort, because abort() can emit finished() at once,
            // and that handler reads the reason. The lock has to be gone by then too: finished()
            // takes the same mutex, which is not recursive.
            std::lock_guard lock(transfer->mutex);
            if (!transfer->stoppedFor)
                transfer->stoppedFor = why;
        }
        if (transfer->reply)
            transfer->reply->abort();
    }

private:
    void headers(const std::shared_ptr<Transfer>& transfer) {
        QNetworkReply* reply = transfer->reply;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Answers without an HTTP status pass on to the length check. A 404 has no redirection
        // target and stops the transfer with the text "404"; a 302 with a target is left to the
        // manager's redirect policy.
        if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
            if (!reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
                stop(transfer, {Problem::badServerResponse, QString::number(status.toInt())});
            return;
        }
        // A missing or zero length settles nothing here; data() still counts the bytes as they
        // come.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!length.isValid() || length.toLongLong() < 1)
            return;
        const qint64 expected = length.toLongLong();
        if (expected > m_options.maximumBytes) {
            stop(transfer, {Problem::tooLarge, {}});
            return;
        }
        if (!transfer->destination || transfer->roomChecked || !m_options.room)
            return;
        transfer->roomChecked = true;
        const auto room = m_options.room(*transfer->destination);
        // With 1000 bytes expected and 200 written, room for 800 passes and 799 stops the
        // transfer. Unknown room, an empty optional, lets it go on.
        if (room && *room < expected - transfer->file.size())
            stop(transfer, {Problem::noRoom, {}});
    }

    // Takes what has arrived, both on readyRead and for the rest at the end. The cap is tested
    // before the write, so the file does not grow past it: at a cap of 100 with 90 written, a
    // piece of 10 is written and one of 11 stops the transfer.
    void data(const std::shared_ptr<Transfer>& transfer) {
        if (transfer->promise.isCanceled()) {
            stop(transfer, {Problem::cancelled, {}});
            return;
        }
        const QByteArray bytes = transfer->reply->readAll();
        if (transfer->file.size() + bytes.size() > m_options.maximumBytes) {
            stop(transfer, {Problem::tooLarge, {}});
            return;
        }
        if (transfer->file.write(bytes) != bytes.size()) {
            stop(transfer, {Problem::cannotCreateFile, transfer->file.errorString()});
            return;
        }
        QMetaObject::invokeMethod(
            m_downloader, [downloader = m_downloader, id = transfer->id] { downloader->restartIdle(id); });
    }

    void finished(const std::shared_ptr<Transfer>& transfer) {
        QNetworkReply* reply = transfer->reply;
        reply->deleteLater();
        // The rest is taken before the reason is read, because data() may itself stop the
        // transfer.
        if (reply->bytesAvailable() > 0)
            data(transfer);
        std::optional<Failure> stopped;
        {
            std::lock_guard lock(transfer->mutex);
            stopped = transfer->stoppedFor;
        }
        // Asked before the reply's own error: an aborted reply reports an error too, which would
        // hide the real reason, such as a timeout.
        if (stopped)
            return fail(transfer, *stopped);
        if (reply->error() != QNetworkReply::NoError)
            return fail(transfer, {Problem::network, reply->errorString()});
        // QFile buffers its writes, so a full disk may show itself only here.
        if (!transfer->file.flush())
            return fail(transfer, {Problem::cannotCreateFile, transfer->file.errorString()});
        const qint64 size = transfer->file.size();
        transfer->file.close();
        if (size > m_options.maximumBytes)
            return fail(transfer, {Problem::tooLarge, {}});
        // Placing the file on another volume needs its whole size there; on the same volume it
        // needs no second copy. The size is known by now even if the server announced none.
        if (transfer->destination && m_options.sameVolume && m_options.room &&
            !m_options.sameVolume(transfer->file.fileName(), *transfer->destination)) {
            const auto room = m_options.room(*transfer->destination);
            if (room && *room < size)
                return fail(transfer, {Problem::noRoom, {}});
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        complete(transfer,
                 Download{transfer->file.fileName(), status.toInt(),
                          reply->header(QNetworkRequest::ContentTypeHeader).toString(), reply->url()});
    }

    void fail(const std::shared_ptr<Transfer>& transfer, const Failure& failure) {
        transfer->file.remove();
        complete(transfer, std::unexpected(failure));
    }

    // Ends the promise and then has the downloader drop the Watch, and with it the timers and the
    // watcher. To be reached once for a transfer.
    void complete(const std::shared_ptr<Transfer>& transfer, Result result) {
        transfer->promise.addResult(std::move(result));
        transfer->promise.finish();
        QMetaObject::invokeMethod(m_downloader,
                                  [downloader = m_downloader, id = transfer->id] { downloader->end(id); });
    }

    Options m_options;
    FileDownloader* m_downloader;
    QNetworkAccessManager* m_manager = nullptr;
};

QString FileDownloader::description(const Failure& failure) {
    switch (failure.problem) {
    case Problem::tooLarge:
        //: Files: why a dropped link was not downloaded
        return tr("It is larger than 2 GB.");
    case Problem::noRoom:
        //: Files: why a dropped link was not downloaded
        return tr("There is not enough room on the disk.");
    case Problem::timedOut:
        //: Files: why a dropped link was not downloaded
        return tr("The server stopped answering.");
    case Problem::badServerResponse:
        //: Files: why a dropped link was not downloaded; the value is the HTTP status code
        return tr("The server answered with status %1.").arg(failure.text);
    case Problem::cancelled:
        //: Files: why a dropped link was not downloaded
        return tr("The download was stopped.");
    case Problem::network:
    case Problem::cannotCreateFile:
        return failure.text;
    }
    return {};
}

FileDownloader::Options FileDownloader::defaultOptions() {
    Options options;
    const auto volumes = std::make_shared<LocalVolumeFacts>();
    options.room = [volumes](const QString& path) { return volumes->availableBytes(path); };
    options.sameVolume = [volumes](const QString& a, const QString& b) {
        // A device that cannot be told counts as another volume, so the room is checked rather
        // than assumed.
        const auto first = volumes->device(a);
        return first && first == volumes->device(b);
    };
    return options;
}

FileDownloader::FileDownloader(Clock& clock, const QString& temporaryFolder, Options options, QObject* parent)
    : QObject(parent), m_clock(clock), m_temporaryFolder(temporaryFolder), m_options(std::move(options)),
      m_thread(std::make_unique<QThread>()) {
    m_thread->setObjectName(QStringLiteral("downloads"));
    // Made without a parent, since an object with a parent cannot move to another thread. It has
    // its own copy of the options, whose functions are therefore called on the network thread.
    m_network = new Network(m_options, this);
    m_network->moveToThread(m_thread.get());
    connect(m_thread.get(), &QThread::finished, m_network, &QObject::deleteLater);
    m_thread->start();
}

FileDownloader::~FileDownloader() {
    // The network object holds a plain pointer to this downloader, so the thread must have ended
    // before the members go.
    m_thread->quit();
    m_thread->wait();
}

QFuture<FileDownloader::Result> FileDownloader::download(const QUrl& url,
                                                         const std::optional<QString>& destination) {
    auto transfer = std::make_shared<Transfer>();
    transfer->id = ++m_lastID;
    transfer->url = url;
    transfer->destination = destination;
    transfer->promise.start();
    QFuture<Result> future = transfer->promise.future();

    // References into a std::map survive other insertions, so this one stays good below. The entry
    // has to exist before restartIdle(), which looks it up by id.
    Watch& watch = m_watches[transfer->id];
    watch.transfer = transfer;
    // Set once for the whole transfer, while data() keeps pushing the idle timer back. By default
    // that is 300 seconds in all and 30 without bytes.
    watch.total =
        m_clock.schedule(m_options.totalSeconds, false, 0, [this, id = transfer->id] { timedOut(id); });
    restartIdle(transfer->id);
    watch.watcher = std::make_unique<QFutureWatcher<Result>>();
    // Connected before setFuture(), so that no cancellation slips by.
    connect(watch.watcher.get(), &QFutureWatcherBase::canceled, this, [this, id = transfer->id] {
        stop(id, {Problem::cancelled, {}});
    });
    watch.watcher->setFuture(future);

    // Posted calls run in order, so a stop() posted later finds the transfer started.
    QMetaObject::invokeMethod(m_network, [network = m_network, transfer, folder = m_temporaryFolder] {
        network->start(transfer, folder);
    });
    return future;
}

void FileDownloader::restartIdle(quint64 id) {
    const auto watch = m_watches.find(id);
    // A lookup, not operator[], which would bring back a Watch that end() has erased.
    if (watch != m_watches.end())
        watch->second.idle = m_clock.schedule(m_options.idleSeconds, false, 0, [this, id] { timedOut(id); });
}

void FileDownloader::timedOut(quint64 id) {
    stop(id, {Problem::timedOut, {}});
}

void FileDownloader::stop(quint64 id, const Failure& why) {
    const auto watch = m_watches.find(id);
    if (watch == m_watches.end())
        return;
    if (const auto transfer = watch->second.transfer.lock())
        QMetaObject::invokeMethod(m_network,
                                  [network = m_network, transfer, why] { network->stop(transfer, why); });
}

void FileDownloader::end(quint64 id) {
    m_watches.erase(id);
}

} // namespace brindlet
