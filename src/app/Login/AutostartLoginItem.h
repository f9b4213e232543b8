#pragma once

#include "app/Login/LoginItemService.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace brindlet {

// Opening at login through an XDG autostart entry, "<id>.desktop" in $XDG_CONFIG_HOME/autostart.
// The entry is ours: turning on writes it (atomically), turning off removes it. An entry that
// the desktop's own settings switched off (Hidden, X-GNOME-Autostart-enabled) reads as not
// registered; one whose program is gone reads as not found.
class AutostartLoginItem final : public LoginItemService {
public:
    using OpenURL = std::function<void(const QUrl&)>;

    // `id` names the entry (the build's bundle identifier, so flavours keep apart); `command` is
    // the program's path and its arguments. `openURL` shows a folder (QDesktopServices when empty).
    AutostartLoginItem(QString id, QStringList command, OpenURL openURL = {});

    // $XDG_CONFIG_HOME/autostart.
    static QString folder();
    QString entryPath() const;
    // The entry's text; nothing when the command cannot be written into a desktop entry.
    static std::optional<QByteArray> entryText(const QStringList& command);

    LoginItemStatus status() const override;
    std::expected<void, LoginItemError> registerItem() override;
    std::expected<void, LoginItemError> unregisterItem() override;
    // The desktop has no common settings page for autostart entries: shows the folder.
    void showAutostartEntries() override;

private:
    QString m_id;
    QStringList m_command;
    OpenURL m_openURL;
};

} // namespace brindlet
