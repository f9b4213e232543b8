/*
 * Gives scripting commands a narrow interface to the running application, so that they need not
 * know the controller or its modules. Questions such as joinableMeeting() come before the actions
 * that rely on their answers.
 */
#pragma once

#include "app/Scripting/ScriptingTarget.h"

namespace brindlet {

class AppController;

// The scripting commands' view of the application controller and its services.
class AppScriptingTarget final : public ScriptingTarget {
public:
    // Stores the reference and calls nothing on it, so the controller may still be under
    // construction at this point.
    explicit AppScriptingTarget(AppController& app) : m_app(app) {}

    void togglePanel() override;
    void openPanel() override;
    void closePanel() override;
    void newNoteFromOutside(const QString& text) override;
    void sendToShelf(ShelfTransfer transfer, const QStringList& paths) override;
    QList<ColumnID> visibleColumns() override;
    bool notesColumnIsNotesController() override;
    void searchNotes(const QString& text) override;
    QList<Profile> storedProfiles() override;
    QList<Profile> shownProfiles() override;
    QString activeProfileID() override;
    // Works on the list passed in, not on the manager's own.
    std::optional<Profile> nextProfile(const QString& afterID, const QList<Profile>& profiles,
                                       bool backwards) override;
    void switchProfileByHand(const Profile& profile) override;
    bool hasHistoryWindow() override;
    void showHistoryWindow() override;
    void setClipboardPaused(bool paused) override;
    // Nothing when no meeting is shown; a meeting that is shown without a call link still gives a
    // value.
    std::optional<JoinableMeeting> joinableMeeting() override;
    void joinMeeting(const QUrl& callLink) override;
    void showSettings(Qt::KeyboardModifiers modifiers) override;
    void usage(const QString& event, const QMap<QString, QString>& fields) override;

private:
    // Not owned; the controller has to outlive this object.
    AppController& m_app;
};

} // namespace brindlet
