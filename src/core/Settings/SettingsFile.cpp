#include "core/Settings/SettingsFile.h"

#include "core/Log.h"
#include "core/Storage/DataRoot.h"
#include "core/Storage/MoveWithoutReplacing.h"
#include "core/Storage/RegularFile.h"
#include "core/Storage/UnfinishedSaves.h"
#include "core/Storage/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace brindlet {

namespace {

using namespace std::chrono_literals;

// A file that cannot be read this soon after it changed may still be in the middle of another
// program's write in place (truncated, then written piece by piece).
constexpr auto recentChange = 2s;
// Unchanged this long, and no program has it open for writing: the write is over.
constexpr auto quietAfterClose = 200ms;
// Where the file system cannot say who has the file open.
constexpr auto quietUnknown = 1s;
constexpr auto longestSettle = 10s;
// Another program that keeps replacing the file during every save.
constexpr int mostSaveAttempts = 100;

// Whether another program has the file open for writing: the system refuses a read lease then.
// None where the file system keeps no leases.
std::optional<bool> openForWriting(const QString& path) {
    const FileDescriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    // A program opening it for writing while the lease is held waits only until it is let go
    // below; the notice it sends us is a signal nothing acts on.
    if (!file.isOpen() || ::fcntl(file.get(), F_SETSIG, SIGURG) != 0)
        return std::nullopt;
    if (::fcntl(file.get(), F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(file.get(), F_SETLEASE, F_UNLCK);
        return false;
    }
    return errno == EAGAIN ? std::optional<bool>(true) : std::nullopt;
}

bool changedJustNow(const QString& path) {
    const std::optional<WholeFile::Identity> identity = WholeFile::identity(path);
    if (!identity)
        return false;
    const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    return std::chrono::nanoseconds(now - identity->modifiedNanoseconds) < recentChange;
}

// Until no program has the file open for writing and it has stopped changing; never longer than
// longestSettle, so that a program holding it open for good does not stop every save.
void waitUntilSettled(const QString& path) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + longestSettle;
    std::optional<WholeFile::Identity> last = WholeFile::identity(path);
    Clock::time_point quietSince = Clock::now();
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
        if (const std::optional<WholeFile::Identity> now = WholeFile::identity(path); now != last) {
            last = now;
            quietSince = Clock::now();
            continue;
        }
        const std::optional<bool> writing = openForWriting(path);
        if (writing == true) {
            quietSince = Clock::now();
            continue;
        }
        if (Clock::now() - quietSince >= (writing.has_value() ? quietAfterClose : quietUnknown))
            return;
    }
}

} // namespace

QString SettingsFile::Error::description() const {
    switch (kind) {
    case Kind::Encoding:
        //: Why the settings were not saved
        return QCoreApplication::translate(
            "SettingsFile", "The settings could not be saved because a value cannot be written as text.");
    case Kind::Folder:
        //: Why the settings were not saved, then the system's reason
        return QCoreApplication::translate("SettingsFile", "The settings folder could not be made: %1")
            .arg(reason);
    case Kind::Write:
        //: Why the settings were not saved, then the system's reason
        return QCoreApplication::translate("SettingsFile", "The settings file could not be written: %1")
            .arg(reason);
    case Kind::KeepAside:
        break;
    }
    //: Why the settings were not saved, then the system's reason
    return QCoreApplication::translate(
               "SettingsFile",
               "A setting that could not be used could not be kept aside, so settings are not saved: %1")
        .arg(reason);
}

const char* SettingsFile::Error::name() const {
    switch (kind) {
    case Kind::Encoding:
        return "SettingsFile::Error::Encoding";
    case Kind::Folder:
        return "SettingsFile::Error::Folder";
    case Kind::Write:
        return "SettingsFile::Error::Write";
    case Kind::KeepAside:
        return "SettingsFile::Error::KeepAside";
    }
    return "SettingsFile::Error";
}

QString SettingsFile::Error::logSummary() const {
    return brindlet::logSummary(QString::fromLatin1(name()), description());
}

SettingsFile::SettingsFile(const QString& folder, Now now)
    : m_folder(QDir::cleanPath(folder)),
      m_now(now ? std::move(now) : Now([] { return QDateTime::currentDateTimeUtc(); })) {}

SettingsFile::~SettingsFile() = default;

QString SettingsFile::path() const {
    return QDir(m_folder).filePath(QString::fromLatin1(fileName));
}

