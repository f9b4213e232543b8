/*
 * Receives scripting commands over D-Bus and carries them out on a ScriptingTarget. The exported
 * slots go through call() or toShelf(), which check the caller's user before anything else and
 * turn failures into D-Bus error replies. perform() does the work for a ScriptCode and can also be
 * called directly, without the user check. publish() makes the slots reachable and withdraw()
 * undoes it; publish() also stores the bus daemon's user, on which the caller check falls back.
 */
#include "app/Scripting/ScriptingService.h"

#include "app/Scripting/ScriptingTarget.h"
#include "core/Log.h"
#include "core/MainThread.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QGuiApplication>
#include <algorithm>

#include <unistd.h>

namespace brindlet {

ScriptingService::ScriptingService(ScriptingTarget* target, QObject* parent)
    : QObject(parent), m_target(target), m_ownUserID(uint(::getuid())) {}

ScriptingService::~ScriptingService() {
    withdraw();
}

// Can be called again: an earlier publication is withdrawn first, and stays withdrawn even when
// the new one fails.
bool ScriptingService::publish(QDBusConnection bus, const QString& serviceName) {
    withdraw();
    if (!bus.isConnected()) {
        qCWarning(Log::scripting()) << "Scripting commands unavailable: no session bus";
        return false;
    }
    // The object goes on the bus before the name is taken, so that whoever sees the name also
    // finds the methods. Only slots marked Q_SCRIPTABLE are exported.
    if (!bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportScriptableSlots)) {
        qCWarning(Log::scripting()) << "Scripting commands unavailable: the object path is taken";
        return false;
    }
    // Without queueing or replacement: the name stays with the copy that has it.
    if (!bus.registerService(serviceName)) {
        // Undone by hand, because m_bus is not set yet and withdraw() would return without doing
        // anything.
        bus.unregisterObject(QString::fromLatin1(objectPath));
        qCWarning(Log::scripting()) << "Scripting commands unavailable: cannot own the bus name"
                                    << serviceName;
        return false;
    }
    m_bus = bus;
    m_serviceName = serviceName;
    // Asked now and kept, because callerIsOwnUser() needs it for senders that have already left
    // the bus.
    const QDBusReply<uint> busUser = bus.interface()->serviceUid(QStringLiteral("org.freedesktop.DBus"));
    m_busUserID = busUser.isValid() ? std::optional<uint>(busUser.value()) : std::nullopt;
    return true;
}

void ScriptingService::withdraw() {
    if (!m_bus)
        return;
    // The reverse of the order in publish(): the name goes first, so that it never stands without
    // its methods.
    m_bus->unregisterService(m_serviceName);
    m_bus->unregisterObject(QString::fromLatin1(objectPath));
    m_bus.reset();
    m_serviceName.clear();
    m_busUserID.reset();
}

QDBusPendingCall ScriptingService::askToOpenSettings(QDBusConnection bus, const QString& serviceName,
                                                     int timeoutMs) {
    // The method string must match the slot's name, since Qt exports slots under their C++ names.
    const QDBusMessage message =
        QDBusMessage::createMethodCall(serviceName, QString::fromLatin1(objectPath),
                                       QString::fromLatin1(interfaceName), QStringLiteral("OpenSettings"));
    return bus.asyncCall(message, timeoutMs);
}

QDBusPendingCall ScriptingService::askToShelve(QDBusConnection bus, const QString& serviceName,
                                               const QString& method, const QStringList& paths,
                                               int timeoutMs) {
    QDBusMessage message = QDBusMessage::createMethodCall(serviceName, QString::fromLatin1(objectPath),
                                                          QString::fromLatin1(interfaceName), method);
    // One argument that holds the whole list, as the shelf slots take it, not one argument per
    // path.
    message.setArguments({paths});
    return bus.asyncCall(message, timeoutMs);
}

