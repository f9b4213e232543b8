#pragma once

#include <QString>

namespace brindlet {

// Why a read of the pasteboard gave nothing.
enum class PasteboardError {
    // The contents do not offer that format, or the owner refused it.
    unavailable,
    // The owner did not answer before the look's deadline.
    timedOut,
    // The data is larger than the reader asked for at most.
    tooLarge,
};

const char* errorName(PasteboardError error);

} // namespace brindlet
