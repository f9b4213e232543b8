#pragma once

#include <QByteArray>
#include <system_error>

namespace brindlet {

// Renames within one volume and fails with EEXIST instead of replacing what stands at the
// destination: renameat2(RENAME_NOREPLACE), else a hard link and an unlink where the file system
// lacks it. Only a change of letter case on a volume that ignores case renames onto the item itself.
std::error_code renameExclusive(const QByteArray& from, const QByteArray& to);

} // namespace brindlet
