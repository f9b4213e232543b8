#pragma once

#include <QByteArray>
#include <QString>
#include <expected>
#include <optional>
#include <sys/types.h>
#include <system_error>

namespace brindlet {

// Replaces a file with new contents in one step. The bytes go to "<file>.XXXXXX" beside it, every
// write checked, then synced, and only then renamed over the file; on any failure the temporary
// file is removed and the file is left exactly as it was. (QSaveFile cannot promise that: a small
// document waits in its buffer, and a flush that fails in commit() still renames the empty file.)
//
// A symbolic link is followed, so the file it points to gets the contents. The file keeps its
// permissions; a new one gets 0666 less the umask, unless permissions are given.
namespace WholeFile {

std::expected<void, std::error_code> write(const QString& path, const QByteArray& bytes,
                                           std::optional<mode_t> permissions = std::nullopt);

// The system's sentence for an error of write(), as file errors are shown elsewhere.
QString description(const std::error_code& error);

} // namespace WholeFile

} // namespace brindlet
