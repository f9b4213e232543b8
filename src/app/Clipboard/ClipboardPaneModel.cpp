/*
 * Supplies the clipboard settings with the paste permission and the never-keep list, and carries
 * out their actions. The list lives in the settings store alone: each edit reads it, changes the
 * copy and writes it back, and observers of the setting do the rest. The permission is cached and
 * polled, with a signal when it changes. The dialog and timer callbacks hold a guarded pointer,
 * since they may run after this object is gone.
 */
#include "app/Clipboard/ClipboardPaneModel.h"

#include "app/Clipboard/ClipboardService.h"
#include "core/Clipboard/PasteboardRules.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/Clock.h"
#include "platform/Apps/ApplicationIndex.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Paste/PasteDriver.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace brindlet {

ClipboardPaneModel::ClipboardPaneModel(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {
    refreshPermissions();
}

void ClipboardPaneModel::refreshPermissions() {
    // Having no paste driver counts as not allowed. The cached value starts as false, so a first
    // reading of false emits nothing.
    const bool allowed = m_services.paste && m_services.paste->isAllowed();
    if (allowed == m_pasteAllowed)
        return;
    m_pasteAllowed = allowed;
    emit permissionsChanged();
}

void ClipboardPaneModel::watchPermissions() {
    refreshPermissions();
    // A poll under way is kept, so repeated showings do not stack up timers.
    if (m_poll)
        return;
    QPointer<ClipboardPaneModel> self(this);
    m_poll = m_services.clock->schedule(pollInterval, true, 0.5, [self] {
        if (!self)
            return;
        // Once the window is hidden, or if no visibility function was given, the next tick ends
        // the poll. Another call of watchPermissions() starts it again.
        if (self->m_services.windowVisible && self->m_services.windowVisible())
            self->refreshPermissions();
        else
            self->m_poll.stop();
    });
}

QList<ClipboardPaneModel::SensitiveApp> ClipboardPaneModel::sensitiveApps() const {
    QList<SensitiveApp> apps;
    for (const QString& id : m_services.settings->value(Setting::clipboardSensitiveApps())) {
        const std::optional<DesktopEntry> entry = m_services.apps ? m_services.apps->entry(id) : std::nullopt;
        if (entry) {
            apps.append({id, entry->name, ApplicationIndex::icon(*entry), true});
        } else {
            // An id without a desktop entry stays listed, under its known name or else under the
            // id itself.
            apps.append({id, PasteboardRules::knownAppNames().value(id, id), QIcon(), false});
        }
    }
    return apps;
}

std::optional<QString> ClipboardPaneModel::desktopID(const QString& file, const QStringList& folders) {
    const QString path = QFileInfo(file).absoluteFilePath();
    if (!path.endsWith(QStringLiteral(".desktop")))
        return std::nullopt;
    for (const QString& folder : folders) {
        // The closing slash keeps a sibling out: /usr/share/applications must not match
        // /usr/share/applications-old/foo.desktop.
        const QString root = QDir(folder).absolutePath() + u'/';
        if (!path.startsWith(root))
            continue;
        // Entries in subfolders take the folder names into their id: kde/foo.desktop is kde-foo.
        QString id = path.mid(root.size());
        // sizeof counts the terminating null: 9 - 1 = 8 characters go, so kde/foo.desktop becomes
        // kde/foo.
        id.chop(int(sizeof ".desktop") - 1);
        id.replace(u'/', u'-');
        if (ApplicationIndex::isValidID(id))
            return id;
        // The first folder that holds the file decides; later ones are not tried.
        return std::nullopt;
    }
    return std::nullopt;
}

void ClipboardPaneModel::addSensitiveApp() {
    OpenPanel panel;
    panel.prompt = tr("Add");
    panel.message = tr("Copies made in this app will never be kept.");
    // value(0) gives an empty string when there are no folders, where plain indexing would be out
    // of range.
    panel.directory = m_services.applicationFolders.value(0);
    panel.nameFilters = {tr("Applications (*.desktop)")};
    QPointer<ClipboardPaneModel> self(this);
    QWidget* window = m_services.window ? m_services.window() : nullptr;
    m_services.dialogs->choose(panel, window, [self](const QString& file) {
        if (!self)
            return;
        if (const auto id = desktopID(file, self->m_services.applicationFolders))
            self->addSensitiveID(*id);
    });
}

void ClipboardPaneModel::addSensitiveID(const QString& id) {
    QStringList list = m_services.settings->value(Setting::clipboardSensitiveApps());
    // An id already listed causes no write, so the pane is not rebuilt for nothing.
    if (list.contains(id))
        return;
    list.append(id);
    m_services.settings->set(Setting::clipboardSensitiveApps(), list);
}

void ClipboardPaneModel::removeSensitiveApp(const QString& id) {
    QStringList list = m_services.settings->value(Setting::clipboardSensitiveApps());
    list.removeAll(id);
    m_services.settings->set(Setting::clipboardSensitiveApps(), list);
}

void ClipboardPaneModel::restoreStandardList() {
    // Replaces the whole list, so applications the user added are dropped unless they are standard
    // ones.
    m_services.settings->set(Setting::clipboardSensitiveApps(), PasteboardRules::defaultSensitiveApps());
}

void ClipboardPaneModel::clearHistory() {
    Alert alert;
    alert.message = tr("Clear the clipboard history?");
    alert.informativeText = tr("Favorites and your own lists stay.");
    alert.buttons = {tr("Clear"), tr("Cancel")};
    // Anything but the first button, Clear, leaves the history as it is.
    if (m_services.dialogs->run(alert) != Dialogs::firstButton || !m_services.clipboard)
        return;
    m_services.clipboard->clearHistory();
}

} // namespace brindlet
