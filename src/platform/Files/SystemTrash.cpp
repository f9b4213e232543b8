/*
 * Moves items into the Trash of the volume they lie on, and drops their records when they leave
 * it. `moveToTrash` picks the home Trash or one at the volume's top, reserves a name by creating
 * its record in "info", then renames the item into "files" under that name. Folders also get a
 * line with their size in "directorysizes", which `forget` takes out together with the record.
 * `infoPath` and `holds` judge a path by its place directly inside a "files" folder. The record
 * must exist before the rename, since its exclusive creation is what settles who gets a name.
 */
#include "platform/Files/SystemTrash.h"

#include "platform/Files/ExclusiveRename.h"
#include "platform/Files/NativePath.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace brindlet {

namespace {

constexpr char recordSuffix[] = ".trashinfo";
// RFC 2396 leaves these unescaped besides letters, digits and "-_.~"; "/" separates the path.
constexpr char unescaped[] = "/!*'()";

std::error_code systemError(int value) {
    return {value, std::system_category()};
}

std::error_code lastError() {
    return systemError(errno);
}

QByteArray lastComponent(const QByteArray& path) {
    // Without a slash the index is -1 and the whole path is the name; a path that ends in a slash
    // gives an empty one, which `moveToTrash` refuses.
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray joined(const QByteArray& folder, const QByteArray& name) {
    return folder == "/" ? '/' + name : folder + '/' + name;
}

std::optional<QByteArray> realFolder(const QByteArray& path) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.constData(), nullptr), &std::free);
    if (!real)
        return std::nullopt;
    return QByteArray(real.get());
}

// The volume of a path that may not exist yet: that of its nearest existing folder.
std::optional<dev_t> deviceOf(QByteArray path) {
    for (;;) {
        struct stat status {};
        if (::stat(path.constData(), &status) == 0)
            return status.st_dev;
        // Only a missing part leads upwards. For a Trash at "/home/u/.local/share/Trash" that is
        // not there yet, the answer comes from "share" or the nearest folder above it, where
        // `makePath` would start creating.
        if (errno != ENOENT || path == "/" || path.isEmpty())
            return std::nullopt;
        path = NativePath::parentOf(path);
    }
}

// The folder where the volume holding this folder is mounted.
QByteArray topOf(QByteArray folder, dev_t device) {
    // The folder must be free of links, or its textual parent might not be its real one. From
    // "/media/usb/docs" on a mounted disk the walk reaches "/media/usb" and stops, as "/media" has
    // another device number.
    while (folder != "/") {
        const QByteArray up = NativePath::parentOf(folder);
        struct stat status {};
        if (::stat(up.constData(), &status) != 0 || status.st_dev != device)
            break;
        folder = up;
    }
    return folder;
}

// A folder of a Trash, made when missing; one that exists must be a real folder of this user's.
std::error_code ensureFolder(const QByteArray& path) {
    // Creating first and accepting EEXIST leaves no gap between a test and the creation. The lstat
    // after it sees a symbolic link as itself, so a link to a folder ends in ENOTDIR.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return lastError();
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return lastError();
    if (!S_ISDIR(status.st_mode))
        return systemError(ENOTDIR);
    if (status.st_uid != ::getuid())
        return systemError(EACCES);
    return {};
}

std::error_code makePath(const QByteArray& path) {
    struct stat status {};
    // stat follows links, so a data folder reached through a link is accepted here; only the Trash
    // itself goes through the stricter `ensureFolder`.
    if (::stat(path.constData(), &status) == 0)
        return {};
    if (errno != ENOENT)
        return lastError();
    const QByteArray parent = NativePath::parentOf(path);
    // "/" and "." are their own parents, which ends the recursion.
    if (parent != path)
        if (const std::error_code error = makePath(parent))
            return error;
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST ? std::error_code() : lastError();
}

std::error_code ensureHomeTrash(const QByteArray& trash) {
    if (const std::error_code error = makePath(NativePath::parentOf(trash)))
        return error;
    return ensureFolder(trash);
}

// ".Trash/<uid>" where the volume has a sticky ".Trash" that is no symbolic link, else ".Trash-<uid>".
std::expected<QByteArray, std::error_code> volumeTrash(const QByteArray& top) {
    const QByteArray user = QByteArray::number(::getuid());
    const QByteArray shared = joined(top, ".Trash");
    struct stat status {};
    if (::lstat(shared.constData(), &status) == 0 && S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX)) {
        const QByteArray own = shared + '/' + user;
        // A failure here is no error yet: the folder at the volume's top is tried next.
        if (!ensureFolder(own))
            return own;
    }
    const QByteArray own = joined(top, ".Trash-" + user);
    if (const std::error_code error = ensureFolder(own))
        return std::unexpected(error);
    return own;
}

