#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <expected>
#include <functional>
#include <optional>
#include <sys/types.h>
#include <system_error>

namespace brindlet {

// Replaces a file with new contents in one step. The bytes go to ".<file>XXXXXX" beside it, every
// write checked, then synced, and only then renamed over the file; on any failure the temporary
// file is removed and the file is left exactly as it was. (QSaveFile cannot promise that: a small
// document waits in its buffer, and a flush that fails in commit() still renames the empty file.)
//
// A symbolic link is followed, so the file it points to gets the contents. The file keeps its
// permissions; a new one gets 0666 less the umask, unless permissions are given. A caller that must
// tell its own leftovers from the files beside them names the temporary file itself (a new name).
namespace WholeFile {

std::expected<void, std::error_code> write(const QString& path, const QByteArray& bytes,
                                           std::optional<mode_t> permissions = std::nullopt,
                                           const std::optional<QString>& temporary = std::nullopt);

// The same with contents too long to hold twice: `produce` hands them over piece by piece through
// `put`, which answers false once writing failed. When `produce` answers false the file is left as
// it was; the error is then the write's, or ECANCELED when `produce` gave up by itself.
using Put = std::function<bool(QByteArrayView)>;
std::expected<void, std::error_code> writePieces(const QString& path,
                                                 const std::function<bool(const Put&)>& produce,
                                                 std::optional<mode_t> permissions = std::nullopt);

// Which file a path names (links followed) and how it looked: another program's rename or
// rewrite changes it.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNanoseconds = 0;

    friend bool operator==(const Identity&, const Identity&) = default;
};
// None when the file is missing or cannot be looked at.
std::optional<Identity> identity(const QString& path);

// Replaces the file as write() does, but never a version the caller has not looked at. Where the
// file system can, the new file is swapped in (renameat2 RENAME_EXCHANGE) and the version it
// displaced is left at the answered path, for the caller to read and then keep or remove. Either
// way the file is replaced only while it is still `seen` (none: still missing) as far as a look
// just before can tell, else nothing changes and the answer is EAGAIN: the caller looks again.
// Where nothing can be swapped, no path is answered.
// Permissions and the temporary file's name as for write().
std::expected<std::optional<QString>, std::error_code>
swap(const QString& path, const QByteArray& bytes, const std::optional<Identity>& seen,
     std::optional<mode_t> permissions = std::nullopt,
     const std::optional<QString>& temporary = std::nullopt);
// The same for a caller that merges another program's changes in, and so keeps nothing it
// displaced: a version that is not `seen` and comes out of the swap goes straight back, before
// anything else, so that others hardly read the new file in its place, and is answered for the
// caller to merge in before it tries again. No answer: the new file is in place, and the version
// it replaced gone.
struct Unseen {
    std::optional<QByteArray> bytes; // none when more than the most asked for, or unreadable
};
std::expected<std::optional<Unseen>, std::error_code>
swapIfUnchanged(const QString& path, const QByteArray& bytes, const std::optional<Identity>& seen,
                qsizetype mostBytes, std::optional<mode_t> permissions = std::nullopt);

// The system's sentence for an error of write(), as file errors are shown elsewhere.
QString description(const std::error_code& error);

} // namespace WholeFile

} // namespace brindlet
