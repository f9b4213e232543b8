/*
 * Lists the scripting commands and gives each its four-character text. The list and the switch are
 * both written out by hand beside the enum, so a new command needs an entry in each.
 */
#include "app/Scripting/ScriptCode.h"

namespace brindlet {

const QList<ScriptCode>& allScriptCodes() {
    static const QList<ScriptCode> codes{
        ScriptCode::togglePanel,    ScriptCode::openPanel,       ScriptCode::closePanel,
        ScriptCode::newNote,        ScriptCode::searchNotes,     ScriptCode::switchProfile,
        ScriptCode::nextProfile,    ScriptCode::previousProfile, ScriptCode::openHistory,
        ScriptCode::pauseClipboard, ScriptCode::resumeClipboard, ScriptCode::joinMeeting,
        ScriptCode::openSettings,
    };
    return codes;
}

// ScriptingService::perform() writes this text to the usage log, so changing one splits that
// command's records between two names.
QString rawText(ScriptCode code) {
    switch (code) {
    case ScriptCode::togglePanel:
        return QStringLiteral("TogP");
    case ScriptCode::openPanel:
        return QStringLiteral("OpeP");
    case ScriptCode::closePanel:
        return QStringLiteral("CloP");
    case ScriptCode::newNote:
        return QStringLiteral("NewN");
    case ScriptCode::searchNotes:
        return QStringLiteral("SeaN");
    // Breaks the pattern of three letters plus one (openPanel gives "OpeP"), so a text cannot be
    // computed from the command's name.
    case ScriptCode::switchProfile:
        return QStringLiteral("Prof");
    case ScriptCode::nextProfile:
        return QStringLiteral("NexP");
    case ScriptCode::previousProfile:
        return QStringLiteral("PreP");
    case ScriptCode::openHistory:
        return QStringLiteral("OpeH");
    case ScriptCode::pauseClipboard:
        return QStringLiteral("PauC");
    case ScriptCode::resumeClipboard:
        return QStringLiteral("ResC");
    case ScriptCode::joinMeeting:
        return QStringLiteral("JoiM");
    case ScriptCode::openSettings:
        return QStringLiteral("OpeS");
    }
    return {};
}

} // namespace brindlet
