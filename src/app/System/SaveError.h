#pragma once

#include <QString>
#include <expected>
#include <memory>

namespace brindlet {

struct QuitSaveErrors;

// One failure of a save on quit, or several gathered into one (a QuitSaveErrors group).
struct SaveError {
    QString domain;
    qint64 code = 0;
    QString message; // localized; for a group, built from its members
    std::shared_ptr<const QuitSaveErrors> group;

    // The localized text the user reads; one line per member for a group.
    QString description() const;
    // "<domain> <code>" for the log.
    QString logSummary() const;
};

using SaveResult = std::expected<void, SaveError>;

} // namespace brindlet
