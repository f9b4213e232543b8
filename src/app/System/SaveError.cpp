#include "app/System/SaveError.h"

#include "app/System/QuitSaveErrors.h"
#include "core/Log.h"

namespace brindlet {

QString SaveError::description() const {
    return group ? group->description() : message;
}

QString SaveError::logSummary() const {
    return brindlet::logSummary(domain.toUtf8().constData(), code);
}

} // namespace brindlet
