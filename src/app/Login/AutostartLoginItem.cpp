/*
 * Switches opening at login on and off by writing or removing one desktop entry, whose path
 * follows from the id. No status is remembered: status() reads the file afresh at each call, so
 * changes made from elsewhere show up. registerItem() writes a complete entry with the enabled key
 * set to true. Failures come back as LoginItemError values.
 */
#include "app/Login/AutostartLoginItem.h"

#include "app/Login/ExecQuoting.h"
#include "core/Storage/WholeFile.h"
#include "platform/HandOff/DesktopExec.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

namespace brindlet {
namespace {

const QString iconName = QStringLiteral("app.brindlet.Brindlet");

// The keys of the [Desktop Entry] group, values as written (escapes not undone).
bool programExists(const QString& program) {
    // An absolute path is tested directly, and isFile() rules out folders, which can carry the
    // execute permission too. Other names are looked up in PATH.
    if (QDir::isAbsolutePath(program)) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace

AutostartLoginItem::AutostartLoginItem(QString id, QStringList command, OpenURL openURL)
    : m_id(std::move(id)), m_command(std::move(command)), m_openURL(std::move(openURL)) {}

QString AutostartLoginItem::folder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart");
}

QString AutostartLoginItem::entryPath() const {
    return folder() + u'/' + m_id + QStringLiteral(".desktop");
}

std::optional<QByteArray> AutostartLoginItem::entryText(const QStringList& command) {
    // Nothing comes back for an empty program or an unwritable control character; registerItem()
    // reports that as badProgram before it touches the disk.
    const std::optional<QString> exec = ExecQuoting::execValue(command);
    if (!exec)
        return std::nullopt;
    const QStringList lines = {
        QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
        QStringLiteral("Version=1.5"),     QStringLiteral("Name=Brindlet"),
        QStringLiteral("Exec=") + *exec,   QStringLiteral("Icon=") + iconName,
        QStringLiteral("Terminal=false"),  QStringLiteral("X-GNOME-Autostart-enabled=true"),
    };
    return (lines.join(u'\n') + u'\n').toUtf8();
}

LoginItemStatus AutostartLoginItem::status() const {
    const QString path = entryPath();
    if (!QFileInfo::exists(path))
        return LoginItemStatus::notRegistered;
    const QHash<QString, QString> keys = DesktopExec::entryKeys(path);
    // A missing key yields an empty string and matches neither test, so only an explicit
    // switch-off counts here.
    if (keys.value(QStringLiteral("Hidden")) == u"true" ||
        keys.value(QStringLiteral("X-GNOME-Autostart-enabled")) == u"false")
        return LoginItemStatus::notRegistered;
    const std::optional<QString> exec = DesktopExec::value(keys, QStringLiteral("Exec"));
    const std::optional<QList<QStringList>> commands = exec ? DesktopExec::commands(*exec, {}) : std::nullopt;
    // The order matters: each test makes the next front() valid. Only the first command's program
    // is looked up, not its arguments.
    if (!commands || commands->isEmpty() || commands->front().isEmpty() ||
        !programExists(commands->front().front()))
        return LoginItemStatus::notFound;
    return LoginItemStatus::enabled;
}

std::expected<void, LoginItemError> AutostartLoginItem::registerItem() {
    const std::optional<QByteArray> text = entryText(m_command);
    if (!text)
        return std::unexpected(LoginItemError::badProgram);
    // The folder may not exist yet in a new account; mkpath() also succeeds when it is already
    // there.
    if (!QDir().mkpath(folder()))
        return std::unexpected(LoginItemError::cannotWrite);
    if (!WholeFile::write(entryPath(), *text))
        return std::unexpected(LoginItemError::cannotWrite);
    return {};
}

std::expected<void, LoginItemError> AutostartLoginItem::unregisterItem() {
    QFile file(entryPath());
    // An entry that is already gone counts as success, so turning off twice is no error.
    if (file.exists() && !file.remove())
        return std::unexpected(LoginItemError::cannotRemove);
    return {};
}

void AutostartLoginItem::showAutostartEntries() {
    // Created first so that there is a folder to show even before anything was registered.
    QDir().mkpath(folder());
    const QUrl url = QUrl::fromLocalFile(folder());
    if (m_openURL)
        m_openURL(url);
    else
        QDesktopServices::openUrl(url);
}

} // namespace brindlet
