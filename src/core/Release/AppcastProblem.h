#pragma once

#include <QString>

namespace brindlet {

// Why a feed could not be read or edited.
struct AppcastProblem {
    enum class Kind { unreadable, alreadyListed, notListed };

    Kind kind;
    // The reason for unreadable, the build otherwise.
    QString payload;

    QString description() const;

    bool operator==(const AppcastProblem&) const = default;
};

} // namespace brindlet
