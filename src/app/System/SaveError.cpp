#include "System/SaveError.h"

#include "Log.h"
#include "System/QuitSaveErrors.h"

namespace brindlet {

QString SaveError::description() const {
    return group ? group->description() : message;
}

QString SaveError::logSummary() const {
    return brindlet::logSummary(domain.toUtf8().constData(), code);
}

} // namespace brindlet
