#pragma once

#include "app/Scripting/ScriptCode.h"
#include "app/Scripting/ScriptError.h"
#include "app/Scripting/ScriptingTarget.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusPendingCall>
#include <QObject>
#include <QString>
#include <expected>
#include <optional>

namespace brindlet {

// The scripting commands on the session bus: one method per command, each failure a D-Bus error
// with its message. Only the user who runs the application may call. Main thread only.
class ScriptingService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.brindlet.Brindlet.Scripting")

public:
    static constexpr const char* interfaceName = "app.brindlet.Brindlet.Scripting";
    static constexpr const char* objectPath = "/app/brindlet/Brindlet";
    static constexpr const char* accessDeniedError = "org.freedesktop.DBus.Error.AccessDenied";

    // Without a target every command fails as "still starting".
    explicit ScriptingService(ScriptingTarget* target = nullptr, QObject* parent = nullptr);
    ~ScriptingService() override;

    // The target must outlive the service or be taken away first.
    void setTarget(ScriptingTarget* target) { m_target = target; }
    // The user whose calls are served; this process's user unless changed.
    void setOwnUserID(uint uid) { m_ownUserID = uid; }
    // The user the bus daemon runs as, learnt when publishing; nothing when the bus did not say.
    std::optional<uint> busUserID() const { return m_busUserID; }

    // Exports the commands on the bus and takes the service name (the build's bundle identifier,
    // so every flavour has a name of its own). Never takes the name from a copy that holds it.
    // False, and logged, when the bus is missing or the name cannot be had.
    bool publish(QDBusConnection bus, const QString& serviceName);
    void withdraw();

    // Asks the copy that owns `serviceName` to open its settings window, as opening the
    // application again does; the answer comes within `timeoutMs`.
    static QDBusPendingCall askToOpenSettings(QDBusConnection bus, const QString& serviceName, int timeoutMs);
    // Hands files to the shelf of that copy through one of the shelf methods.
    static QDBusPendingCall askToShelve(QDBusConnection bus, const QString& serviceName,
                                        const QString& method, const QStringList& paths, int timeoutMs);

    // Runs one command. "direct" is the command's main argument (the notes search, the profile's
    // name), "text" the text of a new note.
    std::expected<void, ScriptError> perform(ScriptCode code, const QString& text = {},
                                             const QString& direct = {});

    // The D-Bus methods, named as D-Bus names methods.
    static constexpr const char* noFilesError = "app.brindlet.Brindlet.Scripting.Error.NoFiles";

public slots:
    Q_SCRIPTABLE void TogglePanel();
    Q_SCRIPTABLE void OpenPanel();
    Q_SCRIPTABLE void ClosePanel();
    Q_SCRIPTABLE void NewNote(const QString& text);
    Q_SCRIPTABLE void SearchNotes(const QString& text);
    Q_SCRIPTABLE void SwitchProfile(const QString& name);
    Q_SCRIPTABLE void NextProfile();
    Q_SCRIPTABLE void PreviousProfile();
    Q_SCRIPTABLE void OpenHistory();
    Q_SCRIPTABLE void PauseClipboard();
    Q_SCRIPTABLE void ResumeClipboard();
    Q_SCRIPTABLE void JoinMeeting();
    Q_SCRIPTABLE void OpenSettings();
    // Absolute paths of files for the shelf.
    Q_SCRIPTABLE void CopyToShelf(const QStringList& paths);
    Q_SCRIPTABLE void MoveToShelf(const QStringList& paths);
    Q_SCRIPTABLE void MakeAliasInShelf(const QStringList& paths);

private:
    void toShelf(ShelfTransfer transfer, const QStringList& paths);
    void call(ScriptCode code, const QString& text = {}, const QString& direct = {});
    bool callerIsOwnUser();
    void switchToNeighbour(bool backwards);

    ScriptingTarget* m_target;
    uint m_ownUserID;
    std::optional<uint> m_busUserID;
    std::optional<QDBusConnection> m_bus;
    QString m_serviceName;
};

} // namespace brindlet