// Runs a command for D-Bus callers and for code in this process alike. An empty result means
// success; an error carries the reason that call() sends back.
std::expected<void, ScriptError> ScriptingService::perform(ScriptCode code, const QString& text,
                                                           const QString& direct) {
    Q_ASSERT(isMainThread());
    if (!m_target)
        return std::unexpected(ScriptError{ScriptError::Kind::starting, {}});
    ScriptingTarget& target = *m_target;
    // Recorded before the outcome is known, so commands that fail below are counted too, but not
    // those refused for want of a target. Only the code is logged, not the note, search or profile
    // name.
    target.usage(QStringLiteral("scripting.command"), {{QStringLiteral("command"), rawText(code)}});

    switch (code) {
    case ScriptCode::closePanel:
        target.closePanel();
        break;
    case ScriptCode::openSettings:
        // D-Bus calls bring no key event, so the keys held at this moment are queried directly.
        target.showSettings(QGuiApplication::queryKeyboardModifiers());
        break;
    case ScriptCode::togglePanel:
        target.togglePanel();
        break;
    case ScriptCode::openPanel:
        target.openPanel();
        break;
    case ScriptCode::newNote:
        target.newNoteFromOutside(text);
        break;
    case ScriptCode::searchNotes:
        // Checked before the panel opens, so a failed search leaves it as it was. The order
        // matters as well: asking for the notes column's content can create it, which is skipped
        // when the column is not shown.
        if (!target.visibleColumns().contains(ColumnID::notes) || !target.notesColumnIsNotesController())
            return std::unexpected(ScriptError{ScriptError::Kind::notesNotShown, {}});
        target.openPanel();
        target.searchNotes(direct);
        break;
    case ScriptCode::switchProfile: {
        const QList<Profile> profiles = target.storedProfiles();
        // The whole name must match, whatever its case: "work" finds "Work" but not "Workshop".
        // With equal names the first stored one wins. The search covers all stored profiles, while
        // next and previous move only among those shown.
        const auto found = std::find_if(profiles.begin(), profiles.end(), [&](const Profile& profile) {
            return profile.name.compare(direct, Qt::CaseInsensitive) == 0;
        });
        if (found == profiles.end())
            return std::unexpected(ScriptError{ScriptError::Kind::unknownProfile, direct});
        target.switchProfileByHand(*found);
        break;
    }
    case ScriptCode::nextProfile:
    case ScriptCode::previousProfile:
        switchToNeighbour(code == ScriptCode::previousProfile);
        break;
    case ScriptCode::openHistory:
        // With the history window turned off the command does nothing and still succeeds.
        if (target.hasHistoryWindow())
            target.showHistoryWindow();
        break;
    case ScriptCode::pauseClipboard:
    case ScriptCode::resumeClipboard:
        target.setClipboardPaused(code == ScriptCode::pauseClipboard);
        break;
    case ScriptCode::joinMeeting: {
        const std::optional<ScriptingTarget::JoinableMeeting> meeting = target.joinableMeeting();
        if (!meeting)
            return std::unexpected(ScriptError{ScriptError::Kind::noMeeting, {}});
        if (meeting->callLink)
            target.joinMeeting(*meeting->callLink);
        break;
    }
    }
    return {};
}

// Relies on perform() having checked m_target. When the cycling rules give no neighbour, the
// profile stays and the command still succeeds.
void ScriptingService::switchToNeighbour(bool backwards) {
    const QList<Profile> shown = m_target->shownProfiles();
    if (const std::optional<Profile> next =
            m_target->nextProfile(m_target->activeProfileID(), shown, backwards))
        m_target->switchProfileByHand(*next);
}

void ScriptingService::call(ScriptCode code, const QString& text, const QString& direct) {
    if (!callerIsOwnUser()) {
        // Needs no calledFromDBus() check, unlike the reply below: callerIsOwnUser() accepts every
        // call from inside the process, so a refusal always has a D-Bus message to answer.
        sendErrorReply(QString::fromLatin1(accessDeniedError),
                       //: Scripting command: the error a program of another user gets
                       tr("Only the user who runs Brindlet can send it commands."));
        return;
    }
    const std::expected<void, ScriptError> result = perform(code, text, direct);
    if (!result && calledFromDBus())
        sendErrorReply(result.error().dbusErrorName(), result.error().description());
}