QFuture<bool> SettingsFile::isWritable() {
    return m_worker.run([this] { return m_writable; });
}

QFuture<SettingsFile::LoadResult> SettingsFile::load() {
    return m_worker.run([this] { return loadNow(); });
}

QFuture<SettingsFile::Result> SettingsFile::save(const SettingsDocument& document,
                                                 const SettingsDocument::Values& keepAside) {
    return m_worker.run([this, document, keepAside] { return saveNow(document, keepAside).result; });
}

QFuture<SettingsFile::Saved> SettingsFile::saveChanges(const SettingsDocument& document,
                                                       const SettingsDocument::Values& since,
                                                       const SettingsDocument::Values& keepAside) {
    return m_worker.run([this, document, since, keepAside] {
        if (!m_writable)
            return Saved{};
        if (const std::optional<QString> problem = makeFolder())
            return Saved{std::unexpected(Error{Error::Kind::Folder, *problem}), std::nullopt};
        if (!keepAside.isEmpty()) {
            if (Result kept = keepAsideNow(keepAside); !kept)
                return Saved{kept, std::nullopt};
        }
        Saved saved = saveChangesNow(document, since);
        saved.setAside = std::exchange(m_setAside, std::nullopt);
        return saved;
    });
}

QFuture<std::optional<SettingsDocument>> SettingsFile::readChange() {
    return m_worker.run([this]() -> std::optional<SettingsDocument> {
        if (!m_writable)
            return std::nullopt;
        const std::expected<QByteArray, RegularFile::Failure> bytes =
            RegularFile::read(path(), SettingsDocument::maximumSize);
        if (!bytes)
            return std::nullopt;
        std::expected<SettingsDocument, SettingsDocument::DecodeError> document =
            SettingsDocument::decode(*bytes);
        if (!document || document->values == m_known)
            return std::nullopt;
        qCInfo(Log::settings(), "Settings file changed by another program; taking its values in");
        m_known = document->values;
        return std::move(*document);
    });
}

std::expected<SettingsDocument, SettingsFile::Unusable> SettingsFile::readOnce(const QString& from) {
    const std::expected<QByteArray, RegularFile::Failure> bytes =
        RegularFile::read(from, SettingsDocument::maximumSize);
    if (!bytes) {
        switch (bytes.error().problem) {
        case RegularFile::Problem::TooLarge:
            return std::unexpected(Unusable{Damage::TooLarge, QString(), bytes.error().size});
        case RegularFile::Problem::NotRegular:
            //: Why the settings file could not be read
            return std::unexpected(Unusable{
                Damage::Unreadable, QCoreApplication::translate("SettingsFile", "not a regular file")});
        case RegularFile::Problem::Unreadable:
            break;
        }
        return std::unexpected(Unusable{Damage::Unreadable, bytes.error().reason});
    }
    std::expected<SettingsDocument, SettingsDocument::DecodeError> document =
        SettingsDocument::decode(*bytes);
    if (!document)
        return std::unexpected(Unusable{Damage::NotSettings, SettingsDocument::text(document.error())});
    return std::move(*document);
}

// Another program writing the file in place leaves it cut short for a while: a file that cannot
// be used right after it changed, or while a program has it open for writing, is read again
// once it has settled, before it counts as damaged.
std::expected<SettingsDocument, SettingsFile::Unusable> SettingsFile::readSettled(const QString& from) {
    std::expected<SettingsDocument, Unusable> read = readOnce(from);
    if (read || read.error().damage != Damage::NotSettings ||
        !(changedJustNow(from) || openForWriting(from) == true))
        return read;
    qCInfo(Log::settings(), "Settings file unusable right after a change; reading it again once written");
    waitUntilSettled(from);
    return readOnce(from);
}

// The file at `from` for a save to keep; a file that cannot be used is set aside.
std::optional<SettingsDocument> SettingsFile::readNow(const QString& from) {
    std::expected<SettingsDocument, Unusable> read = readSettled(from);
    if (!read) {
        m_setAside = setAside(read.error(), from);
        return std::nullopt;
    }
    return std::move(*read);
}

