/*
 * Carries out scripting commands by calling the application controller and the services it holds,
 * which are looked up again for each command. Column contents, the history window and the meeting
 * watcher can be missing, and the commands that use them check for that. Pausing the clipboard and
 * joining a meeting have no such check, so the caller first makes sure that the module is there.
 */
#include "app/AppScriptingTarget.h"

#include "app/Files/FilesController.h"
#include "app/Files/ShelfServices.h"

#include "app/AppController.h"
#include "app/Calendar/CalendarModule.h"
#include "app/Calendar/CalendarService.h"
#include "app/Calendar/MeetingWatcher.h"
#include "app/Clipboard/ClipboardModule.h"
#include "app/Clipboard/ClipboardService.h"
#include "app/Clipboard/HistoryWindowController.h"
#include "app/Columns/ColumnsController.h"
#include "app/Notes/NotesController.h"
#include "app/Panel/PanelController.h"
#include "app/Profiles/ProfileManager.h"
#include "app/Profiles/ProfilesModule.h"
#include "core/Profiles/Profiles.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

namespace brindlet {

void AppScriptingTarget::togglePanel() {
    // The panel is given the same reason as for a shortcut, here and in the open and close
    // commands.
    m_app.panel().toggle(PanelOpenReason::shortcut);
}

void AppScriptingTarget::openPanel() {
    m_app.panel().open(PanelOpenReason::shortcut);
}

void AppScriptingTarget::closePanel() {
    // A close command for a panel that is already closed ends here, so scripts may repeat it.
    if (m_app.panel().state() != PanelController::State::closed)
        m_app.panel().close(PanelCloseReason::shortcut);
}

void AppScriptingTarget::newNoteFromOutside(const QString& text) {
    m_app.newNoteFromOutside(text);
}

void AppScriptingTarget::sendToShelf(ShelfTransfer transfer, const QStringList& paths) {
    // Counted before the column is looked up, so a request is logged even if nothing can take it.
    // Three paths log a count of "3".
    m_app.usage(QStringLiteral("files.service"), {{QStringLiteral("count"), QString::number(paths.size())}});
    // The column's content is known only by its general type; if it is missing or something else,
    // the cast gives null and nothing is sent.
    const auto files = std::dynamic_pointer_cast<FilesController>(m_app.columnContent(ColumnID::files));
    if (!files)
        return;
    // The callback captures the controller's address and not this object, so it needs only the
    // controller to be alive when it runs.
    AppController* app = &m_app;
    ShelfServices::send(*files, transfer, paths, [app] { app->openPanelForService(); });
}

QList<ColumnID> AppScriptingTarget::visibleColumns() {
    return m_app.columns().visible();
}

bool AppScriptingTarget::notesColumnIsNotesController() {
    // Missing content also gives false, because casting a null pointer gives null.
    return dynamic_cast<NotesController*>(m_app.columnContent(ColumnID::notes).get()) != nullptr;
}

void AppScriptingTarget::searchNotes(const QString& text) {
    if (auto* notes = dynamic_cast<NotesController*>(m_app.columnContent(ColumnID::notes).get()))
        notes->search(text);
}

QList<Profile> AppScriptingTarget::storedProfiles() {
    // Differs from shownProfiles() in the width alone: none is given here, while the other passes
    // the manager's screen width.
    return m_app.profiles()->manager().shown(std::nullopt);
}

QList<Profile> AppScriptingTarget::shownProfiles() {
    ProfileManager& profiles = m_app.profiles()->manager();
    return profiles.shown(profiles.screenWidth());
}

QString AppScriptingTarget::activeProfileID() {
    return m_app.profiles()->manager().active().id;
}

std::optional<Profile> AppScriptingTarget::nextProfile(const QString& afterID, const QList<Profile>& profiles,
                                                       bool backwards) {
    // Steps through the list it is given, so the caller decides whether that is the stored or the
    // shown profiles.
    return Profiles::next(afterID, profiles, backwards);
}

void AppScriptingTarget::switchProfileByHand(const Profile& profile) {
    // Only the id is passed on; the other fields of a profile that was read earlier have no
    // effect.
    m_app.profiles()->manager().switchTo(profile.id, true);
}

bool AppScriptingTarget::hasHistoryWindow() {
    return m_app.clipboard() && m_app.clipboard()->historyWindow();
}

void AppScriptingTarget::showHistoryWindow() {
    if (HistoryWindowController* window = m_app.clipboard() ? m_app.clipboard()->historyWindow() : nullptr)
        window->show(false);
}

void AppScriptingTarget::setClipboardPaused(bool paused) {
    // Needs the clipboard module. A true answer from hasHistoryWindow() implies that it is there.
    m_app.clipboard()->service().setPaused(paused);
}

std::optional<ScriptingTarget::JoinableMeeting> AppScriptingTarget::joinableMeeting() {
    MeetingWatcher* meetings = m_app.calendar() ? m_app.calendar()->meetings() : nullptr;
    // Three results are possible: nothing when no meeting is shown, a meeting with its link when
    // one can be joined, and a meeting whose link keeps its default when one is shown but no call
    // link is found.
    if (!meetings || !meetings->shown())
        return std::nullopt;
    JoinableMeeting meeting;
    if (const auto joinable = meetings->joinableMeeting())
        if (const auto link = joinable->callLink())
            meeting.callLink = link->url;
    return meeting;
}

void AppScriptingTarget::joinMeeting(const QUrl& callLink) {
    // Needs the calendar module, which exists if joinableMeeting() has just given a meeting.
    m_app.calendar()->service().join(callLink);
}

void AppScriptingTarget::showSettings(Qt::KeyboardModifiers modifiers) {
    m_app.showSettings(std::nullopt, modifiers);
}

void AppScriptingTarget::usage(const QString& event, const QMap<QString, QString>& fields) {
    m_app.usage(event, fields);
}

} // namespace brindlet
