#include "app/Scripting/ScriptError.h"

#include <QCoreApplication>

namespace brindlet {

QString ScriptError::description() const {
    switch (kind) {
    case Kind::starting:
        //: Scripting command: the error a script gets while the app starts
        return QCoreApplication::translate("ScriptCommand",
                                           "Brindlet is still starting. Try again in a moment.");
    case Kind::notesNotShown:
        //: Scripting command: the error a script gets when it searches notes and the Notes tool is not in the
        //: panel
        return QCoreApplication::translate("ScriptCommand", "Notes is not shown in this profile.");
    case Kind::unknownProfile:
        //: Scripting command: the error a script gets for an unknown profile
        return QCoreApplication::translate("ScriptCommand", "There is no profile named “%1”.")
            .arg(profileName);
    case Kind::noMeeting:
        //: Scripting command: the error a script gets when no meeting with a link is shown in the tray menu
        return QCoreApplication::translate("ScriptCommand", "There is no meeting to join right now.");
    }
    return {};
}

QString ScriptError::dbusErrorName() const {
    const auto name = [](const char* last) {
        return QStringLiteral("app.brindlet.Brindlet.Scripting.Error.") + QLatin1String(last);
    };
    switch (kind) {
    case Kind::starting:
        return name("Starting");
    case Kind::notesNotShown:
        return name("NotesNotShown");
    case Kind::unknownProfile:
        return name("UnknownProfile");
    case Kind::noMeeting:
        return name("NoMeeting");
    }
    return {};
}

} // namespace brindlet
