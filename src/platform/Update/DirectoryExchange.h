#pragma once

#include <QString>
#include <expected>

namespace brindlet {

// Swaps two paths on the same file system in one step (renameat2 with RENAME_EXCHANGE): at no
// moment is either path missing. The error is the system's message.
struct DirectoryExchange {
    static std::expected<void, QString> exchange(const QString& first, const QString& second);
};

} // namespace brindlet
