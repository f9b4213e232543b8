/*
 * Folds the errors collected during a save into one SaveResult, so that a caller handles a single
 * error whatever their count.
 */
#include "app/System/QuitSaveErrors.h"

#include <QStringList>

namespace brindlet {

QString QuitSaveErrors::description() const {
    QStringList lines;
    for (const SaveError& error : errors)
        lines.append(error.description());
    return lines.join(QLatin1Char('\n'));
}

SaveResult QuitSaveErrors::combine(std::vector<SaveError> errors) {
    if (errors.empty())
        return {};
    if (errors.size() == 1)
        return std::unexpected(std::move(errors.front()));
    auto group = std::make_shared<QuitSaveErrors>();
    group->errors = std::move(errors);
    SaveError error;
    error.name = QString::fromLatin1(name);
    error.code = 1;
    // Read before the group moves into the error below; members saying A and B give A, a line
    // break, then B.
    error.message = group->description();
    error.group = std::move(group);
    return std::unexpected(std::move(error));
}

} // namespace brindlet
