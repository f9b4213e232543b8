/*
 * Maps each error to a string literal, which the caller must not free.
 */
#include "platform/Pasteboard/PasteboardError.h"

namespace brindlet {

const char* errorName(PasteboardError error) {
    // Without a default case the compiler can warn about an enumerator that has no name here.
    switch (error) {
    case PasteboardError::unavailable:
        return "PasteboardError::unavailable";
    case PasteboardError::timedOut:
        return "PasteboardError::timedOut";
    case PasteboardError::tooLarge:
        return "PasteboardError::tooLarge";
    }
    return "PasteboardError::unknown";
}

} // namespace brindlet