// Another program may write the file at any moment, by a rename or in place. The new file is
// swapped in, so the version it replaced is known for certain: when that is not the one read, it
// goes straight back and the save reads and merges again. That other program may have read ours
// in the moment it was in place and may write what it built on it, without its own last change:
// so what the version that came out changed goes into every later attempt of the save too.
SettingsFile::Saved SettingsFile::saveChangesNow(const SettingsDocument& document,
                                                 const SettingsDocument::Values& since) {
    // Each version another program wrote that a save displaced, with the version it was read over.
    QList<std::pair<SettingsDocument::Values, SettingsDocument::Values>> displaced;
    for (int attempt = 0; attempt < mostSaveAttempts; ++attempt) {
        const std::optional<WholeFile::Identity> before = WholeFile::identity(path());
        const std::optional<SettingsDocument> onDisk = before ? readNow(path()) : std::nullopt;
        if (!m_writable)
            return {};
        const std::optional<WholeFile::Identity> seen = WholeFile::identity(path());
        // Changed while it was read (or set aside and made anew): read again.
        if (seen != before && (onDisk || seen))
            continue;
        SettingsDocument::Values values = document.values;
        if (onDisk) {
            SettingsDocument::Values read = onDisk->values;
            for (const auto& [theirs, over] : std::as_const(displaced))
                read = SettingsDocument::overlaidWhereUnchanged(read, theirs, over);
            values = SettingsDocument::overlaid(read, document.values, since);
        }
        const QByteArray bytes = SettingsDocument(values).encoded();
        if (bytes.isEmpty())
            return {std::unexpected(Error{Error::Kind::Encoding, QString()}), std::nullopt};
        // Only the user reads their settings, like everything else in the data folder.
        const auto swapped =
            WholeFile::swapIfUnchanged(path(), bytes, seen, SettingsDocument::maximumSize, S_IRUSR | S_IWUSR);
        if (!swapped && swapped.error().value() == EAGAIN)
            continue;
        if (!swapped)
            return {std::unexpected(Error{Error::Kind::Write, WholeFile::description(swapped.error())}),
                    std::nullopt};
        if (*swapped) {
            qCInfo(Log::settings(), "Settings file changed by another program during a save; merging again");
            // One written in place and cut short has nothing to merge yet; it is read again anyway.
            if ((*swapped)->bytes && onDisk) {
                if (const auto theirs = SettingsDocument::decode(*(*swapped)->bytes))
                    displaced.append({theirs->values, onDisk->values});
            }
            continue;
        }
        m_known = values;
        return {{}, values};
    }
    //: Why the settings were not saved
    return {std::unexpected(
                Error{Error::Kind::Write,
                      QCoreApplication::translate(
                          "SettingsFile", "another program kept changing the file while it was saved")}),
            std::nullopt};
}

QFuture<SettingsFile::Result> SettingsFile::writeRaw(const QByteArray& bytes) {
    return m_worker.run([this, bytes]() -> Result {
        if (!m_writable)
            return {};
        if (const std::optional<QString> problem = makeFolder())
            return std::unexpected(Error{Error::Kind::Folder, *problem});
        return writeNow(bytes);
    });
}

std::optional<QString> SettingsFile::makeFolder() const {
    if (const std::expected<void, std::error_code> made = DataRoot::makePrivateFolder(m_folder); !made)
        return QString::fromLocal8Bit(made.error().message());
    return std::nullopt;
}

SettingsFile::LoadResult SettingsFile::loadNow() {
    if (const std::optional<QString> problem = makeFolder()) {
        m_writable = false;
        return {{},
                std::nullopt,
                QCoreApplication::translate("SettingsFile", "Settings folder unavailable: ") + *problem};
    }
    removeUnfinishedSaves(m_folder, QString::fromLatin1(fileName));
    struct stat status {};
    if (::lstat(QFile::encodeName(path()).constData(), &status) != 0 && errno == ENOENT)
        return {};

    std::expected<SettingsDocument, Unusable> document = readSettled(path());
    if (!document)
        return setAside(document.error(), path());
    m_known = document->values;
    return {std::move(*document), std::nullopt, std::nullopt};
}