QByteArray shortened(const QByteArray& bytes, qsizetype limit) {
    if (bytes.size() <= limit)
        return bytes;
    qsizetype cut = std::max<qsizetype>(limit, 0);
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to where one starts.
    // For "abc" and C3 A9 with a limit of 4, the cut lands on A9, moves to C3 and leaves "abc".
    // Being longer than the limit, the bytes have one to read at the first cut.
    while (cut > 0 && (uchar(bytes.at(cut)) & 0xC0) == 0x80)
        --cut;
    return bytes.left(cut);
}

// The n-th name tried in the Trash: the item's own, then with " 2", " 3" … before its extension, cut
// at a character boundary so that its record's name stays within NAME_MAX.
QByteArray trashName(const QByteArray& name, qint64 n) {
    const qsizetype limit = NAME_MAX - qsizetype(sizeof recordSuffix - 1);
    const QByteArray number = n > 1 ? ' ' + QByteArray::number(n) : QByteArray();
    // "report.txt" with 3 becomes "report 3.txt", and "a.tar.gz" with 2 becomes "a.tar 2.gz". A
    // dot in first place starts no extension: ".profile" becomes ".profile 2".
    const qsizetype dot = name.lastIndexOf('.');
    QByteArray base = dot > 0 ? name.left(dot) : name;
    QByteArray extension = dot > 0 ? name.mid(dot) : QByteArray();
    // An extension that leaves no room for a base is treated as part of the name and cut with it,
    // so the number still fits.
    if (number.size() + extension.size() >= limit) {
        base = name;
        extension.clear();
    }
    // With the limit at 245, a name of 250 letters without a dot keeps 243 of them before " 2".
    return shortened(base, limit - number.size() - extension.size()) + number + extension;
}

// The highest number among the records of `name`'s Trash names, 1 when only the name itself is
// taken: one pass over the records instead of one try per taken number.
qint64 highestNumber(const QByteArray& info, const QByteArray& name) {
    qint64 highest = 1;
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(info.constData()), ::closedir);
    // An unreadable folder gives 1, and the caller then counts up from 2 by trying.
    if (!folder)
        return highest;
    const qsizetype suffix = qsizetype(sizeof recordSuffix - 1);
    while (const dirent* entry = ::readdir(folder.get())) {
        const QByteArray record(entry->d_name);
        if (!record.endsWith(recordSuffix))
            continue;
        const QByteArray candidate = record.chopped(suffix);
        // "<base> <n><extension>": the number is the last run of digits after a space.
        for (qsizetype space = candidate.lastIndexOf(' '); space > 0;
             space = candidate.lastIndexOf(' ', space - 1)) {
            // Spaces are tried from the right because an extension may hold some. For "a.b c" the
            // candidate "a 2.b c" has no digits after its last space, and the one before gives 2.
            // The loop stops at index 0, since a search from -1 would begin at the end again.
            qsizetype end = space + 1;
            while (end < candidate.size() && std::isdigit(uchar(candidate.at(end))))
                ++end;
            bool ok = false;
            const qint64 n = candidate.mid(space + 1, end - space - 1).toLongLong(&ok);
            // Building the name again from the number proves that the record belongs to this
            // series: "report 07.txt" reads as 7, but 7 makes "report 7.txt". The upper bound
            // leaves the caller room to add 1 without overflow.
            if (ok && n > highest && n < (qint64(1) << 62) && trashName(name, n) == candidate) {
                highest = n;
                break;
            }
        }
    }
    return highest;
}

QByteArray record(const QByteArray& path) {
    const QByteArray date =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toLatin1();
    // Encoding the path keeps the record one line per key, as a line break in a name becomes %0A.
    return "[Trash Info]\nPath=" + path.toPercentEncoding(unescaped) + "\nDeletionDate=" + date + '\n';
}

std::error_code writeAll(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        // A write may take only part of the bytes, so the rest is offered again; an interrupted
        // call is simply repeated.
        const ssize_t put = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (put >= 0)
            done += put;
        else if (errno != EINTR)
            return lastError();
    }
    return {};
}

// Space the tree takes on disk, as `du -B1` counts it.
qint64 diskUsage(const QByteArray& path) {
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return 0;
    qint64 total = qint64(status.st_blocks) * 512;
    // lstat makes a symbolic link count as itself, so the walk never leaves the tree through one.
    // Entries that cannot be read add nothing, which makes the result a lower figure rather than
    // an error.
    if (!S_ISDIR(status.st_mode))
        return total;
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.constData()), ::closedir);
    if (!folder)
        return total;
    while (const dirent* entry = ::readdir(folder.get())) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            total += diskUsage(path + '/' + name);
    }
    return total;
}

