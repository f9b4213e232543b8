/*
 * Turns what the user does on the notes settings page into changes to the settings store or calls
 * to the notes column. It keeps no copy of the settings: each question is answered from the store,
 * and lists are read, changed and written back whole. Where replace() is used, a usage event
 * follows only if it reports success. The settings, dialogs and usage services are needed, while
 * the window, showFolder and removeFolderTab may be left empty.
 */
#include "app/Notes/NotesPaneModel.h"

#include "app/Kit/Settings/FolderChoice.h"
#include "core/Files/FolderLocation.h"
#include "core/Files/HomePath.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Text/Reordering.h"

namespace brindlet {

NotesPaneModel::NotesPaneModel(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

bool NotesPaneModel::folderIsCustom() const {
    return !m_services.settings->value(Setting::notesLocation()).isStandard();
}

// A chosen folder is shown by its path, shortened against the home folder. Without a reference the
// folder is the standard one, which is named in words.
QString NotesPaneModel::folderDescription() const {
    const FolderLocation folder = m_services.settings->value(Setting::notesLocation());
    if (folder.reference)
        return abbreviatedHomePath(folder.reference->path, m_services.home);
    return tr("Standard (in Brindlet’s own folder)");
}

// For the standard folder the description names no path, so the tooltip gives it.
QString NotesPaneModel::folderToolTip() const {
    return folderIsCustom() ? folderDescription() : m_services.notesFolder;
}

void NotesPaneModel::chooseFolder() {
    FolderChoice::choose(
        *m_services.dialogs, m_services.window ? m_services.window() : nullptr, this, tr("Use for Notes"),
        tr("Choose the folder for your notes, for example one in Nextcloud or Dropbox."),
        [this](const QString& path) {
            const auto chosen =
                FolderLocation::custom(FolderChoice::reference(path, FolderChoice::folderName(path)));
            if (m_services.settings->replace(Setting::notesLocation(), chosen))
                m_services.usage(QStringLiteral("notes.folderChosen"));
        });
}

void NotesPaneModel::useStandardFolder() {
    m_services.settings->set(Setting::notesLocation(), FolderLocation::standard());
}

void NotesPaneModel::showFolderInFileManager() {
    if (m_services.showFolder)
        m_services.showFolder();
}

void NotesPaneModel::addFolderTab() {
    FolderChoice::choose(
        *m_services.dialogs, m_services.window ? m_services.window() : nullptr, this, tr("Add Folder"),
        tr("Choose a folder to show as a tab in Notes."), [this](const QString& path) {
            // The tabs are read when the folder has been chosen, not when the dialog opens, so a
            // change made in between is kept.
            QList<FolderReference> tabs = m_services.settings->value(Setting::notesFolderTabs());
            tabs.append(FolderChoice::reference(path, FolderChoice::folderName(path)));
            // The store refuses a 33rd tab: nothing was added then.
            if (m_services.settings->replace(Setting::notesFolderTabs(), tabs))
                m_services.usage(QStringLiteral("notes.tabAdded"));
        });
}

void NotesPaneModel::moveFolderTab(int from, int to) {
    SettingsStore& settings = *m_services.settings;
    if (settings.replace(Setting::notesFolderTabs(),
                         moving(settings.value(Setting::notesFolderTabs()), from, to)))
        m_services.usage(QStringLiteral("notes.tabMoved"));
}

// Removal is left to the notes column, reached through the service, instead of editing the list
// here.
void NotesPaneModel::removeFolderTab(const QString& id) {
    if (m_services.removeFolderTab)
        m_services.removeFolderTab(id);
}

bool NotesPaneModel::isWebAppOn(NotesWebApp app) const {
    return m_services.settings->value(Setting::notesWebApps()).contains(rawValue(app));
}

void NotesPaneModel::setWebApp(NotesWebApp app, bool on) {
    QStringList apps = m_services.settings->value(Setting::notesWebApps());
    // Removing first keeps an app from being listed twice. It also means that switching on an app
    // already in the list moves it to the end: with a and b stored, a switched on gives b, a.
    apps.removeAll(rawValue(app));
    if (on)
        apps.append(rawValue(app));
    m_services.settings->set(Setting::notesWebApps(), apps);
}

void NotesPaneModel::moveWebApp(int from, int to) {
    SettingsStore& settings = *m_services.settings;
    if (settings.replace(Setting::notesWebApps(), moving(settings.value(Setting::notesWebApps()), from, to)))
        m_services.usage(QStringLiteral("notes.tabMoved"));
}

// Keeps the stored order. A stored text that matches no known app is left out of the result but
// stays in the setting.
QList<NotesWebApp> NotesPaneModel::webAppsOn() const {
    QList<NotesWebApp> on;
    for (const QString& raw : m_services.settings->value(Setting::notesWebApps()))
        if (const auto app = enumFromRawValue<NotesWebApp>(raw))
            on.append(*app);
    return on;
}

} // namespace brindlet
