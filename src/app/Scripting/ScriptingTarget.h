#pragma once

#include "core/Columns/ColumnID.h"
#include "core/Files/ShelfTransfer.h"
#include "core/Profiles/Profile.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <Qt>
#include <optional>

namespace brindlet {

// What the scripting commands need of the application controller and its services; the
// controller implements it. Main thread only.
class ScriptingTarget {
public:
    // The meeting the status item offers to join, with the first call link found in its URL, its
    // location and its notes (in that order), or no link when none of them holds one.
    struct JoinableMeeting {
        std::optional<QUrl> callLink;
    };

    virtual ~ScriptingTarget() = default;

    // The panel, opened for the reason "shortcut" (on the display the panel controller picks) and
    // closed for the reason "shortcut".
    virtual void togglePanel() = 0;
    virtual void openPanel() = 0;
    virtual void closePanel() = 0;

    virtual void newNoteFromOutside(const QString& text) = 0;
    // Files handed to the shelf.
    virtual void sendToShelf(ShelfTransfer transfer, const QStringList& paths) = 0;
    // The columns the current profile shows, in order.
    virtual QList<ColumnID> visibleColumns() = 0;
    // Whether the notes column's content (made on first use) is the notes controller.
    virtual bool notesColumnIsNotesController() = 0;
    virtual void searchNotes(const QString& text) = 0;

    // "profiles.list", cleaned up as the profiles model does it.
    virtual QList<Profile> storedProfiles() = 0;
    // The profiles shown for the width of the screen the panel is on or will open on.
    virtual QList<Profile> shownProfiles() = 0;
    virtual QString activeProfileID() = 0;
    // The profile after (or before) the given one under the profiles' cycling rules, or nothing.
    virtual std::optional<Profile> nextProfile(const QString& afterID, const QList<Profile>& profiles,
                                               bool backwards) = 0;
    virtual void switchProfileByHand(const Profile& profile) = 0;

    // The history window exists only while it is turned on in the settings.
    virtual bool hasHistoryWindow() = 0;
    // Shows it on its history list (not the favourites), with no keys held.
    virtual void showHistoryWindow() = 0;
    virtual void setClipboardPaused(bool paused) = 0;

    // Nothing when no meeting is offered to join.
    virtual std::optional<JoinableMeeting> joinableMeeting() = 0;
    virtual void joinMeeting(const QUrl& callLink) = 0;

    // The settings window on its default pane.
    virtual void showSettings(Qt::KeyboardModifiers modifiers) = 0;

    // Records a usage event when the usage log is open; returns at once.
    virtual void usage(const QString& event, const QMap<QString, QString>& fields) = 0;
};

} // namespace brindlet
