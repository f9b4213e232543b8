#pragma once

#include "app/System/SaveError.h"

#include <vector>

namespace brindlet {

// Several errors of one save, in the order they were collected. A group collected again stays one
// member of the new list, so groups nest.
struct QuitSaveErrors {
    static constexpr const char* name = "QuitSaveErrors";

    std::vector<SaveError> errors;

    // Each member's description, one per line; empty for no members.
    QString description() const;

    // No errors is success, one is that error itself, more are one group of them all.
    static SaveResult combine(std::vector<SaveError> errors);
};

} // namespace brindlet