// Both our workers may write one Trash's "directorysizes" at once.
std::mutex sizesMutex;

// Rewrites "directorysizes" without the folder's line and with the new one when given, aside first
// and renamed over it, as other programs read and write it too.
void enterSize(const QByteArray& trash, const QByteArray& name, const QByteArray& line) {
    const std::lock_guard guard(sizesMutex);
    const QByteArray path = trash + "/directorysizes";
    const QByteArray encoded = name.toPercentEncoding(unescaped);
    QByteArray kept;
    bool found = false;
    QFile current(QFile::decodeName(path));
    if (current.open(QIODevice::ReadOnly)) {
        for (const QByteArray& entry : current.readAll().split('\n')) {
            if (entry.isEmpty())
                continue;
            const qsizetype first = entry.indexOf(' ');
            const qsizetype second = first < 0 ? -1 : entry.indexOf(' ', first + 1);
            // A line reads "8192 90 my%20docs": size, time, name. The encoded name holds no space,
            // so everything after the second one is compared.
            if (second >= 0 && entry.mid(second + 1) == encoded) {
                found = true;
                continue;
            }
            kept += entry + '\n';
        }
    }
    // With no line to drop or add, the file stays untouched; this is the usual end when `forget`
    // is called for a plain file.
    if (!found && line.isEmpty())
        return;
    kept += line;
    QByteArray aside = path + ".XXXXXX";
    // mkstemp writes the name it chose into `aside`, which the rename and the unlink below then
    // use. Lying in the same folder, the new file replaces the old one in a single step, and
    // readers see either the old contents or the new.
    const int fd = ::mkstemp(aside.data());
    if (fd < 0)
        return;
    const bool written = !writeAll(fd, kept);
    // The rename happens only after a complete write and a successful close. Otherwise the file
    // set aside goes and the old sizes stay.
    if (::close(fd) != 0 || !written || ::rename(aside.constData(), path.constData()) != 0)
        ::unlink(aside.constData());
}

void enterFolder(const QByteArray& trash, const QByteArray& name, const QByteArray& info) {
    struct stat status {};
    // The line carries the modification time of the record, which ties the size to this particular
    // trashing. Both the record and the moved folder must therefore be in place before this call.
    if (::stat(info.constData(), &status) != 0)
        return;
    const QByteArray line = QByteArray::number(diskUsage(trash + "/files/" + name)) + ' ' +
                            QByteArray::number(qint64(status.st_mtime)) + ' ' +
                            name.toPercentEncoding(unescaped) + '\n';
    enterSize(trash, name, line);
}

} // namespace

SystemTrash::SystemTrash(const QString& homeTrash, FileCoordination& coordination)
    : m_homeTrash(homeTrash), m_coordination(coordination) {}

QString SystemTrash::homeTrash() const {
    // Both ways the path is cleaned, because `holds` compares it as text.
    if (!m_homeTrash.isEmpty())
        return QDir::cleanPath(m_homeTrash);
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Trash"));
}

