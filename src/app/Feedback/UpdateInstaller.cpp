/*
 * Updates a self-contained copy by downloading an archive into a temporary folder beside the
 * prefix, proving and unpacking it there, then exchanging the two directories. install() runs on
 * the main thread and hands the file to SecureDownload, whose callback starts installArchive() on
 * a worker. That static function works on its arguments alone and returns its result to finish(),
 * which removes the temporary folder before telling the caller. The exchange is the last step that
 * can fail, so an earlier failure leaves the installed files as they were.
 */
#include "app/Feedback/UpdateInstaller.h"

#include "app/Feedback/ArchiveListing.h"
#include "app/Feedback/SecureDownload.h"
#include "core/Continuation.h"
#include "core/Log.h"
#include "core/Release/Appcast.h"
#include "platform/Update/DirectoryExchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStorageInfo>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <unistd.h>

namespace brindlet {
namespace {

// Limits each run of tar, so listing and unpacking get 300 seconds apiece.
constexpr int tarSeconds = 300;

std::expected<QByteArray, QString> runTar(const QStringList& arguments) {
    QProcess tar;
    tar.setProgram(QStringLiteral("tar"));
    // The listing's layout must not change with the user's language.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    tar.setProcessEnvironment(environment);
    tar.setArguments(arguments);
    tar.start(QIODevice::ReadOnly);
    // The wait also fails when tar could not be started; the message then has no detail after it.
    // A run past its time is killed and waited for before returning.
    if (!tar.waitForFinished(tarSeconds * 1000) || tar.exitStatus() != QProcess::NormalExit ||
        tar.exitCode() != 0) {
        const QString detail = QString::fromLocal8Bit(tar.readAllStandardError()).trimmed();
        tar.kill();
        tar.waitForFinished();
        return std::unexpected(UpdateInstaller::tr("The update could not be unpacked.") +
                               (detail.isEmpty() ? QString() : u' ' + detail));
    }
    return tar.readAllStandardOutput();
}

// Whether the disk of the folder has less than `bytes` free.
bool lacksRoom(const QString& folder, qint64 bytes) {
    // A disk that can't be queried counts as having room: the download is tried and a failed write
    // decides.
    const QStorageInfo volume(folder);
    return volume.isValid() && volume.bytesAvailable() < bytes;
}

QString diskFull(qint64 bytes) {
    //: Why an update was not installed; then the size of the download, such as "12.4 MB"
    return UpdateInstaller::tr("The disk is full: the update needs %1 of free space.")
        .arg(QLocale().formattedDataSize(bytes));
}

} // namespace

// Works on the real path, with links resolved: a program in /home/me/app/bin gives /home/me/app,
// while one in /usr/local/bin gives /usr/local and is refused. A folder that doesn't exist gives
// an empty path, and so nothing.
std::optional<QString> UpdateInstaller::selfContainedPrefix(const QString& executableFolder) {
    const QString prefix = QFileInfo(executableFolder + QStringLiteral("/..")).canonicalFilePath();
    if (prefix.isEmpty() || prefix == u"/usr" || prefix.startsWith(u"/usr/"))
        return std::nullopt;
    const QFileInfo info(prefix);
    // The parent must be writable too, because install() creates its work folder there.
    const QFileInfo parent(QFileInfo(prefix).absolutePath());
    if (!QFileInfo(prefix + u'/' + QString::fromLatin1(marker)).isFile() || info.ownerId() != ::getuid() ||
        !info.isWritable() || !parent.isWritable())
        return std::nullopt;
    return prefix;
}

UpdateInstaller::UpdateInstaller(QNetworkAccessManager& network, Clock& clock, QString prefix,
                                 QString publicKey)
    : m_network(network), m_clock(clock), m_prefix(std::move(prefix)), m_publicKey(std::move(publicKey)) {}

UpdateInstaller::~UpdateInstaller() = default;

// Call it only while isBusy() is false, since it replaces the work folder, archive and download
// held in the members. Refusals found before the download starts call `done` before this returns;
// later results come from the event loop.
void UpdateInstaller::install(const AppcastItem& item, std::function<void(Result)> done) {
    if (item.length <= 0 || item.length > maximumArchive) {
        done(std::unexpected(tr("The update's size is not one Brindlet accepts.")));
        return;
    }
    // Beside the prefix, so that the swap stays on one file system; QTemporaryDir makes it 0700.
    m_work = std::make_unique<QTemporaryDir>(QFileInfo(m_prefix).absolutePath() +
                                             QStringLiteral("/.brindlet-update-XXXXXX"));
    m_archive = std::make_unique<QFile>(m_work->filePath(QStringLiteral("archive.tar.gz")));
    if (m_work->isValid() && lacksRoom(m_work->path(), item.length)) {
        finish(std::unexpected(diskFull(item.length)), done);
        return;
    }
    // Unbuffered: a write the disk refuses fails at once, not in a close nobody checks.
    if (!m_work->isValid() ||
        !m_archive->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        done(std::unexpected(tr("The update could not be stored next to Brindlet.")));
        return;
    }
    // The feed's length is also the download's limit, so a longer body stops early. A shorter one
    // is caught by the size check in installArchive().
    m_download = std::make_unique<SecureDownload>(
        m_network, m_clock, QUrl(item.url), item.length, m_archive.get(),
        [this, item, done](SecureDownload::Result result) {
            // This callback runs inside a method of the download itself, so deletion waits for the
            // event loop. Releasing the pointer already ends the download's part in isBusy().
            m_download.release()->deleteLater();
            // Error and size are read before close(), which can clear the error.
            const bool storeFailed = m_archive->error() != QFileDevice::NoError;
            const qint64 stored = m_archive->size();
            m_archive->close();
            if (!result) {
                // Blames the disk only when a write failed and the rest would not fit: with 20 of
                // 50 MB stored, that means under 30 MB free. The message still names all 50, since
                // finish() discards the part already stored.
                const bool full = storeFailed && lacksRoom(m_work->path(), item.length - stored);
                finish(std::unexpected(full ? diskFull(item.length) : result.error()), done);
                return;
            }
            // Checking and unpacking take seconds: off the main thread.
            m_unpacking = true;
            // The arguments are copied for the worker, which therefore never reads this object's
            // members.
            continueOn(QtConcurrent::run(&UpdateInstaller::installArchive, m_archive->fileName(), item,
                                         m_publicKey, m_prefix, m_work->path()),
                       this, [this, done](Result installed) { finish(installed, done); });
        });
}

// Closes the archive before its folder is removed, along with whatever the swap left in it. The
// state is cleared before `done`, so isBusy() is already false there and a new install may begin.
void UpdateInstaller::finish(const Result& result, const std::function<void(Result)>& done) {
    m_unpacking = false;
    m_archive.reset();
    m_work.reset();
    done(result);
}

UpdateInstaller::Result UpdateInstaller::installArchive(const QString& archive, const AppcastItem& item,
                                                        const QString& publicKey, const QString& prefix,
                                                        const QString& work) {
    QFile file(archive);
    // Both limits are checked here again because this function can be called without install().
    // One byte more or less than the feed's length is refused.
    if (!file.open(QIODevice::ReadOnly) || file.size() != item.length || file.size() > maximumArchive)
        return std::unexpected(tr("The download is not the size the feed gives."));
    // Mapping lets the signature cover the whole file without loading up to 512 MB into a buffer.
    // A failed mapping counts as unsigned.
    uchar* mapped = file.map(0, file.size());
    const bool signedByUs =
        mapped &&
        Appcast::signatureIsValid(
            item.edSignature, QByteArrayView(reinterpret_cast<const char*>(mapped), file.size()), publicKey);
    if (mapped)
        file.unmap(mapped);
    if (!signedByUs)
        return std::unexpected(tr("The download does not carry Brindlet's signature."));

    // tar first sees the archive after the signature holds, and extracts nothing until the listing
    // has passed.
    const auto listing = runTar(ArchiveListing::listArguments(archive));
    if (!listing)
        return std::unexpected(listing.error());
    if (const auto checked = ArchiveListing::check(*listing); !checked)
        return std::unexpected(checked.error());

    const QString tree = work + QStringLiteral("/tree");
    // mkdir fails if the folder exists, so unpacking starts in an empty one.
    if (!QDir().mkdir(tree, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return std::unexpected(tr("The update could not be stored next to Brindlet."));
    const auto unpacked =
        runTar({QStringLiteral("--extract"), QStringLiteral("--gzip"), QStringLiteral("--no-same-owner"),
                QStringLiteral("--file"), archive, QStringLiteral("--directory"), tree});
    if (!unpacked)
        return std::unexpected(unpacked.error());
    const QFileInfo program(tree + u'/' + QString::fromLatin1(executable));
    // isFile() follows links, so a link in the program's place needs its own test. The marker is
    // required because without it selfContainedPrefix() would not recognise the new copy at its
    // next update.
    if (!program.isFile() || program.isSymLink() || !program.isExecutable() ||
        !QFileInfo(tree + u'/' + QString::fromLatin1(marker)).isFile())
        return std::unexpected(tr("The update is not a self-contained copy of Brindlet."));
    // The folder takes the prefix's permissions, since it takes its place.
    QFile::setPermissions(tree, QFileInfo(prefix).permissions());
    if (const auto swapped = DirectoryExchange::exchange(tree, prefix); !swapped)
        return std::unexpected(tr("The new version could not be put in place: %1").arg(swapped.error()));
    qCInfo(Log::app(), "Installed build %s into %s", qUtf8Printable(item.version), qUtf8Printable(prefix));
    return {};
}

} // namespace brindlet
