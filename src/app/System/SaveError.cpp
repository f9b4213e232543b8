/*
 * Gives an error's text for the user and for the log, going into a group's members; nested groups
 * recurse, as in "QuitSaveErrors (A; QuitSaveErrors (B; C))".
 */
#include "app/System/SaveError.h"

#include "app/System/QuitSaveErrors.h"
#include "core/Log.h"

#include <QStringList>

namespace brindlet {

QString SaveError::description() const {
    return group ? group->description() : message;
}

QString SaveError::logSummary() const {
    if (!group)
        return brindlet::logSummary(name, message);
    QStringList members;
    for (const SaveError& error : group->errors)
        members.append(error.logSummary());
    return name + QStringLiteral(" (") + members.join(QStringLiteral("; ")) + QLatin1Char(')');
}

} // namespace brindlet