std::expected<QString, std::error_code> SystemTrash::moveToTrash(const QString& path) {
    // Cleaning drops a trailing slash, so "dir/" has the name "dir", and a link written with one
    // is moved itself instead of being followed.
    const auto native = NativePath::encode(QDir::cleanPath(path));
    if (!native)
        return std::unexpected(native.error());
    const QByteArray name = lastComponent(*native);
    if (name.isEmpty() || name == "." || name == "..")
        return std::unexpected(systemError(EINVAL));
    const auto home = NativePath::encode(homeTrash());
    if (!home)
        return std::unexpected(home.error());
    // Held until the method returns, so it spans the look at the item, the rename and the entry of
    // its size.
    const auto lock = m_coordination.lock({path});
    struct stat item {};
    if (::lstat(native->constData(), &item) != 0)
        return std::unexpected(lastError());
    // The volume is that of the folder the item is renamed out of; its path without links, so that
    // a path recorded relative to the volume's top is right.
    const auto folder = realFolder(NativePath::parentOf(*native));
    struct stat folderStatus {};
    if (!folder || ::stat(folder->constData(), &folderStatus) != 0)
        return std::unexpected(lastError());
    const QByteArray original = joined(*folder, name);

    QByteArray trash;
    QByteArray recorded;
    // An unknown device for the home Trash equals no number, so that case goes to the volume's own
    // Trash.
    if (deviceOf(*home) == folderStatus.st_dev) {
        if (const std::error_code error = ensureHomeTrash(*home))
            return std::unexpected(error);
        trash = *home;
        recorded = original;
    } else {
        const QByteArray top = topOf(*folder, folderStatus.st_dev);
        const auto volume = volumeTrash(top);
        if (!volume)
            return std::unexpected(volume.error());
        trash = *volume;
        // For the top "/media/usb" and the item "/media/usb/docs/a.txt", the first 11 characters
        // go and "docs/a.txt" is recorded. That stays right when the volume is mounted elsewhere.
        // The top "/" already ends in the separator, so only 1 goes.
        recorded = original.mid(top == "/" ? 1 : top.size() + 1);
    }
    for (const char* part : {"/files", "/info"})
        if (const std::error_code error = ensureFolder(trash + part))
            return std::unexpected(error);

    const QByteArray contents = record(recorded);
    // The item's own name, else the number after the highest one in use; a name taken meanwhile (or
    // by an item without a record) moves on to the next number.
    for (qint64 n = 1;; ++n) {
        const QByteArray candidate = trashName(name, n);
        const QByteArray info = trash + "/info/" + candidate + recordSuffix;
        // O_EXCL makes creating the record the claim on the name: of two programs trying the same
        // one, only one succeeds.
        const int fd = ::open(info.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno != EEXIST)
                return std::unexpected(lastError());
            // The loop still adds 1 after this. With records for "report.txt", "report 2.txt" and
            // "report 5.txt", n goes from 1 to 5 and the next try is "report 6.txt". The folder is
            // searched after the first clash only; later ones step by one.
            if (n == 1)
                n = highestNumber(trash + "/info", name);
            continue;
        }
        std::error_code error = writeAll(fd, contents);
        // An error from writing is kept over one from closing.
        if (::close(fd) != 0 && !error)
            error = lastError();
        if (!error) {
            const QByteArray target = trash + "/files/" + candidate;
            error = renameExclusive(*native, target);
            if (!error) {
                // The mode was read before the move with lstat, so a link to a folder gets no size
                // line.
                if (S_ISDIR(item.st_mode))
                    enterFolder(trash, candidate, info);
                return NativePath::decode(target);
            }
        }
        ::unlink(info.constData());
        // EEXIST means that something without a record has the name in "files". The record made
        // for it is already gone, so it does not count in the search below; other errors end the
        // attempt.
        if (error.value() != EEXIST)
            return std::unexpected(error);
        if (n == 1)
            n = highestNumber(trash + "/info", name);
    }
}

QString SystemTrash::infoPath(const QString& inTrash) {
    const QFileInfo item(inTrash);
    const QString files = item.absolutePath();
    // Only items directly inside "files" have a record. "/t/files/a.txt" gives
    // "/t/info/a.txt.trashinfo", while "/t/files/dir/a.txt" gives an empty path, as its folder is
    // "dir".
    if (QFileInfo(files).fileName() != QLatin1String("files"))
        return {};
    return QFileInfo(files).absolutePath() + QStringLiteral("/info/") + item.fileName() +
           QStringLiteral(".trashinfo");
}

bool SystemTrash::holds(const QString& path) const {
    const QString files = QFileInfo(path).absolutePath();
    if (QFileInfo(files).fileName() != QLatin1String("files"))
        return false;
    const QFileInfo root(QFileInfo(files).absolutePath());
    if (QDir::cleanPath(root.filePath()) == homeTrash())
        return true;
    // Outside the home Trash, a folder's name alone proves little, so an "info" folder must stand
    // beside "files" as well.
    if (!QFileInfo(root.filePath() + QStringLiteral("/info")).isDir())
        return false;
    const QString user = QString::number(::getuid());
    // These are the two places `volumeTrash` can choose, each with this user's number.
    return root.fileName() == QStringLiteral(".Trash-") + user ||
           (root.fileName() == user && QFileInfo(root.absolutePath()).fileName() == QLatin1String(".Trash"));
}

void SystemTrash::forget(const QString& inTrash) {
    const QString info = infoPath(inTrash);
    if (info.isEmpty())
        return;
    if (const auto record = NativePath::encode(info))
        ::unlink(record->constData());
    const auto native = NativePath::encode(inTrash);
    // Two steps up lead from "/t/files/a" to the Trash "/t"; `infoPath` has already made sure that
    // the middle part is "files". The empty line asks `enterSize` only to remove.
    if (native)
        enterSize(NativePath::parentOf(NativePath::parentOf(*native)), lastComponent(*native), {});
}

} // namespace brindlet
