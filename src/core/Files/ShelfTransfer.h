#pragma once

namespace brindlet {

// How files other applications hand to the shelf get there: copied, moved, or linked to.
enum class ShelfTransfer { copy, move, alias };

} // namespace brindlet