// Another user's program may reach the session bus (a bus whose configuration admits other users):
// the bus tells who sent the call, and only this process's user is served. A caller that sent
// without waiting for a reply (as desktop key bindings do) has often left before the bus can be
// asked. Then the bus itself vouches: a session bus daemon admits only connections of the user it
// runs as, unless its configuration names others, so on a bus of our own user every sender was ours.
bool ScriptingService::callerIsOwnUser() {
    if (!calledFromDBus())
        return true;
    const QDBusConnectionInterface* bus = connection().interface();
    if (!bus) {
        qCWarning(Log::scripting()) << "Scripting command refused: the caller's user is unknown";
        return false;
    }
    const QDBusReply<uint> uid = bus->serviceUid(message().service());
    if (uid.isValid()) {
        if (uid.value() == m_ownUserID)
            return true;
        qCWarning(Log::scripting()) << "Scripting command refused: the caller runs as another user";
        return false;
    }
    // Only a sender that has left the bus goes on to the fallback; any other failed lookup is a
    // refusal.
    if (uid.error().name() != QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
        qCWarning(Log::scripting()).noquote()
            << "Scripting command refused: the caller's user is unknown:" << uid.error().name();
        return false;
    }
    // An unknown bus user compares unequal and is refused too. With own user 1000, a bus run by
    // 1000 passes, while one run by 0, or by a user never learnt, does not.
    if (m_busUserID != m_ownUserID) {
        qCWarning(Log::scripting())
            << "Scripting command refused: the caller left before its user could be checked, on a bus "
               "not run by this user";
        return false;
    }
    return true;
}

void ScriptingService::TogglePanel() {
    call(ScriptCode::togglePanel);
}
void ScriptingService::OpenPanel() {
    call(ScriptCode::openPanel);
}
void ScriptingService::ClosePanel() {
    call(ScriptCode::closePanel);
}
void ScriptingService::CopyToShelf(const QStringList& paths) {
    toShelf(ShelfTransfer::copy, paths);
}
void ScriptingService::MoveToShelf(const QStringList& paths) {
    toShelf(ShelfTransfer::move, paths);
}
void ScriptingService::MakeAliasInShelf(const QStringList& paths) {
    toShelf(ShelfTransfer::alias, paths);
}

// The shelf methods have no ScriptCode, so they bypass perform() and its usage record and repeat
// its checks here: first the user, then the target, then the files.
void ScriptingService::toShelf(ShelfTransfer transfer, const QStringList& paths) {
    if (!callerIsOwnUser()) {
        sendErrorReply(QString::fromLatin1(accessDeniedError),
                       tr("Only the user who runs Brindlet can send it commands."));
        return;
    }
    if (!m_target) {
        const ScriptError starting{ScriptError::Kind::starting, {}};
        if (calledFromDBus())
            sendErrorReply(starting.dbusErrorName(), starting.description());
        return;
    }
    QStringList files;
    // Relative paths are dropped, as they would be resolved against this process's working
    // directory, not the sender's. The rest are tidied as text, without looking at the disk:
    // "/tmp/a/../b.txt" becomes "/tmp/b.txt" and "b.txt" is left out.
    for (const QString& path : paths) {
        if (QDir::isAbsolutePath(path))
            files.append(QDir::cleanPath(path));
    }
    // An error only when no path is left; a mixed list goes through with its absolute paths.
    if (files.isEmpty()) {
        if (calledFromDBus())
            //: Services: the Files services got nothing
            sendErrorReply(QString::fromLatin1(noFilesError), tr("Brindlet received no files."));
        return;
    }
    m_target->sendToShelf(transfer, files);
}

void ScriptingService::NewNote(const QString& text) {
    call(ScriptCode::newNote, text);
}
// The search goes in as "direct", because perform() reads "text" only for a new note.
void ScriptingService::SearchNotes(const QString& text) {
    call(ScriptCode::searchNotes, {}, text);
}
void ScriptingService::SwitchProfile(const QString& name) {
    call(ScriptCode::switchProfile, {}, name);
}
void ScriptingService::NextProfile() {
    call(ScriptCode::nextProfile);
}
void ScriptingService::PreviousProfile() {
    call(ScriptCode::previousProfile);
}
void ScriptingService::OpenHistory() {
    call(ScriptCode::openHistory);
}
void ScriptingService::PauseClipboard() {
    call(ScriptCode::pauseClipboard);
}
void ScriptingService::ResumeClipboard() {
    call(ScriptCode::resumeClipboard);
}
void ScriptingService::JoinMeeting() {
    call(ScriptCode::joinMeeting);
}
// askToOpenSettings() calls this slot by name from another copy, so the two must be renamed
// together.
void ScriptingService::OpenSettings() {
    call(ScriptCode::openSettings);
}

} // namespace brindlet
