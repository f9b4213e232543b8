#pragma once

#include <QString>
#include <optional>

namespace brindlet {

// Moves a file to a name that must not exist yet (POSIX rename would replace it silently). Answers
// the errno of a failure; EEXIST when the target is taken.
std::optional<int> moveWithoutReplacing(const QString& from, const QString& to);

} // namespace brindlet
