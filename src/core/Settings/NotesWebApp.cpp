#include "core/Settings/NotesWebApp.h"

#include <QCoreApplication>

namespace brindlet {

QString title(NotesWebApp app) {
    switch (app) {
    case NotesWebApp::icloudNotes:
        //: Apple's Notes on the iCloud web site; use Apple's own name for its Notes app.
        return QCoreApplication::translate("NotesWebApp", "iCloud Notes");
    case NotesWebApp::icloudReminders:
        //: Apple's Reminders on the iCloud web site; use Apple's own name for its Reminders app.
        return QCoreApplication::translate("NotesWebApp", "iCloud Reminders");
    case NotesWebApp::googleKeep:
        return QStringLiteral("Google Keep");
    case NotesWebApp::notion:
        return QStringLiteral("Notion");
    case NotesWebApp::todoist:
        return QStringLiteral("Todoist");
    case NotesWebApp::microsoftToDo:
        return QStringLiteral("Microsoft To Do");
    case NotesWebApp::tickTick:
        return QStringLiteral("TickTick");
    case NotesWebApp::evernote:
        return QStringLiteral("Evernote");
    case NotesWebApp::custom:
        //: A notes web app at an address of your own
        return QCoreApplication::translate("NotesWebApp", "Custom");
    }
    return {};
}

QString tabTitle(NotesWebApp app) {
    switch (app) {
    case NotesWebApp::icloudNotes:
        return QStringLiteral("iCloud");
    case NotesWebApp::icloudReminders:
        //: Tab name for Apple's Reminders on the iCloud web site; use Apple's own name for the app.
        return QCoreApplication::translate("NotesWebApp", "Reminders");
    case NotesWebApp::microsoftToDo:
        return QStringLiteral("To Do");
    default:
        return title(app);
    }
}

std::optional<QString> address(NotesWebApp app) {
    switch (app) {
    case NotesWebApp::icloudNotes:
        return QStringLiteral("https://www.icloud.com/notes");
    case NotesWebApp::icloudReminders:
        return QStringLiteral("https://www.icloud.com/reminders");
    case NotesWebApp::googleKeep:
        return QStringLiteral("https://keep.google.com");
    case NotesWebApp::notion:
        return QStringLiteral("https://www.notion.so");
    case NotesWebApp::todoist:
        return QStringLiteral("https://app.todoist.com");
    case NotesWebApp::microsoftToDo:
        return QStringLiteral("https://to-do.office.com/tasks");
    case NotesWebApp::tickTick:
        return QStringLiteral("https://ticktick.com/webapp");
    case NotesWebApp::evernote:
        return QStringLiteral("https://www.evernote.com/client/web");
    case NotesWebApp::custom:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace brindlet
