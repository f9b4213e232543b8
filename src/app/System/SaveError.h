#pragma once

#include <QString>
#include <expected>
#include <memory>

namespace brindlet {

struct QuitSaveErrors;

// One failure of a save on quit, or several gathered into one (a QuitSaveErrors group).
struct SaveError {
    QString name;    // readable, for the log: "SettingsFile::Error::Write"
    qint64 code = 0; // the case's number, for callers that tell cases apart
    QString message; // localized; for a group, built from its members
    std::shared_ptr<const QuitSaveErrors> group;

    // The localized text the user reads; one line per member for a group.
    QString description() const;
    // "<name>: <description>" for the log; a group gives its members' summaries in parentheses.
    QString logSummary() const;
};

using SaveResult = std::expected<void, SaveError>;

} // namespace brindlet
