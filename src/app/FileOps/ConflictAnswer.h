#pragma once

#include "app/FileOps/ConflictChoice.h"

namespace brindlet {

// What the user chose for a taken name, and whether it holds for the rest of the call.
struct ConflictAnswer {
    ConflictChoice choice = ConflictChoice::skip;
    bool applyToAll = false;
};

} // namespace brindlet
