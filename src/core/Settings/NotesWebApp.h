#pragma once

#include "core/Values/SettingEnum.h"

#include <QString>
#include <optional>

namespace brindlet {

// A web app that the notes column can show as a tab; "notes.webApps" stores their raw values.
enum class NotesWebApp {
    icloudNotes,
    icloudReminders,
    googleKeep,
    notion,
    todoist,
    microsoftToDo,
    tickTick,
    evernote,
    custom,
};

template <> struct SettingEnumCases<NotesWebApp> {
    static constexpr const char* typeName = "NotesWebApp";
    static constexpr std::array cases{
        std::pair{NotesWebApp::icloudNotes, "icloudNotes"},
        std::pair{NotesWebApp::icloudReminders, "icloudReminders"},
        std::pair{NotesWebApp::googleKeep, "googleKeep"},
        std::pair{NotesWebApp::notion, "notion"},
        std::pair{NotesWebApp::todoist, "todoist"},
        std::pair{NotesWebApp::microsoftToDo, "microsoftToDo"},
        std::pair{NotesWebApp::tickTick, "tickTick"},
        std::pair{NotesWebApp::evernote, "evernote"},
        std::pair{NotesWebApp::custom, "custom"},
    };
};

// The app's name, as the notes settings pane lists it.
QString title(NotesWebApp app);
// The label of the app's tab in the notes column, shorter where the name is long.
QString tabTitle(NotesWebApp app);
// The address the tab loads; nothing for `custom`, whose address is "notes.customWebApp".
std::optional<QString> address(NotesWebApp app);

} // namespace brindlet
