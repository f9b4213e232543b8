#pragma once

#include <QList>
#include <QString>

namespace brindlet {

// The scripting commands, each known by its four-character code.
enum class ScriptCode {
    togglePanel,     // "TogP"
    openPanel,       // "OpeP"
    closePanel,      // "CloP"
    newNote,         // "NewN"
    searchNotes,     // "SeaN"
    switchProfile,   // "Prof"
    nextProfile,     // "NexP"
    previousProfile, // "PreP"
    openHistory,     // "OpeH"
    pauseClipboard,  // "PauC"
    resumeClipboard, // "ResC"
    joinMeeting,     // "JoiM"
    openSettings,    // "OpeS"
};

// Every command, in the order above.
const QList<ScriptCode>& allScriptCodes();
// The four characters, as the usage log records them.
QString rawText(ScriptCode code);

} // namespace brindlet
