/*
 * Answers the Files pane's questions about the shelf and carries out what its buttons ask. State
 * is read from the settings store on each call, and changes are written back there, except that
 * removing a tab is left to a callback. Both folder choices pass through one helper and finish in
 * a continuation that receives the path. Choosing, adding and moving report a usage event only
 * when the store accepted the write.
 */
#include "app/Files/FilesPaneModel.h"

#include "app/Kit/Settings/FolderChoice.h"
#include "core/Files/FolderLocation.h"
#include "core/Files/HomePath.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Storage/DataRoot.h"
#include "core/Text/Reordering.h"

namespace brindlet {

FilesPaneModel::FilesPaneModel(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

bool FilesPaneModel::shelfIsCustom() const {
    return !m_services.settings->value(Setting::shelfLocation()).isStandard();
}

QString FilesPaneModel::abbreviated(const QString& path) const {
    return abbreviatedHomePath(path, m_services.home);
}

QString FilesPaneModel::shelfDescription() const {
    const FolderLocation shelf = m_services.settings->value(Setting::shelfLocation());
    // With a home of "/home/me", a custom folder "/home/me/Shelf" reads "~/Shelf".
    if (shelf.reference)
        return abbreviated(shelf.reference->path);
    return tr("Standard (in Brindlet’s own folder)");
}

QString FilesPaneModel::shelfToolTip() const {
    const FolderLocation shelf = m_services.settings->value(Setting::shelfLocation());
    return shelf.reference ? abbreviated(shelf.reference->path) : m_services.filesFolder;
}

void FilesPaneModel::chooseFolder(const QString& prompt, const QString& message,
                                  std::function<void(const QString&)> then) {
    QWidget* window = m_services.window ? m_services.window() : nullptr;
    FolderChoice::choose(*m_services.dialogs, window, this, prompt, message, std::move(then));
}

void FilesPaneModel::chooseShelf() {
    chooseFolder(tr("Use for Files Tab"), tr("Choose the folder the Files tab shows."),
                 [this](const QString& path) {
                     // The shelf's reference gets a fixed name whatever folder was picked, while a
                     // tab's reference gets the picked folder's own name.
                     const FolderLocation chosen = FolderLocation::custom(
                         FolderChoice::reference(path, QString::fromLatin1(DataRoot::filesFolderName)));
                     if (m_services.settings->replace(Setting::shelfLocation(), chosen))
                         m_services.usage(QStringLiteral("files.shelfChosen"));
                 });
}

void FilesPaneModel::useStandardShelf() {
    m_services.settings->set(Setting::shelfLocation(), FolderLocation::standard());
}

void FilesPaneModel::showShelfInFileManager() {
    if (!m_services.reveal)
        return;
    // The path resolved by the column comes first. An unset callback and an empty answer both fall
    // through to the checks below.
    if (const auto resolved = m_services.resolvedShelf ? m_services.resolvedShelf() : std::nullopt) {
        m_services.reveal({QUrl::fromLocalFile(*resolved)});
        return;
    }
    // A custom folder is shown only once the Files column has found it.
    if (shelfIsCustom())
        return;
    // Reached only for the standard shelf, whose path is known without the column.
    m_services.reveal({QUrl::fromLocalFile(m_services.filesFolder)});
}

void FilesPaneModel::addFolderTab() {
    chooseFolder(tr("Add Folder"), tr("Choose a folder to show as a tab in Files."),
                 [this](const QString& path) {
                     // The tabs are read after the folder has been picked, not when the panel
                     // opened, so changes made to them in between survive the append.
                     QList<FolderReference> tabs = m_services.settings->value(Setting::folderTabs());
                     tabs.append(FolderChoice::reference(path, FolderChoice::folderName(path)));
                     // The store refuses a 33rd tab; nothing was added then.
                     if (m_services.settings->replace(Setting::folderTabs(), tabs))
                         m_services.usage(QStringLiteral("files.tabAdded"));
                 });
}

void FilesPaneModel::moveFolderTab(int from, int to) {
    SettingsStore& settings = *m_services.settings;
    // The whole list is read, reordered and written back in one go.
    if (settings.replace(Setting::folderTabs(), moving(settings.value(Setting::folderTabs()), from, to)))
        m_services.usage(QStringLiteral("files.tabMoved"));
}

// Leaves the store alone, since the callback also has to deal with a tab that is selected. Without
// a callback the request is dropped.
void FilesPaneModel::removeFolderTab(const QString& id) {
    if (m_services.removeFolderTab)
        m_services.removeFolderTab(id);
}

} // namespace brindlet
