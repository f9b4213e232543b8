#pragma once

#include <QString>

namespace brindlet {

// Why a scripting command failed. The caller gets the D-Bus error name and the localized message.
struct ScriptError {
    enum class Kind {
        starting,      // the application controller is not there yet
        notesNotShown, // a notes search while the current profile does not show Notes
        unknownProfile,
        noMeeting, // no meeting with a link is offered in the status item
    };

    Kind kind;
    // The name asked for, for unknownProfile.
    QString profileName;

    QString description() const;
    QString dbusErrorName() const;

    friend bool operator==(const ScriptError&, const ScriptError&) = default;
};

} // namespace brindlet
