#pragma once

#include "core/Files/TransferKind.h"

#include <QString>
#include <optional>

namespace brindlet {

// Move or copy for a drop, and why one dropped item may not go into a folder.
class DropRules {
public:
    enum class Refusal { alreadyThere, intoItself };

    // The copy key forces a copy, the move key a move; otherwise a drop moves within a volume and
    // copies across volumes.
    static TransferKind transfer(bool sameVolume, bool copyKeyHeld, bool moveKeyHeld);
    // Paths are compared with their symbolic links resolved.
    static std::optional<Refusal> refusal(const QString& item, const QString& folder, TransferKind kind);
    // The same for paths resolved already (resolvedPath()).
    static std::optional<Refusal> refusalOfResolved(const QString& itemPath, const QString& folderPath,
                                                    TransferKind kind);
    // The path cleaned and with the symbolic links of its existing part resolved.
    static QString resolvedPath(const QString& path);
};

} // namespace brindlet
