/*
 * Forwards requests to the parts of the application controller: panel, columns, notes, profiles,
 * clipboard, meetings and settings. Live state is fetched from the controller on each call and
 * nothing is cached here. Parts that may be absent are checked inside the methods that use them,
 * so a request for one of them then ends without effect.
 */
#include "app/System/AppScriptingTarget.h"

#include "app/AppController.h"
#include "app/Columns/ColumnsController.h"
#include "app/Environment/CalendarService.h"
#include "app/Environment/ClipboardService.h"
#include "app/Environment/HistoryWindowController.h"
#include "app/Environment/MeetingWatcher.h"
#include "app/Environment/NotesController.h"
#include "app/Environment/ProfileManager.h"
#include "app/Panel/PanelController.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

namespace brindlet {

void AppScriptingTarget::togglePanel() {
    m_app.panel().toggle(PanelOpenReason::shortcut);
}

void AppScriptingTarget::openPanel() {
    m_app.panel().open(PanelOpenReason::shortcut);
}

void AppScriptingTarget::closePanel() {
    // A panel that is still opening or closing also gets the close call; only a closed one is left
    // alone.
    if (m_app.panel().state() != PanelController::State::closed)
        m_app.panel().close(PanelCloseReason::shortcut);
}

void AppScriptingTarget::newNoteFromOutside(const QString& text) {
    m_app.newNoteFromOutside(text);
}

QList<ColumnID> AppScriptingTarget::visibleColumns() {
    return m_app.columns().visible();
}

bool AppScriptingTarget::notesColumnIsNotesController() {
    // A cast of null gives null, so the answer is false both for missing content and for content
    // of another type.
    return dynamic_cast<NotesController*>(m_app.columnContent(ColumnID::notes).get()) != nullptr;
}

void AppScriptingTarget::searchNotes(const QString& text) {
    // Makes the same check as notesColumnIsNotesController(), so the text is dropped when the
    // column holds something else.
    if (auto* notes = dynamic_cast<NotesController*>(m_app.columnContent(ColumnID::notes).get()))
        notes->search(text);
}

QList<Profile> AppScriptingTarget::storedProfiles() {
    // Passes no width, where shownProfiles() passes the current screen width, so the two lists can
    // differ.
    return m_app.profiles().shown(std::nullopt);
}

QList<Profile> AppScriptingTarget::shownProfiles() {
    ProfileManager& profiles = m_app.profiles();
    return profiles.shown(profiles.screenWidth());
}

QString AppScriptingTarget::activeProfileID() {
    return m_app.profiles().active().id;
}

std::optional<Profile> AppScriptingTarget::nextProfile(const QString& afterID, const QList<Profile>& profiles,
                                                       bool backwards) {
    // Works only on the list given, so the caller decides whether stored or shown profiles are
    // stepped through.
    return ProfileManager::next(afterID, profiles, backwards);
}

void AppScriptingTarget::switchProfileByHand(const Profile& profile) {
    m_app.profiles().switchTo(profile, true);
}

bool AppScriptingTarget::hasHistoryWindow() {
    return m_app.historyWindow() != nullptr;
}

void AppScriptingTarget::showHistoryWindow() {
    if (HistoryWindowController* window = m_app.historyWindow())
        window->show(false);
}

void AppScriptingTarget::setClipboardPaused(bool paused) {
    m_app.clipboard().setPaused(paused);
}

std::optional<ScriptingTarget::JoinableMeeting> AppScriptingTarget::joinableMeeting() {
    MeetingWatcher* meetings = m_app.meetings();
    // Nothing is returned without a watcher or a shown meeting. A shown meeting that cannot be
    // joined still gives a value, with callLink left at its default, so callers can tell the two
    // cases apart.
    if (!meetings || !meetings->shown())
        return std::nullopt;
    JoinableMeeting meeting;
    if (const auto& joinable = meetings->joinableMeeting())
        meeting.callLink = joinable->callLink;
    return meeting;
}

void AppScriptingTarget::joinMeeting(const QUrl& callLink) {
    m_app.calendar().join(callLink);
}

void AppScriptingTarget::showSettings(Qt::KeyboardModifiers modifiers) {
    // The modifiers come from the caller; the keyboard is not read here, unlike in
    // AppMenu::openSettings().
    m_app.showSettings(std::nullopt, modifiers);
}

void AppScriptingTarget::usage(const QString& event, const QMap<QString, QString>& fields) {
    m_app.usage(event, fields);
}

} // namespace brindlet
