#include "core/Release/AppcastProblem.h"

namespace brindlet {

// The release tooling shows these texts as they are: they are not translated.
QString AppcastProblem::description() const {
    switch (kind) {
    case Kind::unreadable:
        return QStringLiteral("The feed could not be read: ") + payload;
    case Kind::alreadyListed:
        return QStringLiteral("Build ") + payload + QStringLiteral(" is already in the feed");
    case Kind::notListed:
        return QStringLiteral("Build ") + payload + QStringLiteral(" is not in the feed");
    }
    return payload;
}

} // namespace brindlet