QString SettingsFile::stamp() const {
    return m_now().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

QString SettingsFile::problemText(Damage damage, bool setAside, const QString& reason, qint64 size) {
    switch (damage) {
    case Damage::TooLarge:
        if (setAside) {
            //: Why the settings file was not used
            return QCoreApplication::translate("SettingsFile", "too large (%1 bytes)").arg(size);
        }
        //: Why the settings file was not used
        return QCoreApplication::translate(
                   "SettingsFile", "too large (%1 bytes); could not be set aside, so settings are not saved")
            .arg(size);
    case Damage::Unreadable:
        if (setAside) {
            //: Why the settings file was not used, then the system's reason
            return QCoreApplication::translate("SettingsFile", "unreadable: %1").arg(reason);
        }
        //: Why the settings file was not used, then the system's reason
        return QCoreApplication::translate(
                   "SettingsFile", "unreadable: %1; could not be set aside, so settings are not saved")
            .arg(reason);
    case Damage::NotSettings:
        break;
    }
    if (setAside) {
        //: Why the settings file was not used, then a technical reason
        return QCoreApplication::translate("SettingsFile", "not a settings file (%1)").arg(reason);
    }
    //: Why the settings file was not used, then a technical reason
    return QCoreApplication::translate(
               "SettingsFile", "not a settings file (%1); could not be set aside, so settings are not saved")
        .arg(reason);
}

SettingsFile::LoadResult SettingsFile::setAside(const Unusable& unusable, const QString& from) {
    const auto& [damage, reason, size] = unusable;
    const QString target = QDir(m_folder).filePath(QStringLiteral("settings.damaged-%1.json").arg(stamp()));
    const bool moved = !moveWithoutReplacing(from, target).has_value();
    const QString logReason = damage == Damage::TooLarge ? QStringLiteral("too large (%1 bytes)").arg(size)
                              : damage == Damage::Unreadable ? QStringLiteral("unreadable")
                                                             : QStringLiteral("not a settings file");
    if (moved) {
        qCCritical(Log::settings(), "Settings file set aside: %s", qUtf8Printable(logReason));
        return {{}, target, problemText(damage, true, reason, size)};
    }
    m_writable = false;
    qCCritical(Log::settings(), "Settings file %s and could not be set aside; not writing",
               qUtf8Printable(logReason));
    return {{}, std::nullopt, problemText(damage, false, reason, size)};
}

SettingsFile::Saved SettingsFile::saveNow(const SettingsDocument& document,
                                          const SettingsDocument::Values& keepAside) {
    // A file set aside that could not be moved is not written over.
    if (!m_writable)
        return {};
    const QByteArray bytes = document.encoded();
    if (bytes.isEmpty())
        return {std::unexpected(Error{Error::Kind::Encoding, QString()}), std::nullopt};
    if (const std::optional<QString> problem = makeFolder())
        return {std::unexpected(Error{Error::Kind::Folder, *problem}), std::nullopt};
    if (!keepAside.isEmpty()) {
        if (Result kept = keepAsideNow(keepAside); !kept)
            return {kept, std::nullopt};
    }
    Result written = writeNow(bytes);
    if (!written)
        return {written, std::nullopt};
    m_known = document.values;
    return {written, document.values};
}

SettingsFile::Result SettingsFile::writeNow(const QByteArray& bytes) {
    // Only the user reads their settings, like everything else in the data folder.
    if (const auto written = WholeFile::write(path(), bytes, S_IRUSR | S_IWUSR); !written)
        return std::unexpected(Error{Error::Kind::Write, WholeFile::description(written.error())});
    return {};
}

// Each keeping gets a file of its own, never written over: a time-stamped name, numbered when
// the second is taken. The file is itself a settings document, so it can be read back.
SettingsFile::Result SettingsFile::keepAsideNow(const SettingsDocument::Values& values) {
    const QByteArray bytes = SettingsDocument(values).encoded();
    if (bytes.isEmpty())
        return std::unexpected(
            Error{Error::Kind::KeepAside,
                  QCoreApplication::translate("SettingsFile", "a value cannot be written as text")});
    const QString base = QStringLiteral("settings.refused-%1").arg(stamp());
    QString failure;
    for (int number = 1; number <= 100; ++number) {
        const QString name =
            number == 1 ? base + QStringLiteral(".json") : QStringLiteral("%1-%2.json").arg(base).arg(number);
        QFile file(QDir(m_folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            failure = file.errorString();
            if (file.exists())
                continue;
            break;
        }
        if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
            failure = file.errorString();
            file.close();
            file.remove();
            break;
        }
        file.close();
        qCWarning(Log::settings(), "Kept %lld refused setting(s) aside in %s: %s",
                  static_cast<long long>(values.size()), qUtf8Printable(name),
                  qUtf8Printable(QStringList(values.keys()).join(QStringLiteral(", "))));
        return {};
    }
    qCCritical(Log::settings(), "Could not keep refused settings aside: %s", qUtf8Printable(failure));
    return std::unexpected(Error{Error::Kind::KeepAside, failure});
}

} // namespace brindlet
